// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's main window: palette, tool bar, menus, the scheme view with its scroll bars, the
// status bar, the run timer and the user's commands.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/model/edit.h"
#include "core/model/task.h"
#include "core/seams/canvas.h"

#include "gui/bus_line_form.h"
#include "gui/error_message.h"
#include "gui/file_commands.h"
#include "gui/recovery.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTimer;
class QToolBar;
class QWidget;

namespace kelvo {

class TItem;
struct TKindCommand;
class TSchemeView;
class TTrainingForm;
class TItemsList;
class TAboutForm;
class TViewsCommands;
class TSubschemeCommands;
class TTaskCommands;
class THelpForm;
namespace test {
class TTestWindow;
}

// View pixel where the next palette element goes; cascades by 10 up to (90, 100).
extern int32_t NewItemX, NewItemY;
// Interval of the run timer when passes are fast, in milliseconds.
constexpr int Timer1Interval = 100;
// Simulated time of one pass, in seconds, for the status bar.
constexpr double PassSeconds = 0.1;
// How many files "Последние файлы" keeps.
constexpr int MaxRecentFiles = 8;
// Minutes between autosaves when the settings file names none.
constexpr double DefaultAutosaveMinutes = 2;

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // Records the file of the current scheme and shows it in the caption.
    void SetFileName(const std::string& NewFileName);
    // An action of the window, found by its object name, with its status bar hint (also its tool
    // tip); the command objects that add to the window's menus make theirs here too.
    QAction* MakeAction(const char* Name, const QString& Caption, const QString& Hint);

    int32_t MousePressedX = 0, MousePressedY = 0;
    int32_t MouseX = 0, MouseY = 0;

    // Mouse editing on the scheme view (main_window_mouse.cpp). X, Y are pixels of the view.
    void SchemePanelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void SchemePanelMouseMove(Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void SchemePanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y);
    void SchemePanelDblClick();
    // X, Y: the pointer, which Ctrl+wheel zooms about.
    void SchemePanelMouseWheel(Qt::KeyboardModifiers Shift, int32_t WheelDelta, int32_t X, int32_t Y);
    // Ends the drawing of NewBus: a trailing segment of length 0 goes, neighbouring segments of
    // one direction merge; a bus left without any segment is removed again.
    void FinishNewBus();
    std::string CheckItemsUnderMouse(bool Press = true);

    // Services of the window that mouse editing uses (main_window.cpp).
    // The view's canvas for hit tests and text measurement outside painting.
    TCanvas& ViewCanvas();
    // Asks for a repaint of the view; repaints asked for before the next paint coalesce.
    void RepaintView();
    // First panel of the status bar: a message, cleared after a few seconds or at the next
    // press or key.
    void ShowStatusText(const std::string& S);
    void ClearStatusMessage();
    // Scale and scroll so that the whole scheme is in view.
    void ZoomFitActionExecute();
    // A refused wiring step: the error window, modal, timers left running.
    void ShowWiringError(const std::string& S);

    // The start-up failed: its message was shown and the window is closing.
    bool StartupFailed() const { return FStartupFailed; }
    const std::string& StartupError() const { return FStartupError; }

    // Opens File as the Open command does after its dialog (a file named on the command line).
    void OpenSchemeFile(const std::string& File);
    // The first activation: loads the autoload file once; later calls do nothing.
    void FormActivate();

    // Placing from the palette: the kind whose outline follows the pointer until a click on the
    // view places it (Escape or a right click gives up); nullptr when none.
    const TKindCommand* Placing() const { return FPlacing; }
    // The outline, in view pixels, at the pointer's last place.
    QRect PlacingOutline() const;
    // An edit starts (a press on the view, a command): the history takes the scheme as it is.
    void EditBegins();
    // The edit ends, one undo step named Caption (described from its content when empty),
    // unless a wire or bus is still being drawn or the mouse is held.
    void EditEnds(const std::string& Caption = "");
    // Captions and enabled states of the Правка commands.
    void UpdateEditActions();
    // False for a run nobody answers (the screenshot mode): recovery files are left for the next.
    bool OfferRecoveryAtStart = true;
    void PopupMenu1Popup();
    // Shows the context menu at GlobalPos unless PopupMenu1Popup left it without entries.
    void ShowContextMenu(const QPoint& GlobalPos);
    void SchemePanelResize();

    TSchemeView* SchemePanel;
    QScrollBar* HScrollBar = nullptr;
    QScrollBar* VScrollBar = nullptr;
    QTimer* Timer1;
    TFileCommands FileCommands;

  signals:
    // Emitted once the start-up steps of the first show have run successfully.
    void StartedUp();
    // Emitted after the first activation, once the autoload file (if any) is loaded.
    void FirstActivated();

  protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

