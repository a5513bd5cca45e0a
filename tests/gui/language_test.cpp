// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in either language: the choice from the system, the settings file and the Язык menu; the
// English texts reaching Qt's dialogs, the core and number input; every window speaking one language
// with no text wider than its place; and a new user's first session in English, through the real window.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <cmath>
#include <map>
#include <set>

#include "core/elements/item_factory.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/on_off.h"
#include "core/logic/minimise.h"
#include "core/model/command_stack.h"
#include "core/model/scheme_edit.h"
#include "gui/about_form.h"
#include "gui/bus_line_form.h"
#include "gui/forms/alu_form.h"
#include "gui/forms/connector_form.h"
#include "gui/forms/counter_form.h"
#include "gui/forms/gate_form.h"
#include "gui/forms/generator_form.h"
#include "gui/forms/indicator7_form.h"
#include "gui/forms/keyboard_form.h"
#include "gui/forms/lamp_form.h"
#include "gui/forms/neural_net_form.h"
#include "gui/forms/neuron_form.h"
#include "gui/forms/on_off_form.h"
#include "gui/forms/switch_form.h"
#include "gui/forms/text_form.h"
#include "gui/forms/touchscreen_form.h"
#include "gui/forms/voltmeter_form.h"
#include "gui/help_form.h"
#include "gui/items_list.h"
#include "gui/kind_commands.h"
#include "gui/language.h"
#include "gui/number_text.h"
#include "gui/test_vectors_form.h"
#include "gui/timing_diagram.h"
#include "gui/training_form.h"
#include "gui/truth_table_form.h"
#include "gui/views_commands.h"
#include "support/ini.h"
#include "support/translate.h"
#include "test_support/dialog_recorder.h"
#include "window_fixture.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

bool HasCyrillic(const QString& S) {
    return std::any_of(S.begin(), S.end(),
                       [](QChar C) { return C.unicode() >= 0x400 && C.unicode() <= 0x4FF; });
}

