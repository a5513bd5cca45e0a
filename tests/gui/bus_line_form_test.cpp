// SPDX-License-Identifier: GPL-3.0-or-later
// The line chooser with real clicks, and drawing and wiring a bus with real mouse events.
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "gui/bus_line_form.h"
#include "gui/error_message.h"
#include "gui/main_window.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Clicks the list entry with the text Name, then the button.
void Pick(QWidget* W, const QString& Name, const char* Button) {
    auto* F = qobject_cast<TSelectInputForm*>(W);
    if (!F) return;
    auto Found = F->InputsBox->findItems(Name, Qt::MatchExactly);
    if (!Found.isEmpty()) {
        const QRect R = F->InputsBox->visualItemRect(Found.first());
        QTest::mouseClick(F->InputsBox->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
    }
    QTest::mouseClick(F->findChild<QPushButton*>(Button), Qt::LeftButton);
}

QStringList Entries(TSelectInputForm& F) {
    QStringList L;
    for (int I = 0; I < F.InputsBox->count(); ++I)
        L << F.InputsBox->item(I)->text();
    return L;
}

} // namespace

class BusLineFormTest : public QObject, public TWindowFixture {
    Q_OBJECT

    TBus* FirstBus() {
        for (auto& E : Scheme)
            if (auto* B = dynamic_cast<TBus*>(E.get())) return B;
        return nullptr;
    }
    int32_t AddBus(double X, double Y, std::vector<TSegment> Route) {
        auto B = std::make_unique<TBus>("");
        B->TheX = X;
        B->TheY = Y;
        B->Segments = std::move(Route);
        return AddItem(std::move(B));
    }

  private slots:
    void initTestCase() { OpenSuiteWindow(); }
    void cleanupTestCase() { CloseSuiteWindow(); }
    void init() { ResetSuiteWindow(); }

    void chooserListsAllButOneAndAnswersTheIndex() {
        TSelectInputForm Form;
        QCOMPARE(Form.windowTitle(), QString("Выбор линии"));
        QStringList Shown;
        OnModal([&](QWidget* W) {
            Shown = Entries(Form);
            QCOMPARE(Form.InputsBox->currentRow(), 0);
            Pick(W, "2", "OkBtn");
        });
        QVERIFY(Form.Execute({"1", "2"}));
        QCOMPARE(Shown, (QStringList{"1", "2"}));
        QCOMPARE(Form.SelectedInput(), 1);

        OnModal([&](QWidget* W) { Pick(W, "3", "CancelBtn"); });
        QVERIFY(!Form.Execute({"1", "2", "3"}));
        QCOMPARE(Entries(Form), (QStringList{"1", "2", "3"}));

        // Return takes the first entry through the default OK button; Escape cancels.
        OnModal([&](QWidget* W) { QTest::keyClick(W, Qt::Key_Return); });
        QVERIFY(Form.Execute({"2", "3"}));
        QCOMPARE(Form.SelectedInput(), 0);
        OnModal([&](QWidget* W) { QTest::keyClick(W, Qt::Key_Escape); });
        QVERIFY(!Form.Execute({"1", "2", "3"}));

        QCOMPARE(Form.OkBtn->geometry(), QRect(256, 16, 75, 30));
        QCOMPARE(Form.CancelBtn->geometry(), QRect(256, 56, 75, 30));
        QCOMPARE(Form.OkBtn->text(),
                 QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text());
        QCOMPARE(Form.CancelBtn->text(),
                 QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text());

        // The list grows with the window; the buttons keep to its top right corner.
        Form.show();
        Form.resize(443, 414);
        QTRY_COMPARE(Form.width(), 443);
        QCOMPARE(Form.InputsBox->geometry(), QRect(16, 16, 324, 380));
        QCOMPARE(Form.OkBtn->pos(), QPoint(356, 16));
    }

    void drawingABusWithTheMouse() {
        F->KindAction("Bus")->trigger();
        QVERIFY(F->KindAction("Bus")->isEnabled());
        TBus* B = FirstBus();
        QVERIFY(B);
        QCOMPARE(static_cast<void*>(NewBus), static_cast<void*>(B));
        for (QPoint P : {QPoint(10, 10), QPoint(110, 10), QPoint(110, 60)}) {
            Move(P);
            Click(P);
        }
        Press(QPoint(300, 300), Qt::NoModifier, Qt::RightButton);
        QVERIFY(!NewBus);
        QCOMPARE(B->GetX(), 10.0);
        QCOMPARE(B->GetY(), 10.0);
        QCOMPARE(QString::fromStdString(B->SegmentsToStr()), QString("(h,100,0),(v,0,50)"));

        // A bus command and a right click without any release leave nothing behind.
        const size_t Count = Scheme.size();
        F->KindAction("Bus")->trigger();
        Press(QPoint(300, 300), Qt::NoModifier, Qt::RightButton);
        QCOMPARE(Scheme.size(), Count);
    }

