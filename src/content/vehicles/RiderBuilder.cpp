/*
 * Builds the seated rider from a table of bones: each row becomes an object with a capsule mesh
 * and a matching collider, and the rows with mass also get a rigid body and, below the hips, a
 * ragdoll joint. The bones are registered with the animator, which also gets the hints for bending
 * elbows and knees. Bodies start kinematic and colliders disabled, so the ragdoll is complete but
 * dormant, and its bodies are returned in RiderParts along with the animator and materials. The
 * two layer functions set up the layers the parts are put on.
 */
#include "content/vehicles/RiderBuilder.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "profile/GameLayers.h"
#include "vehicle/bike/BikeAnimation.h"
#include "vehicle/bike/RagdollJoint.h"
#include "vehicle/bike/RiderAnimator.h"

using eng::Quaternion;
using eng::Vector3;

namespace {

constexpr const char* kRagdollLayerName = "Ragdoll";

// How a bone's capsule runs from its joint.
enum class Run { Down, Up, Across };

struct BoneDef {
    HumanBodyBones bone;
    const char* name;
    // A parent must stand in an earlier row than its children, because BuildRider makes the bones
    // in table order and looks the parent up among those already made.
    int parent;          // index into the table, -1 for the rider root
    Vector3 joint;       // rider space
    Vector3 tip;         // rider space: where the next joint (or the end) is
    float radius;
    // Hands and feet use 0: they get a capsule but neither a body nor a joint.
    float mass;          // 0: no body of its own (moves with its parent's body)
    Run run;
    bool helmet;
};

// Seated pose, rider space (origin on the saddle, +z forward). The hands
// sit near the handlebar grips and the ankles on the foot pegs.
const BoneDef kBones[] = {
    {HumanBodyBones::Hips, "Hips", -1, {0, 0, 0}, {0, 0, 0}, 0.12f, 12.0f, Run::Across, false},
    {HumanBodyBones::Spine, "Spine", 0, {0, 0.08f, 0}, {0, 0.52f, 0.25f}, 0.13f, 22.0f, Run::Up, false},
    {HumanBodyBones::Head, "Head", 1, {0, 0.52f, 0.25f}, {0, 0.82f, 0.27f}, 0.12f, 5.0f, Run::Up, true},
    {HumanBodyBones::LeftUpperArm, "LeftUpperArm", 1, {-0.19f, 0.46f, 0.22f}, {-0.27f, 0.32f, 0.47f}, 0.05f, 2.5f, Run::Down, false},
    {HumanBodyBones::LeftLowerArm, "LeftLowerArm", 3, {-0.27f, 0.32f, 0.47f}, {-0.32f, 0.20f, 0.72f}, 0.045f, 2.0f, Run::Down, false},
    {HumanBodyBones::LeftHand, "LeftHand", 4, {-0.32f, 0.20f, 0.72f}, {-0.33f, 0.16f, 0.81f}, 0.04f, 0.0f, Run::Down, false},
    {HumanBodyBones::RightUpperArm, "RightUpperArm", 1, {0.19f, 0.46f, 0.22f}, {0.27f, 0.32f, 0.47f}, 0.05f, 2.5f, Run::Down, false},
    {HumanBodyBones::RightLowerArm, "RightLowerArm", 6, {0.27f, 0.32f, 0.47f}, {0.32f, 0.20f, 0.72f}, 0.045f, 2.0f, Run::Down, false},
    {HumanBodyBones::RightHand, "RightHand", 7, {0.32f, 0.20f, 0.72f}, {0.33f, 0.16f, 0.81f}, 0.04f, 0.0f, Run::Down, false},
    {HumanBodyBones::LeftUpperLeg, "LeftUpperLeg", 0, {-0.1f, -0.02f, 0.02f}, {-0.24f, -0.1f, 0.4f}, 0.075f, 8.0f, Run::Down, false},
    {HumanBodyBones::LeftLowerLeg, "LeftLowerLeg", 9, {-0.24f, -0.1f, 0.4f}, {-0.2f, -0.48f, 0.1f}, 0.055f, 5.0f, Run::Down, false},
    {HumanBodyBones::LeftFoot, "LeftFoot", 10, {-0.2f, -0.48f, 0.1f}, {-0.2f, -0.5f, 0.26f}, 0.045f, 0.0f, Run::Down, false},
    {HumanBodyBones::RightUpperLeg, "RightUpperLeg", 0, {0.1f, -0.02f, 0.02f}, {0.24f, -0.1f, 0.4f}, 0.075f, 8.0f, Run::Down, false},
    {HumanBodyBones::RightLowerLeg, "RightLowerLeg", 12, {0.24f, -0.1f, 0.4f}, {0.2f, -0.48f, 0.1f}, 0.055f, 5.0f, Run::Down, false},
    {HumanBodyBones::RightFoot, "RightFoot", 13, {0.2f, -0.48f, 0.1f}, {0.2f, -0.5f, 0.26f}, 0.045f, 0.0f, Run::Down, false},
};
constexpr int kBoneTableSize = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));

