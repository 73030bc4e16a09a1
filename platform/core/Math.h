/*
 * Defines the small value types for positions, colours, rectangles and rotations, with scalar
 * helpers and display texts. They are plain copyable floats without hidden state, so the simple
 * operations are constexpr and inline, while those that need care with degenerate input are
 * defined in Math.cpp. Vectors supply the products and lengths from which the quaternion functions
 * build rotations, and a quaternion multiplied by a vector turns it. Angles are passed in degrees.
 */
#pragma once
// Value types of the engine: groups of 32-bit floats. Space is left-handed
// (X right, Y up, Z forward); Euler angles are degrees applied Z, then X, then Y.

#include <cmath>
#include <string>

namespace platform {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Equality here and in the types below is exact, component by component: a tiny rounding
    // difference makes values unequal, and NaN never equals itself.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor isn't checked; Normalized tests the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: for a radius of 5, compare with 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // A vector of length 1e-5 or less gives zero, so the result isn't always of unit length.
    Vector2 Normalized() const;
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right x Up gives Forward; swapping the arguments flips the sign. The result is zero when the
    // two are parallel.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is clamped to [0, 1], so the result never runs past either end.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};
// Allows the factor on the left, as in 2.0f * v.
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

struct Color {
    // Alpha starts at 1, so a default Color is opaque black and not Clear(). Channels are stored
    // as given, without clamping.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// x and y are the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The minimum edges are inside and the maximum edges outside, so rectangles side by side never
    // both claim a point. Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5); a zero or negative
    // size contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Quaternion {
    // w starts at 1, so a default quaternion is the identity; all zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // q and -q turn a vector the same way but compare unequal here.
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Degrees, applied Z, then X, then Y.
    static Quaternion Euler(Vector3 degrees);
    // The axis may have any length above zero; a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Turns the Z axis onto forward, which need not be normalised; a zero forward gives the
    // identity. up only fixes the roll and may be tilted towards forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Negating the vector part inverts only a unit quaternion, so normalise others first.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // For unit quaternions, a result near 1 or -1 means nearly the same rotation.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Takes the shorter way round, with t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    Quaternion operator*(Quaternion o) const;
    // Expects a unit quaternion; other lengths would distort the vector as well as turn it.
    Vector3 operator*(Vector3 v) const;
};

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
// maxDelta should not be negative: from 0 towards 10, a step of -1 gives -1, away from the target.
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);

// Multiply degrees by this for the radians that std::sin and the like expect: 90 gives about
// 1.5708.
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

// Standard display texts of the value types, e.g. "(1, 2.5, -3)".
std::string ToText(Vector2 v);
std::string ToText(Vector3 v);
std::string ToText(Vector4 v);
// Unlike the vectors, colours carry an RGBA prefix, and rectangles name each part.
std::string ToText(Color c);
std::string ToText(Rect r);
std::string ToText(Quaternion q);

}  // namespace platform
