// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "batch_mode.h"
#include "support/log_files.h"

namespace kelvo {

TErrorMessage* ErrorMessage = nullptr;

TErrorMessage::TErrorMessage(QWidget* Parent) : QDialog(Parent) {
    setObjectName("ErrorMessage");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    auto* L = new QVBoxLayout(this);
    L->addWidget(Memo1, 1);
    L->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    resize(320, 240);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Enter closes the window whichever control has the focus.
    Memo1->installEventFilter(this);
    BitBtn1->installEventFilter(this);
    if (!ErrorMessage) ErrorMessage = this;
}

TErrorMessage::~TErrorMessage() {
    if (ErrorMessage == this) ErrorMessage = nullptr;
}

void TErrorMessage::Display(const QString& S, TModal, TStopTimers) {
    if (OnScreen) {
        Memo1->setPlainText(Memo1->toPlainText() + "\n-------------\n" + S);
        return;
    }
    Memo1->setPlainText(S);
    IsModal = true;
    // A one-line message gets a small box over the window it concerns, wide enough for its
    // caption and text; a long report the full window.
    const QFontMetrics M(font());
    const int TitleRoom = M.horizontalAdvance(windowTitle()) + 140;
    if (!S.contains('\n') && S.size() <= 160) {
        const int W = std::clamp(std::max(TitleRoom, M.horizontalAdvance(S) + 60), 280, 640);
        const int Lines = M.horizontalAdvance(S) / (W - 40) + 1;
        resize(W, M.lineSpacing() * Lines + BitBtn1->sizeHint().height() + 60);
    } else {
        resize(std::max(320, TitleRoom), 240);
    }
    if (QWidget* Over = QApplication::activeWindow(); Over && Over != this) {
        const QRect G = Over->frameGeometry();
        move(G.center() - QPoint(width() / 2, height() / 2));
    }
    exec();
}

void TErrorMessage::done(int R) {
    Closing = true;
    OnScreen = false;
    QDialog::done(R);
}

void TErrorMessage::showEvent(QShowEvent* E) {
    OnScreen = true;
    QDialog::showEvent(E);
}

bool TErrorMessage::eventFilter(QObject* O, QEvent* E) {
    if (E->type() == QEvent::KeyPress) {
        int K = static_cast<QKeyEvent*>(E)->key();
        if (K == Qt::Key_Return || K == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(O, E);
}

TErrorMessage& ErrorMessageWindow() {
    if (!ErrorMessage) new TErrorMessage(); // registers itself; lives for the rest of the run
    return *ErrorMessage;
}

void ShowError(const QString& ErrorText, TModal Modal, TStopTimers StopTimers) {
    if (BatchMode())
        return BatchReport(QCoreApplication::translate("TErrorMessage", "Ошибка").toStdString(),
                           ErrorText.toStdString());
    WriteToLog(1, "!!!Error!!! " + ErrorText.toStdString(), 0);
    TErrorMessage& W = ErrorMessageWindow();
    W.setWindowTitle(QCoreApplication::translate("TErrorMessage", "Ошибка"));
    W.Display(ErrorText, Modal, StopTimers);
}

void ShowProblem(QWidget* Parent, const QString& Text, const QString& Details) {
    if (!Details.isEmpty()) WriteToLog(1, "!!!Error!!! " + (Text + ": " + Details).toStdString(), 0);
    if (BatchMode())
        return BatchReport(QCoreApplication::translate("TErrorMessage", "Предупреждение").toStdString(),
                           (Text + ": " + Details).toStdString(), false);
    QDialog Box(Parent ? Parent->window() : nullptr);
    Box.setObjectName("ProblemBox");
    Box.setWindowTitle(QCoreApplication::translate("TErrorMessage", "Предупреждение"));
    auto* Label = new QLabel(Text, &Box);
    Label->setObjectName("ProblemText");
    Label->setWordWrap(true);
    auto* More = new QPushButton(QCoreApplication::translate("TErrorMessage", "Подробнее"), &Box);
    More->setObjectName("MoreBtn");
    More->setCheckable(true);
    More->setVisible(!Details.isEmpty());
    auto* Ok = new QPushButton(QStringLiteral("OK"), &Box);
    Ok->setObjectName("OkBtn");
    Ok->setDefault(true);
    auto* Memo = new QPlainTextEdit(Details, &Box);
    Memo->setObjectName("DetailsMemo");
    Memo->setReadOnly(true);
    Memo->setVisible(false);
    auto* Row = new QHBoxLayout;
    Row->addWidget(More);
    Row->addStretch();
    Row->addWidget(Ok);
    auto* L = new QVBoxLayout(&Box);
    L->addWidget(Label);
    L->addLayout(Row);
    L->addWidget(Memo, 1);
    L->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(More, &QPushButton::toggled, Memo, &QWidget::setVisible);
    QObject::connect(Ok, &QPushButton::clicked, &Box, &QDialog::accept);
    Box.exec();
}

void ShowAlert(const QString& AlertText) {
    if (BatchMode())
        return BatchReport(QCoreApplication::translate("TErrorMessage", "Предупреждение").toStdString(),
                           AlertText.toStdString(), false);
    TErrorMessage& W = ErrorMessageWindow();
    W.setWindowTitle(QCoreApplication::translate("TErrorMessage", "Предупреждение"));
    W.Display(AlertText, emModal, emNoStopTimers);
}

namespace {

QMessageBox::Icon IconOf(TMsgDlgType T) {
    switch (T) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

int Ask(const QString& Caption, const QString& Message, TMsgDlgType MsgType, TDefaultButton DefaultButton,
        bool WithCancel) {
    if (DefaultButton != btnYes && DefaultButton != btnNo && !(WithCancel && DefaultButton == btnCancel)) {
        ShowError(QCoreApplication::translate("TErrorMessage", "Неизвестная кнопка"), emModal,
                  emNoStopTimers);
        return mrNone;
    }
    if (BatchMode()) {
        // Nobody to ask: the default answer, and the question on record.
        BatchReport(Caption.toStdString(), Message.toStdString(), false);
        return DefaultButton == btnYes ? mrYes : DefaultButton == btnNo ? mrNo : mrCancel;
    }
    QMessageBox Box(IconOf(MsgType), Caption, Message, QMessageBox::NoButton, QApplication::activeWindow());
    Box.setObjectName("QuestionBox");
    // One role for all: the button box keeps buttons of a role in the order they were added,
    // whereas yes/no/reject roles are rearranged by some platform layouts.
    QPushButton* Yes =
        Box.addButton(QCoreApplication::translate("TErrorMessage", "Да"), QMessageBox::ActionRole);
    QPushButton* No =
        Box.addButton(QCoreApplication::translate("TErrorMessage", "Нет"), QMessageBox::ActionRole);
    QPushButton* Cancel = WithCancel ? Box.addButton(QCoreApplication::translate("TErrorMessage", "Отмена"),
                                                     QMessageBox::ActionRole)
                                     : nullptr;
    Box.setDefaultButton(DefaultButton == btnYes ? Yes : DefaultButton == btnNo ? No : Cancel);
    // Wide enough that the window manager need not cut the caption.
    Box.setStyleSheet(QStringLiteral("QLabel { min-width: %1px; }")
                          .arg(QFontMetrics(Box.font()).horizontalAdvance(Caption) + 80));
    Box.setEscapeButton(WithCancel ? Cancel : No);
    Box.exec();
    QAbstractButton* Clicked = Box.clickedButton();
    if (Clicked == Yes) return mrYes;
    if (Clicked == No) return mrNo;
    if (WithCancel) return mrCancel;
    return mrNo;
}

} // namespace

int AskYesNo(const QString& Caption, const QString& Message, TMsgDlgType MsgType,
             TDefaultButton DefaultButton) {
    return Ask(Caption, Message, MsgType, DefaultButton, false);
}

int AskYesNoCancel(const QString& Caption, const QString& Message, TMsgDlgType MsgType,
                   TDefaultButton DefaultButton) {
    return Ask(Caption, Message, MsgType, DefaultButton, true);
}

int TQtQuestionDialogs::AskYesNo(const std::string& Caption, const std::string& Message, TMsgDlgType MsgType,
                                 TDefaultButton DefaultButton) {
    return kelvo::AskYesNo(QString::fromStdString(Caption), QString::fromStdString(Message), MsgType,
                           DefaultButton);
}

} // namespace kelvo
