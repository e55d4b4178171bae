// A running scene allocates nothing per physics step once it has settled:
// contact buffers, wheel work and callbacks reuse their storage.
#include "AllocationCounter.h"
#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"

using namespace phystest;
using eng::Vector3;

namespace {

// Its presence on the car makes the physics step deliver stay callbacks, so that path is part of
// what gets measured. The counter itself is not checked.
class StepListener : public eng::Behaviour {
public:
    int stays = 0;
    void OnCollisionStay(const eng::Collision&) override { ++stays; }
};

}  // namespace

TEST_F(PhysicsTest, SteadyStateStepsDoNotAllocate) {
    Ground();
    // Builds six stacks of five boxes. Columns stand 2 apart from x = -5 to 5, and rows are 1.01
    // apart, so unit boxes start with a small gap instead of overlapping. Sleep is turned off
    // because resting boxes would otherwise drop out of the simulation and leave little work to
    // measure.
    for (int i = 0; i < 30; ++i) {
        eng::GameObject* box = Box("Box" + std::to_string(i), Vector3(static_cast<float>(i % 6) * 2.0f - 5.0f, 0.5f + static_cast<float>(i / 6) * 1.01f, 5.0f), Vector3(1, 1, 1), 1.0f);
        box->GetComponent<eng::Rigidbody>()->SetNeverSleep(true);
    }
    eng::GameObject* car = Box("Car", Vector3(0, 0.6f, -5), Vector3(1.8f, 0.5f, 4), 1000.0f);
    auto* listener = car->AddComponent<StepListener>();
    // Odd wheels go to positive x, the first two to the front. Only the rear pair, 2 and 3, is
    // driven.
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* w = eng::GameObject::Create("Wheel");
        w->transform()->SetParent(car->transform(), false);
        w->transform()->SetLocalPosition(Vector3(i % 2 ? 0.8f : -0.8f, -0.25f, i < 2 ? 1.4f : -1.4f));
        auto* wc = w->AddComponent<eng::WheelCollider>();
        wc->SetRadius(0.35f);
        if (i >= 2) wc->SetMotorTorque(50.0f);
    }
    Seconds(2.0f);  // settle: buffers reach their working size

    allocation_counter::Counting counting;
    Steps(100);
    // The count is read before the expectation, so anything the test framework allocates cannot
    // enter the result.
    const long allocations = counting.allocations();
    EXPECT_EQ(allocations, 0) << "allocations in 100 steps";
    EXPECT_GT(car->GetComponent<eng::Rigidbody>()->velocity().z, 0.1f) << "the scene was really running";
    (void)listener;
}

// A swinging chain of jointed bodies: the joints reuse their constraints.
TEST_F(PhysicsTest, JointedChainStepsDoNotAllocate) {
    // The top block is kinematic, so it holds the chain up without being pulled down itself.
    eng::Rigidbody* above = Box("Top", Vector3(0, 6, 0), Vector3(0.3f, 0.3f, 0.3f), 1.0f)->GetComponent<eng::Rigidbody>();
    above->SetIsKinematic(true);
    for (int i = 0; i < 5; ++i) {
        // Links are 0.5 long and 0.5 apart, so each anchor, 0.25 above its link's centre, lies on
        // the lower end of the link before it: link 1 at 4.85 is anchored at 5.10, where link 0
        // ends.
        eng::GameObject* link = Box("Link" + std::to_string(i), Vector3(0, 5.35f - 0.5f * static_cast<float>(i), 0),
                                    Vector3(0.1f, 0.5f, 0.1f), 1.0f);
        auto* joint = link->AddComponent<eng::CharacterJoint>();
        joint->SetAnchor(Vector3(0, 0.25f, 0));
        joint->SetConnectedBody(above);
        joint->SetEnableProjection(true);
        above = link->GetComponent<eng::Rigidbody>();
        above->SetNeverSleep(true);
    }
    // After the loop this is the lowest link. Pushing it sideways sets the whole chain swinging.
    above->SetVelocity(Vector3(4, 0, 0));
    Seconds(1.0f);
    allocation_counter::Counting counting;
    Steps(100);
    const long allocations = counting.allocations();
    EXPECT_EQ(allocations, 0) << "allocations in 100 steps";
    EXPECT_GT(above->velocity().magnitude(), 0.05f) << "the chain was really swinging";
}
