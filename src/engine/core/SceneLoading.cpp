// Scene registration and loading, synchronous and asynchronous.
#include "engine/core/RuntimeInternal.h"
#include "engine/core/RuntimeModule.h"
#include "engine/platform/Log.h"

namespace eng {

namespace detail {

namespace {
std::string DescribeScene(int buildIndex) { return "Scene with build index " + std::to_string(buildIndex); }
}  // namespace

// An unknown index is refused here, before anything is destroyed, so the running scene survives a
// bad request.
void RuntimeState::RequestLoad(int buildIndex) {
    if (!sceneRegistry.count(buildIndex)) {
        Debug::LogError(DescribeScene(buildIndex) +
                        " couldn't be loaded because it has not been registered");
        return;
    }
    pendingLoad = buildIndex;
    hasPendingLoad = true;
    // Outside a frame the load happens now, unless a load is already under
    // way (a builder or an Awake asking for another scene): that one goes
    // right after it.
    if (insideFrame || loadingNow) return;
    // A loop, because LoadNow can run builders and Awakes that request another scene. The flag is
    // cleared first so that such a request sets it again and gets its own turn, instead of being
    // wiped afterwards.
    while (hasPendingLoad) {
        hasPendingLoad = false;
        LoadNow(pendingLoad);
    }
}

std::shared_ptr<AsyncOperation> RuntimeState::RequestAsyncLoad(int buildIndex) {
    if (!sceneRegistry.count(buildIndex)) {
        Debug::LogError(DescribeScene(buildIndex) +
                        " couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    // Only queued here; ProcessLoads does the building and switching. The queue shares ownership,
    // so the load goes ahead even if the caller drops the returned pointer.
    asyncLoads.push_back(op);
    return op;
}

// Runs the builder with new objects directed into the scene and gathers them in a batch, so the
// caller can wake them later. `made` is left untouched when the builder throws or when this batch
// is nested in another, whose end then hands over the objects.
void RuntimeState::BuildScene(Scene& scene, const SceneRegistration& reg,
                              std::vector<Ref<GameObject>>& made) {
    Scene* previousTarget = buildTarget;
    buildTarget = &scene;
    BeginBatch();
    bool ok = SafeCall("the builder of scene", nullptr, [&] {
        if (reg.builder) reg.builder();
    });
    std::vector<Ref<GameObject>> built;
    bool outermost = EndBatch(built);
    buildTarget = previousTarget;
    if (!ok) {
        Debug::LogError("Scene '" + reg.name + "' failed to build; it stays empty");
        // Objects created before the throw are destroyed, so a half-built scene is not woken. The
        // refs skip any that have already gone.
        for (const auto& ref : built) {
            if (GameObject* go = ref.get()) DestroyGameObjectNow(*go);
        }
        return;
    }
    if (outermost) made = std::move(built);
}

// Switches to a scene that is already built, so the old one stays active until this point. Modules
// are told first, while the old objects still exist. The loaded flag and load time are set before
// Wake, so Awake callbacks already see the new scene as running.
void RuntimeState::ActivateLoaded(std::unique_ptr<Scene> scene, std::vector<Ref<GameObject>> made) {
    for (RuntimeModule* m : modules) {
        SafeCall("OnSceneUnloading", nullptr, [&] { m->OnSceneUnloading(); });
    }
    DestroySceneContents(*activeScene);
    // Objects of the old scene still waiting for destruction are gone now.
    activeScene = std::move(scene);
    activeScene->loaded_ = true;
    levelLoadTime = time;
    Wake(made);
    const int index = activeScene->buildIndex();
    SceneManager::sceneLoaded.Raise(index);
}

// Unlike ActivateLoaded, this destroys the old scene before the new one is built. Asynchronous
// loads are dropped first, including any scene already built for them.
void RuntimeState::LoadNow(int buildIndex) {
    auto it = sceneRegistry.find(buildIndex);
    if (it == sceneRegistry.end()) return;
    AbandonAsyncLoads();
    // Copied: a builder may register scenes.
    SceneRegistration reg = it->second;
    // While this is set, a RequestLoad from a builder, Awake or sceneLoaded handler is only
    // recorded, which prevents one load from starting inside another.
    loadingNow = true;
    for (RuntimeModule* m : modules) {
        SafeCall("OnSceneUnloading", nullptr, [&] { m->OnSceneUnloading(); });
    }
    DestroySceneContents(*activeScene);
    auto scene = std::make_unique<Scene>(buildIndex, reg.name);
    std::vector<Ref<GameObject>> made;
    // The new scene is the active one while it builds, so builders that ask
    // for the active scene get the one they fill.
    activeScene = std::move(scene);
    BuildScene(*activeScene, reg, made);
    activeScene->loaded_ = true;
    levelLoadTime = time;
    Wake(made);
    SceneManager::sceneLoaded.Raise(buildIndex);
    loadingNow = false;
}

void RuntimeState::AbandonAsyncLoads() {
    if (asyncLoads.empty() && !loadingScene) return;
    Debug::LogWarning("A scene load replaces " + std::to_string(asyncLoads.size()) +
                      " pending asynchronous load(s)");
    // Whoever still holds an abandoned operation sees isDone stay false, and completed is not
    // raised for it.
    for (auto& op : asyncLoads) op->abandoned_ = true;
    asyncLoads.clear();
    if (loadingScene) {
        DestroySceneContents(*loadingScene);
        loadingScene.reset();
    }
    loadingBatch.clear();
}

// Does at most one load per call. A pending synchronous load goes first and ends the call;
// otherwise only the front asynchronous operation advances.
void RuntimeState::ProcessLoads() {
    if (hasPendingLoad) {
        hasPendingLoad = false;
        LoadNow(pendingLoad);
        return;
    }
    if (asyncLoads.empty()) return;
    std::shared_ptr<AsyncOperation> op = asyncLoads.front();
    // A scene held back by allowSceneActivation stays in loadingScene, so later frames skip the
    // build and only test the flag again.
    if (!loadingScene) {
        auto it = sceneRegistry.find(op->buildIndex_);
        if (it == sceneRegistry.end()) {  // unregistered meanwhile
            asyncLoads.pop_front();
            op->abandoned_ = true;
            return;
        }
        SceneRegistration reg = it->second;
        loadingScene = std::make_unique<Scene>(op->buildIndex_, reg.name);
        BuildScene(*loadingScene, reg, loadingBatch);
        op->progress_ = 0.9f;
    }
    if (!op->allowSceneActivation_) return;
    asyncLoads.pop_front();
    // Moving the scene out leaves loadingScene null, which makes the next queued operation build
    // its own scene on a later call.
    std::unique_ptr<Scene> scene = std::move(loadingScene);
    std::vector<Ref<GameObject>> made = std::move(loadingBatch);
    loadingBatch.clear();
    loadingNow = true;
    ActivateLoaded(std::move(scene), std::move(made));
    loadingNow = false;
    op->progress_ = 1.0f;
    op->done_ = true;
    // Raised last, so handlers see progress 1 and isDone true. The local shared pointer keeps the
    // operation alive although it has left the queue.
    op->completed.Raise(*op);
}

}  // namespace detail

// --- SceneManager ------------------------------------------------------------------

void SceneManager::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
    detail::State().sceneRegistry[buildIndex] = detail::SceneRegistration{std::move(name), std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) { return detail::State().sceneRegistry.count(buildIndex) > 0; }

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(detail::State().sceneRegistry.size());
}

namespace {
int IndexOfName(std::string_view name) {
    // The map iterates in ascending index order, so if scenes 2 and 5 share a name, 2 is returned.
    for (const auto& [index, reg] : detail::State().sceneRegistry) {
        if (reg.name == name) return index;
    }
    return -1;
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) { detail::State().RequestLoad(buildIndex); }

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOfName(name);
    if (index < 0 && !detail::State().sceneRegistry.count(index)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered");
        return;
    }
    detail::State().RequestLoad(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return detail::State().RequestAsyncLoad(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = IndexOfName(name);
    if (index < 0 && !detail::State().sceneRegistry.count(index)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    return detail::State().RequestAsyncLoad(index);
}

Scene* SceneManager::GetActiveScene() { return detail::State().activeScene.get(); }

}  // namespace eng
