// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logic/formula.h"

#include <algorithm>
#include <bit>

#include "core/records/record_text.h"
#include "support/translate.h"

namespace kelvo {

int32_t LiteralCount(const TCube& C) {
    return std::popcount(C.Care);
}

namespace {

bool LetterAndDigits(const std::string& S) {
    if (S.empty() || !((S[0] >= 'A' && S[0] <= 'Z') || (S[0] >= 'a' && S[0] <= 'z'))) return false;
    for (size_t I = 1; I < S.size(); ++I)
        if (S[I] < '0' || S[I] > '9') return false;
    return true;
}

bool Juxtapose(const std::vector<std::string>& Names) {
    return std::all_of(Names.begin(), Names.end(), LetterAndDigits);
}

std::string Literal(const std::vector<std::string>& Names, size_t I, bool Positive, bool Pretty) {
    if (Positive) return Names[I];
    return Pretty ? "¬" + Names[I] : Names[I] + "'";
}

} // namespace

std::string ProductText(const TCube& C, const std::vector<std::string>& Names, bool Pretty) {
    const size_t N = Names.size();
    const std::string And = Pretty ? "·" : Juxtapose(Names) ? "" : "*";
    std::string S;
    for (size_t I = 0; I < N; ++I) {
        const uint32_t Bit = 1u << (N - 1 - I);
        if (!(C.Care & Bit)) continue;
        if (!S.empty()) S += And;
        S += Literal(Names, I, (C.Value & Bit) != 0, Pretty);
    }
    return S.empty() ? "1" : S;
}

std::string SumText(const TCube& C, const std::vector<std::string>& Names, bool Pretty) {
    const size_t N = Names.size();
    std::string S;
    for (size_t I = 0; I < N; ++I) {
        const uint32_t Bit = 1u << (N - 1 - I);
        if (!(C.Care & Bit)) continue;
        if (!S.empty()) S += " + ";
        S += Literal(Names, I, (C.Value & Bit) != 0, Pretty);
    }
    return S.empty() ? "0" : S;
}

std::string SopText(const std::vector<TCube>& Terms, const std::vector<std::string>& Names, bool Pretty) {
    std::string S;
    for (const TCube& T : Terms)
        S += (S.empty() ? "" : " + ") + ProductText(T, Names, Pretty);
    return S.empty() ? "0" : S;
}

std::string PosText(const std::vector<TCube>& Terms, const std::vector<std::string>& Names, bool Pretty) {
    std::string S;
    for (const TCube& T : Terms) {
        std::string F = SumText(T, Names, Pretty);
        if (Terms.size() > 1 && LiteralCount(T) > 1) F = "(" + F + ")";
        if (!S.empty()) S += Pretty ? "·" : Juxtapose(Names) ? "" : "*";
        S += F;
    }
    return S.empty() ? "1" : S;
}

namespace {

enum TTokenKind {
    tkEnd,
    tkName,
    tkZero,
    tkOne,
    tkNot,
    tkPrime,
    tkAnd,
    tkOr,
    tkOpen,
    tkClose,
    tkEquals,
    tkNext
};

struct TToken {
    TTokenKind Kind;
    int32_t Position; // characters from 1
    std::string Text;
};

enum TNodeOp : uint8_t { opVar, opZero, opOne, opNot, opAnd, opOr };
struct TNode {
    TNodeOp Op;
    int32_t A = -1, B = -1;
    int32_t Var = -1;
};

// A UTF-8 character at P and its length.
std::string CharAt(const std::string& S, size_t P) {
    size_t L = 1;
    const unsigned char C = static_cast<unsigned char>(S[P]);
    if (C >= 0xF0)
        L = 4;
    else if (C >= 0xE0)
        L = 3;
    else if (C >= 0xC0)
        L = 2;
    return S.substr(P, std::min(L, S.size() - P));
}

bool IsLetter(const std::string& Ch) {
    const unsigned char C = static_cast<unsigned char>(Ch[0]);
    if (C >= 0x80) return Ch != "¬" && Ch != "·" && C >= 0xC0;
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}
bool IsDigit(const std::string& Ch) {
    return Ch.size() == 1 && Ch[0] >= '0' && Ch[0] <= '9';
}
bool IsNameChar(const std::string& Ch) {
    return IsLetter(Ch) || IsDigit(Ch) || Ch == "_" || Ch == ".";
}

TFormulaError Err(int32_t Position, const std::string& Message) {
    return {Position, Translate("Formula", "позиция ") + IntToStr(Position) + ": " + Message};
}

struct TLexer {
    const std::string& Text;
    const std::vector<std::string>& Known;
    std::vector<TToken> Tokens;