// The English texts of the translation that differ from their Russian source and have a Latin word.
std::set<QString> EnglishTexts() {
    QFile File(QStringLiteral(KELVO_SOURCE "/translations/kelvo_en.ts"));
    if (!File.open(QIODevice::ReadOnly)) return {};
    const QString Ts = QString::fromUtf8(File.readAll());
    std::set<QString> Out;
    static const QRegularExpression Message(
        QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Word(QStringLiteral("[A-Za-z]{3,}"));
    for (auto M = Message.globalMatch(Ts); M.hasNext();) {
        const auto Match = M.next();
        QTextDocument D;
        D.setHtml(Match.captured(2));
        const QString English = D.toPlainText();
        D.setHtml(Match.captured(1));
        if (English != D.toPlainText() && English.contains(Word)) Out.insert(English);
    }
    return Out;
}

// Without the "&" of a mnemonic.
QString Shown(QString S) {
    return S.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

class LanguageTest : public QObject, public TWindowFixture {
    Q_OBJECT

    std::set<QString> EnglishSet = EnglishTexts();

    // What is wrong with the texts of W and its visible children in Language: a text of the other
    // language, or a label or button too narrow for its text.
    QStringList Problems(QWidget* W, TLanguage Language) {
        QStringList Out;
        const QString Where = W->objectName().isEmpty() ? W->metaObject()->className() : W->objectName();
        auto Text = [&](const QString& S, const QString& What) {
            const QString T = Shown(S);
            if (T.isEmpty()) return;
            if (Language == TLanguage::English && HasCyrillic(T))
                Out << Where + " " + What + ": Russian \"" + T + "\"";
            if (Language == TLanguage::Russian && EnglishSet.count(T))
                Out << Where + " " + What + ": English \"" + T + "\"";
        };
        Text(W->windowTitle(), "title");
        for (QAction* A : W->findChildren<QAction*>()) {
            // Each language is offered by its own name.
            if (A->objectName() == "LanguageRussianAction" || A->objectName() == "LanguageEnglishAction")
                continue;
            Text(A->text(), "action " + A->objectName());
            Text(A->toolTip() == Shown(A->text()) ? QString() : A->toolTip(), "tip of " + A->objectName());
        }
        for (QMenu* M : W->findChildren<QMenu*>())
            Text(M->title(), "menu " + M->objectName());
        for (QWidget* C : W->findChildren<QWidget*>()) {
            if (!C->isVisibleTo(W)) continue;
            const QString Name = C->objectName().isEmpty() ? C->metaObject()->className() : C->objectName();
            Text(C->toolTip(), "tip of " + Name);
            if (auto* L = qobject_cast<QLabel*>(C)) {
                Text(L->textFormat() == Qt::PlainText || !Qt::mightBeRichText(L->text()) ? L->text()
                                                                                         : QString(),
                     "label " + Name);
                if (!L->wordWrap() && !L->text().isEmpty() && !Qt::mightBeRichText(L->text()) &&
                    L->sizeHint().width() > L->width() + 1)
                    Out << Where + " label " + Name + " \"" + L->text() + "\" is cut: needs " +
                               QString::number(L->sizeHint().width()) + ", has " +
                               QString::number(L->width());
            } else if (auto* B = qobject_cast<QAbstractButton*>(C)) {
                Text(B->text(), "button " + Name);
                const int Need = B->fontMetrics().horizontalAdvance(Shown(B->text()));
                if (!B->text().isEmpty() && B->icon().isNull() && Need > B->width())
                    Out << Where + " button " + Name + " \"" + B->text() + "\" is cut: needs " +
                               QString::number(Need) + ", has " + QString::number(B->width());
            } else if (auto* G = qobject_cast<QGroupBox*>(C)) {
                Text(G->title(), "group " + Name);
            } else if (auto* T = qobject_cast<QTabWidget*>(C)) {
                for (int I = 0; I < T->count(); ++I)
                    Text(T->tabText(I), "tab of " + Name);
            } else if (auto* Box = qobject_cast<QComboBox*>(C)) {
                for (int I = 0; I < Box->count(); ++I)
                    Text(Box->itemText(I), "item of " + Name);
            } else if (auto* Browser = qobject_cast<QTextBrowser*>(C)) {
                Text(Browser->toPlainText().simplified(), "page " + Browser->source().toString());
            } else if (auto* Table = qobject_cast<QTableWidget*>(C)) {
                for (int I = 0; I < Table->columnCount(); ++I)
                    if (auto* H = Table->horizontalHeaderItem(I)) Text(H->text(), "column of " + Name);
            }
        }
        return Out;
    }

    // Every window of the editor, each shown in turn (the dialogs without their modal loop).
    std::vector<QWidget*> EveryWindow() {
        std::vector<QWidget*> Out{static_cast<QWidget*>(F),         &KindDialog<TConnectorForm>(*F),
                                  &KindDialog<TGeneratorForm>(*F),  &KindDialog<TOnOffForm>(*F),
                                  &KindDialog<TSwitchForm>(*F),     &KindDialog<TKeybForm>(*F),
                                  &KindDialog<TLampForm>(*F),       &KindDialog<TNotForm>(*F),
                                  &KindDialog<TGateForm>(*F),       &KindDialog<TVoltmeterForm>(*F),
                                  &KindDialog<TIndicator7Form>(*F), &KindDialog<TCounterForm>(*F),
                                  &KindDialog<TALUForm>(*F),        &KindDialog<TTouchScreenForm>(*F),
                                  &KindDialog<TTextForm>(*F),       &KindDialog<TNeuronForm>(*F),
                                  &KindDialog<TNeuralNetForm>(*F),  F->TrainingForm,
                                  F->findChild<TAboutForm*>(),      F->findChild<THelpForm*>(),
                                  F->findChild<TItemsList*>(),      F->findChild<TSelectInputForm*>(),
                                  F->ViewsCommands->TimingDiagram,  F->ViewsCommands->TruthTableForm,
                                  F->ViewsCommands->TestVectorsForm};
        return Out;
    }

    void CheckEveryWindow(TLanguage Language) {
        QVERIFY(UseLanguage(Language));
        StartWindow();
        QStringList All;
        F->findChild<THelpForm*>()->ShowPage(QUrl());
        for (QWidget* W : EveryWindow()) {
            W->show();
            QVERIFY(QTest::qWaitForWindowExposed(W));
            QVERIFY(!W->grab().isNull());
            All << Problems(W, Language);
            if (W != F) W->hide();
        }
        // Each kind's dialog once more, opened for an element of its kind, with the texts it fills in then.
        for (const TKindCommand& K : KindCommands()) {
            if (!K.Properties) continue;
            std::unique_ptr<TItem> E = CreateItem(K.Keyword);
            if (!E) continue;
            const int32_t I = Add(std::move(E), 100, 100);
            bool Opened = false;
            WhenModal([&](QDialog* D) {
                Opened = true;
                All << Problems(D, Language);
                D->reject();
            });
            K.Properties(*F, I);
            QVERIFY2(Opened, K.Keyword);
        }
        QVERIFY2(All.isEmpty(), qPrintable(All.join('\n')));
        SchemeChanged = false;
        CloseWindow();
    }

    // ---- the journey's helpers ---------------------------------------------------------------

    void Wire(int32_t From, int32_t Out, int32_t To, int32_t In) {
        Click(OutputPin(From, Out));
        Move(InputPin(To, In));
        Click(InputPin(To, In));
    }
    // A run of a few passes with the switches clicked first, stopped with the tool bar's button.
    void RunWith(std::initializer_list<int32_t> Clicked) {
        ClickTool("SimulateActionButton");
        for (int32_t I : Clicked)
            Click(BodyCentre(I));
        QTest::qWait(150);
        ClickTool("StopSimulationActionButton");
    }

  private slots:
    void init() {
        StartIsolatedTest();
        qunsetenv("LANGUAGE");
    }
    void cleanup() {
        EndTest();
        UseLanguage(TLanguage::Russian);
    }

    // The language the environment asks for, as the desktop reads it: the first LANGUAGE entry that
    // is Russian or English, else the first set of LC_ALL, LC_MESSAGES and LANG.
    void TheSystemsLanguageIsFollowed() {
        struct TCase {
            const char *Language, *All, *Messages, *Lang;
            TLanguage Expected;
        };
        const TCase Cases[] = {
            {nullptr, nullptr, nullptr, "ru_RU.UTF-8", TLanguage::Russian},
            {nullptr, nullptr, nullptr, "en_US.UTF-8", TLanguage::English},
            {nullptr, nullptr, nullptr, "de_DE.UTF-8", TLanguage::English},
            {nullptr, nullptr, nullptr, nullptr, TLanguage::English},
            {nullptr, nullptr, nullptr, "C", TLanguage::English},
            {nullptr, nullptr, nullptr, "ru", TLanguage::Russian},
            {nullptr, nullptr, nullptr, "ru_UA@euro", TLanguage::Russian},
            {nullptr, nullptr, nullptr, "rue_UA", TLanguage::English},
            {nullptr, nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", TLanguage::English},
            {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", TLanguage::Russian},
            {"en", "ru_RU.UTF-8", nullptr, nullptr, TLanguage::English},
            {"de:ru:en", nullptr, nullptr, "en_US.UTF-8", TLanguage::Russian},
            {"de:fr", nullptr, nullptr, "ru_RU.UTF-8", TLanguage::Russian},
            {"", nullptr, "", "ru_RU.UTF-8", TLanguage::Russian},
        };
        for (const TCase& C : Cases) {
            const std::map<std::string, const char*> Env{
                {"LANGUAGE", C.Language}, {"LC_ALL", C.All}, {"LC_MESSAGES", C.Messages}, {"LANG", C.Lang}};
            const TLanguage Got = LanguageFromEnvironment([&](const char* Name) { return Env.at(Name); });
            QVERIFY2(Got == C.Expected, qPrintable(QString("LANGUAGE=%1 LC_ALL=%2 LC_MESSAGES=%3 LANG=%4")
                                                       .arg(C.Language, C.All, C.Messages, C.Lang)));
        }
    }

    // [Interface] Language overrides the system; the Язык menu writes it for the next start and says
    // that it takes effect then.
    void TheSettingAndTheMenuChooseTheLanguage() {
        qputenv("LANGUAGE", "ru");
        QVERIFY(ChosenLanguage() == TLanguage::Russian);
        QCOMPARE(UpdateSettingsFile([](TMemIni& I) { I.WriteString("Interface", "Language", "en"); }),
                 std::string("Ok"));
        QVERIFY(ChosenLanguage() == TLanguage::English);
        QCOMPARE(UpdateSettingsFile([](TMemIni& I) { I.WriteString("Interface", "Language", "fr"); }),
                 std::string("Ok"));
        QVERIFY(ChosenLanguage() == TLanguage::Russian);

        StartWindow();
        auto* Menu = F->findChild<QMenu*>("LanguageMenu");
        QVERIFY(Menu);
        QCOMPARE(Menu->title(), QString("Язык"));
        QVERIFY(F->findChild<QMenu*>("ViewMenu")->actions().contains(Menu->menuAction()));
        auto* System = F->findChild<QAction*>("LanguageSystemAction");
        auto* English = F->findChild<QAction*>("LanguageEnglishAction");
        auto* Note = F->findChild<QAction*>("LanguageRestartNote");
        QVERIFY(System && English && Note);
        // "fr" names no language: the system's is followed, and the menu says so.
        QVERIFY(System->isChecked());
        QCOMPARE(English->text(), QString("English"));
        QVERIFY(!Note->isEnabled());
        QCOMPARE(Note->text(), QString("Действует после перезапуска"));
        English->trigger();
        QVERIFY(English->isChecked());
        QVERIFY(LanguageSetting() == TLanguage::English);
        QCOMPARE(F->StatusPanel->text(), QString("Язык сменится при следующем запуске программы"));
        // The window already open keeps its language.
        QCOMPARE(F->findChild<QMenu*>("FileMenu")->title(), QString("Файл"));
        System->trigger();
        QVERIFY(!LanguageSetting());
    }

    // The program itself follows LANG, and the settings file over it: its message about a scheme that
    // does not load, in a screenshot run, is in the language chosen.
    void TheProgramSpeaksTheLanguageItsEnvironmentAsksFor() {
        struct TCase {
            const char *Lang, *Setting, *Expected;
        };
        const TCase Cases[] = {
            {"en_US.UTF-8", "", "kelvo: Error: Error loading the scheme from the file "},
            {"ru_RU.UTF-8", "", "kelvo: Ошибка: Ошибка загрузки схемы из файла "},
            {"en_US.UTF-8", "ru", "kelvo: Ошибка: Ошибка загрузки схемы из файла "},
            {"ru_RU.UTF-8", "en", "kelvo: Error: Error loading the scheme from the file "}};
        for (const TCase& C : Cases) {
            QDir().mkpath(Path("config/kelvo"));
            WriteText("config/kelvo/kelvo.ini", std::string("[Interface]\nLanguage=") + C.Setting + "\n");
            QProcess P;
            QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
            for (const char* Name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
                Env.remove(Name);
            Env.insert("LANG", C.Lang);
            Env.insert("QT_QPA_PLATFORM", "offscreen");
            Env.insert("XDG_CONFIG_HOME", Path("config"));
            Env.insert("XDG_STATE_HOME", Path("state"));
            P.setProcessEnvironment(Env);
            P.start(KELVO_EXE, {Path("missing.kvo"), "--screenshot", Path("shot.png")});
            QVERIFY(P.waitForFinished(60000));
            const QString Err = QString::fromUtf8(P.readAllStandardError());
            QVERIFY2(Err.contains(C.Expected), qPrintable(QString(C.Lang) + " " + C.Setting + ": " + Err));
            QCOMPARE(P.exitCode(), 1);
        }
    }

    // English reaches the program's own texts, Qt's standard buttons, the core's messages and the
    // decimal separator of typed numbers; Russian takes them all back.
    void EnglishReachesQtTheCoreAndNumbers() {
        QVERIFY(UseLanguage(TLanguage::English));
        QCOMPARE(QCoreApplication::translate("kelvo::TMainForm", "Файл"), QString("File"));
        QCOMPARE(Translate("Node", "Нельзя подключать узел к узлу"),
                 std::string("A node cannot be connected to a node"));
        QCOMPARE(ElementsText(3), std::string("3 elements"));
        QCOMPARE(ElementsText(1), std::string("an element"));
        QCOMPARE(CountText(1, QString("element"), QString("elements"), QString("elements")),
                 QString("1 element"));
        QCOMPARE(CountText(21, QString("element"), QString("elements"), QString("elements")),
                 QString("21 elements"));
        // The minimisation's steps, as the truth table window shows them.
        const TMinimalForm Xor = MinimiseSop({lvZero, lvOne, lvOne, lvZero}, {"A", "B"});
        QVERIFY(!Xor.Steps.empty());
        QCOMPARE(QString::fromStdString(Xor.Steps.front()).left(18), QString("Prime implicants ("));
        for (const std::string& Step : Xor.Steps)
            QVERIFY2(!HasCyrillic(QString::fromStdString(Step)), Step.c_str());
        QDialogButtonBox Box(QDialogButtonBox::Cancel);
        QCOMPARE(Shown(Box.button(QDialogButtonBox::Cancel)->text()), QString("Cancel"));
        double V = 0;
        QVERIFY(ReadTypedReal("0.25", V));
        QCOMPARE(V, 0.25);
        QVERIFY(!ReadTypedReal("0,25", V));

        QVERIFY(UseLanguage(TLanguage::Russian));
        QCOMPARE(QCoreApplication::translate("kelvo::TMainForm", "Файл"), QString("Файл"));
        QCOMPARE(Translate("Node", "Нельзя подключать узел к узлу"),
                 std::string("Нельзя подключать узел к узлу"));
        QCOMPARE(ElementsText(21), std::string("21 элемента"));
        QDialogButtonBox Russian(QDialogButtonBox::Cancel);
        QCOMPARE(Shown(Russian.button(QDialogButtonBox::Cancel)->text()), QString("Отмена"));
        QVERIFY(ReadTypedReal("0,25", V));
        QCOMPARE(V, 0.25);
        QVERIFY(ReadTypedReal("0.5", V));
        QCOMPARE(V, 0.5);
    }

    // Every window, shown in each language: no text of the other language, no label or button
    // narrower than its text.
    void EveryWindowSpeaksOneLanguageAndFitsItsTexts() {
        QFETCH(bool, InEnglish);
        QVERIFY(!EnglishSet.empty());
        CheckEveryWindow(InEnglish ? TLanguage::English : TLanguage::Russian);
    }
    void EveryWindowSpeaksOneLanguageAndFitsItsTexts_data() {
        QTest::addColumn<bool>("InEnglish");
        QTest::newRow("English") << true;
        QTest::newRow("Russian") << false;
    }

    // The built-in manual has every page in English too, with nothing Russian in it, and opens in the
    // program's language.
    void TheManualHasEveryPageInEnglish() {
        QVERIFY(UseLanguage(TLanguage::English));
        QCOMPARE(KindHelpPage("Lamp"), QUrl("qrc:/help/en/kind_Lamp.html"));
        const QStringList Pages = QDir(":/help").entryList({"*.html"}, QDir::Files);
        QVERIFY(Pages.size() > 20);
        for (const QString& Page : Pages) {
            QFile English(":/help/en/" + Page);
            QVERIFY2(English.open(QIODevice::ReadOnly), qPrintable(Page));
            const QString Text = QString::fromUtf8(English.readAll());
            QVERIFY2(!HasCyrillic(Text), qPrintable(Page));
            QVERIFY2(Text.contains("<html lang=\"en\">"), qPrintable(Page));
        }
        QVERIFY(UseLanguage(TLanguage::Russian));
        QCOMPARE(KindHelpPage("Lamp"), QUrl("qrc:/help/kind_Lamp.html"));
    }

    // A new user's first session in English: a half adder built from the palette and wired with the
    // mouse, simulated, saved, opened again, an undone deletion, a net made and trained, the timing
    // diagram and an exported picture; every text met on the way is English.
    void ANewUsersJourneyRunsInEnglish() {
        QVERIFY(UseLanguage(TLanguage::English));
        StartWindow();
        F->resize(1000, 700);
        QCOMPARE(Button("OnOffButton")->text(), QString("On/Off Switch"));
        QCOMPARE(F->findChild<QMenu*>("SimulationMenu")->title(), QString("Simulation"));

        // S = (A or B) and not (A and B), C = A and B.
        const int32_t A = Place("OnOffButton", {60, 60});
        const int32_t B = Place("OnOffButton", {60, 260});
        const int32_t Or = Place("OrButton", {220, 60});
        const int32_t And1 = Place("AndButton", {220, 260});
        const int32_t Not = Place("NotButton", {340, 180});
        const int32_t And2 = Place("AndButton", {460, 80});
        const int32_t S = Place("LampButton", {600, 80});
        const int32_t C = Place("LampButton", {600, 300});
        QCOMPARE(Scheme.size(), size_t{8});
        Wire(A, 0, Or, 0);
        Wire(B, 0, Or, 1);
        Wire(A, 0, And1, 0); // a node joins the second wire of each output
        Wire(B, 0, And1, 1);
        Wire(And1, 0, Not, 0);
        Wire(Or, 0, And2, 0);
        Wire(Not, 0, And2, 1);
        Wire(And2, 0, S, 0);
        Wire(And1, 0, C, 0);
        QCOMPARE(CheckLinkInvariant(), std::string("Ok"));
        QVERIFY(!NewConnector);
        QVERIFY2(F->UndoAction->text().startsWith("Undo "), qPrintable(F->UndoAction->text()));

        RunWith({A});
        QCOMPARE(At(S).Inputs[0].Value, 1.0);
        QCOMPARE(At(C).Inputs[0].Value, 0.0);
        QVERIFY2(F->findChild<QLabel*>("RunPanel")->text().startsWith("Passes: "),
                 qPrintable(F->findChild<QLabel*>("RunPanel")->text()));
        RunWith({B});
        QCOMPARE(At(S).Inputs[0].Value, 0.0);
        QCOMPARE(At(C).Inputs[0].Value, 1.0);

        // Saved, a new scheme, opened again.
        const QString File = Path("half_adder.kvo");
        F->FileCommands.ChooseSaveFile = [File] { return File; };
        F->FileCommands.ChooseOpenFile = [File] { return File; };
        F->findChild<QAction*>("SaveAsAction")->trigger();
        const std::string Saved = SchemeText();
        QVERIFY(QFile::exists(File));
        F->findChild<QAction*>("NewAction")->trigger();
        QVERIFY(Scheme.empty());
        F->OpenAction->trigger();
        QCOMPARE(SchemeText(), Saved);
        QVERIFY(F->windowTitle().contains("half_adder"));

        // A lamp deleted and the deletion undone.
        const size_t Before = Scheme.size();
        Click(BodyCentre(S));
        F->DeleteAction->trigger();
        QVERIFY(Scheme.size() < Before);
        QVERIFY2(F->UndoAction->text().startsWith("Undo deleting "), qPrintable(F->UndoAction->text()));
        F->UndoAction->trigger();
        QCOMPARE(SchemeText(), Saved);
        QVERIFY2(F->StatusPanel->text().startsWith("Undone: deleting "), qPrintable(F->StatusPanel->text()));

        // A net of 2-3-1 neurons, trained on binary data.
        QString NetTitle;
        WhenOpen<TNeuralNetForm>([&](TNeuralNetForm* D) {
            NetTitle = D->windowTitle();
            const int Sizes[] = {2, 3, 1};
            for (int R = 0; R < 3; ++R)
                D->ConfigurationGrid->setItem(R, 1, new QTableWidgetItem(QString::number(Sizes[R])));
            ClickLater(D->OkBtn);
        });
        Place("NeuralNetButton", {200, 420});
        QCOMPARE(NetTitle, QString("Neural Net"));
        QVERIFY(std::any_of(Scheme.begin(), Scheme.end(),
                            [](const auto& E) { return dynamic_cast<TNeuralNet*>(E.get()) != nullptr; }));
        QString Trained;
        QStringList Russian;
        WhenModal([&](QDialog* D) {
            QCOMPARE(D, static_cast<QDialog*>(F->TrainingForm));
            Russian << Problems(D, TLanguage::English);
            // XOR of the first two inputs, from a data file: a column for each neuron (the inputs
            // given, the others left empty), then the expected outputs.
            const TNeuralNet* N = nullptr;
            for (const auto& E : Scheme)
                if (!N) N = dynamic_cast<const TNeuralNet*>(E.get());
            QVERIFY(N && N->NeuronsLayers.size() >= 2 && N->NeuronsLayers.front().size() >= 2);
            std::string Csv;
            for (int Row = 0; Row < 4; ++Row) {
                const int X = Row >> 1, Y = Row & 1;
                for (size_t L = 0; L < N->NeuronsLayers.size(); ++L)
                    for (size_t K = 0; K < N->NeuronsLayers[L].size(); ++K)
                        Csv += (L > 0    ? ""
                                : K == 0 ? std::to_string(X)
                                : K == 1 ? std::to_string(Y)
                                         : "0") +
                               ",";
                for (size_t K = 0; K < N->NeuronsLayers.back().size(); ++K)
                    Csv += (K == 0 ? std::to_string(X ^ Y) : "0") +
                           (K + 1 == N->NeuronsLayers.back().size() ? "\n" : ",");
            }
            WriteText("xor.csv", Csv);
            F->TrainingForm->AskOpenFileName = [this] { return Path("xor.csv"); };
            {
                TRecordedDialogs Errors;
                F->TrainingForm->OpenAction->trigger();
                for (const std::string& E : Errors.Errors)
                    Russian << QString::fromStdString(E);
            }
            F->TrainingForm->FirstTestRowNumEdit->setValue(5);
            F->TrainingForm->EpochsEdit->setValue(20);
            WhenOpen<QMessageBox>([&](QMessageBox* Box) {
                Trained = Box->text();
                Box->accept();
            });
            QTest::mouseClick(F->TrainingForm->StartBtn, Qt::LeftButton);
            D->reject();
        });
        F->findChild<QAction*>("TrainingAction")->trigger();
        QVERIFY2(Russian.isEmpty(), qPrintable(Russian.join('\n')));
        QVERIFY2(Trained.startsWith("Training finished in "), qPrintable(Trained));
        QVERIFY2(!HasCyrillic(Trained), qPrintable(Trained));

        // The timing diagram and the picture.
        F->ViewsCommands->TimingDiagramAction->trigger();
        TTimingDiagram* Diagram = F->ViewsCommands->TimingDiagram;
        QVERIFY(Diagram->isVisible());
        const QStringList DiagramProblems = Problems(Diagram, TLanguage::English);
        QVERIFY2(DiagramProblems.isEmpty(), qPrintable(DiagramProblems.join('\n')));
        Diagram->hide();
        const QString Picture = Path("half_adder.svg");
        F->ViewsCommands->ChooseImageFile = [Picture] { return Picture; };
        F->ViewsCommands->ExportImageAction->trigger();
        QVERIFY(ReadFile(Picture).contains("<svg"));
        QCOMPARE(F->StatusPanel->text(), "Image saved: " + Picture);
        const QStringList MainProblems = Problems(F, TLanguage::English);
        QVERIFY2(MainProblems.isEmpty(), qPrintable(MainProblems.join('\n')));
        SchemeChanged = false;
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
