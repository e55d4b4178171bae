/*
 * Builds rotations from angles, axes and directions, blends them, and reads them back as Euler
 * angles or as an axis and angle. Degrees are turned into half-angle radians in double, and
 * results are narrowed to float at the end. LookRotation goes through FromBasis, or FromToRotation
 * when it has no usable up; Slerp and RotateTowards end in SlerpUnclamped, which hands nearly
 * equal inputs to LerpUnclamped. Rotating a vector and comparing rotations rely on unit length,
 * and normalized() turns degenerate input into the identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps degrees into [0, 360). A value that rounds to 360 in float reads 0.
float Wrap360(double deg) {
    // fmod keeps the sign of its input, so -30 stays -30 here and needs the added 360 to become
    // 330.
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // Rounding leftovers of a small negative angle (359.99997...) and -0
    // read as a clean 0.
    if (f >= 360.f - 1e-4f || f == 0.f) f = 0.f;
    return f;
}

// Rotation matrix (row-major 3x3) to quaternion, Shepperd's method.
Quaternion FromBasis(double m00, double m01, double m02, double m10, double m11, double m12,
                     double m20, double m21, double m22) {
    // For a rotation the trace is 4w² - 1, so a positive trace means |w| > 0.5 and dividing by s =
    // 4w is well conditioned. Otherwise the largest diagonal element picks the largest of x, y and
    // z as divisor. A half turn about y has diagonal (-1, 1, -1): trace -1, the m11 branch, s = 4
    // and y = 1.
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .normalized();
}
}  // namespace

Quaternion Quaternion::operator*(const Quaternion& r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v), q = (x, y, z).
    Vector3 q(x, y, z);
    // This shortcut for q * v * inverse(q) holds only for a unit quaternion; any other length
    // distorts the result.
    Vector3 t = Vector3::Cross(q, v) * 2.f;
    return v + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    // The dot product is the cosine of half the angle between unit quaternions, so rotations up to
    // about 0.16 degrees apart compare equal. Equality is therefore not transitive.
    return std::fabs(Dot(*this, o)) > 1.f - 1e-6f;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded (applies z, then x, then y).
    double qx = cy * sx * cz + sy * cx * sz;
    double qy = sy * cx * cz - cy * sx * sz;
    double qz = cy * cx * sz - sy * sx * cz;
    double qw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
            static_cast<float>(qw)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // With a zero axis the vector part would vanish and leave w = cos(h), for example 0.5 at 120
    // degrees, which is not a unit quaternion.
    if (n.sqrMagnitude() == 0.f) return identity();
    double h = angleDeg * kDeg2Rad * 0.5;
    float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.f) return identity();
    // The operand order matters: up x forward gives right in this frame, and swapping it would
    // mirror the basis. A tiny result means upwards is zero or parallel to f and cannot fix the
    // roll.
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    // f and r are already unit length and perpendicular, so u needs no normalising.
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are the new right, up and forward.
    return FromBasis(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    Vector3 a = fromDirection.normalized();
    Vector3 b = toDirection.normalized();
    if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    // Near a half turn both the cross product and 1 + d approach zero, so the general formula
    // below would have no reliable axis to normalise.
    if (d <= -1.f + 1e-6f) {
        // Half turn about any axis perpendicular to a; up is preferred so a
        // horizontal turn stays horizontal.
        Vector3 axis = Vector3::Cross(Vector3::up(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::right(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is tan(angle /
    // 2), so normalising yields the half-angle form without trigonometry. At 90 degrees both are 1
    // and become 0.7071.
    return Quaternion(c.x, c.y, c.z, 1.f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Dividing the conjugate by the squared length, not the length, makes this a true inverse for
    // non-unit input too: a quaternion of length 2 gets an inverse of length 0.5.
    float n = Dot(q, q);
    if (n < 1e-20f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    double d = std::fabs(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                         static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w);
    // Also catches dot products that rounding pushed above 1, where acos would give NaN. Angles
    // below about 0.05 degrees read as 0.
    if (d > 1.0 - 1e-7) return 0.f;
    return static_cast<float>(std::acos(d) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    double d = Dot(a, b);
    if (d < 0.0) {  // shorter arc
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) is the divisor below and shrinks towards zero for close inputs, while a
    // normalised lerp is practically the same curve there.
    if (d > 0.9995) return LerpUnclamped(a, b, t);
    double theta = std::acos(std::min(d, 1.0));
    double s = std::sin(theta);
    // The weights give a at t = 0 and b at t = 1. For rotations 90 degrees apart theta is 45
    // degrees, so at t = 0.5 both weights are 0.5412.
    double wa = std::sin((1.0 - t) * theta) / s;
    double wb = std::sin(t * theta) / s;
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Negating b when the dot is negative selects its equivalent on the near side, so for t in [0,
    // 1] unit inputs cannot cancel to zero.
    float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    float u = 1.f - t;
    float v = t * sign;
    return Quaternion(a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v)
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below and lands exactly on the target once Angle treats the two as
    // equal.
    if (angle == 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Elements of R = Ry * Rx * Rz that isolate the three angles.
    double m12 = 2.0 * (qy * qz - qw * qx);  // = -sin(x)
    // Rounding can push the element slightly past 1, which would make asin return NaN.
    double sx = std::clamp(-m12, -1.0, 1.0);
    double ex, ey, ez;
    // The limit lies about 0.08 degrees short of straight up or down. Below it cos(x) is positive,
    // so it cancels out of both atan2 calls. Since asin stays within 90 degrees either way,
    // Euler(120, 0, 0) reads back as the equivalent (60, 180, 180).
    if (std::fabs(sx) < 0.999999) {
        ex = std::asin(sx);
        double m02 = 2.0 * (qx * qz + qw * qy);        // sin(y) cos(x)
        double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);  // cos(y) cos(x)
        double m10 = 2.0 * (qx * qy + qw * qz);        // cos(x) sin(z)
        double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);  // cos(x) cos(z)
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y -+ z is determined; put it all in y.
        ex = sx > 0.0 ? 1.5707963267948966 : -1.5707963267948966;
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m01 = 2.0 * (qx * qy - qw * qz);
        // At x = +90 the elements hold the sine and cosine of y - z, at -90 those of y + z with
        // the sine negated. Euler(90, 50, 20) thus reads back as (90, 30, 0).
        ey = sx > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    // The isfinite test is needed because a NaN length fails the less-than comparison.
    if (n < 1e-10f || !std::isfinite(n)) return identity();
    return {x / n, y / n, z / n, w / n};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    double cw = std::clamp(static_cast<double>(q.w), -1.0, 1.0);
    double s = std::sqrt(1.0 - cw * cw);
    angleDeg = static_cast<float>(2.0 * std::acos(cw) * kRad2Deg);
    // The sine of the half angle is the divisor for the axis. When it vanishes the direction is
    // lost, and a stored w of -1, which would read as 360 degrees, is reported as 0.
    if (s < 1e-6) {
        angleDeg = 0.f;
        axis = Vector3::right();
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                   static_cast<float>(q.z / s));
}

}  // namespace eng
