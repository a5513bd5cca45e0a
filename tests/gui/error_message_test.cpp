// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include <sys/stat.h>

#include "core/elements/gates.h"
#include "core/model/editor_state.h"
#include "core/model/scheme.h"
#include "gui/error_message.h"
#include "gui/file_commands.h"
#include "support/log_files.h"
#include "test_support/editor_reset.h"
#include "test_support/modal_driver.h"

using namespace kelvo;
using kelvo::test::OnModal;

namespace {

// Every text in the log's message cache.
QStringList CachedLog() {
    QStringList R;
    for (const auto& B : LogCacheBlocks)
        for (const auto& E : B.Entries)
            if (!E.empty()) R << QString::fromStdString(E);
    return R;
}

QAbstractButton* ButtonWithText(QMessageBox* Box, const QString& Text) {
    for (QAbstractButton* B : Box->buttons())
        if (B->text() == Text) return B;
    return nullptr;
}

// A style that answers the given platform convention for the order of dialog buttons.
class TButtonLayoutStyle : public QProxyStyle {
  public:
    explicit TButtonLayoutStyle(QDialogButtonBox::ButtonLayout TheLayout) : Layout(TheLayout) {}
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_DialogButtonLayout) return Layout;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }

  private:
    QDialogButtonBox::ButtonLayout Layout;
};

} // namespace

class ErrorMessageTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        ResetLogFiles();
        test::ResetEditor();
        SchemeChanged = false;
    }

    void ShowErrorLogsAndShowsTheErrorCaption() {
        TErrorMessage W;
        QString Caption, Text;
        OnModal([&](QWidget* M) {
            QCOMPARE(M, static_cast<QWidget*>(&W));
            Caption = W.windowTitle();
            Text = W.Memo1->toPlainText();
            QVERIFY(W.OnScreen);
            QVERIFY(W.Memo1->isReadOnly());
            W.BitBtn1->click();
        });
        ShowError("Ошибка моделирования", emModal, emNoStopTimers);
        QCOMPARE(Caption, QString("Ошибка"));
        QCOMPARE(Text, QString("Ошибка моделирования"));
        QVERIFY(!W.OnScreen);
        QVERIFY(W.Closing);
        QVERIFY(CachedLog().contains("!!!Error!!! Ошибка моделирования"));
    }

    void AlertIsNotLogged() {
        TErrorMessage W;
        QString Caption;
        OnModal([&](QWidget*) {
            Caption = W.windowTitle();
            QTest::keyClick(W.Memo1, Qt::Key_Return); // Enter closes whatever has the focus
        });
        ShowAlert("Внимание");
        QCOMPARE(Caption, QString("Предупреждение"));
        QVERIFY(!W.isVisible());
        QVERIFY(CachedLog().isEmpty());
    }

    void SecondErrorWhileOpenIsAppended() {
        TErrorMessage W;
        QString Text;
        int Windows = 0;
        OnModal([&](QWidget*) {
            // Arrives while the first one is still showing: returns at once.
            ShowError("второе", emNoModal, emStopTimers);
            for (QWidget* T : QApplication::topLevelWidgets())
                if (qobject_cast<TErrorMessage*>(T) && T->isVisible()) ++Windows;
            Text = W.Memo1->toPlainText();
            QVERIFY(W.isModal()); // emNoModal is still modal
            W.BitBtn1->click();
        });
        ShowError("первое", emNoModal, emStopTimers);
        QCOMPARE(Text, QString("первое\n-------------\nвторое"));
        QCOMPARE(Windows, 1);
    }

    void EnterAnswersTheDefaultButton_data() {
        QTest::addColumn<bool>("WithCancel");
        QTest::addColumn<int>("Default");
        QTest::addColumn<int>("Expected");
        QTest::addColumn<QStringList>("Buttons");
        QTest::addColumn<int>("Layout");
        const QStringList Two{"Да", "Нет"}, Three{"Да", "Нет", "Отмена"};
        QTest::newRow("yes/no, No") << false << int(btnNo) << mrNo << Two << int(QDialogButtonBox::WinLayout);
        QTest::newRow("yes/no, Yes") << false << int(btnYes) << mrYes << Two
                                     << int(QDialogButtonBox::KdeLayout);
        QTest::newRow("yes/no/cancel, Cancel")
            << true << int(btnCancel) << mrCancel << Three << int(QDialogButtonBox::GnomeLayout);
        QTest::newRow("yes/no/cancel, No")
            << true << int(btnNo) << mrNo << Three << int(QDialogButtonBox::MacLayout);
        QTest::newRow("yes/no, No, Gnome")
            << false << int(btnNo) << mrNo << Two << int(QDialogButtonBox::GnomeLayout);
    }

    void EnterAnswersTheDefaultButton() {
        QFETCH(bool, WithCancel);
        QFETCH(int, Default);
        QFETCH(int, Expected);
        QFETCH(QStringList, Buttons);
        QFETCH(int, Layout);
        // The buttons stand left to right in the order Yes, No, Cancel whatever the platform's
        // button-box convention.
        const QString OldStyle = QApplication::style()->name();
        QApplication::setStyle(new TButtonLayoutStyle(static_cast<QDialogButtonBox::ButtonLayout>(Layout)));
        QStringList Seen;
        QString Caption, Message;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        OnModal([&](QWidget* W) {
            auto* Box = qobject_cast<QMessageBox*>(W);
            QVERIFY(Box);
            Caption = Box->windowTitle();
            Message = Box->text();
            Icon = Box->icon();
            QList<QAbstractButton*> Left = Box->buttons();
            std::sort(Left.begin(), Left.end(), [Box](QAbstractButton* A, QAbstractButton* B) {
                return A->mapTo(Box, QPoint()).x() < B->mapTo(Box, QPoint()).x();
            });
            for (QAbstractButton* B : Left)
                Seen << B->text();
            QTest::keyClick(Box, Qt::Key_Return);
        });
        const auto D = static_cast<TDefaultButton>(Default);
        int R = WithCancel ? AskYesNoCancel("Вопрос", "Сохранить?", mtWarning, D)
                           : AskYesNo("Вопрос", "Сохранить?", mtWarning, D);
        QApplication::setStyle(OldStyle);
        QCOMPARE(R, Expected);
        QCOMPARE(Seen, Buttons);
        QCOMPARE(Caption, QString("Вопрос"));
        QCOMPARE(Message, QString("Сохранить?"));
        QCOMPARE(Icon, QMessageBox::Warning);
    }

    void UnknownDefaultButtonShowsAnError() {
        TErrorMessage W;
        QString Text;
        OnModal([&](QWidget* M) {
            QCOMPARE(M, static_cast<QWidget*>(&W));
            Text = W.Memo1->toPlainText();
            W.BitBtn1->click();
        });
        QCOMPARE(AskYesNo("Вопрос", "?", mtWarning, btnCancel), mrNone);
        QCOMPARE(Text, QString("Неизвестная кнопка"));
    }

    // The save commands with the real question box: the scheme's own file is saved without a
    // question, unless another program changed it since, or the program never opened or saved
    // the file under that name.
    void SaveAsksOnlyBeforeOverwritingOthersWork() {
        TQtQuestionDialogs D;
        SetDialogs(&D);
        QTemporaryDir Dir;
        const QString File = Dir.filePath("s.kvo");
        auto Write = [](const QString& Name, const QByteArray& Text) {
            QFile F(Name);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write(Text);
        };
        auto Read = [](const QString& Name) {
            QFile F(Name);
            return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
        };
        Write(File, "old");
        AddItem(std::make_unique<TNot>("n"));
        SchemeChanged = true;
        TFileCommands C;
        QStringList Names;
        C.OnFileNameChanged = [&](const QString& N) { Names << N; };
        // The save dialog has confirmed replacing the file it answers.
        C.ChooseSaveFile = [&] { return File; };
        // Any question not expected is recorded and answered No.
        QStringList Asked;
        test::TModalWatch Watch([&](QWidget* W) {
            if (auto* Box = qobject_cast<QMessageBox*>(W)) {
                Asked << Box->text();
                ButtonWithText(Box, "Нет")->click();
            }
        });

        QVERIFY(C.DoSaveAsAction());
        QCOMPARE(Asked, QStringList());
        QVERIFY(!SchemeChanged);
        QCOMPARE(C.TheFileName, File);
        QCOMPARE(Names, QStringList{File});
        QVERIFY(Read(File).startsWith("Kelvo\r\n2.0\r\n1\r\nNot \"n\""));

        // Its own file again: no question.
        Scheme[0]->ItemName = "m";
        SchemeChanged = true;
        QVERIFY(C.DoSaveAction());
        QCOMPARE(Asked, QStringList());
        QVERIFY(Read(File).contains("Not \"m\""));

        // Another program wrote the file meanwhile: asked, and No keeps its work.
        Write(File, "theirs");
        SchemeChanged = true;
        Watch.Stop();
        {
            test::TModalScript Script;
            Script.Answer("Нет");
            QVERIFY(!C.DoSaveAction());
            QCOMPARE(Script.Seen,
                     QStringList{"Предупреждение|Файл изменён другой программой. Перезаписать?"});
            QCOMPARE(Read(File), QByteArray("theirs"));
            QVERIFY(SchemeChanged);
            // Yes replaces it, and the next save asks nothing again.
            Script.Answer("Да");
            QVERIFY(C.DoSaveAction());
            QVERIFY(Script.Done());
        }
        QVERIFY(!SchemeChanged);
        QVERIFY(Read(File).contains("Not \"m\""));
        Watch.Start();
        SchemeChanged = true;
        QVERIFY(C.DoSaveAction());
        QCOMPARE(Asked, QStringList());

        // A name the program neither opened nor saved is somebody's file: asked as such.
        const QString Other = Dir.filePath("other.kvo");
        Write(Other, "other");
        C.TheFileName = Other;
        SchemeChanged = true;
        QVERIFY(!C.DoSaveAction());
        QCOMPARE(Asked, QStringList{"Файл " + Other + " уже существует. Перезаписать его?"});
        QCOMPARE(Read(Other), QByteArray("other"));
        // Gone from disk meanwhile: nothing to lose, written without a question.
        QVERIFY(QFile::remove(File));
        C.TheFileName = File;
        QVERIFY(C.DoSaveAction());
        QCOMPARE(Asked.size(), 1);
        QVERIFY(Read(File).startsWith("Kelvo\r\n"));
        SetDialogs(nullptr);
    }

    void OpenRestoresCommandsAndReportsErrors() {
        TErrorMessage W;
        QTemporaryDir Dir;
        const QString File = Dir.filePath("bad.kvo");
        {
            QFile F(File);
            QVERIFY(F.open(QIODevice::WriteOnly));
            QByteArray Text = "Kelvo\r\n2.0\r\n300\r\n";
            for (int I = 0; I < 150; ++I)
                Text += "Not \"\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)\r\n";
            Text += "Widget \"\": x=1\r\n";
            F.write(Text);
        }
        QAction Enabled("a"), Disabled("b");
        Disabled.setEnabled(false);
        bool EnabledDuringLoad = true, TimerStopped = false;
        QStringList Status;
        TFileCommands C;
        C.CommandList = [&] { return QList<QAction*>{&Enabled, &Disabled}; };
        C.StopRunTimer = [&] { TimerStopped = true; };
        C.ShowStatus = [&](const QString& S) {
            Status << S;
            EnabledDuringLoad = Enabled.isEnabled();
        };
        C.ChooseOpenFile = [&] { return File; };
        QString Text;
        OnModal([&](QWidget*) {
            Text = W.Memo1->toPlainText();
            W.BitBtn1->click();
        });
        const QString Before = Dir.filePath("before.kvo");
        C.SetFileName(Before);
        SchemeChanged = false;
        C.OpenActionExecute();
        QCOMPARE(Text, "Ошибка загрузки схемы из файла " + File + ": Unknown item type Widget");
        QCOMPARE(Status, QStringList{"Загружено элементов: 100"});
        QVERIFY(!EnabledDuringLoad);
        QVERIFY(TimerStopped);
        QVERIFY(Enabled.isEnabled());
        QVERIFY(!Disabled.isEnabled());
        QCOMPARE(C.TheFileName, Before); // a refused file does not become the scheme's file
        QVERIFY(!SchemeChanged);
        QVERIFY(Scheme.empty());
    }

    // What is no scheme file is named as such, and a huge or binary line is quoted short and visibly.
    void OpenNamesWhatIsNoSchemeFileAndQuotesShort() {
        TErrorMessage W;
        QTemporaryDir Dir;
        const QString Folder = Dir.filePath("folder.kvo"), Pipe = Dir.filePath("pipe.kvo"),
                      Garbage = Dir.filePath("garbage.kvo");
        QVERIFY(QDir().mkpath(Folder));
        QCOMPARE(::mkfifo(Pipe.toLocal8Bit().constData(), 0644), 0);
        {
            QFile F(Garbage);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write("Kelvo\r\n2.0\r\n1\r\n\x01\x02\xff" + QByteArray((1 << 20) - 100, 'x') + "\r\n");
        }
        struct TCase {
            QString File;
            QString Answer;
        };
        const TCase Cases[] = {
            {Folder, "File " + Folder + " is a folder, not a scheme file"},
            {Pipe, "File " + Pipe + " is not a regular file"},
            {Garbage, "\" \" not found in \\x01\\x02\\xFF" + QString(197, 'x') + "…"},
        };
        for (const TCase& K : Cases) {
            TFileCommands C;
            C.ChooseOpenFile = [&] { return K.File; };
            QString Text;
            OnModal([&](QWidget*) {
                Text = W.Memo1->toPlainText();
                W.BitBtn1->click();
            });
            C.OpenActionExecute();
            QCOMPARE(Text, "Ошибка загрузки схемы из файла " + K.File + ": " + K.Answer);
        }
    }

    void LoadProgressChangesAtMostEveryTenthOfASecond() {
        QTemporaryDir Dir;
        const QString File = Dir.filePath("many.kvo");
        {
            QFile F(File);
            QVERIFY(F.open(QIODevice::WriteOnly));
            QByteArray Text = "Kelvo\r\n2.0\r\n1000\r\n";
            for (int I = 0; I < 1000; ++I)
                Text += "Not \"\": x=1; y=2; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1)\r\n";
            F.write(Text);
        }
        // The progress is reported every 100 elements; the clock moves 30 ms between reports.
        int64_t Now = 0;
        QStringList Status;
        TFileCommands C;
        C.LoadClock = [&] { return Now += 30; };
        C.ShowStatus = [&](const QString& S) { Status << S; };
        QCOMPARE(C.LoadFile(File), QString("Ok"));
        // Then the whole count, which the paced reports skipped.
        QCOMPARE(Status, (QStringList{"Загружено элементов: 100", "Загружено элементов: 500",
                                      "Загружено элементов: 900", "Загружено элементов: 1000"}));
        QCOMPARE(Scheme.size(), size_t{1000});
    }
};

QTEST_MAIN(ErrorMessageTest)
#include "error_message_test.moc"
