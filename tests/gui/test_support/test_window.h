// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the GUI suites drive it: the window itself, with the actions, panels and
// hooks it keeps to itself made reachable for the tests' clicks and checks.
#pragma once

#include "gui/main_window.h"

namespace kelvo::test {

class TTestWindow : public TMainForm {
  public:
    using TMainForm::TMainForm;

    using TMainForm::AddToTrainingDatasetAction;
    using TMainForm::AutoloadFile;
    using TMainForm::AutosaveTimerTimer;
    using TMainForm::CoordPanel;
    using TMainForm::CorrectScrollBars;
    using TMainForm::DeleteAction;
    using TMainForm::HelpForm;
    using TMainForm::ItemPropertiesAction;
    using TMainForm::KindAction;
    using TMainForm::MousePressed;
    using TMainForm::OpenAction;
    using TMainForm::PassCount;
    using TMainForm::PopupMenu1;
    using TMainForm::ProgramStarted;
    using TMainForm::RecentFiles;
    using TMainForm::RecoveryFile;
    using TMainForm::SaveAction;
    using TMainForm::SelectedItemsNum;
    using TMainForm::SelectItemUnderMouse;
    using TMainForm::SimulateAction;
    using TMainForm::StatusMessageMs;
    using TMainForm::StatusPanel;
    using TMainForm::StopSimulationAction;
    using TMainForm::TaskCommands;
    using TMainForm::TheFileName;
    using TMainForm::TickClock;
    using TMainForm::Timer1Timer;
    using TMainForm::TrainingForm;
    using TMainForm::TrainSelectedNetworkAction;
    using TMainForm::UndoAction;
    using TMainForm::ViewsCommands;
};

} // namespace kelvo::test
