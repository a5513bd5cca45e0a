// The file commands of the main window: new, open, save, save as.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace kelvo {

class TFileCommands {
  public:
    explicit TFileCommands(QWidget* TheWindow = nullptr) : Window(TheWindow) {}

    // The scheme's file; empty when it has none.
    QString TheFileName;

    // Set by the main window; any of them may stay empty.
    std::function<void(const QString& FileName)> OnFileNameChanged; // shows the name in the caption
    std::function<void(const QString& Text)> ShowStatus;            // first panel of the status bar
    // Stops a running simulation the way the Stop command does (buttons and mode follow).
    std::function<void()> StopRunTimer;
    std::function<void()> SchemeReplaced;         // recompute the scroll bars and repaint
    std::function<QList<QAction*>()> CommandList; // commands disabled while a file loads
    // The open and save dialogs; answer an empty text when cancelled. Replaceable for tests.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    // A file was opened or saved under FileName (the recent files list).
    std::function<void(const QString& FileName)> FileUsed;
    // Milliseconds of a steady clock, for the pace of the load progress; replaceable for tests.
    std::function<int64_t()> LoadClock;
    // The load progress text changes at most this often (each change repaints the status bar).
    static constexpr int64_t LoadProgressInterval = 100;

    void SetFileName(const QString& NewFileName);
    // Before New, Open and closing: a changed scheme offers to be saved. False when the user
    // cancels or the save fails (the step is then not taken).
    bool ConfirmDiscard();
    void NewActionExecute();
    void OpenActionExecute();
    // Opens File as the Open command does after its dialog (also for the autoload file); a
    // failed load keeps the scheme, its file name and its changed flag. Answers success.
    bool OpenFile(const QString& File);
    // Loads File with every command disabled meanwhile and the simulation stopped; the answer
    // of LoadScheme. A failed load leaves the scheme as it was.
    QString LoadFile(const QString& File);
    bool DoSaveAction();
    bool DoSaveAsAction();

    QString DefaultChooseOpenFile();
    QString DefaultChooseSaveFile();

  private:
    QWidget* Window;
};

} // namespace kelvo