    void wiringABusWithTheMouse() {
        auto G = std::make_unique<TNot>("G");
        G->TheX = 100;
        G->TheY = 100;
        const int32_t Gate = AddItem(std::move(G)); // output pin x 140..150 at y 125, input x 90..100
        const int32_t I = AddBus(300, 300, {{stHorizontal, 300, 0}});
        TBus& B = dynamic_cast<TBus&>(*Scheme[I]);

        // On a bus without lines: a release on the segment, then on the gate's output.
        Click(QPoint(350, 300));
        QVERIFY(NewConnector);
        Move(QPoint(200, 200));
        Click(QPoint(145, 125));
        QVERIFY(!NewConnector);
        QCOMPARE(B.Inputs.size(), size_t(1));
        QCOMPARE(QString::fromStdString(B.Inputs[0].Name), QString("1"));
        QCOMPARE(B.InputsPositions[0].Position, 50.0);
        QVERIFY(dynamic_cast<TConnector*>(ItemAt(B.Inputs[0].FromItem)));
        QCOMPARE(Scheme[Gate]->Outputs[0].ToItem, B.Inputs[0].FromItem);

        // A wire from the bus finished on the gate's input: the line is offered and joined.
        Click(QPoint(400, 300));
        QCOMPARE(B.Inputs.size(), size_t(2));
        QStringList Offered;
        OnModal([&](QWidget* W) {
            if (auto* Form = qobject_cast<TSelectInputForm*>(W)) Offered = Entries(*Form);
            Pick(W, "1", "OkBtn");
        });
        Click(QPoint(95, 125));
        QCOMPARE(Offered, (QStringList{"1"}));
        QVERIFY(!NewConnector);
        QCOMPARE(B.Inputs.size(), size_t(1));
        QCOMPARE(B.Outputs.size(), size_t(1));
        QCOMPARE(B.OutputsPositions[0].Position, 100.0);
        QCOMPARE(Scheme[Gate]->Inputs[0].FromItem, B.Outputs[0].ToItem);

        // The chooser cancelled on a second gate: the wire goes and nothing counts as joined.
        auto G2 = std::make_unique<TNot>("G2");
        G2->TheX = 100;
        G2->TheY = 400;
        const int32_t Gate2 = AddItem(std::move(G2)); // input x 90..100 at y 425
        const std::string Before = B.AsString();
        Click(QPoint(450, 300));
        QVERIFY(NewConnector);
        SchemeChanged = false;
        SelectedItem = -1;
        OnModal([&](QWidget* W) { Pick(W, "1", "CancelBtn"); });
        Click(QPoint(95, 425));
        QVERIFY(!NewConnector);
        QCOMPARE(Scheme[Gate2]->Inputs[0].FromItem, -1);
        QCOMPARE(B.AsString(), Before);
        QVERIFY(!SchemeChanged);
        QVERIFY(SelectedItem != Gate2);
    }

    void busWithoutOtherLinesRefusesTheInput() {
        auto G = std::make_unique<TNot>("G");
        G->TheX = 100;
        G->TheY = 100;
        const int32_t Gate = AddItem(std::move(G));
        const int32_t I = AddBus(300, 300, {{stHorizontal, 300, 0}});
        Click(QPoint(350, 300));
        QString Shown;
        OnModal([&](QWidget* W) {
            if (auto* E = qobject_cast<TErrorMessage*>(W)) {
                Shown = E->Memo1->toPlainText();
                E->BitBtn1->click();
            }
        });
        Click(QPoint(95, 125));
        QCOMPARE(Shown, QString("Сначала нужно подключить к шине выходы других элементов"));
        QVERIFY(Scheme[I]->Inputs.empty());
        QCOMPARE(Scheme[Gate]->Inputs[0].FromItem, -1);
        QVERIFY(!NewConnector);
    }
};

QTEST_MAIN(BusLineFormTest)
#include "bus_line_form_test.moc"
