// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>
#include <QtTest>

#include <set>

#include "core/elements/connector.h"
#include "core/elements/gates.h"
#include "core/model/scheme.h"
#include "gui/about_form.h"
#include "gui/items_list.h"
#include "support/app_version.h"

using namespace kelvo;

class AboutItemsTest : public QObject {
    Q_OBJECT

    static QString Shown(TAboutForm& F) { return F.Memo1->toPlainText(); }
    static void Open(TAboutForm& F) {
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.hide();
    }

  private slots:
    void TitleCarriesTheFourPartVersion() {
        TAboutForm F;
        QCOMPARE(F.windowTitle(), QString("О программе"));
        QCOMPARE(F.Label1->text(), QString::fromStdString("Kelvo " + AppVersionString()));
        QCOMPARE(F.Label4->text(), QString("Мудрые мысли"));
        QVERIFY(F.LicenseLabel->text().contains("GPL-3.0-or-later"));
        QVERIFY(F.minimumWidth() == 373 && F.minimumHeight() == 327);
    }

    void EveryQuotationOnceBeforeAnyTwice() {
        TAboutForm F;
        std::set<QString> Seen;
        for (int I = 0; I < WordsCount; ++I) {
            Open(F);
            Seen.insert(Shown(F));
        }
        QCOMPARE(Seen.size(), size_t(WordsCount));
        Open(F);
        QVERIFY(Seen.count(Shown(F)) == 1);
        for (int32_t C : F.ShowCounters)
            QVERIFY(C >= 1 && C <= 2);
    }

    void ArrowsWalkTheHistory() {
        TAboutForm F;
        Open(F); // position 0
        std::vector<QString> Screens{Shown(F)};
        auto Click = [&](TClickLabel* L) {
            QTest::mouseClick(L, Qt::LeftButton);
            Screens.push_back(Shown(F));
        };
        for (int I = 0; I < 3; ++I)
            Click(F.Image2);
        Click(F.Image1);
        Click(F.Image1);
        Click(F.Image2);
        QCOMPARE(F.History.size(), size_t(4));
        std::vector<int> Expected{0, 1, 2, 3, 2, 1, 2};
        for (size_t K = 0; K < Expected.size(); ++K)
            QCOMPARE(Screens[K], QString::fromUtf8(Words[F.History[Expected[K]]]));
        // Back on the first quotation of an opening does nothing.
        Open(F);
        QString First = Shown(F);
        QTest::mouseClick(F.Image1, Qt::LeftButton);
        QCOMPARE(Shown(F), First);
        QCOMPARE(F.HistoryPointer, 0);
    }

    void LinksOpenTheirAddress() {
        TAboutForm F;
        QString Opened;
        F.OpenUrl = [&](const QString& U) { Opened = U; };
        QTest::mouseClick(F.Label5, Qt::LeftButton);
        QCOMPARE(Opened, F.Label5->text());
        QVERIFY(Opened.startsWith("https://"));
    }

    void ItemsListShowsRecordsWithTheirLayers() {
        DeleteScheme();
        {
            TItemsList L;
            L.show();
            QVERIFY(QTest::qWaitForWindowExposed(&L));
            QCOMPARE(L.Memo1->toPlainText(), QString());
            L.hide();
        }
        int32_t G = AddItem(std::make_unique<TNot>(""));
        Scheme[G]->SetX(20);
        Scheme[G]->SetY(30);
        AddItem(std::make_unique<TConnector>(""));
        TItemsList L;
        QCOMPARE(L.windowTitle(), QString("Элементы схемы"));
        L.show();
        QVERIFY(QTest::qWaitForWindowExposed(&L));
        QStringList Lines = L.Memo1->toPlainText().split('\n');
        QCOMPARE(Lines.size(), 2);
        QCOMPARE(Lines[0],
                 QString("0: Not \"\": x=20; y=30; Inputs:(\"\", 0, -1, -1); Outputs:(\"\", 0, -1, -1); "
                         "Layer=0; Number=0"));
        QVERIFY(Lines[1].startsWith("1: Connector \"\": "));
        QVERIFY(Lines[1].endsWith("; Layer=1; Number=0"));
        DeleteScheme();
    }
};

QTEST_MAIN(AboutItemsTest)
#include "about_items_test.moc"
