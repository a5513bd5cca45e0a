// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a student meets it: names on every element a table can check, the gates'
// properties, rewiring by dragging, placing from the palette, zoom where the pointer is, the
// context menu, the status bar and the built-in manual. Everything goes through the real window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <cmath>

#include "core/elements/connector.h"
#include "core/elements/counter.h"
#include "core/elements/gates.h"
#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "core/elements/node.h"
#include "core/elements/on_off.h"
#include "core/elements/voltmeter.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/help_form.h"
#include "gui/kind_commands.h"
#include "gui/number_text.h"
#include "gui/qt_canvas.h"
#include "gui/test_vectors_form.h"
#include "gui/views_commands.h"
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

} // namespace

class StudentEditorTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // The element whose output feeds input N of element I, through the wires and nodes between.
    static int32_t FedFrom(int32_t I, int32_t N) {
        const TInput* In = InputAt(ItemAt(I), N);
        while (In && In->FromItem >= 0) {
            TItem* S = ItemAt(In->FromItem);
            if (!dynamic_cast<TConnector*>(S) && !dynamic_cast<TNode*>(S)) return In->FromItem;
            In = InputAt(S, 0);
        }
        return -1;
    }
    // A gate feeding one lamp, and a second lamp with its input free.
    struct TRewireScheme {
        int32_t Gate, Lamp1, Lamp2;
    };
    TRewireScheme GateAndTwoLamps() {
        TRewireScheme R{Add(std::make_unique<TNot>(""), 40, 40), Add(std::make_unique<TLamp>(""), 200, 45),
                        Add(std::make_unique<TLamp>(""), 200, 160)};
        TNullCanvas C;
        [&] { QVERIFY(Connect2Items(C, R.Gate, 0, R.Lamp1, 0) >= 0); }();
        return R;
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
        QLineEdit* Name =
            Kind == "lamp" ? KindDialog<TLampForm>(*F).NameEdit : KindDialog<TCounterForm>(*F).NameEdit;
        QPushButton* Ok =
            Kind == "lamp" ? KindDialog<TLampForm>(*F).BitBtn1 : KindDialog<TCounterForm>(*F).OkBtn;
        QVERIFY(Name);
        QString Refused;
        TModalScript Script;
        Script.Then([&](QWidget*) {
            Name->setText("S\"1");
            ClickLater(Ok);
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
            ClickLater(Ok);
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
            ClickLater(W->findChild<QPushButton*>("OkBtn"));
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
            ClickLater(D->OkBtn);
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
        F->findChild<QAction*>("StepAction")->trigger();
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
            ClickLater(D->OkBtn);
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

    // A wire's end dragged off a connected input lands on another free input, as one undo step;
    // a click on a connected input picks the end up to be put down by the next click.
    void AWireEndIsMovedToAnotherInput() {
        QFETCH(bool, Dragged);
        const TRewireScheme S = GateAndTwoLamps();
        const std::string Before = SchemeText();
        const QPoint From = InputPin(S.Lamp1, 0), To = InputPin(S.Lamp2, 0);
        if (Dragged) {
            Drag(From, To);
        } else {
            Click(From);
            QVERIFY(NewConnector);
            Move(To);
            Click(To);
        }
        QVERIFY(!NewConnector);
        QCOMPARE(FedFrom(S.Lamp1, 0), -1);
        QCOMPARE(At(S.Lamp1).Inputs[0].FromItem, -1);
        QCOMPARE(FedFrom(S.Lamp2, 0), S.Gate);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        // The wire ends on the new pin.
        auto* W = dynamic_cast<TConnector*>(ItemAt(At(S.Lamp2).Inputs[0].FromItem));
        QVERIFY(W);
        F->UndoAction->trigger();
        QCOMPARE(SchemeText(), Before);
    }
    void AWireEndIsMovedToAnotherInput_data() {
        QTest::addColumn<bool>("Dragged");
        QTest::newRow("dragged") << true;
        QTest::newRow("clicked") << false;
    }

    // A drag that ends nowhere leaves the input free: the wire is gone.
    void AWireEndDroppedOnEmptySpaceDetachesIt() {
        const TRewireScheme S = GateAndTwoLamps();
        const size_t Count = Scheme.size();
        Drag(InputPin(S.Lamp1, 0), QPoint(400, 400));
        QVERIFY(!NewConnector);
        QCOMPARE(At(S.Lamp1).Inputs[0].FromItem, -1);
        QCOMPARE(At(S.Gate).Outputs[0].ToItem, -1);
        QCOMPARE(Scheme.size(), Count - 1);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
    }

    // A wire started from an output that already feeds one puts a node at the output, and both
    // targets are fed through it; the run gives both lamps the gate's value.
    void ASecondWireFromAnOutputFansOutThroughANode() {
        const TRewireScheme S = GateAndTwoLamps();
        const std::string Before = SchemeText();
        Click(OutputPin(S.Gate, 0));
        QVERIFY(NewConnector);
        Move(InputPin(S.Lamp2, 0));
        Click(InputPin(S.Lamp2, 0));
        QVERIFY(!NewConnector);
        QCOMPARE(FedFrom(S.Lamp1, 0), S.Gate);
        QCOMPARE(FedFrom(S.Lamp2, 0), S.Gate);
        int Nodes = 0;
        for (const auto& E : Scheme)
            Nodes += dynamic_cast<TNode*>(E.get()) != nullptr;
        QCOMPARE(Nodes, 1);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        // One step undoes the node and both new wires.
        F->UndoAction->trigger();
        QCOMPARE(SchemeText(), Before);
        F->findChild<QAction*>("RedoAction")->trigger();
        F->findChild<QAction*>("StepAction")->trigger();
        QCOMPARE(At(S.Lamp1).Inputs[0].Value, 1.0);
        QCOMPARE(At(S.Lamp2).Inputs[0].Value, 1.0);
    }

    // Ctrl+wheel keeps the scheme point under the pointer where it is, in and out; the zoom keys
    // keep the view's centre.
    void ZoomKeepsThePointUnderThePointer() {
        Add(std::make_unique<TLamp>(""), 1500, 1200);
        F->CorrectScrollBars();
        F->HScrollBar->setValue(400);
        F->VScrollBar->setValue(300);
        const auto SchemePoint = [](QPoint P) {
            return QPointF((P.x() + SchemeDX) / Scale, (P.y() + SchemeDY) / Scale);
        };
        const QPoint Pointer(250, 180);
        const QPointF Under = SchemePoint(Pointer);
        for (int Delta : {120, 120, -120, 120, -120, -120, -120}) {
            Wheel(Delta, Qt::ControlModifier, Pointer);
            const QPointF Now = SchemePoint(Pointer);
            // Within the rounding of a scroll position to a pixel.
            QVERIFY2(std::fabs(Now.x() - Under.x()) <= 1 / Scale &&
                         std::fabs(Now.y() - Under.y()) <= 1 / Scale,
                     qPrintable(QString("%1,%2 at scale %3").arg(Now.x()).arg(Now.y()).arg(Scale)));
        }
        QCOMPARE(Scale, 1.0 / 1.25);
        const QPoint Centre((View()->width() - 20) / 2, (View()->height() - 20) / 2);
        const QPointF AtCentre = SchemePoint(Centre);
        F->findChild<QAction*>("ZoomInAction")->trigger();
        QCOMPARE(Scale, 1.0);
        QVERIFY(std::fabs(SchemePoint(Centre).x() - AtCentre.x()) <= 1 &&
                std::fabs(SchemePoint(Centre).y() - AtCentre.y()) <= 1);
        Scale = 1;
    }

    // A palette click gives an outline that follows the pointer; the next click places the
    // element there; Escape gives up; a second element put on the same spot lands beside it.
    void APaletteClickPlacesTheElementWhereTheViewIsClicked() {
        QTest::mouseClick(Button("LampButton"), Qt::LeftButton);
        QVERIFY(F->Placing());
        QVERIFY(Scheme.empty());
        Move(QPoint(300, 200));
        QCOMPARE(F->PlacingOutline().topLeft(), QPoint(300, 200));
        QCOMPARE(F->PlacingOutline().width(), TLamp("").Width(Canvas()));
        QApplication::setActiveWindow(F); // short-cuts go to the active window only
        Key(Qt::Key_Escape);
        QVERIFY(!F->Placing());
        Click(QPoint(300, 200));
        QVERIFY(Scheme.empty());

        for (int K = 0; K < 2; ++K) {
            QTest::mouseClick(Button("LampButton"), Qt::LeftButton);
            Move(QPoint(300, 200));
            Click(QPoint(300, 200));
            QVERIFY(!F->Placing());
        }
        QCOMPARE(Scheme.size(), size_t{2});
        QCOMPARE(QPointF(At(0).TheX, At(0).TheY), QPointF(300, 200));
        QCOMPARE(QPointF(At(1).TheX, At(1).TheY), QPointF(310, 210));
        // One undo step per element.
        F->UndoAction->trigger();
        QCOMPARE(Scheme.size(), size_t{1});
    }

    // Dragged from its palette button, an element is dropped where the button is released.
    void AnElementDraggedFromThePaletteIsDroppedWhereReleased() {
        QPushButton* B = Button("AndButton");
        const QPoint Drop(420, 260);
        const auto Send = [&](QEvent::Type T, QPoint Global, Qt::MouseButton Btn, Qt::MouseButtons Held) {
            QMouseEvent E(T, B->mapFromGlobal(Global), Global, Btn, Held, Qt::NoModifier);
            QApplication::sendEvent(B, &E);
        };
        const QPoint Start = B->mapToGlobal(B->rect().center());
        Send(QEvent::MouseButtonPress, Start, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, Start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, View()->mapToGlobal(Drop), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(F->PlacingOutline().topLeft(), Drop);
        Send(QEvent::MouseButtonRelease, View()->mapToGlobal(Drop), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!F->Placing());
        QCOMPARE(Scheme.size(), size_t{1});
        QVERIFY(dynamic_cast<TAnd*>(&At(0)));
        QCOMPARE(QPointF(At(0).TheX, At(0).TheY), QPointF(Drop));
        QVERIFY(!B->isDown());
    }

    // The context menu over an element offers the editing commands and its properties; with
    // nothing selected the commands on the selection are disabled.
    void TheContextMenuOffersTheEditingCommands() {
        const int32_t Lamp = Add(std::make_unique<TLamp>(""), 200, 100);
        F->RepaintView();
        // Nothing selected yet: a click on empty space leaves the commands disabled.
        Click(QPoint(600, 500));
        for (QAction* A : {F->findChild<QAction*>("CutAction"), F->findChild<QAction*>("CopyAction"),
                           F->findChild<QAction*>("DuplicateAction"), F->DeleteAction})
            QVERIFY2(!A->isEnabled(), qPrintable(A->text()));
        ContextMenuAt(BodyCentre(Lamp));
        QVERIFY(F->PopupMenu1->isVisible());
        QStringList Shown;
        for (QAction* A : F->PopupMenu1->actions())
            if (A->isVisible() && !A->isSeparator()) Shown << A->text() + (A->isEnabled() ? "" : " (off)");
        QCOMPARE(Shown, (QStringList{"Вырезать", "Копировать", "Дублировать", "Удалить", "Свойства"}));
        F->PopupMenu1->hide();
        // Дублировать from the menu makes a second lamp.
        F->findChild<QAction*>("DuplicateAction")->trigger();
        QCOMPARE(Scheme.size(), size_t{2});
        QVERIFY(dynamic_cast<TLamp*>(Scheme[1].get()));
    }

    // The status bar says what the pointer can do; a message stays over the hints until the next
    // press or a few seconds; the coordinates are shown only when asked for.
    void TheStatusBarHintsAndMessagesAgeOut() {
        QVERIFY(!F->findChild<QAction*>("CoordinatesAction")->isChecked());
        QVERIFY(!F->CoordPanel->isVisible());
        const TRewireScheme S = GateAndTwoLamps();
        Move(BodyCentre(S.Gate));
        QCOMPARE(F->StatusPanel->text(),
                 QString("Двойной щелчок — свойства; перетаскивание — перемещение; правый "
                         "щелчок — меню"));
        // A node says what it is for.
        const int32_t Node = Add(std::make_unique<TNode>(""), 300, 300);
        Move(BodyCentre(Node));
        QCOMPARE(F->StatusPanel->text(),
                 QString("Щёлкните узел, чтобы провести от него провод; перетаскивание — перемещение"));
        Move(InputPin(S.Lamp1, 0));
        QCOMPARE(F->StatusPanel->text(),
                 QString("Перетащите конец провода на другой вход или щёлкните, чтобы снять его"));
        Click(OutputPin(S.Gate, 0));
        Move(QPoint(500, 400));
        QCOMPARE(F->StatusPanel->text(),
                 QString("Щёлкните свободный вход, чтобы закончить провод; Esc — отмена"));
        Click(QPoint(500, 400)); // thrown away
        // A message is not covered by the hints, and goes at the next press.
        F->ShowStatusText("Скопировано элементов: 1");
        Move(BodyCentre(S.Gate));
        QCOMPARE(F->StatusPanel->text(), QString("Скопировано элементов: 1"));
        Press(QPoint(600, 500));
        Release(QPoint(600, 500));
        QCOMPARE(F->StatusPanel->text(), QString());
        // …or after a while.
        F->StatusMessageMs = 30;
        F->ShowStatusText("Сохранено");
        QTRY_COMPARE(F->StatusPanel->text(), QString());
        F->StatusMessageMs = 5000;
        // The coordinates, once switched on in the Вид menu.
        F->findChild<QAction*>("CoordinatesAction")->trigger();
        QVERIFY(F->CoordPanel->isVisible());
        Move(QPoint(15, 20));
        QVERIFY2(F->CoordPanel->text().startsWith("mx: 15 my: 20"), qPrintable(F->CoordPanel->text()));
        F->findChild<QAction*>("CoordinatesAction")->trigger();
    }

    // Every kind of the kind table has its manual page with its picture drawn by the program;
    // every palette button says in one line what its element does.
    void EveryKindHasItsHelpPageAndTip() {
        for (const TItemKind& K : Keywords()) {
            const QUrl Page = KindHelpPage(K.Keyword);
            QVERIFY2(QFile::exists(":" + Page.path()), K.Keyword);
            F->HelpForm->ShowPage(Page);
            QVERIFY2(!F->HelpForm->Browser->documentTitle().isEmpty(), K.Keyword);
            // A wire draws nothing without the pins it joins; its page shows two joined elements.
            if (std::string_view(K.Keyword) == "Connector") continue;
            QVERIFY2(F->HelpForm->Browser->toHtml().contains("kind:" + QString(K.Keyword)), K.Keyword);
            const QImage I = DrawKindPicture(K.Keyword);
            QVERIFY2(!I.isNull(), K.Keyword);
            int Dark = 0;
            for (int Y = 0; Y < I.height(); ++Y)
                for (int X = 0; X < I.width(); ++X)
                    Dark += I.pixel(X, Y) != qRgb(255, 255, 255);
            QVERIFY2(Dark > 0, K.Keyword);
        }
        F->HelpForm->hide();
        for (const TKindCommand& K : KindCommands()) {
            if (!K.ActionName) continue;
            QPushButton* B = Button(QString(K.ActionName).replace("Action", "Button").toUtf8().constData());
            QVERIFY2(B && !B->toolTip().isEmpty() && !B->toolTip().contains('\n'), K.Keyword);
        }
        // One font size on the whole palette.
        QSet<qreal> Sizes;
        for (QPushButton* B : F->findChild<QWidget*>("PalettePanel")->findChildren<QPushButton*>())
            Sizes << B->font().pointSizeF();
        QCOMPARE(Sizes.size(), 1);
        QCOMPARE(Button("NotButton")->text(), QString("НЕ"));
        QCOMPARE(Button("AndButton")->text(), QString("И"));
        QCOMPARE(Button("OrButton")->text(), QString("ИЛИ"));
    }

    // F1 opens the manual: the contents, or the page of the selected element; a click on a link
    // follows it and Назад comes back.
    void F1OpensTheManualWhereTheUserIs() {
        QApplication::setActiveWindow(F);
        Key(Qt::Key_F1);
        THelpForm* H = F->HelpForm;
        QTRY_VERIFY(H->isVisible());
        QCOMPARE(H->Browser->source(), QUrl("qrc:/help/index.html"));
        // The link to the wiring page, clicked where it is drawn.
        QTextCursor C = H->Browser->document()->find("Провода, узлы и шины");
        QVERIFY(!C.isNull());
        C.setPosition(C.selectionStart() + 2);
        const QPoint At = H->Browser->cursorRect(C).center();
        QTest::mouseClick(H->Browser->viewport(), Qt::LeftButton, Qt::NoModifier, At);
        QCOMPARE(H->Browser->source(), QUrl("qrc:/help/wiring.html"));
        QVERIFY(H->BackBtn->isEnabled());
        QTest::mouseClick(H->BackBtn, Qt::LeftButton);
        QCOMPARE(H->Browser->source(), QUrl("qrc:/help/index.html"));
        H->hide();
        // With a node selected, its own page.
        const int32_t N = Add(std::make_unique<TNode>(""), 200, 200);
        Click(BodyCentre(N));
        QCOMPARE(SelectedItem, N);
        QApplication::setActiveWindow(F);
        Key(Qt::Key_F1);
        QTRY_VERIFY(H->isVisible());
        QCOMPARE(H->Browser->source(), QUrl("qrc:/help/kind_Node.html"));
        H->hide();
    }

    // Ctrl+N of an unchanged scheme asks nothing: nothing would be lost.
    void NewOfAnUnchangedSchemeAsksNothing() {
        Add(std::make_unique<TNot>(""), 100, 100);
        SchemeChanged = false;
        TModalScript Script;
        QApplication::setActiveWindow(F);
        Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Scheme.empty());
        QVERIFY(Script.Seen.isEmpty());
    }

    // A new user's journey: a half adder built by mouse with named lamps, checked by table, one
    // wire moved to the right lamp, a zoom to the node with the wheel, and the node's help page.
    void AHalfAdderByMouseCheckedRewiredZoomedAndExplained() {
        const auto Place = [&](const char* ButtonName, QPoint At) {
            QTest::mouseClick(Button(ButtonName), Qt::LeftButton);
            Move(At);
            Click(At);
            return static_cast<int32_t>(Scheme.size()) - 1;
        };
        const int32_t A = Place("OnOffButton", {40, 60}), B = Place("OnOffButton", {40, 260});
        const int32_t Or = Place("OrButton", {220, 40}), Nand = Place("AndButton", {220, 150});
        const int32_t AndS = Place("AndButton", {380, 90}), AndC = Place("AndButton", {220, 300});
        const int32_t LampS = Place("LampButton", {540, 100}), LampC = Place("LampButton", {540, 310});
        QCOMPARE(Scheme.size(), size_t{8});
        // Names (and the NAND's inversion) through the dialogs, opened by double clicks.
        Name(A, "A");
        Name(B, "B");
        Name(LampS, "S");
        Name(LampC, "C");
        Name(Nand, "", true);
        QVERIFY(dynamic_cast<TAnd&>(At(Nand)).Inversion);
        // Wires by clicks: output, then input; a used output fans out through a node.
        const auto Wire = [&](int32_t From, int32_t To, int32_t Input) {
            Click(OutputPin(From, 0));
            QVERIFY(NewConnector);
            Move(InputPin(To, Input));
            Click(InputPin(To, Input));
            QVERIFY(!NewConnector);
        };
        Wire(A, Or, 0);
        Wire(A, Nand, 0);
        Wire(A, AndC, 0);
        Wire(B, Or, 1);
        Wire(B, Nand, 1);
        Wire(B, AndC, 1);
        Wire(Or, AndS, 0);
        Wire(Nand, AndS, 1);
        Wire(AndS, LampC, 0); // the wrong lamp
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        int32_t Nodes = 0, Node = -1;
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (dynamic_cast<TNode*>(Scheme[I].get())) ++Nodes, Node = static_cast<int32_t>(I);
        QCOMPARE(Nodes, 2); // one at A's output, one at B's

        // The table finds the mistake and shows the inputs of the failing rows.
        TTestVectorsForm* T = F->ViewsCommands->TestVectorsForm;
        T->ChooseFile = [] { return QString(KELVO_EXAMPLES) + "/half_adder.vectors.csv"; };
        const auto Check = [&] {
            QString Summary, FailedInputs;
            TModalScript Script;
            Script.Then([&](QWidget*) {
                Summary = T->SummaryLabel->text();
                for (int R = 0; R < T->ResultGrid->rowCount(); ++R)
                    if (T->ResultGrid->item(R, 2)->text() != "верно")
                        FailedInputs +=
                            T->ResultGrid->item(R, 3)->text() + T->ResultGrid->item(R, 4)->text() + " ";
                T->CloseBtn->click();
            });
            F->ViewsCommands->TestVectorsAction->trigger();
            [&] { QVERIFY(Script.Done()); }();
            return Summary + "|" + FailedInputs.trimmed();
        };
        QCOMPARE(Check(), QString("Строк проверено: 4, верно: 1, с ошибками: 3|01 10 11"));

        // The wire's end dragged from lamp C to lamp S; then lamp C gets its own wire.
        Drag(InputPin(LampC, 0), InputPin(LampS, 0));
        QVERIFY(!NewConnector);
        Wire(AndC, LampC, 0);
        QCOMPARE(Check(), QString("Строк проверено: 4, верно: 4, с ошибками: 0|"));

        // Zoomed to the node with the wheel: it stays under the pointer.
        const QPoint AtNode = BodyCentre(Node);
        Wheel(120, Qt::ControlModifier, AtNode);
        Wheel(120, Qt::ControlModifier, AtNode);
        QVERIFY((BodyCentre(Node) - AtNode).manhattanLength() <= 2);
        QCOMPARE(Scale, 1.25 * 1.25);
        // Its help page, from the node itself.
        Click(BodyCentre(Node)); // selects it, and starts a wire from it
        QCOMPARE(SelectedItem, Node);
        QApplication::setActiveWindow(F);
        Key(Qt::Key_F1);
        QTRY_VERIFY(F->HelpForm->isVisible());
        QCOMPARE(F->HelpForm->Browser->source(), QUrl("qrc:/help/kind_Node.html"));
        F->HelpForm->hide();
        QApplication::setActiveWindow(F);
        Key(Qt::Key_Escape); // the wire from the node is given up
        QVERIFY(!NewConnector);
        Scale = 1;
    }

    // A one-line message is a small box over the main window with its caption in full.
    void AOneLineMessageIsASmallBoxOverItsWindow() {
        QApplication::setActiveWindow(F);
        QRect Shown;
        int TitleWidth = 0;
        TModalScript Script;
        Script.Then([&](QWidget* W) {
            Shown = W->frameGeometry();
            TitleWidth = QFontMetrics(W->font()).horizontalAdvance(W->windowTitle());
            qobject_cast<TErrorMessage*>(W)->BitBtn1->click();
        });
        ShowAlert("Нельзя соединять вход со входом");
        QVERIFY(Script.Done());
        QVERIFY2(Shown.height() < 200, qPrintable(QString::number(Shown.height())));
        QVERIFY(Shown.width() >= TitleWidth + 100);
        QVERIFY(F->frameGeometry().contains(Shown.center()));
    }

    // Counts in messages take the Russian form that goes with the number.
    void CountsTakeTheRussianPluralForm() {
        const struct {
            int64_t N;
            const char* Want;
        } Cases[] = {{0, "0 элементов"},          {1, "1 элемент"},       {2, "2 элемента"},
                     {4, "4 элемента"},           {5, "5 элементов"},     {11, "11 элементов"},
                     {14, "14 элементов"},        {21, "21 элемент"},     {22, "22 элемента"},
                     {101, "101 элемент"},        {111, "111 элементов"}, {112, "112 элементов"},
                     {1000001, "1000001 элемент"}};
        for (const auto& C : Cases)
            QCOMPARE(QString::fromStdString(CountText(C.N, "элемент", "элемента", "элементов")),
                     QString(C.Want));
    }
};

QTEST_MAIN(StudentEditorTest)
#include "student_editor_test.moc"
