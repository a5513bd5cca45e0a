// SPDX-License-Identifier: GPL-3.0-or-later
#include "subscheme_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <fstream>
#include <iterator>

#include "core/elements/subscheme.h"
#include "core/elements/subscheme_edit.h"
#include "core/model/scheme.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "gui/main_window.h"

namespace kelvo {

namespace {
bool IsBox(const TItem* E) {
    return dynamic_cast<const TSubscheme*>(E) != nullptr;
}

std::string ReadText(const QString& File, bool& Ok) {
    std::ifstream F(File.toStdString(), std::ios::binary);
    Ok = static_cast<bool>(F);
    return std::string((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

QString PathLinks() {
    // Every level above the shown one is a link to it; the shown one is plain text.
    std::vector<int32_t> Levels;
    for (int32_t B = ShownSubscheme(); B >= 0; B = SubschemeOf(*Scheme[B]))
        Levels.insert(Levels.begin(), B);
    QString Html = QStringLiteral("<a href=\"-1\">%1</a>")
                       .arg(QCoreApplication::translate("TSubschemeCommands", "Схема"));
    for (size_t K = 0; K < Levels.size(); ++K) {
        const QString Name = QString::fromStdString(Scheme[Levels[K]]->ItemName).toHtmlEscaped();
        Html += " › ";
        Html += K + 1 == Levels.size() ? "<b>" + Name + "</b>"
                                       : QStringLiteral("<a href=\"%1\">%2</a>").arg(Levels[K]).arg(Name);
    }
    return Html;
}
} // namespace

TSubschemeCommands::TSubschemeCommands(TMainForm* Main, QMenu* FileMenu, QMenu* EditMenu, QMenu* ContextMenu)
    : QObject(Main), FMain(Main) {
    setObjectName("SubschemeCommands");
    auto Make = [&](const char* Name, const QString& Caption, const QString& Hint,
                    void (TSubschemeCommands::*Do)()) {
        QAction* A = Main->MakeAction(Name, Caption, Hint);
        connect(A, &QAction::triggered, this, [this, Do] { (this->*Do)(); });
        return A;
    };
    MakeAction = Make("MakeSubschemeAction", tr("Сделать подсхему"),
                      tr("Свернуть выделенное в одну подсхему с именованными выводами"),
                      &TSubschemeCommands::MakeActionExecute);
    MakeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    UnmakeAction = Make("UnmakeSubschemeAction", tr("Разобрать подсхему"),
                        tr("Вернуть содержимое выделенной подсхемы на уровень выше"),
                        &TSubschemeCommands::UnmakeActionExecute);
    UnmakeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    InsertAction =
        Make("InsertSubschemeAction", tr("Вставить схему как подсхему…"),
             tr("Сделать схему из файла одной подсхемой"), &TSubschemeCommands::InsertActionExecute);
    UpdateAction = Make("UpdateSubschemesAction", tr("Обновить из файла"),
                        tr("Перечитать все подсхемы, вставленные из файла выделенной подсхемы"),
                        &TSubschemeCommands::UpdateActionExecute);
    OpenAction = new QAction(tr("Открыть подсхему"), Main);
    OpenAction->setObjectName("OpenSubschemeAction");
    connect(OpenAction, &QAction::triggered, this, [this] { Show(SelectedBox()); });
    UpAction = new QAction(tr("Наверх"), Main);
    UpAction->setObjectName("SubschemeUpAction");
    UpAction->setShortcut(QKeySequence(Qt::Key_Backspace));
    Main->addAction(UpAction);
    connect(UpAction, &QAction::triggered, this, [this] {
        const int32_t Shown = ShownSubscheme();
        if (Shown >= 0) Show(SubschemeOf(*Scheme[Shown]));
    });

    // After the save commands and the insert of the views' commands: before the recent files.
    QAction* Before = nullptr;
    for (QAction* A : FileMenu->actions())
        if (A->menu() && A->menu()->objectName() == "RecentMenu") Before = A;
    FileMenu->insertActions(Before, {InsertAction, UpdateAction});
    FileMenu->insertSeparator(Before);
    EditMenu->addSeparator();
    EditMenu->addActions({MakeAction, UnmakeAction});
    ContextMenu->addAction(OpenAction);
    OpenAction->setVisible(false);
    connect(EditMenu, &QMenu::aboutToShow, this, &TSubschemeCommands::Update);

    PathBar = new QLabel(Main);
    PathBar->setObjectName("SubschemePath");
    PathBar->setTextFormat(Qt::RichText);
    PathBar->setContentsMargins(6, 2, 6, 2);
    PathBar->setToolTip(tr("Щёлкните уровень, чтобы вернуться к нему (Backspace — на уровень выше)"));
    PathBar->hide();
    connect(PathBar, &QLabel::linkActivated, this, [this](const QString& Link) { Show(Link.toInt()); });

    ChooseSchemeFile = [Main] {
        return QFileDialog::getOpenFileName(Main, tr("Вставить схему как подсхему"), QString(),
                                            "Kelvo Scheme (*.kvo)");
    };
}

int32_t TSubschemeCommands::SelectedBox() const {
    if (IsBox(ItemAt(SelectedItem)) && Scheme[SelectedItem]->Selected) return SelectedItem;
    int32_t Found = -1;
    for (size_t I = 0; I < Scheme.size(); ++I)
        if (Scheme[I]->Selected && IsBox(Scheme[I].get()) && ShownInView(*Scheme[I])) {
            if (Found >= 0) return -1;
            Found = static_cast<int32_t>(I);
        }
    return Found;
}

void TSubschemeCommands::Update() {
    // The commands stay enabled, so that their keys always answer: each says why it refuses.
    UpdatePath();
}

void TSubschemeCommands::UpdatePath() {
    const bool Inside = ShownSubscheme() >= 0;
    const QString Path = QString::fromStdString(ShownPath());
    if (PathBar->property("path").toString() == Path && PathBar->isVisibleTo(FMain) == Inside) return;
    PathBar->setVisible(Inside);
    PathBar->setProperty("path", Path);
    if (Inside) PathBar->setText(PathLinks());
}

void TSubschemeCommands::Changed() {
    FMain->CorrectScrollBars();
    FMain->UpdateEditActions();
    Update();
    FMain->RepaintView();
}

void TSubschemeCommands::MakeActionExecute() {
    if (Mode != Design) return FMain->ShowStatusText(tr("Остановите моделирование").toStdString());
    bool Any = false;
    for (auto& E : Scheme)
        Any = Any || (E->Selected && ShownInView(*E));
    if (!Any) return FMain->ShowStatusText(tr("Выделите элементы для подсхемы").toStdString());
    QInputDialog Ask(FMain);
    Ask.setObjectName("SubschemeNameDialog");
    Ask.setWindowTitle(tr("Сделать подсхему"));
    Ask.setLabelText(tr("Имя подсхемы:"));
    Ask.setTextValue(QString::fromStdString(FreeSubschemeName()));
    if (Ask.exec() != QDialog::Accepted) return;
    const std::string Name = Ask.textValue().trimmed().toStdString();
    if (Name.find('"') != std::string::npos || Name.find('.') != std::string::npos || Name.empty())
        return ShowError(
            tr("Имя подсхемы не должно быть пустым и содержать кавычки или точки").toStdString());
    const int32_t Box = MakeSubscheme(FMain->ViewCanvas(), Name);
    SelectedItem = Box;
    Changed();
}

void TSubschemeCommands::UnmakeActionExecute() {
    if (Mode != Design) return FMain->ShowStatusText(tr("Остановите моделирование").toStdString());
    const int32_t Box = SelectedBox();
    if (Box < 0) return FMain->ShowStatusText(tr("Выделите одну подсхему").toStdString());
    UnmakeSubscheme(FMain->ViewCanvas(), Box);
    SelectedItem = -1;
    Changed();
}

void TSubschemeCommands::InsertActionExecute() {
    if (Mode != Design) return FMain->ShowStatusText(tr("Остановите моделирование").toStdString());
    const QString File = ChooseSchemeFile();
    if (File.isEmpty()) return;
    bool Ok = false;
    const std::string Text = ReadText(File, Ok);
    if (!Ok) return ShowError(tr("Не удалось открыть файл %1").arg(File).toStdString());
    // Where the view's top left corner shows, a little inside.
    const double X = (SchemeDX + 40) / Scale, Y = (SchemeDY + 40) / Scale;
    int32_t Box = -1;
    const std::string R = InsertSubschemeFromText(FMain->ViewCanvas(), Text, File.toStdString(), X, Y, Box);
    if (R != "Ok")
        return ShowError(
            tr("Ошибка загрузки схемы из файла %1: %2").arg(File, QString::fromStdString(R)).toStdString());
    SelectedItem = Box;
    Changed();
}

void TSubschemeCommands::UpdateActionExecute() {
    if (Mode != Design) return FMain->ShowStatusText(tr("Остановите моделирование").toStdString());
    const auto* Box = dynamic_cast<const TSubscheme*>(ItemAt(SelectedBox()));
    const QString File =
        Box && !Box->SourceFile.empty() ? QString::fromStdString(Box->SourceFile) : ChooseSchemeFile();
    if (File.isEmpty()) return;
    bool Ok = false;
    const std::string Text = ReadText(File, Ok);
    if (!Ok) return ShowError(tr("Не удалось открыть файл %1").arg(File).toStdString());
    std::vector<std::string> Gone;
    int32_t Count = 0;
    const std::string R =
        UpdateSubschemesFromText(FMain->ViewCanvas(), Text, File.toStdString(), Gone, Count);
    if (R != "Ok")
        return ShowError(
            tr("Ошибка загрузки схемы из файла %1: %2").arg(File, QString::fromStdString(R)).toStdString());
    Changed();
    if (Count == 0) return ShowError(tr("Нет подсхем, вставленных из файла %1").arg(File).toStdString());
    QString Text2 = tr("Обновлено подсхем: %1").arg(Count);
    if (!Gone.empty()) {
        QStringList Names;
        for (const std::string& N : Gone)
            Names << QString::fromStdString(N);
        Text2 += "\n" + tr("Выводов больше нет, их провода отключены: %1").arg(Names.join(", "));
        ShowError(Text2.toStdString());
    } else {
        FMain->ShowStatusText(Text2.toStdString());
    }
}

void TSubschemeCommands::Show(int32_t Box) {
    if (Box >= 0 && !IsBox(ItemAt(Box))) return;
    const int32_t Was = ShownSubscheme();
    DeselectAll();
    ShowSubscheme(Box);
    // Going in, the inside comes into view where the box was; going up, the box one came from.
    const TItem* Focus = ItemAt(Box >= 0 ? Box : Was);
    if (Focus) {
        SchemeDX = std::max(0, Round(Focus->XInScheme() * Scale) - 60);
        SchemeDY = std::max(0, Round(Focus->YInScheme() * Scale) - 60);
        if (Box < 0 || ItemAt(Was)) {
            if (TItem* Back = ItemAt(Was); Back && Box != Was && SubschemeOf(*Back) == Box)
                Back->Selected = true;
        }
    }
    Changed();
}

void TSubschemeCommands::ContextMenuPicked() {
    OpenAction->setVisible(SelectedPart >= 0 && IsBox(ItemAt(SelectedItem)));
}

bool TSubschemeCommands::OpenOnDoubleClick(int32_t Index) {
    if (!IsBox(ItemAt(Index))) return false;
    Show(Index);
    return true;
}

} // namespace kelvo
