// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-cli train: the training window's algorithm without a window.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "cli_output.h"
#include "core/elements/neural_net.h"
#include "core/files/scheme_file.h"
#include "core/model/edit.h"
#include "core/model/scheme.h"
#include "core/records/file_write.h"
#include "core/records/record_text.h"
#include "core/training/net_values.h"
#include "core/training/training.h"

namespace kelvo::cli {

namespace {

int Train(const TCommandLine& Line);

const TCommand Command{
    "train",
    "FILE.kvo DATA.csv",
    "Train the scheme's first neural net on DATA (the last T rows are test rows) as the training\n"
    "window does; print each epoch's cost, the time and the test accuracy; write the trained\n"
    "scheme to TRAINED and the costs to COSTS; --confusion prints the test rows' confusion matrix.\n"
    "The same seed gives the same result. Exit code 5: the data cannot be used.",
    {
        {"epochs", "N", "train N epochs (default 1)"},
        {"batch", "B", "rows per weight update (default 1)"},
        {"rate", "R", "the learning rate (default 0.25)"},
        {"test-rows", "T", "keep the last T rows of DATA for the accuracy test (default 0)"},
        {"seed", "S", "seed of the random numbers (default: a different one each run)"},
        {"init", "algorithm|xavier", "how the weights start (default algorithm)"},
        {"out", "TRAINED.kvo", "write the trained scheme to TRAINED.kvo"},
        {"costs", "COSTS.csv", "write each epoch's cost to COSTS.csv"},
        {"confusion", nullptr, "print the confusion matrix of the test rows (else of the training rows)"},
        QuietOption,
    },
    Train};

struct TOptions {
    std::string Scheme, Data, Out, CostsFile;
    int32_t Epochs = 1, Batch = 1, TestRows = 0;
    double Rate = 0.25;
    bool HasSeed = false;
    uint64_t Seed = 0;
    TInitKind Init = ikAlgorithm;
    bool Confusion = false;
};

// "Ok" or what is wrong with the command line.
std::string ParseOptions(const TCommandLine& Line, TOptions& O) {
    std::string E;
    if (!WholeValue(Line, "epochs", 0, O.Epochs, E) || !WholeValue(Line, "batch", 1, O.Batch, E) ||
        !WholeValue(Line, "test-rows", 0, O.TestRows, E) || !NumberValue(Line, "rate", 0, false, O.Rate, E) ||
        !WholeValue64(Line, "seed", O.Seed, E) || !FileValue(Line, "out", O.Out, E) ||
        !FileValue(Line, "costs", O.CostsFile, E))
        return E;
    if (O.Rate > 1e6) return "--rate needs a positive number, not \"" + Line.Value("rate") + "\"";
    O.HasSeed = Line.Has("seed");
    O.Confusion = Line.Has("confusion");
    const std::string Init = Line.Value("init", "algorithm");
    if (Init == "algorithm")
        O.Init = ikAlgorithm;
    else if (Init == "xavier")
        O.Init = ikXavier;
    else
        return "--init is algorithm or xavier, not \"" + Init + "\"";
    if (Line.Operands.size() > 2) return "train takes one scheme file and one data file";
    if (Line.Operands.size() < 2) return "train needs a scheme file and a data file";
    O.Scheme = Line.Operands[0];
    O.Data = Line.Operands[1];
    return "Ok";
}

// The trained scheme's confusion matrix of the test rows (of the training rows when there are none).
void PrintConfusion(int32_t NetID, int32_t Records, int32_t TestRows) {
    const auto* Net = dynamic_cast<const TNeuralNet*>(ItemAt(NetID));
    if (!Net) return;
    TConfusion C;
    const int32_t From = TestRows > 0 ? Records - TestRows : 0;
    const std::string R = ComputeConfusion(ReadNetValues(Net->NeuronsLayers, Net), Net->TrainingDataset,
                                           static_cast<size_t>(From), static_cast<size_t>(Records), C);
    if (R != "Ok") {
        std::printf("confusion: %s\n", R.c_str());
        return;
    }
    std::printf("%s rows %d to %d\n%s", TestRows > 0 ? "test" : "training (no test rows)", From + 1, Records,
                ConfusionText(C).c_str());
}

int Train(const TCommandLine& Line) {
    TOptions O;
    if (const std::string R = ParseOptions(Line, O); R != "Ok") return UsageError(R, &Command);

    if (const std::string R = LoadScheme(O.Scheme); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitLoad;
    }
    int32_t NetID = -1;
    for (size_t I = 0; I < Scheme.size() && NetID < 0; ++I)
        if (dynamic_cast<TNeuralNet*>(Scheme[I].get())) NetID = static_cast<int32_t>(I);
    if (NetID < 0) {
        std::fprintf(stderr, "kelvo-cli: the scheme %s has no neural net\n", O.Scheme.c_str());
        return ExitLoad;
    }

    // The data and the trained weights are one edit of the scheme, with no undo step to keep.
    TEdit Edit("", TEdit::NoStep);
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
        std::fprintf(stderr, "kelvo-cli: %d test rows asked for, but the data has only %d rows\n", O.TestRows,
                     Records);
        return ExitData;
    }
    TrainingRows = Records - O.TestRows;
    T.Random = SeededRandom(O.HasSeed ? O.Seed : std::random_device{}());
    T.Init = O.Init;
    // The epoch lines are the progress when they reach the terminal; when they go elsewhere, the
    // epochs are counted on standard error.
    TProgress Progress(TProgress::Wanted(Line) && isatty(fileno(stdout)) != 1);
    T.OnEpoch = [&](int32_t E, double Cost) {
        std::printf("epoch %d cost %s\n", E + 1, FloatToStr(Cost).c_str());
        Progress.Show("epoch", static_cast<uint64_t>(E + 1), static_cast<uint64_t>(O.Epochs));
    };
    const auto T0 = std::chrono::steady_clock::now();
    R = T.StartTraining(O.Rate, O.Epochs, O.Batch);
    Edit.Commit();
    Progress.Done();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    if (R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return ExitData;
    }
    std::printf("time %.3f s\n", Seconds);
    if (O.TestRows == 0) {
        std::printf("accuracy: no test rows\n");
    } else {
        std::printf("accuracy %s %% on %d test rows\n", FloatToStr(T.FinishedAccuracy).c_str(), O.TestRows);
    }
    if (O.Confusion) PrintConfusion(NetID, Records, O.TestRows);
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

} // namespace

const TCommand& TrainCommand() {
    return Command;
}

} // namespace kelvo::cli
