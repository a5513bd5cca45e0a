#include "keyboard_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/elements/keyboard.h"
#include "core/elements/switch.h"
#include "core/scheme.h"

namespace kelvo {

TKeybForm::TKeybForm(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle("Клавиатура");
    StringGrid1 = new QTableWidget(16, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({"Клавиша", "Надпись"});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    for (int I = 0; I < 16; ++I) {
        auto* Key = new QTableWidgetItem(QString::fromStdString(HexDigit(I)));
        Key->setFlags(Key->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(I, 0, Key);
        StringGrid1->setItem(I, 1, new QTableWidgetItem);
    }
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setDefault(true);
    BitBtn2 = new QPushButton("Отмена", this);
    BitBtn2->setObjectName("BitBtn2");
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OkBtn);
    Buttons->addWidget(BitBtn2);
    auto* L = new QVBoxLayout(this);
    L->addWidget(StringGrid1);
    L->addLayout(Buttons);
    resize(260, 480);
    ShowMessage = [this](const QString& S) { QMessageBox::information(this, QApplication::applicationName(), S); };
    connect(OkBtn, &QPushButton::clicked, this, &TKeybForm::OkBtnClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TKeybForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    auto* K = dynamic_cast<TKeyb*>(ItemAt(Item));
    if (!K) return QDialog::Rejected;
    for (int I = 0; I < 16; ++I) StringGrid1->item(I, 1)->setText(QString::fromStdString(K->KeyNames[I]));
    return exec();
}

void TKeybForm::OkBtnClick() {
    // "#" and ";" delimit the labels in the record.
    for (int I = 0; I < 16; ++I) {
        QString S = StringGrid1->item(I, 1)->text();
        const char* Refused = S.contains('#') ? "Символ \"#\" зарезервирован!"
                              : S.contains(';') ? "Символ \";\" зарезервирован!"
                                                : nullptr;
        if (Refused) {
            ShowMessage(QString::fromUtf8(Refused));
            return;
        }
    }
    if (auto* K = dynamic_cast<TKeyb*>(ItemAt(Item)))
        for (int I = 0; I < 16; ++I) K->KeyNames[I] = StringGrid1->item(I, 1)->text().toStdString();
    accept();
}

} // namespace kelvo
