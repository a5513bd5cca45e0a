// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/elements/keyboard.h"
#include "core/elements/switch.h"

namespace kelvo {

TKeybForm::TKeybForm(QWidget* Parent) : TElementForm(tr("Клавиатура"), Parent) {
    StringGrid1 = Child<QTableWidget>("StringGrid1", 16, 2);
    StringGrid1->setHorizontalHeaderLabels({tr("Клавиша"), tr("Надпись")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    for (int I = 0; I < 16; ++I) {
        auto* Key = new QTableWidgetItem(QString::fromStdString(HexDigit(I)));
        Key->setFlags(Key->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(I, 0, Key);
        StringGrid1->setItem(I, 1, new QTableWidgetItem);
    }
    auto* L = new QVBoxLayout(this);
    L->addWidget(StringGrid1);
    L->addLayout(ButtonRow(OkBtn, BitBtn2, "OkBtn", "BitBtn2"));
    resize(260, 480);
    ShowMessage = [this](const QString& S) { QMessageBox::information(this, tr("Клавиатура"), S); };
}

int TKeybForm::Execute(int32_t ItemNum) {
    auto* K = Open<TKeyb>(ItemNum);
    if (!K) return QDialog::Rejected;
    for (int I = 0; I < 16; ++I)
        StringGrid1->item(I, 1)->setText(QString::fromStdString(K->KeyNames[I]));
    return exec();
}

void TKeybForm::OkBtnClick() {
    // "#" and ";" delimit the labels in the record.
    for (int I = 0; I < 16; ++I) {
        QString S = StringGrid1->item(I, 1)->text();
        const char* Refused = S.contains('#') ? QT_TR_NOOP("Символ \"#\" зарезервирован!")
                              : S.contains(';') ? QT_TR_NOOP("Символ \";\" зарезервирован!")
                                                : nullptr;
        if (Refused) {
            ShowMessage(tr(Refused));
            return;
        }
        if (!TextAccepted(S, QString(), tr("Надпись клавиши"))) return;
        // The record drops blanks before the first label.
        if (I == 0 && S.startsWith(' ')) {
            ShowMessage(tr("Надпись клавиши 0 не может начинаться с пробела"));

            return;
        }
    }
    if (auto* K = Element<TKeyb>())
        for (int I = 0; I < 16; ++I)
            K->KeyNames[I] = StringGrid1->item(I, 1)->text().toStdString();
    accept();
}

} // namespace kelvo
