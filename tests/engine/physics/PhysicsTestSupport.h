// Shared fixture and builders for the physics tests: a clean runtime, one
// fixed step per frame, and a few ready-made objects.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace phystest {

// The driver's frame length equals the fixed step, so a frame count is also a step count. A test
// that changes the frame length loses that equality, and Steps then counts frames only. Googletest
// builds a new fixture for each test, so the driver starts afresh too.
class PhysicsTest : public RuntimeTest {
protected:
    // One frame is one fixed step of 0.02 s.
    void Steps(int n) { driver.StepFrames(n); }
    // Adding 0.5 before the cast rounds to the nearest step, so a quotient just under a whole
    // number does not lose one: 0.5 s gives 25.5, cut to 25.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    // Size is in full edge lengths. With the default mass of 0 no Rigidbody is added, so a caller
    // that wants the body must pass a positive mass.
    static eng::GameObject* Box(const std::string& name, const eng::Vector3& pos, const eng::Vector3& size,
                                float mass = 0.0f) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        if (mass > 0.0f) go->AddComponent<eng::Rigidbody>()->SetMass(mass);
        return go;
    }
    // The box is 1 m thick, so its centre lies half a metre below the wanted surface: top 0 spans
    // y from -1 to 0.
    static eng::GameObject* Ground(float top = 0.0f) {
        return Box("Ground", eng::Vector3(0, top - 0.5f, 0), eng::Vector3(400, 1, 400));
    }

    eng::HeadlessDriver driver{0.02f};
};

// Records the physics callbacks an object receives.
class ContactProbe : public eng::Behaviour {
public:
    std::vector<std::string> log;
    std::vector<eng::Collision> enters;
    // Borrowed pointers: they are good only while the colliders exist.
    std::vector<eng::Collider*> triggerOthers;

    void OnCollisionEnter(const eng::Collision& c) override {
        log.push_back("CollisionEnter");
        enters.push_back(c);
    }
    void OnCollisionStay(const eng::Collision&) override { log.push_back("CollisionStay"); }
    void OnCollisionExit(const eng::Collision&) override { log.push_back("CollisionExit"); }
    void OnTriggerEnter(eng::Collider& other) override {
        log.push_back("TriggerEnter");
        triggerOthers.push_back(&other);
    }
    void OnTriggerStay(eng::Collider&) override { log.push_back("TriggerStay"); }
    void OnTriggerExit(eng::Collider&) override { log.push_back("TriggerExit"); }

    // Compares whole strings, so a misspelt name quietly counts as 0.
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
};

}  // namespace phystest
