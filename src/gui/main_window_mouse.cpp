// Mouse editing on the scheme view: selecting, dragging, wiring, handing presses to elements.
#include <memory>
#include <string>
#include <vector>

#include "core/area_index.h"
#include "core/elements/bus.h"
#include "core/elements/connector.h"
#include "core/elements/neuron.h"
#include "core/elements/node.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "core/scheme_edit.h"
#include "core/wire_operations.h"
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
            if (TItem* E = ItemAt(I); E && Fn(*E, I)) return true;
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
        if (TItem* E = ItemAt(I); E && Fn(*E, I)) return true;
    return false;
}

bool AddsToSelection(Qt::KeyboardModifiers Shift) {
    return (Shift & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

// The bus takes part in wiring in its own way.
TBus* AsBus(TItem* E) {
    return dynamic_cast<TBus*>(E);
}
bool IsBus(const TItem* E) {
    return dynamic_cast<const TBus*>(E) != nullptr;
}

// Segment Part of a wire (part numbers of a wire are its segments); nullptr for other elements.
const TSegment* SegmentOf(TItem& E, int32_t Part) {
    if (auto* W = dynamic_cast<TConnector*>(&E)) {
        if (Part < 0 || static_cast<size_t>(Part) >= W->Segments.size()) return nullptr;
        return &W->Segments[static_cast<size_t>(Part)];
    }
    if (auto* B = dynamic_cast<TBus*>(&E)) {
        if (Part < 0 || static_cast<size_t>(Part) >= B->Segments.size()) return nullptr;
        return &B->Segments[static_cast<size_t>(Part)];
    }
    return nullptr;
}

bool IsRouted(TItem& E) {
    return dynamic_cast<TConnector*>(&E) != nullptr || IsBus(&E);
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

// ---- finishing a click on a pin -----------------------------------------------------------

// A release on input SelectedInp of element I: starts a wire there or finishes the one drawn.
void FinishOnInput(TMainForm& Form, int32_t I) {
    TCanvas& Canvas = Form.ViewCanvas();
    TItem* E = ItemAt(I);
    TInput* In = InputAt(E, SelectedInp);
    if (!In) return;
    if (!NewConnector) {
        if (In->FromItem != -1) {
            Form.ShowWiringError("Вход уже подключен");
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
        TItem* T = NewConnector->Outputs.empty() ? nullptr : ItemAt(NewConnector->Outputs[0].ToItem);
        if (TBus* Bus = AsBus(T)) {
            // The bus feeds this input itself; its refusal text is shown.
            bool Joined = false;
            const std::string R = Bus->ConnectBusToInput(Canvas, I, &Joined);
            if (R != "Ok") {
                Form.ShowWiringError(R);
                return;
            }
            // Cancelled or thrown away: the wire is gone and nothing was joined.
            if (Joined) {
                SelectedItem = I;
                SchemeChanged = true;
            }
            Form.RepaintView();
            return;
        }
        Form.ShowWiringError("Нельзя соединять вход со входом");
        return;
    }
    if (In->FromItem != -1) {
        Form.ShowWiringError("Вход уже подключен");
        return;
    }
    if (ConnectOutputToInput(Canvas, I) >= 0) SchemeChanged = true;
    Form.RepaintView();
}

// A release on output SelectedOutp of element I.
void FinishOnOutput(TMainForm& Form, int32_t I) {
    TCanvas& Canvas = Form.ViewCanvas();
    TItem* E = ItemAt(I);
    if (!E) return;
    // A neuron gives every new wire an output of its own; other outputs feed one wire only.
    auto TakeOutput = [&]() {
        if (auto* N = dynamic_cast<TNeuron*>(E)) {
            SelectedOutp = N->GetFreeOutput();
            return true;
        }
        const TOutput* Out = OutputAt(E, SelectedOutp);
        if (!Out) return false;
        if (Out->ToItem != -1) {
            Form.ShowWiringError("Выход уже подключен");
            return false;
        }
        return true;
    };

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
        auto* F = dynamic_cast<TNode*>(
            NewConnector->Inputs.empty() ? nullptr : ItemAt(NewConnector->Inputs[0].FromItem));
        if (!F) {
            Form.ShowWiringError("Нельзя подключать выход к выходу");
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
        TItem* T = NewConnector->Outputs.empty() ? nullptr : ItemAt(NewConnector->Outputs[0].ToItem);
        // A connected output is refused for a bus too: it feeds one wire only.
        if (!TakeOutput()) return;
        if (IsBus(T)) {
            // The bus takes this output on the line made for the wire.
            NewConnector->DeleteLastSegmentAndRebuild();
            if (ConnectInputToOutput(Canvas, I) >= 0) SchemeChanged = true;
            Form.RepaintView();
            return;
        }
    }
    if (ConnectInputToOutput(Canvas, I) >= 0) SchemeChanged = true;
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

std::string TMainForm::CheckItemsUnderMouse() {
    TCanvas& Canvas = ViewCanvas();
    NearInSearchOrder(Canvas, MousePressedX, MousePressedY, [&](TItem& E, int32_t I) {
        const int32_t P = E.MouseOnPart(Canvas, MousePressedX, MousePressedY);
        if (P < 0) return false;
        TouchLinked(I);
        E.MouseDown(Canvas, P, ToSchemeX(MousePressedX) - E.GetX(), ToSchemeY(MousePressedY) - E.GetY());
        SelectedItem = I;
        SelectedPart = P;
        return true;
    });
    return "Ok";
}

void TMainForm::SelectItemUnderMouse() {
    SelectedItem = -1;
    SelectedPart = -1;
    CheckItemsUnderMouse();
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
        DropNewConnector(Canvas);
        FinishNewBus();
        RepaintView();
        return;
    }
    if (Button != Qt::LeftButton) return;
    if (NewBus) return; // the bus grows on release
    MouseMoved = false;

    SelectedItem = SelectedPart = SelectedInp = SelectedOutp = -1;
    CheckItemsUnderMouse();
    MousePressed = true;
    TItem* Found = ItemAt(SelectedItem);
    if (!AddsToSelection(Shift) && (!Found || !Found->Selected)) DeselectAll();
    if (Found) {
        Found->Selected = true;
    } else {
        Selection.SetStart(X, Y);
    }
    RepaintView();
}

void TMainForm::SchemePanelMouseMove(Qt::KeyboardModifiers /*Shift*/, int32_t X, int32_t Y) {
    TCanvas& Canvas = ViewCanvas();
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
    int32_t ItemNum = -1, PartNum = -1;
    auto FindItemUnderMouse = [&]() {
        NearInSearchOrder(Canvas, X, Y, [&](TItem& E, int32_t I) {
            const int32_t P = E.MouseOnPart(Canvas, X, Y);
            if (P >= 0) {
                ItemNum = I;
                PartNum = P;
                if (IsRouted(E)) {
                    if (const TSegment* S = SegmentOf(E, P)) {
                        if (S->DY == 0)
                            OnHSegment = true;
                        else if (S->DX == 0)
                            OnVSegment = true;
                    }
                }
                if (!OnHSegment && !OnVSegment) OnBody = true;
                return true;
            }
            OnInput = E.MouseOnInput(Canvas, X, Y) >= 0;
            if (OnInput) return true;
            OnOutput = E.MouseOnOutput(Canvas, X, Y) >= 0;
            return OnOutput;
        });
    };
    {
        // Only reads the scheme: nested positions are worked out once for the whole search.
        TGeometryScope Geometry;
        FindItemUnderMouse();
    }

    ShowStatusText("mx: " + IntToStr(X) + " my: " + IntToStr(Y) + " SchemeDX: " + IntToStr(SchemeDX) +
                   " cx: " + IntToStr(Round(ToSchemeX(X))) + " cy:" + IntToStr(Round(ToSchemeY(Y))) +
                   " Body: " + Flag(OnBody) + " Inp: " + Flag(OnInput) + " Outp: " + Flag(OnOutput));

    if (OnBody) {
        TItem* E = ItemAt(ItemNum);
        if (E) TouchLinked(ItemNum);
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

    if (MousePressed) {
        // Segments are dragged only when a single wire or bus is selected.
        if (SelectedItemsNum() > 1) SelectedPart = -1;
        const double DX = (X - MousePressedX) / Scale, DY = (Y - MousePressedY) / Scale;
        bool Moved = false;
        InSearchOrder([&](TItem& E, int32_t I) {
            if (E.Selected) {
                TouchLinked(I);
                E.MoveBy(Canvas, SelectedPart, DX, DY);
                Moved = true;
            }
            return false;
        });
        if (Moved) {
            CorrectScrollBars();
            SchemeChanged = true;
            MouseMoved = true;
        }
        MousePressedX = X;
        MousePressedY = Y;
    }
    RepaintView();
}

void TMainForm::SchemePanelMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers /*Shift*/, int32_t X,
                                   int32_t Y) {
    TCanvas& Canvas = ViewCanvas();
    MousePressed = false;
    Selection.Clear();
    if (NewBus) {
        // Each release fixes a corner; the first one places the start at the released pixel.
        if (NewBus->Segments.empty()) NewBus->MoveTo(X, Y);
        NewBus->AppendSegment(0, 0);
        SchemeChanged = true;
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
            if (!Dragged || !(IsRouted(E) || dynamic_cast<TNode*>(&E))) {
                TouchLinked(I);
                E.MouseUp(Canvas, P, ToSchemeX(PX) - E.XInScheme(), ToSchemeY(PY) - E.YInScheme());
            }
            SelectedItem = I;
            SelectedPart = P;
            RepaintView();
            return true;
        }
        if (Dragged) return false;
        if (const int32_t Inp = E.MouseOnInput(Canvas, PX, PY); Inp >= 0) {
            SelectedInp = Inp;
            FinishOnInput(*this, I);
            return true;
        }
        if (const int32_t Outp = E.MouseOnOutput(Canvas, PX, PY); Outp >= 0) {
            SelectedOutp = Outp;
            FinishOnOutput(*this, I);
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
    TouchLinked(SelectedItem);
    if (TItem* E = ItemAt(SelectedItem))
        E->MouseUp(ViewCanvas(), 0, ToSchemeX(MousePressedX) - E->XInScheme(),
                   ToSchemeY(MousePressedY) - E->YInScheme());
    ItemPropertiesActionExecute();
    MousePressed = false;
}

void TMainForm::SchemePanelMouseWheel(Qt::KeyboardModifiers Shift, int32_t WheelDelta) {
    if (Shift & Qt::ControlModifier) {
        if (WheelDelta > 0)
            ZoomInActionExecute();
        else if (WheelDelta < 0)
            ZoomOutActionExecute();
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
