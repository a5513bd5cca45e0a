// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's longest frame on a big scheme: drives the real main window (offscreen by default)
// through what a user does first with a file, step by step, and reports for each step the longest
// time the event loop went without turning (a tick of a zero-interval timer measures it), i.e.
// how long a key press or a paint would have waited, and the step's whole time.
//   big_editor_frames FILE.kvo
// Make the file with make_big_scheme. One process per file: the scheme stays in memory.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>

#include "core/model/scheme.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "test_support/test_window.h"

using namespace kelvo;

namespace {

kelvo::test::TTestWindow* Form = nullptr;

// The longest gap between two turns of the event loop while it runs.
class TStallMeter : public QObject {
  public:
    TStallMeter() {
        FTimer.setInterval(0);
        connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
    }
    void Start() {
        FLongest = 0;
        FClock.start();
        FLast = 0;
        FTimer.start();
    }
    void Tick() {
        const qint64 Now = FClock.nsecsElapsed();
        FLongest = std::max(FLongest, Now - FLast);
        FLast = Now;
    }
    // Longest gap and the whole time, in milliseconds.
    std::pair<double, double> Stop() {
        Tick();
        FTimer.stop();
        return {static_cast<double>(FLongest) / 1e6, static_cast<double>(FClock.nsecsElapsed()) / 1e6};
    }

  private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0, FLongest = 0;
};

TStallMeter* Meter = nullptr;

// Runs Step from the event loop, then lets the loop run until Done answers true and a little
// longer (the paints it asked for), and prints the step's longest frame.
void Measure(const char* Name, const std::function<void()>& Step, const std::function<bool()>& Done = nullptr,
             int SettleMs = 150) {
    // The steady clock's seconds at the step's start and end, for matching with a profile
    // (perf record -k CLOCK_MONOTONIC, perf report --time START,END) when KELVO_FRAMES_TIMES is set.
    const bool Times = qEnvironmentVariableIsSet("KELVO_FRAMES_TIMES");
    const auto Seconds = [] {
        timespec T{};
        clock_gettime(CLOCK_MONOTONIC, &T);
        return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) / 1e9;
    };
    const double Began = Seconds();
    Meter->Start();
    bool Ran = false;
    QTimer::singleShot(0, Form, [&] {
        Step();
        Ran = true;
    });
    QElapsedTimer Settle;
    bool Settling = false;
    while (true) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!Ran || (Done && !Done())) continue;
        if (!Settling) {
            Settle.start();
            Settling = true;
        }
        if (Settle.elapsed() >= SettleMs) break;
    }
    const auto [Longest, Total] = Meter->Stop();
    if (Times) std::printf("  %s: %.6f,%.6f\n", Name, Began, Seconds());
    std::printf(
        "%-28s longest frame %9.1f ms   whole step %9.1f ms   (elements %zu, selected %d, scale %.4g)\n",
        Name, Longest, Total - SettleMs, Scheme.size(), Form->SelectedItemsNum(), Scale);
    std::fflush(stdout);
}

QAction* Action(const char* Name) {
    auto* A = Form->findChild<QAction*>(Name);
    if (!A) {
        std::fprintf(stderr, "no action %s\n", Name);
        std::exit(1);
    }
    return A;
}

void Click(int X, int Y) {
    const QPointF P(X, Y);
    for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent E(T, P, Form->SchemePanel->mapToGlobal(P), Qt::LeftButton,
                      T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form->SchemePanel, &E);
    }
}

long PeakRssMb() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        std::fprintf(stderr, "usage: big_editor_frames FILE.kvo\n");
        return 2;
    }
    QApplication App(argc, argv);
    kelvo::test::TTestWindow F;
    Form = &F;
    F.OfferRecoveryAtStart = false;
    F.resize(1600, 1000);
    F.show();
    QApplication::processEvents();
    TStallMeter M;
    Meter = &M;
    const std::string File = argv[1];
    // Questions ("Удалить ... элементов?") are answered Yes as soon as they show.
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box) return;
        for (QAbstractButton* B : Box->buttons())
            if (B->text() == QStringLiteral("Да")) return B->click();
        Box->accept();
    });
    Answer.start(20);

    Measure("open", [&] { F.OpenSchemeFile(File); });
    std::printf("elements %zu, peak RSS %ld MB\n", Scheme.size(), PeakRssMb());
    Measure("zoom to fit", [] { Action("ZoomFitAction")->trigger(); });
    // KELVO_FRAMES_SHOT=FILE.png: the view zoomed to fit, for a look.
    if (const QString Shot = qEnvironmentVariable("KELVO_FRAMES_SHOT"); !Shot.isEmpty())
        F.SchemePanel->grab().save(Shot);
    Measure("repaint", [] { Form->SchemePanel->UpdateScheme(); });
    Measure("scroll at fit (5 steps)", [] {
        for (int I = 0; I < 5; ++I) {
            Form->VScrollBar->setValue(Form->VScrollBar->value() + 1);
            QApplication::processEvents();
        }
    });
    Measure("zoom in (fit to ~1:1)", [] {
        while (Scale < 0.8) {
            Action("ZoomInAction")->trigger();
            QApplication::processEvents();
        }
    });
    Measure("scroll at 1:1 (5 pages)", [] {
        for (int I = 0; I < 5; ++I) {
            Form->VScrollBar->setValue(Form->VScrollBar->value() + Form->VScrollBar->pageStep());
            QApplication::processEvents();
        }
    });
    Measure("back to the top left", [] {
        Form->HScrollBar->setValue(0);
        Form->VScrollBar->setValue(0);
    });
    Measure("start the run", [] { Action("SimulateAction")->trigger(); });
    const int64_t Start = F.PassCount;
    Measure(
        "ten timer ticks", [] {}, [&] { return F.PassCount >= Start + 10; }, 0);
    Measure("stop the run", [] { Action("StopSimulationAction")->trigger(); });
    // The wire from the first gate to the next one runs along y = 25 at scale 1.
    Measure("select one wire (click)",
            [] { Click(static_cast<int>(100 * Scale), static_cast<int>(25 * Scale)); });
    Measure("delete it", [] { Action("DeleteAction")->trigger(); });
    Measure("undo", [] { Action("UndoAction")->trigger(); });
    Measure("select all", [] { Action("SelectAllAction")->trigger(); });
    Measure("delete all", [] { Action("DeleteAction")->trigger(); });
    Measure("undo", [] { Action("UndoAction")->trigger(); });
    std::printf("elements %zu, peak RSS %ld MB\n", Scheme.size(), PeakRssMb());
    Meter = nullptr;
    Form = nullptr;
    SchemeChanged = false;
    F.close();
    DeleteScheme();
    return 0;
}
