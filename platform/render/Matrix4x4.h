#pragma once
// A 4x4 matrix of 32-bit floats, column-major (m[column * 4 + row]), as the
// GPU reads it. Points are columns: world = M * local.

#include <array>

#include "platform/core/Math.h"

namespace platform {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    // Left-handed camera projections onto the GPU's clip space: x right, y up,
    // depth growing with the distance in front (z forward), near at -1, far at 1.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;       // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine: no divide
    Vector3 MultiplyVector(Vector3 v) const;      // no translation
    Vector4 operator*(Vector4 v) const;
    // The inverse; the identity when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace platform
