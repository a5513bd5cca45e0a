// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_text_form.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelvo {

THelpTextForm::THelpTextForm(const QString& Caption, const QString& Text, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(Caption);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(Text);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(Memo1);
    resize(420, 260);
}

int THelpTextForm::Execute(int32_t) {
    return exec();
}

} // namespace kelvo
