// SPDX-License-Identifier: GPL-3.0-or-later
// The bus's connections made with the mouse: a wire ending on the bus, the bus feeding an
// input, all pins of an element at once.
#include "core/elements/bus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/elements/connector.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "core/seams/dialogs.h"
#include "support/translate.h"

namespace kelvo {

namespace {
constexpr const char* NoLinesFromInput =
    KELVO_TRANSLATE_NOOP("Bus", "Сначала нужно подулючить к шине выходы других элементов");
constexpr const char* NoOtherLines =
    KELVO_TRANSLATE_NOOP("Bus", "Сначала нужно подключить к шине выходы других элементов");
constexpr const char* AllOutputsQuestion =
    KELVO_TRANSLATE_NOOP("Bus", "Подключить все выходы элемента к шине?");
constexpr const char* AllInputsQuestion =
    KELVO_TRANSLATE_NOOP("Bus", "Подключить все входы элемента к шине?");

// Throws the wire being drawn away: its connected end releases its pin.
void DropWire(TCanvas& Canvas, std::unique_ptr<TConnector>& Wire) {
    if (!Wire) return;
    Wire->Disconnect(Canvas);
    Wire.reset();
}

// The question about joining all pins of an element, asked once per element; answers the
// number of pins to join.
int32_t PinsToJoin(TConnectAllToBus& Flag, size_t Pins, const char* Question) {
    if (Pins > 1 && Flag == caUnknown) {
        const int Answer = YesNo(Question);
        Flag = caDontConnect;
        if (Answer == mrYes) return static_cast<int32_t>(Pins);
    }
    return 1;
}
} // namespace

// ---- connections made with the mouse ----------------------------------------------------

double TBus::PinsDistance(TCanvas& Canvas, int32_t Part, double P, int32_t PinsCount) const {
    const TSegment& S = Segments[Part];
    const bool Horizontal = S.SegType == stHorizontal;
    const double D = Horizontal ? S.DX : S.DY;
    double Distance = (D >= 0 ? std::fabs(D - P) : std::fabs(P)) / PinsCount;
    const double M = Horizontal ? Canvas.TextWidth("123") + 5 : Canvas.TextHeight("1") + 5;
    return Distance > M ? M : Distance;
}

void TBus::MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) {
    JoinWire(Canvas, EditorWire(), Part, MX, MY);
}

void TBus::JoinWire(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY) {
    TEdit::ReportLinked(this, ekLinks);
    if (W.Wire) {
        ConnectSelectedItemToBus(Canvas, W, Part, MX, MY);
        return;
    }
    if (Part < 0 || static_cast<size_t>(Part) >= Segments.size()) return;
    AddInput(Part, OffsetOnSegment(Part, MX, MY));
    W.From = FromInput;
    W.Wire = std::make_unique<TConnector>("");
    W.Wire->Outputs[0].ToItem = ItemIndex(this);
    W.Wire->Outputs[0].ToInput = static_cast<int32_t>(Inputs.size()) - 1;
}

bool TBus::ConnectSelectedItemToBus(TCanvas& Canvas, int32_t Part, double MX, double MY) {
    return ConnectSelectedItemToBus(Canvas, EditorWire(), Part, MX, MY);
}

bool TBus::AskLine(int32_t ExceptOf, int32_t& Line) const {
    std::vector<std::string> Names;
    for (size_t I = 0; I < Inputs.size(); ++I)
        if (static_cast<int32_t>(I) != ExceptOf) Names.push_back(Inputs[I].Name);
    int32_t Chosen = -1;
    if (!Dialogs().ChooseLine(Names, Chosen) || Chosen < 0 || Chosen >= static_cast<int32_t>(Names.size()))
        return false;
    Line = InputWithName(Names[Chosen]);
    return Line >= 0;
}

