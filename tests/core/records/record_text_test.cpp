// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/records/record_text.h"
#include "test_helpers.h"

using namespace kelvo;

TEST(RecordText, FloatToStrGeneralFormat) {
    const std::pair<double, const char*> Cases[] = {
        {0, "0"},           {-0.0, "0"},
        {20, "20"},         {-1, "-1"},
        {0.5, "0.5"},       {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"}, {123456789012345, "123456789012345"},
        {1e15, "1E15"},     {-2.5e20, "-2.5E20"},
        {1e300, "1E300"},   {0.1 + 0.2, "0.3"},
        {100, "100"},       {12.75, "12.75"},
    };
    for (auto [V, Text] : Cases)
        EXPECT_EQ(FloatToStr(V), Text) << V;
}

// Texts for reading: rounded, trailing zeros dropped, the separator given (the comma by default).
TEST(RecordText, RoundedTextsForTheUser) {
    struct TCase {
        double V;
        int32_t Digits;
        const char *Significant, *Decimals;
    };
    const TCase Cases[] = {
        {0.022049, 3, "0,022", "0,022"},
        {0.0220449, 3, "0,022", "0,022"},
        {0.022051, 3, "0,0221", "0,022"},
        {1.0 / 3, 3, "0,333", "0,333"},
        {84.1750841750842, 1, "80", "84,2"},
        {84.1750841750842, 3, "84,2", "84,175"},
        {100, 1, "100", "100"},
        {99.96, 1, "100", "100"},
        {99.96, 3, "100", "99,96"},
        {4.7049, 1, "5", "4,7"},
        {0.04, 1, "0,04", "0"},
        {-0.04, 1, "-0,04", "0"},
        {0, 3, "0", "0"},
        {1234.5, 3, "1230", "1234,5"},
        {9.9951, 3, "10", "9,995"},
        {0.0001, 3, "0,0001", "0"},
        {0.0000123456, 3, "1,23E-5", "0"},
        {-2.5e-7, 3, "-2,5E-7", "0"},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(SignificantText(C.V, C.Digits), C.Significant) << C.V << " " << C.Digits;
        EXPECT_EQ(DecimalsText(C.V, C.Digits), C.Decimals) << C.V << " " << C.Digits;
    }
    EXPECT_EQ(SignificantText(0.022049, 3, '.'), "0.022");
    EXPECT_EQ(DecimalsText(84.17, 1, '.'), "84.2");
    EXPECT_EQ(SignificantText(INFINITY, 3), "INF");
    EXPECT_EQ(DecimalsText(NAN, 1), "NAN");
    // Absurd precisions stay within a double's digits.
    EXPECT_EQ(SignificantText(1.0 / 3, 1000), "0,33333333333333331");
    EXPECT_EQ(DecimalsText(-1e308, 1000).size(), 310u);
    EXPECT_EQ(SignificantText(2.6, -3), "3");
}

TEST(RecordText, FloatRoundTripKeepsFifteenDigits) {
    std::mt19937_64 Rng(7);
    std::uniform_real_distribution<double> Mant(-10, 10);
    std::uniform_int_distribution<int> Exp(-300, 300);
    for (int I = 0; I < 20000; ++I) {
        double V = Mant(Rng) * std::pow(10.0, Exp(Rng));
        double Back = 0;
        std::string S = FloatToStr(V);
        ASSERT_TRUE(TryStrToFloat(S, Back)) << S;
        char A[40], B[40];
        std::snprintf(A, sizeof A, "%.14e", V);
        std::snprintf(B, sizeof B, "%.14e", Back);
        ASSERT_STREQ(A, B) << S;
        ASSERT_EQ(FloatToStr(Back), S); // writing is stable once read back
    }
}

TEST(RecordText, NonFiniteValuesSurviveARoundTrip) {
    double V = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(INFINITY), V));
    EXPECT_TRUE(std::isinf(V) && V > 0);
    ASSERT_TRUE(TryStrToFloat(FloatToStr(-INFINITY), V));
    EXPECT_TRUE(std::isinf(V) && V < 0);
    ASSERT_TRUE(TryStrToFloat(FloatToStr(NAN), V));
    EXPECT_TRUE(std::isnan(V));
}

