// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window on files a hand-edited or hostile source can produce, and painting that
// changes nothing.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "gui/error_message.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

QString Fixture(const char* Name) {
    return QString(KELVO_FIXTURES) + "/" + Name;
}

} // namespace

class HostileFilesTest : public QObject, public TWindowFixture {
    Q_OBJECT

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // Wires fed by wires, a wire feeding itself and a ring of wires open, scroll and paint: the
    // second wire of the chain is drawn from where the first one ends; the others draw nothing.
    void WiresJoinedToWiresOpenAndPaint_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<int>("Painted");
        QTest::newRow("wire feeds wire") << Fixture("wire_feeds_wire.kvo") << 4;
        QTest::newRow("wire feeds itself") << Fixture("wire_feeds_itself.kvo") << 0;
        QTest::newRow("ring of wires") << Fixture("wire_ring.kvo") << 0;
    }
    void WiresJoinedToWiresOpenAndPaint() {
        QFETCH(QString, File);
        QFETCH(int, Painted);
        StartWindow();
        F->OpenSchemeFile(File.toStdString());
        QVERIFY(!Scheme.empty());
        F->SchemePanel->repaint();
        QVERIFY(F->HScrollBar->maximum() >= 0);
        const QImage Shot = F->SchemePanel->grab().toImage();
        if (Painted == 0) {
            // Wires without a start anywhere on their chain draw nothing.
            // (The scroll bars lie inside the view, along its right and bottom edges.)
            for (int Y = 0; Y < F->HScrollBar->y(); Y += 2)
                for (int X = 0; X < F->VScrollBar->x(); X += 2)
                    if (QColor(Shot.pixel(X, Y)) != QColor(Qt::white)) QFAIL("something was drawn");
            return;
        }
        QCOMPARE(static_cast<int>(F->SchemePanel->LastPainted().size()), Painted);
        // Wire 2 starts at the end of wire 1: (h 20, v 10, h 20) from the switch's output.
        TNullCanvas C;
        const int32_t X = Round(Scheme[0]->OutputX(C, 0) + 40), Y = Round(Scheme[0]->OutputY(C, 0) + 10);
        QCOMPARE(QColor(Shot.pixel(X + 5, Y)), QColor(Qt::black)); // the second wire's first run
        QCOMPARE(QColor(Shot.pixel(X - 5, Y)), QColor(Qt::black)); // the first wire's last run
    }

    // A repaint of the window, with a wire being drawn under the mouse, leaves the scheme and the
    // drawn wire's route as they were.
    void RepaintChangesNothing() {
        StartWindow();
        F->OpenSchemeFile(QString(KELVO_EXAMPLES "/half_adder.kvo").toStdString());
        QVERIFY(Scheme.size() > 5);
        const std::string Before = SchemeText();
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0] = {"", 0, 0, 0};
        // The mouse move routes the wire (the edit path); zooming afterwards moves the point under
        // the mouse, and the repaint shows the route to it without storing it.
        QTest::mouseMove(F->SchemePanel, QPoint(300, 200));
        QCOMPARE(F->MouseX, 300);
        const std::vector<TSegment> Route = NewConnector->Segments;
        QCOMPARE(Route.size(), size_t{3});
        Scale = 2;
        F->SchemePanel->repaint();
        QVERIFY(NewConnector->Segments == Route);
        NewConnector.reset();
        F->SchemePanel->repaint();
        QCOMPARE(SchemeText(), Before);
    }

    // The elements inside a net far from the origin are painted when the net is scrolled into view:
    // the visibility test places them by their parent's offset.
    void NestedElementsOfAFarNetArePainted() {
        StartWindow();
        const int32_t Net = AddItem(std::make_unique<TNeuralNet>(""));
        Scheme[Net]->SetX(2000);
        Scheme[Net]->SetY(30);
        TNullCanvas C;
        dynamic_cast<TNeuralNet&>(*Scheme[Net]).Build(C, Net, {2, 3, 1});
        F->CorrectScrollBars();
        // Scrolled to the end: the net (2000 .. 2280) is in view, the origin is not.
        F->HScrollBar->setValue(F->HScrollBar->maximum());
        QVERIFY2(SchemeDX > 1500 && SchemeDX < 2000, qPrintable(QString::number(SchemeDX)));
        F->SchemePanel->repaint();
        const std::vector<int32_t>& Painted = F->SchemePanel->LastPainted();
        for (size_t I = 0; I < Scheme.size(); ++I)
            QVERIFY2(std::find(Painted.begin(), Painted.end(), static_cast<int32_t>(I)) != Painted.end(),
                     qPrintable(QString::fromStdString(Scheme[I]->ItemType()) + " " + QString::number(I)));
    }

    // In batch mode a failed open, a question and an alert open no window: the call returns at
    // once, the error is counted, questions take their default answer.
    void BatchModeOpensNoWindow() {
        StartWindow();
        SetBatchMode(true);
        bool SawModal = false;
        TModalWatch Watch(
            [&](QWidget* W) {
                SawModal = true;
                W->close();
            },
            10);
        F->OpenSchemeFile(Dir->filePath("missing.kvo").toStdString());
        ShowAlert("только предупреждение");
        const int Answer = AskYesNoCancel("Вопрос", "Сохранить?", mtWarning, btnCancel);
        const int Errors = BatchErrors();
        SetBatchMode(false);
        QVERIFY(!SawModal);
        QCOMPARE(Errors, 1);
        QCOMPARE(Answer, int(mrCancel));
        QVERIFY(!ErrorMessage || !ErrorMessage->OnScreen);
    }
};

QTEST_MAIN(HostileFilesTest)
#include "hostile_files_test.moc"