// How far each jointed bone may turn from the seated pose (degrees): twist
// about the bone, swing1 bending it forward and back, swing2 sideways.
// Knees and elbows bend, but hardly twist or splay.
struct JointRange {
    float twist, swing1, swing2;
};

// The figures are half ranges: BuildRider allows twist from minus to plus the first one, so a knee
// twists 10 degrees either way.
JointRange RangeOf(HumanBodyBones bone) {
    switch (bone) {
        case HumanBodyBones::Spine: return {30.0f, 45.0f, 30.0f};
        case HumanBodyBones::Head: return {50.0f, 40.0f, 30.0f};
        case HumanBodyBones::LeftUpperArm:
        case HumanBodyBones::RightUpperArm: return {60.0f, 80.0f, 70.0f};
        case HumanBodyBones::LeftLowerArm:
        case HumanBodyBones::RightLowerArm: return {30.0f, 75.0f, 10.0f};
        case HumanBodyBones::LeftUpperLeg:
        case HumanBodyBones::RightUpperLeg: return {30.0f, 75.0f, 40.0f};
        case HumanBodyBones::LeftLowerLeg:
        case HumanBodyBones::RightLowerLeg: return {10.0f, 75.0f, 10.0f};
        default: return {30.0f, 45.0f, 30.0f};
    }
}
constexpr float kPelvisWidth = 0.32f;

// Bakes the offset into a copy of the shape, so the mesh can hang from the bone's joint without an
// extra object to shift it.
std::shared_ptr<eng::Mesh> OffsetMesh(const std::shared_ptr<eng::Mesh>& shape, const Vector3& offset) {
    auto mesh = std::make_shared<eng::Mesh>(shape->name);
    eng::MeshBuilder::Append(*mesh, *shape, offset);
    return mesh;
}

}  // namespace

int FirstPersonHiddenLayer() {
    // The name is checked on each call, so the layer is named again if the layer names have been
    // reset.
    if (eng::LayerMask::LayerToName(GameLayers::kFirstPersonHidden) != GameLayers::kFirstPersonHiddenName) {
        eng::LayerMask::SetLayerName(GameLayers::kFirstPersonHidden, GameLayers::kFirstPersonHiddenName);
    }
    return GameLayers::kFirstPersonHidden;
}

// Finds or claims the layer for ragdoll parts and turns off collisions within it, since
// neighbouring capsules meet at the joints and would push each other apart. Parts of different
// riders on this layer ignore each other too. Returns -1 when no layer can be had.
int RagdollLayer() {
    int layer = eng::LayerMask::NameToLayer(kRagdollLayerName);
    if (layer < 0) {
        // Searches from the top down and takes the first unnamed layer that accepts the name;
        // layers below 6 are never tried.
        for (int candidate = 31; candidate >= 6 && layer < 0; --candidate) {
            if (eng::LayerMask::LayerToName(candidate).empty() && eng::LayerMask::SetLayerName(candidate, kRagdollLayerName)) {
                layer = candidate;
            }
        }
        if (layer < 0) {
            eng::Debug::LogError("No free layer for the rider's ragdoll");
            return -1;
        }
    }
    // The physics settings outlive layer names (and may have been reset), so
    // this is checked every time.
    if (!eng::Physics::GetIgnoreLayerCollision(layer, layer)) eng::Physics::IgnoreLayerCollision(layer, layer, true);
    return layer;
}