// Short plain numbers take a shortcut: it must give the bits a full conversion gives, for every
// count of digits and of fraction digits, at its edges (15 and 16 digits) and past them.
TEST(RecordText, ShortNumbersReadAsAFullConversionReadsThem) {
    std::mt19937_64 Rng(11);
    for (int Digits = 1; Digits <= 17; ++Digits)
        for (int Fraction = 0; Fraction <= Digits; ++Fraction)
            for (int I = 0; I < 300; ++I) {
                std::string Text;
                for (int D = 0; D < Digits; ++D) {
                    if (D == Digits - Fraction && Fraction > 0) Text += D == 0 ? "0." : ".";
                    Text += static_cast<char>('0' + (I == 0 ? 9 : Rng() % 10)); // all nines first
                }
                if (Rng() % 2) Text = "-" + Text;
                double Full = 0, Read = 0;
                const char* Begin = Text.data() + (Text[0] == '-');
                std::from_chars(Begin, Text.data() + Text.size(), Full);
                if (Text[0] == '-') Full = -Full;
                ASSERT_TRUE(TryStrToFloat(Text, Read)) << Text;
                ASSERT_EQ(std::bit_cast<uint64_t>(Read), std::bit_cast<uint64_t>(Full)) << Text;
            }
}

TEST(RecordText, TryStrToFloatWholeTextMustBeANumber) {
    const std::pair<const char*, bool> Cases[] = {
        {"1", true},   {"-1.5", true}, {"+2", true},     {"1E-5", true}, {"1e+3", true},  {".5", true},
        {"5.", true},  {"", false},    {"-", false},     {"0,5", false}, {"1 ", false},   {" 1", false},
        {"1E", false}, {"abc", false}, {"1.2.3", false}, {"E5", false},  {"0x10", false}, {"1e5x", false},
    };
    for (auto [Text, Ok] : Cases) {
        double V = 0;
        EXPECT_EQ(TryStrToFloat(Text, V), Ok) << Text;
    }
    double V = 0;
    ASSERT_TRUE(TryStrToFloat("1E999", V));
    EXPECT_TRUE(std::isinf(V));
    ASSERT_TRUE(TryStrToFloat("1E-999", V));
    EXPECT_EQ(V, 0);
}

TEST(RecordText, TryStrToIntDecimalIn32Bits) {
    const std::tuple<const char*, bool, int32_t> Cases[] = {
        {"0", true, 0},
        {"-1", true, -1},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1a", false, 0},
        {" 1", false, 0},
    };
    for (auto [Text, Ok, Want] : Cases) {
        int32_t V = 5;
        EXPECT_EQ(TryStrToInt(Text, V), Ok) << Text;
        if (Ok) {
            EXPECT_EQ(V, Want) << Text;
        }
    }
}

TEST(RecordText, RoundHalvesToEvenAndSaturates) {
    const std::pair<double, int32_t> Cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2}, {-0.5, 0},          {-1.5, -2},
        {34.5, 34}, {12.5, 12}, {2.6, 3}, {1e20, 2147483647}, {-1e20, -2147483647 - 1},
        {NAN, 0}};
    for (auto [V, Want] : Cases)
        EXPECT_EQ(Round(V), Want) << V;
}

// The fast writer gives exactly the text of printf's 15-digit general form, exponents rewritten.
// Random values of full precision and of every scale, and short decimals, integers around the
// 15-digit edge and values around the edges of the plain form, which take a shortcut through the
// shortest text.
TEST(RecordText, FloatToStrMatchesPrintfGeneralForm) {
    std::mt19937_64 R(7);
    std::uniform_real_distribution<double> Mantissa(-10, 10);
    std::uniform_int_distribution<int> Exponent(-300, 300);
    std::vector<double> Values = {1e-4,
                                  9.9999e-5,
                                  1e15,
                                  999999999999999,
                                  1e15 - 0.5,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  123456.789,
                                  0.000123456789012345,
                                  5e-324,
                                  1.7976931348623157e308};
    for (int K = 0; K < 20000; ++K) {
        Values.push_back(K % 3 == 0   ? std::ldexp(Mantissa(R), Exponent(R))
                         : K % 3 == 1 ? Mantissa(R) * std::pow(10.0, Exponent(R) % 20)
                                      : std::round(Mantissa(R) * 1e6) / 64);
        const int Digits = 1 + static_cast<int>(R() % 17);
        const double Short =
            std::fmod(static_cast<double>(R() % 100000000000000000ull), std::pow(10.0, Digits));
        Values.push_back((R() % 2 ? -1 : 1) * Short * std::pow(10.0, static_cast<int>(R() % 40) - 22));
        Values.push_back(static_cast<double>(R() % 10000000000000000ull));
    }
    for (const double V : Values) {
        if (V == 0) continue;
        char Buf[64];
        std::snprintf(Buf, sizeof Buf, "%.15g", V);
        std::string Ref(Buf);
        if (const size_t E = Ref.find('e'); E != std::string::npos) {
            std::string Exp = Ref.substr(E + 1);
            const bool Neg = Exp[0] == '-';
            Exp.erase(0, 1);
            const size_t NZ = Exp.find_first_not_of('0');
            Ref =
                Ref.substr(0, E) + "E" + (Neg ? "-" : "") + (NZ == std::string::npos ? "0" : Exp.substr(NZ));
        }
        ASSERT_EQ(FloatToStr(V), Ref) << V;
    }
}
