// Delivering an event to the handlers on an object, and finding the object
// that handles it.
//
//   eng::ExecuteEvents::Execute(go, data, &eng::IPointerClickHandler::OnPointerClick);
//
// Every enabled behaviour of an active object that implements the interface
// gets the call, in component order. A handler that throws is logged and
// the others still run. Handlers may destroy or deactivate objects: the list
// is taken first and each target is checked again just before its call.
#pragma once

#include <exception>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng::ExecuteEvents {

namespace detail {
void ReportHandlerException(const GameObject* target, const char* what);
}

template <typename I>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->GetComponentAt(i));
        if (b && b->isActiveAndEnabled() && !b->isDestroyed() && dynamic_cast<I*>(b)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor that handles I, or nullptr.
template <typename I>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        if (CanHandle<I>(go)) return go;
    }
    return nullptr;
}

template <typename I, typename D>
bool Execute(GameObject* target, D& data, void (I::*method)(D&)) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return false;
    std::vector<Ref<Behaviour>> handlers;
    for (size_t i = 0; i < target->componentCount(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target->GetComponentAt(i));
        if (b && dynamic_cast<I*>(b)) handlers.emplace_back(b);
    }
    bool any = false;
    for (auto& ref : handlers) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        any = true;
        try {
            (dynamic_cast<I*>(b)->*method)(data);
        } catch (const std::exception& e) {
            detail::ReportHandlerException(target, e.what());
        } catch (...) {
            detail::ReportHandlerException(target, "unknown exception");
        }
    }
    return any;
}

// Finds the handler at or above root and delivers to it; returns it.
template <typename I, typename D>
GameObject* ExecuteHierarchy(GameObject* root, D& data, void (I::*method)(D&)) {
    GameObject* handler = GetEventHandler<I>(root);
    if (handler) Execute<I>(handler, data, method);
    return handler;
}

}  // namespace eng::ExecuteEvents
