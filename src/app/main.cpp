// The Kelvo editor.
#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "gui/error_message.h"
#include "gui/main_window.h"
#include "gui/number_text.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QLocale::setDefault(QLocale::c());

    // --screenshot FILE: start up, save an image of the window to FILE and quit (for checks without a
    // screen). A scheme file named on the command line is opened once the window is up.
    QString ScreenshotFile, SchemeFile;
    const QStringList Args = App.arguments();
    for (qsizetype I = 1; I < Args.size(); ++I) {
        if (Args[I] == QStringLiteral("--screenshot") && I + 1 < Args.size()) {
            ScreenshotFile = Args[++I];
        } else if (!Args[I].startsWith(QStringLiteral("-")) && SchemeFile.isEmpty()) {
            SchemeFile = Args[I];
        } else {
            std::fprintf(stderr, "Usage: kelvo [--screenshot IMAGE.png] [FILE.kvo]\n");
            return 2;
        }
    }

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
