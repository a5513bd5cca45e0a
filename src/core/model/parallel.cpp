// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/parallel.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "core/model/document.h"

namespace kelvo {

namespace {
constexpr unsigned DefaultMaxParts = 8;
constexpr size_t DefaultMinPerPart = 32768; // below that a thread costs more than it saves
unsigned MaxParts = 0;                      // 0: as many as the machine has threads, up to the default
size_t MinPerPart = DefaultMinPerPart;
// Threads started at the first loop that needs them and kept: starting one costs tens of
// microseconds, and a build runs several loops in a row. Between loops a worker spins a little
// before it sleeps, as waking one takes about as long.
struct TPool {
    // Set while a loop runs on the workers: a loop started meanwhile, from a part or from another
    // thread, finds it set and runs its parts in turn (a mutex could not be tried by its owner).
    std::atomic<bool> Running{false};
    std::vector<std::thread> Workers; // worker K runs part K + 1
    // Counts the loops run, times 256, plus the parts of the last: a worker that skips a loop
    // reads its part count with the loop's number, not from a field the next loop rewrites.
    std::atomic<uint64_t> Generation{0};
    std::atomic<unsigned> Left{0};
    void (*Fn)(void*, unsigned) = nullptr;
    void* Ctx = nullptr;
    // The document of the thread that started the loop: its parts work on it too.
    TDocument* Doc = nullptr;
    std::atomic<bool> Stop{false};

    ~TPool() {
        Stop = true;
        ++Generation;
        Generation.notify_all();
        for (std::thread& W : Workers)
            W.join();
    }

    // Waits until A differs from Old: spinning for up to about 100 microseconds, then asleep.
    template <class T> static T AwaitChange(const std::atomic<T>& A, T Old) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
        for (unsigned K = 0;; ++K) {
            const T Now = A.load(std::memory_order_acquire);
            if (Now != Old) return Now;
            if (K % 256 == 255 && std::chrono::steady_clock::now() > Until) break;
        }
        for (;;) {
            A.wait(Old, std::memory_order_acquire);
            const T Now = A.load(std::memory_order_acquire);
            if (Now != Old) return Now;
        }
    }

    void Work(unsigned Part) {
        uint64_t Seen = 0;
        for (;;) {
            Seen = AwaitChange(Generation, Seen);
            if (Stop) return;
            if (Part >= (Seen & 255)) continue;
            SetCurrentDocument(Doc);
            Fn(Ctx, Part);
            if (Left.fetch_sub(1, std::memory_order_acq_rel) == 1) Left.notify_one();
        }
    }
};

TPool& Pool() {
    static TPool P;
    return P;
}
} // namespace

void RunParts(unsigned Parts, void (*Fn)(void*, unsigned), void* Ctx) {
    TPool& P = Pool();
    bool Idle = false;
    const bool Owner = P.Running.compare_exchange_strong(Idle, true, std::memory_order_acquire);
    struct TRelease {
        std::atomic<bool>* Running;
        ~TRelease() {
            if (Running) Running->store(false, std::memory_order_release);
        }
    } Release{Owner ? &P.Running : nullptr};
    unsigned Shared = 1; // parts 0 to Shared - 1 run on the workers and here
    if (Owner) {
        while (P.Workers.size() + 1 < std::min(Parts, 255u)) {
            try {
                const unsigned Part = static_cast<unsigned>(P.Workers.size()) + 1;
                P.Workers.emplace_back([&P, Part] { P.Work(Part); });
            } catch (const std::system_error&) {
                break; // no more threads to be had: this one runs the rest
            }
        }
        Shared = std::min<unsigned>(Parts, static_cast<unsigned>(P.Workers.size()) + 1);
        if (Shared > 1) {
            P.Fn = Fn;
            P.Ctx = Ctx;
            P.Doc = &CurrentDocument();
            P.Left.store(Shared - 1, std::memory_order_relaxed);
            const uint64_t Loop = (P.Generation.load(std::memory_order_relaxed) >> 8) + 1;
            P.Generation.store(Loop << 8 | Shared, std::memory_order_release);
            P.Generation.notify_all();
        }
    }
    Fn(Ctx, 0);
    for (unsigned T = Shared; T < Parts; ++T)
        Fn(Ctx, T);
    if (Shared > 1)
        for (unsigned L = P.Left.load(std::memory_order_acquire); L != 0;
             L = P.Left.load(std::memory_order_acquire))
            TPool::AwaitChange(P.Left, L);
}

unsigned LoopParts(size_t N) {
    const size_t Most =
        MaxParts ? MaxParts : std::min(DefaultMaxParts, std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<unsigned>(std::max<size_t>(1, std::min(Most, N / MinPerPart)));
}

void SetLoopParts(unsigned Max, size_t Min) {
    MaxParts = Max;
    MinPerPart = Min ? Min : DefaultMinPerPart;
}

} // namespace kelvo
