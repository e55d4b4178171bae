
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeInternal.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/Templates.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Random.h"

namespace eng {

namespace {

struct RegisteredReset {
    std::string name;
    std::function<void()> reset;
};

// Filled during static initialisation, so it is built on first use.
std::vector<RegisteredReset>& Resets() {
    static std::vector<RegisteredReset>* resets = new std::vector<RegisteredReset>();
    return *resets;
}

void RunRegisteredResets() {
    // A copy: a reset may register another (first use of a lazily built store).
    const std::vector<RegisteredReset> resets = Resets();
    for (const RegisteredReset& r : resets) {
        try {
            if (r.reset) r.reset();
        } catch (const std::exception& e) {
            Debug::LogError("Runtime::Reset: resetting " + r.name + " failed: " + e.what());
        }
    }
}

}  // namespace

namespace detail {

// One frame, in this order:
//   1. clocks: frame count, unscaled time += the real frame time; game time
//      += min(real frame time, maximumDeltaTime) x time scale
//   2. input: every module's PollInput
//   3. the main-thread queue (work posted by the timer worker)
//   4. fixed steps, as many as the game time that passed holds (none at a
//      time scale of 0); each: pending Starts, FixedUpdate, every module's
//      FixedStep (the physics step with its contact and trigger callbacks),
//      then sequences waiting for the physics step
//   5. pending Starts, then Update
//   6. sequences that are due (next frame, game or real time, conditions),
//      then timed calls that are due
//   7. LateUpdate
//   8. drawing: every module's Draw, then AudioUpdate
//   9. sequences waiting for the end of the frame
//  10. deferred destruction (OnDisable, then OnDestroy; references go empty)
//  11. a pending scene load, or the next step of an asynchronous one
void RuntimeState::RunFrame(float realDeltaSeconds) {
    if (insideFrame) {
        Debug::LogError("RunFrame was called from inside a frame; ignored");
        return;
    }
    insideFrame = true;
    const float real = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;

    ++frameCount;
    unscaledDeltaTime = real;
    unscaledTime += real;
    realtime += real;
    deltaTime = std::min(real, maximumDeltaTime) * timeScale;
    time += deltaTime;

    for (size_t i = 0; i < modules.size(); ++i) {
        RuntimeModule* m = modules[i];
        SafeCall("PollInput", nullptr, [&] { m->PollInput(); });
    }

    MainThreadQueue::Drain();

    // Steps are due while the fixed clock trails game time by a whole step;
    // the tolerance absorbs the rounding of summed frame times.
    inFixedStep = true;
    while (fixedTime + fixedDeltaTime <= time + 1e-7) {
        fixedTime += fixedDeltaTime;
        ++fixedStepCount;
        RunStarts();
        RunList<kFixedList>();
        for (size_t i = 0; i < modules.size(); ++i) {
            RuntimeModule* m = modules[i];
            SafeCall("FixedStep", nullptr, [&] { m->FixedStep(fixedDeltaTime); });
        }
        ResumeFixedStepTasks();
    }
    inFixedStep = false;

    RunStarts();
    RunList<kUpdateList>();

    ResumeFrameTasks();
    RunInvokes();

    RunList<kLateList>();

    for (size_t i = 0; i < modules.size(); ++i) {
        RuntimeModule* m = modules[i];
        SafeCall("Draw", nullptr, [&] { m->Draw(); });
    }
    for (size_t i = 0; i < modules.size(); ++i) {
        RuntimeModule* m = modules[i];
        SafeCall("AudioUpdate", nullptr, [&] { m->AudioUpdate(unscaledDeltaTime); });
    }

    ResumeEndOfFrameTasks();

    ProcessDestruction();
    ProcessLoads();
    ProcessDestruction();  // whatever the load's callbacks asked to destroy

    FreeGraveyard();
    insideFrame = false;
}

void RuntimeState::Reset() {
    if (insideFrame) {
        Debug::LogError("Runtime::Reset was called from inside a frame; ignored");
        return;
    }
    hasPendingLoad = false;
    asyncLoads.clear();
    if (loadingScene) DestroySceneContents(*loadingScene);
    DestroySceneContents(*activeScene);
    DestroySceneContents(*persistentScene);
    destroyQueue.clear();
    delayedDestroys.clear();
    FreeGraveyard();
    FreeGraveyard();

    loadingScene.reset();
    loadingBatch.clear();
    activeScene = std::make_unique<Scene>(-1, "Untitled");
    activeScene->loaded_ = true;
    persistentScene = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    persistentScene->loaded_ = true;
    buildTarget = nullptr;
    batchDepth = 0;
    batch.clear();
    sceneRegistry.clear();
    loadingNow = false;

    // Every behaviour is gone, so these should hold only finished entries;
    // anything left must not reach back to its freed owner.
    for (CoroutineTask* t : tasks) {
        t->owner = nullptr;
        FinishTask(*t);
    }
    tasksFinished = true;
    CompactTasks();
    invokes.clear();
    invokesCancelled = false;
    for (auto& list : lists) {
        list.items.clear();
        list.holes = 0;
    }

    modules.clear();
    time = unscaledTime = fixedTime = levelLoadTime = realtime = 0.0;
    deltaTime = unscaledDeltaTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    fixedStepCount = 0;
    inFixedStep = false;

    Templates::Clear();
    LayerMask::ResetNames();
    Application::ResetState();

    RunRegisteredResets();

    // Below the core, so they cannot register themselves. The queue goes
    // last: the registered resets stop the timers that post to it.
    Random::ResetState();
    Format::ResetWarnings();
    MainThreadQueue::Clear();
}

}  // namespace detail

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

void Runtime::AddModule(RuntimeModule* module) {
    auto& modules = detail::State().modules;
    if (!module || std::find(modules.begin(), modules.end(), module) != modules.end()) return;
    modules.push_back(module);
}

void Runtime::RemoveModule(RuntimeModule* module) {
    auto& modules = detail::State().modules;
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

size_t Runtime::moduleCount() const { return detail::State().modules.size(); }

void Runtime::RunFrame(float realDeltaSeconds) { detail::State().RunFrame(realDeltaSeconds); }

bool Runtime::insideFrame() const { return detail::State().insideFrame; }

void Runtime::Reset() { detail::State().Reset(); }

void Runtime::RegisterReset(std::string name, std::function<void()> reset) {
    auto& resets = Resets();
    for (RegisteredReset& r : resets) {
        if (r.name == name) {
            r.reset = std::move(reset);
            return;
        }
    }
    resets.push_back({std::move(name), std::move(reset)});
}

std::vector<std::string> Runtime::RegisteredResets() {
    std::vector<std::string> names;
    for (const RegisteredReset& r : Resets()) names.push_back(r.name);
    return names;
}

}  // namespace eng
