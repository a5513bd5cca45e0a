// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logic/karnaugh.h"

namespace kelvo {

namespace {

std::vector<uint32_t> Gray(int32_t Bits) {
    std::vector<uint32_t> G;
    for (uint32_t I = 0; I < (1u << Bits); ++I)
        G.push_back(I ^ (I >> 1));
    return G;
}

std::string Code(uint32_t V, int32_t Bits) {
    std::string S;
    for (int32_t B = Bits - 1; B >= 0; --B)
        S += static_cast<char>('0' + ((V >> B) & 1));
    return S;
}

// The positions (in Gray order) whose code agrees with the cube on the given bits, as runs of
// consecutive positions; the group may wrap round the edge of the map.
std::vector<std::pair<int32_t, int32_t>> Runs(const std::vector<uint32_t>& Codes, int32_t Shift, int32_t Bits,
                                              const TCube& C) {
    const uint32_t Mask = (1u << Bits) - 1;
    const uint32_t Care = (C.Care >> Shift) & Mask, Value = (C.Value >> Shift) & Mask;
    std::vector<std::pair<int32_t, int32_t>> R;
    const int32_t N = static_cast<int32_t>(Codes.size());
    for (int32_t P = 0; P < N; ++P) {
        if ((Codes[static_cast<size_t>(P)] & Care) != Value) continue;
        if (!R.empty() && R.back().first + R.back().second == P)
            ++R.back().second;
        else
            R.push_back({P, 1});
    }
    return R;
}

} // namespace

uint32_t TKarnaughMap::TableRow(int32_t Map, int32_t Row, int32_t Col) const {
    return MapCodes[static_cast<size_t>(Map)] << (RowBits + ColBits) |
           RowCodes[static_cast<size_t>(Row)] << ColBits | ColCodes[static_cast<size_t>(Col)];
}

bool KarnaughLayout(const std::vector<std::string>& Names, TKarnaughMap& M) {
    const int32_t N = static_cast<int32_t>(Names.size());
    if (N > KarnaughMaxInputs) return false;
    M = TKarnaughMap();
    M.Inputs = N;
    M.ColBits = N >= 3 ? 2 : N >= 1 ? 1 : 0;
    M.RowBits = N >= 4 ? 2 : N >= 2 ? 1 : 0;
    M.MapBits = N - M.RowBits - M.ColBits;
    int32_t I = 0;
    for (; I < M.MapBits; ++I)
        M.MapVars += Names[static_cast<size_t>(I)];
    for (; I < M.MapBits + M.RowBits; ++I)
        M.RowVars += Names[static_cast<size_t>(I)];
    for (; I < N; ++I)
        M.ColVars += Names[static_cast<size_t>(I)];
    M.MapCodes = Gray(M.MapBits);
    M.RowCodes = Gray(M.RowBits);
    M.ColCodes = Gray(M.ColBits);
    for (uint32_t C : M.MapCodes)
        M.MapLabels.push_back(M.MapBits ? M.MapVars + "=" + Code(C, M.MapBits) : "");
    for (uint32_t C : M.RowCodes)
        M.RowLabels.push_back(Code(C, M.RowBits));
    for (uint32_t C : M.ColCodes)
        M.ColLabels.push_back(Code(C, M.ColBits));
    return true;
}

std::vector<TKarnaughRect> GroupRects(const TKarnaughMap& M, const TCube& C) {
    std::vector<TKarnaughRect> Rects;
    const auto Maps = Runs(M.MapCodes, M.RowBits + M.ColBits, M.MapBits, C);
    const auto Rows = Runs(M.RowCodes, M.ColBits, M.RowBits, C);
    const auto Cols = Runs(M.ColCodes, 0, M.ColBits, C);
    for (const auto& Mp : Maps)
        for (int32_t Map = Mp.first; Map < Mp.first + Mp.second; ++Map)
            for (const auto& R : Rows)
                for (const auto& Cl : Cols)
                    Rects.push_back({Map, R.first, Cl.first, R.second, Cl.second});
    return Rects;
}

TCube ZerosOfSum(const TCube& Sum) {
    return {~Sum.Value & Sum.Care, Sum.Care};
}

} // namespace kelvo
