// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the untrained neural-net examples: `make_net_examples digits OUT.kvo` (an 8×8
// touchscreen into a 64-32-10 net whose outputs drive ten lamps) or `make_net_examples xor
// OUT.kvo` (two on/off sources into a 2-3-1 net and a lamp). tools/make_net_examples.sh trains
// them with kelvo-cli train and writes examples/digits.kvo and examples/xor_net.kvo.
#include <cstdio>
#include <string>

#include "core/elements/connector.h"
#include "core/elements/lamp.h"
#include "core/elements/neural_net.h"
#include "core/elements/on_off.h"
#include "core/elements/socket.h"
#include "core/elements/text.h"
#include "core/elements/touchscreen.h"
#include "core/files/scheme_file.h"
#include "core/model/scheme.h"
#include "core/model/wire_operations.h"
#include "core/records/record_text.h"
#include "core/seams/canvas.h"

using namespace kelvo;

namespace {

TNullCanvas Canvas;

template <typename T> int32_t Place(std::unique_ptr<T> E, double X, double Y) {
    E->SetX(X);
    E->SetY(Y);
    return AddItem(std::move(E));
}

void Label(const std::string& Text, double X, double Y) {
    auto T = std::make_unique<TText>("");
    T->Value = Text;
    Place(std::move(T), X, Y);
}

int32_t NetAt(double X, double Y, const TNeuralNetConfiguration& Config) {
    const int32_t I = Place(std::make_unique<TNeuralNet>("нейросеть"), X, Y);
    static_cast<TNeuralNet&>(*Scheme[I]).Build(Canvas, I, Config);
    return I;
}

TNeuralNet& Net(int32_t I) {
    return static_cast<TNeuralNet&>(*Scheme[I]);
}

// Lamps named "0", "1", ... (with a label beside each when there are several) fed by the net's outputs, in a
// column from Y down.
void Lamps(int32_t NetI, int32_t Count, double X, double Y) {
    const int32_t Out = Net(NetI).OutputSocketID;
    for (int32_t K = 0; K < Count; ++K) {
        const int32_t L = Place(std::make_unique<TLamp>(IntToStr(K)), X, Y + K * 45);
        Connect2Items(Canvas, Out, K, L, 0);
        if (Count > 1) Label(IntToStr(K), X + 50, Y + K * 45 + 12);
    }
}

void Digits() {
    Label("Нарисуйте цифру на экране 8×8 во время моделирования: загорится лампа этой цифры", 20, 0);
    auto Screen = std::make_unique<TTouchScreen>("экран");
    Screen->Build(8, 8);
    const int32_t S = Place(std::move(Screen), 20, 40);
    const int32_t N = NetAt(250, 0, {64, 32, 10});
    // The data set's pixels are 0 to 16; a drawn cell gives 1, its wire makes it 16.
    for (int32_t P = 0; P < 64; ++P) {
        const int32_t W = Connect2Items(Canvas, S, P, Net(N).InputSocketID, P);
        if (auto* Wire = dynamic_cast<TConnector*>(ItemAt(W))) Wire->Value = 16;
    }
    Lamps(N, 10, 250 + Net(N).TheWidth + 40, 40);
}

void Xor() {
    Label("Исключающее ИЛИ, вычисленное обученной нейросетью: щёлкните по источникам A и B", 20, 0);
    const int32_t A = Place(std::make_unique<TOnOff>("A"), 20, 60);
    const int32_t B = Place(std::make_unique<TOnOff>("B"), 20, 140);
    const int32_t N = NetAt(160, 40, {2, 3, 1});
    Connect2Items(Canvas, A, 0, Net(N).InputSocketID, 0);
    Connect2Items(Canvas, B, 0, Net(N).InputSocketID, 1);
    Lamps(N, 1, 160 + Net(N).TheWidth + 80, 70);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_net_examples digits|xor OUT.kvo\n");
        return 1;
    }
    const std::string Kind = argv[1];
    if (Kind == "digits")
        Digits();
    else if (Kind == "xor")
        Xor();
    else
        return 1;
    if (const std::string R = WriteSchemeFile(argv[2]); R != "Ok") {
        std::fprintf(stderr, "%s\n", R.c_str());
        return 1;
    }
    return 0;
}