    // Splits a run of name characters into names: known names first (the longest), else a letter
    // with the digits, "_" and "." after it.
    void SplitRun(const std::string& Run, int32_t Position) {
        size_t P = 0;
        while (P < Run.size()) {
            size_t Best = 0;
            for (const std::string& K : Known)
                if (K.size() > Best && Run.compare(P, K.size(), K) == 0) Best = K.size();
            if (Best == 0) {
                Best = CharAt(Run, P).size();
                while (P + Best < Run.size()) {
                    const std::string Ch = CharAt(Run, P + Best);
                    if (IsLetter(Ch)) break;
                    Best += Ch.size();
                }
            }
            Tokens.push_back({tkName, Position, Run.substr(P, Best)});
            for (size_t I = P; I < P + Best; ++I)
                Position += (static_cast<unsigned char>(Run[I]) & 0xC0) != 0x80;
            P += Best;
        }
    }

    bool Run(TFormulaError& E) {
        int32_t Pos = 1;
        size_t P = 0;
        while (P < Text.size()) {
            const std::string Ch = CharAt(Text, P);
            const int32_t Here = Pos;
            const auto Advance = [&](const std::string& C) {
                P += C.size();
                ++Pos;
            };
            if (Ch == " " || Ch == "\t" || Ch == "\r") {
                Advance(Ch);
            } else if (Ch == "\n" || Ch == ";") {
                Tokens.push_back({tkNext, Here, Ch});
                Advance(Ch);
            } else if (Ch == "¬" || Ch == "!" || Ch == "~") {
                Tokens.push_back({tkNot, Here, Ch});
                Advance(Ch);
            } else if (Ch == "'") {
                Tokens.push_back({tkPrime, Here, Ch});
                Advance(Ch);
            } else if (Ch == "·" || Ch == "*" || Ch == "&") {
                Tokens.push_back({tkAnd, Here, Ch});
                Advance(Ch);
            } else if (Ch == "+" || Ch == "|") {
                Tokens.push_back({tkOr, Here, Ch});
                Advance(Ch);
            } else if (Ch == "(" || Ch == ")" || Ch == "=") {
                Tokens.push_back({Ch == "(" ? tkOpen : Ch == ")" ? tkClose : tkEquals, Here, Ch});
                Advance(Ch);
            } else if (Ch == "{") {
                const size_t Close = Text.find('}', P);
                if (Close == std::string::npos)
                    return E = Err(Here, Translate("Formula", "нет закрывающей «}» у имени")), false;
                const std::string Name = Text.substr(P + 1, Close - P - 1);
                if (Name.empty()) return E = Err(Here, Translate("Formula", "пустое имя в «{}»")), false;
                Tokens.push_back({tkName, Here, Name});
                while (P <= Close)
                    Advance(CharAt(Text, P));
            } else if (IsDigit(Ch)) {
                size_t L = 0;
                while (P + L < Text.size() && IsDigit(CharAt(Text, P + L)))
                    ++L;
                const std::string Num = Text.substr(P, L);
                if (Num != "0" && Num != "1")
                    return E = Err(Here, Translate("Formula", "ожидалось 0 или 1, а не «") + Num + "»"),
                           false;
                Tokens.push_back({Num == "0" ? tkZero : tkOne, Here, Num});
                Advance(Ch);
            } else if (IsLetter(Ch)) {
                std::string RunText;
                while (P < Text.size() && IsNameChar(CharAt(Text, P))) {
                    const std::string C = CharAt(Text, P);
                    RunText += C;
                    Advance(C);
                }
                SplitRun(RunText, Here);
            } else {
                return E = Err(Here, Translate("Formula", "недопустимый символ «") + Ch + "»"), false;
            }
        }
        Tokens.push_back({tkEnd, Pos, ""});
        return true;
    }
};

struct TParser {
    std::vector<TToken> Tokens;
    size_t P = 0;
    std::vector<TNode> Nodes;
    std::vector<std::string> Vars;
    std::vector<int32_t> VarPositions;
    TFormulaError Error;
    bool Failed = false;

    const TToken& Peek() const { return Tokens[P]; }
    int32_t Add(TNode N) {
        Nodes.push_back(N);
        return static_cast<int32_t>(Nodes.size() - 1);
    }
    int32_t Fail(const TToken& T, const std::string& Message) {
        if (!Failed) Error = Err(T.Position, Message);
        Failed = true;
        return -1;
    }
    static bool StartsOperand(TTokenKind K) {
        return K == tkName || K == tkZero || K == tkOne || K == tkOpen || K == tkNot;
    }

