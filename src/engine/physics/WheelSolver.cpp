#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace eng::detail {

namespace {

constexpr float kTiny = 1e-5f;            // slips below this count as none
constexpr float kStickySpeed = 0.2f;      // m/s under which a tyre may hold
constexpr float kStickyDelay = 1.0f;      // s the tyre must stay that slow
constexpr float kOvershootGuard = 1.5f;   // at most this many times the force that zeroes the slip

float SignOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

// --- chassis -------------------------------------------------------------------------

// A locked world axis acts as infinite inertia about it.
Vector3 ChassisState::ApplyInvInertia(const Vector3& worldTorque) const {
    Vector3 local = Quaternion::Inverse(q) * Vector3::Scale(worldTorque, angularFree);
    local = Vector3::Scale(local, invInertia);
    return Vector3::Scale(q * local, angularFree);
}

void ChassisState::ApplyImpulse(const Vector3& impulse, const Vector3& point) {
    v += Vector3::Scale(impulse, linearFree) * invMass;
    w += ApplyInvInertia(Vector3::Cross(point - x, impulse));
}

float ChassisState::EffectiveMass(const Vector3& point, const Vector3& dir) const {
    const Vector3 r = point - x;
    const Vector3 rxd = Vector3::Cross(r, dir);
    const float k = invMass * Vector3::Dot(Vector3::Scale(dir, linearFree), dir) + Vector3::Dot(rxd, ApplyInvInertia(rxd));
    return k > 1e-12f ? 1.0f / k : 0.0f;
}

void ChassisState::Integrate(float h) {
    x += v * h;
    // q += 1/2 (w, 0) q h
    const Quaternion spin(w.x, w.y, w.z, 0.0f);
    const Quaternion dq = spin * q;
    q = Quaternion(q.x + 0.5f * h * dq.x, q.y + 0.5f * h * dq.y, q.z + 0.5f * h * dq.z,
                   q.w + 0.5f * h * dq.w)
            .normalized();
}

// --- geometry ----------------------------------------------------------------------------

void WheelRay(const ChassisState& chassis, const WheelWork& work, Vector3& from, Vector3& direction,
              float& length) {
    const WheelCollider& wheel = *work.wheel;
    const Quaternion rot = chassis.q * work.localRot;
    const Vector3 down = rot * Vector3::down();
    const Vector3 p0 = chassis.x + chassis.q * work.localPos;
    from = p0 - down * wheel.radius();
    direction = down;
    length = 3.0f * wheel.radius() + wheel.suspensionDistance();
}

void ComputeSprungMasses(WheelWork* wheels, int count, float mass) {
    if (count <= 0) return;
    const float equal = mass / static_cast<float>(count);
    // Rows of the constraints: total mass, balance along the body's z
    // (wheelbase) and along its x (track), each kept only when the wheels
    // spread along that axis and there are enough wheels to satisfy it.
    float zMin = wheels[0].localPos.z, zMax = zMin, xMin = wheels[0].localPos.x, xMax = xMin;
    for (int i = 1; i < count; ++i) {
        zMin = std::min(zMin, wheels[i].localPos.z);
        zMax = std::max(zMax, wheels[i].localPos.z);
        xMin = std::min(xMin, wheels[i].localPos.x);
        xMax = std::max(xMax, wheels[i].localPos.x);
    }
    bool useZ = zMax - zMin > 1e-3f && count >= 2;
    bool useX = xMax - xMin > 1e-3f && count >= (useZ ? 3 : 2);
    int rows = 1 + (useZ ? 1 : 0) + (useX ? 1 : 0);

    auto row = [&](int r, int i) -> double {
        if (r == 0) return 1.0;
        if (r == 1 && useZ) return wheels[i].localPos.z;
        return wheels[i].localPos.x;
    };
    // Minimum-norm correction of the equal split: m = m_eq + A^T (A A^T)^-1 (b - A m_eq).
    double g[3][3] = {};
    double res[3] = {};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < rows; ++c) {
            for (int i = 0; i < count; ++i) g[r][c] += row(r, i) * row(c, i);
        }
        double am = 0.0;
        for (int i = 0; i < count; ++i) am += row(r, i) * equal;
        res[r] = (r == 0 ? mass : 0.0) - am;
    }
    // Solve g y = res by Gaussian elimination with partial pivoting.
    double y[3] = {};
    bool solved = true;
    {
        double a[3][4];
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < rows; ++c) a[r][c] = g[r][c];
            a[r][3] = res[r];
        }
        for (int c = 0; c < rows && solved; ++c) {
            int pivot = c;
            for (int r = c + 1; r < rows; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
            if (std::fabs(a[pivot][c]) < 1e-12) {
                solved = false;
                break;
            }
            for (int k = 0; k < 4; ++k) std::swap(a[c][k], a[pivot][k]);
            for (int r = 0; r < rows; ++r) {
                if (r == c) continue;
                const double f = a[r][c] / a[c][c];
                for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
            }
        }
        if (solved)
            for (int r = 0; r < rows; ++r) y[r] = a[r][3] / a[r][r];
    }
    double total = 0.0;
    double m[16];
    const int n = std::min(count, 16);
    for (int i = 0; i < n; ++i) {
        double v = equal;
        if (solved)
            for (int r = 0; r < rows; ++r) v += row(r, i) * y[r];
        m[i] = std::max(0.0, v);
        total += m[i];
    }
    for (int i = 0; i < count; ++i) {
        float share = equal;
        if (i < n && total > 1e-9) share = static_cast<float>(m[i] * mass / total);
        WheelAccess::sprungMass(*wheels[i].wheel) = share;
    }
}

