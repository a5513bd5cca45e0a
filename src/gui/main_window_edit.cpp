// SPDX-License-Identifier: GPL-3.0-or-later
// The Правка menu: undo and redo through the history, the clipboard, select all, delete.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/on_off.h"
#include "core/elements/switch.h"
#include "core/elements/touchscreen.h"
#include "core/model/command_stack.h"
#include "core/model/document.h"
#include "core/model/fragment.h"
#include "core/model/scheme.h"
#include "core/model/task.h"
#include "main_window.h"

namespace kelvo {

namespace {

// Each paste of the same fragment lands this many scheme units further right and down.
constexpr double PasteOffset = 20;

// A curved arrow pointing left (undo) or right (redo), drawn so that no image file is needed.
QIcon HistoryImage(bool Redo) {
    QPixmap P(24, 24);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    if (Redo) G.setTransform(QTransform(-1, 0, 0, 1, 24, 0));
    QPainterPath Arc;
    Arc.moveTo(7, 9);
    Arc.cubicTo(20, 6, 24, 20, 12, 20);
    G.setPen(QPen(QColor(30, 60, 140), 2.5, Qt::SolidLine, Qt::RoundCap));
    G.setBrush(Qt::NoBrush);
    G.drawPath(Arc);
    QPainterPath Head;
    Head.moveTo(2, 9);
    Head.lineTo(9, 3);
    Head.lineTo(9, 15);
    Head.closeSubpath();
    G.setPen(Qt::NoPen);
    G.setBrush(QColor(30, 60, 140));
    G.drawPath(Head);
    return QIcon(P);
}

int SelectedCount() {
    int N = 0;
    for (auto& E : Scheme)
        N += E->Selected;
    return N;
}

} // namespace

void TMainForm::CreateEditActions() {
    auto Make = [this](QAction*& A, const char* Name, const QString& Caption, void (TMainForm::*Handler)(),
                       std::initializer_list<QKeySequence> Keys) {
        A = new QAction(Caption, this);
        A->setObjectName(Name);
        A->setShortcuts(QList<QKeySequence>(Keys));
        addAction(A);
        connect(A, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    };
    Make(UndoAction, "UndoAction", tr("Отменить"), &TMainForm::UndoActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Make(RedoAction, "RedoAction", tr("Повторить"), &TMainForm::RedoActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Make(CutAction, "CutAction", tr("Вырезать"), &TMainForm::CutActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_X)});
    Make(CopyAction, "CopyAction", tr("Копировать"), &TMainForm::CopyActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_C)});
    Make(PasteAction, "PasteAction", tr("Вставить"), &TMainForm::PasteActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_V)});
    Make(DuplicateAction, "DuplicateAction", tr("Дублировать"), &TMainForm::DuplicateActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_D)});
    Make(SelectAllAction, "SelectAllAction", tr("Выделить всё"), &TMainForm::SelectAllActionExecute,
         {QKeySequence(Qt::CTRL | Qt::Key_A)});
    Make(PasteHereAction, "PasteHereAction", tr("Вставить"), &TMainForm::PasteHereActionExecute, {});
    PasteHereAction->setVisible(false);
    DeleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    UndoAction->setIcon(HistoryImage(false));
    RedoAction->setIcon(HistoryImage(true));
    // A step made, undone or saved: also by windows that do not repaint this one (training).
    CommandStack.OnChange = [this] {
        UpdateEditActions();
        UpdateCaption();
    };
}

void TMainForm::UpdateEditActions() {
    const bool Editing = Mode != Simulate;
    const QString Undo = QString::fromStdString(CommandStack.UndoCaption());
    const QString Redo = QString::fromStdString(CommandStack.RedoCaption());
    UndoAction->setText(Undo.isEmpty() ? tr("Отменить") : tr("Отменить: %1").arg(Undo));
    RedoAction->setText(Redo.isEmpty() ? tr("Повторить") : tr("Повторить: %1").arg(Redo));
    UndoAction->setToolTip(UndoAction->text());
    RedoAction->setToolTip(RedoAction->text());
    UndoAction->setEnabled(Editing && CommandStack.CanUndo());
    RedoAction->setEnabled(Editing && CommandStack.CanRedo());
    for (QAction* A : {PasteAction, PasteHereAction})
        A->setEnabled(Editing);
    // The commands on the selection need one.
    bool Any = false;
    for (const auto& E : Scheme)
        if (E->Selected) {
            Any = true;
            break;
        }
    for (QAction* A : {CutAction, DuplicateAction, DeleteAction})
        A->setEnabled(Editing && Any);
    CopyAction->setEnabled(Any);
    // Placing waits for the run to stop.
    for (const auto& [Keyword, A] : FKindActions)
        A->setEnabled(Editing);
}

void TMainForm::EditBegins() {
    // An edit already open (a wire being drawn) goes on.
    if (FEdit) return;
    FEdit = std::make_unique<TEdit>("", Mode == Design ? TEdit::Step : TEdit::NoStep);
    FEdit->CheckWith(ViewCanvas());
    // Only a task has fixed elements; a run's presses change sources, fixed or not.
    FFixedBefore = Mode == Design && CurrentDocument().Task.Present ? TakeFixedSnapshot() : TFixedSnapshot{};
}

