// The base of every joint: ties the rigid body on this object to another
// body (connectedBody) or, with none set, to a fixed point in the world.
//
// Frames: anchor is a point in this object's local (scaled) space, axis and
// the subclasses' secondary axis are directions in it. connectedAnchor is the
// same point in the connected body's local space (in world space for a joint
// to the world); with autoConfigureConnectedAnchor (the default) it is taken
// where anchor lies when the joint is first made (and again after the anchor
// or the connected body changes). The rest pose, from which the
// angular limits are measured, is how the two bodies are turned to each
// other when the joint is first made; it is kept while the joint comes and
// goes (only a new connected body takes a new one).
//
// Life: the joint exists in the simulation while it is enabled and both its
// bodies are enabled; it goes when either of them (or the joint) is disabled
// or destroyed and comes back when they return. It outlives kinematic <->
// dynamic switches and teleports, and follows a body whose centre of mass
// moves (colliders enabled or disabled). While neither body is dynamic it
// does nothing. A joint whose connected body was set and then destroyed
// stays inert; it never falls back to the world.
//
// enableCollision (false): whether the two bodies still collide with each
// other. enableProjection: after each step a body whose anchor drifted more
// than projectionDistance (0.1 m) from the connected anchor is moved back
// onto it (this object's body; it keeps its velocity), so that a hard impact
// cannot pull a limb off. breakForce / breakTorque (infinite by default):
// when the force or torque the joint applies in a step exceeds them, the
// joint breaks: it leaves the simulation, onBreak is raised with the force
// (or torque) that broke it, and the component is destroyed.
#pragma once

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace eng {


namespace detail {
class JointData;
struct JointAccess;

// What a joint lets the bodies do, in the joint frame (x along axis, y along
// the secondary axis): per axis locked, free, or limited to [low, high]
// (angles in radians).
struct JointLimits {
    enum class Mode { Locked, Free, Limited };
    Mode linear[3] = {Mode::Locked, Mode::Locked, Mode::Locked};
    Mode angular[3] = {Mode::Locked, Mode::Locked, Mode::Locked};
    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};
};
}  // namespace detail

class Joint : public Behaviour {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);

    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& value);
    const Vector3& connectedAnchor() const { return connectedAnchor_; }
    // Also switches autoConfigureConnectedAnchor off.
    void SetConnectedAnchor(const Vector3& value);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& value);  // a zero vector is ignored

    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    bool enableProjection() const { return enableProjection_; }
    void SetEnableProjection(bool value) { enableProjection_ = value; }
    float projectionDistance() const { return projectionDistance_; }
    void SetProjectionDistance(float value);

    float breakForce() const { return breakForce_; }
    void SetBreakForce(float value);  // negative or NaN is ignored
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float value);

    // Force and torque the joint applied to this object's body in the last
    // step (zero while it is not simulated).
    Vector3 currentForce() const;
    Vector3 currentTorque() const;
    // Whether the joint is in the simulation now.
    bool isActive() const;
    bool isBroken() const { return broken_; }
    // How far apart the anchor and the connected anchor are in the world now
    // (0 while the joint has nothing to join).
    float Separation() const;

    // Raised once when the joint breaks, with the force (N) or torque (N m)
    // that broke it.
    Event<float> onBreak;

protected:
    Joint() = default;

    void OnEnable() override;
    void OnDisable() override;

    // The degrees of freedom of this kind of joint.
    virtual void DescribeLimits(detail::JointLimits& out) const = 0;
    // The joint frame's second axis (y), in this object's local space.
    virtual Vector3 secondaryAxis() const { return Vector3::up(); }
    // Called by setters whose change needs the joint made again.
    void Changed();

private:
    friend struct detail::JointAccess;

    detail::JointData* data_ = nullptr;  // owned by the physics world while registered
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    Vector3 axis_{1, 0, 0};
    float projectionDistance_ = 0.1f;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    bool connectedSet_ = false;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool enableProjection_ = false;
    bool broken_ = false;
    bool connectedAnchorKnown_ = false;  // auto-configured once made
    // Rest pose: this body's rotation relative to the connected one.
    bool hasRest_ = false;
    Quaternion restRotation_;
};

}  // namespace eng
