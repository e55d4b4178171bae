#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "rewards/TimerManager.h"

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until pred holds; the timers run on their own thread.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(TimerManager, DueTimeIsTruncatedMilliseconds) {
    struct Case {
        float seconds;
        int64_t ms;
    } cases[] = {{0.0015f, 1}, {0.f, 0}, {2.f, 2000}, {0.0009f, 0}, {5.f, 5000}, {64.f, 64000}};
    for (const auto& c : cases) EXPECT_EQ(TimerManager::DueTimeMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST(TimerManager, DueTimeSaturatesInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        float seconds;
        int64_t ms;
    } cases[] = {{1e10f, int64_t{10'000'000'000'000}},
                 {9.3e15f, kMax},
                 {std::numeric_limits<float>::max(), kMax},
                 {std::numeric_limits<float>::infinity(), kMax}};
    for (const auto& c : cases) EXPECT_EQ(TimerManager::DueTimeMilliseconds(c.seconds), c.ms) << c.seconds;
}

// Delays far beyond any session must wait, not wrap into the past and fire
// at once; the newest request under the key is the one left pending.
TEST(TimerManager, FarDelaysStayPendingUnderTheirKey) {
    for (float delay : {1e10f, std::numeric_limits<float>::max()}) {
        std::atomic<int> older{0}, far{0};
        TimerManager::RunTimeOnce(0.05f, [&] { ++older; }, "far");
        ASSERT_NO_THROW(TimerManager::RunTimeOnce(delay, [&] { ++far; }, "far")) << delay;
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(older.load(), 0) << delay;
        EXPECT_EQ(far.load(), 0) << delay;
        EXPECT_TRUE(TimerManager::HasPendingKey("far")) << delay;
        // A short request under the key cancels the far one and clears it.
        std::atomic<int> last{0};
        TimerManager::RunTimeOnce(0.f, [&] { ++last; }, "far");
        ASSERT_TRUE(WaitFor([&] { return last.load() == 1 && !TimerManager::HasPendingKey("far"); }));
        EXPECT_EQ(far.load(), 0);
    }
}

TEST(TimerManager, AThrowingActionGivesUpItsKeyAndItsRequest) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    TimerManager::RunTimeOnce(0.01f, [token = std::move(token)] { throw std::runtime_error("no fill"); },
                              "throws");
    ASSERT_TRUE(WaitFor([] { return !TimerManager::HasPendingKey("throws"); }));
    // The request (and the action with what it captured) is released too.
    EXPECT_TRUE(WaitFor([&] { return watch.expired(); }));
    // The key works again afterwards.
    std::atomic<int> runs{0};
    TimerManager::RunTimeOnce(0.f, [&] { ++runs; }, "throws");
    EXPECT_TRUE(WaitFor([&] { return runs.load() == 1; }));
}

TEST(TimerManager, MissingActionIsAnArgumentError) {
    try {
        TimerManager::RunTimeOnce(1.f, nullptr, "k");
        FAIL() << "expected an argument error";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.paramName, "action");
        EXPECT_STREQ(e.what(), "操作不能为空");
    }
    EXPECT_FALSE(TimerManager::HasPendingKey("k"));
}

TEST(TimerManager, RunsOnceOnAWorkerThread) {
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::mutex m;
    TimerManager::RunTimeOnce(0.01f, [&] {
        std::lock_guard<std::mutex> lock(m);
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(runs.load(), 1);
    std::lock_guard<std::mutex> lock(m);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(TimerManager, ANewerRequestWithTheSameKeyCancelsTheOlder) {
    // The long version: two requests 1 s apart with 5 s delays; here scaled
    // down, the shape is the same: only the second runs, a delay after it.
    std::atomic<int> first{0}, second{0};
    auto start = std::chrono::steady_clock::now();
    TimerManager::RunTimeOnce(0.25f, [&] { ++first; }, "retry");
    std::this_thread::sleep_for(50ms);
    std::chrono::steady_clock::time_point secondRan;
    TimerManager::RunTimeOnce(0.25f, [&] {
        secondRan = std::chrono::steady_clock::now();
        ++second;
    }, "retry");
    EXPECT_TRUE(TimerManager::HasPendingKey("retry"));
    ASSERT_TRUE(WaitFor([&] { return second.load() == 1; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(second.load(), 1);
    EXPECT_GE(secondRan - start, 300ms);
    EXPECT_TRUE(WaitFor([] { return !TimerManager::HasPendingKey("retry"); }));
}

TEST(TimerManager, AnEmptyKeyIsNeverCancelledAndLeavesTheMapAlone) {
    size_t before = TimerManager::PendingKeyCount();
    std::atomic<int> runs{0};
    for (int i = 0; i < 3; ++i) TimerManager::RunTimeOnce(0.02f, [&] { ++runs; });
    EXPECT_EQ(TimerManager::PendingKeyCount(), before);
    ASSERT_TRUE(WaitFor([&] { return runs.load() == 3; }));
}

TEST(TimerManager, BadDelayIsRefusedAndLeavesNothingBehind) {
    std::atomic<int> runs{0};
    EXPECT_THROW(TimerManager::RunTimeOnce(-1.f, [&] { ++runs; }, "bad"), std::invalid_argument);
    EXPECT_FALSE(TimerManager::HasPendingKey("bad"));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(runs.load(), 0);
}

// Many threads replacing requests under a few keys: the map stays
// consistent (every key ends with its last request, which runs; nothing is
// left behind). Run under ThreadSanitizer with `make tsan`.
TEST(TimerManager, KeyMapStaysConsistentUnderConcurrentRequests) {
    constexpr int kThreads = 8, kPerThread = 200, kKeys = 4;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                std::string key = "k" + std::to_string((t + i) % kKeys);
                TimerManager::RunTimeOnce((i % 3) * 0.001f, [&] { ++runs; }, key);
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(WaitFor([] { return TimerManager::PendingKeyCount() == 0; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_GE(runs.load(), kKeys);
    EXPECT_LE(runs.load(), kThreads * kPerThread);
}

TEST(TimerManager, StopAllCancelsKeyedAndUnkeyedRequests) {
    std::atomic<int> runs{0};
    TimerManager::RunTimeOnce(0.05f, [&] { ++runs; }, "stop me");
    TimerManager::RunTimeOnce(0.05f, [&] { ++runs; });
    TimerManager::StopAll();
    EXPECT_FALSE(TimerManager::HasPendingKey("stop me"));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(runs.load(), 0);
    // Requests made afterwards run as usual.
    TimerManager::RunTimeOnce(0.f, [&] { ++runs; }, "after");
    EXPECT_TRUE(WaitFor([&] { return runs.load() == 1; }));
}

}  // namespace
