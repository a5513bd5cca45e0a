#include "file_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <chrono>
#include <vector>

#include "core/dialogs.h"
#include "core/elements/connector.h"
#include "core/scheme.h"
#include "core/scheme_file.h"
#include "error_message.h"
#include "support/log_files.h"

namespace kelvo {

namespace {
const QString Filter = QStringLiteral("Kelvo Scheme (*.kvo)");
}

void TFileCommands::SetFileName(const QString& NewFileName) {
    TheFileName = NewFileName;
    if (OnFileNameChanged) OnFileNameChanged(NewFileName);
}

void TFileCommands::NewActionExecute() {
    if (Dialogs().AskYesNo("Предупреждение", "Удалить текущую схему?", mtWarning, btnNo) != mrYes) return;
    DeleteScheme();
    SelectedPart = -1;
    NewConnector.reset();
    SetFileName(QString());
    if (SchemeReplaced) SchemeReplaced();
    SchemeChanged = false;
}

QString TFileCommands::LoadFile(const QString& File) {
    const std::string Name = File.toStdString();
    if (!QFileInfo(File).isFile())
        return QString::fromStdString(LoadScheme(Name)); // "not found", nothing else
    // The load processes events; no command may run meanwhile.
    std::vector<std::pair<QAction*, bool>> States;
    if (CommandList)
        for (QAction* A : CommandList()) {
            States.emplace_back(A, A->isEnabled());
            A->setEnabled(false);
        }
    if (StopRunTimer) StopRunTimer();
    bool Shown = false;
    int64_t Last = 0;
    std::string R = LoadScheme(Name, [&](const std::string& Text) {
        const int64_t Now = LoadClock ? LoadClock()
                                      : std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count();
        if (Shown && Now - Last < LoadProgressInterval) return;
        Shown = true;
        Last = Now;
        if (ShowStatus) ShowStatus(QString::fromStdString(Text));
        QCoreApplication::processEvents();
    });
    for (auto& [A, Enabled] : States)
        A->setEnabled(Enabled);
    if (SchemeReplaced) SchemeReplaced();
    return QString::fromStdString(R);
}

void TFileCommands::OpenFile(const QString& File) {
    QString R = LoadFile(File);
    if (R != "Ok") ShowError("Ошибка загрузки схемы из файла " + File + ": " + R, emModal, emNoStopTimers);
    SetFileName(File);
    SchemeChanged = false;
    WriteToLog(1, "File " + File.toStdString() + " loaded", 0);
}

void TFileCommands::OpenActionExecute() {
    QString File = ChooseOpenFile ? ChooseOpenFile() : DefaultChooseOpenFile();
    if (File.isEmpty()) return;
    OpenFile(File);
}

bool TFileCommands::DoSaveAction() {
    if (TheFileName.isEmpty()) return DoSaveAsAction();
    bool R = SaveScheme(TheFileName.toStdString());
    if (R) SchemeChanged = false;
    return R;
}

bool TFileCommands::DoSaveAsAction() {
    QString File = ChooseSaveFile ? ChooseSaveFile() : DefaultChooseSaveFile();
    if (File.isEmpty()) return false;
    bool R = SaveScheme(File.toStdString());
    if (R) {
        SetFileName(File);
        SchemeChanged = false;
    }
    return R;
}

QString TFileCommands::DefaultChooseOpenFile() {
    QFileDialog D(Window, QString(), QFileInfo(TheFileName).path(), Filter);
    D.setAcceptMode(QFileDialog::AcceptOpen);
    D.setFileMode(QFileDialog::ExistingFile);
    D.setDefaultSuffix("kvo");
    return D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty() ? D.selectedFiles().first()
                                                                         : QString();
}

QString TFileCommands::DefaultChooseSaveFile() {
    QFileDialog D(Window, QString(), TheFileName, Filter);
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setDefaultSuffix("kvo");
    // SaveScheme asks its own overwrite question.
    D.setOption(QFileDialog::DontConfirmOverwrite);
    return D.exec() == QDialog::Accepted && !D.selectedFiles().isEmpty() ? D.selectedFiles().first()
                                                                         : QString();
}

} // namespace kelvo
