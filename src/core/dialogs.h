// The questions and messages that core code puts to the user. The GUI installs a Qt
// implementation at start-up; tests install one that answers from a script.
#pragma once

#include <string>

namespace kelvo {

constexpr int mrYes = 6;
constexpr int mrNo = 7;

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Error box, caption "Ошибка".
    virtual void ShowError(const std::string& S) = 0;
    // Question box, caption "Вопрос"; answers mrYes or mrNo.
    virtual int YesNo(const std::string& S) = 0;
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
