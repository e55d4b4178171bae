// A scene: the set of objects it owns, with its root objects in order.
//
// The runtime keeps the active scene (the one the game loaded), the
// persistent scene (objects kept across loads, see DontDestroyOnLoad) and,
// during an asynchronous load, the scene being loaded. A Scene pointer is
// valid until that scene is unloaded; keep build indices, not pointers.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

namespace detail {
class RuntimeState;
}

class GameObject;

class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // -1 for scenes that were not registered (the start-up scene, the
    // persistent scene).
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // True once the scene is the running one (false while still loading).
    bool isLoaded() const { return loaded_; }

    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    GameObject* GetRoot(int index) const;
    int objectCount() const { return static_cast<int>(objects_.size()); }

private:
    friend class detail::RuntimeState;
    friend class Transform;
    friend class GameObject;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;

    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  // unordered store
    std::vector<GameObject*> roots_;                    // hierarchy order
};

}  // namespace eng