bool TBus::ConnectSelectedItemToBus(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY) {
    TEdit::ReportLinked(this, ekLinks);
    if (!W.Wire) return false;
    const int32_t BusID = ItemIndex(this);
    if (Part < 0 || static_cast<size_t>(Part) >= Segments.size() || BusID < 0) {
        DropWire(Canvas, W.Wire);
        return false;
    }
    const bool Horizontal = Segments[Part].SegType == stHorizontal;
    const double P = OffsetOnSegment(Part, MX, MY);

    if (W.From == FromInput) {
        if (Inputs.empty()) {
            ShowError(Translate("Bus", NoLinesFromInput));
            DropWire(Canvas, W.Wire);
            return false;
        }
        int32_t Line = -1;
        if (!AskLine(-1, Line) || !InputAt(this, Line)) {
            DropWire(Canvas, W.Wire);
            return false;
        }
        if (Horizontal) W.Wire->DeleteFirstSegmentAndRebuild();
        AddOutput(Part, P, Line);
        const int32_t Out = static_cast<int32_t>(Outputs.size()) - 1;
        if (ConnectInputToOutput(Canvas, W, BusID, Out) < 0) {
            DeleteOutput(Out);
            DropWire(Canvas, W.Wire);
            return false;
        }
        TEdit::MarkChanged();
        return true;
    }

    const int32_t LNum = W.Wire->Inputs.empty() ? -1 : W.Wire->Inputs[0].FromItem;
    TItem* L = ItemAt(LNum);
    if (!L || L == this) {
        DropWire(Canvas, W.Wire);
        return false;
    }
    const int32_t PinsCount = PinsToJoin(L->ConnectAllOutputsToBus, L->Outputs.size(),
                                         Translate("Bus", AllOutputsQuestion).c_str());
    if (PinsCount == 1) {
        if (Horizontal) W.Wire->DeleteLastSegmentAndRebuild();
        AddInput(Part, P);
        const int32_t In = static_cast<int32_t>(Inputs.size()) - 1;
        if (ConnectOutputToInput(Canvas, W, BusID, In) < 0) {
            DeleteInput(Canvas, In);
            DropWire(Canvas, W.Wire);
            return false;
        }
        TEdit::MarkChanged();
        return true;
    }

    const double Distance = PinsDistance(Canvas, Part, P, PinsCount);
    // The drawn wire has not linked its source yet: it goes without disconnecting.
    W.Wire.reset();
    for (int32_t K = 0; K < PinsCount; ++K) {
        // An output that already feeds a wire keeps it; the next free one takes this place.
        if (const TOutput* Out = OutputAt(L, K); !Out || Out->ToItem != -1) continue;
        W.Wire = std::make_unique<TConnector>("");
        W.Wire->Inputs[0].FromItem = LNum;
        W.Wire->Inputs[0].FromOutput = K;
        W.Wire->RouteToPoint(Canvas, GetX() + MX, GetY() + MY);
        if (Horizontal) {
            W.Wire->DeleteLastSegmentAndRebuild();
            AddInput(Part, OffsetOnSegment(Part, MX, MY));
            MX += Distance;
        } else {
            AddInput(Part, OffsetOnSegment(Part, MX, MY));
            MY += Distance;
        }
        const int32_t In = static_cast<int32_t>(Inputs.size()) - 1;
        if (ConnectOutputToInput(Canvas, W, BusID, In) < 0) {
            DeleteInput(Canvas, In);
            W.Wire.reset();
        }
    }
    TEdit::MarkChanged();
    return true;
}

std::string TBus::ConnectBusToInput(TCanvas& Canvas, int32_t ItemNum, bool* Joined) {
    return ConnectBusToInput(Canvas, EditorWire(), ItemNum, SelectedInp, Joined);
}

