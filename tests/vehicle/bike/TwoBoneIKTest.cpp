// The limb solver: reaching, bending towards the hint, keeping the bone
// lengths, and stretching straight at a target out of reach.
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "vehicle/bike/TwoBoneIK.h"

using eng::Vector3;

namespace {

// The limb hangs straight down from the origin with bones of length 1 and 0.8. Its end can
// therefore reach targets from 0.2 (folded back) to 1.8 (fully stretched) away from the root.
class TwoBoneIKTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        upper = eng::GameObject::Create("Upper")->transform();
        lower = eng::GameObject::Create("Lower")->transform();
        end = eng::GameObject::Create("End")->transform();
        lower->SetParent(upper, false);
        end->SetParent(lower, false);
        lower->SetLocalPosition(Vector3(0, -1, 0));
        end->SetLocalPosition(Vector3(0, -0.8f, 0));
    }
    eng::Transform* upper = nullptr;
    eng::Transform* lower = nullptr;
    eng::Transform* end = nullptr;
};

TEST_F(TwoBoneIKTest, ReachesBendsTowardsTheHintAndKeepsTheBones) {
    struct Case {
        Vector3 target, hint;
        bool reachable;
    };
    const Case cases[] = {
        {{0.5f, -1.0f, 0.3f}, {0, 0, 2}, true},
        {{0.0f, -0.5f, 0.0f}, {0, 0, -2}, true},   // folded up tight
        {{1.2f, 0.4f, -0.6f}, {1, 0, 0}, true},    // above the root
        {{0.0f, -5.0f, 0.0f}, {0, 0, 1}, false},   // out of reach
    };
    for (const Case& c : cases) {
        // Builds a new straight limb and repoints the three members, so a case does not start from
        // the bend the previous one left.
        SetUp();
        ASSERT_TRUE(TwoBoneIK::Solve(*upper, *lower, *end, c.target, c.hint));
        EXPECT_NEAR(Vector3::Distance(upper->position(), lower->position()), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(lower->position(), end->position()), 0.8f, 1e-4f);
        if (c.reachable) {
            EXPECT_LT(Vector3::Distance(end->position(), c.target), 1e-3f);
            // The middle joint lies on the hint's side of the limb.
            const Vector3 dir = (c.target - upper->position()).normalized();
            // Drops the part of a vector that runs along the root-to-target line. The root sits at
            // the origin, so positions serve as offsets from it. In the second case dir is (0, -1,
            // 0) and the hint keeps (0, 0, -2), so the middle joint must have a negative z.
            auto side = [&](const Vector3& p) { return p - dir * Vector3::Dot(p, dir); };
            EXPECT_GT(Vector3::Dot(side(lower->position()), side(c.hint)), 0.0f);
        } else {
            // Stretched (almost) straight towards the target.
            const Vector3 towards = (c.target - upper->position()).normalized();
            // A dot product of 0.999 allows about 2.5 degrees between limb and target direction.
            EXPECT_GT(Vector3::Dot((end->position() - upper->position()).normalized(), towards), 0.999f);
        }
    }
}

TEST_F(TwoBoneIKTest, RefusesADegenerateLimb) {
    // A target on the root gives no direction to aim the limb in.
    EXPECT_FALSE(TwoBoneIK::Solve(*upper, *lower, *end, upper->position(), Vector3(0, 0, 1)));
    lower->SetLocalPosition(Vector3::zero());
    EXPECT_FALSE(TwoBoneIK::Solve(*upper, *lower, *end, Vector3(0.5f, -0.5f, 0), Vector3(0, 0, 1)));
    // With the lower joint now on the root, the untouched end hangs at -0.8 instead of -1.8.
    EXPECT_EQ(end->position(), Vector3(0, -0.8f, 0)) << "a refused solve moves nothing";
}

}  // namespace
