// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/model/parallel.h"
#include "test_helpers.h"

using namespace kelvo;

namespace {

// Runs a loop of N over Parts parts and checks that every index was visited exactly once, each
// part over the range PartBegin gives it.
void ExpectEachIndexOnce(size_t N, unsigned Parts) {
    std::unique_ptr<std::atomic<int>[]> Seen(new std::atomic<int>[N + 1]());
    std::vector<int> PartRuns(Parts, 0);
    ForParts(N, Parts, [&](unsigned T, size_t Begin, size_t End) {
        ++PartRuns[T];
        EXPECT_EQ(Begin, PartBegin(N, Parts, T));
        EXPECT_EQ(End, PartBegin(N, Parts, T + 1));
        for (size_t I = Begin; I < End; ++I)
            ++Seen[I];
    });
    for (size_t I = 0; I < N; ++I)
        ASSERT_EQ(Seen[I], 1) << "index " << I << " of " << N << " in " << Parts << " parts";
    for (unsigned T = 0; T < Parts; ++T)
        EXPECT_EQ(PartRuns[T], 1) << "part " << T;
}

} // namespace

TEST(ParallelTest, EveryIndexIsVisitedOnceWhateverTheSplit) {
    for (size_t N : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}, size_t{100003}})
        for (unsigned Parts : {1u, 2u, 3u, 8u, 13u})
            ExpectEachIndexOnce(N, Parts);
    EXPECT_EQ(PartBegin(10, 3, 0), 0u);
    EXPECT_EQ(PartBegin(10, 3, 1), 4u);
    EXPECT_EQ(PartBegin(10, 3, 2), 7u);
    EXPECT_EQ(PartBegin(10, 3, 3), 10u);
}

TEST(ParallelTest, APartsExceptionReachesTheCallerAndLaterLoopsStillRun) {
    for (unsigned Thrower : {0u, 2u}) {
        std::atomic<int> Ran{0};
        EXPECT_THROW(ForParts(100, 4,
                              [&](unsigned T, size_t, size_t) {
                                  ++Ran;
                                  if (T == Thrower) throw std::runtime_error("part");
                              }),
                     std::runtime_error);
        EXPECT_EQ(Ran, 4); // the other parts ran to their end
        ExpectEachIndexOnce(5000, 4);
    }
}

TEST(ParallelTest, LoopsInsideAPartOrFromTwoThreadsAtOnceRunToTheirEnd) {
    std::atomic<long> Sum{0};
    ForParts(8, 4, [&](unsigned, size_t Begin, size_t End) {
        for (size_t I = Begin; I < End; ++I)
            ForParts(100, 3, [&](unsigned, size_t B, size_t E) {
                for (size_t K = B; K < E; ++K)
                    Sum += static_cast<long>(K);
            });
    });
    EXPECT_EQ(Sum, 8 * 4950);
    std::thread Other([] {
        for (int R = 0; R < 50; ++R)
            ExpectEachIndexOnce(3000, 5);
    });
    for (int R = 0; R < 50; ++R)
        ExpectEachIndexOnce(3000, 3);
    Other.join();
}

TEST(ParallelTest, LoopPartsFollowTheSizeAndTheLimitsSet) {
    const test::TLoopPartsForTest Parts(3, 10);
    EXPECT_EQ(LoopParts(0), 1u);
    EXPECT_EQ(LoopParts(25), 2u);
    EXPECT_EQ(LoopParts(1000), 3u);
    SetLoopParts(0, 0);
    EXPECT_EQ(LoopParts(1000), 1u); // below the default part size
    EXPECT_GE(LoopParts(size_t{1} << 30), 1u);
    EXPECT_LE(LoopParts(size_t{1} << 30), 8u);
}

TEST(ParallelTest, UnsetVectorsKeepWhatTheyHoldAndSetWhatTheyAreGiven) {
    TUnsetVector<int> V{1, 2, 3};
    V.resize(1000);
    V.resize(2000, 7);
    EXPECT_EQ(V[0], 1);
    EXPECT_EQ(V[2], 3);
    EXPECT_EQ(V[1999], 7);
    V.push_back(9);
    EXPECT_EQ(V.back(), 9);
}
