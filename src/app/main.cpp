// The Kelvo editor.
#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "gui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    QLocale::setDefault(QLocale::c());

    // --screenshot FILE: start up, save an image of the window to FILE and quit (for checks without a
    // screen).
    QString ScreenshotFile;
    const QStringList Args = App.arguments();
    for (qsizetype I = 1; I < Args.size(); ++I) {
        if (Args[I] == QStringLiteral("--screenshot") && I + 1 < Args.size()) {
            ScreenshotFile = Args[++I];
        } else {
            std::fprintf(stderr, "Usage: kelvo [--screenshot FILE]\n");
            return 2;
        }
    }

    kelvo::TMainForm MainForm;
    if (!ScreenshotFile.isEmpty()) {
        QObject::connect(&MainForm, &kelvo::TMainForm::StartedUp, &MainForm, [&] {
            QTimer::singleShot(200, &MainForm, [&] {
                const bool Saved = MainForm.grab().save(ScreenshotFile, "PNG");
                MainForm.close();
                QCoreApplication::exit(Saved ? 0 : 1);
            });
        });
    }
    MainForm.show();
    const int Code = App.exec();
    return MainForm.StartupFailed() ? 1 : Code;
}
