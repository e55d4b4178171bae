// The base of everything attached to a GameObject. A component reaches its
// object, its transform and its siblings in one call.
//
// Components are made only through GameObject::AddComponent<T>(); the
// constructor runs before the component is attached, so it must not touch
// gameObject() (use Awake for that).
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // The object's name and tag.
    const std::string& name() const override;
    void SetName(std::string newName) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const {
        return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                           : std::vector<T*>{};
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
    }

    void SendMessage(std::string_view name, const std::any& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view name, const std::any& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Behaviour;
    friend class detail::RuntimeState;

    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
    bool destroyQueued_ = false;
};

}  // namespace eng
