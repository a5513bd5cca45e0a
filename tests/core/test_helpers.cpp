// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_helpers.h"

#include <fstream>
#include <sstream>

#include "core/elements/connector.h"
#include "core/files/scheme_file.h"
#include "core/model/editor_state.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"
#include "core/simulation/history.h"
#include "core/training/training.h"
#include "core/training/weights_view.h"
#include "support/log_files.h"

namespace kelvo::test {

std::string SchemeFileText() {
    std::ostringstream F;
    WriteScheme(F);
    return F.str();
}

std::string ReadAll(const std::filesystem::path& File) {
    std::ifstream F(File, std::ios::binary);
    std::ostringstream S;
    S << F.rdbuf();
    return S.str();
}

void ResetGlobals() {
    ResetEditorState();
    SetDialogs(nullptr);
    TrainingRows = 10;
    Learn_Rate = 0.25;
    History.Reset();
    LogLevel = 1;
    ElementLogMaxSize = 10 << 20;
    WeightsView = TWeightsView{};
}

namespace {
std::string PenText(const TCanvas& C) {
    return " pen=" + std::to_string(C.Pen.Color) + "/" + std::to_string(C.Pen.Width) +
           (C.Pen.Style == TPenStyle::Dot ? "/dot" : "");
}
std::string BrushText(const TCanvas& C) {
    return C.Brush.Style == TBrushStyle::Clear ? " brush=clear" : " brush=" + std::to_string(C.Brush.Color);
}
} // namespace

void TRecordingCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Calls.push_back("Line " + std::to_string(X1) + "," + std::to_string(Y1) + "-" + std::to_string(X2) + "," +
                    std::to_string(Y2) + PenText(*this));
}
void TRecordingCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Calls.push_back("Rectangle " + std::to_string(X1) + "," + std::to_string(Y1) + "-" + std::to_string(X2) +
                    "," + std::to_string(Y2) + PenText(*this) + BrushText(*this));
}
void TRecordingCanvas::Ellipse(int32_t CX, int32_t CY, int32_t RX, int32_t RY) {
    Calls.push_back("Ellipse " + std::to_string(CX) + "," + std::to_string(CY) + " r=" + std::to_string(RX) +
                    "," + std::to_string(RY) + PenText(*this) + BrushText(*this));
}
void TRecordingCanvas::Polygon(const std::vector<TPoint>& Points) {
    std::string S = "Polygon";
    for (const TPoint& P : Points)
        S += " " + std::to_string(P.X) + "," + std::to_string(P.Y);
    Calls.push_back(S + PenText(*this) + BrushText(*this));
}
void TRecordingCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    Calls.push_back("Text " + std::to_string(X) + "," + std::to_string(Y) + " \"" + Text +
                    "\" size=" + std::to_string(Font.Size) + " color=" + std::to_string(Font.Color) +
                    (Font.Bold ? " bold" : ""));
}
int32_t TRecordingCanvas::TextWidth(const std::string& Text) {
    return static_cast<int32_t>(CodePointCount(Text)) * Font.Size / 2;
}
int32_t TRecordingCanvas::TextHeight(const std::string&) {
    return Font.Size;
}

std::vector<std::string> TRecordingCanvas::Matching(const std::string& Prefix) const {
    std::vector<std::string> R;
    for (const auto& C : Calls)
        if (C.rfind(Prefix, 0) == 0) R.push_back(C);
    return R;
}

int TScriptedDialogs::YesNo(const std::string& S) {
    Questions.push_back(S);
    if (Answers.empty()) return mrNo;
    int A = Answers.front();
    Answers.pop_front();
    return A;
}

TTestInverter::TTestInverter(int NIn, int NOut) : TItem("") {
    for (int I = 0; I < NIn; ++I)
        AddInput("");
    for (int I = 0; I < NOut; ++I)
        AddOutput("");
}

void TTestInverter::Draw(TCanvas& Canvas) {
    Canvas.Rectangle(CountRealX(), CountRealY(), CountRealX() + CountRealWidth(Canvas),
                     CountRealY() + CountRealHeight(Canvas));
    DrawInputs(Canvas);
    DrawOutputs(Canvas);
}

TProcessState TTestInverter::Calculate() {
    ++Calculations;
    double V = Inputs.empty() ? 0 : Inputs[0].Value;
    for (TOutput& O : Outputs)
        O.Value = V < Logical1Bottom ? 1 : 0;
    return psDone;
}

std::string TTestInverter::AsString() {
    return "Inv" + TItem::AsString() + "x=" + FloatToStr(TheX) + "; y=" + FloatToStr(TheY) +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

TTestPass::TTestPass() : TItem("") {
    AddInput("");
    AddOutput("");
}

TProcessState TTestPass::Calculate() {
    Outputs.at(0).Value = Inputs.at(0).Value;
    return psDone;
}

std::string TTestPass::AsString() {
    return "Pass" + TItem::AsString() + "Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

void Link(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    Scheme.at(From)->Outputs.at(FromOutp).ToItem = To;
    Scheme.at(From)->Outputs.at(FromOutp).ToInput = ToInp;
    Scheme.at(To)->Inputs.at(ToInp).FromItem = From;
    Scheme.at(To)->Inputs.at(ToInp).FromOutput = FromOutp;
    StructureChanged();
}

int32_t Wire(int32_t From, int32_t FromOutp, int32_t To, int32_t ToInp) {
    auto W = std::make_unique<TConnector>("");
    W->Segments = {{stHorizontal, 10, 0}, {stVertical, 0, 10}, {stHorizontal, 10, 0}};
    int32_t Index = AddItem(std::move(W));
    Link(From, FromOutp, Index, 0);
    Link(Index, 0, To, ToInp);
    return Index;
}

std::vector<std::string> Records() {
    std::vector<std::string> R;
    for (auto& Item : Scheme)
        R.push_back(Item->AsString());
    return R;
}

std::string LinkFault() {
    const std::string R = CheckLinkInvariant();
    return R == "Ok" ? "" : R;
}

} // namespace kelvo::test
