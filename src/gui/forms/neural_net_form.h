// SPDX-License-Identifier: GPL-3.0-or-later
// The neural net's configuration dialog: its name and the neurons per layer.
#pragma once

#include "core/elements/neural_net.h"
#include "name_form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelvo {

class TNeuralNetForm : public TElementForm {
    Q_OBJECT
  public:
    explicit TNeuralNetForm(QWidget* Parent = nullptr);
    // True when OK closed the dialog: Configuration then holds the layer sizes and the new name
    // is stored in the element. False without showing anything when ItemNum is not a net.
    bool Execute(int32_t ItemNum);

    TNeuralNetConfiguration Configuration;
    QLabel* Label2;
    QTableWidget* ConfigurationGrid;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

  protected:
    void OkBtnClick() override;

  private:
    // Numbers the layer column; a row added by moving below the last one gets its number too.
    void NumberRows();
};

} // namespace kelvo