// Makes the rider as a child of seat, with its origin at seatLocal. Without a ragdoll layer the
// rider is still built, but its objects keep the layer they were created with.
RiderParts BuildRider(eng::Transform* seat, const Vector3& seatLocal, const eng::Color& suitColor,
                      const eng::Color& helmetColor) {
    RiderParts parts;
    const int layer = RagdollLayer();

    parts.bodyMaterial = std::make_shared<eng::Material>("Standard", "RiderSuit");
    parts.bodyMaterial->color = suitColor;
    parts.helmetMaterial = std::make_shared<eng::Material>("Standard", "RiderHelmet");
    parts.helmetMaterial->color = helmetColor;

    eng::GameObject* root = eng::GameObject::Create("Rider");
    eng::Transform* rootT = root->transform();
    rootT->SetParent(seat, false);
    rootT->SetLocalPosition(seatLocal);
    if (layer >= 0) root->SetLayer(layer);
    parts.root = root;
    parts.animator = root->AddComponent<RiderAnimator>();
    parts.animation = root->AddComponent<BikeAnimation>();

    // Both arrays are indexed by table row; bodyOf stays null for bones without mass.
    eng::Transform* made[kBoneTableSize] = {};
    eng::Rigidbody* bodyOf[kBoneTableSize] = {};
    for (int i = 0; i < kBoneTableSize; ++i) {
        const BoneDef& d = kBones[i];
        eng::GameObject* go = eng::GameObject::Create(d.name);
        if (layer >= 0) go->SetLayer(layer);
        eng::Transform* t = go->transform();
        t->SetParent(d.parent < 0 ? rootT : made[d.parent], false);

        // The vector from joint to tip gives both direction and length. For the left lower leg it
        // is (0.04, -0.38, -0.3), about 0.486 m long, so its capsule is centred 0.243 m down the
        // bone.
        const Vector3 segment = d.tip - d.joint;
        const float length = segment.magnitude();
        Quaternion local = Quaternion::identity();
        Vector3 centre;
        int axis = eng::CapsuleCollider::YAxis;
        float height = length;
        eng::Axis meshAxis = eng::Axis::Y;
        switch (d.run) {
            case Run::Down:
                // Turns the bone so that its local down points at the tip, which lets the capsule
                // lie along local y whatever the pose.
                local = Quaternion::FromToRotation(Vector3::down(), segment);
                centre = Vector3(0.0f, -length * 0.5f, 0.0f);
                break;
            case Run::Up:
                local = Quaternion::FromToRotation(Vector3::up(), segment);
                centre = Vector3(0.0f, length * 0.5f, 0.0f);
                break;
            case Run::Across:
                // The hips have the same joint and tip, so their segment has no length or
                // direction; the capsule lies across the body with a fixed width and no rotation.
                axis = eng::CapsuleCollider::XAxis;
                meshAxis = eng::Axis::X;
                height = kPelvisWidth;
                break;
        }
        // A capsule cannot be shorter than its two round ends. The left hand is about 0.099 m long
        // against a diameter of 0.08 m and keeps its length; a thicker or shorter bone would be
        // raised to its diameter.
        height = eng::Mathf::Max(height, 2.0f * d.radius);
        // The table holds poses in rider space, not relative to the parent bone, so they are
        // converted to world space here. Setting them as local values would add the parent's
        // offset and rotation a second time.
        t->SetPosition(rootT->TransformPoint(d.joint));
        t->SetRotation(rootT->rotation() * local);
        made[i] = t;

        // The mesh takes the same radius, height, axis and centre as the collider below, so the
        // two coincide.
        auto mesh = OffsetMesh(eng::MeshBuilder::Capsule(d.radius, height, 12, meshAxis), centre);
        if (d.helmet) {
            // The helmet is drawn by a child on the first-person-hidden
            // layer, so the view from inside it can leave it out; the bone
            // keeps its collider on the rider's layer.
            eng::GameObject* shell = eng::GameObject::Create(kHelmetShellName);
            shell->SetLayer(FirstPersonHiddenLayer());
            shell->transform()->SetParent(t, false);
            shell->AddComponent<eng::MeshFilter>(std::move(mesh));
            shell->AddComponent<eng::MeshRenderer>(parts.helmetMaterial);
        } else {
            go->AddComponent<eng::MeshFilter>(std::move(mesh));
            go->AddComponent<eng::MeshRenderer>(parts.bodyMaterial);
        }

        auto* capsule = go->AddComponent<eng::CapsuleCollider>();
        capsule->SetRadius(d.radius);
        capsule->SetHeight(height);
        capsule->SetDirection(axis);
        capsule->SetCenter(centre);
        // Disabled while the rider is seated; whatever starts the ragdoll has to enable the
        // colliders as well as release the bodies.
        capsule->SetEnabled(false);

        if (d.mass > 0.0f) {
            auto* rb = go->AddComponent<eng::Rigidbody>();
            rb->SetMass(d.mass);
            rb->SetAngularDrag(0.5f);
            // Limbs swing fast in a fall; the usual cap of 7 rad/s would
            // fight the joints.
            rb->SetMaxAngularVelocity(50.0f);
            // Kinematic bodies follow their transforms, so gravity and the joints do not pull the
            // seated rider out of his pose.
            rb->SetIsKinematic(true);
            bodyOf[i] = rb;
            // Filled in table order, so the hips come first and a body always follows the one it
            // hangs from.
            parts.bodies.push_back(rb);
            // Each body hangs from the nearest body above it, at the bone's
            // root; the bone runs along its local y.
            for (int p = d.parent; p >= 0; p = kBones[p].parent) {
                // The walk skips massless bones and stops at the first body. The hips have no
                // parent, so the loop never runs for them and they remain the free root of the
                // ragdoll.
                if (bodyOf[p]) {
                    auto* joint = go->AddComponent<RagdollJoint>();
                    // The twist axis points from the joint towards the tip: up for spine and head,
                    // down for the limbs.
                    joint->SetAxis(d.run == Run::Up ? Vector3::up() : Vector3::down());
                    // Swing about local x bends the bone forward and back, which is what the first
                    // swing limit is meant for.
                    joint->SetSwingAxis(Vector3::right());
                    const JointRange range = RangeOf(d.bone);
                    joint->SetTwistLimits(-range.twist, range.twist);
                    joint->SetSwing1Limit(range.swing1);
                    joint->SetSwing2Limit(range.swing2);
                    joint->SetConnectedBody(bodyOf[p]);
                    break;
                }
            }
        }
        // Massless bones are registered too, so the animator also knows the hands and feet.
        parts.animator->SetBone(d.bone, t);
    }

    // Elbows bend out and down, knees forward and out.
    parts.animator->SetIKHint(AvatarIKGoal::LeftHand, Vector3(-0.5f, 0.2f, 0.35f));
    parts.animator->SetIKHint(AvatarIKGoal::RightHand, Vector3(0.5f, 0.2f, 0.35f));
    parts.animator->SetIKHint(AvatarIKGoal::LeftFoot, Vector3(-0.35f, 0.0f, 0.7f));
    parts.animator->SetIKHint(AvatarIKGoal::RightFoot, Vector3(0.35f, 0.0f, 0.7f));

    BikeAnimation* anim = parts.animation;
    anim->player = rootT;
    anim->playerBodyMaterial = parts.bodyMaterial;
    anim->playerHelmetMaterial = parts.helmetMaterial;
    return parts;
}
