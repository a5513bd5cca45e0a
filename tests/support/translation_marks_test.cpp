// SPDX-License-Identifier: GPL-3.0-or-later
// The core's translation (kelvo::Translate, WithArgs), and every Russian text in the sources marked for
// translation (tr, QCoreApplication::translate, kelvo::Translate or a NOOP mark), so that the English
// translation can have it; the few that stay Russian on purpose are listed in
// translations/untranslated.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/translate.h"

namespace {

struct TToken {
    enum TKind { Ident, String, Punct } Kind;
    std::string Text; // the identifier, the string's contents as written, or the punctuation character
    int Line;
};

bool IsIdentChar(char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || static_cast<unsigned char>(C) >= 0x80;
}

// Identifiers, string literals and punctuation of C++ source; comments, numbers and character literals
// are skipped. Raw strings and prefixes (u8, L, R) are understood.
std::vector<TToken> Tokens(const std::string& S) {
    std::vector<TToken> Out;
    int Line = 1;
    size_t I = 0;
    auto CountLines = [&](size_t From, size_t To) {
        Line += static_cast<int>(std::count(S.begin() + From, S.begin() + To, '\n'));
    };
    while (I < S.size()) {
        const char C = S[I];
        if (C == '\n') {
            ++Line;
            ++I;
        } else if (std::isspace(static_cast<unsigned char>(C))) {
            ++I;
        } else if (S.compare(I, 2, "//") == 0) {
            I = std::min(S.find('\n', I), S.size());
        } else if (S.compare(I, 2, "/*") == 0) {
            const size_t End = std::min(S.find("*/", I + 2), S.size() - 2) + 2;
            CountLines(I, End);
            I = End;
        } else if (C == '"' || C == '\'') {
            size_t J = I + 1;
            while (J < S.size() && S[J] != C && S[J] != '\n')
                J += S[J] == '\\' ? 2 : 1;
            if (C == '"') Out.push_back({TToken::String, S.substr(I + 1, J - I - 1), Line});
            I = J + 1;
        } else if (IsIdentChar(C)) {
            size_t J = I;
            while (J < S.size() && IsIdentChar(S[J]))
                ++J;
            std::string Word = S.substr(I, J - I);
            if (J < S.size() && S[J] == '"' && !Word.empty() && Word.back() == 'R' &&
                (Word == "R" || Word == "u8R" || Word == "LR" || Word == "uR" || Word == "UR")) {
                const size_t Open = S.find('(', J);
                const std::string Close = ")" + S.substr(J + 1, Open - J - 1) + "\"";
                const size_t End = std::min(S.find(Close, Open), S.size());
                Out.push_back({TToken::String, S.substr(Open + 1, End - Open - 1), Line});
                CountLines(I, End);
                I = End + Close.size();
            } else if (J < S.size() && (S[J] == '"' || S[J] == '\'') &&
                       (Word == "u8" || Word == "L" || Word == "u" || Word == "U")) {
                I = J; // the literal itself follows
            } else {
                if (!std::isdigit(static_cast<unsigned char>(C))) Out.push_back({TToken::Ident, Word, Line});
                I = J;
            }
        } else {
            Out.push_back({TToken::Punct, std::string(1, C), Line});
            ++I;
        }
    }
    return Out;
}

bool HasCyrillic(const std::string& S) {
    // UTF-8 lead bytes 0xD0..0xD3 start U+0400..U+04FF.
    return std::any_of(S.begin(), S.end(), [](char C) {
        const auto B = static_cast<unsigned char>(C);
        return B >= 0xD0 && B <= 0xD3;
    });
}

bool Is(const std::vector<TToken>& T, long I, TToken::TKind Kind, const std::set<std::string>& Texts = {}) {
    return I >= 0 && I < static_cast<long>(T.size()) && T[I].Kind == Kind &&
           (Texts.empty() || Texts.count(T[I].Text));
}

// The first argument of these is a text to translate.
const std::set<std::string> TextFirst = {"tr", "QT_TR_NOOP"};
// These take a context first, then the text.
const std::set<std::string> ContextFirst = {"translate", "Translate", "QT_TRANSLATE_NOOP",
                                            "KELVO_TRANSLATE_NOOP"};

struct TUnmarked {
    int Line;
    std::string Text;
};

// The string literals with Russian letters that are not the text of a translation mark.
std::vector<TUnmarked> UnmarkedRussian(const std::string& Source) {
    const std::vector<TToken> T = Tokens(Source);
    std::vector<TUnmarked> Out;
    for (long I = 0; I < static_cast<long>(T.size()); ++I) {
        if (T[I].Kind != TToken::String) continue;
        // A run of adjacent literals is one text: its marks stand before the first of them.
        long First = I, Last = I;
        while (Is(T, Last + 1, TToken::String))
            ++Last;
        std::string Whole;
        for (long K = First; K <= Last; ++K)
            Whole += T[K].Text;
        I = Last;
        if (!HasCyrillic(Whole)) continue;
        const bool Marked =
            (Is(T, First - 1, TToken::Punct, {"("}) && Is(T, First - 2, TToken::Ident, TextFirst)) ||
            (Is(T, First - 1, TToken::Punct, {","}) && Is(T, First - 2, TToken::String) &&
             Is(T, First - 3, TToken::Punct, {"("}) && Is(T, First - 4, TToken::Ident, ContextFirst));
        if (!Marked) Out.push_back({T[First].Line, Whole});
    }
    return Out;
}

TEST(TranslationMarks, TellsMarkedTextsFromUnmarkedOnes) {
    struct TCase {
        const char* Source;
        std::vector<std::string> Unmarked;
    };
    const TCase Cases[] = {
        {R"(auto A = tr("Файл");)", {}},
        {R"(auto A = tr("Длинный " "текст");)", {}},
        {R"(QCoreApplication::translate("TMainForm", "Правка");)", {}},
        {R"(kelvo::Translate("Training", "Обучение"); Translate("X", "а" "б");)", {}},
        {R"(const char* K[] = {KELVO_TRANSLATE_NOOP("Kinds", "Узел"), QT_TRANSLATE_NOOP("K", "Шина")};)", {}},
        {R"(QT_TR_NOOP("Лампа");)", {}},
        {R"(ShowError("Ошибка");)", {"Ошибка"}},
        {R"(auto S = QStringLiteral("Стоп");)", {"Стоп"}},
        {R"(tr("ok", "Пояснение");)", {"Пояснение"}},
        {R"(Foo(tr("а"), "б");)", {"б"}},
        {R"(auto S = u8"Вид"; auto R = R"x(Пуск "в" )x";)", {"Вид", "Пуск \"в\" "}},
        {R"(// "Комментарий"
            /* "ещё" */ auto C = '"'; auto S = "plain";)",
         {}},
        {R"(auto S = "a\"б";)", {"a\\\"б"}},
        {R"(attr("Текст");)", {"Текст"}},
    };
    for (const TCase& C : Cases) {
        std::vector<std::string> Got;
        for (const TUnmarked& U : UnmarkedRussian(C.Source))
            Got.push_back(U.Text);
        EXPECT_EQ(Got, C.Unmarked) << C.Source;
    }
    // Lines are counted across comments and raw strings.
    const auto U = UnmarkedRussian("/*\n\n*/ auto A = R\"(\n)\";\nShow(\"Да\");");
    ASSERT_EQ(U.size(), 1u);
    EXPECT_EQ(U[0].Line, 5);
}

