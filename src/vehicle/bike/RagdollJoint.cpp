#include "vehicle/bike/RagdollJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using eng::Quaternion;
using eng::Vector3;

namespace {

// A 3x3 matrix, rows first; just what the joint solve needs.
struct Mat3 {
    float m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

    static Mat3 Diagonal(const Vector3& d) {
        Mat3 r;
        r.m[0][0] = d.x;
        r.m[1][1] = d.y;
        r.m[2][2] = d.z;
        return r;
    }
    // The matrix of a rotation (columns are the rotated axes).
    static Mat3 Rotation(const Quaternion& q) {
        const Vector3 c[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
        Mat3 r;
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 3; ++row) r.m[row][col] = c[col][row];
        }
        return r;
    }
    // [v]x, so that Skew(v) * w == Cross(v, w).
    static Mat3 Skew(const Vector3& v) {
        Mat3 r;
        r.m[0][1] = -v.z;
        r.m[0][2] = v.y;
        r.m[1][0] = v.z;
        r.m[1][2] = -v.x;
        r.m[2][0] = -v.y;
        r.m[2][1] = v.x;
        return r;
    }
    Mat3 Transposed() const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        return r;
    }
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
    Mat3 operator+(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] + o.m[i][j];
        return r;
    }
    Mat3 operator-(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
        return r;
    }
    Vector3 operator*(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // False for a singular matrix.
    bool Inverse(Mat3& out) const {
        const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                          m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                          m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (!(std::fabs(det) > 1e-12f)) return false;
        const float inv = 1.0f / det;
        out.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
        out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
        out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
        out.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
        out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
        out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
        out.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
        out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
        out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
        return true;
    }
};

// One body's state during the solve. A fixed end (kinematic or missing
// body) has zero inverse mass and inertia.
struct BodyState {
    eng::Rigidbody* body = nullptr;
    Vector3 v, w, com;
    float invMass = 0.0f;
    Mat3 invInertia;
};

constexpr float kQuiet = 1e-8f;  // squared velocity change not worth writing

bool Dynamic(const eng::Rigidbody* rb) {
    return rb && rb->isActiveAndEnabled() && !rb->isKinematic();
}

BodyState& StateOf(std::vector<BodyState>& states, eng::Rigidbody* rb) {
    for (BodyState& s : states) {
        if (s.body == rb) return s;
    }
    BodyState s;
    s.body = rb;
    s.com = rb->worldCenterOfMass();
    if (Dynamic(rb)) {
        s.v = rb->velocity();
        s.w = rb->angularVelocity();
        s.invMass = 1.0f / rb->mass();
        const Vector3 i = rb->inertiaTensor();
        const Vector3 inv(i.x > 0 ? 1.0f / i.x : 0.0f, i.y > 0 ? 1.0f / i.y : 0.0f, i.z > 0 ? 1.0f / i.z : 0.0f);
        const Mat3 r = Mat3::Rotation(rb->rotation());
        s.invInertia = r * Mat3::Diagonal(inv) * r.Transposed();
    }
    states.push_back(s);
    return states.back();
}

}  // namespace

void RagdollJoint::Awake() {
    if (!autoConfigureConnectedAnchor) return;
    if (eng::Rigidbody* other = connectedBody.get()) {
        connectedAnchor = other->transform()->InverseTransformPoint(transform()->TransformPoint(anchor));
    }
}

float RagdollJoint::Separation() const {
    const eng::Rigidbody* other = connectedBody.get();
    if (!other) return 0.0f;
    return Vector3::Distance(transform()->TransformPoint(anchor), other->transform()->TransformPoint(connectedAnchor));
}

bool RagdollJoint::touching() const {
    const uint64_t step = eng::PhysicsWorld::Get().stepCount();
    return touchedStep_ != 0 && step <= touchedStep_ + 1;
}

void RagdollJoint::OnCollisionEnter(const eng::Collision&) { touchedStep_ = eng::PhysicsWorld::Get().stepCount(); }
void RagdollJoint::OnCollisionStay(const eng::Collision&) { touchedStep_ = eng::PhysicsWorld::Get().stepCount(); }

void RagdollJoint::FixedUpdate() {
    // While the ragdoll is off (the rider is seated) its bodies are kinematic.
    if (!Dynamic(GetComponent<eng::Rigidbody>())) return;
    eng::Transform* root = transform()->root();
    std::vector<RagdollJoint*> joints = root->gameObject()->GetComponentsInChildren<RagdollJoint>();
    joints.erase(std::remove_if(joints.begin(), joints.end(), [](RagdollJoint* j) { return !j->isActiveAndEnabled(); }),
                 joints.end());
    if (joints.empty() || joints.front() != this) return;
    const float dt = eng::Time::deltaTime();
    TrackRest(joints, dt);
    SolveAll(joints, dt);
}