// --- the sub-steps ------------------------------------------------------------------------

namespace {

// Where a wheel stands on the stored ground plane in this sub-step.
struct WheelGeometry {
    Vector3 up, fwd, down, p0, start;
    float along = 0.0f;   // ray distance from the top of the wheel to the plane
    float jounce = 0.0f;  // compression beyond the rest position
    float maxComp = 0.0f, maxDroop = 0.0f;
    bool grounded = false;
};

WheelGeometry Measure(const ChassisState& chassis, const WheelWork& work) {
    const WheelCollider& wheel = *work.wheel;
    WheelGeometry g;
    const float r = wheel.radius();
    const float travel = wheel.suspensionDistance();
    const float target = Mathf::Clamp01(wheel.suspensionSpring().targetPosition);
    g.maxComp = (1.0f - target) * travel;
    g.maxDroop = target * travel;
    const Quaternion rot = chassis.q * work.localRot;
    g.up = rot * Vector3::up();
    g.fwd = rot * Vector3::forward();
    g.down = -g.up;
    g.p0 = chassis.x + chassis.q * work.localPos;
    g.start = g.p0 - g.down * r;
    if (work.ground.hit) {
        const Vector3& n = work.ground.normal;
        const float denom = Vector3::Dot(g.down, n);
        if (denom < -1e-4f) {
            g.along = Vector3::Dot(work.ground.point - g.start, n) / denom;
            g.jounce = (2.0f * r + g.maxComp) - g.along;
            g.grounded = g.along > 0.0f && g.jounce > -g.maxDroop;
        }
    }
    return g;
}

}  // namespace

namespace {

// A tyre holding its contact still along one direction this sub-step.
struct Hold {
    Vector3 point;
    Vector3 dir;
    Vector3 groundVelocity;
    float bound = 0.0f;   // largest impulse the tyre can give
    float impulse = 0.0f; // accumulated
};

// Everything one wheel produced in a sub-step.
struct WheelScratch {
    WheelGeometry geo;
    Vector3 impulse;  // suspension and curve forces, times h
    Vector3 point;
    Vector3 fDir, sDir;
    float fx = 0.0f;  // forward tyre force from the curve (N)
    int holdX = -1, holdY = -1;
};

}  // namespace

