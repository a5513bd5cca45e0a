// The editor's main window. For now it performs the start-up (settings file, log, the file to
// open automatically) and shows an empty window; menus, palette and the scheme view come later.
#pragma once

#include <QMainWindow>

#include <string>

#include "gui/message_boxes.h"

namespace kelvo {

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // Records the file of the current scheme and shows it in the caption.
    void SetFileName(const std::string& NewFileName);

    // Scheme file named by the settings, opened at the first activation.
    std::string AutoloadFile;
    // The first activation has happened.
    bool ProgramStarted = false;
    // File of the current scheme, empty when none.
    std::string TheFileName;
    bool MousePressed = false;
    int32_t MousePressedX = 0, MousePressedY = 0;
    bool MouseMoved = false;
    int32_t MouseX = 0, MouseY = 0;

    // The start-up failed: its message was shown and the window is closing.
    bool StartupFailed() const { return FStartupFailed; }
    const std::string& StartupError() const { return FStartupError; }

  signals:
    // Emitted once the start-up steps of the first show have run successfully.
    void StartedUp();

  protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

  private:
    void FormShow();
    void FormActivate();
    void FailStartup(const std::string& Message);

    TQtDialogs FDialogs;
    bool FShown = false;
    bool FStartupFailed = false;
    std::string FStartupError;
};

} // namespace kelvo
