// SPDX-License-Identifier: GPL-3.0-or-later
// The line chooser: a small modal dialog that lists labelled lines (a bus's, by name).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/seams/dialogs.h"
#include "gui/error_message.h"

class QListWidget;
class QPushButton;

namespace kelvo {

class TSelectInputForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSelectInputForm(QWidget* Parent = nullptr);

    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QListWidget* InputsBox;

    // Lists Lines, the first one current, and shows the dialog modally; true on OK.
    bool Execute(const std::vector<std::string>& Lines);
    void FillInputsList(const std::vector<std::string>& Lines);
    // The row of the selected entry; -1 when none.
    int32_t SelectedInput() const;

  private:
    void FormCreate() {}
    void OkBtnClick() {}
};

// The editor's dialogs: the Qt boxes and questions plus the line chooser.
class TBusDialogs : public TQtQuestionDialogs {
  public:
    using TQtQuestionDialogs::TQtQuestionDialogs;
    void SetSelectInputForm(TSelectInputForm* Form) { SelectInputForm = Form; }
    bool ChooseLine(const std::vector<std::string>& Lines, int32_t& Chosen) override;

  private:
    TSelectInputForm* SelectInputForm = nullptr;
};

} // namespace kelvo
