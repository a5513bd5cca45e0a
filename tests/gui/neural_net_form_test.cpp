// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTableWidget>

#include "core/elements/neural_net.h"
#include "display_form_helpers.h"
#include "gui/forms/neural_net_form.h"

using namespace kelvo;
using namespace kelvo::test;

class NeuralNetFormTest : public QObject {
    Q_OBJECT

    // Types Text into the neuron-count cell of Row as a user would: open the cell's editor,
    // type, Enter.
    static void Type(QTableWidget* G, int Row, const QString& Text) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors already closed
        G->setCurrentCell(Row, 1);
        QTest::keyClick(G, Qt::Key_F2);
        const QRect Cell = G->visualRect(G->model()->index(Row, 1));
        QLineEdit* Editor = nullptr;
        for (QLineEdit* E : G->viewport()->findChildren<QLineEdit*>())
            if (E->isVisible() && E->geometry().intersects(Cell)) Editor = E;
        QVERIFY(Editor);
        Editor->selectAll();
        QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

  private slots:
    void init() { ResetEditor(); }
    void cleanup() { ResetEditor(); }

    void NewNetOffersThreeRowsAndTakesTheSizes() {
        ResetEditor();
        AddItem(std::make_unique<TNeuralNet>());
        TNeuralNetForm F;
        int Rows = 0;
        QString Layer2, Title;
        WhenModal([&](QDialog* D) {
            auto* G = D->findChild<QTableWidget*>("ConfigurationGrid");
            Rows = G->rowCount();
            Layer2 = G->item(1, 0)->text();
            Title = G->horizontalHeaderItem(1)->text();
            Type(G, 0, "2");
            Type(G, 1, "3");
            Type(G, 2, "1");
            D->findChild<QLineEdit*>("NameEdit")->setText("сеть");
            Click(D, "OkBtn");
            if (D->isVisible()) Click(D, "CancelBtn");
        });
        QVERIFY(F.Execute(0));
        QCOMPARE(Rows, 3);
        QCOMPARE(Layer2, QString("2"));
        QCOMPARE(Title, QString("Нейронов"));
        QCOMPARE(F.Configuration, (TNeuralNetConfiguration{2, 3, 1}));
        QCOMPARE(Scheme[0]->ItemName, std::string("сеть"));
    }

    void BadSizesKeepTheDialogOpen() {
        ResetEditor();
        AddItem(std::make_unique<TNeuralNet>());
        TNeuralNetForm F;
        TRecordedDialogs Errors;
        WhenModal([&](QDialog* D) {
            auto* G = D->findChild<QTableWidget*>("ConfigurationGrid");
            Type(G, 0, "x");
            Type(G, 1, "1");
            Type(G, 2, "1");
            Click(D, "OkBtn");
            G->item(0, 1)->setText("-2");
            Click(D, "OkBtn");
            G->item(0, 1)->setText("2");
            G->setCurrentCell(2, 1);
            QTest::keyClick(G, Qt::Key_Down); // moving below the last row adds a fourth
            Type(G, 3, "1");
            Click(D, "OkBtn");
            Click(D, "CancelBtn");
        });
        QVERIFY(!F.Execute(0));
        QCOMPARE(Errors.Errors,
                 (std::vector<std::string>{"Неверное значение x для слоя 1",
                                           "Неверное значение -2 для слоя 1", "Сеть должна иметь 3 слоя"}));
        QCOMPARE(F.ConfigurationGrid->item(3, 0)->text(), QString("4"));
    }
};

QTEST_MAIN(NeuralNetFormTest)
#include "neural_net_form_test.moc"
