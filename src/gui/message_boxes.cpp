// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_boxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

#include "batch_mode.h"

namespace kelvo {

void TQtDialogs::ShowError(const std::string& S) {
    if (BatchMode())
        return BatchReport(QCoreApplication::translate("MessageBoxes", "Ошибка").toStdString(), S);
    QMessageBox Box(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Ошибка"),
                    QString::fromStdString(S), QMessageBox::Ok, Parent);
    Box.setObjectName("ErrorBox");
    Box.exec();
}

int TQtDialogs::YesNo(const std::string& S) {
    if (BatchMode()) {
        BatchReport(QCoreApplication::translate("MessageBoxes", "Вопрос").toStdString(), S, false);
        return mrNo;
    }
    QMessageBox Box(QMessageBox::Question, QCoreApplication::translate("MessageBoxes", "Вопрос"),
                    QString::fromStdString(S), QMessageBox::Yes | QMessageBox::No, Parent);
    Box.setObjectName("QuestionBox");
    Box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("MessageBoxes", "Да"));
    Box.button(QMessageBox::No)->setText(QCoreApplication::translate("MessageBoxes", "Нет"));
    return Box.exec() == QMessageBox::Yes ? mrYes : mrNo;
}

} // namespace kelvo
