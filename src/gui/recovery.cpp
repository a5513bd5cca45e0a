// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery.h"
#include "gui/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>

#include <sys/stat.h>

#include "support/file_write.h"
#include "support/ini.h"

namespace kelvo {

namespace {

int64_t MaxPid() {
    std::ifstream F("/proc/sys/kernel/pid_max");
    int64_t N = 0;
    if (F >> N && N > 0) return N;
    return 4194304; // the largest the kernel allows
}

QString SizeText(int64_t Bytes) {
    if (Bytes < 1024) return QCoreApplication::translate("TRecoveryDialog", "%1 Б").arg(Bytes);
    if (Bytes < 1024 * 1024)
        return QCoreApplication::translate("TRecoveryDialog", "%1 КБ").arg((Bytes + 1023) / 1024);
    return QCoreApplication::translate("TRecoveryDialog", "%1 МБ")
        .arg(static_cast<double>(Bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

} // namespace

TRecoveryStamp StampOf(const QString& File) {
    struct stat St {};
    if (::stat(NameFromQt(File).c_str(), &St) != 0) return {};
    return {static_cast<int64_t>(St.st_size),
            static_cast<int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec};
}

bool ParseRecoveryName(const QString& Name, int64_t& Pid) {
    static const QString Prefix = QStringLiteral("recovery-"), Suffix = QStringLiteral(".kvo");
    if (!Name.startsWith(Prefix) || !Name.endsWith(Suffix)) return false;
    const QString Digits = Name.mid(Prefix.size(), Name.size() - Prefix.size() - Suffix.size());
    if (Digits.isEmpty() || Digits.size() > 40) return false;
    for (QChar C : Digits)
        if (C < '0' || C > '9') return false;
    // Compared as text first: a number too long for 64 bits is no process id either.
    const int64_t Max = MaxPid();
    bool Ok = false;
    const qulonglong V = Digits.toULongLong(&Ok);
    Pid = Ok && V >= 1 && V <= static_cast<qulonglong>(Max) ? static_cast<int64_t>(V) : -1;
    return true;
}

QString RecoveryInfoFile(const QString& RecoveryFile) {
    QString F = RecoveryFile;
    F.chop(4); // ".kvo"
    return F + QStringLiteral(".info");
}

std::string WriteRecoveryInfo(const QString& RecoveryFile, const QString& SchemeFile,
                              const TRecoveryStamp& Stamp) {
    // The name's bytes as the file system has them, whatever their encoding.
    const std::string Name = NameFromQt(SchemeFile);
    return WriteFileAtomically(
        NameFromQt(RecoveryInfoFile(RecoveryFile)),
        QCoreApplication::translate("TRecoveryDialog", "Не удалось записать файл ").toStdString(),
        [&](std::ostream& F) {
            F << "[Recovery]\nFile=" << Name << "\nSize=" << Stamp.Size << "\nMTimeNs=" << Stamp.MTimeNs
              << "\n";
        });
}

std::vector<TRecoveryEntry> LeftoverRecoveryFiles(const QString& Folder, int64_t OwnPid) {
    std::vector<TRecoveryEntry> Left;
    for (const QFileInfo& I : QDir(Folder).entryInfoList({QStringLiteral("recovery-*.kvo")}, QDir::Files)) {
        int64_t Pid = 0;
        if (!ParseRecoveryName(I.fileName(), Pid)) continue;
        // A number no process can have belongs to no running program: offered like a dead one.
        if (Pid > 0 && Pid == OwnPid) continue;
        if (Pid > 0 && (::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM)) continue;
        TRecoveryEntry E;
        E.File = I.absoluteFilePath();
        E.Saved = I.lastModified();
        E.Size = I.size();
        const QString Info = RecoveryInfoFile(E.File);
        if (QFileInfo::exists(Info)) {
            TMemIni Ini(NameFromQt(Info));
            const std::string Name = Ini.ReadString("Recovery", "File", "");
            if (!Name.empty()) {
                E.SchemeFile = NameToQt(Name);
                auto Number = [&Ini](const char* Key) {
                    const std::string S = Ini.ReadString("Recovery", Key, "");
                    int64_t V = 0;
                    const auto [End, Ec] = std::from_chars(S.data(), S.data() + S.size(), V);
                    return Ec == std::errc() && End == S.data() + S.size() ? V : int64_t(-2);
                };
                const TRecoveryStamp Then{Number("Size"), Number("MTimeNs")};
                E.SchemeFileChanged = StampOf(E.SchemeFile) != Then;
            }
        }
        Left.push_back(std::move(E));
    }
    std::stable_sort(Left.begin(), Left.end(),
                     [](const TRecoveryEntry& A, const TRecoveryEntry& B) { return A.Saved > B.Saved; });
    return Left;
}

void RemoveRecovery(const QString& RecoveryFile) {
    QFile::remove(RecoveryFile);
    QFile::remove(RecoveryInfoFile(RecoveryFile));
}

QString SetAsideBadRecovery(const QString& RecoveryFile) {
    QString Bad = RecoveryFile + QStringLiteral(".bad");
    for (int N = 2; QFileInfo::exists(Bad); ++N)
        Bad = RecoveryFile + QStringLiteral(".%1.bad").arg(N);
    if (!QFile::rename(RecoveryFile, Bad)) return QString();
    const QString Info = RecoveryInfoFile(RecoveryFile);
    if (QFileInfo::exists(Info)) QFile::rename(Info, Info + QStringLiteral(".bad"));
    return Bad;
}

QString TRecoveryDialog::RowText(const TRecoveryEntry& E) {
    QString Text = E.Saved.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral(", ") +
                   SizeText(E.Size) + QStringLiteral(": ");
    if (E.SchemeFile.isEmpty()) return Text + tr("схема без имени");
    Text += tr("схема файла ") + E.SchemeFile;
    if (E.SchemeFileChanged) Text += tr(" (файл изменён на диске после этого)");
    return Text;
}

TRecoveryDialog::TRecoveryDialog(std::vector<TRecoveryEntry> Entries, QWidget* Parent)
    : QDialog(Parent), FEntries(std::move(Entries)) {
    setObjectName(QStringLiteral("RecoveryBox"));
    setWindowTitle(tr("Восстановление"));
    auto* Layout = new QVBoxLayout(this);
    auto* Question = new QLabel(tr("Восстановить несохранённую схему?"), this);
    Question->setObjectName(QStringLiteral("RecoveryQuestion"));
    Layout->addWidget(Question);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("RecoveryList"));
    for (const TRecoveryEntry& E : FEntries)
        List->addItem(RowText(E));
    List->setCurrentRow(0);
    Layout->addWidget(List);
    auto* Buttons = new QHBoxLayout;
    RestoreButton = new QPushButton(tr("Восстановить"), this);
    DeleteButton = new QPushButton(tr("Удалить"), this);
    LaterButton = new QPushButton(tr("Позже"), this);
    RestoreButton->setObjectName(QStringLiteral("RecoveryRestore"));
    DeleteButton->setObjectName(QStringLiteral("RecoveryDelete"));
    LaterButton->setObjectName(QStringLiteral("RecoveryLater"));
    RestoreButton->setDefault(true);
    Buttons->addWidget(RestoreButton);
    Buttons->addWidget(DeleteButton);
    Buttons->addStretch();
    Buttons->addWidget(LaterButton);
    Layout->addLayout(Buttons);
    resize(560, 120 + 20 * std::min<int>(static_cast<int>(FEntries.size()), 10));

    connect(LaterButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const int Row = List->currentRow();
        if (Row < 0) return;
        RemoveRecovery(FEntries[static_cast<size_t>(Row)].File);
        RemoveRow(Row);
    });
    connect(RestoreButton, &QPushButton::clicked, this, [this] {
        const int Row = List->currentRow();
        if (Row < 0) return;
        const TRecoveryEntry E = FEntries[static_cast<size_t>(Row)];
        if (Restore && Restore(E)) return accept();
        // Not loaded: it was set aside, so it leaves the list; the others stay on offer.
        RemoveRow(Row);
    });
}

void TRecoveryDialog::RemoveRow(int Row) {
    FEntries.erase(FEntries.begin() + Row);
    delete List->takeItem(Row);
    if (FEntries.empty()) return reject();
    List->setCurrentRow(std::min(Row, static_cast<int>(FEntries.size()) - 1));
}

} // namespace kelvo
