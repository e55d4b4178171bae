// Deferred and immediate destruction, and moving trees between scenes.
#include <algorithm>

#include "engine/core/RuntimeInternal.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace eng::detail {

namespace {

// Appends parents before their children, so callbacks that follow this list reach an object before
// its descendants. The result is a snapshot of raw pointers, which stays iterable when links
// change.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectSubtree(*t->GetChild(i)->gameObject(), out);
}

}  // namespace

// Only marks and queues the object; ProcessDestruction does the teardown later.
void RuntimeState::QueueDestroy(Object& object, float delay) {
    if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError(
            "Destroying the Transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    // A delayed request leaves destroyQueued_ unset, so an immediate request can still overtake
    // it. With time at 10 and a delay of 2 the entry is due at 12, when ProcessDestruction passes
    // it through here again with delay 0.
    if (delay > 0.0f) {
        delayedDestroys.push_back({Ref<Object>(&object), time + static_cast<double>(delay)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->destroyQueued_ || go->destroying_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->destroyQueued_ || c->destroying_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue.emplace_back(&object);
}

void RuntimeState::DestroyNow(Object& object) {
    if (object.isDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*go);
    } else if (dynamic_cast<Transform*>(&object)) {
        Debug::LogError(
            "Destroying the Transform component is not permitted. Destroy the GameObject instead.");
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
}

void RuntimeState::DestroyGameObjectNow(GameObject& root) {
    // A callback that destroys this object again re-enters here and returns at once.
    if (root.destroying_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    // Marked before any callback runs: from now on AttachComponent refuses additions and
    // DestroyComponentNow leaves components_ alone, so the index loops below walk a stable list.
    for (GameObject* go : tree) go->destroying_ = true;

    // OnDisable everywhere first, then OnDestroy, as a whole tree goes at once.
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (!b) continue;
            if (b->running_) {
                // Cleared before the callback, so destroying this component from inside OnDisable
                // does not call OnDisable twice.
                b->running_ = false;
                for (int k = 0; k < 4; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
                SafeCall("OnDisable", b, [&] { b->OnDisable(); });
            }
            // Repeated outside the branch for behaviours that were not running, and to drop
            // sequences and timed calls, which can outlast disabling.
            for (int k = 0; k < 4; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
            StopTasksOf(*b);
            CancelInvokesOf(*b, -1);
        }
        // Cleared after the object's own OnDisable calls, so objects earlier in the tree are
        // already inactive when later ones are told.
        go->activeInHierarchy_ = false;
    }
    for (GameObject* go : tree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            // A behaviour that never had Awake gets no OnDestroy. Clearing the flag first also
            // prevents a second call if the callback destroys its own component.
            if (!b || !b->awakened_) continue;
            b->awakened_ = false;
            SafeCall("OnDestroy", b, [&] { b->OnDestroy(); });
            // Sequences or timed calls started from OnDestroy die with it.
            StopTasksOf(*b);
            CancelInvokesOf(*b, -1);
        }
    }

    // Unlink the tree from whatever survives it.
    Transform* t = root.transform();
    // A child is listed by its parent, a root by its scene, so just one of the two lists needs the
    // removal.
    if (Transform* parent = t->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        parent->MarkDirty();
        t->parent_ = nullptr;
    } else if (root.scene_) {
        root.scene_->RemoveRoot(&root);
    }

    // Handles are released after the last OnDestroy, and the links inside the tree are cut so that
    // no Transform keeps a pointer to one freed before it.
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            c->destroying_ = true;
            c->ReleaseHandle();
        }
        go->ReleaseHandle();
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
    }
    // The graveyard takes ownership instead of deleting, because a behaviour that destroyed its
    // own object may still be executing further up the stack.
    for (GameObject* go : tree) {
        if (go->scene_) graveyard.push_back(go->scene_->Release(go));
    }
}

void RuntimeState::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    GameObject* go = c.gameObject();
    // Set before the callbacks, so DeliverMessage skips this component and a nested destroy
    // returns early.
    c.destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->running_) {
            b->running_ = false;
            for (int k = 0; k < 4; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
            SafeCall("OnDisable", b, [&] { b->OnDisable(); });
        }
        for (int k = 0; k < 4; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
        StopTasksOf(*b);
        CancelInvokesOf(*b, -1);
        if (b->awakened_) {
            b->awakened_ = false;
            SafeCall("OnDestroy", b, [&] { b->OnDestroy(); });
            StopTasksOf(*b);
            CancelInvokesOf(*b, -1);
        }
    }
    c.ReleaseHandle();
    if (!go || go->destroying_) return;  // the object's own destruction frees it
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Ownership moves out before the erase; erasing alone would delete the component while
            // its own code may be running.
            graveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

// Due delayed requests join the queue first, so they are destroyed in this same call.
void RuntimeState::ProcessDestruction() {
    if (!delayedDestroys.empty()) {
        size_t out = 0;
        for (size_t i = 0; i < delayedDestroys.size(); ++i) {
            DelayedDestroy d = delayedDestroys[i];
            // The target was destroyed in the meantime, so its entry is dropped.
            if (!d.target) continue;
            // The small tolerance absorbs rounding in the accumulated time: at 11.9999995 an entry
            // due at 12 already counts as due.
            if (time + 1e-6 >= d.due) {
                QueueDestroy(*d.target.get(), 0.0f);
                continue;
            }
            // Compacts in place and keeps the order. If the first of three entries is due, the
            // others move to slots 0 and 1 and the resize leaves two.
            delayedDestroys[out++] = d;
        }
        delayedDestroys.resize(out);
    }
    // Callbacks run here may destroy more; those go in the same frame.
    while (!destroyQueue.empty()) {
        // Callbacks append to destroyQueue while the batch is walked, so the batch must be a
        // separate vector. The outer loop picks up whatever they added.
        destroyBatch.swap(destroyQueue);
        for (size_t i = 0; i < destroyBatch.size(); ++i) {
            // An entry whose object went earlier, such as a child queued after its parent,
            // resolves to null and is skipped.
            if (Object* o = destroyBatch[i].get()) DestroyNow(*o);
        }
        destroyBatch.clear();
    }
}

void RuntimeState::FreeGraveyard() {
    // Swapped out first, so anything a destructor adds to the graveyard lands in the other vector
    // and waits for the next call.
    freeing.swap(graveyard);
    freeing.clear();
}

void RuntimeState::DestroySceneContents(Scene& scene) {
    // OnDestroy may create objects in the dying scene; a bounded number of
    // rounds keeps a misbehaving callback from holding the load forever.
    for (int round = 0; round < 64 && scene.rootCount() > 0; ++round) {
        // Held as Refs because OnDestroy of one root may destroy another, and each destruction
        // edits roots_.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* go : scene.roots_) roots.emplace_back(go);
        for (const auto& ref : roots) {
            if (GameObject* go = ref.get()) DestroyGameObjectNow(*go);
        }
    }
    if (scene.rootCount() > 0) {
        Debug::LogError("Scene '" + scene.name() + "' kept creating objects while unloading");
        // Freed with the scene without callbacks; nothing may point at them.
        for (auto& owned : scene.objects_) {
            owned->destroying_ = true;
            for (auto& c : owned->components_) {
                c->destroying_ = true;
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    b->running_ = false;
                    for (int k = 0; k < 4; ++k) RemoveFromList(*b, static_cast<ListKind>(k));
                    StopTasksOf(*b);
                    CancelInvokesOf(*b, -1);
                }
            }
        }
    }
}

// Moves ownership of every object in the tree and leaves parent links as they are. Only a
// parentless object appears in the scenes' root lists, so only then are those lists changed.
void RuntimeState::MoveSubtree(GameObject& root, Scene& to) {
    Scene* from = root.scene_;
    if (from == &to) return;
    bool wasRoot = root.transform()->parent() == nullptr;
    if (wasRoot && from) from->RemoveRoot(&root);
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    for (GameObject* go : tree) {
        if (go->scene_) to.Adopt(go->scene_->Release(go));
    }
    if (wasRoot) to.AddRoot(&root);
}

}  // namespace eng::detail
