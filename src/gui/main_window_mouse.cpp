// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse editing on the scheme view: selecting, dragging, wiring, handing presses to elements.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/node.h"
#include "core/elements/subscheme.h"
#include "core/geometry/area_index.h"
#include "core/geometry/segment.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/task.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "gui/kind_commands.h"
#include "gui/subscheme_commands.h"
#include "main_window.h"

namespace kelvo {

namespace {

// Calls Fn(Element, Index) for the elements in the order the user sees them from the top:
// text, nodes, wires, bodies, and within a layer the one drawn last first. Stops at the first
// call that answers true and answers whether one did.
template <class TFn> bool InSearchOrder(TFn&& Fn) {
    for (int32_t L = LTText; L >= LTItems; --L) {
        const TItemsIndexes& Layer = Layers[static_cast<size_t>(L)];
        for (size_t K = Layer.size(); K-- > 0;) {
            if (K >= Layer.size()) continue;
            const int32_t I = Layer[K];
            if (TItem* E = ItemAt(I); E && ShownInView(*E) && Fn(*E, I)) return true;
        }
    }
    return false;
}

double ToSchemeX(int32_t X) {
    return (static_cast<double>(X) + SchemeDX) / Scale;
}
double ToSchemeY(int32_t Y) {
    return (static_cast<double>(Y) + SchemeDY) / Scale;
}

// InSearchOrder for a hit test at pixel (X, Y): only the elements the area index finds near the
// point, in the same order. Any other element answers no hit there.
template <class TFn> bool NearInSearchOrder(TCanvas& Canvas, int32_t X, int32_t Y, TFn&& Fn) {
    // A copy: what Fn does may query the index again.
    const std::vector<int32_t> Near = SchemeArea().NearPixel(Canvas, X, Y);
    for (int32_t I : Near)
        if (TItem* E = ItemAt(I); E && ShownInView(*E) && Fn(*E, I)) return true;
    return false;
}

bool AddsToSelection(Qt::KeyboardModifiers Shift) {
    return (Shift & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

// The element the wire being drawn comes from, and the one it goes to; nullptr when none.
TItem* WireInHandSource() {
    return NewConnector->Inputs.empty() ? nullptr : ItemAt(NewConnector->Inputs[0].FromItem);
}
TItem* WireInHandTarget() {
    return NewConnector->Outputs.empty() ? nullptr : ItemAt(NewConnector->Outputs[0].ToItem);
}

// Throws the wire being drawn away, releasing the pin it started at.
void DropNewConnector(TCanvas& Canvas) {
    if (!NewConnector) return;
    NewConnector->Disconnect(Canvas);
    NewConnector.reset();
}

const char* Flag(bool B) {
    return B ? "-1" : "0";
}

// The loose end of the wire being drawn follows the last mouse point on whole scheme units.
// Routed here, on the edit path; painting only draws the same route.
void RouteNewConnectorToMouse(TMainForm& Form) {
    if (!NewConnector) return;
    NewConnector->RouteToPoint(Form.ViewCanvas(),
                               Round((Form.MouseX + static_cast<double>(SchemeDX)) / Scale),
                               Round((Form.MouseY + static_cast<double>(SchemeDY)) / Scale));
}

// What the pointer can do where it is, for the status bar.
std::string PointerHint(TItem* Body, bool OnBody, bool OnInput, bool InputUsed, bool OnOutput,
                        bool OnSegment) {
    if (Mode == Simulate) return "";
    if (NewConnector)
        return ConnectFrom == FromOutput
                   ? QCoreApplication::translate(
                         "TMainForm", "Щёлкните свободный вход, чтобы закончить провод; Esc — отмена")
                         .toStdString()
                   : QCoreApplication::translate("TMainForm",
                                                 "Щёлкните выход, чтобы закончить провод; Esc — отмена")
                         .toStdString();
    if (NewBus)
        return QCoreApplication::translate("TMainForm", "Щелчок — излом шины; правый щелчок — конец шины")
            .toStdString();
    if (OnInput)
        return InputUsed
                   ? QCoreApplication::translate(
                         "TMainForm", "Перетащите конец провода на другой вход или щёлкните, чтобы снять его")
                         .toStdString()
                   : QCoreApplication::translate("TMainForm", "Щёлкните вход, чтобы начать провод")
                         .toStdString();
    if (OnOutput)
        return QCoreApplication::translate(
                   "TMainForm", "Щёлкните выход, чтобы начать провод (к занятому выходу добавится узел)")
            .toStdString();
    if (OnSegment)
        return QCoreApplication::translate(
                   "TMainForm",
                   "Перетащите отрезок провода, чтобы изменить его путь; двойной щелчок — свойства")
            .toStdString();
    if (OnBody && Body) {
        const TKindCommand* K = KindCommandOf(*Body);
        if (K && K->BodyHint) return QCoreApplication::translate("TKindCommand", K->BodyHint).toStdString();
        return K && K->Properties
                   ? QCoreApplication::translate(
                         "TMainForm",
                         "Двойной щелчок — свойства; перетаскивание — перемещение; правый щелчок — меню")
                         .toStdString()
                   : QCoreApplication::translate("TMainForm",
                                                 "Перетаскивание — перемещение; правый щелчок — меню")
                         .toStdString();
    }
    return "";
}

// ---- rewiring ----------------------------------------------------------------------------

// The wire on input Inp of element I is taken off and follows the pointer in hand (the core's
// TakeUpWireEnd); false, with nothing changed, when the input is not fed by a plain wire.
bool TakeUpWireEnd(TMainForm& Form, int32_t I, int32_t Inp) {
    if (!kelvo::TakeUpWireEnd(Form.ViewCanvas(), I, Inp)) return false;
    SelectedItem = SelectedPart = -1;
    RouteNewConnectorToMouse(Form);
    Form.RepaintView();
    return true;
}

// ---- finishing a click on a pin -----------------------------------------------------------

// A release on input SelectedInp of element I: starts a wire there or finishes the one drawn.
void FinishOnInput(TMainForm& Form, int32_t I) {
    TCanvas& Canvas = Form.ViewCanvas();
    TItem* E = ItemAt(I);
    TInput* In = InputAt(E, SelectedInp);
    if (!In) return;
    if (!NewConnector) {
        if (In->FromItem != -1) {
            // The wire's end comes off, to be put on another input.
            if (!TakeUpWireEnd(Form, I, SelectedInp))
                Form.ShowWiringError(
                    QCoreApplication::translate("TMainForm", "Вход уже подключен").toStdString());
            return;
        }
        ConnectFrom = FromInput;
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Outputs[0].ToItem = I;
        NewConnector->Outputs[0].ToInput = SelectedInp;
        RouteNewConnectorToMouse(Form);
        Form.RepaintView();
        return;
    }
    if (ConnectFrom == FromInput) {
        TItem* T = WireInHandTarget();
        if (T && T->CarriesLines()) {
            // The bus feeds this input itself; its refusal text is shown.
            bool Joined = false;
            const std::string R = T->FeedInputFromLine(Canvas, I, &Joined);
            if (R != "Ok") {
                Form.ShowWiringError(R);
                return;
            }
            // Cancelled or thrown away: the wire is gone and nothing was joined.
            if (Joined) {
                SelectedItem = I;
                TEdit::MarkChanged();
            }
            Form.RepaintView();
            return;
        }
        Form.ShowWiringError(
            QCoreApplication::translate("TMainForm", "Нельзя соединять вход со входом").toStdString());
        return;
    }
    if (In->FromItem != -1) {
        Form.ShowWiringError(QCoreApplication::translate("TMainForm", "Вход уже подключен").toStdString());
        return;
    }
    if (ConnectOutputToInput(Canvas, I) >= 0) TEdit::MarkChanged();
    Form.RepaintView();
}

// A release on output SelectedOutp of element I.
void FinishOnOutput(TMainForm& Form, int32_t I) {
    TCanvas& Canvas = Form.ViewCanvas();
    TItem* E = ItemAt(I);
    if (!E) return;
    // A neuron gives every new wire an output of its own; other outputs feed one wire only.
    auto TakeOutput = [&]() {
        if (E->OutputPerWire()) {
            SelectedOutp = E->OutputForNewWire();
            return true;
        }
        const TOutput* Out = OutputAt(E, SelectedOutp);
        if (!Out) return false;
        if (Out->ToItem != -1) {
            // Fanning out through a node (below) was not possible.
            Form.ShowWiringError(
                QCoreApplication::translate("TMainForm", "Выход уже подключен").toStdString());
            return false;
        }
        return true;
    };
    // A used output fans out through a node; the wire in hand starts or ends at that node.
    auto FanOut = [&]() {
        const TOutput* Out = OutputAt(E, SelectedOutp);
        if (!Out || Out->ToItem == -1 || E->OutputPerWire()) return false;
        if (NewConnector && ConnectFrom == FromOutput) return false;
        TNode* N = InsertFanOutNode(Canvas, I, SelectedOutp);
        if (!N) return false;
        N->JoinWire(Canvas, EditorWire());
        if (NewConnector) RouteNewConnectorToMouse(Form);
        TEdit::MarkChanged();
        Form.RepaintView();
        return true;
    };

    if (FanOut()) return;
    if (!NewConnector) {
        if (!TakeOutput()) return;
        ConnectFrom = FromOutput;
        NewConnector = std::make_unique<TConnector>("");
        NewConnector->Inputs[0].FromItem = I;
        NewConnector->Inputs[0].FromOutput = SelectedOutp;
        RouteNewConnectorToMouse(Form);
        Form.RepaintView();
        return;
    }
    if (ConnectFrom == FromOutput) {
        TItem* F = WireInHandSource();
        if (!F || !F->TurnsOutputsIntoInputs()) {
            Form.ShowWiringError(
                QCoreApplication::translate("TMainForm", "Нельзя подключать выход к выходу").toStdString());
            return;
        }
        // The output is checked before the node is touched, so that a refusal leaves the wire
        // still drawn from the node's output.
        if (!TakeOutput()) return;
        // The signal flows from this output into the node: the node's output made for the wire
        // becomes an input, and the wire is now drawn from that input.
        const int32_t NodeInput = F->ConvertOutputToInput(Canvas, NewConnector->Inputs[0].FromOutput);
        if (NodeInput < 0) {
            DropNewConnector(Canvas);
            Form.RepaintView();
            return;
        }
        NewConnector->Inputs[0].FromItem = NewConnector->Inputs[0].FromOutput = -1;
        NewConnector->Outputs[0].ToItem = ItemIndex(F);
        NewConnector->Outputs[0].ToInput = NodeInput;
        ConnectFrom = FromInput;
    } else {
        TItem* T = WireInHandTarget();
        // A connected output is refused for a bus too: it feeds one wire only.
        if (!TakeOutput()) return;
        if (T && T->CarriesLines()) {
            // The bus takes this output on the line made for the wire.
            NewConnector->DeleteLastSegmentAndRebuild();
            if (ConnectInputToOutput(Canvas, I) >= 0) TEdit::MarkChanged();
            Form.RepaintView();
            return;
        }
    }
    if (ConnectInputToOutput(Canvas, I) >= 0) TEdit::MarkChanged();
    Form.RepaintView();
}

} // namespace

void TMainForm::FinishNewBus() {
    TBus* Bus = NewBus;
    if (!Bus) return;
    NewBus = nullptr;
    if (Bus->LastSegmentIsZero()) Bus->DeleteLastSegment();
    Bus->CorrectSegments();
    // A bus without a segment could be neither seen nor picked.
    if (Bus->Segments.empty() && Bus->Inputs.empty() && Bus->Outputs.empty()) {
        DeleteItem(ViewCanvas(), ItemIndex(Bus));
        BuildLayers();
    }
}

std::string TMainForm::CheckItemsUnderMouse(bool Press) {
    TCanvas& Canvas = ViewCanvas();
    NearInSearchOrder(Canvas, MousePressedX, MousePressedY, [&](TItem& E, int32_t I) {
        const int32_t P = E.MouseOnPart(Canvas, MousePressedX, MousePressedY);
        if (P < 0) return false;
        if (Press) {
            // Kept as it was; what the element's press changes its own routines report.
            TEdit::ReportLinked(I, ekState);
            E.MouseDown(Canvas, P, ToSchemeX(MousePressedX) - E.GetX(), ToSchemeY(MousePressedY) - E.GetY());
        }
        SelectedItem = I;
        SelectedPart = P;
        return true;
    });
    return "Ok";
}

void TMainForm::SelectItemUnderMouse() {
    SelectedItem = -1;
    SelectedPart = -1;
    // Found, not pressed: a menu asked for over a source during a run does not switch it.
    CheckItemsUnderMouse(false);
    TItem* E = ItemAt(SelectedItem);
    if (E && !E->Selected) {
        DeselectAll();
        E->Selected = true;
        RepaintView();
    }
}

void TMainForm::SchemePanelMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X,
                                     int32_t Y) {
    TCanvas& Canvas = ViewCanvas();
    MousePressedX = X;
    MousePressedY = Y;
    if (Button == Qt::RightButton) {
        CancelPlacing();
        DropNewConnector(Canvas);
        FinishNewBus();
        RepaintView();
        return;
    }
    if (FPlacing) {
        // The click places the element whose outline follows the pointer.
        if (Button == Qt::LeftButton) {
            FPlacedOnPress = true;
            PlaceKindAt(*FPlacing, X, Y);
        }
        return;
    }
    if (Button != Qt::LeftButton) return;
    if (NewBus) return; // the bus grows on release
    MouseMoved = false;

    SelectedItem = SelectedPart = SelectedInp = SelectedOutp = -1;
    BeginRunStep();
    CheckItemsUnderMouse();
    AfterRunPress();
    MousePressed = true;
    TItem* Found = ItemAt(SelectedItem);
    if (!AddsToSelection(Shift) && (!Found || !Found->Selected)) DeselectAll();
    // A press on a connected input may drag the wire's end to another input.
    FRewireItem = FRewireInput = -1;
    if (!Found && !NewConnector)
        NearInSearchOrder(Canvas, X, Y, [&](TItem& E, int32_t I) {
            const int32_t Inp = E.MouseOnInput(Canvas, X, Y);
            if (Inp < 0) return false;
            if (const TInput* In = InputAt(&E, Inp); In && In->FromItem != -1) {
                FRewireItem = I;
                FRewireInput = Inp;
            }
            return true;
        });
    if (Found) {
        Found->Selected = true;
    } else if (FRewireItem < 0) {
        Selection.SetStart(X, Y);
    }
    RepaintView();
}

void TMainForm::SchemePanelMouseMove(Qt::KeyboardModifiers /*Shift*/, int32_t X, int32_t Y) {
    TCanvas& Canvas = ViewCanvas();
    if (FPlacing) return MovePlacingOutline(X, Y);
    if (MousePressed && FRewireItem >= 0) {
        // The drag takes the wire's end off its input; the release puts it where it lands.
        const int32_t I = FRewireItem, Inp = FRewireInput;
        FRewireItem = FRewireInput = -1;
        MouseX = X;
        MouseY = Y;
        TakeUpWireEnd(*this, I, Inp);
    }
    if (Selection.P1X >= 0) {
        Selection.SetEnd(X, Y);
        DeselectAll();
        SelectItemsInSelection(Canvas);
        RepaintView();
        return;
    }
    if (NewBus) {
        if (!NewBus->Segments.empty()) {
            NewBus->MoveLastSegmentEndTo(X, Y);
            SchemeGeometryChanged(); // the bus follows the pointer
            RepaintView();
        }
        return;
    }
    MouseX = X;
    MouseY = Y;
    RouteNewConnectorToMouse(*this);

    // What lies under the mouse.
    bool OnBody = false, OnInput = false, OnOutput = false, OnHSegment = false, OnVSegment = false;
    bool InputUsed = false;
    int32_t ItemNum = -1, PartNum = -1;
    auto FindItemUnderMouse = [&]() {
        NearInSearchOrder(Canvas, X, Y, [&](TItem& E, int32_t I) {
            const int32_t P = E.MouseOnPart(Canvas, X, Y);
            if (P >= 0) {
                ItemNum = I;
                PartNum = P;
                if (E.IsRouted()) {
                    if (const TSegment* S = E.SegmentAt(P)) {
                        if (S->DY == 0)
                            OnHSegment = true;
                        else if (S->DX == 0)
                            OnVSegment = true;
                    }
                }
                if (!OnHSegment && !OnVSegment) OnBody = true;
                return true;
            }
            const int32_t Inp = E.MouseOnInput(Canvas, X, Y);
            OnInput = Inp >= 0;
            if (OnInput) {
                const TInput* In = InputAt(&E, Inp);
                InputUsed = In && In->FromItem != -1;
                return true;
            }
            OnOutput = E.MouseOnOutput(Canvas, X, Y) >= 0;
            return OnOutput;
        });
    };
    {
        // Only reads the scheme: nested positions are worked out once for the whole search.
        TGeometryScope Geometry;
        FindItemUnderMouse();
    }

    if (CoordinatesAction->isChecked())
        CoordPanel->setText(QString::fromStdString(
            "mx: " + IntToStr(X) + " my: " + IntToStr(Y) + " SchemeDX: " + IntToStr(SchemeDX) +
            " cx: " + IntToStr(Round(ToSchemeX(X))) + " cy:" + IntToStr(Round(ToSchemeY(Y))) +
            " Body: " + Flag(OnBody) + " Inp: " + Flag(OnInput) + " Outp: " + Flag(OnOutput)));
    ShowHint(PointerHint(ItemAt(ItemNum), OnBody, OnInput, InputUsed, OnOutput, OnHSegment || OnVSegment));

    if (OnBody) {
        TItem* E = ItemAt(ItemNum);
        if (E) TEdit::ReportLinked(ItemNum, ekState);
        if (E &&
            E->MouseMove(Canvas, PartNum, ToSchemeX(X) - E->GetX(), ToSchemeY(Y) - E->GetY()) == mProcessed) {
            RepaintView();
            return;
        }
        SetViewCursor(Qt::PointingHandCursor);
    } else if (OnInput || OnOutput) {
        SetViewCursor(Qt::SizeAllCursor);
    } else if (OnHSegment) {
        SetViewCursor(Qt::SizeVerCursor);
    } else if (OnVSegment) {
        SetViewCursor(Qt::SizeHorCursor);
    } else {
        SetViewCursor(Qt::ArrowCursor);
    }

    if (MousePressed) DragSelection(Canvas, X, Y);
    RepaintView();
}

// The selection follows the pointer while the button is held; a task's fixed element stays where
// it is, and so does the selection holding one.
void TMainForm::DragSelection(TCanvas& Canvas, int32_t X, int32_t Y) {
    if (!FFixedBefore.Empty()) {
        std::vector<int32_t> Selected;
        for (size_t I = 0; I < Scheme.size(); ++I)
            if (Scheme[I]->Selected) Selected.push_back(static_cast<int32_t>(I));
        if (const std::string Why = FixedRefusal(Selected, tr("перемещать").toStdString()); !Why.empty()) {
            ShowStatusText(Why);
            return;
        }
    }
    // Segments are dragged only when a single wire or bus is selected.
    if (SelectedItemsNum() > 1) SelectedPart = -1;
    const double DX = (X - MousePressedX) / Scale, DY = (Y - MousePressedY) / Scale;
    bool Moved = false;
    InSearchOrder([&](TItem& E, int32_t I) {
        if (E.Selected) {
            TEdit::ReportLinked(I, ekGeometry);
            E.MoveBy(Canvas, SelectedPart, DX, DY);
            Moved = true;
        }
        return false;
    });
    if (Moved) {
        CorrectScrollBars();
        TEdit::MarkChanged();
        MouseMoved = true;
    }
    MousePressedX = X;
    MousePressedY = Y;
}

void TMainForm::SchemePanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers /*Shift*/, int32_t X,
                                   int32_t Y) {
    TCanvas& Canvas = ViewCanvas();
    if (FPlacedOnPress) {
        FPlacedOnPress = false;
        return;
    }
    MousePressed = false;
    Selection.Clear();
    if (NewBus) {
        // Each release fixes a corner; the first one places the start at the released pixel.
        if (NewBus->Segments.empty()) NewBus->MoveTo(X, Y);
        NewBus->AppendSegment(0, 0);
        TEdit::MarkChanged();
        RepaintView();
        return;
    }
    if (Button != Qt::LeftButton) return;
    // Finishing the wire being drawn uses the route painting showed, also after a zoom or scroll.
    RouteNewConnectorToMouse(*this);

    const int32_t PX = MousePressedX, PY = MousePressedY;
    // A release that ends a drag is no click on a pin: it starts or finishes no wire.
    const bool Dragged = MouseMoved;
    MouseMoved = false;
    const bool Hit = NearInSearchOrder(Canvas, PX, PY, [&](TItem& E, int32_t I) {
        if (const int32_t P = E.MouseOnPart(Canvas, PX, PY); P >= 0) {
            // Nodes, wires and buses start or join wires on a release; after a drag they do not.
            if (!Dragged || !E.WiresOnRelease()) {
                TEdit::ReportLinked(I, ekState);
                E.MouseUp(Canvas, P, ToSchemeX(PX) - E.XInScheme(), ToSchemeY(PY) - E.YInScheme());
            }
            SelectedItem = I;
            SelectedPart = P;
            RepaintView();
            return true;
        }
        if (Dragged) return false;
        // A subscheme's pin is its port's: the wire joins the port inside.
        if (int32_t Inp = E.MouseOnInput(Canvas, PX, PY); Inp >= 0) {
            int32_t Target = I;
            ResolvePortPin(Target, Inp, true);
            SelectedInp = Inp;
            FinishOnInput(*this, Target);
            return true;
        }
        if (int32_t Outp = E.MouseOnOutput(Canvas, PX, PY); Outp >= 0) {
            int32_t Source = I;
            ResolvePortPin(Source, Outp, false);
            SelectedOutp = Outp;
            FinishOnOutput(*this, Source);
            return true;
        }
        return false;
    });
    if (!Hit) {
        if (!Dragged) DropNewConnector(Canvas);
        RepaintView();
    }
}

void TMainForm::SchemePanelDblClick() {
    if (SubschemeCommands->OpenOnDoubleClick(SelectedItem)) {
        MousePressed = false;
        return;
    }
    TEdit::ReportLinked(SelectedItem, ekState);
    if (TItem* E = ItemAt(SelectedItem))
        E->MouseUp(ViewCanvas(), 0, ToSchemeX(MousePressedX) - E->XInScheme(),
                   ToSchemeY(MousePressedY) - E->YInScheme());
    ItemPropertiesActionExecute();
    MousePressed = false;
}

void TMainForm::SchemePanelMouseWheel(Qt::KeyboardModifiers Shift, int32_t WheelDelta, int32_t X, int32_t Y) {
    if (Shift & Qt::ControlModifier) {
        if (WheelDelta != 0) ZoomAt(WheelDelta > 0, X, Y);
        RepaintView();
        return;
    }
    const int32_t P = VScrollPosition(), Max = VScrollMaximum();
    if (WheelDelta > 0) {
        if (P > 0) SetVScrollPosition(P - 8 < 0 ? 0 : P - 8);
    } else if (WheelDelta < 0) {
        if (P < Max) SetVScrollPosition(P + 8 > Max ? Max : P + 8);
    }
}

} // namespace kelvo
