// Activation, enabling and the per-callback lists of running behaviours.
#include <algorithm>

#include "engine/core/RuntimeInternal.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace eng::detail {

RuntimeState& State() {
    // Never destroyed: objects still alive at exit must not run callbacks
    // against half torn-down statics.
    static RuntimeState* state = new RuntimeState();
    return *state;
}

RuntimeState::RuntimeState()
    : activeScene(std::make_unique<Scene>(-1, "Untitled")),
      persistentScene(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {
    activeScene->loaded_ = true;
    persistentScene->loaded_ = true;
}

// Builds text such as "Exception in Update of 'Car': out of range"; a null object leaves out the
// name part.
void LogCallbackFailure(const char* what, const Object* object, const char* message) {
    std::string text = "Exception in ";
    text += what;
    if (object) {
        text += " of '";
        text += object->name();
        text += "'";
    }
    text += ": ";
    text += message;
    Debug::LogError(text);
}

// Whether the class overrides a per-frame callback is read from the object's
// vtable once, when it is attached, so behaviours without an Update never
// enter the Update list. g++ can resolve a bound virtual member to its
// implementation; elsewhere every behaviour is assumed to override all three.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wpmf-conversions"
uint8_t DetectOverrides(Behaviour& b) {
    using Fn = void (*)(Behaviour*);
    uint8_t bits = 0;
    // The left side goes through the object's vtable to the implementation that would really run,
    // the right side names the base one. Different addresses mean that the class overrides the
    // callback.
    if (reinterpret_cast<Fn>(b.*(&Behaviour::FixedUpdate)) != reinterpret_cast<Fn>(&Behaviour::FixedUpdate))
        bits |= kOverridesFixed;
    if (reinterpret_cast<Fn>(b.*(&Behaviour::Update)) != reinterpret_cast<Fn>(&Behaviour::Update))
        bits |= kOverridesUpdate;
    if (reinterpret_cast<Fn>(b.*(&Behaviour::LateUpdate)) != reinterpret_cast<Fn>(&Behaviour::LateUpdate))
        bits |= kOverridesLate;
    return bits;
}
#pragma GCC diagnostic pop
#else
uint8_t DetectOverrides(Behaviour&) { return kOverridesFixed | kOverridesUpdate | kOverridesLate; }
#endif

Scene& RuntimeState::CreateTarget() { return buildTarget ? *buildTarget : *activeScene; }

void RuntimeState::OnObjectCreated(GameObject& go) {
    if (batchDepth > 0) {
        go.dormant_ = true;
        // The batch holds Refs, so an object destroyed before the batch ends simply reads as empty
        // in Wake.
        batch.emplace_back(&go);
    }
}

// Recomputes whether the object is active in the hierarchy and, only if that changed, tells its
// behaviours and then its children. An unchanged object ends the descent: below a parent being
// switched on, a child with activeSelf_ false stays inactive and its subtree is not visited.
void RuntimeState::RefreshActive(GameObject& go) {
    GameObject* parent = go.parentObject();
    bool want = go.activeSelf_ && !go.dormant_ && !go.destroying_ &&
                (parent == nullptr || parent->activeInHierarchy_);
    if (want == go.activeInHierarchy_) return;
    // Stored before any callback runs, because RefreshBehaviour and the children's own checks read
    // this flag.
    go.activeInHierarchy_ = want;
    // By index: callbacks may add components or children.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) RefreshBehaviour(*b);
        if (go.activeInHierarchy_ != want) return;  // a callback flipped it back; that call finished the job
    }
    Transform* t = go.transform_;
    for (size_t i = 0; i < t->children_.size(); ++i) {
        RefreshActive(*t->children_[i]->gameObject());
        if (go.activeInHierarchy_ != want) return;
    }
}

// Brings one behaviour in line with its object's state and its own enabled flag. running_
// remembers the state last acted on, so a repeated call with nothing changed runs neither OnEnable
// nor OnDisable.
void RuntimeState::RefreshBehaviour(Behaviour& b) {
    GameObject* go = b.gameObject();
    if (!go || b.destroying_ || go->destroying_) return;
    if (go->activeInHierarchy_ && !b.awakened_) {
        // Set before the call, so that an Awake which leads back here does not run twice.
        b.awakened_ = true;
        SafeCall("Awake", &b, [&] { b.Awake(); });
        if (b.destroying_ || go->destroying_) return;
    }
    // Worked out after Awake, which may have changed the enabled flag or the object's active
    // state.
    bool want = go->activeInHierarchy_ && b.enabled_;
    if (want && !b.running_) {
        b.running_ = true;
        // The lists are joined before OnEnable, so a nested call that turns the behaviour off
        // again finds its entries and can remove them.
        if (!b.started_) AddToList(b, kStartList);
        if (b.overrides_ & kOverridesFixed) AddToList(b, kFixedList);
        if (b.overrides_ & kOverridesUpdate) AddToList(b, kUpdateList);
        if (b.overrides_ & kOverridesLate) AddToList(b, kLateList);
        SafeCall("OnEnable", &b, [&] { b.OnEnable(); });
    } else if (!want && b.running_) {
        b.running_ = false;
        // This includes the start list: a behaviour turned off before its Start keeps started_
        // false and is queued again when it next runs.
        for (int k = 0; k < 4; ++k) RemoveFromList(b, static_cast<ListKind>(k));
        SafeCall("OnDisable", &b, [&] { b.OnDisable(); });
    }
    // Disabling just the behaviour leaves its tasks alone; they stop here only when the object is
    // inactive.
    if (!go->activeInHierarchy_ && !b.destroying_) StopTasksOf(b);
}

