// kelvo-cli train: the training window's algorithm without a window.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cli_output.h"
#include "core/elements/neural_net.h"
#include "core/file_write.h"
#include "core/record_text.h"
#include "core/scheme.h"
#include "core/scheme_file.h"
#include "core/training/training.h"

namespace kelvo::cli {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitLoad = 2;
constexpr int ExitData = 5;

int Usage(const std::string& Message) {
    std::fprintf(stderr, "kelvo-cli: %s\n(kelvo-cli --help lists the commands)\n", Message.c_str());
    return ExitUsage;
}

struct TOptions {
    std::string Scheme, Data, Out, CostsFile;
    int32_t Epochs = 1, Batch = 1, TestRows = 0;
    double Rate = 0.25;
    bool HasSeed = false;
    uint64_t Seed = 0;
    TInitKind Init = ikAlgorithm;
};

// "Ok" or what is wrong with the command line.
std::string ParseOptions(const std::vector<std::string>& Args, TOptions& O) {
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (A.size() > 2 && A.compare(0, 2, "--") == 0) {
            if (I + 1 >= Args.size()) return A + " needs a value";
            const std::string& V = Args[++I];
            auto Whole = [&](int32_t& To, int32_t Min) { return TryStrToInt(V, To) && To >= Min; };
            if (A == "--epochs") {
                if (!Whole(O.Epochs, 0))
                    return "--epochs needs a whole number of 0 or more, not \"" + V + "\"";
            } else if (A == "--batch") {
                if (!Whole(O.Batch, 1)) return "--batch needs a whole number of 1 or more, not \"" + V + "\"";
            } else if (A == "--test-rows") {
                if (!Whole(O.TestRows, 0))
                    return "--test-rows needs a whole number of 0 or more, not \"" + V + "\"";
            } else if (A == "--rate") {
                if (!TryStrToFloat(V, O.Rate) || !(O.Rate > 0) || O.Rate > 1e6)
                    return "--rate needs a positive number, not \"" + V + "\"";
            } else if (A == "--seed") {
                try {
                    size_t Used = 0;
                    O.Seed = std::stoull(V, &Used);
                    if (Used != V.size() || V[0] == '-') throw std::invalid_argument(V);
                } catch (const std::exception&) {
                    return "--seed needs a whole number of 0 or more, not \"" + V + "\"";
                }
                O.HasSeed = true;
            } else if (A == "--init") {
                if (V == "algorithm")
                    O.Init = ikAlgorithm;
                else if (V == "xavier")
                    O.Init = ikXavier;
                else
                    return "--init is algorithm or xavier, not \"" + V + "\"";
            } else if (A == "--out") {
                if (V.empty()) return "--out needs a file name";
                O.Out = V;
            } else if (A == "--costs") {
                if (V.empty()) return "--costs needs a file name";
                O.CostsFile = V;
            } else {
                return "unknown option " + A;
            }
        } else if (O.Scheme.empty()) {
            O.Scheme = A;
        } else if (O.Data.empty()) {
            O.Data = A;
        } else {
            return "train takes one scheme file and one data file";
        }
    }
    if (O.Scheme.empty() || O.Data.empty()) return "train needs a scheme file and a data file";
    return "Ok";
}

} // namespace

int Train(const std::vector<std::string>& Args) {
    TOptions O;
    if (const std::string R = ParseOptions(Args, O); R != "Ok") return Usage(R);

    if (const std::string R = LoadScheme(O.Scheme); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    int32_t NetID = -1;
    for (size_t I = 0; I < Scheme.size() && NetID < 0; ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) NetID = static_cast<int32_t>(I);
    if (NetID < 0) {
        std::fprintf(stderr, "В схеме %s нет нейросети\n", O.Scheme.c_str());
        return ExitLoad;
    }

    TTraining T;
    T.Prepare(NetID);
    T.FormShow();
    std::string R;
    T.LoadData(O.Data, R);
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitData;
    }
    const auto Records = static_cast<int32_t>(T.NeuralNet()->TrainingDataset.size());
    if (O.TestRows > Records) {
        std::fprintf(stderr, "Тестовых строк %d, а в файле всего %d\n", O.TestRows, Records);
        return ExitData;
    }
    TrainingRows = Records - O.TestRows;
    T.Random = SeededRandom(O.HasSeed ? O.Seed : std::random_device{}());
    T.Init = O.Init;
    T.OnEpoch = [](int32_t E, double Cost) {
        std::printf("epoch %d cost %s\n", E + 1, FloatToStr(Cost).c_str());
    };
    const auto T0 = std::chrono::steady_clock::now();
    R = T.StartTraining(O.Rate, O.Epochs, O.Batch);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitData;
    }
    std::printf("time %.3f s\n", Seconds);
    if (O.TestRows == 0) {
        std::printf("accuracy: no test rows\n");
    } else {
        const size_t P = T.FinishedMessage.rfind("Точность: ");
        const std::string Acc =
            P == std::string::npos ? "" : T.FinishedMessage.substr(P + std::string("Точность: ").size());
        std::printf("accuracy %s on %d test rows\n", Acc.c_str(), O.TestRows);
    }
    std::fflush(stdout);

    std::string Written = "Ok";
    if (!O.CostsFile.empty())
        Written = WriteFileAtomically(O.CostsFile, "Не удалось записать файл ", [&](std::ostream& F) {
            F << "epoch,cost\r\n";
            for (size_t E = 0; E < T.Costs.size(); ++E)
                F << E + 1 << "," << FloatToStr(T.Costs[E]) << "\r\n";
        });
    if (Written == "Ok" && !O.Out.empty()) Written = WriteSchemeFile(O.Out);
    if (Written != "Ok") {
        std::fprintf(stderr, "%s\n", Written.c_str());
        return ExitUsage;
    }
    // The files are written whatever became of the report; a lost report is still a failure.
    return StandardOutputWritten() ? ExitOk : ExitUsage;
}

} // namespace kelvo::cli
