/*
 * Keeps a scene's objects in two lists. Adopt and Release transfer ownership through an unordered
 * store, where each object remembers its slot so removal needs no search. A separate ordered list
 * of raw pointers tracks the roots and must be updated on its own.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

// Defined here because destroying the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const { return roots_; }

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots_[static_cast<size_t>(index)];
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    size_t i = object->sceneIndex_;
    if (i >= objects_.size() || objects_[i].get() != object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // The last object fills the gap: releasing slot 1 of 4 moves slot 3 to 1. For the last slot
    // itself, objects_[i] is already null, so this is skipped.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    owned->scene_ = nullptr;
    return owned;
}

void Scene::AddRoot(GameObject* object, int index) {
    if (index < 0 || index >= rootCount()) roots_.push_back(object);
    else roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

}  // namespace eng
