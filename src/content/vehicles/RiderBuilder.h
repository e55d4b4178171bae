// Builds the procedural rider of the bike templates: a humanoid of capsules
// (pelvis, torso, head, upper and lower arms and legs, hands, feet) seated
// on the bike, whose bones are the animator's skeleton and, once he falls,
// a ragdoll (a rigid body, capsule colliders and a joint per bone).
//
// Every rider bone is on the "Ragdoll" layer, which does not collide with
// itself: the limbs overlap at the joints, so they only meet the world and
// the bike. The bodies start kinematic with their colliders off; the rider
// animation (BikeAnimation) switches them. The helmet is drawn by the head
// bone's child "HelmetShell" on the "FirstPersonHidden" layer, which the
// first-person view leaves out.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace eng

class BikeAnimation;
class RiderAnimator;

struct RiderParts {
    eng::GameObject* root = nullptr;  // carries the animator and the rider animation
    RiderAnimator* animator = nullptr;
    BikeAnimation* animation = nullptr;
    std::shared_ptr<eng::Material> bodyMaterial;
    std::shared_ptr<eng::Material> helmetMaterial;
    std::vector<eng::Rigidbody*> bodies;
};

// The layer of the rider's bones, named "Ragdoll" on first use (a free user
// layer), with its self-collision switched off. -1 when no layer is free.
int RagdollLayer();
// The layer of what the first-person view does not draw (the helmet's shell,
// the windscreen), named "FirstPersonHidden" on first use.
int FirstPersonHiddenLayer();
inline constexpr const char* kHelmetShellName = "HelmetShell";

// A rider under `seat` (the bike's MainBody) at seatLocal, facing the bike's
// forward. The hints of the animator's limbs are set; the caller fills the
// rider animation's bike references (myBike, IK points, crash sound).
RiderParts BuildRider(eng::Transform* seat, const eng::Vector3& seatLocal, const eng::Color& suitColor,
                      const eng::Color& helmetColor);
