/*
 * Creates game objects, attaches their components, delivers calls by name and searches the scenes.
 * A new object receives its Transform and a scene that owns it before the runtime refreshes its
 * active state, which is when callbacks become possible. Components attached later go through a
 * refresh of their own. Broadcasts and searches walk the Transform hierarchy depth first, parent
 * before children, and skip inactive branches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeInternal.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace eng {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

// The scene owns the object, so the returned pointer is not the caller's to delete.
GameObject* GameObject::Create(std::string name) {
    detail::RuntimeState& rt = detail::State();
    Scene& scene = rt.CreateTarget();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();

    // Wired by hand because AttachComponent rejects any Transform. Other methods use transform_
    // without a null check, so it must be set before the object is visible to the scene or the
    // runtime.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = go;
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));

    scene.Adopt(std::move(owned));
    scene.AddRoot(go);
    rt.OnObjectCreated(*go);
    rt.RefreshActive(*go);
    return go;
}

void GameObject::SetActive(bool value) {
    // Setting the current value again must not trigger another refresh.
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    detail::State().RefreshActive(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    // The counter moves only on a real change: setting layer 3 on an object already in layer 3
    // leaves it as it was.
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
}

// On refusal the component is freed when the parameter goes out of scope, so the caller must not
// keep a pointer to it after false.
bool GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (destroying_) {
        Debug::LogError("Cannot add a component to '" + name() + "' while it is being destroyed");
        return false;
    }
    if (dynamic_cast<Transform*>(component.get())) {
        Debug::LogError("'" + name() + "' already has a Transform; an object has exactly one");
        return false;
    }
    Component* c = component.get();
    // The owner is set before the refresh because Awake may use gameObject(), and overrides_ is
    // filled in first so the runtime knows which per-frame callbacks to skip.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->overrides_ = detail::DetectOverrides(*b);
        detail::State().RefreshBehaviour(*b);
    }
    return true;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

size_t GameObject::childObjectCount() const { return transform_->children_.size(); }

// The index is not checked; it must be below childObjectCount().
GameObject* GameObject::childObject(size_t index) const {
    return transform_->children_[index]->gameObject();
}

// Returns how many behaviours had the named call, which the senders use to decide whether to log a
// missing receiver.
int GameObject::DeliverMessage(std::string_view name, const std::any& arg) {
    if (!activeInHierarchy_) return 0;
    int receivers = 0;
    // By index: a call may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b || !b->enabled_ || b->destroying_) continue;
        int call = b->FindCall(name);
        if (call < 0) continue;
        // Counted before the call runs and whatever RunCall returns, so a receiver that throws
        // still counts as one.
        ++receivers;
        b->RunCall(call, arg);
        // The call may have deactivated this object; the remaining behaviours then get nothing.
        if (!activeInHierarchy_) break;
    }
    return receivers;
}

void GameObject::SendMessage(std::string_view name, const std::any& arg, SendMessageOptions options) {
    int receivers = DeliverMessage(name, arg);
    if (receivers == 0 && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("SendMessage " + std::string(name) + " has no receiver!");
    }
}

namespace {
// Takes the delivery as a function pointer because this free function cannot reach the private
// DeliverMessage.
int Broadcast(GameObject& go, std::string_view name, const std::any& arg,
              int (*deliver)(GameObject&, std::string_view, const std::any&)) {
    if (!go.activeInHierarchy()) return 0;
    int receivers = deliver(go, name, arg);
    Transform* t = go.transform();
    // childCount() is read again on each step, since a call may add or remove children.
    for (int i = 0; i < t->childCount(); ++i) {
        receivers += Broadcast(*t->GetChild(i)->gameObject(), name, arg, deliver);
    }
    return receivers;
}
}  // namespace

void GameObject::BroadcastMessage(std::string_view name, const std::any& arg,
                                  SendMessageOptions options) {
    // Written inside a member, this lambda may use DeliverMessage, and having no captures it
    // converts to the plain function pointer.
    int receivers = Broadcast(*this, name, arg, [](GameObject& go, std::string_view n, const std::any& a) {
        return go.DeliverMessage(n, a);
    });
    if (receivers == 0 && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("BroadcastMessage " + std::string(name) + " has no receiver!");
    }
}

// --- finding -----------------------------------------------------------------

namespace detail {

namespace {
// False means stop the whole search and is passed up through every level. A skipped inactive
// branch returns true, so its siblings are still visited.
bool VisitTree(GameObject& go, bool includeInactive, bool (*visit)(GameObject&, void*), void* ctx) {
    if (!includeInactive && !go.activeInHierarchy()) return true;
    if (!visit(go, ctx)) return false;
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        if (!VisitTree(*t->GetChild(i)->gameObject(), includeInactive, visit, ctx)) return false;
    }
    return true;
}
}  // namespace

// The active scene comes first, so a single-result search prefers its objects to those in the
// persistent scene.
void ForEachSceneObject(bool includeInactive, bool (*visit)(GameObject&, void*), void* ctx) {
    RuntimeState& rt = State();
    for (Scene* scene : {rt.activeScene.get(), rt.persistentScene.get()}) {
        if (!scene) continue;
        for (int i = 0; i < scene->rootCount(); ++i) {
            if (!VisitTree(*scene->GetRoot(i), includeInactive, visit, ctx)) return;
        }
    }
}

}  // namespace detail

// Splits the path at its first slash: "/Ship/Hull/Gun" sets rootsOnly, with first "Ship" and rest
// "Hull/Gun". The walk matches first, and Transform::Find resolves the rest below that object.
GameObject* GameObject::Find(std::string_view name) {
    struct Query {
        std::string_view first;
        std::string_view rest;
        bool rootsOnly;
        GameObject* found = nullptr;
    } q;
    q.rootsOnly = !name.empty() && name.front() == '/';
    if (q.rootsOnly) name.remove_prefix(1);
    size_t slash = name.find('/');
    q.first = name.substr(0, slash);
    q.rest = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    // Catches "", "/" and "//Gun", which all leave an empty first part.
    if (q.first.empty()) return nullptr;
    detail::ForEachSceneObject(
        false,
        [](GameObject& go, void* ctx) {
            auto& query = *static_cast<Query*>(ctx);
            if (query.rootsOnly && go.transform()->parent()) return true;
            if (go.name() != query.first) return true;
            // Also true for a trailing slash, so "Ship/" finds the same object as "Ship".
            if (query.rest.empty()) {
                query.found = &go;
                return false;
            }
            Transform* t = go.transform()->Find(query.rest);
            // The walk only vouches for the object matching the first part, so the one found below
            // it needs its own active check. On failure the search goes on, as another object of
            // the same name may hold the path.
            if (t && t->gameObject()->activeInHierarchy()) {
                query.found = t->gameObject();
                return false;
            }
            return true;
        },
        &q);
    return q.found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    struct Query {
        std::string_view tag;
        std::vector<GameObject*> found;
    } q{tag, {}};
    detail::ForEachSceneObject(
        false,
        [](GameObject& go, void* ctx) {
            auto& query = *static_cast<Query*>(ctx);
            if (go.CompareTag(query.tag)) query.found.push_back(&go);
            return true;
        },
        &q);
    return q.found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    struct Query {
        std::string_view tag;
        GameObject* found = nullptr;
    } q{tag};
    detail::ForEachSceneObject(
        false,
        [](GameObject& go, void* ctx) {
            auto& query = *static_cast<Query*>(ctx);
            if (!go.CompareTag(query.tag)) return true;
            query.found = &go;
            // Ends the walk at the first match, unlike FindGameObjectsWithTag, which visits every
            // active object.
            return false;
        },
        &q);
    return q.found;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    if (object->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + object->name() +
                          "' has a parent");
        return;
    }
    detail::RuntimeState& rt = detail::State();
    // A repeated call for an object that already persists changes nothing.
    if (object->scene() == rt.persistentScene.get()) return;
    rt.MoveSubtree(*object, *rt.persistentScene);
}

}  // namespace eng
