// SPDX-License-Identifier: GPL-3.0-or-later
#include "task_commands.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/document.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/task.h"
#include "core/simulation/test_vectors.h"
#include "gui/error_message.h"
#include "gui/grade_works_form.h"
#include "gui/main_window.h"
#include "gui/test_vectors_form.h"

namespace kelvo {

namespace {

std::vector<int32_t> SelectedIndices() {
    std::vector<int32_t> L;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Selected) L.push_back(static_cast<int32_t>(I));
    return L;
}

QAction* InsertAfter(QMenu* Menu, const char* After, QAction* A) {
    const QList<QAction*> List = Menu->actions();
    for (qsizetype I = 0; I + 1 < List.size(); ++I)
        if (List[I]->objectName() == QLatin1String(After)) {
            Menu->insertAction(List[I + 1], A);
            return A;
        }
    Menu->addAction(A);
    return A;
}

} // namespace

TTaskTextDialog::TTaskTextDialog(QWidget* Parent) : QDialog(Parent) {
    setObjectName("TaskTextDialog");
    setWindowTitle(tr("Задание"));
    resize(560, 420);
    auto* Column = new QVBoxLayout(this);
    Column->addWidget(new QLabel(tr("Текст задания, который увидит ученик:"), this));
    TaskTextEdit = new QPlainTextEdit(this);
    TaskTextEdit->setObjectName("TaskTextEdit");
    Column->addWidget(TaskTextEdit, 2);
    Column->addWidget(
        new QLabel(tr("Открытые строки проверки (необязательно): таблица проверки, первая строка — "
                      "имена входов и выходов"),
                   this));
    PublicRowsEdit = new QPlainTextEdit(this);
    PublicRowsEdit->setObjectName("PublicRowsEdit");
    Column->addWidget(PublicRowsEdit, 1);
    ErrorLabel = new QLabel(this);
    ErrorLabel->setObjectName("ErrorLabel");
    ErrorLabel->setWordWrap(true);
    ErrorLabel->setStyleSheet("color: #a00");
    Column->addWidget(ErrorLabel);
    Column->addWidget(
        new QLabel(tr("Закреплённые элементы (Правка → Закрепить) ученик не сможет двигать и удалять; "
                      "если ничего не закреплено, закрепляются именованные входы и выходы."),
                   this));
    auto* Buttons = new QDialogButtonBox(this);
    OkBtn = Buttons->addButton(tr("Сохранить…"), QDialogButtonBox::AcceptRole);
    OkBtn->setObjectName("OkBtn");
    CancelBtn = Buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName("CancelBtn");
    Column->addWidget(Buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TTaskTextDialog::Check);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTaskTextDialog::Check() {
    const std::string Rows = PublicRowsEdit->toPlainText().trimmed().toStdString();
    if (!Rows.empty()) {
        TVectorTable Table;
        std::string R = ParseVectorTable(Rows, Table);
        if (R == "Ok") R = BindVectorTable(Table);
        if (R != "Ok") {
            ErrorLabel->setText(tr("Строки проверки не подходят к схеме: ") + QString::fromStdString(R));
            return;
        }
    }
    accept();
}

bool TTaskTextDialog::Execute(TTask& Task) {
    TaskTextEdit->setPlainText(QString::fromStdString(Task.Text));
    PublicRowsEdit->setPlainText(QString::fromStdString(Task.PublicRows));
    ErrorLabel->clear();
    if (exec() != QDialog::Accepted) return false;
    Task.Text = TaskTextEdit->toPlainText().toStdString();
    const QString Rows = PublicRowsEdit->toPlainText().trimmed();
    Task.PublicRows = Rows.isEmpty() ? std::string() : Rows.toStdString() + "\n";
    Task.Present = true;
    return true;
}

TTaskForm::TTaskForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("TaskForm");
    setWindowTitle(tr("Задание"));
    resize(480, 300);
    auto* Column = new QVBoxLayout(this);
    TaskText = new QPlainTextEdit(this);
    TaskText->setObjectName("TaskText");
    TaskText->setReadOnly(true);
    Column->addWidget(TaskText, 1);
    auto* Buttons = new QHBoxLayout;
    CheckBtn = new QPushButton(tr("Проверить задание"), this);
    CheckBtn->setObjectName("CheckBtn");
    CloseBtn = new QPushButton(tr("Закрыть"), this);
    CloseBtn->setObjectName("CloseBtn");
    Buttons->addWidget(CheckBtn);
    Buttons->addStretch(1);
    Buttons->addWidget(CloseBtn);
    Column->addLayout(Buttons);
    connect(CheckBtn, &QPushButton::clicked, this, [this] {
        if (OnCheck) OnCheck();
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::hide);
}

void TTaskForm::ShowTask() {
    const TTask& T = CurrentDocument().Task;
    TaskText->setPlainText(T.Text.empty() ? tr("Текст задания не задан.") : QString::fromStdString(T.Text));
    CheckBtn->setEnabled(!T.PublicRows.empty());
    show();
    raise();
}

TTaskCommands::TTaskCommands(TMainForm* Main, QMenu* FileMenu, QMenu* EditMenu, QMenu* SimulationMenu,
                             QMenu* HelpMenu, TTestVectorsForm* Rows)
    : QObject(Main), FMain(Main), FRows(Rows) {
    auto Make = [Main, this](const char* Name, const QString& Caption, const QString& Hint,
                             void (TTaskCommands::*Handler)()) {
        auto* A = new QAction(Caption, Main);
        A->setObjectName(Name);
        A->setStatusTip(Hint);
        Main->addAction(A);
        connect(A, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        return A;
    };
    SaveAsTaskAction =
        Make("SaveAsTaskAction", tr("Сохранить как задание…"),
             tr("Сохранить схему как задание для учеников: текст задания и закреплённые элементы"),
             &TTaskCommands::SaveAsTaskActionExecute);
    GradeWorksAction = Make("GradeWorksAction", tr("Проверить работы…"),
                            tr("Проверить папку работ учеников по таблице проверки"),
                            &TTaskCommands::GradeWorksActionExecute);
    FixAction =
        Make("FixAction", tr("Закрепить"),
             tr("Закрепить выделенные элементы задания: ученик сможет только подключать к ним провода"),
             &TTaskCommands::FixActionExecute);
    CheckTaskAction =
        Make("CheckTaskAction", tr("Проверить задание"), tr("Проверить схему по открытым строкам задания"),
             &TTaskCommands::CheckTaskActionExecute);
    TaskTextAction = Make("TaskTextAction", tr("Задание"), tr("Показать текст задания"),
                          &TTaskCommands::TaskTextActionExecute);
    InsertAfter(FileMenu, "SaveAsAction", SaveAsTaskAction);
    InsertAfter(FileMenu, "SaveAsTaskAction", GradeWorksAction);
    EditMenu->addSeparator();
    EditMenu->addAction(FixAction);
    SimulationMenu->addAction(CheckTaskAction);
    HelpMenu->insertAction(HelpMenu->actions().value(0), TaskTextAction);
    connect(EditMenu, &QMenu::aboutToShow, this, &TTaskCommands::UpdateActions);
    connect(SimulationMenu, &QMenu::aboutToShow, this, &TTaskCommands::UpdateActions);
    connect(HelpMenu, &QMenu::aboutToShow, this, &TTaskCommands::UpdateActions);

    TaskTextDialog = new TTaskTextDialog(Main);
    TaskForm = new TTaskForm(Main);
    TaskForm->OnCheck = [this] { CheckTaskActionExecute(); };
    GradeWorksForm = new TGradeWorksForm(Main);
    GradeWorksForm->OpenWork = [Main](const QString& Work, const QString& Table, int32_t Line) {
        OpenWorkAtRow(*Main, Work, Table, Line);
    };
    UpdateActions();
}

void TTaskCommands::UpdateActions() {
    const std::vector<int32_t> Selected = SelectedIndices();
    const bool AllFixed = !Selected.empty() && std::all_of(Selected.begin(), Selected.end(),
                                                           [](int32_t I) { return Scheme[I]->Fixed; });
    FixAction->setText(AllFixed ? tr("Открепить") : tr("Закрепить"));
    FixAction->setEnabled(Mode != Simulate && !Selected.empty());
    const TTask& T = CurrentDocument().Task;
    TaskTextAction->setEnabled(T.Present);
    CheckTaskAction->setEnabled(T.Present && !T.PublicRows.empty());
}

void TTaskCommands::SaveAsTaskActionExecute() {
    TTask Task = CurrentDocument().Task;
    if (!TaskTextDialog->Execute(Task)) return;
    CurrentDocument().Task = Task;
    if (FixedElements().empty()) SetFixed(NamedInputsAndOutputs(), true);
    TEdit::MarkChanged();
    FMain->FileCommands.DoSaveAsAction();
    UpdateActions();
    FMain->RepaintView();
}

void TTaskCommands::FixActionExecute() {
    if (Mode == Simulate) {
        ShowAlert(tr("Сначала нужно остановить эмуляцию"));
        return;
    }
    const std::vector<int32_t> Selected = SelectedIndices();
    if (Selected.empty()) return;
    const bool AllFixed =
        std::all_of(Selected.begin(), Selected.end(), [](int32_t I) { return Scheme[I]->Fixed; });
    const int32_t N = SetFixed(Selected, !AllFixed);
    TEdit::MarkChanged();
    FMain->ShowStatusText(
        (AllFixed ? tr("Откреплено элементов: ") : tr("Закреплено элементов: ")).toStdString() +
        std::to_string(N));
    UpdateActions();
    FMain->RepaintView();
}

void TTaskCommands::CheckTaskActionExecute() {
    if (Mode == Simulate) {
        ShowAlert(tr("Сначала нужно остановить эмуляцию"));
        return;
    }
    const TTask& T = CurrentDocument().Task;
    if (T.PublicRows.empty()) {
        ShowAlert(tr("В задании нет строк проверки"));
        return;
    }
    TTestVectorsForm* Form = FRows;
    const QString R = Form->RunText(T.PublicRows, tr("Проверка задания"));
    if (R != "Ok") return ShowError(R, emModal, emNoStopTimers);
    if (!Form->isVisible()) Form->exec();
}

void TTaskCommands::TaskTextActionExecute() {
    TaskForm->ShowTask();
}

void TTaskCommands::GradeWorksActionExecute() {
    GradeWorksForm->show();
    GradeWorksForm->raise();
}

void TTaskCommands::SchemeReplaced() {
    if (CurrentDocument().Task.Present && !CurrentDocument().Task.Text.empty())
        TaskForm->ShowTask();
    else
        TaskForm->hide();
    UpdateActions();
}

} // namespace kelvo
