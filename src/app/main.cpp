// SPDX-License-Identifier: GPL-3.0-or-later
// The Kelvo editor.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <utility>

#include "core/files/scheme_file.h"
#include "gui/batch_mode.h"
#include "gui/error_message.h"
#include "gui/export_image.h"
#include "gui/file_names.h"
#include "gui/file_save.h"
#include "gui/guarded_application.h"
#include "gui/language.h"
#include "gui/main_window.h"
#include "gui/number_text.h"
#include "support/app_version.h"
#include "support/file_write.h"

namespace {

void PrintUsage(std::FILE* Out) {
    std::fprintf(Out, "Usage: kelvo [--screenshot IMAGE.png] [FILE.kvo]\n"
                      "       kelvo FILE.kvo --export OUT.svg|OUT.png|OUT.pdf\n"
                      "       kelvo --help | --version\n"
                      "\n"
                      "Options take their value as --name VALUE or --name=VALUE.\n"
                      "\n"
                      "  FILE.kvo               open this scheme once the window is up\n"
                      "  --screenshot IMAGE.png save an image of the window to IMAGE.png and quit;\n"
                      "                         no window waits for an answer: errors go to standard\n"
                      "                         error and the log, and the exit code is 1\n"
                      "  --export OUT           write a picture of FILE.kvo (SVG, PNG or PDF, by the\n"
                      "                         name's ending) without a window and quit\n"
                      "  --help, -h             show this text\n"
                      "  --version              show the version and the licence\n"
                      "\n"
                      "Exit codes: 0 success, 1 bad command line or a failure, 2 the scheme for --export\n"
                      "did not load.\n");
}

void PrintVersion() {
    std::printf("kelvo (Kelvo) %s\n"
                "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                kelvo::AppVersionString().c_str());
}

// 0 when what was printed reached standard output; else 1, saying so.
int PrintedAnswer() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "kelvo: cannot write to standard output\n");
    return 1;
}

int UsageError(const QString& Message) {
    std::fprintf(stderr, "kelvo: %s\n(kelvo --help shows the usage)\n", Message.toLocal8Bit().constData());
    return 1;
}

// The options of Qt's own that QApplication takes off the command line after this parse; known here
// so that `kelvo -style fusion FILE.kvo` is not refused.
const char* const QtValueOptions[] = {"platform",        "platformpluginpath",
                                      "platformtheme",   "plugin",
                                      "qwindowgeometry", "qwindowicon",
                                      "qwindowtitle",    "display",
                                      "geometry",        "style",
                                      "stylesheet",      "session",
                                      "qmljsdebugger"};
const char* const QtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Neither an X nor a Wayland display is named, nor a Qt platform.
bool NoDisplay() {
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(Name)) return false;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Parsed before the application exists: --help, --version and a bad command line need no display.
    QStringList Arguments;
    for (int I = 0; I < argc; ++I)
        Arguments << kelvo::NameToQt(argv[I]);
    QCommandLineParser Parser;
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption Help(QStringList{"help", "h"});
    const QCommandLineOption Version(QStringLiteral("version"));
    const QCommandLineOption Screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("IMAGE.png"));
    const QCommandLineOption Export(QStringLiteral("export"), QString(), QStringLiteral("OUT"));
    Parser.addOptions({Help, Version, Screenshot, Export});
    for (const char* Name : QtValueOptions) {
        QCommandLineOption O(QString::fromLatin1(Name), QString(), QStringLiteral("VALUE"));
        O.setFlags(QCommandLineOption::HiddenFromHelp);
        Parser.addOption(O);
    }
    for (const char* Name : QtSwitches) {
        QCommandLineOption O(QString::fromLatin1(Name));
        O.setFlags(QCommandLineOption::HiddenFromHelp);
        Parser.addOption(O);
    }
    if (!Parser.parse(Arguments)) {
        // --help wins over a fault elsewhere on the line, as before.
        if (Arguments.contains("--help") || Arguments.contains("-h")) {
            PrintUsage(stdout);
            return PrintedAnswer();
        }
        return UsageError(Parser.errorText());
    }
    if (Parser.isSet(Help)) {
        PrintUsage(stdout);
        return PrintedAnswer();
    }
    if (Parser.isSet(Version)) {
        PrintVersion();
        return PrintedAnswer();
    }
    const QStringList Files = Parser.positionalArguments();
    if (Files.size() > 1) return UsageError(QStringLiteral("more than one scheme file given"));
    // --screenshot FILE: start up, save an image of the window to FILE and quit (for checks without a
    // screen). A scheme file named on the command line is opened once the window is up.
    // --export OUT: the picture of FILE without any window.
    const QString SchemeFile = Files.isEmpty() ? QString() : Files[0];
    QString ScreenshotFile, ExportFile;
    for (const auto& [Option, To] :
         {std::pair{&Screenshot, &ScreenshotFile}, std::pair{&Export, &ExportFile}}) {
        if (!Parser.isSet(*Option)) continue;
        if (Parser.values(*Option).size() > 1)
            return UsageError("--" + Option->names()[0] + " is given more than once");
        *To = Parser.value(*Option);
        if (To->isEmpty()) return UsageError("--" + Option->names()[0] + " needs a file name");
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
    // Before any window is made: the program's texts and Qt's own dialogs in the chosen language.
    kelvo::UseLanguage(kelvo::ChosenLanguage());
    if (!ExportFile.isEmpty()) return kelvo::ExportFromCommandLine(SchemeFile, ExportFile);

    kelvo::TMainForm MainForm;
    // Nobody answers questions in the screenshot mode.
    MainForm.OfferRecoveryAtStart = ScreenshotFile.isEmpty();
    QObject::connect(&MainForm, &kelvo::TMainForm::StartedUp, &MainForm, [&] {
        QTimer::singleShot(0, &MainForm, [&] {
            // Without a window manager the window may never be activated: run the first activation
            // (the autoload) here, it does nothing when it has already run.
            MainForm.FormActivate();
            if (!SchemeFile.isEmpty()) MainForm.OpenSchemeFile(kelvo::NameFromQt(SchemeFile));
            if (ScreenshotFile.isEmpty()) return;
            QTimer::singleShot(200, &MainForm, [&] {
                const QString Error = kelvo::SavePngToFile(ScreenshotFile, MainForm.grab().toImage());
                const bool Saved = Error == "Ok";
                if (!Saved)
                    kelvo::BatchReport(QCoreApplication::translate("TMainForm", "Ошибка").toStdString(),
                                       Error.toStdString());
                // No close question: the window goes with the program.
                QCoreApplication::exit(Saved && kelvo::BatchErrors() == 0 ? 0 : 1);
            });
        });
    });
    MainForm.show();
    const int Code = App.exec();
    return MainForm.StartupFailed() ? 1 : Code;
}
