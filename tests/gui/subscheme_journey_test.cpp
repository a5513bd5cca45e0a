// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's road to a four-bit adder of subschemes: a half adder built by mouse and wrapped
// with Ctrl+G, a full adder of two copies wrapped in turn, four of those joined into a ripple
// adder that passes all 512 rows of the shipped table; during a run a subscheme opened by a
// double click shows live values inside, and Backspace leads back up.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <cmath>

#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/subscheme.h"
#include "core/elements/subscheme_edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/subschemes.h"
#include "core/records/record_text.h"
#include "gui/forms/gate_form.h"
#include "gui/subscheme_commands.h"
#include "gui/test_vectors_form.h"
#include "gui/views_commands.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

class SubschemeJourneyTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // The middle of input (output) pin N of element I; a box's pins lie on its edges.
    QPoint InputPin(int32_t I, int32_t N) {
        if (auto* B = dynamic_cast<TSubscheme*>(&At(I)))
            return ViewPoint(B->PortInputX(Canvas()) + PinLength / 2.0, B->PortY(N));
        return TWindowFixture::InputPin(I, N);
    }
    QPoint OutputPin(int32_t I, int32_t N) {
        if (auto* B = dynamic_cast<TSubscheme*>(&At(I)))
            return ViewPoint(B->PortOutputX(Canvas()) - PinLength / 2.0, B->PortY(N));
        return TWindowFixture::OutputPin(I, N);
    }
    // A wire by clicks: the output, then the input.
    void Wire(int32_t From, int32_t Out, int32_t To, int32_t In) {
        Click(OutputPin(From, Out));
        QVERIFY2(NewConnector, "no wire started");
        Move(InputPin(To, In));
        Click(InputPin(To, In));
        QVERIFY2(!NewConnector, "the wire did not end on the input");
    }
    // A key to the window as the user's would go, once it is active again after the dialogs and
    // the view has the focus (the offscreen platform leaves it with a closed window's widget).
    void Shortcut(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QApplication::setActiveWindow(F);
        QVERIFY(QTest::qWaitForWindowActive(F));
        View()->setFocus();
        Key(K, M);
    }
    // Everything selected with Ctrl+A and wrapped with Ctrl+G under the name given in its dialog.
    int32_t Wrap(const QString& BoxName) {
        Shortcut(Qt::Key_A, Qt::ControlModifier);
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            auto* D = qobject_cast<QInputDialog*>(W);
            QVERIFY(D);
            QCOMPARE(D->objectName(), QString("SubschemeNameDialog"));
            D->setTextValue(BoxName);
            QMetaObject::invokeMethod(D, "accept", Qt::QueuedConnection);
        });
        Shortcut(Qt::Key_G, Qt::ControlModifier);
        [&] { QTRY_VERIFY(Script.Done()); }();
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->ItemName == BoxName.toStdString() && dynamic_cast<TSubscheme*>(Scheme[I].get()))
                return static_cast<int32_t>(I);
        return -1;
    }
    // The box selected alone, duplicated with Ctrl+D and dragged to P: the copy's index.
    int32_t CopyTo(int32_t Box, QPoint P) {
        Click(BodyCentre(Box));
        Shortcut(Qt::Key_D, Qt::ControlModifier);
        int32_t Copy = -1;
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->Selected && dynamic_cast<TSubscheme*>(Scheme[I].get()))
                Copy = static_cast<int32_t>(I);
        if (Copy < 0) return -1;
        const QPoint From = BodyCentre(Copy);
        Drag(From, From + (P - QPoint(At(Copy).CountRealX(), At(Copy).CountRealY())));
        return Copy;
    }

    static std::string HalfAdderFile() {
        QFile File(QString(KELVO_EXAMPLES) + "/half_adder.kvo");
        return File.open(QIODevice::ReadOnly) ? File.readAll().toStdString() : std::string();
    }

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void AFourBitAdderOfSubschemesBuiltByMouseAndWatchedInside() {
        StartWindow();
        F->resize(1400, 1000);
        QTest::qWait(50);
        // The half adder: S = (A or B) and not (A and B), C = A and B.
        const int32_t A = Place("OnOffButton", {40, 60}), B = Place("OnOffButton", {40, 260});
        const int32_t Or = Place("OrButton", {220, 40}), Nand = Place("AndButton", {220, 150});
        const int32_t AndS = Place("AndButton", {380, 90}), AndC = Place("AndButton", {220, 300});
        const int32_t LampS = Place("LampButton", {540, 100}), LampC = Place("LampButton", {540, 310});
        Name(A, "A");
        Name(B, "B");
        Name(LampS, "S");
        Name(LampC, "C");
        Name(Nand, "", true);
        Wire(A, 0, Or, 0);
        Wire(A, 0, Nand, 0);
        Wire(A, 0, AndC, 0);
        Wire(B, 0, Or, 1);
        Wire(B, 0, Nand, 1);
        Wire(B, 0, AndC, 1);
        Wire(Or, 0, AndS, 0);
        Wire(Nand, 0, AndS, 1);
        Wire(AndS, 0, LampS, 0);
        Wire(AndC, 0, LampC, 0);
        int32_t Ha = Wrap("ha");
        QVERIFY(Ha >= 0);
        QCOMPARE(PortsOf(Ha).Inputs.size(), size_t{2});
        QCOMPARE(PortsOf(Ha).Outputs.size(), size_t{2});
        QCOMPARE(F->UndoAction->text(), QString("Отменить: Сделать подсхему"));

        // The full adder from two copies of it.
        Drag(BodyCentre(Ha), BodyCentre(Ha) + QPoint(180, 20));
        const int32_t Ha2 = CopyTo(Ha, {420, 200});
        QVERIFY(Ha2 >= 0);
        QCOMPARE(QString::fromStdString(At(Ha2).ItemName), QString("ha2"));
        const int32_t FA = Place("OnOffButton", {40, 60}), FB = Place("OnOffButton", {40, 160});
        const int32_t FCin = Place("OnOffButton", {40, 300});
        const int32_t FOr = Place("OrButton", {600, 320});
        const int32_t FS = Place("LampButton", {760, 100}), FCout = Place("LampButton", {760, 330});
        Name(FA, "A");
        Name(FB, "B");
        Name(FCin, "Cin");
        Name(FS, "S");
        Name(FCout, "Cout");
        Wire(FA, 0, Ha, 0);
        Wire(FB, 0, Ha, 1);
        Wire(Ha, 0, Ha2, 0);
        Wire(FCin, 0, Ha2, 1);
        Wire(Ha2, 0, FS, 0);
        Wire(Ha, 1, FOr, 0);
        Wire(Ha2, 1, FOr, 1);
        Wire(FOr, 0, FCout, 0);
        const int32_t Fa = Wrap("fa");
        QVERIFY(Fa >= 0);
        QCOMPARE(PortsOf(Fa).Inputs.size(), size_t{3});
        QCOMPARE(PortsOf(Fa).Outputs.size(), size_t{2});

        // The four-bit adder from four of them.
        Drag(BodyCentre(Fa),
             BodyCentre(Fa) + (QPoint(300, 40) - QPoint(At(Fa).CountRealX(), At(Fa).CountRealY())));
        std::vector<int32_t> Fas{Fa};
        for (int K = 1; K < 4; ++K)
            Fas.push_back(CopyTo(Fa, {300, 40 + 130 * K}));
        std::vector<int32_t> As, Bs, Ss;
        for (int K = 0; K < 4; ++K) {
            As.push_back(Place("OnOffButton", {40, 40 + 130 * K}));
            Bs.push_back(Place("OnOffButton", {140, 90 + 130 * K}));
        }
        const int32_t Cin = Place("OnOffButton", {40, 560});
        for (int K = 0; K < 4; ++K)
            Ss.push_back(Place("LampButton", {600, 40 + 130 * K}));
        const int32_t Cout = Place("LampButton", {600, 560});
        for (int K = 0; K < 4; ++K) {
            Name(As[K], QString("A%1").arg(K));
            Name(Bs[K], QString("B%1").arg(K));
            Name(Ss[K], QString("S%1").arg(K));
        }
        Name(Cin, "Cin");
        Name(Cout, "Cout");
        for (int K = 0; K < 4; ++K) {
            Wire(As[K], 0, Fas[K], 0);
            Wire(Bs[K], 0, Fas[K], 1);
            if (K == 0)
                Wire(Cin, 0, Fas[0], 2);
            else
                Wire(Fas[K - 1], 1, Fas[K], 2);
            Wire(Fas[K], 0, Ss[K], 0);
        }
        Wire(Fas[3], 1, Cout, 0);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        QCOMPARE(CheckSubschemes(), std::string("Ok"));

        // The shipped table: every one of the 512 rows.
        TTestVectorsForm* T = F->ViewsCommands->TestVectorsForm;
        T->ChooseFile = [] { return QString(KELVO_EXAMPLES) + "/adder4.csv"; };
        QString Summary;
        {
            TModalScript Script;
            Script.Then([&](QWidget*) {
                Summary = T->SummaryLabel->text();
                T->CloseBtn->click();
            });
            F->ViewsCommands->TestVectorsAction->trigger();
            QTRY_VERIFY(Script.Done());
        }
        QCOMPARE(Summary, QString("Строк проверено: 512, верно: 512, с ошибками: 0"));

        // A run: A0 switched on by a click, then the first full adder opened by a double click.
        ClickTool("SimulateActionButton");
        Click(BodyCentre(As[0]));
        QTest::qWait(350);
        DoubleClick(Fas[0]);
        auto* Path = F->findChild<QLabel*>("SubschemePath");
        QVERIFY(Path);
        QTRY_VERIFY(Path->isVisible());
        QCOMPARE(Path->property("path").toString(), QString("Схема › fa"));
        // Inside, the lamp S is lit by the value coming in from A0 outside.
        const int32_t InnerS = ElementAtPath("fa.S");
        QVERIFY(InnerS >= 0);
        QTest::qWait(250);
        const QPoint Centre(At(InnerS).CountRealX() + Round(LampR * Scale),
                            At(InnerS).CountRealY() + Round(LampR * Scale));
        QTRY_COMPARE(View()->grab().toImage().pixelColor(Centre), QColor(Qt::red));
        // Its inner half adder opens in turn; Backspace leads up level by level.
        DoubleClick(ElementAtPath("fa.ha"));
        QTRY_COMPARE(Path->property("path").toString(), QString("Схема › fa › ha"));
        Shortcut(Qt::Key_Backspace);
        QTRY_COMPARE(Path->property("path").toString(), QString("Схема › fa"));
        Shortcut(Qt::Key_Backspace);
        QTRY_VERIFY(!Path->isVisible());
        ClickTool("StopSimulationActionButton");
    }

    // A box's used output fans out through a node, as any element's does; the inside of an
    // opened box takes new elements placed from the palette.
    void ABoxOutputFansOutAndTheInsideTakesNewElements() {
        StartWindow();
        int32_t Box = -1;
        QCOMPARE(InsertSubschemeFromText(Canvas(), HalfAdderFile(), "half_adder.kvo", 200, 100, Box),
                 std::string("Ok"));
        const int32_t L1 = Place("LampButton", {500, 60}), L2 = Place("LampButton", {500, 260});
        Wire(Box, 0, L1, 0);
        Wire(Box, 0, L2, 0);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        const TItem& Port = At(PortsOf(Box).Outputs[0]);
        const TItem* Out = ItemAt(Port.Outputs[0].ToItem); // the short wire to the node
        QVERIFY(Out && Out->ItemType() == "TConnector");
        QCOMPARE(ItemAt(Out->Outputs[0].ToItem)->ItemType(), std::string("TNode"));
        QCOMPARE(ItemAt(Out->Outputs[0].ToItem)->ParentItem, -1);
        DoubleClick(Box);
        QCOMPARE(ShownSubscheme(), Box);
        const int32_t Inner = Place("NotButton", {300, 300});
        QCOMPARE(At(Inner).ParentItem, Box);
        QVERIFY(ShownInView(At(Inner)));
        Shortcut(Qt::Key_Backspace);
        QCOMPARE(ShownSubscheme(), -1);
        QVERIFY(!ShownInView(At(Inner)));
    }
};

QTEST_MAIN(SubschemeJourneyTest)
#include "subscheme_journey_test.moc"
