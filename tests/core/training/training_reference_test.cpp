// SPDX-License-Identifier: GPL-3.0-or-later
// The training's results on the example data sets, compared bit for bit with a record made by
// the straightforward implementation (one row at a time, the extended-precision sigmoid).
// KELVO_WRITE_TRAINING_REFERENCE=1 writes the record afresh instead of comparing.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "core/elements/connector.h"
#include "core/elements/neural_net.h"
#include "core/elements/neuron.h"
#include "core/records/record_text.h"
#include "core/training/training.h"
#include "test_helpers.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

const std::string ReferenceFile = std::string(KELVO_FIXTURES) + "/training_reference.txt";

std::string Hex(double V) {
    char B[64];
    std::snprintf(B, sizeof B, "%a", V);
    return B;
}

// FNV-1a over the bits of every wire value and neuron bias of the scheme, in scheme order.
uint64_t SchemeValuesHash() {
    uint64_t H = 1469598103934665603ULL;
    auto Mix = [&H](double V) {
        uint64_t Bits;
        std::memcpy(&Bits, &V, sizeof Bits);
        for (int I = 0; I < 8; ++I) {
            H ^= (Bits >> (8 * I)) & 0xFF;
            H *= 1099511628211ULL;
        }
    };
    for (const auto& P : Scheme) {
        if (auto* W = dynamic_cast<TConnector*>(P.get())) Mix(W->Value);
        if (auto* N = dynamic_cast<TNeuron*>(P.get())) Mix(N->Bias);
    }
    return H;
}

// The test accuracy the message at the end of a run reports, unrounded.
std::string Accuracy(const TTraining& T) {
    return T.FinishedAccuracy < 0 ? "нет" : FloatToStr(T.FinishedAccuracy);
}

struct TCase {
    const char* Name;
    TNeuralNetConfiguration Config;
    const char* Data;
    int32_t Upsample; // 0: as loaded; 28: 8×8 pixels scaled to 28×28 by nearest neighbour
    int32_t Rows, Epochs, Batch;
    double Rate;
    uint64_t Seed;
};

const TCase Cases[] = {
    {"xor_2-3-1", {2, 3, 1}, "xor_net.data.csv", 0, 4, 200, 1, 0.5, 1},
    {"digits_64-32-10", {64, 32, 10}, "digits.data.csv", 0, 1500, 30, 10, 0.25, 1},
    {"digits_64-16-10", {64, 16, 10}, "digits.data.csv", 0, 1500, 5, 7, 0.5, 2},
    {"digits_784-100-10", {784, 100, 10}, "digits.data.csv", 28, 1500, 2, 10, 0.25, 3},
};

class TrainingReferenceTest : public CoreTest {
  protected:
    TNullCanvas C;

    // Builds the net, loads its data and trains; answers every figure of the run as text lines.
    std::vector<std::string> Run(const TCase& K) {
        const int32_t I = AddItem(std::make_unique<TNeuralNet>());
        auto& Net = static_cast<TNeuralNet&>(*Scheme[I]);
        Net.Build(C, I, K.Config);
        // The file's inputs and expected outputs, whatever the hidden layer's size.
        std::ifstream F(std::string(KELVO_EXAMPLES) + "/" + K.Data, std::ios::binary);
        std::ostringstream Text;
        Text << F.rdbuf();
        const size_t In = 64 * (K.Upsample ? 1 : 0) + (K.Upsample ? 0 : K.Config[0]);
        const size_t Out = K.Config[2];
        for (const auto& Fields : ParseCsv(Text.str())) {
            TTrainingRecord Rec;
            for (size_t J = 0; J < In; ++J)
                Rec.Inputs.push_back(std::stod(Fields.at(J)));
            for (size_t J = 0; J < Out; ++J)
                Rec.Outputs.push_back(std::stod(Fields.at(Fields.size() - 2 * Out + 2 * J + 1)));
            if (K.Upsample) {
                // Each 8×8 image scaled up by nearest neighbour.
                std::vector<double> Big(K.Upsample * K.Upsample);
                for (int32_t Y = 0; Y < K.Upsample; ++Y)
                    for (int32_t X = 0; X < K.Upsample; ++X)
                        Big[Y * K.Upsample + X] = Rec.Inputs[(Y * 8 / K.Upsample) * 8 + X * 8 / K.Upsample];
                Rec.Inputs = Big;
            }
            Rec.TransformedInputs.assign(Rec.Inputs.size(), 0);
            Net.TrainingDataset.push_back(std::move(Rec));
        }
        EXPECT_FALSE(Net.TrainingDataset.empty());
        TTraining T;
        T.Prepare(I);
        TrainingRows = K.Rows;
        T.Random = SeededRandom(K.Seed);
        EXPECT_EQ(T.StartTraining(K.Rate, K.Epochs, K.Batch), "Ok");
        std::vector<std::string> Lines;
        for (size_t E = 0; E < T.Costs.size(); ++E)
            Lines.push_back("cost " + std::to_string(E) + " " + Hex(T.Costs[E]));
        Lines.push_back("accuracy " + Accuracy(T));
        char H[32];
        std::snprintf(H, sizeof H, "%016" PRIx64, SchemeValuesHash());
        Lines.push_back(std::string("values ") + H);
        return Lines;
    }
};

std::map<std::string, std::vector<std::string>> ReadReference() {
    std::map<std::string, std::vector<std::string>> M;
    std::ifstream F(ReferenceFile);
    std::string Line;
    while (std::getline(F, Line)) {
        const size_t Sp = Line.find(' ');
        if (Sp != std::string::npos) M[Line.substr(0, Sp)].push_back(Line.substr(Sp + 1));
    }
    return M;
}

} // namespace

TEST_F(TrainingReferenceTest, CostsAndTrainedValuesAreThoseOfTheRecord) {
    if (std::getenv("KELVO_WRITE_TRAINING_REFERENCE")) {
        std::ofstream F(ReferenceFile);
        for (const TCase& K : Cases) {
            for (const std::string& L : Run(K))
                F << K.Name << " " << L << "\n";
            ResetGlobals();
        }
        GTEST_SKIP() << "record written";
    }
    const auto Ref = ReadReference();
    // The epochs compiled for AVX2 (where the processor has it) and for the baseline alike.
    struct TRestore {
        ~TRestore() { TrainingMayUseAvx2 = true; }
    } Restore;
    for (const bool Avx2 : {true, false}) {
        TrainingMayUseAvx2 = Avx2;
        for (const TCase& K : Cases) {
            SCOPED_TRACE(std::string(K.Name) + (Avx2 ? "" : " baseline"));
            ASSERT_EQ(Ref.count(K.Name), 1u);
            EXPECT_EQ(Run(K), Ref.at(K.Name));
            ResetGlobals();
        }
    }
}
