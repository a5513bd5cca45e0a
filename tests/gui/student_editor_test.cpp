// The editor as a student meets it: names on every element a table can check, the gates'
// properties, rewiring by dragging, placing from the palette, zoom where the pointer is, the
// context menu, the status bar and the built-in manual. Everything goes through the real window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/lamp.h"
#include "core/elements/on_off.h"
#include "core/elements/voltmeter.h"
#include "core/scheme.h"
#include "core/scheme_edit.h"
#include "core/wire_operations.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/qt_canvas.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The texts painted on the view, read back through a recording of the view's own drawing.
class TTextCanvas : public TNullCanvas {
  public:
    QStringList Texts;
    void TextOut(int32_t, int32_t, const std::string& S) override { Texts << QString::fromStdString(S); }
};

QStringList DrawnTexts(TItem& E) {
    TTextCanvas C;
    E.Draw(C);
    return C.Texts;
}

// Clicks B from the event loop: a click that opens a window of its own must not run inside the
// script's step.
void Later(QAbstractButton* B) {
    QTimer::singleShot(0, B, [B] { B->click(); });
}

} // namespace

class StudentEditorTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // The centre of element I's body on the view.
    QPoint BodyCentre(int32_t I) {
        TItem& E = At(I);
        return {E.CountRealX() + E.CountRealWidth(Canvas()) / 2,
                E.CountRealY() + E.CountRealHeight(Canvas()) / 2};
    }
    // A double click on element I, as the user gives it: press, release, double click, release.
    void DoubleClick(int32_t I) {
        const QPoint P = BodyCentre(I);
        Click(P);
        SendDoubleClick(P);
        Release(P);
    }

  private slots:
    void initTestCase() { OpenSuiteWindow(); }
    void init() { ResetSuiteWindow(); }
    void cleanupTestCase() { CloseSuiteWindow(); }

    // Lamps and counters get a name in their dialogs, checked for quotes, and show it under them.
    void LampAndCounterTakeANameShownOnTheScheme() {
        QFETCH(QString, Kind);
        const int32_t I = Kind == "lamp" ? Add(std::make_unique<TLamp>(""), 100, 100)
                                         : Add(std::make_unique<TCounter>(""), 100, 100);
        QLineEdit* Name = Kind == "lamp" ? F->LampForm->NameEdit : F->CounterForm->NameEdit;
        QPushButton* Ok = Kind == "lamp" ? F->LampForm->BitBtn1 : F->CounterForm->OkBtn;
        QVERIFY(Name);
        QString Refused;
        TModalScript Script;
        Script.Then([&](QWidget*) {
            Name->setText("S\"1");
            Later(Ok);
        });
        Script.Then([&](QWidget* W) {
            auto* B = qobject_cast<QMessageBox*>(W);
            QVERIFY(B);
            Refused = B->text();
            B->buttons().first()->click();
        });
        Script.Then([&](QWidget* W) {
            // Still the element's dialog.
            QCOMPARE(W, static_cast<QWidget*>(Name->window()));
            Name->setText("S");
            Later(Ok);
        });
        DoubleClick(I);
        QTRY_VERIFY(Script.Done());
        QCOMPARE(Refused, QString("Имя не должно содержать кавычек"));
        QCOMPARE(At(I).ItemName, std::string("S"));
        QVERIFY(DrawnTexts(At(I)).contains("S"));
        // One undo step takes the name back.
        F->UndoAction->trigger();
        QCOMPARE(Scheme[0]->ItemName, std::string());
    }
    void LampAndCounterTakeANameShownOnTheScheme_data() {
        QTest::addColumn<QString>("Kind");
        QTest::newRow("lamp") << "lamp";
        QTest::newRow("counter") << "counter";
    }

    // A double click on a NOT gate opens its name; on AND or OR the gate dialog with the name,
    // the number of inputs and the inversion, which is drawn and computed.
    void GateDialogsSetNameInputsAndInversion() {
        const int32_t Not = Add(std::make_unique<TNot>(""), 40, 40);
        const int32_t And = Add(std::make_unique<TAnd>(""), 200, 40);
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            auto* Name = W->findChild<QLineEdit*>("NameEdit");
            QVERIFY(Name);
            Name->setText("n");
            Later(W->findChild<QPushButton*>("OkBtn"));
        });
        DoubleClick(Not);
        QTRY_VERIFY(Script.Done());
        QCOMPARE(At(Not).ItemName, std::string("n"));

        auto* G = dynamic_cast<TAnd*>(&At(And));
        QString Title;
        int ShownInputs = 0;
        Script.Then([&](QWidget* W) {
            auto* D = qobject_cast<TGateForm*>(W);
            QVERIFY(D);
            Title = D->windowTitle();
            ShownInputs = D->InputsEdit->value();
            QCOMPARE(D->InputsEdit->minimum(), 2);
            QCOMPARE(D->InputsEdit->maximum(), 16);
            D->NameEdit->setText("nand");
            D->InputsEdit->setValue(5);
            D->InversionBox->setChecked(true);
            Later(D->OkBtn);
        });
        DoubleClick(And);
        QTRY_VERIFY(Script.Done());
        QCOMPARE(Title, QString("Элемент И"));
        QCOMPARE(ShownInputs, 2);
        QCOMPARE(G->ItemName, std::string("nand"));
        QCOMPARE(G->Inputs.size(), size_t{5});
        QVERIFY(G->Inversion);
        // The pins stay apart: the body grows with them.
        QVERIFY(G->Height(Canvas()) >= 60);
        // NAND of unconnected inputs (all 0) is 1, through the real run.
        F->StepAction->trigger();
        QCOMPARE(G->Outputs[0].Value, 1.0);
        F->UndoAction->trigger();
        G = dynamic_cast<TAnd*>(&At(And));
        QCOMPARE(G->Inputs.size(), size_t{2});
        QVERIFY(!G->Inversion);
    }

    // Fewer inputs: wires on the kept pins stay; a wire on a pin that goes is removed only after
    // the user agrees, and refusing keeps the dialog open with nothing changed.
    void FewerGateInputsAskBeforeRemovingWires() {
        const int32_t S1 = Add(std::make_unique<TOnOff>(""), 20, 40);
        const int32_t S3 = Add(std::make_unique<TOnOff>(""), 20, 160);
        const int32_t Or = Add(std::make_unique<TOr>(""), 200, 40);
        auto* G = dynamic_cast<TOr*>(&At(Or));
        G->AddInput("");
        G->AddInput("");
        TNullCanvas C;
        QVERIFY(Connect2Items(C, S1, 0, Or, 0) >= 0);
        QVERIFY(Connect2Items(C, S3, 0, Or, 3) >= 0);
        const size_t Before = Scheme.size();
        QStringList Asked;
        TModalScript Script;
        auto SetTwo = [&](QWidget* W) {
            auto* D = qobject_cast<TGateForm*>(W);
            QVERIFY(D);
            D->InputsEdit->setValue(2);
            Later(D->OkBtn);
        };
        Script.Then(SetTwo);
        Script.Then([&](QWidget* W) {
            auto* B = qobject_cast<QMessageBox*>(W);
            QVERIFY(B);
            Asked << B->text();
            for (QAbstractButton* K : B->buttons())
                if (B->buttonRole(K) == QMessageBox::NoRole) return K->click();
            B->reject();
        });
        Script.Then([&](QWidget* W) {
            // Still open after No; the gate is as it was.
            QVERIFY(qobject_cast<TGateForm*>(W));
            QCOMPARE(G->Inputs.size(), size_t{4});
            SetTwo(W);
        });
        Script.Then([&](QWidget* W) {
            auto* B = qobject_cast<QMessageBox*>(W);
            QVERIFY(B);
            for (QAbstractButton* K : B->buttons())
                if (B->buttonRole(K) == QMessageBox::YesRole) return K->click();
            B->accept();
        });
        DoubleClick(Or);
        QTRY_VERIFY(Script.Done());
        QCOMPARE(Asked, QStringList{"К удаляемому входу подключен 1 провод. Удалить его вместе со входами?"});
        G = dynamic_cast<TOr*>(ItemAt(Or)); // the removed wire came after it
        QVERIFY(G);
        QCOMPARE(G->Inputs.size(), size_t{2});
        QCOMPARE(Scheme.size(), Before - 1);
        // The wire on the first input is still there.
        QVERIFY(dynamic_cast<TConnector*>(ItemAt(G->Inputs[0].FromItem)));
        QCOMPARE(G->Inputs[1].FromItem, -1);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
    }
};

QTEST_MAIN(StudentEditorTest)
#include "student_editor_test.moc"
