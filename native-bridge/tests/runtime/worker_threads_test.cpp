// Banded frames are drawn by kept helper threads and the calling thread;
// the calling thread may first do work of its own while the helpers draw.
#include "renderer/cairo/worker_threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using rive::WorkerThreads;

TEST(WorkerThreads, RunsTheJobOnEveryThreadAndTheFirstWorkAlongsideIt) {
    WorkerThreads workers(3);
    const auto caller = std::this_thread::get_id();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> byHelpers{0};
        std::atomic<int> byCaller{0};
        int firstRuns = 0;
        bool helpersDrewMeanwhile = false;
        const std::function<void()> job = [&] {
            (std::this_thread::get_id() == caller ? byCaller : byHelpers)++;
        };
        workers.run(job, [&] {
            ++firstRuns;
            EXPECT_EQ(std::this_thread::get_id(), caller);
            // The helpers are not held up by the caller's own work.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (byHelpers < 3 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            helpersDrewMeanwhile = byHelpers == 3;
        });
        EXPECT_EQ(firstRuns, 1);
        EXPECT_TRUE(helpersDrewMeanwhile);
        EXPECT_EQ(byHelpers, 3);
        EXPECT_EQ(byCaller, 1);
    }
}

} // namespace
