#include "engine/overlay/Overlays.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "engine/platform/Log.h"

namespace eng {

namespace {

struct Hook {
    uint64_t id;
    int order;
    Overlays::DrawOverlay fn;
    bool alive;
};

struct HookList final : detail::EventStateBase {
    // Sorted by (order, id). A deque: appending while the hooks run keeps
    // the running hook in place.
    std::deque<Hook> hooks;
    uint64_t nextId = 0;
    int depth = 0;

    void Remove(uint64_t id) override {
        for (Hook& h : hooks) {
            if (h.id == id) h.alive = false;
        }
        Compact();
    }
    void Compact() {
        if (depth > 0) return;
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return !h.alive; }),
                    hooks.end());
    }
};

std::shared_ptr<HookList>& List() {
    static auto list = std::make_shared<HookList>();
    return list;
}

}  // namespace

Subscription Overlays::Add(DrawOverlay hook, int order) {
    if (!hook) return {};
    HookList& list = *List();
    const uint64_t id = ++list.nextId;
    Hook h{id, order, std::move(hook), true};
    // New hooks sort after older ones of the same order.
    auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), order,
                               [](int o, const Hook& e) { return o < e.order; });
    if (list.depth > 0) {
        // Inserting would move hooks under the running loop: append now and
        // let the next frame's call sort it into place.
        list.hooks.push_back(std::move(h));
    } else {
        list.hooks.insert(at, std::move(h));
    }
    return Subscription(List(), id);
}

void Overlays::DrawAll(OverlayCanvas& canvas) {
    std::shared_ptr<HookList> keep = List();
    HookList& list = *keep;
    if (list.depth == 0) {
        std::stable_sort(list.hooks.begin(), list.hooks.end(),
                         [](const Hook& a, const Hook& b) { return a.order < b.order; });
    }
    ++list.depth;
    const size_t count = list.hooks.size();  // hooks added meanwhile wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (!list.hooks[i].alive) continue;
        try {
            list.hooks[i].fn(canvas);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("An overlay hook failed: ") + e.what());
        } catch (...) {
            Debug::LogError("An overlay hook failed");
        }
    }
    --list.depth;
    list.Compact();
}

size_t Overlays::count() {
    const HookList& list = *List();
    return static_cast<size_t>(std::count_if(list.hooks.begin(), list.hooks.end(),
                                             [](const Hook& h) { return h.alive; }));
}

}  // namespace eng