void TMainForm::KeepFixedElements() {
    const TFixedSnapshot Before = std::move(FFixedBefore);
    FFixedBefore = {};
    if (Before.Empty()) return;
    const std::string Why = FixedChange(Before);
    if (Why.empty()) return;
    CommandStack.Undo();
    CommandStack.DropRedo();
    RestoreFixedMarks(Before);
    AfterHistoryMove();
    ShowAlert(QString::fromStdString(Why));
}

bool TMainForm::RefusedForFixed(const std::string& Verb, int32_t Index) {
    std::vector<int32_t> L;
    if (Index >= 0) {
        L.push_back(Index);
    } else {
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->Selected) L.push_back(static_cast<int32_t>(I));
    }
    const std::string Why = FixedRefusal(L, Verb);
    if (Why.empty()) return false;
    ShowAlert(QString::fromStdString(Why));
    return true;
}

void TMainForm::CommitEdit(const std::string& Caption) {
    if (FEdit) {
        const std::unique_ptr<TEdit> Edit = std::move(FEdit);
        Edit->Commit(Caption);
        KeepFixedElements();
    } else if (CommandStack.IsOpen()) {
        CommandStack.Commit(Caption); // opened on the stack itself
    }
}

void TMainForm::EditEnds(const std::string& Caption) {
    if (FRunStep && !CommandStack.IsOpen()) { // committed by someone else meanwhile (an undo)
        FRunStep = false;
        CommandStack.VerifyTouched = FRunStepVerify;
    }
    if (NewConnector || NewBus || MousePressed) return;
    if (FRunStep) {
        // A stroke on a touchscreen during a run ends with the release.
        FRunStep = false;
        CommandStack.Commit(FRunStepCaption);
        CommandStack.VerifyTouched = FRunStepVerify;
    }
    CommitEdit(Caption);
}

void TMainForm::BeginRunStep() {
    if (Mode != Simulate || CommandStack.IsOpen()) return;
    // The passes of the run change the values of elements nobody reports: the whole-scheme check
    // would take them for faults.
    FRunStepVerify = CommandStack.VerifyTouched;
    CommandStack.VerifyTouched = false;
    CommandStack.Begin();
    FRunStep = true;
    FRunStepCaption.clear();
}

void TMainForm::AfterRunPress() {
    if (!FRunStep) return;
    TItem* E = ItemAt(SelectedItem);
    const std::string Name = E && !E->ItemName.empty() ? " «" + E->ItemName + "»" : "";
    if (dynamic_cast<TTouchScreen*>(E)) {
        // The stroke goes on until the release.
        FRunStepCaption = tr("рисование на тачскрине").toStdString() + Name;
        return;
    }
    FRunStep = false;
    if (dynamic_cast<TOnOff*>(E) || dynamic_cast<TSwitch*>(E))
        CommandStack.Commit(tr("переключение").toStdString() + Name);
    else
        CommandStack.Cancel();
    CommandStack.VerifyTouched = FRunStepVerify;
}

void TMainForm::FinishDrawing() {
    if (NewConnector) {
        NewConnector->Disconnect(ViewCanvas());
        NewConnector.reset();
    }
    FinishNewBus();
    MousePressed = false;
    CommitEdit("");
}

void TMainForm::AfterHistoryMove() {
    SelectedItem = SelectedPart = SelectedInp = SelectedOutp = -1;
    CorrectScrollBars();
    RepaintView();
    UpdateEditActions();
}

void TMainForm::UndoActionExecute() {
    if (RefusedWhileSimulating()) return;
    FinishDrawing();
    const TFixedSnapshot Before = CurrentDocument().Task.Present ? TakeFixedSnapshot() : TFixedSnapshot{};
    if (CommandStack.Undo()) {
        if (!FixedChange(Before).empty()) {
            // A step made before the elements were fixed: undoing it would move or remove them.
            CommandStack.Redo();
            RestoreFixedMarks(Before);
            ShowAlert(tr("Это действие нельзя отменить: оно изменило бы закреплённые элементы задания."));
        } else {
            ShowStatusText(
                tr("Отменено: %1").arg(QString::fromStdString(CommandStack.RedoCaption())).toStdString());
        }
    }
    AfterHistoryMove();
}

void TMainForm::RedoActionExecute() {
    if (RefusedWhileSimulating()) return;
    FinishDrawing();
    const TFixedSnapshot Before = CurrentDocument().Task.Present ? TakeFixedSnapshot() : TFixedSnapshot{};
    if (CommandStack.Redo()) {
        if (!FixedChange(Before).empty()) {
            CommandStack.Undo();
            RestoreFixedMarks(Before);
            ShowAlert(tr("Это действие нельзя повторить: оно изменило бы закреплённые элементы задания."));
        } else {
            ShowStatusText(
                tr("Повторено: %1").arg(QString::fromStdString(CommandStack.UndoCaption())).toStdString());
        }
    }
    AfterHistoryMove();
}