std::string TBus::ConnectBusToInput(TCanvas& Canvas, TWireInHand W, int32_t ItemNum, int32_t Input,
                                    bool* Joined) {
    TEdit::ReportLinked(this, ekLinks);
    bool Unused = false;
    bool& Made = Joined ? *Joined : Unused;
    Made = false;
    if (!W.Wire || W.Wire->Outputs.empty()) return "Ok";
    const int32_t N = W.Wire->Outputs[0].ToInput;
    const int32_t BusID = ItemIndex(this);
    TItem* E = ItemAt(ItemNum);
    if (!E || E == this || BusID < 0 || W.Wire->Outputs[0].ToItem != BusID || !InputAt(this, N)) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    if (Inputs.size() < 2) {
        DropWire(Canvas, W.Wire);
        return Translate("Bus", NoOtherLines);
    }
    // Feeding an input that already has a source would leave the old wire naming it.
    const TInput* Target = InputAt(E, Input);
    if (!Target) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    if (Target->FromItem != -1) return Translate("Bus", "Вход уже подключен");
    const int32_t PinsCount =
        PinsToJoin(E->ConnectAllInputsToBus, E->Inputs.size(), Translate("Bus", AllInputsQuestion).c_str());

    if (PinsCount == 1) {
        int32_t Line = -1;
        if (!AskLine(N, Line) || Line == N || !InputAt(this, Line)) {
            DropWire(Canvas, W.Wire);
            return "Ok";
        }
        const int32_t OutputNum = ConvertInputToOutput(Canvas, N, Line);
        if (OutputNum < 0) {
            DropWire(Canvas, W.Wire);
            return "Ok";
        }
        const int32_t S = OutputsPositions[OutputNum].Segment;
        if (S >= 0 && static_cast<size_t>(S) < Segments.size() && Segments[S].SegType == stHorizontal)
            W.Wire->DeleteFirstSegmentAndRebuild();
        W.Wire->Outputs[0].ToItem = W.Wire->Outputs[0].ToInput = -1;
        W.Wire->Inputs[0].FromItem = BusID;
        W.Wire->Inputs[0].FromOutput = OutputNum;
        if (ConnectOutputToInput(Canvas, W, ItemNum, Input) < 0) {
            DeleteOutput(OutputNum);
            W.Wire.reset();
            return "Ok";
        }
        TEdit::MarkChanged();
        Made = true;
        return "Ok";
    }

    // Line N becomes a tap of line 0 only to fix the place where the taps begin.
    int32_t OutputNum = ConvertInputToOutput(Canvas, N, 0);
    if (OutputNum < 0) {
        DropWire(Canvas, W.Wire);
        return "Ok";
    }
    const int32_t S = OutputsPositions[OutputNum].Segment;
    double P = OutputsPositions[OutputNum].Position;
    const bool Horizontal =
        S >= 0 && static_cast<size_t>(S) < Segments.size() && Segments[S].SegType == stHorizontal;
    const double Distance =
        S >= 0 && static_cast<size_t>(S) < Segments.size() ? PinsDistance(Canvas, S, P, PinsCount) : 0;
    DeleteOutput(OutputNum);
    // N no longer exists: the drawn wire goes without disconnecting.
    W.Wire.reset();
    for (int32_t K = 0; K < PinsCount && static_cast<size_t>(K) < Inputs.size(); ++K) {
        // An input that already has a source keeps it; the next one takes this tap's place.
        if (const TInput* In = InputAt(E, K); !In || In->FromItem != -1) continue;
        AddOutput(S, P, K);
        OutputNum = static_cast<int32_t>(Outputs.size()) - 1;
        W.Wire = std::make_unique<TConnector>("");
        W.Wire->Inputs[0].FromItem = BusID;
        W.Wire->Inputs[0].FromOutput = OutputNum;
        W.Wire->RouteToPoint(Canvas, E->InputX(Canvas, K), E->InputY(Canvas, K));
        if (Horizontal) W.Wire->DeleteFirstSegmentAndRebuild();
        if (ConnectOutputToInput(Canvas, W, ItemNum, K) < 0) {
            DeleteOutput(OutputNum);
            W.Wire.reset();
            continue;
        }
        Made = true;
        P += Distance;
    }
    TEdit::MarkChanged();
    return "Ok";
}

} // namespace kelvo
