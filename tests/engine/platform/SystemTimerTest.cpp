#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/platform/SystemTimer.h"

namespace {

using namespace std::chrono_literals;

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The worker sleeps until the first due time; re-arming or stopping that
// timer from another thread replaces the queue entry it sleeps on. Under
// AddressSanitizer a worker that still reads the old entry is reported.
TEST(SystemTimer, RearmingTheTimerTheWorkerWaitsOnIsSafe) {
    std::atomic<int> expired{0};
    eng::OneShotTimer timer([&] { ++expired; });
    for (int i = 0; i < 20; ++i) {
        timer.Start(60'000);
        std::this_thread::sleep_for(2ms);  // let the worker go to sleep on it
    }
    EXPECT_TRUE(timer.Stop());
    timer.Start(0);
    ASSERT_TRUE(WaitFor([&] { return expired.load() == 1; }));
    EXPECT_FALSE(timer.armed());
}

TEST(SystemTimer, ADueTimeBeyondTheClockNeverExpires) {
    std::atomic<int> expired{0};
    eng::OneShotTimer far([&] { ++expired; });
    // 1e13 ms is about 317 years: past what the clock can count from now.
    for (int64_t due : {int64_t{10'000'000'000'000}, std::numeric_limits<int64_t>::max()}) {
        far.Start(due);
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(far.armed()) << due;
        EXPECT_EQ(expired.load(), 0) << due;
    }
    // A timer due sooner still expires while the far one waits.
    std::atomic<int> soon{0};
    eng::OneShotTimer near([&] { ++soon; });
    near.Start(5);
    EXPECT_TRUE(WaitFor([&] { return soon.load() == 1; }));
    EXPECT_TRUE(far.Stop());
    EXPECT_EQ(expired.load(), 0);
}

TEST(SystemTimer, NegativeDueTimeIsRefused) {
    eng::OneShotTimer timer([] {});
    EXPECT_THROW(timer.Start(-1), std::invalid_argument);
    EXPECT_FALSE(timer.armed());
}

}  // namespace
