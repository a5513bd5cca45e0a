// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_commands.h"
#include "gui/file_names.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <array>
#include <chrono>
#include <new>
#include <sys/stat.h>
#include <vector>

#include "core/elements/connector.h"
#include "core/files/scheme_file.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "core/simulation/pass.h"
#include "error_message.h"
#include "support/log_files.h"

namespace kelvo {

namespace {
const QString Filter = QCoreApplication::translate("FileCommands", "Схемы Kelvo (*.kvo)");
}

TFileStamp FileStampOf(const QString& File) {
    struct stat S {};
    if (File.isEmpty() || ::stat(NameFromQt(File).c_str(), &S) != 0) return {};
    TFileStamp T;
    T.Known = true;
    T.Device = static_cast<uint64_t>(S.st_dev);
    T.Inode = static_cast<uint64_t>(S.st_ino);
    T.Size = static_cast<int64_t>(S.st_size);
    T.ModifiedNs = static_cast<int64_t>(S.st_mtim.tv_sec) * 1000000000 + S.st_mtim.tv_nsec;
    return T;
}

void TFileCommands::SetFileName(const QString& NewFileName) {
    TheFileName = NewFileName;
    if (OnFileNameChanged) OnFileNameChanged(NewFileName);
}

void TFileCommands::RememberFileOnDisk() {
    StampedFile = TheFileName;
    OpenedStamp = FileStampOf(TheFileName);
}

bool TFileCommands::ConfirmDiscard() {
    if (!SchemeChanged) return true;
    const int Answer = AskYesNoCancel(
        QCoreApplication::translate("FileCommands", "Предупреждение"),
        QCoreApplication::translate("FileCommands", "Сохранить изменения в схеме?"), mtWarning, btnCancel);
    if (Answer == mrCancel || Answer == mrNone) return false;
    if (Answer == mrYes) return DoSaveAction();
    return true;
}

void TFileCommands::NewActionExecute() {
    // An unchanged scheme is in its file (or empty): nothing is lost, nothing is asked.
    if (SchemeChanged && !ConfirmDiscard()) return;
    DeleteScheme();
    SelectedPart = -1;
    NewConnector.reset();
    SchemeChanged = false;
    SetFileName(QString());
    CommandStack.Clear();
    if (SchemeReplaced) SchemeReplaced();
}

namespace {

// Thrown by the progress report when the user cancels a load; caught by LoadFile alone. Not a
// std::exception, so that the loader's own guards let it pass.
struct TLoadCancel {};

// The scheme before a load, kept aside whole: a refused or cancelled file gives it back at once,
// however big, rather than written out and read in again.
struct TKeptScheme {
    TScheme Elements;
    std::array<TItemsIndexes, 4> Layers;
    std::string FileVersion;
};

TKeptScheme TakeScheme() {
    SyncPinValues(); // values a run left in its plan belong to the elements
    TDocument& D = CurrentDocument();
    TKeptScheme K{std::move(D.Elements), std::move(D.Layers), D.FileVersion};
    D.Elements.clear();
    for (TItemsIndexes& L : D.Layers)
        L.clear();
    DeleteScheme(); // the plan, the area index and the bus in hand forget the elements
    return K;
}

void GiveBack(TKeptScheme& K) {
    DeleteScheme(); // what the file left
    TDocument& D = CurrentDocument();
    D.Elements = std::move(K.Elements);
    D.Layers = std::move(K.Layers);
    D.FileVersion = K.FileVersion;
    StructureChanged();
    SchemeGeometryChanged();
    PinValuesChanged();
}

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QString TFileCommands::LoadCancelledText() {
    return QCoreApplication::translate("FileCommands", "Загрузка прервана");
}

std::string TFileCommands::LoadWithProgress(const std::string& Name) {
    bool Shown = false;
    int64_t Last = 0;
    const std::string R = LoadScheme(Name, [&](const std::string& Text) {
        if (FCancelRequested) throw TLoadCancel{};
        const int64_t Now = LoadClock ? LoadClock() : SteadyMs();
        if (Shown && Now - Last < LoadProgressInterval) return;
        if (!Shown && ShowLoadCancel) ShowLoadCancel(true);
        Shown = true;
        Last = Now;
        if (ShowStatus) ShowStatus(QString::fromStdString(Text));
        QCoreApplication::processEvents();
        if (FCancelRequested) throw TLoadCancel{};
    });
    if (R == "Ok" && Shown && ShowStatus)
        // The paced reports skip some counts: the status ends on the whole one.
        ShowStatus(QCoreApplication::translate("FileCommands", "Загружено элементов: %1").arg(Scheme.size()));
    return R;
}

QString TFileCommands::LoadFile(const QString& File) {
    const std::string Name = NameFromQt(File);
    FLoadCancelled = false;
    if (!QFileInfo(File).isFile())
        return QString::fromStdString(LoadScheme(Name)); // "not found", nothing else
    // Stopped first, so that the commands re-enabled below are those of a stopped simulation.
    if (StopRunTimer) StopRunTimer();
    // The load processes events; no command may run meanwhile. A hidden action answers
    // isEnabled() false whatever it was set to, so only visible, enabled ones are switched off
    // and exactly those are switched on again.
    std::vector<QAction*> Disabled;
    if (CommandList)
        for (QAction* A : CommandList())
            if (A->isVisible() && A->isEnabled()) {
                Disabled.push_back(A);
                A->setEnabled(false);
            }
    std::string R;
    TKeptScheme Before = TakeScheme();
    FLoading = true;
    FCancelRequested = false;
    // Memory running out while the window catches up on the new scheme is an answer too.
    try {
        R = LoadWithProgress(Name);
        if (R != "Ok") GiveBack(Before);
    } catch (const TLoadCancel&) {
        GiveBack(Before);
        FLoadCancelled = true;
        R = LoadCancelledText().toStdString();
    } catch (const std::bad_alloc&) {
        GiveBack(Before);
        R = "Scheme load failed: not enough memory for " + Name;
    }
    FLoading = false;
    FCancelRequested = false;
    if (ShowLoadCancel) ShowLoadCancel(false);
    for (QAction* A : Disabled)
        A->setEnabled(true);
    if (SchemeReplaced) SchemeReplaced();
    return QString::fromStdString(R);
}

bool TFileCommands::OpenFile(const QString& File) {
    const bool WasChanged = SchemeChanged;
    QString R = LoadFile(File);
    if (FLoadCancelled) {
        SchemeChanged = WasChanged;
        if (ShowStatus) ShowStatus(R);
        return false;
    }
    if (R != "Ok") {
        // The scheme was given back; it still belongs to its own file.
        SchemeChanged = WasChanged;
        ShowError(QCoreApplication::translate("FileCommands", "Ошибка загрузки схемы из файла ") + File +
                      ": " + R,
                  emModal, emNoStopTimers);
        return false;
    }
    // Unchanged before the caption is shown: a scheme discarded unsaved must not lend its mark.
    CommandStack.Clear();
    SchemeChanged = false;
    SetFileName(File);
    RememberFileOnDisk();
    if (FileUsed) FileUsed(File);
    WriteToLog(1, "File " + NameFromQt(File) + " loaded", 0);
    return true;
}

void TFileCommands::OpenActionExecute() {
    if (!ConfirmDiscard()) return;
    QString File = ChooseOpenFile ? ChooseOpenFile() : DefaultChooseOpenFile();
    if (File.isEmpty()) return;
    OpenFile(File);
}

bool TFileCommands::SaveTo(const QString& File) {
    const std::string R = WriteSchemeFile(NameFromQt(File));
    if (R != "Ok") {
        ShowError(R);
        return false;
    }
    SchemeChanged = false;
    CommandStack.MarkSaved();
    SetFileName(File); // the caption loses its mark
    RememberFileOnDisk();
    if (FileUsed) FileUsed(File);
    return true;
}

bool TFileCommands::DoSaveAction() {
    if (TheFileName.isEmpty()) return DoSaveAsAction();
    // The scheme's own file is saved without a question, as every editor does, unless what is on
    // disk is not what this program opened or saved there.
    const TFileStamp Now = FileStampOf(TheFileName);
    const bool Recorded = OpenedStamp.Known && StampedFile == TheFileName;
    if (Now.Known && (!Recorded || Now != OpenedStamp)) {
        // A name this program never opened or saved may be anybody's file.
        const std::string Question =
            Recorded
                ? QCoreApplication::translate("FileCommands", "Файл изменён другой программой. Перезаписать?")
                      .toStdString()
                : QCoreApplication::translate("FileCommands", "Файл %1 уже существует. Перезаписать его?")
                      .arg(TheFileName)
                      .toStdString();
        if (Dialogs().AskYesNo(QCoreApplication::translate("FileCommands", "Предупреждение").toStdString(),
                               Question, mtWarning, btnNo) != mrYes)
            return false;
    }
    return SaveTo(TheFileName);
}

bool TFileCommands::DoSaveAsAction() {
    QString File = ChooseSaveFile ? ChooseSaveFile() : DefaultChooseSaveFile();
    if (File.isEmpty()) return false;
    return SaveTo(File);
}

QString TFileCommands::DefaultChooseOpenFile() {
    QFileDialog D(Window, QCoreApplication::translate("FileCommands", "Открыть схему"),
                  QFileInfo(TheFileName).path(), Filter);
    D.setAcceptMode(QFileDialog::AcceptOpen);
    D.setFileMode(QFileDialog::ExistingFile);
    D.setDefaultSuffix("kvo");
    return D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty() ? D.selectedFiles().first()
                                                                         : QString();
}

QString TFileCommands::DefaultChooseSaveFile() {
    QFileDialog D(Window, QCoreApplication::translate("FileCommands", "Сохранить схему"), TheFileName,
                  Filter);
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setDefaultSuffix("kvo");
    // The dialog asks before replacing a file (a native one may ask whatever it is told), so the
    // command does not ask again.
    return D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty() ? D.selectedFiles().first()
                                                                         : QString();
}

} // namespace kelvo
