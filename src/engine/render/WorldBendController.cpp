/*
 * Moves the applied bend towards the requested one and evaluates the curve on the CPU. LateUpdate
 * passes the frame time to Step, which acts by the update mode; the member BendPoint and
 * BendBounds read only the applied offsets, so a new request shows after a step or ApplyNow. One
 * shared reference holds the registered controller: Awake claims it, OnDestroy releases it and
 * Instance fills it by a search when it is empty.
 */
#include "engine/render/WorldBendController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
Ref<WorldBendController>& Registered() {
    static Ref<WorldBendController> instance;
    return instance;
}

float EaseTowards(float applied, float requested, float fraction) {
    // A request that is not finite keeps the old value, since a NaN once applied would survive
    // every later easing step.
    if (!std::isfinite(requested)) return applied;
    float next = applied + (requested - applied) * fraction;
    // Easing alone only closes part of the gap, so the snap returns the request itself; settled()
    // compares for exact equality.
    return std::fabs(requested - next) <= 1e-5f ? requested : next;
}
}  // namespace

WorldBendController::~WorldBendController() = default;

WorldBendController* WorldBendController::Instance() {
    if (WorldBendController* c = Registered().get()) return c;
    WorldBendController* found = FindObjectOfType<WorldBendController>();
    // A failed search stores null, so the next call searches again.
    Registered() = found;
    return found;
}

void WorldBendController::Awake() {
    WorldBendController* current = Registered().get();
    if (current && current != this) {
        Debug::LogWarning("A second world-bending controller on " + name() +
                          " is ignored; the scene already has one on " + current->name());
        return;
    }
    Registered() = this;
}

void WorldBendController::OnDestroy() {
    // Destroying an ignored second controller must leave the registered one in place.
    if (Registered().get() == this) Registered().reset();
}

void WorldBendController::ApplyNow() {
    if (std::isfinite(horizontalOffset)) appliedHorizontal_ = horizontalOffset;
    if (std::isfinite(verticalSize)) appliedVertical_ = verticalSize;
}

void WorldBendController::Step(float dt) {
    switch (updateMode) {
        case BendUpdateMode::Manual: return;
        case BendUpdateMode::Immediate: ApplyNow(); return;
        case BendUpdateMode::Eased: {
            if (!(dt > 0.f) || !std::isfinite(dt)) return;
            float speed = std::isfinite(easingSpeed) ? std::max(0.f, easingSpeed) : 0.f;
            // Two steps of dt/2 close as much of the gap as one of dt, so the pace does not depend
            // on the frame rate. At speed 2 and dt 0.5 the fraction is 1 - e^-1, about 0.63.
            float fraction = 1.f - std::exp(-speed * dt);
            appliedHorizontal_ = EaseTowards(appliedHorizontal_, horizontalOffset, fraction);
            appliedVertical_ = EaseTowards(appliedVertical_, verticalSize, fraction);
            return;
        }
    }
}

void WorldBendController::LateUpdate() { Step(Time::deltaTime()); }

Vector3 WorldBendController::BendPoint(const Vector3& worldPos, const Vector3& cameraPos,
                                       float horizontal, float vertical, float curvature) {
    float d = std::max(0.f, worldPos.z - cameraPos.z);
    // With curvature 0.001, a point 100 units ahead gets k = 10, so a vertical of 0.5 lowers it by
    // 5.
    float k = curvature * d * d;
    return {worldPos.x + horizontal * k, worldPos.y - vertical * k, worldPos.z};
}

Vector3 WorldBendController::BendPoint(const Vector3& worldPos, const Vector3& cameraPos) const {
    return BendPoint(worldPos, cameraPos, appliedHorizontal_, appliedVertical_, curvature);
}

Bounds WorldBendController::BendBounds(const Bounds& box, const Vector3& cameraPos) const {
    // The shift grows monotonically with z, so the bent box is spanned by the
    // box's near and far faces, each moved by its own shift.
    Vector3 lo = box.min(), hi = box.max();
    // Bending a point at x = y = 0 returns the bare shift in x and y. The curve uses only the
    // camera's z, so its other coordinates can be zero.
    Vector3 nearShift = BendPoint(Vector3(0.f, 0.f, lo.z), Vector3(0.f, 0.f, cameraPos.z));
    Vector3 farShift = BendPoint(Vector3(0.f, 0.f, hi.z), Vector3(0.f, 0.f, cameraPos.z));
    Bounds out;
    out.SetMinMax(Vector3(lo.x + std::min(nearShift.x, farShift.x), lo.y + std::min(nearShift.y, farShift.y), lo.z),
                  Vector3(hi.x + std::max(nearShift.x, farShift.x), hi.y + std::max(nearShift.y, farShift.y), hi.z));
    return out;
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"world bend controller", [] { Registered() = {}; }};
}  // namespace

}  // namespace eng
