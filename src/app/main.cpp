// The Kelvo editor.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "core/scheme_file.h"
#include "gui/error_message.h"
#include "gui/export_image.h"
#include "gui/main_window.h"
#include "support/file_write.h"

int main(int argc, char* argv[]) {
    kelvo::IgnoreFileSizeSignal(); // a save cut by the file-size limit fails with a message
    QApplication App(argc, argv);
    QLocale::setDefault(QLocale::c());
    App.setWindowIcon(QIcon(QStringLiteral(":/icons/kelvo-256.png")));

    // --screenshot FILE: start up, save an image of the window to FILE and quit (for checks without a
    // screen). A scheme file named on the command line is opened once the window is up.
    QString ScreenshotFile, SchemeFile, ExportFile;
    const QStringList Args = App.arguments();
    for (qsizetype I = 1; I < Args.size(); ++I) {
        if (Args[I] == QStringLiteral("--screenshot") && I + 1 < Args.size()) {
            ScreenshotFile = Args[++I];
        } else if (Args[I] == QStringLiteral("--export") && I + 1 < Args.size()) {
            ExportFile = Args[++I];
        } else if (!Args[I].startsWith(QStringLiteral("-")) && SchemeFile.isEmpty()) {
            SchemeFile = Args[I];
        } else {
            std::fprintf(stderr, "Usage: kelvo [--screenshot IMAGE.png] [FILE.kvo]\n"
                                 "       kelvo FILE.kvo --export OUT.svg|OUT.png|OUT.pdf\n");
            return 2;
        }
    }
    // --export OUT: the picture of FILE without any window.
    if (!ExportFile.isEmpty()) return kelvo::ExportFromCommandLine(SchemeFile, ExportFile);

    kelvo::TMainForm MainForm;
    QObject::connect(&MainForm, &kelvo::TMainForm::StartedUp, &MainForm, [&] {
        QTimer::singleShot(0, &MainForm, [&] {
            // Without a window manager the window may never be activated: run the first activation
            // (the autoload) here, it does nothing when it has already run.
            MainForm.FormActivate();
            if (!SchemeFile.isEmpty()) MainForm.OpenSchemeFile(SchemeFile.toStdString());
            if (ScreenshotFile.isEmpty()) return;
            QTimer::singleShot(200, &MainForm, [&] {
                const bool Saved = MainForm.grab().save(ScreenshotFile, "PNG");
                // A load error may still be waiting in the error window.
                if (kelvo::ErrorMessage && kelvo::ErrorMessage->OnScreen) kelvo::ErrorMessage->done(0);
                // No close question: the window goes with the program.
                QCoreApplication::exit(Saved ? 0 : 1);
            });
        });
    });
    MainForm.show();
    const int Code = App.exec();
    return MainForm.StartupFailed() ? 1 : Code;
}
