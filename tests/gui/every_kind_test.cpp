// SPDX-License-Identifier: GPL-3.0-or-later
// Every element kind the editor registers goes the whole way with the real window: made from its
// palette command (or by wiring), saved and loaded, its dialog opened from the context menu and
// closed with OK, then deleted.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

#include "core/elements/gates.h"
#include "core/elements/item_factory.h"
#include "core/files/scheme_file.h"
#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "gui/forms/alu_form.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/help_text_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/text_form.h"
#include "gui/kind_commands.h"
#include "gui/main_window.h"
#include "gui/scheme_view.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// The first element of the kind named by Keyword that no other element holds, or -1.
int32_t FindOfKind(const char* Keyword) {
    for (size_t I = 0; I < Scheme.size(); ++I) {
        const TItemKind* K = KindOf(*Scheme[I]);
        if (K && std::string_view(K->Keyword) == Keyword && Scheme[I]->ParentItem < 0)
            return static_cast<int32_t>(I);
    }
    return -1;
}

// Presses the OK button of a property dialog; a window that only shows a text (no buttons at
// all) is closed as its user does.
void PressOk(QWidget* W) {
    const auto Buttons = W->findChildren<QPushButton*>();
    for (QPushButton* B : Buttons)
        if (B->text() == "OK") return B->click();
    W->close();
    QVERIFY2(Buttons.isEmpty(), qPrintable("no OK button in " + W->objectName()));
}

} // namespace

class EveryKindTest : public QObject, public TWindowFixture {
    Q_OBJECT

    // A view pixel over element I, where the mouse finds that element.
    QPoint PointOver(int32_t I) {
        TItem& E = *Scheme[static_cast<size_t>(I)];
        TCanvas& C = F->ViewCanvas();
        const double L = E.LeftPoint(C), R = E.RightPoint(C), T = E.TopPoint(C), B = E.BottomPoint(C);
        for (double Y = T; Y <= B; Y += 1)
            for (double X = L; X <= R; X += 1)
                if (E.MouseOnPart(C, static_cast<int32_t>(X), static_cast<int32_t>(Y)) >= 0 &&
                    E.MouseOnInput(C, static_cast<int32_t>(X), static_cast<int32_t>(Y)) < 0 &&
                    E.MouseOnOutput(C, static_cast<int32_t>(X), static_cast<int32_t>(Y)) < 0)
                    return QPoint(static_cast<int>(std::lround(X * Scale - SchemeDX)),
                                  static_cast<int>(std::lround(Y * Scale - SchemeDY)));
        return QPoint(-1, -1);
    }

    // Makes one element of kind K the way a user does.
    void Make(const TKindCommand& K) {
        if (K.ActionName) {
            auto* Button = F->findChild<QPushButton*>(QString(K.ActionName).replace("Action", "Button"));
            QVERIFY2(Button && Button->isVisible(), K.ActionName);
            TModalScript Script;
            // A kind asking for its shape at once gets its dialog answered with OK.
            if (std::string_view(K.Keyword) == "NeuralNet")
                // Its dialog starts without layers; three small ones are typed in first.
                Script.Then([](QWidget* W) {
                    auto* Form = qobject_cast<TNeuralNetForm*>(W);
                    QVERIFY(Form);
                    for (int R = 0; R < 3; ++R)
                        Form->ConfigurationGrid->setItem(R, 1,
                                                         new QTableWidgetItem(QString::number(2 + R % 2)));
                    PressOk(W);
                });
            else if (K.AfterPlace)
                Script.Then(PressOk);
            QTest::mouseClick(Button, Qt::LeftButton);
            // The element follows the pointer until a click on the view places it.
            if (F->Placing()) Click(QPoint(20, 30));
            QVERIFY(Script.Done());
            if (K.Command) {
                // Drawn with the mouse: two runs, ended by a right click.
                for (QPoint P : {QPoint(200, 200), QPoint(300, 200), QPoint(300, 260)}) {
                    Move(P, Qt::LeftButton);
                    Click(P);
                }
                Press(QPoint(500, 400), Qt::NoModifier, Qt::RightButton);
                Release(QPoint(500, 400), Qt::RightButton);
            }
        } else if (std::string_view(K.Keyword) == "Connector") {
            // A wire: from the output of one gate to the input of another.
            for (double X : {100.0, 300.0})
                Add(std::make_unique<TNot>(""), X, 100);
            Click(QPoint(145, 125));
            Move(QPoint(200, 200), Qt::LeftButton);
            Click(QPoint(295, 125));
        } else {
            // Made only inside other elements (a neural net's sockets): from the keyword table.
            AddItem(CreateItem(K.Keyword));
        }
    }