  private:
    // Reached by the tests as well, through test::TTestWindow (tests/gui/test_support).
    friend class test::TTestWindow;
    // The subscheme commands scroll and refresh the window as its own commands do.
    friend class TSubschemeCommands;
    // Scheme file named by the settings, opened at the first activation.
    std::string AutoloadFile;
    // The first activation has happened.
    bool ProgramStarted = false;
    // File of the current scheme, empty when none.
    std::string TheFileName;
    bool MousePressed = false;
    void SelectItemUnderMouse();
    void CorrectScrollBars();
    int32_t SelectedItemsNum() const;
    // The palette command of an element kind (gui/kind_commands.h), by the kind's keyword;
    // nullptr for a kind without one.
    QAction* KindAction(std::string_view Keyword) const;
    void Timer1Timer();
    // Passes run since the simulation was started (or the first step); shown in the status bar.
    int64_t PassCount = 0;
    // The recent files, newest first, as kept in the settings file.
    QStringList RecentFiles() const { return FRecentFiles; }
    // Autosave: the file a changed scheme is saved to every AutosaveMinutes (this process's own,
    // in the user's state folder), never the scheme's file.
    QString RecoveryFile() const;
    void AutosaveTimerTimer();
    // Milliseconds of a steady clock; the run timer measures its tick with it. Replaceable for tests.
    std::function<int64_t()> TickClock;
    QAction *DeleteAction, *OpenAction, *SaveAction, *SimulateAction, *StopSimulationAction,
        *ItemPropertiesAction, *AddToTrainingDatasetAction, *TrainSelectedNetworkAction;
    QAction* UndoAction;
    QLabel* StatusPanel;
    // Milliseconds a status message stays.
    int StatusMessageMs = 5000;
    // The pointer's position and what lies under it, shown when CoordinatesAction is checked.
    QLabel* CoordPanel;
    QMenu* PopupMenu1;
    TTrainingForm* TrainingForm;
    // Image export, printing, the timing diagram and test vectors.
    TViewsCommands* ViewsCommands;
    TSubschemeCommands* SubschemeCommands = nullptr;
    // Tasks: save as a task, fix elements, the task window, checking the task, grading works.
    TTaskCommands* TaskCommands = nullptr;
    // The manual window (F1, ? → Справка).
    THelpForm* HelpForm;

    // Used only by the window itself.
    QAction *TrainingAction, *StepAction, *RedoAction, *CoordinatesAction;
    QWidget* PalettePanel;
    // Holds the palette, so that its lower buttons stay within reach in a small window.
    QScrollArea* PaletteScroll;
    // Second panel of the status bar: passes and simulated time.
    QLabel* RunPanel;
    QAction *ZoomInAction, *ZoomOutAction, *ZoomFitAction;
    QAction *CutAction, *CopyAction, *PasteAction, *DuplicateAction, *SelectAllAction;
    // The context menu's paste on empty space: the fragment's top left corner at the menu's point.
    QAction* PasteHereAction;
    QAction* SaveAsAction;
    // Вид → "Показывать веса": nets' wires and neurons drawn by their weights and biases.
    QAction* ShowWeightsAction = nullptr;
    QToolBar* ToolBar1;
    QMenu* RecentMenu;
    TSelectInputForm* SelectInputForm;
    // A hint of what the pointer can do where it is; never covers a message still fresh.
    void ShowHint(const std::string& S);
    // Places an element of kind K with its top left corner at view pixel (PX, PY), moved on when
    // another element stands exactly there; answers its index, -1 when nothing was placed.
    int32_t PlaceKindAt(const TKindCommand& K, int32_t PX, int32_t PY);
    void CancelPlacing();
    // The outline's top left corner goes to view pixel (X, Y); -1 hides it.
    void MovePlacingOutline(int32_t X, int32_t Y);
    // Моделирование → Обучение нейросети: the training window for the selected net, or the only
    // one, or the one chosen from a list; says so when the scheme has none.
    void TrainingActionExecute();
    QAction *ItemsListAction, *AboutAction;
    QTimer* StatusTimer;
    // The manual (F1, ? → Справка): the page of the selected element's kind, else the contents.
    QAction* HelpAction;
    void HelpActionExecute();
    // The caption: the file name, with "*" in front while the scheme has unsaved changes.
    void UpdateCaption();
    bool MouseMoved = false;
    // The connected input a press went down on, whose wire end a drag takes off; -1 when none.
    int32_t FRewireItem = -1, FRewireInput = -1;
    void SetViewCursor(Qt::CursorShape Shape);
    void ItemPropertiesActionExecute();
    // Zooms in or out keeping the scheme point at view pixel (PX, PY) where it is.
    void ZoomAt(bool In, int32_t PX, int32_t PY);
    // The keys and buttons zoom about the view's centre.
    void ZoomInActionExecute();
    void ZoomOutActionExecute();
    // Throws away a wire being drawn and ends a bus being drawn (Escape, a right click).
    void CancelDrawing();
    // Position and maximum of the vertical scroll bar, for the wheel.
    int32_t VScrollPosition() const;
    int32_t VScrollMaximum() const;
    void SetVScrollPosition(int32_t P);
    // Commands.
    void NewItemAdded();
    void DeleteActionExecute();
    // The Правка menu (main_window_edit.cpp).
    void UndoActionExecute();
    void RedoActionExecute();
    void CutActionExecute();
    void CopyActionExecute();
    void PasteActionExecute();
    void DuplicateActionExecute();
    void SelectAllActionExecute();
    void PasteHereActionExecute();
    // The clipboard holds text (a fragment or something to refuse).
    bool ClipboardHoldsText() const;
    void SimulateActionExecute();
    void StopSimulationActionExecute();
    // One pass while the simulation is stopped.
    void StepActionExecute();
    // Puts File first in the recent files and writes the list to the settings file.
    void AddRecentFile(const QString& File);
    // The user's state folder for Kelvo: $XDG_STATE_HOME/kelvo, else ~/.local/state/kelvo.
    static QString StateFolder();
    void RemoveRecoveryFile();
    // At the first activation: the recovery files left by runs that did not end normally are offered
    // in a list ("Восстановить несохранённую схему?"); answers whether one was restored.
    bool OfferRecovery();
    double AutosaveMinutes = DefaultAutosaveMinutes;
    void HScrollBarChange(int Position);
    void VScrollBarChange(int Position);
    QTimer* AutosaveTimer;
    TItemsList* ItemsList;
    TAboutForm* AboutForm;
    QAction *NewAction, *ExitAction;

