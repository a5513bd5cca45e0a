#include "main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>

#include "core/elements/connector.h"
#include "core/item.h"
#include "core/scheme.h"
#include "support/ini.h"
#include "support/log_files.h"

namespace kelvo {

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent), FDialogs(this) {
    setObjectName("MainForm");
    resize(800, 581);
    SetFileName("");
    SetDialogs(&FDialogs);
}

TMainForm::~TMainForm() {
    SetDialogs(nullptr);
}

void TMainForm::SetFileName(const std::string& NewFileName) {
    TheFileName = NewFileName;
    setWindowTitle(NewFileName.empty() ? QStringLiteral("Kelvo")
                                       : QString::fromStdString(NewFileName) + QStringLiteral(" - Kelvo"));
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (FShown || Event->spontaneous()) return;
    FShown = true;
    FormShow();
}

void TMainForm::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FailStartup(const std::string& Message) {
    FStartupFailed = true;
    FStartupError = Message;
    if (IniFile) CloseIniFile();
    QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("Kelvo"), QString::fromStdString(Message),
                    QMessageBox::Ok, this);
    Box.setObjectName("StartupErrorBox");
    Box.exec();
    // Closed from the event loop, so that a failure during the first show still ends the program:
    // the last window closing quits the application, and main answers the failure as its exit code.
    // Asking the application to exit here would also stop every later event loop of the process.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TMainForm::FormShow() {
    std::string R = OpenIniFile();
    if (R != "Ok") return FailStartup(R);
    R = InitLogFile();
    if (R != "Ok") return FailStartup(R);

    DeleteScheme();
    MousePressed = false;
    MouseMoved = false;
    NewConnector.reset();
    NewBus.reset();

    // Spin boxes and number texts use "." whatever the system locale.
    QLocale::setDefault(QLocale::c());

    SetFileName("");
    Mode = Design;
    Selection.Clear();

    AutoloadFile = IniFile->ReadString("Interface", "AutoloadFile", "");
    CloseIniFile();

    SchemeChanged = false;
    ProgramStarted = false;
    emit StartedUp();
}

void TMainForm::FormActivate() {
    if (ProgramStarted || FStartupFailed || !FShown) return;
    // Loading AutoloadFile is added together with the file commands.
    ProgramStarted = true;
}

} // namespace kelvo