  private slots:
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // The two tables agree: every core kind has its editor row, every row a core kind.
    void EveryKindHasOneRowOnEachSide() {
        for (const TItemKind& K : Keywords()) {
            int Rows = 0;
            for (const TKindCommand& C : KindCommands())
                Rows += std::string_view(C.Keyword) == K.Keyword;
            QVERIFY2(Rows == 1, K.Keyword);
            const auto E = K.Create();
            QVERIFY2(KindOf(*E) == &K, K.Keyword);
            QVERIFY2(KindCommandOf(*E) && std::string_view(KindCommandOf(*E)->Keyword) == K.Keyword,
                     K.Keyword);
        }
        QCOMPARE(KindCommands().size(), Keywords().size());
        // The kinds whose Свойства opens a dialog, and those without a palette command.
        QStringList WithDialog, Unplaced;
        for (const TKindCommand& C : KindCommands()) {
            if (C.Properties) WithDialog << C.Keyword;
            if (!C.ActionName) Unplaced << C.Keyword;
        }
        WithDialog.sort();
        QCOMPARE(WithDialog, QStringList({"ALU", "And", "Connector", "Counter", "Generator", "Indicator7",
                                          "Keyboard", "Lamp", "NeuralNet", "Neuron", "Not", "OnOff", "Or",
                                          "Switch", "Text", "Voltmeter"}));
        QCOMPARE(Unplaced, QStringList({"Connector", "Socket", "Subscheme"}));
    }

    // A kind's dialog without a field in the window: made once as the window's child, then found.
    void KindDialogIsTheWindowsOneInstance() {
        F = new TTestWindow;
        TLampForm* Lamp = &KindDialog<TLampForm>(*F);
        QCOMPARE(F->findChild<TLampForm*>("LampForm"), Lamp);
        // Each palette command is the window's action of its name, found by name as by kind.
        for (const TKindCommand& K : KindCommands())
            if (K.ActionName) {
                QAction* A = F->findChild<QAction*>(K.ActionName);
                QVERIFY2(A && A == F->KindAction(K.Keyword), K.ActionName);
                QCOMPARE(A->text(), QString::fromUtf8(K.Caption));
            }
        KindDialog<TALUForm>(*F);
        KindDialog<TCounterForm>(*F);
        QCOMPARE(F->findChildren<THelpTextForm*>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1); // the ALU; the counter's dialog has its name too
        QWidget Other;
        TTextForm& Made = KindDialog<TTextForm>(Other);
        QCOMPARE(Made.parentWidget(), &Other);
        QCOMPARE(&KindDialog<TTextForm>(Other), &Made);
        QCOMPARE(Other.findChildren<TTextForm*>().size(), 1);
    }

    void EveryKindMadeSavedLoadedEditedAndDeleted_data() {
        QTest::addColumn<int>("Row");
        for (size_t I = 0; I < KindCommands().size(); ++I)
            QTest::newRow(KindCommands()[I].Keyword) << static_cast<int>(I);
    }
    void EveryKindMadeSavedLoadedEditedAndDeleted() {
        QFETCH(int, Row);
        const TKindCommand& K = KindCommands()[static_cast<size_t>(Row)];
        StartWindow();

        Make(K);
        QVERIFY2(!NewConnector && !NewBus, "still drawing");
        QVERIFY2(FindOfKind(K.Keyword) >= 0, "not made");

        // Saved and loaded: the same records.
        const std::string Made = SchemeText();
        const std::string Path = Dir->filePath("kind.kvo").toStdString();
        QCOMPARE(WriteSchemeFile(Path), std::string("Ok"));
        ResetEditorState();
        QVERIFY(Scheme.empty());
        F->OpenSchemeFile(Path);
        QCOMPARE(SchemeText(), Made);

        // The context menu over it offers the dialog when the kind has one; OK leaves it as it was.
        const int32_t I = FindOfKind(K.Keyword);
        QVERIFY(I >= 0);
        const QPoint At = PointOver(I);
        QVERIFY2(At.x() >= 0, "no place over the element");
        ContextMenuAt(At);
        QCOMPARE(SelectedItem, I);
        QCOMPARE(F->ItemPropertiesAction->isVisible(), K.Properties != nullptr);
        QCOMPARE(F->TrainSelectedNetworkAction->isVisible(), K.Training);
        QVERIFY(F->DeleteAction->isVisible());
        {
            // As a click on the entry does: the menu closes, then the command runs.
            F->PopupMenu1->close();
            TModalScript Script;
            if (K.Properties) {
                Script.Then(PressOk);
                F->ItemPropertiesAction->trigger();
            }
            QVERIFY(Script.Done());
        }
        QCOMPARE(SchemeText(), Made);

        // Deleted, with all it holds: the scheme is empty.
        F->findChild<QAction*>("SelectAllAction")->trigger();
        TModalScript Script;
        if (F->SelectedItemsNum() > 1) Script.Answer("Да");
        F->DeleteAction->trigger();
        QVERIFY(Script.Done());
        QVERIFY(Scheme.empty());
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
    }
};

QTEST_MAIN(EveryKindTest)
#include "every_kind_test.moc"