void SolveWheels(ChassisState& chassis, WheelWork* wheels, int count, const VehicleStep& step) {
    const int substeps = std::max(1, step.substeps);
    const float h = step.dt / static_cast<float>(substeps);
    constexpr int kMax = 16;
    constexpr int kHoldIterations = 10;
    count = std::min(count, kMax);
    WheelScratch w[kMax];
    Hold holds[2 * kMax];

    for (int i = 0; i < count; ++i) {
        wheels[i].groundImpulse = Vector3::zero();
        wheels[i].groundImpulsePoint = wheels[i].ground.point;
    }

    for (int s = 0; s < substeps; ++s) {
        // Every wheel works from the same chassis state; the impulses are
        // summed and applied together, so that one wheel's push does not
        // read as slip at the next.
        int groundedCount = 0;
        for (int i = 0; i < count; ++i) {
            w[i] = WheelScratch{};
            w[i].geo = Measure(chassis, wheels[i]);
            if (w[i].geo.grounded) ++groundedCount;
        }
        // Guards that aim at cancelling a velocity are shared among the
        // wheels on the ground, so that together they never overshoot.
        const float share = static_cast<float>(std::max(1, groundedCount));
        int holdCount = 0;

        for (int i = 0; i < count; ++i) {
            WheelWork& work = wheels[i];
            WheelCollider& wheel = *work.wheel;
            WheelScratch& out = w[i];
            const WheelGeometry& g = out.geo;
            const float omega = WheelAccess::omega(wheel);
            const float r = wheel.radius();
            const float travel = wheel.suspensionDistance();
            const JointSpring& spring = wheel.suspensionSpring();
            const Vector3& n = work.ground.normal;
            out.point = g.p0;
            WheelHit& hit = WheelAccess::hit(wheel);
            WheelAccess::grounded(wheel) = g.grounded;
            if (!g.grounded) {
                WheelAccess::compressionKnown(wheel) = false;
                WheelAccess::stickyForwardTime(wheel) = 0.0f;
                WheelAccess::stickySidewaysTime(wheel) = 0.0f;
                WheelAccess::compression(wheel) = travel;
                continue;
            }

            const Vector3 pApp = g.p0 + g.down * (g.maxComp + r - wheel.forceAppPointDistance());
            const Vector3 contact = g.start + g.down * g.along;
            float jounce = g.jounce;
            const bool bottomedOut = jounce > g.maxComp;
            if (bottomedOut) jounce = g.maxComp;

            // Suspension: spring with the preload that carries the sprung
            // mass at rest, plus the damper.
            float& prev = WheelAccess::prevJounce(wheel);
            bool& known = WheelAccess::compressionKnown(wheel);
            const float jounceSpeed = known ? (jounce - prev) / h : 0.0f;
            prev = jounce;
            known = true;
            const float preload =
                WheelAccess::sprungMass(wheel) * std::max(0.0f, Vector3::Dot(step.gravity, g.down));
            const float springForce =
                std::max(0.0f, preload + spring.spring * jounce) + spring.damper * jounceSpeed;
            const float load = std::max(0.0f, springForce) * std::max(0.0f, -Vector3::Dot(g.down, n));

            // Tyre axes on the ground, turned by the steering (positive right).
            const Vector3 lateral = Vector3::Cross(g.up, g.fwd);
            Vector3 f = Vector3::Cross(lateral, n).normalized();
            if (f.sqrMagnitude() < 0.5f) f = g.fwd;
            const Vector3 side = Vector3::Cross(n, f);
            const float steer = wheel.steerAngle() * Mathf::Deg2Rad;
            const float cs = std::cos(steer), sn = std::sin(steer);
            const Vector3 fDir = f * cs + side * sn;
            const Vector3 sDir = side * cs - f * sn;

            // Slips.
            const Vector3 vc = chassis.PointVelocity(contact) - work.ground.velocity;
            const float vx = Vector3::Dot(vc, fDir);
            const float vy = Vector3::Dot(vc, sDir);
            const float wr = omega * r;
            const bool torqued = wheel.motorTorque() != 0.0f || wheel.brakeTorque() != 0.0f;
            const float denomX = torqued ? std::max(std::fabs(vx), std::fabs(wr)) + 0.1f
                                         : std::max({4.0f, std::fabs(vx), std::fabs(wr)});
            float kappa = (wr - vx) / denomX;
            float alpha = std::atan(vy / (std::fabs(vx) + 1.0f));
            if (std::fabs(kappa) < kTiny) kappa = 0.0f;
            if (std::fabs(alpha) < kTiny) alpha = 0.0f;

            // Tyre forces from the curves, guarded against overshooting the
            // slip in one sub-step (light wheels at low speed).
            const float inertia = 0.5f * wheel.mass() * r * r;
            const float massX = chassis.EffectiveMass(pApp, fDir) / share;
            const float massY = chassis.EffectiveMass(pApp, sDir) / share;
            float fx = SignOf(kappa) * wheel.forwardFriction().Evaluate(std::fabs(kappa)) * load;
            float fy = -SignOf(alpha) * wheel.sidewaysFriction().Evaluate(std::fabs(alpha)) * load;
            if (massX > 0.0f) {
                const float limit = kOvershootGuard * std::fabs(wr - vx) / (h * (r * r / inertia + 1.0f / massX));
                fx = Mathf::Clamp(fx, -limit, limit);
            }
            if (massY > 0.0f) {
                const float limit = kOvershootGuard * std::fabs(vy) * massY / h;
                fy = Mathf::Clamp(fy, -limit, limit);
            }

            // Near rest the tyre holds the contact instead of creeping: a
            // bounded impulse solved below, after gravity, in place of the curve.
            float& holdTimeX = WheelAccess::stickyForwardTime(wheel);
            float& holdTimeY = WheelAccess::stickySidewaysTime(wheel);
            const bool locked = wheel.brakeTorque() > 0.0f && omega == 0.0f;
            if (std::fabs(vx) < kStickySpeed && std::fabs(wr) < kStickySpeed &&
                (wheel.motorTorque() == 0.0f || locked))
                holdTimeX += h;
            else
                holdTimeX = 0.0f;
            // Sideways only near rest too: at speed the slip angle is the
            // tyre's behaviour, not creep.
            if (std::fabs(vy) < kStickySpeed && std::fabs(vx) < kStickySpeed) holdTimeY += h;
            else holdTimeY = 0.0f;
            auto addHold = [&](const Vector3& dir, const WheelFrictionCurve& c) {
                Hold& hd = holds[holdCount];
                hd = Hold{};
                hd.point = pApp;
                hd.dir = dir;
                hd.groundVelocity = work.ground.velocity;
                hd.bound = std::fabs(c.extremumValue * c.stiffness) * load * h;
                return holdCount++;
            };
            if (holdTimeX > kStickyDelay) {
                out.holdX = addHold(fDir, wheel.forwardFriction());
                fx = 0.0f;
            }
            if (holdTimeY > kStickyDelay) {
                out.holdY = addHold(sDir, wheel.sidewaysFriction());
                fy = 0.0f;
            }

            Vector3 j = (fDir * fx + sDir * fy - g.down * springForce) * h;
            // Bump stop: past full compression the wheel stops the body.
            if (bottomedOut) {
                const float approach = Vector3::Dot(chassis.PointVelocity(pApp) - work.ground.velocity, n);
                if (approach < 0.0f) j += n * (-approach * chassis.EffectiveMass(pApp, n) / share);
            }
            out.impulse = j;
            out.point = pApp;
            out.fDir = fDir;
            out.sDir = sDir;
            out.fx = fx;
            work.groundImpulse -= j;
            work.groundImpulsePoint = contact;

            hit.point = contact;
            hit.normal = n;
            hit.forwardDir = fDir;
            hit.sidewaysDir = sDir;
            hit.force = load;
            hit.forwardSlip = -kappa;
            hit.sidewaysSlip = alpha;
            WheelAccess::compression(wheel) = Mathf::Clamp(g.along - 2.0f * r, 0.0f, travel);
        }

        for (int i = 0; i < count; ++i) chassis.ApplyImpulse(w[i].impulse, w[i].point);
        chassis.v += Vector3::Scale(step.gravity, chassis.linearFree) * h;

        // The holding tyres, solved together (a few Gauss-Seidel sweeps with
        // each impulse kept within what its tyre can give).
        for (int it = 0; it < kHoldIterations && holdCount > 0; ++it) {
            for (int k = 0; k < holdCount; ++k) {
                Hold& hd = holds[k];
                const float rel = Vector3::Dot(chassis.PointVelocity(hd.point) - hd.groundVelocity, hd.dir);
                const float m = chassis.EffectiveMass(hd.point, hd.dir);
                const float total = Mathf::Clamp(hd.impulse - rel * m, -hd.bound, hd.bound);
                const float delta = total - hd.impulse;
                hd.impulse = total;
                chassis.ApplyImpulse(hd.dir * delta, hd.point);
            }
        }

        // Wheel spin: motor, brake and tyre torque against the wheel's
        // inertia, with the damping rate as an implicit drag.
        for (int i = 0; i < count; ++i) {
            WheelWork& work = wheels[i];
            WheelCollider& wheel = *work.wheel;
            float& omega = WheelAccess::omega(wheel);
            const float r = wheel.radius();
            float tyreForce = w[i].fx;
            if (w[i].holdX >= 0) {
                const Hold& hd = holds[w[i].holdX];
                tyreForce = hd.impulse / h;
                work.groundImpulse -= hd.dir * hd.impulse;
            }
            if (w[i].holdY >= 0) work.groundImpulse -= holds[w[i].holdY].dir * holds[w[i].holdY].impulse;
            const float tyreTorque = w[i].geo.grounded ? -tyreForce * r : 0.0f;
            const float inertia = 0.5f * wheel.mass() * r * r;
            const float drive = wheel.motorTorque() + tyreTorque;
            const float brake = wheel.brakeTorque();
            const float ref = omega != 0.0f ? SignOf(omega) : SignOf(drive);
            float next = (omega + (h / inertia) * (drive - ref * brake)) /
                         (1.0f + wheel.wheelDampingRate() * h / inertia);
            if (brake > 0.0f && ref != 0.0f && next * ref < 0.0f) next = 0.0f;
            if (!std::isfinite(next)) next = 0.0f;
            omega = next;
        }

        chassis.Integrate(h);
    }

    for (int i = 0; i < count; ++i) {
        WheelCollider& wheel = *wheels[i].wheel;
        WheelAccess::groundCollider(wheel) = WheelAccess::grounded(wheel) ? wheels[i].ground.collider : nullptr;
        float& spin = WheelAccess::spinDegrees(wheel);
        spin = Mathf::Repeat(spin + WheelAccess::omega(wheel) * step.dt * Mathf::Rad2Deg, 360.0f);
    }
}

}  // namespace eng::detail
