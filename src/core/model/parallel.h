// SPDX-License-Identifier: GPL-3.0-or-later
// Loops over every element of a large scheme, split among threads. What they cost is mostly
// memory: objects scattered over the heap, and arrays of a few bytes per element touched for the
// first time (each fresh page a fault to the kernel). Both scale with threads; the parts write
// disjoint ranges, so they need no locks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvo {

// The parts a loop over N elements is split into: one per MinPerPart elements, at most as many
// as the machine has threads and never more than MaxParts.
unsigned LoopParts(size_t N);
// For tests: the most parts, whatever the machine has (0: as many as it has threads, up to 8),
// and the fewest elements a part takes (0: the default).
void SetLoopParts(unsigned MaxParts, size_t MinPerPart);

// The first element of part T of [0, N) split in Parts (T == Parts: N).
inline size_t PartBegin(size_t N, unsigned Parts, unsigned T) {
    return N / Parts * T + std::min<size_t>(T, N % Parts);
}

// Runs Fn(Ctx, Part) for parts 0 to Parts - 1, part 0 on this thread and the others on threads
// kept for the purpose, and waits for all. Fn must not throw. A loop started while another runs
// (from one of its parts, or from another thread) runs all its parts on its own thread.
void RunParts(unsigned Parts, void (*Fn)(void*, unsigned), void* Ctx);

// Runs F(Part, Begin, End) for every part of [0, N) and waits for all; then rethrows the first
// exception a part threw.
template <class TF> void ForParts(size_t N, unsigned Parts, TF&& F) {
    if (Parts <= 1) {
        F(0u, size_t{0}, N);
        return;
    }
    struct TJob {
        std::remove_reference_t<TF>& F;
        size_t N;
        unsigned Parts;
        std::vector<std::exception_ptr> Errors;
    } Job{F, N, Parts, std::vector<std::exception_ptr>(Parts)};
    RunParts(
        Parts,
        [](void* Ctx, unsigned T) {
            auto& J = *static_cast<TJob*>(Ctx);
            try {
                J.F(T, PartBegin(J.N, J.Parts, T), PartBegin(J.N, J.Parts, T + 1));
            } catch (...) {
                J.Errors[T] = std::current_exception();
            }
        },
        &Job);
    for (const std::exception_ptr& E : Job.Errors)
        if (E) std::rethrow_exception(E);
}

// An allocator whose resize leaves new elements of a trivial type unset: an array that a loop
// in parts fills whole is then touched first by the thread that fills each part.
template <class T> struct TUnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = TUnsetAllocator<U>; };
    TUnsetAllocator() = default;
    template <class U> TUnsetAllocator(const TUnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* P) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(P)) U;
    }
    template <class U, class... TArgs> void construct(U* P, TArgs&&... Args) {
        ::new (static_cast<void*>(P)) U(std::forward<TArgs>(Args)...);
    }
};
template <class T> using TUnsetVector = std::vector<T, TUnsetAllocator<T>>;

// Writes a zero into every page of Data[0, N) of a trivial type, its last element included:
// memory about to be filled is then mapped by the thread that calls it, not by the one that
// fills it later.
template <class T> void TouchPages(T* Data, size_t N) {
    constexpr size_t PerPage = std::max<size_t>(1, 4096 / sizeof(T));
    for (size_t I = 0; I < N; I += PerPage)
        Data[I] = T{};
    if (N) Data[N - 1] = T{};
}

} // namespace kelvo
