/*
 * Implements the less simple operations on the engine's vectors and quaternions, some scalar
 * helpers and the display texts. Rotations are built from an axis and angle, from Euler angles or
 * from a view direction, and most paths end in Normalized to remove rounding drift. Degenerate
 * input such as a zero axis or direction gives the identity or a zero vector instead of a division
 * by zero. Sensitive steps are computed in double and stored as float.
 */
#include "platform/core/Math.h"

#include <algorithm>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Below this length a vector has no usable direction and normalises to zero.
constexpr float kNormalizeEpsilon = 1e-5f;

// Degrees into [0, 360); a value that rounds up to 360 as a float is 0.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line makes it 270.
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f + 0.0f;  // no negative zero
}

// Rotation of the orthonormal basis whose columns are right, up and forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Each branch divides by a value built from one quaternion component, and the choice keeps
    // that component well away from zero. Without rotation the trace is 3, so s = 4, w = 1 and the
    // rest are 0.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about X has m00 = 1, m11 = m22 = -1 and trace -1. Here s = 4, giving x = 1
        // and w = 0, where the first branch would have divided by zero.
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w)).Normalized();
}

// Shortest rotation taking unit vector `from` onto unit vector `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const float d = Vector3::Dot(from, to);
    // Near this point both the cross product and 1 + d vanish, leaving nothing to normalise.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::Up(), from);
        // The first cross product is zero when `from` lies along Y; X is then perpendicular to it.
        if (axis.SqrMagnitude() < 1e-12f) axis = Vector3::Cross(Vector3::Right(), from);
        return Quaternion::AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(from, to);
    // Normalising (cross, 1 + dot) yields the half-angle form without trigonometry. From forward
    // to right, c = (0, 1, 0) and d = 0, so (0, 1, 0, 1) becomes (0, 0.707, 0, 0.707), a quarter
    // turn about Y.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

}  // namespace

Vector2 Vector2::Normalized() const {
    const float m = Magnitude();
    // A NaN length fails this test too and gives the zero vector.
    return m > kNormalizeEpsilon ? *this / m : Vector2();
}

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    // Written as a negation so that a NaN length is caught along with zero.
    if (!(length > 0.0f)) return Identity();
    const Vector3 n = axis / length;
    // A quaternion holds half the angle: 90 degrees about Y gives (0, 0.707, 0, 0.707).
    const double half = static_cast<double>(degrees) * 0.5 * (3.14159265358979323846 / 180.0);
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AngleAxis(degrees.x, Vector3::Right());
    const Quaternion qy = AngleAxis(degrees.y, Vector3::Up());
    const Quaternion qz = AngleAxis(degrees.z, Vector3::Forward());
    // The rightmost factor acts first, which gives the order Z, X, Y. EulerAngles relies on the
    // same order.
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    // Normalized returns exactly zero for a vector that is too short, so comparing with 0 is
    // enough.
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // The order matters: up x forward points right in this space, the reverse would point left.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Up gives no sideways direction (zero or along forward): take the
        // shortest turn from the forward axis.
        return FromToRotation(Vector3::Forward(), f);
    }
    r = r.Normalized();
    // Recomputed because the given up need not be perpendicular to forward; FromBasis needs an
    // orthonormal basis.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double cosTheta = ax * bx + ay * by + az * bz + aw * bw;
    // The shorter way round.
    if (cosTheta < 0) {
        // q and -q are the same rotation, so flipping one end changes only the path taken.
        bx = -bx; by = -by; bz = -bz; bw = -bw;
        cosTheta = -cosTheta;
    }
    double wa, wb;
    // For nearly equal rotations sinTheta approaches zero, so plain linear weights are used; the
    // final normalisation restores unit length.
    if (cosTheta > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        // At t = 0.5 with theta = 60 degrees, both weights are sin 30 / sin 60 = 0.577.
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(static_cast<float>(wa * ax + wb * bx), static_cast<float>(wa * ay + wb * by),
                      static_cast<float>(wa * az + wb * bz), static_cast<float>(wa * aw + wb * bw))
        .Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // The matrix of q is Ry * Rx * Rz; read the angles back from it.
    const double qx = x, qy = y, qz = z, qw = w;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;

    const double sinX = -m12;
    // m10 and m11 are cos X times sin Z and cos Z, so this root is |cos X| and X comes out between
    // -90 and 90. Euler(100, 0, 0) therefore reads back as about (80, 180, 180), the same
    // rotation.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ay, az;
    // atan2 stays accurate next to +-90 degrees, where asin does not.
    const double ax = std::atan2(sinX, cosX);
    if (cosX < 5e-4) {
        // Looking (nearly) straight up or down: Y and Z turn about the same
        // axis and float noise decides how they split, so all goes into Y.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    } else {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    }
    return {WrapDegrees(ax * kToDeg), WrapDegrees(ay * kToDeg), WrapDegrees(az * kToDeg)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Zero, NaN or infinite length gives the identity, so callers get a usable rotation.
    if (!(length > 0.0f) || !std::isfinite(length)) return Identity();
    return {x / length, y / length, z / length, w / length};
}

// In a * b the rotation b is applied first, then a.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v + 2w (q x v) + 2 q x (q x v), for a unit quaternion.
    const Vector3 q(x, y, z);
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

// NaN fails both comparisons and is returned unchanged.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself when it is within reach, so repeated steps neither overshoot nor
    // stop just short: from 9.5 towards 10 by 1 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    constexpr float kRelative = 1e-6f;
    constexpr float kSmallest = 1.17549435e-38f;
    // The tolerance grows with the larger value: about 0.001 at 1000. Next to zero only the tiny
    // floor is left, so 1e-6 and 0 are not approximately equal.
    return std::fabs(b - a) < std::max(kRelative * std::max(std::fabs(a), std::fabs(b)), kSmallest * 8.0f);
}

std::string ToText(Vector2 v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ")";
}

std::string ToText(Vector3 v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
}

std::string ToText(Vector4 v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ", " +
           FormatFloat(v.w) + ")";
}

std::string ToText(Color c) {
    return "RGBA(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " +
           FormatFloat(c.a) + ")";
}

std::string ToText(Rect r) {
    return "(x:" + FormatFloat(r.x) + ", y:" + FormatFloat(r.y) + ", width:" + FormatFloat(r.width) +
           ", height:" + FormatFloat(r.height) + ")";
}

std::string ToText(Quaternion q) {
    return "(" + FormatFloat(q.x) + ", " + FormatFloat(q.y) + ", " + FormatFloat(q.z) + ", " +
           FormatFloat(q.w) + ")";
}

}  // namespace platform
