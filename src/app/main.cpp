// The Kelvo editor.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "core/scheme_file.h"
#include "gui/batch_mode.h"
#include "gui/error_message.h"
#include "gui/export_image.h"
#include "gui/file_save.h"
#include "gui/guarded_application.h"
#include "gui/main_window.h"
#include "gui/number_text.h"
#include "support/file_write.h"

namespace {

void PrintUsage(std::FILE* Out) {
    std::fprintf(Out, "Usage: kelvo [--screenshot IMAGE.png] [FILE.kvo]\n"
                      "       kelvo FILE.kvo --export OUT.svg|OUT.png|OUT.pdf\n"
                      "\n"
                      "  FILE.kvo               open this scheme once the window is up\n"
                      "  --screenshot IMAGE.png save an image of the window to IMAGE.png and quit;\n"
                      "                         no window waits for an answer: errors go to standard\n"
                      "                         error and the log, and the exit code is 1\n"
                      "  --export OUT           write a picture of FILE.kvo (SVG, PNG or PDF, by the\n"
                      "                         name's ending) without a window and quit\n"
                      "  --help                 show this text\n");
}

// Neither an X nor a Wayland display is named, nor a Qt platform.
bool NoDisplay() {
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(Name)) return false;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application exists: it needs no display.
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--") == 0) break;
        if (std::strcmp(argv[I], "--help") == 0 || std::strcmp(argv[I], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
    }

    // --screenshot FILE: start up, save an image of the window to FILE and quit (for checks without a
    // screen). A scheme file named on the command line is opened once the window is up.
    // --export OUT: the picture of FILE without any window.
    QString ScreenshotFile, SchemeFile, ExportFile;
    bool UsageError = false;
    for (int I = 1; I < argc && !UsageError; ++I) {
        const QString A = QString::fromLocal8Bit(argv[I]);
        if (A == QStringLiteral("--screenshot") && I + 1 < argc)
            ScreenshotFile = QString::fromLocal8Bit(argv[++I]);
        else if (A == QStringLiteral("--export") && I + 1 < argc)
            ExportFile = QString::fromLocal8Bit(argv[++I]);
        else if (!A.startsWith(QStringLiteral("-")) && SchemeFile.isEmpty())
            SchemeFile = A;
        else
            UsageError = true;
    }
    if (UsageError || (!ScreenshotFile.isNull() && ScreenshotFile.isEmpty()) ||
        (!ExportFile.isNull() && ExportFile.isEmpty())) {
        PrintUsage(stderr);
        return 2;
    }
    // Nobody is at the screen to close a box: every message goes to standard error instead.
    kelvo::SetBatchMode(!ScreenshotFile.isEmpty() || !ExportFile.isEmpty());

    // A batch run draws off screen when there is no screen to draw on: Qt would abort at once
    // for want of a display. A platform named by the user is left alone.
    if (kelvo::BatchMode() && NoDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");

    kelvo::IgnoreFileSizeSignal(); // a save cut by the file-size limit fails with a message
    kelvo::TGuardedApplication App(argc, argv);
    QLocale::setDefault(QLocale::c());
    App.setWindowIcon(QIcon(QStringLiteral(":/icons/kelvo-256.png")));
    if (!ExportFile.isEmpty()) return kelvo::ExportFromCommandLine(SchemeFile, ExportFile);

    // Before any window is made: Qt's own dialogs and buttons in Russian.
    kelvo::InstallRussianTranslations();
    kelvo::TMainForm MainForm;
    // Nobody answers questions in the screenshot mode.
    MainForm.OfferRecoveryAtStart = ScreenshotFile.isEmpty();
    QObject::connect(&MainForm, &kelvo::TMainForm::StartedUp, &MainForm, [&] {
        QTimer::singleShot(0, &MainForm, [&] {
            // Without a window manager the window may never be activated: run the first activation
            // (the autoload) here, it does nothing when it has already run.
            MainForm.FormActivate();
            if (!SchemeFile.isEmpty()) MainForm.OpenSchemeFile(SchemeFile.toStdString());
            if (ScreenshotFile.isEmpty()) return;
            QTimer::singleShot(200, &MainForm, [&] {
                const QString Error = kelvo::SavePngToFile(ScreenshotFile, MainForm.grab().toImage());
                const bool Saved = Error == "Ok";
                if (!Saved) kelvo::BatchReport("Ошибка", Error.toStdString());
                // No close question: the window goes with the program.
                QCoreApplication::exit(Saved && kelvo::BatchErrors() == 0 ? 0 : 1);
            });
        });
    });
    MainForm.show();
    const int Code = App.exec();
    return MainForm.StartupFailed() ? 1 : Code;
}