    int32_t Primary() {
        const TToken& T = Peek();
        switch (T.Kind) {
        case tkName: {
            ++P;
            auto It = std::find(Vars.begin(), Vars.end(), T.Text);
            if (It == Vars.end()) {
                Vars.push_back(T.Text);
                VarPositions.push_back(T.Position);
                It = Vars.end() - 1;
            }
            TNode N{opVar};
            N.Var = static_cast<int32_t>(It - Vars.begin());
            return Add(N);
        }
        case tkZero:
            ++P;
            return Add({opZero});
        case tkOne:
            ++P;
            return Add({opOne});
        case tkOpen: {
            ++P;
            const int32_t E = Expr();
            if (Failed) return -1;
            if (Peek().Kind != tkClose)
                return Fail(Peek(),
                            Translate("Formula", "не хватает «)» к «(» в позиции ") + IntToStr(T.Position));
            ++P;
            return E;
        }
        case tkEnd:
        case tkNext:
            return Fail(T,
                        Translate("Formula", "формула оборвалась: ожидалось имя входа, 0, 1, «¬» или «(»"));
        default:
            return Fail(T, Translate("Formula", "ожидалось имя входа, 0, 1, «¬» или «(», а не «") + T.Text +
                               "»");
        }
    }
    int32_t Unary() {
        if (Peek().Kind == tkNot) {
            ++P;
            const int32_t A = Unary();
            return Failed ? -1 : Add({opNot, A});
        }
        int32_t A = Primary();
        while (!Failed && Peek().Kind == tkPrime) {
            ++P;
            A = Add({opNot, A});
        }
        return Failed ? -1 : A;
    }
    int32_t Term() {
        int32_t A = Unary();
        while (!Failed) {
            if (Peek().Kind == tkAnd)
                ++P;
            else if (!StartsOperand(Peek().Kind))
                break;
            const int32_t B = Unary();
            if (Failed) return -1;
            A = Add({opAnd, A, B});
        }
        return Failed ? -1 : A;
    }
    int32_t Expr() {
        int32_t A = Term();
        while (!Failed && Peek().Kind == tkOr) {
            ++P;
            const int32_t B = Term();
            if (Failed) return -1;
            A = Add({opOr, A, B});
        }
        return Failed ? -1 : A;
    }
};

// A2 before A10: digit runs compare as numbers.
bool NaturalLess(const std::string& A, const std::string& B) {
    size_t I = 0, J = 0;
    while (I < A.size() && J < B.size()) {
        if (IsDigit(std::string(1, A[I])) && IsDigit(std::string(1, B[J]))) {
            size_t I2 = I, J2 = J;
            while (I2 < A.size() && A[I2] >= '0' && A[I2] <= '9')
                ++I2;
            while (J2 < B.size() && B[J2] >= '0' && B[J2] <= '9')
                ++J2;
            const std::string NA = A.substr(I, I2 - I), NB = B.substr(J, J2 - J);
            if (NA.size() != NB.size()) return NA.size() < NB.size();
            if (NA != NB) return NA < NB;
            I = I2, J = J2;
        } else {
            if (A[I] != B[J]) return static_cast<unsigned char>(A[I]) < static_cast<unsigned char>(B[J]);
            ++I, ++J;
        }
    }
    return A.size() - I < B.size() - J;
}

} // namespace

std::string ParseFormulas(const std::string& Text, const std::vector<std::string>& KnownNames,
                          TTruthTable& Table, TFormulaError& Error) {
    TLexer L{Text, KnownNames, {}};
    if (!L.Run(Error)) return Error.Message;
    TParser Ps;
    Ps.Tokens = std::move(L.Tokens);
    struct TOut {
        std::string Name;
        int32_t Root;
        int32_t Position;
    };
    std::vector<TOut> Outs;
    while (Ps.Peek().Kind != tkEnd) {
        if (Ps.Peek().Kind == tkNext) {
            ++Ps.P;
            continue;
        }
        std::string Name = "F";
        const int32_t Start = Ps.Peek().Position;
        if (Ps.Peek().Kind == tkName && Ps.Tokens[Ps.P + 1].Kind == tkEquals) {
            Name = Ps.Peek().Text;
            Ps.P += 2;
        }
        for (const TOut& O : Outs)
            if (O.Name == Name)
                return (Error = Err(Start, Translate("Formula", "выход «") + Name +
                                               Translate("Formula", "» задан дважды")))
                    .Message;
        const int32_t Root = Ps.Expr();
        if (!Ps.Failed && Ps.Peek().Kind != tkEnd && Ps.Peek().Kind != tkNext) {
            const TToken& T = Ps.Peek();
            if (T.Kind == tkClose)
                Ps.Fail(T, Translate("Formula", "лишняя «)»"));
            else if (T.Kind == tkEquals)
                Ps.Fail(T,
                        Translate("Formula", "«=» может стоять только после имени выхода в начале формулы"));
            else
                Ps.Fail(T, Translate("Formula", "неожиданный символ «") + T.Text + "»");
        }
        if (Ps.Failed) return (Error = Ps.Error).Message;
        Outs.push_back({Name, Root, Start});
    }
    if (Outs.empty()) return (Error = Err(1, Translate("Formula", "пустая формула"))).Message;
    for (const TOut& O : Outs)
        for (size_t V = 0; V < Ps.Vars.size(); ++V)
            if (Ps.Vars[V] == O.Name)
                return (Error = Err(Ps.VarPositions[V],
                                    "«" + O.Name +
                                        Translate("Formula", "» — выход, его нельзя использовать как вход")))
                    .Message;

    std::vector<std::string> Inputs = KnownNames;
    std::vector<std::string> Extra;
    for (const std::string& V : Ps.Vars)
        if (std::find(Inputs.begin(), Inputs.end(), V) == Inputs.end()) Extra.push_back(V);
    std::sort(Extra.begin(), Extra.end(), NaturalLess);
    Inputs.insert(Inputs.end(), Extra.begin(), Extra.end());
    constexpr size_t MaxInputs = 20;
    if (Inputs.size() > MaxInputs)
        return (Error = Err(1, Translate("Formula", "слишком много входов: ") + IntToStr(Inputs.size()) +
                                   Translate("Formula", " (не больше 20)")))
            .Message;

    std::vector<std::string> OutNames;
    for (const TOut& O : Outs)
        OutNames.push_back(O.Name);
    Table = TTruthTable::Make(Inputs, OutNames);
    const size_t N = Inputs.size();
    std::vector<size_t> VarBit(Ps.Vars.size());
    for (size_t V = 0; V < Ps.Vars.size(); ++V)
        VarBit[V] =
            N - 1 - static_cast<size_t>(std::find(Inputs.begin(), Inputs.end(), Ps.Vars[V]) - Inputs.begin());
    std::vector<uint8_t> Val(Ps.Nodes.size());
    for (size_t R = 0; R < Table.Rows(); ++R) {
        for (size_t I = 0; I < Ps.Nodes.size(); ++I) {
            const TNode& Nd = Ps.Nodes[I];
            const auto A = [&] { return Val[static_cast<size_t>(Nd.A)]; };
            const auto B = [&] { return Val[static_cast<size_t>(Nd.B)]; };
            switch (Nd.Op) {
            case opVar:
                Val[I] = static_cast<uint8_t>((R >> VarBit[static_cast<size_t>(Nd.Var)]) & 1);
                break;
            case opZero:
                Val[I] = 0;
                break;
            case opOne:
                Val[I] = 1;
                break;
            case opNot:
                Val[I] = static_cast<uint8_t>(!A());
                break;
            case opAnd:
                Val[I] = static_cast<uint8_t>(A() && B());
                break;
            case opOr:
                Val[I] = static_cast<uint8_t>(A() || B());
                break;
            }
        }
        for (size_t O = 0; O < Outs.size(); ++O)
            Table.Outputs[O].Values[R] = Val[static_cast<size_t>(Outs[O].Root)];
    }
    return "Ok";
}

std::string DescribeFormulaError(const std::string& Text, const TFormulaError& Error) {
    // The line holding the position, and a caret under it.
    int32_t Pos = 1;
    size_t LineStart = 0;
    int32_t Column = 0;
    for (size_t P = 0; P < Text.size(); ++P) {
        if ((static_cast<unsigned char>(Text[P]) & 0xC0) == 0x80) continue;
        if (Pos == Error.Position) break;
        if (Text[P] == '\n') {
            LineStart = P + 1;
            Column = 0;
        } else {
            ++Column;
        }
        ++Pos;
    }
    const size_t LineEnd = Text.find('\n', LineStart);
    const std::string Line =
        Text.substr(LineStart, LineEnd == std::string::npos ? std::string::npos : LineEnd - LineStart);
    return Translate("Formula", "Ошибка в формуле, ") + Error.Message + "\n" + Line + "\n" +
           std::string(static_cast<size_t>(Column), ' ') + "^";
}

} // namespace kelvo
