// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

#include "core/elements/keyboard.h"
#include "core/model/editor_state.h"
#include "gui/forms/keyboard_form.h"
#include "source_forms_support.h"

using namespace kelvo;

class KeyboardFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { test::ResetEditor(); }
    void cleanup() { test::ResetEditor(); }

    void GridShowsKeysAndLabels() {
        AddItem(std::make_unique<TKeyb>(""));
        auto& K = static_cast<TKeyb&>(*Scheme[0]);
        K.KeyNames[10] = "Ввод";
        TKeybForm Form;
        QCOMPARE(Form.windowTitle(), QString("Клавиатура"));
        QTableWidget* G = Form.StringGrid1;
        QCOMPARE(G->horizontalHeaderItem(0)->text(), QString("Клавиша"));
        QCOMPARE(G->horizontalHeaderItem(1)->text(), QString("Надпись"));
        QStringList Keys, Labels;
        bool KeysEditable = false;
        test::WhileOpen(
            Form,
            [&] {
                for (int I = 0; I < G->rowCount(); ++I) {
                    Keys << G->item(I, 0)->text();
                    Labels << G->item(I, 1)->text();
                    KeysEditable = KeysEditable || (G->item(I, 0)->flags() & Qt::ItemIsEditable);
                }
                QTest::mouseClick(Form.BitBtn2, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(Keys.join(","), QString("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F"));
        QCOMPARE(Labels.join(","), QString("0,1,2,3,4,5,6,7,8,9,Ввод,B,C,D,E,F"));
        QVERIFY(!KeysEditable);
    }

    void ReservedCharactersKeepTheDialogOpen() {
        AddItem(std::make_unique<TKeyb>(""));
        auto& K = static_cast<TKeyb&>(*Scheme[0]);
        TKeybForm Form;
        QStringList Messages;
        Form.ShowMessage = [&](const QString& S) { Messages << S; };
        bool OpenAfterHash = false, OpenAfterSemicolon = false;
        int R = test::WhileOpen(
            Form,
            [&] {
                Form.StringGrid1->item(1, 1)->setText("ok");
                Form.StringGrid1->item(3, 1)->setText("a#b");
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
                OpenAfterHash = Form.isVisible();
                Form.StringGrid1->item(3, 1)->setText("c");
                Form.StringGrid1->item(15, 1)->setText("x;y");
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
                OpenAfterSemicolon = Form.isVisible();
                Form.StringGrid1->item(15, 1)->setText("Стоп");
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QVERIFY(OpenAfterHash);
        QVERIFY(OpenAfterSemicolon);
        QCOMPARE(Messages, QStringList({"Символ \"#\" зарезервирован!", "Символ \";\" зарезервирован!"}));
        QCOMPARE(R, int(QDialog::Accepted));
        QCOMPARE(K.KeyNames[1], std::string("ok"));
        QCOMPARE(K.KeyNames[3], std::string("c"));
        QCOMPARE(K.KeyNames[15], std::string("Стоп"));
        QCOMPARE(K.KeyNames[4], std::string("4"));
    }

    void RefusedLabelsAreNotStored() {
        AddItem(std::make_unique<TKeyb>(""));
        auto& K = static_cast<TKeyb&>(*Scheme[0]);
        TKeybForm Form;
        Form.ShowMessage = [](const QString&) {};
        test::WhileOpen(
            Form,
            [&] {
                Form.StringGrid1->item(0, 1)->setText("first");
                Form.StringGrid1->item(9, 1)->setText("#");
                QTest::mouseClick(Form.OkBtn, Qt::LeftButton);
            },
            [&] { return Form.Execute(0); });
        QCOMPARE(K.KeyNames[0], std::string("0"));
    }
};

QTEST_MAIN(KeyboardFormTest)
#include "keyboard_form_test.moc"
