/*
 * Keeps one list of the enabled canvases, picks and orders the roots among them, and lays out
 * their trees. OnEnable enters a canvas with a fresh sequence number and OnDisable takes it out.
 * RootCanvasesInRenderOrder filters that list and sorts it, and ForceUpdateCanvases walks the
 * result, running the layout components of a tree before refreshing its rectangles. The scale
 * factor is worked out from the screen size on request, so a resize needs no notification here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace eng {

namespace {

// Held in a function so the list is built on first use, whatever the order of static
// initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Incremented before use, so the first canvas enabled gets 1 and 0 marks one that never was.
unsigned long long g_sequence = 0;

template <typename T>
std::vector<T*> Enabled(std::vector<T*> list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](T* c) {
                                  auto* b = dynamic_cast<Behaviour*>(c);
                                  return !b || !b->isActiveAndEnabled();
                              }),
               list.end());
    return list;
}

}  // namespace

void Canvas::SetReferenceResolution(Vector2 size) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        Debug::LogWarning("Canvas: reference resolution " + std::to_string(size.x) + " x " +
                          std::to_string(size.y) + " refused");
        return;
    }
    referenceResolution_ = size;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (std::isfinite(match)) match_ = std::clamp(match, 0.0f, 1.0f);
}

void Canvas::SetConstantScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogWarning("Canvas: scale factor must be above 0");
        return;
    }
    constantScale_ = factor;
}

// Blending logarithms gives a geometric mean of the two ratios. On a 3840 x 1080 screen with the
// default reference, w is 1 and h is 0: a match of 0.5 gives 2^0.5, about 1.41, and a match of 1
// gives exactly 1.
float Canvas::scaleFactor() const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    return std::exp2(w + (h - w) * match_);
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    }
    return true;
}

RectTransform* Canvas::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        // The walk goes on after a match, so the last canvas found, the one furthest up, wins.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

namespace {

// Root canvases in drawing order: by sorting order, then by when they were
// enabled. An insertion sort in place: the list is short and a frame
// allocates nothing.
void SortForRendering(std::vector<Canvas*>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        Canvas* c = list[i];
        size_t j = i;
        while (j > 0 && Canvas::DrawsBefore(*c, *list[j - 1])) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = c;
    }
}

// Filters in place, so the caller's vector keeps its capacity for the next frame; Enabled above
// works on a copy and hands it back.
template <typename T>
void KeepEnabled(std::vector<T*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](T* c) {
                                  auto* b = dynamic_cast<Behaviour*>(c);
                                  return !b || !b->isActiveAndEnabled();
                              }),
               list.end());
}

}  // namespace

bool Canvas::DrawsBefore(const Canvas& a, const Canvas& b) {
    if (a.sortingOrder_ != b.sortingOrder_) return a.sortingOrder_ < b.sortingOrder_;
    return a.enableSequence_ < b.enableSequence_;
}

std::vector<Canvas*> Canvas::RootCanvasesInRenderOrder() {
    std::vector<Canvas*> out;
    RootCanvasesInRenderOrder(out);
    return out;
}

void Canvas::RootCanvasesInRenderOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    SortForRendering(out);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    return Enabled(gameObject()->GetComponentsInChildren<Graphic>());
}

void Canvas::ForceUpdateCanvases() {
    // Lists kept from frame to frame (main thread only): once they have
    // grown to the UI's size, laying it out allocates nothing.
    static std::vector<Canvas*> roots;
    static std::vector<ILayoutSelfController*> fitters;
    static std::vector<ILayoutGroup*> groups;
    static std::vector<RectTransform*> rects;
    RootCanvasesInRenderOrder(roots);
    for (Canvas* canvas : roots) {
        GameObject* root = canvas->gameObject();
        fitters.clear();
        groups.clear();
        rects.clear();
        root->GetComponentsInChildren(fitters);
        root->GetComponentsInChildren(groups);
        KeepEnabled(fitters);
        KeepEnabled(groups);
        // Fitters run in reverse, so that a child has its fitted size before its parent measures
        // itself; groups run forward, so that a parent places its children before they place their
        // own. Both finish the horizontal axis before the vertical starts, because a height may
        // depend on the final width.
        for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayoutHorizontal();
        for (auto* g : groups) g->SetLayoutHorizontal();
        for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayoutVertical();
        for (auto* g : groups) g->SetLayoutVertical();
        // Gathered only after layout, and refreshed in list order, with the sizes the passes above
        // have settled.
        root->GetComponentsInChildren(rects);
        for (RectTransform* rt : rects) rt->Refresh();
    }
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // Each enable takes a new number, so switching a canvas off and on brings it above others of
    // equal sorting order.
    enableSequence_ = ++g_sequence;
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UIModule::Get().EnsureRegistered();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace eng
