// SPDX-License-Identifier: GPL-3.0-or-later
#include "items_list.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/model/scheme.h"

namespace kelvo {

std::string ItemsListLine(int32_t I) {
    std::string L = std::to_string(I) + ": " + Scheme.at(I)->AsString();
    for (size_t J = 0; J < Layers.size(); ++J)
        for (size_t K = 0; K < Layers[J].size(); ++K)
            if (Layers[J][K] == I) L += "; Layer=" + std::to_string(J) + "; Number=" + std::to_string(K);
    return L;
}

TItemsList::TItemsList(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(tr("Элементы схемы"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(Memo1);
    resize(600, 400);
}

void TItemsList::showEvent(QShowEvent* Event) {
    FormShow();
    QDialog::showEvent(Event);
}

void TItemsList::FormShow() {
    QStringList Lines;
    for (size_t I = 0; I < Scheme.size(); ++I)
        Lines << QString::fromStdString(ItemsListLine(static_cast<int32_t>(I)));
    Memo1->setPlainText(Lines.join('\n'));
}

} // namespace kelvo
