// Cost of one drawn race frame: a race scene with the autopilot riding, in
// the windowed game's offscreen mode at 1280 x 720 (OpenGL backend, HUD and
// overlays included), after 4.5 s of warm-up so the race is on and the road,
// the traffic and the GPU copies of their meshes are in place.
//
// Run: bench_render_race (Release or RelWithDebInfo; no display needed).
// For the two-core figure: LP_NUM_THREADS=2 taskset -c 2,3 bench_render_race
//
// Cases: scene 2 (day) and scene 4 (night), each at
//   race - whatever the race's own option handling applied from the stored
//          (here default) options, i.e. what a player sees on first start;
//   Low    - quality level 0 (no anti-aliasing, no shadows);
//   Medium - quality level 1 (2x anti-aliasing, no shadows);
//   High   - quality level 2 (4x anti-aliasing, sun shadows).
// The tutorial counts as seen (a returning player's race: the panel holds
// the race). One race runs per scene; its cases follow one another on the
// same race.
// Each iteration is one whole frame (simulation, drawing and the buffer
// swap) at a fixed 1/60 s. The counters: ms_per_frame (wall time),
// cpu_ms_per_frame (CPU time of all the process's threads, rasteriser
// included: steadier than wall time on a shared machine),
// draw_calls and triangles (the renderer's count, shadow pass included),
// shadow_draws, overlay_draws (HUD batches, which the renderer does not
// count as scene draws), aa_samples and shadows (what the frame used), and
// racing (the share of frames in which the race was on: anything below 1
// means some frames were of a paused, frozen or finished race).
// The first frame of each scene prints where its draw calls come from.
// Prints a skip reason when no offscreen GL context can be made.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "DrawBreakdown.h"
#include "app/WindowedGame.h"
#include "content/sounds/SynthesisedSounds.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/ads/AdServices.h"
#include "engine/core/Time.h"
#include "engine/window/WindowedDriver.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"

namespace {

// The start signal comes at 4 s: the timed frames are of the race itself,
// with traffic about.
constexpr int kWarmUpFrames = 270;
constexpr int kRaceOptions = -1;

// CPU time of the whole process (the rasteriser's threads included), in
// seconds: unlike wall time it hardly moves when other work shares the
// cores, so it shows what a frame costs even on a busy machine.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct QualityState {
    int level = 0;
    int antiAliasing = 0;
    bool shadows = false;
    float shadowDistance = 0.f;
    int pixelLights = 0;

    static QualityState Current() {
        return {eng::QualitySettings::GetQualityLevel(), eng::QualitySettings::antiAliasing(),
                eng::QualitySettings::shadows(), eng::QualitySettings::shadowDistance(),
                eng::QualitySettings::pixelLightCount()};
    }
    void Apply() const {
        eng::QualitySettings::SetQualityLevel(level);
        eng::QualitySettings::SetAntiAliasing(antiAliasing);
        eng::QualitySettings::SetShadows(shadows);
        eng::QualitySettings::SetShadowDistance(shadowDistance);
        eng::QualitySettings::SetPixelLightCount(pixelLights);
    }
};

// The race is on: started, not paused, not over and the clock running (a
// time-out offer or a pause menu freezes it, and a frozen race draws no
// traffic: its frames are not race frames).
bool Racing() {
    const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
    return race && race->gameStarted && !race->paused && player && !player->gameOver &&
           eng::Time::timeScale() > 0.f;
}

// The race being measured: one per scene, kept while that scene's cases run.
struct Race {
    std::unique_ptr<app::WindowedGame> game;
    int scene = 0;
    QualityState raceOptions;  // what the race set up for itself
    std::string error;
};

