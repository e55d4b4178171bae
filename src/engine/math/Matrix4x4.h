// A 4x4 float matrix, column-major (m[col * 4 + row]) so it can be handed to
// OpenGL as is. Used for transform hierarchies (TRS), and by the renderer
// for view and projection.
//
// Handedness: the engine world is left-handed (+z forward) while OpenGL
// view space is right-handed with the camera looking down -z. LookAt and
// ViewFromCamera include that z flip, so Perspective/Ortho take ordinary GL
// view-space input and map z = -near to -1 and z = -far to +1 in NDC.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

struct Matrix4x4 {
    // Column-major; a default-constructed matrix is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return Matrix4x4{}; }
    static Matrix4x4 zero();

    float& operator()(int row, int col) { return m[(col & 3) * 4 + (row & 3)]; }
    float operator()(int row, int col) const { return m[(col & 3) * 4 + (row & 3)]; }
    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);

    Matrix4x4 operator*(const Matrix4x4& rhs) const;
    Vector4 operator*(const Vector4& v) const;
    // Exact element compare.
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    // Full projective transform of a point, with the divide by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (bottom row ignored): cheaper for TRS.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Upper 3x3 only: directions and offsets, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    // General inverse; a singular matrix (e.g. a zero scale) gives the zero
    // matrix, as there is no meaningful inverse to return.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }

    // Parts of a TRS matrix.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 with the scale divided out.
    Quaternion rotation() const;
    // Column lengths; negative on x when the matrix mirrors.
    Vector3 lossyScale() const;

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translation * Rotation * Scale: scales, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);

    // OpenGL projection (right-handed view space, NDC z in [-1, 1]).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // World -> GL view matrix for a camera whose placement (object-to-world,
    // engine frame, looking along its +z) is cameraToWorld: the inverse with
    // z flipped.
    static Matrix4x4 ViewFromCamera(const Matrix4x4& cameraToWorld);
    // World -> GL view matrix for a camera at eye looking at target.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target,
                            const Vector3& up = Vector3::up());
};

}  // namespace eng
