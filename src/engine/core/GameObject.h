// A scene object: a name, an active flag, a layer, a tag, a transform and a
// list of components. Its scene owns it; it owns its components.
//
// Lifecycle rules (what behaviours may rely on):
//  - Create() makes an active object in the active scene. Adding a behaviour
//    to an object that is active in the hierarchy calls Awake and then (if the
//    behaviour is enabled) OnEnable at once. An inactive object's behaviours
//    get Awake on the object's first activation.
//  - Start runs once, before the behaviour's first Update or FixedUpdate. A
//    behaviour added or enabled during a frame's Update pass gets Start and
//    its first Update in the next frame's Update pass.
//  - SetActive(false) calls OnDisable on the enabled behaviours of the object
//    and of its active descendants and stops their sequences (coroutines).
//    Timed calls (Invoke) keep running.
//  - Objects made by a template builder or a scene builder stay dormant
//    (not active in the hierarchy, no callbacks) until the builder has
//    finished and the copy is placed; then they wake as if just created.
//  - Exceptions thrown by a callback are caught and logged as errors.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
class Transform;
class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    // A new object in the active scene (the scene being built while a scene
    // builder runs), active, at the origin, with no parent.
    static GameObject* Create(std::string name = "GameObject");

    // The first active object with this name in the active and persistent
    // scenes, in hierarchy order. A name with '/' is a path ("Car/Body");
    // a leading '/' anchors it at a root object.
    static GameObject* Find(std::string_view name);
    // Every active object with this tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; anything else is logged and ignored
    // Counts layer changes of any object: a system mirroring layers skips its
    // pass while the count is the one it last saw.
    static uint64_t layerChangeCount() { return layerChanges_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // The template this object was instantiated from ("" when none).
    const std::string& templateName() const { return templateName_; }

    // Constructs T with the given arguments and attaches it. Returns nullptr
    // (and logs) when the object is being destroyed or T is a Transform.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        return AttachComponent(std::move(owned)) ? raw : nullptr;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Self first, then descendants depth-first. Inactive objects are skipped
    // unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (size_t i = 0, n = childObjectCount(); i < n; ++i) {
            if (T* t = childObject(i)->template GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(includeInactive, out);
        return out;
    }
    // The same two into the caller's list (cleared first): a component that
    // asks every frame keeps the list and allocates nothing.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(includeInactive, out);
    }
    // Self first, then each parent up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->parentObject()) {
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

    // Calls the named call registered by every enabled behaviour of this
    // object (see Behaviour::RegisterCall). With RequireReceiver a message
    // nobody registered logs "SendMessage <name> has no receiver!".
    // Inactive objects receive nothing.
    void SendMessage(std::string_view name, const std::any& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same for this object and all its active descendants.
    void BroadcastMessage(std::string_view name, const std::any& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class detail::RuntimeState;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    friend class Scene;

    explicit GameObject(std::string name);

    bool AttachComponent(std::unique_ptr<Component> component);
    GameObject* parentObject() const;
    size_t childObjectCount() const;
    GameObject* childObject(size_t index) const;
    template <typename T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (size_t i = 0, n = childObjectCount(); i < n; ++i) {
            childObject(i)->CollectInChildren(includeInactive, out);
        }
    }
    int DeliverMessage(std::string_view name, const std::any& arg);

    static inline uint64_t layerChanges_ = 0;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    size_t sceneIndex_ = 0;  // position in the scene's object store
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;     // built but not yet woken (builders still running)
    bool destroying_ = false;  // destruction has begun
    bool destroyQueued_ = false;
};

// Moves a root object (and its children) to the persistent scene so that it
// survives scene loads. A child is refused with a warning, as only whole
// trees can move.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
// Every object of the active and persistent scenes, in hierarchy order.
// Objects not active in the hierarchy are left out unless includeInactive.
void ForEachSceneObject(bool includeInactive, bool (*visit)(GameObject&, void*), void* ctx);
}  // namespace detail

// The first component of type T on an active object in the active and
// persistent scenes (inactive ones too when includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::ForEachSceneObject(
        includeInactive,
        [](GameObject& go, void* ctx) {
            T*& out = *static_cast<T**>(ctx);
            out = go.GetComponent<T>();
            return out == nullptr;
        },
        &found);
    return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    detail::ForEachSceneObject(
        includeInactive,
        [](GameObject& go, void* ctx) {
            auto& out = *static_cast<std::vector<T*>*>(ctx);
            for (size_t i = 0; i < go.componentCount(); ++i) {
                if (auto* t = dynamic_cast<T*>(go.GetComponentAt(i))) out.push_back(t);
            }
            return true;
        },
        &found);
    return found;
}

}  // namespace eng
