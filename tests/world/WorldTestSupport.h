// Shared set-up of the world streaming tests: an empty world with the null
// backends and real physics, the shipped vehicle settings (for cars), a
// main camera, a world-bending controller, and small road templates whose
// asphalt length is known.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldBendController.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Settings.h"
#include "world/Veloq_RoadPooling.h"

namespace world_test {

inline constexpr int kAsphalt = 10;

// The object behind a reference; a test that meets a vanished one fails
// with an exception rather than crashing.
template <typename T>
T& Live(T* p) {
    if (!p) throw std::runtime_error("a referenced object is missing");
    return *p;
}
template <typename T>
T& Live(const eng::Ref<T>& ref) {
    return Live(ref.get());
}

// A drawn box child of parent, centred at centre, on layer.
inline eng::GameObject* AddBoxPart(eng::GameObject* parent, const std::string& name, const eng::Vector3& centre,
                                   const eng::Vector3& size, int layer) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(centre);
    go->AddComponent<eng::MeshFilter>(eng::MeshBuilder::Box(size));
    go->AddComponent<eng::MeshRenderer>();
    return go;
}

// A road piece running `length` along +z from its origin: the asphalt on
// layer kAsphalt and a long non-asphalt prop that must not count.
inline void RegisterRoadTemplate(const std::string& name, float length) {
    eng::Templates::Register(name, [name, length] {
        auto* root = eng::GameObject::Create(name);
        AddBoxPart(root, "Asphalt", {0, -0.1f, length * 0.5f}, {10, 0.2f, length}, kAsphalt);
        AddBoxPart(root, "Billboard", {9, 3, length * 0.5f}, {1, 6, length * 4}, 0);
        return root;
    });
}

inline std::vector<int> LiveObjectIds() {
    std::vector<int> ids;
    for (eng::Transform* t : eng::FindObjectsOfType<eng::Transform>(true)) ids.push_back(t->gameObject()->GetInstanceID());
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline size_t CountLogParts(const eng::LogCapture& log, const std::string& part) {
    size_t n = 0;
    for (const eng::LogEntry& e : log.Entries())
        if (e.text.find(part) != std::string::npos) ++n;
    return n;
}

inline constexpr const char* kBendLine = "新路生成";

class WorldTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        eng::Debug::SetStderrEnabled(true);
        RuntimeTest::TearDown();
    }

    static eng::Camera* MakeCamera(const eng::Vector3& at = eng::Vector3::zero()) {
        auto* go = eng::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(at);
        return go->AddComponent<eng::Camera>();
    }
    static eng::WorldBendController* MakeBend() {
        return eng::GameObject::Create("World Bend")->AddComponent<eng::WorldBendController>();
    }
    // A pool over copies of the named templates placed at `start`.
    static Veloq_RoadPooling* MakePool(const std::vector<std::string>& templates,
                                       const eng::Vector3& start = eng::Vector3::zero()) {
        auto* pool = eng::GameObject::Create("Road Pool")->AddComponent<Veloq_RoadPooling>();
        pool->asphaltLayer = eng::LayerMask(1 << kAsphalt);
        for (const std::string& name : templates) {
            pool->roadObjects.push_back({eng::Instantiate(eng::TemplateRef{name}, start, eng::Quaternion::identity())});
        }
        return pool;
    }
    // A car as the game spawns one: a rigid body without gravity (so only
    // the pushes tested move it), a car controller, and the box collider
    // on a child part.
    static Drivo_CarControllerV3* MakeCar(const eng::Vector3& at, bool withController = true) {
        auto* root = eng::GameObject::Create(withController ? "Car" : "Crate");
        root->transform()->SetPosition(at);
        auto* body = root->AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(1000.f);
        auto* part = eng::GameObject::Create("Body");
        part->transform()->SetParent(root->transform(), false);
        part->AddComponent<eng::BoxCollider>()->SetSize({2, 1, 4});
        return withController ? root->AddComponent<Drivo_CarControllerV3>() : nullptr;
    }

    eng::HeadlessDriver driver{1.0f / 50.0f};
};

}  // namespace world_test