void RuntimeState::AddToList(Behaviour& b, ListKind kind) {
    // An index of -1 means not listed, so a behaviour appears at most once in each list.
    if (b.listIndex_[kind] >= 0) return;
    CallbackList& list = lists[kind];
    b.listIndex_[kind] = static_cast<int>(list.items.size());
    list.items.push_back(&b);
}

void RuntimeState::RemoveFromList(Behaviour& b, ListKind kind) {
    int index = b.listIndex_[kind];
    if (index < 0) return;
    // Leaves a hole instead of erasing: the other behaviours' stored indices stay right, and a
    // pass walking the list neither skips nor repeats an entry.
    lists[kind].items[static_cast<size_t>(index)] = nullptr;
    ++lists[kind].holes;
    b.listIndex_[kind] = -1;
}

// Closes the holes in place and keeps the order. With A, null, B the entry B moves from index 2 to
// 1 and its listIndex_ follows.
void RuntimeState::CompactList(ListKind kind) {
    CallbackList& list = lists[kind];
    if (list.holes == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (!b) continue;
        b->listIndex_[kind] = static_cast<int>(out);
        list.items[out++] = b;
    }
    list.items.resize(out);
    list.holes = 0;
}

void RuntimeState::RunStarts() {
    CallbackList& list = lists[kStartList];
    if (list.items.empty()) return;
    // Runs behaviours enabled by a Start too, so they start in this pass.
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (!b) continue;
        // Entry, index and started_ are all settled before Start runs, so a Start that disables
        // and re-enables its own behaviour neither touches a stale entry nor queues a second
        // Start.
        list.items[i] = nullptr;
        b->listIndex_[kStartList] = -1;
        b->started_ = true;
        SafeCall("Start", b, [&] { b->Start(); });
    }
    list.items.clear();
    list.holes = 0;
}

template <ListKind Kind>
void RuntimeState::RunList() {
    CompactList(Kind);
    CallbackList& list = lists[Kind];
    // Behaviours added during the pass wait for the next one.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        // Read from the list at each step, since an earlier callback may have cleared this entry
        // or made the vector reallocate by adding to it.
        Behaviour* b = list.items[i];
        // A behaviour enabled since the last RunStarts is listed but not started, and is passed
        // over until its Start has run.
        if (!b || !b->started_) continue;
        try {
            if constexpr (Kind == kFixedList) b->FixedUpdate();
            else if constexpr (Kind == kUpdateList) b->Update();
            else b->LateUpdate();
        } catch (const std::exception& e) {
            LogCallbackFailure(Kind == kFixedList ? "FixedUpdate" : Kind == kUpdateList ? "Update" : "LateUpdate",
                               b, e.what());
        } catch (...) {
            LogCallbackFailure(Kind == kFixedList ? "FixedUpdate" : Kind == kUpdateList ? "Update" : "LateUpdate",
                               b, "unknown exception");
        }
    }
}

// The template's body is in this source file, so other source files can link only against these
// three instances. The start list has its own pass in RunStarts.
template void RuntimeState::RunList<kFixedList>();
template void RuntimeState::RunList<kUpdateList>();
template void RuntimeState::RunList<kLateList>();

// --- builders --------------------------------------------------------------------

void RuntimeState::BeginBatch() { ++batchDepth; }

// Batches nest. Only the outermost call hands over the objects and returns true; an inner one
// leaves them in the batch, so that nested builds wake together with the outer one.
bool RuntimeState::EndBatch(std::vector<Ref<GameObject>>& made) {
    if (batchDepth <= 0) return false;
    if (--batchDepth > 0) return false;
    made.swap(batch);
    batch.clear();
    return true;
}

// Wakes the objects of a finished batch in three passes: clear the dormant flags, settle the
// active flags, run the callbacks.
void RuntimeState::Wake(const std::vector<Ref<GameObject>>& made) {
    for (const auto& ref : made) {
        if (GameObject* go = ref.get()) go->dormant_ = false;
    }
    // First every object of the copy (or scene) becomes active, then the
    // callbacks run, so an Awake can find objects built after its own.
    std::vector<GameObject*> changed;
    for (const auto& ref : made) {
        // A child already settled through its parent is unchanged when its own entry comes up, so
        // it is not added to the list twice.
        if (GameObject* go = ref.get()) SettleActive(*go, changed);
    }
    for (GameObject* go : changed) {
        if (go->destroying_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            // RefreshBehaviour checks the flags afresh, so an object that an earlier Awake
            // switched off gets no Awake or OnEnable here.
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) RefreshBehaviour(*b);
        }
    }
}

// Applies the same test as RefreshActive but only sets flags and records the changed objects,
// parents before children. No callback runs here, so the child list cannot change during the loop.
void RuntimeState::SettleActive(GameObject& go, std::vector<GameObject*>& changed) {
    GameObject* parent = go.parentObject();
    bool want = go.activeSelf_ && !go.dormant_ && !go.destroying_ &&
                (parent == nullptr || parent->activeInHierarchy_);
    if (want == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = want;
    changed.push_back(&go);
    for (Transform* child : go.transform_->children_) SettleActive(*child->gameObject(), changed);
}

}  // namespace eng::detail
