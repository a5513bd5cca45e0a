// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include "gui/message_boxes.h"
#include "test_support/modal_driver.h"

using namespace kelvo;

class MessageBoxesTest : public QObject {
    Q_OBJECT

    // Clicks the button with the given text on the next message box that opens.
    static void ClickLater(const QString& ButtonText, QString* Caption, QString* Text) {
        test::WhenModal([=](QDialog* D) {
            auto* Box = qobject_cast<QMessageBox*>(D);
            QVERIFY(Box);
            *Caption = Box->windowTitle();
            *Text = Box->text();
            for (QAbstractButton* B : Box->buttons())
                if (B->text() == ButtonText) {
                    B->click();
                    return;
                }
            Box->reject();
        });
    }

  private slots:
    void YesNoAnswersSixAndSeven() {
        TQtDialogs D;
        QString Caption, Text;
        ClickLater("Да", &Caption, &Text);
        QCOMPARE(D.YesNo("Удалить?"), 6);
        QCOMPARE(Caption, QString("Вопрос"));
        QCOMPARE(Text, QString("Удалить?"));
        ClickLater("Нет", &Caption, &Text);
        QCOMPARE(D.YesNo("Удалить?"), 7);
    }

    void ShowErrorHasItsCaptionAndText() {
        TQtDialogs D;
        QString Caption, Text;
        ClickLater("OK", &Caption, &Text);
        D.ShowError("Неверное значение");
        QCOMPARE(Caption, QString("Ошибка"));
        QCOMPARE(Text, QString("Неверное значение"));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
