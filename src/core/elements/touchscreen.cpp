// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements/touchscreen.h"

#include <cmath>

#include "core/elements/record_fields.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/model/scheme_edit.h"
#include "core/records/record_text.h"

namespace kelvo {

TTouchScreen::TTouchScreen(std::string TheItemName) : TItem(std::move(TheItemName)) {}

void TTouchScreen::Build(int32_t TheCols, int32_t TheRows) {
    TEdit::Report(this, ekLinks);
    Rows = TheRows;
    Cols = TheCols;
    const size_t R = TheRows > 0 && TheCols > 0 ? static_cast<size_t>(TheRows) : 0;
    const size_t C = R ? static_cast<size_t>(TheCols) : 0;
    Data.assign(R, std::vector<int32_t>(C, 0));
    for (size_t I = 0; I < R * C; ++I)
        AddOutput("");
}

void TTouchScreen::Clear() {
    TEdit::Report(this, ekState);
    for (auto& Row : Data)
        for (int32_t& Cell : Row)
            Cell = 0;
}

TProcessState TTouchScreen::Calculate() {
    size_t J = 0;
    for (const auto& Row : Data)
        for (int32_t Cell : Row) {
            if (J >= Outputs.size()) return psError;
            Outputs[J++].Value = Cell;
        }
    return psDone;
}

bool TTouchScreen::PaintCell(double MX, double MY) {
    TEdit::Report(this, ekState);
    const double GridHeight = TouchScreenHeight - ToolbarHeight;
    // Points beside the grid (a drag that left the body) paint nothing.
    if (Data.empty() || Data[0].empty() || MX < 0 || MY < 0 || MX >= TouchScreenWidth || MY >= GridHeight)
        return false;
    const int32_t NRows = static_cast<int32_t>(Data.size()), NCols = static_cast<int32_t>(Data[0].size());
    // Cells are hit-tested in whole units; where that rounds to 0 the exact size is used,
    // and a rounding overshoot at the right or bottom edge goes to the last cell.
    auto Index = [](double M, double Extent, int32_t N) {
        const int32_t Size = Round(Extent / N);
        const double I = Size > 0 ? std::trunc(M / Size) : std::floor(M * N / Extent);
        return I >= N ? N - 1 : static_cast<int32_t>(I);
    };
    const int32_t C = Index(MX, TouchScreenWidth, NCols), R = Index(MY, GridHeight, NRows);
    std::vector<int32_t>& Row = Data[static_cast<size_t>(R)];
    if (static_cast<size_t>(C) >= Row.size()) return false;
    Row[static_cast<size_t>(C)] = PixelMode == pmErase ? 0 : 1;
    return true;
}

void TTouchScreen::MouseDown(TCanvas&, int32_t, double MX, double MY) {
    TEdit::Report(this, ekState);
    if (Mode != Simulate) return;
    if (MY >= TouchScreenHeight - ToolbarHeight) {
        if (AddButtonX <= MX && MX <= AddButtonX + AddButtonWidth)
            PixelMode = pmAdd;
        else if (EraseButtonX <= MX && MX <= EraseButtonX + EraseButtonWidth)
            PixelMode = pmErase;
        else if (ClearButtonX <= MX && MX <= ClearButtonX + ClearButtonWidth)
            Clear();
        return;
    }
    if (PaintCell(MX, MY)) MousePressed = true;
}

void TTouchScreen::MouseUp(TCanvas&, int32_t, double, double) {
    TEdit::Report(this, ekState);
    if (Mode == Simulate) MousePressed = false;
}

TMouseProcessed TTouchScreen::MouseMove(TCanvas&, int32_t, double MX, double MY) {
    if (Mode != Simulate || !MousePressed) return mNotProcessed;
    if (MY >= TouchScreenHeight - ToolbarHeight) return mNotProcessed;
    // Moving beside the grid is still the held press: it paints nothing but is not a drag.
    if (PaintCell(MX, MY)) TEdit::MarkChanged();
    return mProcessed;
}

void TTouchScreen::Draw(TCanvas& Canvas) {
    const int32_t W = Width(Canvas), H = Height(Canvas);
    Canvas.Pen.Color = Canvas.Font.Color = Selected ? clRed : clBlack;
    // Summed in 64 bits and clamped at the canvas: a far-out element must not overflow.
    const int64_t RX = CountRealX(), RY = CountRealY();
    const double CellW = Cols > 0 ? W * Scale / Cols : 0;
    const double CellH = Rows > 0 ? (H - ToolbarHeight) * Scale / Rows : 0;
    const int32_t ToolbarRealY = Px((H - ToolbarHeight) * Scale + static_cast<double>(RY));
    Canvas.Pen.Width = 1;
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::Solid;
    Canvas.Rectangle(Px(RX), Px(RY), Px(RX + Round(W * Scale)), Px(RY + Round(H * Scale)));
    Canvas.Line(Px(RX), ToolbarRealY, Px(RX + Round(W * Scale)), ToolbarRealY);

    Canvas.Font.Size = Round(Scale * 9);
    int32_t TextDX = 8;
    auto Button = [&](const char* Label, bool Bold, double& X, double& BWidth) {
        Canvas.Font.Bold = Bold;
        const int32_t TW = Canvas.TextWidth(Label);
        X = TextDX / Scale;
        BWidth = TW / Scale;
        Canvas.TextOut(Px(RX + TextDX), ToolbarRealY + 1, Label);
        TextDX += TW + Round(Scale * 20);
    };
    Button("+", PixelMode == pmAdd, AddButtonX, AddButtonWidth);
    Button("-", PixelMode == pmErase, EraseButtonX, EraseButtonWidth);
    Button("X", false, ClearButtonX, ClearButtonWidth);
    Canvas.Font.Bold = false;

    Canvas.Brush.Style = TBrushStyle::Clear;
    // Only cells that exist are drawn, whatever Rows and Cols say.
    for (size_t R = 0; R < Data.size() && R < static_cast<size_t>(Rows > 0 ? Rows : 0); ++R)
        for (size_t C = 0; C < Data[R].size() && C < static_cast<size_t>(Cols > 0 ? Cols : 0); ++C) {
            Canvas.Brush.Color = Data[R][C] > 0 ? clBlack : clWhite;
            Canvas.Brush.Style = TBrushStyle::Solid;
            const auto Col = static_cast<double>(C), Row = static_cast<double>(R);
            Canvas.Rectangle(Px(RX + Round(CellW * Col)), Px(RY + Round(CellH * Row)),
                             Px(RX + Round(CellW * (Col + 1)) - 1), Px(RY + Round(CellH * (Row + 1)) - 1));
        }
    DrawOutputs(Canvas);
}

std::string TTouchScreen::AsString() {
    // The cells drawn, row by row, one "0" or "1" each; written only when some cell is set, so that
    // a blank grid (every grid in older files) keeps its record as it always was.
    std::string Cells;
    bool Drawn = false;
    for (const auto& Row : Data)
        for (int32_t Cell : Row) {
            Cells += Cell ? '1' : '0';
            Drawn = Drawn || Cell;
        }
    return "Touchscreen" + TItem::AsString() + "x=" + FloatToStr(GetX()) + "; y=" + FloatToStr(GetY()) +
           "; Rows=" + IntToStr(Rows) + "; Cols=" + IntToStr(Cols) + (Drawn ? "; Cells=" + Cells : "") +
           "; Inputs:" + InputsToStr() + "; Outputs:" + OutputsToStr();
}

std::string TTouchScreen::GetFromString(std::string& S) {
    std::string R = TItem::GetFromString(S);
    if (R != "Ok") return R;
    const std::string Unknown = "TTouchscreen.GetFromString: Unknown error";
    if (!ReadPosition(S, *this)) return Unknown;
    // Rows and Cols: the error shows the record from the bad value on.
    auto ReadCount = [&S](int32_t& N) {
        size_t Eq = S.find('=');
        if (Eq == std::string::npos) return false;
        RemoveFront(S, Eq + 1);
        size_t Semi = S.find(';');
        if (Semi == std::string::npos || !TryStrToInt(std::string_view(S).substr(0, Semi), N) || N < 1)
            return false;
        RemoveFront(S, Semi + 1);
        return true;
    };
    int32_t NRows = 0, NCols = 0;
    if (!ReadCount(NRows)) return "Bad Rows value in " + S;
    Rows = NRows;
    if (!ReadCount(NCols)) return "Bad Cols value in " + S;
    Cols = NCols;
    // "Cells=<0 or 1 for each cell, row by row>;" when some cell was drawn; without it, blank.
    std::string Cells;
    if (const size_t Field = S.find_first_not_of(' ');
        Field != std::string::npos && S.compare(Field, 6, "Cells=") == 0) {
        const size_t Semi = S.find(';', Field);
        Cells = S.substr(Field + 6, Semi == std::string::npos ? std::string::npos : Semi - Field - 6);
        if (Semi == std::string::npos ||
            Cells.size() != static_cast<size_t>(Rows) * static_cast<size_t>(Cols) ||
            Cells.find_first_not_of("01") != std::string::npos)
            return "Bad Cells value in " + S.substr(Field);
        RemoveFront(S, Semi + 1);
    }
    // The record's output list replaces the outputs; it must give one pin per cell, since
    // the grid is sized from Rows and Cols and each cell writes its own output.
    Data.clear();
    R = ReadPinLists(S, *this);
    if (R != "Ok") return R;
    if (static_cast<int64_t>(Outputs.size()) != static_cast<int64_t>(Rows) * Cols)
        return "TTouchscreen.GetFromString: " + IntToStr(static_cast<int64_t>(Outputs.size())) +
               " outputs do not match Rows=" + IntToStr(Rows) + " x Cols=" + IntToStr(Cols);
    Data.assign(static_cast<size_t>(Rows), std::vector<int32_t>(static_cast<size_t>(Cols), 0));
    for (size_t I = 0; I < Cells.size(); ++I)
        Data[I / static_cast<size_t>(Cols)][I % static_cast<size_t>(Cols)] = Cells[I] == '1';
    return "Ok";
}

} // namespace kelvo