// The hook gives a text's translation; without one, or where it has none, the Russian text stays.
TEST(Translate, AsksTheHookAndKeepsTheTextWithoutATranslation) {
    EXPECT_EQ(kelvo::Translate("C", "Пуск"), "Пуск");
    kelvo::SetTranslateHook([](const char* Context, const char* Text) {
        return std::string(Context) == "C" && std::string(Text) == "Пуск" ? std::string("Start")
                                                                          : std::string();
    });
    EXPECT_EQ(kelvo::Translate("C", "Пуск"), "Start");
    EXPECT_EQ(kelvo::Translate("D", "Пуск"), "Пуск");
    EXPECT_EQ(kelvo::Translate("C", "Стоп"), "Стоп");
    kelvo::SetTranslateHook(nullptr);
    EXPECT_EQ(kelvo::Translate("C", "Пуск"), "Пуск");
}

TEST(Translate, WithArgsPutsTheArgumentsWhereTheTextSays) {
    struct TCase {
        const char* Text;
        std::vector<std::string> Args;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"В строке %1 %2 знач.", {"3", "2"}, "В строке 3 2 знач."},
        {"Row %1 has %2 values", {"3", "2"}, "Row 3 has 2 values"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        {"100% and %3 and %0 stay", {"a"}, "100% and %3 and %0 stay"},
        {"ends with %", {"a"}, "ends with %"},
        {"%1 keeps %2 in an argument", {"%2", "b"}, "%2 keeps b in an argument"},
    };
    for (const TCase& C : Cases) {
        std::string Got;
        switch (C.Args.size()) {
        case 1:
            Got = kelvo::WithArgs(C.Text, {C.Args[0]});
            break;
        default:
            Got = kelvo::WithArgs(C.Text, {C.Args[0], C.Args[1]});
            break;
        }
        EXPECT_EQ(Got, C.Expected) << C.Text;
    }
}

std::string ReadWhole(const std::filesystem::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// "path literal" lines of translations/untranslated.txt ("path *": the whole file); # starts a comment.
std::set<std::string> Exceptions() {
    std::set<std::string> Out;
    std::istringstream In(ReadWhole(std::filesystem::path(KELVO_SOURCE) / "translations/untranslated.txt"));
    std::string Line;
    while (std::getline(In, Line))
        if (!Line.empty() && Line[0] != '#') Out.insert(Line);
    return Out;
}

TEST(TranslationMarks, EveryRussianTextOfTheSourcesIsMarked) {
    const std::filesystem::path Root(KELVO_SOURCE);
    const std::set<std::string> Allowed = Exceptions();
    std::set<std::string> Used;
    std::vector<std::string> Failures;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Root / "src")) {
        const std::string Ext = E.path().extension().string();
        if (!E.is_regular_file() || (Ext != ".cpp" && Ext != ".h")) continue;
        const std::string Rel = std::filesystem::relative(E.path(), Root).string();
        for (const TUnmarked& U : UnmarkedRussian(ReadWhole(E.path()))) {
            const std::string Key = Rel + " " + U.Text;
            for (const std::string& K : {Key, Rel + " *"})
                if (Allowed.count(K)) Used.insert(K);
            if (Allowed.count(Key) || Allowed.count(Rel + " *")) continue;
            Failures.push_back(Rel + ":" + std::to_string(U.Line) + ": \"" + U.Text + "\"");
        }
    }
    std::sort(Failures.begin(), Failures.end());
    std::string Report;
    for (const std::string& F : Failures)
        Report += F + "\n";
    EXPECT_TRUE(Failures.empty()) << "Russian texts not marked for translation (wrap them in tr(), "
                                     "QCoreApplication::translate or kelvo::Translate, or list a deliberate "
                                     "one in translations/untranslated.txt):\n"
                                  << Report;
    for (const std::string& A : Allowed)
        EXPECT_TRUE(Used.count(A))
            << "translations/untranslated.txt lists a text the sources no longer have: " << A;
}

} // namespace
