// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error window and the yes/no(/cancel) questions with Russian buttons.
#pragma once

#include <QDialog>
#include <QString>

#include "batch_mode.h"
#include "core/seams/dialogs.h"
#include "message_boxes.h"

class QPlainTextEdit;
class QPushButton;

namespace kelvo {

enum TModal : int { emModal = 0, emNoModal = 1 };
enum TStopTimers : int { emStopTimers = 0, emNoStopTimers = 1 };

class TErrorMessage : public QDialog {
    Q_OBJECT
  public:
    explicit TErrorMessage(QWidget* Parent = nullptr);
    ~TErrorMessage() override;

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    bool OnScreen = false;
    bool Closing = false;
    bool IsModal = false;

    // Always modal and never stops timers; a text arriving while the window shows is appended
    // under a line of hyphens and the call returns at once.
    void Display(const QString& S, TModal Modal, TStopTimers StopTimers);

    void done(int R) override;

  protected:
    void showEvent(QShowEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;
};

// The one error window; created on first use when the program has not made it yet.
extern TErrorMessage* ErrorMessage;
TErrorMessage& ErrorMessageWindow();

// Logs "!!!Error!!! " + ErrorText at level 1 and shows it with the caption "Ошибка".
void ShowError(const QString& ErrorText, TModal Modal, TStopTimers StopTimers);
// Shows AlertText with the caption "Предупреждение"; not logged.
void ShowAlert(const QString& AlertText);
// A one-sentence problem in a small box over Parent's window: Text for the user, the technical
// Details (logged) behind a "Подробнее" button. Answers when the box is closed.
void ShowProblem(QWidget* Parent, const QString& Text, const QString& Details);
// "Да" / "Нет"; answers mrYes or mrNo (mrNone after an unknown DefaultButton).
int AskYesNo(const QString& Caption, const QString& Message, TMsgDlgType MsgType,
             TDefaultButton DefaultButton);
// "Да" / "Нет" / "Отмена"; answers mrYes, mrNo or mrCancel (mrNone after an unknown DefaultButton).
int AskYesNoCancel(const QString& Caption, const QString& Message, TMsgDlgType MsgType,
                   TDefaultButton DefaultButton);

// The core's dialogs with the captioned questions of this module.
class TQtQuestionDialogs : public TQtDialogs {
  public:
    using TQtDialogs::TQtDialogs;
    int AskYesNo(const std::string& Caption, const std::string& Message, TMsgDlgType MsgType,
                 TDefaultButton DefaultButton) override;
};

} // namespace kelvo
