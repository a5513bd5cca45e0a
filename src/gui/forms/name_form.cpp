// SPDX-License-Identifier: GPL-3.0-or-later
#include "name_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/seams/dialogs.h"

namespace kelvo {

TElementForm::TElementForm(const QString& Caption, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(Caption);
}

QHBoxLayout* TElementForm::ButtonRow(QPushButton*& Ok, QPushButton*& Cancel, const char* OkName,
                                     const char* CancelName) {
    Ok = Child<QPushButton>(OkName, "OK");
    Ok->setDefault(true);
    Cancel = Child<QPushButton>(CancelName, tr("Отмена"));
    connect(Ok, &QPushButton::clicked, this, &TElementForm::OkBtnClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    Row->addWidget(Ok);
    Row->addWidget(Cancel);
    return Row;
}

QVBoxLayout* TElementForm::ButtonColumn(QPushButton*& Ok, QPushButton*& Cancel) {
    delete ButtonRow(Ok, Cancel); // the buttons, without their row
    auto* Column = new QVBoxLayout;
    Column->addWidget(Ok);
    Column->addWidget(Cancel);
    Column->addStretch();
    return Column;
}

QLabel* TElementForm::AddNameField(QBoxLayout* L, const char* LabelName) {
    auto* Label = Child<QLabel>(LabelName, tr("Имя"));
    NameEdit = Child<QLineEdit>("NameEdit");
    L->addWidget(Label);
    L->addWidget(NameEdit);
    return Label;
}

bool TElementForm::NameAccepted() const {
    if (NameEdit->text().contains('"')) {
        ShowError(tr("Имя не должно содержать кавычек").toStdString());
        return false;
    }
    return TextAccepted(NameEdit->text(), QString(), tr("Имя"));
}

bool TElementForm::TextAccepted(const QString& Text, const QString& Reserved, const QString& What) {
    if (Text.contains('\n') || Text.contains('\r')) {
        ShowError(tr("%1 не может содержать переводов строки").arg(What).toStdString());
        return false;
    }
    for (QChar C : Reserved)
        if (Text.contains(C)) {
            ShowError(tr("%1 не может содержать символ \"%2\"").arg(What, C).toStdString());

            return false;
        }
    return true;
}

void TElementForm::WriteName(TItem* E) const {
    if (E) E->ItemName = NameEdit->text().toStdString();
}

TNameForm::TNameForm(const QString& Caption, TKindTest AIsMine, QWidget* Parent, const QString& HelpText)
    : TElementForm(Caption, Parent), IsMine(AIsMine) {
    auto* L = new QVBoxLayout(this);
    if (!HelpText.isEmpty()) {
        Memo1 = Child<QPlainTextEdit>("Memo1");
        Memo1->setReadOnly(true);
        Memo1->setPlainText(HelpText);
        L->addWidget(Memo1);
        resize(420, 260);
    }
    Label2 = AddNameField(L, "Label2");
    L->addLayout(ButtonRow(OkBtn, CancelBtn));
}

TItem* TNameForm::Mine() const {
    TItem* E = ItemAt(Item);
    return IsMine(E) ? E : nullptr;
}

int TNameForm::Execute(int32_t ItemNum) {
    Item = ItemNum;
    TItem* E = Mine();
    if (!E) return QDialog::Rejected;
    NameEdit->setText(QString::fromStdString(E->ItemName));
    return exec();
}

void TNameForm::OkBtnClick() {
    if (!NameAccepted()) return; // stays open, nothing changed
    WriteName(Mine());
    accept();
}

} // namespace kelvo
