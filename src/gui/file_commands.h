// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands of the main window: new, open, save, save as.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QWidget;

namespace kelvo {

// What tells one version of a file on disk from another: a save by another program changes it.
struct TFileStamp {
    bool Known = false; // false: no such file, or nothing recorded
    uint64_t Device = 0, Inode = 0;
    int64_t Size = 0, ModifiedNs = 0;
    bool operator==(const TFileStamp&) const = default;
};
// The file's stamp now; not Known when it cannot be read.
TFileStamp FileStampOf(const QString& File);

class TFileCommands {
  public:
    explicit TFileCommands(QWidget* TheWindow = nullptr) : Window(TheWindow) {}

    // The scheme's file; empty when it has none.
    QString TheFileName;
    // The file this program last opened or saved, and its stamp then. Save compares the stamp with
    // the file on disk when TheFileName is that file.
    QString StampedFile;
    TFileStamp OpenedStamp;
    // Records TheFileName as it is on disk now as the version this scheme was opened from or saved to.
    void RememberFileOnDisk();

    // Set by the main window; any of them may stay empty.
    std::function<void(const QString& FileName)> OnFileNameChanged; // shows the name in the caption
    std::function<void(const QString& Text)> ShowStatus;            // first panel of the status bar
    // Stops a running simulation the way the Stop command does (buttons and mode follow).
    std::function<void()> StopRunTimer;
    std::function<void()> SchemeReplaced;         // recompute the scroll bars and repaint
    std::function<QList<QAction*>()> CommandList; // commands disabled while a file loads
    // The open and save dialogs; answer an empty text when cancelled. Replaceable for tests. The
    // save dialog has confirmed overwriting the file it answers (no one asks again).
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    // A file was opened or saved under FileName (the recent files list).
    std::function<void(const QString& FileName)> FileUsed;
    // Milliseconds of a steady clock, for the pace of the load progress; replaceable for tests.
    std::function<int64_t()> LoadClock;
    // The load progress text changes at most this often (each change repaints the status bar).
    static constexpr int64_t LoadProgressInterval = 100;
    // Shows (true) or hides the way to cancel a load ("Прервать"), with the first progress report
    // and at the load's end.
    std::function<void(bool Shown)> ShowLoadCancel;
    // A file is being loaded (events are processed meanwhile).
    bool Loading() const { return FLoading; }
    // Asks the load in progress to stop at its next progress report; the scheme before it is
    // given back. Does nothing when no file is loading.
    void CancelLoad() { FCancelRequested = FLoading; }
    // The last LoadFile was cancelled by the user (its answer is then LoadCancelledText()).
    bool LoadCancelled() const { return FLoadCancelled; }
    static QString LoadCancelledText();

    void SetFileName(const QString& NewFileName);
    // Before New, Open and closing: a changed scheme offers to be saved. False when the user
    // cancels or the save fails (the step is then not taken).
    bool ConfirmDiscard();
    void NewActionExecute();
    void OpenActionExecute();
    // Opens File as the Open command does after its dialog (also for the autoload file); a
    // failed or cancelled load keeps the scheme, its file name and its changed flag (a cancelled
    // one says so in the status bar, without an error). Answers success.
    bool OpenFile(const QString& File);
    // Loads File with every command disabled meanwhile and the simulation stopped; the answer
    // of LoadScheme, or LoadCancelledText(). A failed or cancelled load leaves the scheme as it
    // was.
    QString LoadFile(const QString& File);
    // Saves to TheFileName without a question, unless the file changed on disk since this program
    // opened or saved it (or it has no record of that file): then it asks first. No name: Save as.
    bool DoSaveAction();
    // Saves to the file the save dialog chose (the dialog asks before replacing one).
    bool DoSaveAsAction();

    QString DefaultChooseOpenFile();
    QString DefaultChooseSaveFile();

  private:
    QWidget* Window;
    bool FLoading = false, FCancelRequested = false, FLoadCancelled = false;
    // Loads File with the progress shown; throws when the user cancels meanwhile.
    std::string LoadWithProgress(const std::string& Name);
    // Writes the scheme to File and makes it the scheme's file; shows why when it fails.
    bool SaveTo(const QString& File);
};

} // namespace kelvo
