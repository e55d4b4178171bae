// Scenes by build index: registration, loading and the loaded-scene event.
//
// A scene is a registered builder that creates the scene's objects. Loading
// destroys every object not kept with DontDestroyOnLoad (OnDisable, then
// OnDestroy), tells the runtime modules the scene is going, runs the builder
// into the new scene and then wakes all its objects (Awake/OnEnable), so
// every object of the scene exists before the first Awake. Time since level
// load restarts at 0 and sceneLoaded is raised with the build index.
//
// LoadScene during a frame takes effect at the end of that frame, after the
// deferred destruction; outside a frame it takes effect at once. A later
// request in the same frame replaces an earlier one.
//
// LoadSceneAsync builds the scene at the end of the frame it was asked in
// (progress 0 until then, 0.9 after), with its objects dormant; the switch
// happens at the end of the first frame in which allowSceneActivation is
// true (at once when it already is), after which progress is 1, isDone is
// true and completed is raised. Asynchronous loads run one after another.
// A synchronous load abandons any pending asynchronous one (logged).
//
// A builder that throws is logged as an error and leaves an empty scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace eng {

namespace detail {
class RuntimeState;
}

class Scene;

class AsyncOperation {
public:
    // 0 until the scene is built, 0.9 while activation is held, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    int buildIndex() const { return buildIndex_; }

    // Raised once, when the loaded scene has become the active one.
    Event<AsyncOperation&> completed;

private:
    friend class detail::RuntimeState;
    int buildIndex_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
    bool abandoned_ = false;
};

class SceneManager {
public:
    // Registering an index again replaces the earlier builder.
    static void RegisterScene(int buildIndex, std::string name, std::function<void()> builder);
    static bool HasScene(int buildIndex);
    static int sceneCountInBuildSettings();

    // An unknown index or name logs an error and loads nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // nullptr (with an error log) for an unknown index.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();

    // Raised after a scene has become active and its objects are awake.
    static inline Event<int> sceneLoaded;
};

}  // namespace eng
