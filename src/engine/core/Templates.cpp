/*
 * Keeps a table of named builder functions and makes objects by running them. Each Instantiate
 * overload goes through the same steps: Build runs the builder inside a batch that keeps its
 * objects dormant, the overload sets parent and pose, and Finish wakes the batch. The order
 * matters, as waking runs Awake, which must find the copy already placed. Builders may themselves
 * call Instantiate; the batch state in RuntimeState is shared, and only the outermost call wakes
 * anything.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/RuntimeInternal.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

// Created on first use, so registering from another file's static initialiser works whatever the
// initialisation order. The transparent comparator lets Build and Has look up a string_view
// without making a string.
std::map<std::string, std::function<GameObject*()>, std::less<>>& Registry() {
    static std::map<std::string, std::function<GameObject*()>, std::less<>> registry;
    return registry;
}

// Runs the builder with its objects dormant. Returns the root (nullptr on
// failure, with everything it made destroyed); `made` receives the objects
// to wake once placed (empty when an outer builder is still running and
// will wake them).
GameObject* Build(std::string_view name, std::vector<Ref<GameObject>>& made, bool& outermost) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogError("Instantiate: there is no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // Copied: a builder may register templates and invalidate the entry.
    std::function<GameObject*()> builder = it->second;
    detail::RuntimeState& rt = detail::State();
    const size_t mark = rt.batch.size();  // objects made by an outer builder come first
    rt.BeginBatch();
    GameObject* root = nullptr;
    bool ok = detail::SafeCall("the builder of template", nullptr, [&] { root = builder ? builder() : nullptr; });
    std::vector<Ref<GameObject>> built;
    outermost = rt.EndBatch(built);
    // Held as a Ref so that a root the builder destroyed before returning it is treated like a
    // null one.
    Ref<GameObject> rootRef(root);
    if (!ok || !rootRef) {
        if (ok) Debug::LogError("Instantiate: the template '" + std::string(name) + "' built nothing");
        std::vector<Ref<GameObject>> failed;
        // Only what this builder made is destroyed. In a nested call that is the tail of the
        // shared batch: if the outer builder had already made 3 objects, mark is 3, and entries 0
        // to 2 are kept.
        if (outermost) failed = std::move(built);
        else failed.assign(rt.batch.begin() + static_cast<std::ptrdiff_t>(mark), rt.batch.end());
        for (const auto& ref : failed) {
            // An entry may be gone by now, for instance destroyed by the builder itself, hence the
            // check on each Ref.
            if (GameObject* go = ref.get()) rt.DestroyGameObjectNow(*go);
        }
        return nullptr;
    }
    // This name is what CheckOriginal asks for later, so a copy can itself be copied.
    rt.SetTemplateName(*root, std::string(name));
    if (outermost) made = std::move(built);
    return root;
}

// In a nested call nothing is woken here; the objects stay in the batch for the outer call to
// wake.
GameObject* Finish(GameObject* root, const std::vector<Ref<GameObject>>& made, bool outermost) {
    Ref<GameObject> ref(root);
    if (outermost) detail::State().Wake(made);
    return ref.get();  // Awake may have destroyed it
}

}  // namespace

void Templates::Register(std::string name, std::function<GameObject*()> builder) {
    if (name.empty()) {
        Debug::LogError("Templates::Register: a template needs a name");
        return;
    }
    Registry()[std::move(name)] = std::move(builder);
}

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

// The names come out sorted, since the registry is an ordered map.
std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

void Templates::Clear() { Registry().clear(); }

GameObject* Instantiate(const TemplateRef& templ, Transform* parent) {
    if (templ.empty()) {
        Debug::LogError("Instantiate: the template reference is empty");
        return nullptr;
    }
    std::vector<Ref<GameObject>> made;
    bool outermost = false;
    GameObject* root = Build(templ.name, made, outermost);
    if (!root) return nullptr;
    // Passing false keeps the local values the builder set, so they now apply relative to the
    // parent.
    if (parent) root->transform()->SetParent(parent, false);
    return Finish(root, made, outermost);
}

GameObject* Instantiate(const TemplateRef& templ, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (templ.empty()) {
        Debug::LogError("Instantiate: the template reference is empty");
        return nullptr;
    }
    std::vector<Ref<GameObject>> made;
    bool outermost = false;
    GameObject* root = Build(templ.name, made, outermost);
    if (!root) return nullptr;
    if (parent) root->transform()->SetParent(parent, false);
    // Must follow SetParent: the world pose is turned into local values using the parent at that
    // moment, and parenting afterwards without keeping the world pose would shift the copy.
    root->transform()->SetPositionAndRotation(position, rotation);
    return Finish(root, made, outermost);
}

namespace {
// Copying means running the template's builder again, so an original without a template name has
// nothing to be rebuilt from.
bool CheckOriginal(const GameObject* original) {
    if (!original || original->isDestroyed()) {
        Debug::LogError("Instantiate: the object to copy is missing");
        return false;
    }
    if (original->templateName().empty()) {
        Debug::LogError("Instantiate: '" + original->name() +
                        "' was not made from a template, so it cannot be copied");
        return false;
    }
    return true;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!CheckOriginal(original)) return nullptr;
    // Read before building: the builder may move things around.
    Transform* from = original->transform();
    const Vector3 localPosition = from->localPosition();
    const Quaternion localRotation = from->localRotation();
    const Vector3 localScale = from->localScale();
    const Vector3 position = from->position();
    const Quaternion rotation = from->rotation();
    const std::string name = original->templateName();

    std::vector<Ref<GameObject>> made;
    bool outermost = false;
    GameObject* root = Build(name, made, outermost);
    if (!root) return nullptr;
    Transform* t = root->transform();
    // With a parent, the original's local pose is reused under it; without one, its world pose is.
    // An original at local (1,0,0) under an unrotated, unscaled parent at (5,0,0) gives a copy at
    // local (1,0,0) under the new parent, or at world (6,0,0) with none.
    if (parent) {
        t->SetParent(parent, false);
        t->SetLocalPosition(localPosition);
        t->SetLocalRotation(localRotation);
    } else {
        t->SetPositionAndRotation(position, rotation);
    }
    t->SetLocalScale(localScale);
    return Finish(root, made, outermost);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!CheckOriginal(original)) return nullptr;
    // Scale and name are read before Build, because the builder is free to change or destroy the
    // original.
    const Vector3 localScale = original->transform()->localScale();
    const std::string name = original->templateName();
    std::vector<Ref<GameObject>> made;
    bool outermost = false;
    GameObject* root = Build(name, made, outermost);
    if (!root) return nullptr;
    Transform* t = root->transform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalScale(localScale);
    t->SetPositionAndRotation(position, rotation);
    return Finish(root, made, outermost);
}

}  // namespace eng
