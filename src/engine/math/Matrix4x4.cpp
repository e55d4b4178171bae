/*
 * Implements 4x4 float matrices stored column by column, so the element at a row and column is
 * m[col * 4 + row]. Vectors are columns multiplied on the right, which means that in A * B the
 * matrix B acts first. TRS composes object transforms, lossyScale and rotation take them apart
 * again, and ViewFromCamera inverts one to get a view matrix. Perspective and Ortho expect that
 * view space, where visible points have negative z, and map depth to -1..1.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace eng {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& e : r.m) e = 0.f;
    return r;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    // Masking keeps the index in 0..3, so 4 wraps to column 0 and -1 to column 3 instead of
    // reaching outside m.
    const float* c = &m[(col & 3) * 4];
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    row &= 3;
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    float* c = &m[(col & 3) * 4];
    c[0] = v.x; c[1] = v.y; c[2] = v.z; c[3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    row &= 3;
    m[row] = v.x; m[4 + row] = v.y; m[8 + row] = v.z; m[12 + row] = v.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.f;
            // Row of this matrix times column of b. The sums go into a separate r because both
            // operands are still being read, and b may be this same matrix.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact comparison without tolerance: matrices that differ only by rounding are unequal, and one
// holding NaN is not even equal to itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

// Full projective transform, with the divide by w that projection matrices need. For matrices
// whose bottom row is 0, 0, 0, 1, such as those from TRS, MultiplyPoint3x4 gives the same result
// with less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.f);
    // A point on the camera plane has no projection; leave it undivided
    // rather than produce infinities.
    if (r.w == 0.f) return r.xyz();
    return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation in m[12] to m[14], as a direction has no position. Scale still
// applies, so the length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
    return r;
}

namespace {
// Cofactor expansion (in double: world matrices far from the origin keep
// their precision through the inverse).
void Cofactors(const float* a, double* inv) {
    // inv receives the adjugate, the transposed cofactors not yet divided by the determinant, in
    // the same layout as a. Copying to double first makes the products below run in double as
    // well.
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = a[i];
    // Each entry is a signed 3x3 determinant that skips one row and one column. For example,
    // inv[4] uses nothing from column 0 or row 1, so it is the cofactor of m[1].
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
             m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
             m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
              m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
              m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

// Expands along the first column of a, whose four cofactors sit in inv[0], inv[4], inv[8] and
// inv[12]; Cofactors must have filled inv from the same a.
double DeterminantFrom(const float* a, const double* inv) {
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    Cofactors(m, inv);
    return static_cast<float>(DeterminantFrom(m, inv));
}

// Divides the adjugate by the determinant, which works for projections as well as object
// transforms. A singular or non-finite matrix yields the zero matrix, so callers that can meet
// one, such as a transform with a zero scale axis, have to expect it.
Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    Cofactors(m, inv);
    double det = DeterminantFrom(m, inv);
    // Relative test: a tiny but regular scale (0.001) must still invert.
    double scale = 0.0;
    // The determinant grows with the fourth power of the entries, hence pow(scale, 4). For a
    // uniform Scale of 0.001 the largest entry is the 1 in m[15], so the limit is 1e-30 against a
    // determinant of about 1e-9.
    for (float e : m) scale = std::fmax(scale, std::fabs(static_cast<double>(e)));
    if (!std::isfinite(det) || std::fabs(det) <= 1e-30 * std::pow(scale, 4.0) || det == 0.0)
        return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0(m[0], m[1], m[2]), c1(m[4], m[5], m[6]), c2(m[8], m[9], m[10]);
    Vector3 s(c0.magnitude(), c1.magnitude(), c2.magnitude());
    // Column lengths lose the sign, and a mirrored matrix does not tell which axis was flipped, so
    // the minus goes to x. Scale (1, -2, 3) reads back as (-1, 2, 3); two negative axes cancel and
    // read as positive.
    if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.f) s.x = -s.x;
    return s;
}

Quaternion Matrix4x4::rotation() const {
    Vector3 s = lossyScale();
    Vector3 f(m[8], m[9], m[10]);
    Vector3 u(m[4], m[5], m[6]);
    if (s.z == 0.f || s.y == 0.f) return Quaternion::identity();
    // Only the z and y columns are used. The sign that lossyScale puts on x therefore never
    // disturbs them, and the rotation still matches the scale it reports.
    return Quaternion::LookRotation(f / s.z, u / s.y);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    // Only the translation column is written; the rest relies on a default-constructed matrix
    // being the identity, as Scale and Ortho do too.
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
    return r;
}

// Scales first, then rotates, then translates: each rotation column is multiplied by its own axis
// scale, and pos fills the last column.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    // The formulas below hold for unit quaternions only; another length would distort the axes.
    Quaternion q = rot.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.f - 2.f * (yy + zz)) * scale.x;
    r.m[1] = 2.f * (xy + wz) * scale.x;
    r.m[2] = 2.f * (xz - wy) * scale.x;
    r.m[3] = 0.f;
    r.m[4] = 2.f * (xy - wz) * scale.y;
    r.m[5] = (1.f - 2.f * (xx + zz)) * scale.y;
    r.m[6] = 2.f * (yz + wx) * scale.y;
    r.m[7] = 0.f;
    r.m[8] = 2.f * (xz + wy) * scale.z;
    r.m[9] = 2.f * (yz - wx) * scale.z;
    r.m[10] = (1.f - 2.f * (xx + yy)) * scale.z;
    r.m[11] = 0.f;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1.f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Degenerate input (zero aspect, near == far, fov 0/180) would divide
    // by zero; clamp to the nearest usable values instead.
    if (!(aspect > 1e-6f)) aspect = 1e-6f;
    // The negated test also catches NaN, which a plain <= would let through.
    if (!(fovYDeg > 1e-3f)) fovYDeg = 1e-3f;
    if (fovYDeg > 179.9f) fovYDeg = 179.9f;
    if (zFar == zNear) zFar = zNear + 1e-3f;
    // Dividing by 360 rather than 180 takes the half angle in radians; a field of view of 90 gives
    // tan(45 degrees) and f = 1.
    double f = 1.0 / std::tan(fovYDeg * 3.14159265358979323846 / 360.0);
    double n = zNear, fa = zFar;
    Matrix4x4 r = zero();
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((fa + n) / (n - fa));
    // Sets w to -z, so the later divide shrinks distant points. With near 1 and far 3, m[10] is -2
    // and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    r.m[11] = -1.f;
    r.m[14] = static_cast<float>(2.0 * fa * n / (n - fa));
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    if (right == left) right = left + 1e-6f;
    if (top == bottom) top = bottom + 1e-6f;
    if (zFar == zNear) zFar = zNear + 1e-6f;
    Matrix4x4 r;
    // Maps each range to -1..1: left 0 and right 10 give a factor of 0.2 and an offset of -1, so 0
    // lands on -1 and 10 on 1. The negative z factor matches view space looking along -z.
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -2.f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// The camera looks along its own +z, while the projections expect -z, so z is flipped after the
// inverse. A point 5 ahead of the camera ends up at view z -5.
Matrix4x4 Matrix4x4::ViewFromCamera(const Matrix4x4& cameraToWorld) {
    return Scale(Vector3(1.f, 1.f, -1.f)) * cameraToWorld.inverse();
}

// Returns a world-to-view matrix, not the placement of an object facing target; that would be the
// TRS before it is inverted.
Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Quaternion rot = Quaternion::LookRotation(target - eye, up);
    return ViewFromCamera(TRS(eye, rot, Vector3::one()));
}

}  // namespace eng