void RagdollJoint::TrackRest(const std::vector<RagdollJoint*>& joints, float dt) {
    // The bodies of the ragdoll: every joint's own and connected body.
    std::vector<eng::Rigidbody*> bodies;
    auto add = [&bodies](eng::Rigidbody* rb) {
        if (Dynamic(rb) && std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
    };
    for (RagdollJoint* j : joints) {
        add(j->GetComponent<eng::Rigidbody>());
        add(j->connectedBody.get());
    }
    bool awake = false;
    float maxMove = 0.0f;
    bool known = tracked_.size() == bodies.size();
    for (size_t i = 0; known && i < bodies.size(); ++i) known = tracked_[i].body.get() == bodies[i];
    if (!known) {
        tracked_.clear();
        for (eng::Rigidbody* rb : bodies) tracked_.push_back({rb, rb->worldCenterOfMass()});
        quietTime_ = 0.0f;
        return;
    }
    for (Tracked& t : tracked_) {
        eng::Rigidbody* rb = t.body.get();
        const Vector3 centre = rb->worldCenterOfMass();
        maxMove = std::max(maxMove, Vector3::Distance(centre, t.lastCentre));
        t.lastCentre = centre;
        awake = awake || !rb->IsSleeping();
    }
    if (!awake) return;
    quietTime_ = maxMove < kRestMove ? quietTime_ + dt : 0.0f;
    if (quietTime_ >= kRestTime) {
        for (eng::Rigidbody* rb : bodies) rb->Sleep();
        quietTime_ = 0.0f;
    }
}

void RagdollJoint::Project(const std::vector<RagdollJoint*>& joints) {
    // Parents come before their children in hierarchy order, so each bone is
    // pulled onto a parent that is already in place; moving a bone moves the
    // bones under it with it.
    for (RagdollJoint* j : joints) {
        eng::Rigidbody* own = j->GetComponent<eng::Rigidbody>();
        eng::Rigidbody* other = j->connectedBody.get();
        if (!Dynamic(own) || !other || other == own) continue;
        const Vector3 pA = j->transform()->TransformPoint(j->anchor);
        const Vector3 pB = other->transform()->TransformPoint(j->connectedAnchor);
        const Vector3 error = pB - pA;
        const float tolerance = j->touching() ? kTouchingProjectionTolerance : kProjectionTolerance;
        if (error.sqrMagnitude() > tolerance * tolerance) own->SetPosition(own->position() + error);
    }
}

void RagdollJoint::SolveAll(const std::vector<RagdollJoint*>& joints, float dt) {
    if (!(dt > 0.0f)) return;
    Project(joints);
    struct Row {
        size_t a, b;
        Vector3 rA, rB, bias;
        Mat3 invK;
        float damping;
    };
    std::vector<BodyState> states;
    states.reserve(joints.size() * 2);
    std::vector<Row> rows;
    rows.reserve(joints.size());

    for (RagdollJoint* j : joints) {
        eng::Rigidbody* own = j->GetComponent<eng::Rigidbody>();
        if (!Dynamic(own)) continue;
        eng::Rigidbody* other = j->connectedBody.get();
        if (other == own) continue;
        if (own->IsSleeping() && (!other || !Dynamic(other) || other->IsSleeping())) continue;
        // Resolve indices after both states exist (push_back may move them).
        StateOf(states, own);
        if (other) StateOf(states, other);
        auto index = [&states](eng::Rigidbody* rb) {
            for (size_t i = 0; i < states.size(); ++i)
                if (states[i].body == rb) return i;
            return states.size();
        };
        Row row;
        row.a = index(own);
        row.b = other ? index(other) : states.size();
        const Vector3 pA = j->transform()->TransformPoint(j->anchor);
        const Vector3 pB = other ? other->transform()->TransformPoint(j->connectedAnchor) : pA;
        row.rA = pA - states[row.a].com;
        row.rB = other ? pB - states[row.b].com : Vector3::zero();
        row.bias = (pA - pB) * (kPositionCorrection / dt);
        row.damping = eng::Mathf::Clamp01(j->angularDamping);

        // K = (1/mA + 1/mB) I - [rA] IA^-1 [rA] - [rB] IB^-1 [rB]
        const BodyState& A = states[row.a];
        const Mat3 sA = Mat3::Skew(row.rA);
        Mat3 k = Mat3::Diagonal(Vector3::one() * A.invMass) - sA * A.invInertia * sA;
        if (other) {
            const BodyState& B = states[row.b];
            const Mat3 sB = Mat3::Skew(row.rB);
            k = k + Mat3::Diagonal(Vector3::one() * B.invMass) - sB * B.invInertia * sB;
        }
        if (!k.Inverse(row.invK)) continue;
        rows.push_back(row);
    }
    if (rows.empty()) return;

    for (int iter = 0; iter < kIterations; ++iter) {
        for (const Row& row : rows) {
            BodyState& A = states[row.a];
            BodyState* B = row.b < states.size() ? &states[row.b] : nullptr;
            Vector3 rel = A.v + Vector3::Cross(A.w, row.rA);
            if (B) rel -= B->v + Vector3::Cross(B->w, row.rB);
            const Vector3 impulse = row.invK * (-(rel + row.bias));
            A.v += impulse * A.invMass;
            A.w += A.invInertia * Vector3::Cross(row.rA, impulse);
            if (B) {
                B->v -= impulse * B->invMass;
                B->w -= B->invInertia * Vector3::Cross(row.rB, impulse);
            }
        }
    }
    // Damp the relative spin, shared by the bodies' inverse masses.
    for (const Row& row : rows) {
        BodyState& A = states[row.a];
        BodyState* B = row.b < states.size() ? &states[row.b] : nullptr;
        const Vector3 relW = A.w - (B ? B->w : Vector3::zero());
        const float total = A.invMass + (B ? B->invMass : 0.0f);
        if (!(total > 0.0f)) continue;
        A.w -= relW * (row.damping * A.invMass / total);
        if (B) B->w += relW * (row.damping * B->invMass / total);
    }

    for (BodyState& s : states) {
        if (!Dynamic(s.body) || !std::isfinite(s.v.x + s.v.y + s.v.z + s.w.x + s.w.y + s.w.z)) continue;
        // Unchanged velocities are not written back, so that a ragdoll at
        // rest may fall asleep.
        if ((s.v - s.body->velocity()).sqrMagnitude() > kQuiet) s.body->SetVelocity(s.v);
        if ((s.w - s.body->angularVelocity()).sqrMagnitude() > kQuiet) s.body->SetAngularVelocity(s.w);
    }
}