void TMainForm::DeleteSelection(const std::string& Caption) {
    // The wire being drawn names its start pin by index, which the removal would make name
    // another element (a menu opened from the keyboard leaves it drawing).
    FinishDrawing();
    EditBegins();
    ListSelectionForDeletion();
    DeleteAllWhatInDeleteList(ViewCanvas());
    EditEnds(Caption);
    // The old indexes name other elements now.
    SelectedItem = -1;
    SelectedPart = -1;
    if (!CommandStack.AtSavedPoint()) TEdit::MarkChanged();
    UpdateEditActions();
    CorrectScrollBars();
    RepaintView();
}

void TMainForm::CopyActionExecute() {
    const std::string Text = CopySelectedFragment(ViewCanvas());
    if (Text.empty()) {
        ShowStatusText(tr("Ничего не выделено").toStdString());
        return;
    }
    auto* Data = new QMimeData;
    Data->setData(FragmentMimeType, QByteArray::fromStdString(Text));
    Data->setText(QString::fromStdString(Text));
    QGuiApplication::clipboard()->setMimeData(Data);
    FLastPasted = Text;
    FPasteCount = 0;
    ShowStatusText(tr("Скопировано элементов: %1").arg(SelectedCount()).toStdString());
}

void TMainForm::CutActionExecute() {
    if (RefusedWhileSimulating()) return;
    const int N = SelectedCount();
    if (N == 0) {
        ShowStatusText(tr("Ничего не выделено").toStdString());
        return;
    }
    if (RefusedForFixed(tr("вырезать").toStdString())) return;
    CopyActionExecute();
    DeleteSelection(
        tr("вырезание %1").arg(QString::fromStdString(ElementsText(static_cast<size_t>(N)))).toStdString());
    // The fragment goes back where it was cut from.
    FPasteCount = -1;
}

bool TMainForm::PasteText(const std::string& Text, double DX, double DY, const std::string& Caption) {
    FinishDrawing();
    EditBegins();
    int32_t Count = 0;
    const std::string R = PasteFragment(Text, DX, DY, &Count);
    if (R != "Ok") {
        if (FEdit) {
            const std::unique_ptr<TEdit> Edit = std::move(FEdit);
            Edit->Cancel();
        } else {
            CommandStack.Cancel();
        }
        // The sentence for the user; what the reader said (internal names) behind Подробнее.
        const size_t Colon = R.find(": ");
        ShowProblem(this, QString::fromStdString(R.substr(0, Colon)),
                    Colon == std::string::npos ? QString() : QString::fromStdString(R.substr(Colon + 2)));
        return false;
    }
    EditEnds(Caption + " " + ElementsText(static_cast<size_t>(Count)));
    SelectedItem = SelectedPart = SelectedInp = SelectedOutp = -1;
    TEdit::MarkChanged();
    CorrectScrollBars();
    RepaintView();
    return true;
}

namespace {
std::string ClipboardText() {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    if (Data && Data->hasFormat(FragmentMimeType)) return Data->data(FragmentMimeType).toStdString();
    if (Data && Data->hasText()) return Data->text().toStdString();
    return "";
}
} // namespace

bool TMainForm::ClipboardHoldsText() const {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data && (Data->hasFormat(FragmentMimeType) || Data->hasText());
}

void TMainForm::PasteHereActionExecute() {
    if (RefusedWhileSimulating()) return;
    const std::string Text = ClipboardText();
    double X = 0, Y = 0;
    if (!FragmentOrigin(Text, X, Y)) {
        PasteText(Text, 0, 0, tr("вставка").toStdString()); // says why nothing was pasted
        return;
    }
    const double ToX = (MousePressedX + static_cast<double>(SchemeDX)) / Scale;
    const double ToY = (MousePressedY + static_cast<double>(SchemeDY)) / Scale;
    PasteText(Text, ToX - X, ToY - Y, tr("вставка").toStdString());
}

void TMainForm::PasteActionExecute() {
    if (RefusedWhileSimulating()) return;
    const std::string Text = ClipboardText();
    if (Text == FLastPasted) {
        ++FPasteCount;
    } else {
        FLastPasted = Text;
        FPasteCount = 1;
    }
    const double D = PasteOffset * FPasteCount;
    if (!PasteText(Text, D, D, tr("вставка").toStdString())) FPasteCount = 0;
}

void TMainForm::DuplicateActionExecute() {
    if (RefusedWhileSimulating()) return;
    const std::string Text = CopySelectedFragment(ViewCanvas());
    if (Text.empty()) {
        ShowStatusText(tr("Ничего не выделено").toStdString());
        return;
    }
    PasteText(Text, PasteOffset, PasteOffset, tr("дублирование").toStdString());
}

void TMainForm::SelectAllActionExecute() {
    for (auto& E : Scheme)
        E->Selected = true;
    UpdateEditActions();
    RepaintView();
}

} // namespace kelvo
