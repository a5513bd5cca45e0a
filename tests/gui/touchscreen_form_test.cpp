// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "core/elements/touchscreen.h"
#include "display_form_helpers.h"
#include "gui/forms/touchscreen_form.h"

using namespace kelvo;
using namespace kelvo::test;

class TouchScreenFormTest : public QObject {
    Q_OBJECT

    static void Type(QSpinBox* E, const QString& Text) {
        E->selectAll();
        QTest::keyClicks(E, Text);
    }

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void PlacingBuildsTheChosenGrid() {
        int32_t I = AddItem(std::make_unique<TTouchScreen>());
        TTouchScreenForm F;
        int Rows = 0, Cols = 0;
        QString Caption, RowsLabel, ColsLabel;
        WhenModal([&](QDialog* D) {
            Caption = D->windowTitle();
            RowsLabel = D->findChild<QLabel*>("Label1")->text();
            ColsLabel = D->findChild<QLabel*>("Label3")->text();
            auto* R = D->findChild<QSpinBox*>("RowsEdit");
            auto* C = D->findChild<QSpinBox*>("ColsEdit");
            Rows = R->value();
            Cols = C->value();
            Type(R, "3");
            Type(C, "5");
            D->findChild<QLineEdit*>("NameEdit")->setText("экран");
            Click(D, "OkBtn");
        });
        QVERIFY(F.ExecuteAndBuild(I));
        QCOMPARE(Caption, QString("Тачскрин"));
        QCOMPARE(RowsLabel, QString("Строк"));
        QCOMPARE(ColsLabel, QString("Столбцов"));
        QCOMPARE(Rows, 8);
        QCOMPARE(Cols, 8);
        auto& T = static_cast<TTouchScreen&>(*Scheme[0]);
        QCOMPARE(T.Rows, 3);
        QCOMPARE(T.Cols, 5);
        QCOMPARE(T.Outputs.size(), size_t(15));
        QCOMPARE(T.ItemName, std::string("экран"));
    }

    void CountsBelowOneJumpBackToOne() {
        int32_t I = AddItem(std::make_unique<TTouchScreen>());
        TTouchScreenForm F;
        WhenModal([&](QDialog* D) {
            Type(D->findChild<QSpinBox*>("RowsEdit"), "0");
            Type(D->findChild<QSpinBox*>("ColsEdit"), "00");
            Click(D, "OkBtn");
        });
        QVERIFY(F.Execute(I, 4, 6));
        QCOMPARE(F.RowsEdit->value(), 1);
        QCOMPARE(F.ColsEdit->value(), 1);
        QCOMPARE(F.RowsEdit->minimum(), 1);
    }

    void CountsStopAtTheGridLimit() {
        int32_t I = AddItem(std::make_unique<TTouchScreen>());
        TTouchScreenForm F;
        WhenModal([&](QDialog* D) {
            Type(D->findChild<QSpinBox*>("RowsEdit"), "100000");
            Type(D->findChild<QSpinBox*>("ColsEdit"), "5");
            Click(D, "OkBtn");
        });
        QVERIFY(F.ExecuteAndBuild(I));
        auto& T = static_cast<TTouchScreen&>(*Scheme[0]);
        QVERIFY(T.Rows >= 1 && T.Rows <= MaxTouchScreenSide);
        QCOMPARE(T.Outputs.size(), size_t(T.Rows) * 5);
    }

    void QuoteInTheNameKeepsTheDialogOpen() {
        int32_t I = AddItem(std::make_unique<TTouchScreen>("ts"));
        TRecordedDialogs Errors;
        TTouchScreenForm F;
        bool OpenAfterError = false;
        WhenModal([&](QDialog* D) {
            auto* E = D->findChild<QLineEdit*>("NameEdit");
            E->setText("\"");
            Click(D, "OkBtn");
            OpenAfterError = D->isVisible();
            Click(D, "CancelBtn");
        });
        QVERIFY(!F.ExecuteAndBuild(I));
        QVERIFY(OpenAfterError);
        QCOMPARE(Errors.Errors, std::vector<std::string>{"Имя не должно содержать кавычек"});
        auto& T = static_cast<TTouchScreen&>(*Scheme[0]);
        QCOMPARE(T.ItemName, std::string("ts"));
        QVERIFY(T.Outputs.empty()); // cancelled: nothing built
    }
};

QTEST_MAIN(TouchScreenFormTest)
#include "touchscreen_form_test.moc"
