// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "batch_mode.h"

namespace kelvo {

void TQtDialogs::ShowError(const std::string& S) {
    if (BatchMode()) return BatchReport("Ошибка", S);
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Ошибка"), QString::fromStdString(S),
                    QMessageBox::Ok, Parent);
    Box.setObjectName("ErrorBox");
    Box.exec();
}

int TQtDialogs::YesNo(const std::string& S) {
    if (BatchMode()) {
        BatchReport("Вопрос", S, false);
        return mrNo;
    }
    QMessageBox Box(QMessageBox::Question, QStringLiteral("Вопрос"), QString::fromStdString(S),
                    QMessageBox::Yes | QMessageBox::No, Parent);
    Box.setObjectName("QuestionBox");
    Box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    Box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    return Box.exec() == QMessageBox::Yes ? mrYes : mrNo;
}

} // namespace kelvo
