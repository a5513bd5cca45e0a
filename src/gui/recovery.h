// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery files: what autosave leaves in the user's state folder, what a later start finds of
// runs that did not end normally, and the window that offers them.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvo {

// What identifies a file's content on disk: its size and modification time (0, 0 when missing).
struct TRecoveryStamp {
    int64_t Size = -1;
    int64_t MTimeNs = 0;
    bool operator==(const TRecoveryStamp&) const = default;
};
TRecoveryStamp StampOf(const QString& File);

// The process id in a recovery file's name "recovery-DIGITS.kvo"; false for any other name. A
// number no process can have (0, or beyond the system's largest process id) gives Pid -1.
bool ParseRecoveryName(const QString& Name, int64_t& Pid);

// The record beside a recovery file (RECOVERY.info): the file the scheme belongs to, and the
// stamp that file had when the scheme was last opened from it or saved to it.
QString RecoveryInfoFile(const QString& RecoveryFile);
std::string WriteRecoveryInfo(const QString& RecoveryFile, const QString& SchemeFile,
                              const TRecoveryStamp& Stamp);

struct TRecoveryEntry {
    QString File;                   // the recovery file
    QDateTime Saved;                // when autosave last wrote it
    int64_t Size = 0;               // its size in bytes
    QString SchemeFile;             // the file the scheme belongs to; empty for a scheme never saved
    bool SchemeFileChanged = false; // that file changed on disk since (or is gone)
};
// The recovery files in Folder whose process no longer runs (never OwnPid's), newest first.
std::vector<TRecoveryEntry> LeftoverRecoveryFiles(const QString& Folder, int64_t OwnPid);
// Removes a recovery file and its record.
void RemoveRecovery(const QString& RecoveryFile);
// A recovery file that does not load: renamed with ".bad" (its record too); answers the new name,
// or an empty text when it could not be renamed.
QString SetAsideBadRecovery(const QString& RecoveryFile);

// "Восстановить несохранённую схему?" with one row per leftover (time, size, the file it belongs
// to). "Восстановить" restores the chosen one, "Удалить" removes the chosen one (the list goes
// on), "Позже" keeps them all for the next start.
class TRecoveryDialog : public QDialog {
    Q_OBJECT
  public:
    TRecoveryDialog(std::vector<TRecoveryEntry> Entries, QWidget* Parent);
    // Asked to restore this one; called with the dialog still open, answers whether it loaded.
    std::function<bool(const TRecoveryEntry&)> Restore;
    QListWidget* List;
    QPushButton* RestoreButton;
    QPushButton* DeleteButton;
    QPushButton* LaterButton;
    const std::vector<TRecoveryEntry>& Entries() const { return FEntries; }
    static QString RowText(const TRecoveryEntry& E);

  private:
    std::vector<TRecoveryEntry> FEntries;
    void RemoveRow(int Row);
};

} // namespace kelvo
