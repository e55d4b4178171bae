// Shared set-up of the traffic tests: an empty world with the null backends,
// an in-memory preference store, the shipped game properties (traffic layer
// mask 256), the traffic content registered, a race controller, a main
// camera and the race scene's traffic pool on four lanes.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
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
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_GamePlayHandler.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "content/world/TrafficContent.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace traffic_test {

// The target of a reference the test relies on; a missing one fails the
// test (gtest reports the exception) instead of crashing it.
template <typename T>
T* Must(const eng::Ref<T>& ref) {
    T* target = ref.get();
    if (!target) throw std::runtime_error("a reference the test needs is empty");
    return target;
}
template <typename T>
std::vector<T*> All(const std::vector<eng::Ref<T>>& refs) {
    std::vector<T*> out;
    for (const auto& r : refs) out.push_back(Must(r));
    return out;
}

class TrafficTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Random::InitState(1234);
        ASSERT_TRUE(TrafficContent::Register());

        session = eng::GameObject::Create("Race")->AddComponent<Veloq_GamePlayHandler>();
        auto* cam = eng::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<eng::Camera>();
    }

    // Builds the pool and runs its start-up (one frame).
    Veloq_TrafficPooling* MakePool(const std::vector<float>& lanes = TrafficContent::DefaultLaneX()) {
        pool = TrafficContent::BuildTrafficPool(lanes);
        driver.StepFrames(1);
        return pool;
    }

    // Puts a pooled car on a lane at z, facing +z, as the pool's placement
    // does (without its random choices).
    static void Place(Veloq_TrafficCar* car, Veloq_TrafficPooling* p, int lane, float z) {
        if (!car || !p) {
            ADD_FAILURE() << "no car or pool to place";
            return;
        }
        car->gameObject()->SetActive(true);
        car->currentLine = lane;
        const eng::Vector3 marker = Must(p->lines.at(static_cast<size_t>(lane)))->position();
        car->transform()->SetPositionAndRotation({marker.x, marker.y, z}, eng::Quaternion::identity());
        car->OnReAligned();
    }

    std::vector<Veloq_TrafficCar*> Cars() const { return All(pool->spawnedTrafficCars); }
    Veloq_TrafficCar* Car(size_t index) const { return Must(pool->spawnedTrafficCars.at(index)); }

    void MoveCamera(float z) { camera->transform()->SetPosition({0.f, 3.f, z}); }

    // The box of the car's solid body in the world.
    static eng::Bounds BodyBounds(Veloq_TrafficCar* car) { return Must(car->bodyCollider)->bounds(); }

    eng::HeadlessDriver driver{0.02f};
    Veloq_GamePlayHandler* session = nullptr;
    eng::Camera* camera = nullptr;
    Veloq_TrafficPooling* pool = nullptr;
};

}  // namespace traffic_test
