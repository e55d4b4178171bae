// The runtime's internal state, shared by the object model's source files.
// Not a public header: game code uses Runtime.h and the object headers.
//
// One RuntimeState exists for the process (detail::State()). It holds the
// clocks, the scenes, the per-callback lists of running behaviours, the
// sequence scheduler, the timed calls and the destruction queue. Everything
// here runs on the main thread.
#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace eng {

class RuntimeModule;

namespace detail {

// Callback lists, in the order a frame runs them (Start is the list of
// behaviours waiting for their Start).
enum ListKind : int { kStartList = 0, kFixedList = 1, kUpdateList = 2, kLateList = 3 };

// Which per-frame callbacks a behaviour's class overrides.
enum OverrideBits : uint8_t { kOverridesFixed = 1, kOverridesUpdate = 2, kOverridesLate = 4 };
uint8_t DetectOverrides(Behaviour& behaviour);

struct CallbackList {
    std::vector<Behaviour*> items;  // nullptr marks a removed entry until compaction
    size_t holes = 0;
};

struct CoroutineTask {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Coroutine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost frame, the one to resume
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    uint64_t tag = 0;  // frame (or fixed step) in which the wait began
    const std::function<bool()>* predicate = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool failed = false;
};

struct InvokeEntry {
    Behaviour* owner = nullptr;
    int call = -1;
    double due = 0.0;
    double rate = 0.0;
    bool repeating = false;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<Object> target;
    double due = 0.0;
};

struct SceneRegistration {
    std::string name;
    std::function<void()> builder;
};

// Calls f, logging anything it throws as an error about `what` of `object`.
// Returns false when it threw.
template <typename F>
bool SafeCall(const char* what, const Object* object, F&& f);
void LogCallbackFailure(const char* what, const Object* object, const char* message);

class RuntimeState {
public:
    RuntimeState();

    // --- clocks ------------------------------------------------------------
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0;
    double realtime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    bool insideFrame = false;

    std::vector<RuntimeModule*> modules;
    CallbackList lists[4];

    // --- scenes ------------------------------------------------------------
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> loadingScene;  // built by an asynchronous load, dormant
    std::vector<Ref<GameObject>> loadingBatch;
    Scene* buildTarget = nullptr;  // where Create() puts objects while a scene builder runs
    std::map<int, SceneRegistration> sceneRegistry;
    int pendingLoad = -1;
    bool hasPendingLoad = false;
    bool loadingNow = false;  // a load is being carried out
    std::deque<std::shared_ptr<AsyncOperation>> asyncLoads;

    // --- builders (templates and scenes) -------------------------------------
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batch;

    // --- destruction -------------------------------------------------------
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroyBatch;  // the queue being worked off (kept for its capacity)
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<Object>> graveyard;  // freed at the end of the frame
    std::vector<std::unique_ptr<Object>> freeing;    // the graveyard being freed

    // --- sequences and timed calls -------------------------------------------
    std::vector<CoroutineTask*> tasks;  // in start order
    std::vector<std::unique_ptr<CoroutineTask>> taskPool;
    std::vector<CoroutineTask*> freeTasks;
    uint64_t nextTaskId = 0;
    bool tasksFinished = false;  // some entries of `tasks` await compaction
    std::vector<InvokeEntry> invokes;
    bool invokesCancelled = false;

    // --- lifecycle (Lifecycle.cpp) -----------------------------------------------
    void OnObjectCreated(GameObject& go);
    void RefreshActive(GameObject& go);
    void RefreshBehaviour(Behaviour& b);
    void AddToList(Behaviour& b, ListKind kind);
    void RemoveFromList(Behaviour& b, ListKind kind);
    void CompactList(ListKind kind);
    void RunStarts();
    template <ListKind Kind>
    void RunList();

    void BeginBatch();
    // Ends a builder; returns true (and hands over the objects made) when it
    // was the outermost one, whose objects may now be woken.
    bool EndBatch(std::vector<Ref<GameObject>>& made);
    void Wake(const std::vector<Ref<GameObject>>& made);
    // Sets activeInHierarchy through a tree without callbacks; collects
    // the objects that changed.
    void SettleActive(GameObject& go, std::vector<GameObject*>& changed);
    Scene& CreateTarget();
    void SetTemplateName(GameObject& go, std::string name) { go.templateName_ = std::move(name); }

    // --- destruction (Destruction.cpp) -------------------------------------
    void QueueDestroy(Object& object, float delay);
    void DestroyNow(Object& object);
    void DestroyGameObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void ProcessDestruction();
    // Frees the graveyard. A destructor that destroys more (it should not)
    // fills the graveyard again, freed next time.
    void FreeGraveyard();
    void DestroySceneContents(Scene& scene);
    void MoveSubtree(GameObject& go, Scene& to);

    // --- sequences and timed calls (Scheduler.cpp) ---------------------------
    CoroutineHandle StartTask(Behaviour& owner, Coroutine sequence);
    void Resume(CoroutineTask& t);
    void FinishTask(CoroutineTask& t);
    void StopTask(CoroutineTask& t);
    void StopTasksOf(Behaviour& b);
    void ResumeFixedStepTasks();
    void ResumeFrameTasks();
    void ResumeEndOfFrameTasks();
    void CompactTasks();
    void ScheduleInvoke(Behaviour& b, int call, float delay, float rate, bool repeating);
    void CancelInvokesOf(Behaviour& b, int call);  // call < 0: all of them
    void RunInvokes();

    // --- scenes (SceneLoading.cpp) -------------------------------------------
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestAsyncLoad(int buildIndex);
    void ProcessLoads();
    void LoadNow(int buildIndex);
    void BuildScene(Scene& scene, const SceneRegistration& reg, std::vector<Ref<GameObject>>& made);
    void AbandonAsyncLoads();
    void ActivateLoaded(std::unique_ptr<Scene> scene, std::vector<Ref<GameObject>> made);

    // --- frame (Runtime.cpp) -------------------------------------------------
    void RunFrame(float realDeltaSeconds);
    void Reset();
};

RuntimeState& State();

template <typename F>
bool SafeCall(const char* what, const Object* object, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogCallbackFailure(what, object, e.what());
    } catch (...) {
        LogCallbackFailure(what, object, "unknown exception");
    }
    return false;
}

}  // namespace detail
}  // namespace eng
