// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>

#include "core/elements/alu.h"
#include "display_form_helpers.h"
#include "gui/forms/alu_form.h"

using namespace kelvo;
using namespace kelvo::test;

class AluFormTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void ShowsTheOperationCodes() {
        ResetEditor();
        int32_t I = AddItem(std::make_unique<TALU>(""));
        const std::string Before = Scheme[0]->AsString();
        TALUForm F;
        QString Caption;
        QStringList Lines;
        bool ReadOnly = false;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            auto* M = D->findChild<QPlainTextEdit*>("Memo1");
            Lines = M->toPlainText().split('\n');
            ReadOnly = M->isReadOnly();
            QTest::keyClick(D, Qt::Key_Escape);
        });
        F.Execute(I);
        QCOMPARE(Caption, QString("АЛУ"));
        QVERIFY(ReadOnly);
        QCOMPARE(Lines.size(), 11);
        QCOMPARE(Lines.first(), QString("Назначение выводов арифметико-логического устройства."));
        QCOMPARE(Lines[4], QString("  0 - сложение"));
        QCOMPARE(Lines[7], QString("  3 - деление"));
        QCOMPARE(Lines.last(), QString("M - признак отрицательного числа"));
        QCOMPARE(Scheme[0]->AsString(), Before);
    }
};

QTEST_MAIN(AluFormTest)
#include "alu_form_test.moc"