    void FormShow();
    bool FormCloseQuery();
    void FailStartup(const std::string& Message);
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePalette();
    void CreateView();
    // The outline of kind K, not yet over the view.
    void StartOutline(const TKindCommand& K);
    // The palette command of kind K: places an element of it (or runs the kind's own command).
    void PlaceKind(const TKindCommand& K);
    bool RefusedWhileSimulating();
    // The fixed elements of a task as the open edit began; an edit that moved, changed or deleted
    // one is undone at its commit, with the reason shown.
    TFixedSnapshot FFixedBefore;
    void KeepFixedElements();
    void DragSelection(TCanvas& Canvas, int32_t X, int32_t Y);
    // Refuses Verb on the selection (or on Index) when it holds a fixed element, saying why.
    bool RefusedForFixed(const std::string& Verb, int32_t Index = -1);
    void ShowRunStatus();
    void RebuildRecentMenu();
    // Writes the list to the settings file and rebuilds its menu.
    void StoreRecentFiles();
    // Logs Why and, the first time in this run, tells the user that settings stay in memory.
    void SettingsNotWritten(const std::string& Why);
    bool FSettingsWarned = false;
    // The scheme's file as it was on disk when last opened or saved (kept with the recovery file).
    TRecoveryStamp FSchemeFileStamp;
    void OpenRecentFile(const QString& File);
    void CreateEditActions();
    // Ends a wire or bus being drawn, so that the history can move.
    void FinishDrawing();
    // While running, a press on a source whose position the file keeps (an on/off source, a
    // switch) is an undo step of its own; a stroke on a touchscreen lasts until the release.
    // Passes change pin values meanwhile, so the step holds the element and its wires only.
    void BeginRunStep();
    void AfterRunPress();
    bool FRunStep = false;
    bool FRunStepVerify = false;
    std::string FRunStepCaption;
    // The edit open from EditBegins to EditEnds (a press to its release, or a whole drawing).
    std::unique_ptr<TEdit> FEdit;
    void CommitEdit(const std::string& Caption);
    // The history moved: indexes name other elements now.
    void AfterHistoryMove();
    // Removes the selection with the wires on its pins as one step.
    void DeleteSelection(const std::string& Caption);
    // Pastes a fragment text moved by DX, DY as one step; false with a message when it is none.
    bool PasteText(const std::string& Text, double DX, double DY, const std::string& Caption);

    const TKindCommand* FPlacing = nullptr;
    // The placed kind's size in scheme units and the pointer's last pixel on the view.
    int32_t FPlacingW = 0, FPlacingH = 0, FPlacingX = -1, FPlacingY = -1;
    // The press that placed an element: its release does nothing more.
    bool FPlacedOnPress = false;
    // A palette button pressed and dragged: the kind dropped where the button is released.
    bool PaletteDragFilter(QObject* Button, QEvent* Event, const TKindCommand& K);
    QPoint FPaletteDragStart;
    bool FPaletteDragging = false;
    // The palette commands by kind keyword.
    std::map<std::string, QAction*, std::less<>> FKindActions;
    TBusDialogs FDialogs;
    bool FShown = false;
    bool FStartupFailed = false;
    std::string FStartupError;
    QStringList FRecentFiles;
    // The fragment pasted last and how many times in a row, for the offset of the next paste.
    std::string FLastPasted;
    int FPasteCount = 0;
};

} // namespace kelvo
