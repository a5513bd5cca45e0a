// SPDX-License-Identifier: GPL-3.0-or-later
// The questions and messages that core code puts to the user. The GUI installs a Qt
// implementation at start-up; tests install one that answers from a script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

constexpr int mrNone = 0;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// The kind of a question box; it selects the icon.
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
// The button that Enter presses in a question box.
enum TDefaultButton : int { btnYes = 0, btnNo = 1, btnCancel = 2 };

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // Error box, caption "Ошибка".
    virtual void ShowError(const std::string& S) = 0;
    // Question box, caption "Вопрос"; answers mrYes or mrNo.
    virtual int YesNo(const std::string& S) = 0;
    // Question with its own caption, icon and default button; answers mrYes or mrNo.
    // Implementations without such a box fall back to YesNo.
    virtual int AskYesNo(const std::string& Caption, const std::string& Message, TMsgDlgType MsgType,
                         TDefaultButton DefaultButton) {
        (void)Caption, (void)MsgType, (void)DefaultButton;
        return YesNo(Message);
    }
    // The line chooser: offers the labelled Lines, the first one current; answers true with the
    // index of the chosen one in Chosen, false when cancelled. Without a window: cancelled.
    virtual bool ChooseLine(const std::vector<std::string>& Lines, int32_t& Chosen) {
        (void)Lines, (void)Chosen;
        return false;
    }
};

// Used when nothing else is installed: errors go to standard error, questions answer No.
class THeadlessDialogs : public TDialogs {
  public:
    void ShowError(const std::string& S) override;
    int YesNo(const std::string& S) override;
};

// Installs D (not owned); nullptr restores the headless default.
void SetDialogs(TDialogs* D);
TDialogs& Dialogs();

void ShowError(const std::string& S);
int YesNo(const std::string& S);

} // namespace kelvo
