// Cost of a frame of the engine core: behaviour callbacks per frame and heap
// allocations per frame in steady state.
//
// Run: bench_core_frame (Release or RelWithDebInfo). The counters report
// ns_per_callback (wall time of the frame divided by the callbacks it ran)
// and allocs_per_frame (operator new calls inside the timed loop).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Core.h"
#include "engine/platform/Log.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Counts every allocation the process makes; the benchmarks read the count
// around their timed loops. (g++ cannot see that new and delete are replaced
// together and warns about malloc/free pairing otherwise.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

long long g_callbacks = 0;

// A trivial behaviour: each callback touches a member and counts itself.
class Mover : public eng::Behaviour {
public:
    float value = 0.0f;
    void FixedUpdate() override {
        value += 0.5f;
        ++g_callbacks;
    }
    void Update() override {
        value += 1.0f;
        ++g_callbacks;
    }
    void LateUpdate() override {
        value *= 0.999f;
        ++g_callbacks;
    }
};

// Overrides no per-frame callback: should cost nothing per frame.
class Idle : public eng::Behaviour {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Sequencer : public eng::Behaviour {
public:
    int steps = 0;
    eng::Coroutine Loop() {
        while (true) {
            ++steps;
            ++g_callbacks;
            co_await eng::NextFrame{};
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

constexpr int kObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;

template <typename B>
void Populate(int behavioursPerObject) {
    eng::Debug::SetStderrEnabled(false);
    eng::Runtime::Get().Reset();
    for (int i = 0; i < kObjects; ++i) {
        auto* go = eng::GameObject::Create("Object");
        for (int b = 0; b < behavioursPerObject; ++b) go->AddComponent<B>();
    }
    // Warm up: Starts run, lists settle, vectors reach their steady size.
    for (int i = 0; i < 12; ++i) eng::Runtime::Get().RunFrame(kFrame);
}

void Report(benchmark::State& state, long long callbacks, long long allocations) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["callbacks_per_frame"] = static_cast<double>(callbacks) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    if (callbacks > 0) {
        state.counters["ns_per_callback"] = benchmark::Counter(
            static_cast<double>(callbacks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

template <typename B, int PerObject>
void RunFrames(benchmark::State& state) {
    Populate<B>(PerObject);
    g_callbacks = 0;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) eng::Runtime::Get().RunFrame(kFrame);
    const long long allocations = g_allocations.load() - allocationsBefore;
    Report(state, g_callbacks, allocations);
    eng::Runtime::Get().Reset();
}

// 1,000 objects x 3 behaviours, each with FixedUpdate, Update and LateUpdate.
void BM_FrameThreeBehavioursPerObject(benchmark::State& state) { RunFrames<Mover, 3>(state); }
// The same number of behaviours that override no frame callback.
void BM_FrameIdleBehaviours(benchmark::State& state) { RunFrames<Idle, 3>(state); }
// 1,000 sequences resuming every frame.
void BM_FrameSequences(benchmark::State& state) { RunFrames<Sequencer, 1>(state); }

}  // namespace

BENCHMARK(BM_FrameThreeBehavioursPerObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleBehaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSequences)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
