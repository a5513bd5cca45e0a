// The line chooser: a small modal dialog that lists the lines of a bus by name.
#pragma once

#include <QDialog>
#include <cstdint>

#include "core/dialogs.h"
#include "gui/error_message.h"

class QListWidget;
class QPushButton;

namespace kelvo {

class TBus;

class TSelectInputForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSelectInputForm(QWidget* Parent = nullptr);

    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QListWidget* InputsBox;
    TBus* Bus = nullptr;

    // Lists the lines of TheBus but ExceptOf and shows the dialog modally; true on OK.
    bool Execute(TBus& TheBus, int32_t ExceptOf);
    void FillInputsList(int32_t ExceptOf);
    // The first line of Bus named like the selected entry; -1 when none.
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
    bool SelectBusInput(TBus& Bus, int32_t ExceptOf, int32_t& Line) override;

  private:
    TSelectInputForm* SelectInputForm = nullptr;
};

} // namespace kelvo
