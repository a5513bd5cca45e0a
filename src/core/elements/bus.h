// SPDX-License-Identifier: GPL-3.0-or-later
// A bus: any number of independent lines carried along one route of horizontal and vertical
// segments. Each input is a line entering at a point of a segment; each output is a tap that
// carries one line out to one wire. Pins exist only while connected.
#pragma once

#include <string>
#include <vector>

#include "core/geometry/segment.h"
#include "core/model/item.h"
#include "core/model/scheme.h"

namespace kelvo {

constexpr double LipSize = 5;
constexpr int32_t BusThickness = 4;

struct TInputData {
    int32_t Segment = 0;
    double Position = 0;
    std::vector<int32_t> Outputs;
};

struct TOutputData {
    int32_t Segment = 0;
    double Position = 0;
    int32_t Input = 0;
};

class TBus : public TItem {
  public:
    explicit TBus(std::string TheItemName);
    ~TBus() override;

    std::vector<TInputData> InputsPositions;
    std::vector<TOutputData> OutputsPositions;
    std::vector<TSegment> Segments;

    std::string ItemType() const override { return "TBus"; }
    bool IsRouted() const override { return true; }
    const TSegment* SegmentAt(int32_t Part) const override {
        return Part >= 0 && static_cast<size_t>(Part) < Segments.size() ? &Segments[static_cast<size_t>(Part)]
                                                                        : nullptr;
    }

    void Draw(TCanvas& Canvas) override;
    int32_t MouseOnPart(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    // Starts or finishes the editor's wire on the bus (JoinWire with EditorWire()).
    void MouseUp(TCanvas& Canvas, int32_t Part, double MX, double MY) override;
    // With no wire in hand, starts one from a new line at the released point of segment Part;
    // else finishes the wire in hand on the bus (ConnectSelectedItemToBus).
    void JoinWire(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY);
    int32_t Width(TCanvas&) override { return 0; }
    int32_t Height(TCanvas&) override { return 0; }
    TDisconnectResult DisconnectInput(TCanvas& Canvas, int32_t InpNum) override;
    TDisconnectResult DisconnectOutput(int32_t OutpNum) override;
    bool DeleteInput(TCanvas& Canvas, int32_t InpNum) override;
    bool DeleteOutput(int32_t OutpNum) override;
    double InputX(TCanvas& Canvas, int32_t N) override;
    double InputY(TCanvas& Canvas, int32_t N) override;
    double OutputX(TCanvas& Canvas, int32_t N) override;
    double OutputY(TCanvas& Canvas, int32_t N) override;
    void MoveBy(TCanvas& Canvas, int32_t Part, double DX, double DY) override;
    double LeftPoint(TCanvas& Canvas) override;
    double RightPoint(TCanvas& Canvas) override;
    double TopPoint(TCanvas& Canvas) override;
    double BottomPoint(TCanvas& Canvas) override;
    bool MoveOutputPointBy(int32_t Output, double D) override;
    bool MoveInputPointBy(int32_t Input, double D) override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
    std::string InputToStr(int32_t I) override;
    std::string OutputToStr(int32_t I) override;

    // Drawing the route; MX, MY are pixels of the view.
    void MoveTo(int32_t MX, int32_t MY);
    void AppendSegment(double DX, double DY);
    void MoveLastSegmentEndTo(int32_t MX, int32_t MY);
    bool LastSegmentIsZero() const;
    void DeleteLastSegment();
    void CorrectSegments();
    void DeleteSegment(int32_t SegNum);
    int32_t FirstHSegment() const;
    int32_t FirstVSegment() const;
    int32_t LastHSegment() const;
    int32_t LastVSegment() const;

    // Pins.
    std::string NewInputName() const;
    void AddInput(int32_t Seg, double Pos);
    void AddOutput(int32_t Seg, double Pos, int32_t Input);
    int32_t ConvertInputToOutput(TCanvas& Canvas, int32_t InputNum, int32_t ToInput);

    void MoveSegment(TCanvas& Canvas, int32_t S, double DX, double DY);
    bool MoveInputBy(int32_t InpNum, double Delta);
    bool MoveOutputBy(int32_t OutNum, double Delta);

    // Connections made with the mouse.
    // The editor's entry points: NewConnector, and for the input the picked SelectedInp.
    bool ConnectSelectedItemToBus(TCanvas& Canvas, int32_t Part, double MX, double MY);
    // "Ok" or a message for the user; Joined (when given) tells whether a wire of the scheme was
    // made: "Ok" is also the answer when the user cancelled or the wire was thrown away.
    std::string ConnectBusToInput(TCanvas& Canvas, int32_t ItemNum, bool* Joined = nullptr);
    bool CarriesLines() const override { return true; }
    std::string FeedInputFromLine(TCanvas& Canvas, int32_t ItemNum, bool* Joined) override {
        return ConnectBusToInput(Canvas, ItemNum, Joined);
    }
    // The same on the wire in hand W; the bus feeds input Input of element ItemNum.
    bool ConnectSelectedItemToBus(TCanvas& Canvas, TWireInHand W, int32_t Part, double MX, double MY);
    std::string ConnectBusToInput(TCanvas& Canvas, TWireInHand W, int32_t ItemNum, int32_t Input,
                                  bool* Joined = nullptr);

    std::string SegmentToStr(int32_t S) const;
    std::string SegmentsToStr() const;
    std::string GetInputsFromString(std::string S);
    std::string GetOutputsFromString(std::string S);
    std::string GetSegmentsFromString(std::string S);

    // First point of segment S (S = the segment count gives the route's end), scheme units.
    double CornerX(int32_t S) const;
    double CornerY(int32_t S) const;
    // Offset along segment Part of the point (MX, MY) given relative to the bus position.
    double OffsetOnSegment(int32_t Part, double MX, double MY) const;

  private:
    using TItem::AddInput;
    using TItem::AddOutput;
    double PinX(int32_t Segment, double Position) const;
    double PinY(int32_t Segment, double Position) const;
    // Asks for one of the lines but ExceptOf (-1 leaves none out), offered by name; answers
    // true with the first line of the chosen name in Line, false when cancelled.
    bool AskLine(int32_t ExceptOf, int32_t& Line) const;
    bool MovePinBy(int32_t Segment, double& Position, double Delta) const;
    double PinsDistance(TCanvas& Canvas, int32_t Part, double P, int32_t PinsCount) const;
    // Moves the far ends of the attached wires by the shift of their pins since Before.
    void MoveWireEnds(const std::vector<std::pair<double, double>>& InputsBefore,
                      const std::vector<std::pair<double, double>>& OutputsBefore);
    void PinPositions(std::vector<std::pair<double, double>>& In,
                      std::vector<std::pair<double, double>>& Out);
};

} // namespace kelvo
