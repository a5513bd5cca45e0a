// SPDX-License-Identifier: GPL-3.0-or-later
// A wire: one input fed by the source output pin, one output feeding the target input pin,
// routed along axis-parallel segments relative to its start point.
#pragma once

#include <vector>

#include "core/geometry/segment.h"
#include "core/model/item.h"

namespace kelvo {

// Distance from P to the segment P1-P2 (the distance to P1 when the ends coincide).
double PointToSegmentDistance(TPoint P, TPoint P1, TPoint P2);

// A wire's rule on plain values, shared by its Calculate and the compiled pass: its N >= 1
// inputs In(J) must not lie more than MinKZ below the first (a short: false), and each output
// carries the first times the wire's coefficient (WireOutput, all of the rule for one input).
inline double WireOutput(double X, double Coefficient) {
    return X * Coefficient;
}
template <class TIn> inline bool WireValue(size_t N, TIn In, double Coefficient, double& Y) {
    const double V = In(0);
    for (size_t J = 1; J < N; ++J)
        if (V - In(J) > MinKZ) return false;
    Y = WireOutput(V, Coefficient);
    return true;
}

class TConnector : public TItem {
  public:
    explicit TConnector(std::string TheItemName);

    TConnectorType ConnectorType = ctSegmented;
    std::vector<TSegment> Segments;
    double Value = 1.0;
    bool ShowValue = false;

    std::string ItemType() const override { return "TConnector"; }
    int32_t Layer() const override { return LTConnectors; }
    bool RemovedWithLinkedElement() const override { return true; }
    bool IsRouted() const override { return true; }
    const TSegment* SegmentAt(int32_t Part) const override {
        return Part >= 0 && static_cast<size_t>(Part) < Segments.size() ? &Segments[static_cast<size_t>(Part)]
                                                                        : nullptr;
    }

    void Draw(TCanvas& Canvas) override;
    int32_t MouseOnPart(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    int32_t MouseOnInput(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    int32_t MouseOnOutput(TCanvas& Canvas, int32_t MX, int32_t MY) override;
    int32_t Width(TCanvas&) override { return 0; }
    int32_t Height(TCanvas&) override { return 0; }
    double InputX(TCanvas& Canvas, int32_t N) override;
    double InputY(TCanvas& Canvas, int32_t N) override;
    double OutputX(TCanvas& Canvas, int32_t N) override;
    double OutputY(TCanvas& Canvas, int32_t N) override;
    void MoveBy(TCanvas& Canvas, int32_t Part, double DX, double DY) override;
    // The element at the end (start) moved: the end (start) follows it unless the element at
    // the other end is selected as well.
    void TargetMoved(double DX, double DY) override;
    void SourceMoved(double DX, double DY) override;
    double LeftPoint(TCanvas& Canvas) override;
    double RightPoint(TCanvas& Canvas) override;
    double TopPoint(TCanvas& Canvas) override;
    double BottomPoint(TCanvas& Canvas) override;
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

    TSegment LastSegment() const;
    int32_t FirstHSegment() const;
    int32_t FirstVSegment() const;
    int32_t LastHSegment() const;
    int32_t LastVSegment() const;
    void InsertSegment(int32_t Before, TSegmentType SegmentType, double DX, double DY);
    void AppendSegment(TSegmentType SegmentType, double DX, double DY);
    void DeleteSegment(int32_t SegNum);
    bool DeleteFirstSegmentAndRebuild();
    bool DeleteLastSegmentAndRebuild();
    void MoveBeginBy(double DX, double DY);
    void MoveEndBy(double DX, double DY);
    void CorrectEnd(TCanvas& Canvas);
    void MoveSegment(TCanvas& Canvas, int32_t Segment, double DX, double DY);
    void FlipSegments();
    bool InputItemSelected() const;
    bool OutputItemSelected() const;
    void Disconnect(TCanvas& Canvas);
    // Routes the wire afresh to (MX, MY), in scheme units: across half way, up or down, across
    // the rest. The edit path's half: wire creation, the bus and the direct connections.
    void RouteToPoint(TCanvas& Canvas, double MX, double MY);
    // Draws the route RouteToPoint(MX, MY) would give, changing nothing: the painting half.
    void DrawToPoint(TCanvas& Canvas, double MX, double MY);

    // Position of the source output pin; false when the input names no existing pin.
    bool StartPoint(TCanvas& Canvas, double& X, double& Y);
    // Position of the target input pin; false when the output names no existing pin.
    bool TargetPoint(TCanvas& Canvas, double& X, double& Y);

    std::string SegmentToStr(int32_t S) const;
    std::string SegmentsToStr() const;
    std::string GetSegmentsFromString(std::string_view S);

  private:
    // The route to (MX, MY) and the point P it starts from.
    std::vector<TSegment> RouteTo(TCanvas& Canvas, double MX, double MY, double& PX, double& PY);
};

} // namespace kelvo
