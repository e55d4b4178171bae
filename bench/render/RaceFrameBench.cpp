// Cost of one drawn race frame: race scene 2 with the autopilot riding, in
// the windowed game's offscreen mode at 1280 x 720 (OpenGL backend, HUD and
// overlays included), after 4.5 s of warm-up so the race is on and the road,
// the traffic and the GPU copies of their meshes are in place.
//
// Run: bench_render_race (Release or RelWithDebInfo; no display needed).
// Each iteration is one whole frame (simulation, drawing and the buffer
// swap) at a fixed 1/60 s. The counters report ms_per_frame (wall time),
// draw_calls and triangles (the renderer's count of the frame, shadow pass
// included). Prints a skip reason when no offscreen GL context can be made.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/WindowedGame.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderModule.h"
#include "engine/window/WindowedDriver.h"

namespace {

// The start signal comes at 4 s: the timed frames are of the race itself,
// with traffic about.
constexpr int kWarmUpFrames = 270;

void BM_RaceFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::Prefs::UseMemory();
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    content::RegisterSynthesisedSounds();

    // The warm-up is the game's own screenshot run; its picture goes to a
    // scratch folder that is removed again.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("veloq-bench-render-" + std::to_string(::getpid()));
    eng::Application::SetPersistentDataPath(scratch.string());
    app::WindowedGameOptions options;
    options.scene = 2;
    options.autopilot = true;
    options.seed = 3;
    options.frames = kWarmUpFrames;
    options.screenshotPath = (scratch / "warm-up.png").string();

    app::WindowedGame game(options);
    std::string why;
    const bool ready = game.Open(&why) && game.Run() == 0;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (!ready) {
        state.SkipWithError(("no offscreen race: " + why).c_str());
        return;
    }
    eng::WindowedDriver* driver = game.driver();

    double drawCalls = 0, triangles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!driver->Step(1.f / 60.f)) {
            state.SkipWithError("the game quit during the benchmark");
            break;
        }
        const eng::RenderStats& stats = driver->renderModule()->lastFrameStats();
        drawCalls += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    if (frames > 0) {
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["ms_per_frame"] = seconds * 1e3 / frames;
    }
}

}  // namespace

BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