Race& RaceFor(int scene) {
    static Race race;
    if (race.scene == scene) return race;
    race.game.reset();
    race = Race{};
    race.scene = scene;

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Each scene starts as a fresh run would: the machine picks the first
    // quality level again, and no option is stored.
    eng::QualitySettings::ResetState();
    // The clock runs, as in a fresh run: the scene before may have ended
    // on a frozen panel (a time-out offer sets the time scale to 0), and a
    // race started frozen never starts at all.
    eng::Time::SetTimeScale(1.f);
    // Nor has it raced before: after the race of the scene before, the ad
    // network would open the next race with an advert, which freezes it
    // (no bike, no traffic: 61 draws instead of a race's ~120).
    eng::AdServices::Reset();
    eng::Prefs::UseMemory();
    // A returning player's race: the first-start tutorial panel, which holds
    // the race and dims the view, is not what a race frame costs.
    eng::Prefs::SetInt(PrefKeys::Tutorials, 1);
    eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
    content::RegisterSynthesisedSounds();

    // The warm-up is the game's own screenshot run; its picture goes to a
    // scratch folder that is removed again.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("veloq-bench-render-" + std::to_string(::getpid()));
    eng::Application::SetPersistentDataPath(scratch.string());
    app::WindowedGameOptions options;
    options.scene = scene;
    options.autopilot = true;
    options.seed = 3;
    options.frames = kWarmUpFrames;
    options.screenshotPath = (scratch / "warm-up.png").string();

    race.game = std::make_unique<app::WindowedGame>(options);
    std::string why;
    const bool ready = race.game->Open(&why) && race.game->Run() == 0;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (!ready) {
        race.error = "no offscreen race: " + why;
        return race;
    }
    race.raceOptions = QualityState::Current();
    std::cout << "\nScene " << scene << ", the race's own quality: level " << race.raceOptions.level << " ("
              << eng::QualitySettings::names()[static_cast<size_t>(race.raceOptions.level)] << "), "
              << race.raceOptions.antiAliasing << "x anti-aliasing, shadows "
              << (race.raceOptions.shadows ? "on" : "off") << "\n";
    if (!Racing()) std::cout << "The race is not on after the warm-up (not started, paused, over or frozen)\n";
    bench_render::DrawBreakdown::OfLastFrame().Print(std::cout);
    std::cout << std::flush;
    return race;
}

void BM_RaceFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    Race& race = RaceFor(scene);
    if (!race.error.empty()) {
        state.SkipWithError(race.error.c_str());
        return;
    }
    if (quality == kRaceOptions) {
        race.raceOptions.Apply();
    } else {
        eng::QualitySettings::SetQualityLevel(quality);
    }
    state.SetLabel(std::string(scene == 2 ? "day " : "night ") +
                   (quality == kRaceOptions ? "race options"
                                            : eng::QualitySettings::names()[static_cast<size_t>(quality)]));
    eng::WindowedDriver* driver = race.game->driver();
    // A frame to settle the new targets (multisample buffers, shadow map).
    driver->Step(1.f / 60.f);

    double drawCalls = 0, triangles = 0, shadowDraws = 0, overlayDraws = 0, racing = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (!driver->Step(1.f / 60.f)) {
            state.SkipWithError("the game quit during the benchmark");
            break;
        }
        const eng::RenderStats& stats = driver->renderModule()->lastFrameStats();
        drawCalls += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
        shadowDraws += stats.shadowCasterDrawCalls;
        if (const eng::GlRenderer* gl = driver->renderer()) overlayDraws += gl->overlayDrawCalls();
        if (Racing()) ++racing;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    const double frames = static_cast<double>(state.iterations());
    if (frames > 0) {
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["shadow_draws"] = shadowDraws / frames;
        state.counters["overlay_draws"] = overlayDraws / frames;
        state.counters["ms_per_frame"] = seconds * 1e3 / frames;
        state.counters["cpu_ms_per_frame"] = cpuSeconds * 1e3 / frames;
        state.counters["fps"] = seconds > 0 ? frames / seconds : 0;
        state.counters["aa_samples"] = driver->renderer() ? driver->renderer()->appliedSamples() : 0;
        state.counters["shadows"] = eng::QualitySettings::shadows() ? 1 : 0;
        state.counters["racing"] = racing / frames;
    }
}

}  // namespace

BENCHMARK(BM_RaceFrame)
    ->ArgNames({"scene", "quality"})
    ->Args({2, kRaceOptions})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({4, kRaceOptions})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
