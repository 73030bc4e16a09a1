/*
 * Maps a progress step, normally 0 to 1, onto an eased one. The general functions choose a curve
 * by type and hand the four power types to one shared formula with their exponent, while Ease
 * blends a curve with the straight line.
 */
#include "foundation/Easing.h"

#include <cmath>

namespace nyxCommon::nyxUtil {

float MathHelper::Lerp(double from, double to, double step) { return static_cast<float>((to - from) * step + from); }

namespace {
int PowerOf(EasingType t) {
    switch (t) {
        case EasingType::Quadratic: return 2;
        case EasingType::Cubic: return 3;
        case EasingType::Quartic: return 4;
        case EasingType::Quintic: return 5;
        default: return 0;
    }
}
// Squares by multiplication; other exponents go through std::pow, which accepts the negative bases
// used below because the exponent is whole.
float Pow(float v, int p) { return p == 2 ? v * v : std::pow(v, static_cast<float>(p)); }
}  // namespace

float Easing::Sine::EaseIn(float s) { return std::sin(s * MathHelper::HalfPi - MathHelper::HalfPi) + 1.0f; }
float Easing::Sine::EaseOut(float s) { return std::sin(s * MathHelper::HalfPi); }
float Easing::Sine::EaseInOut(float s) { return (std::sin(s * MathHelper::Pi - MathHelper::HalfPi) + 1.0f) * 0.5f; }

float Easing::Power::EaseIn(float s, int p) { return Pow(s, p); }

float Easing::Power::EaseOut(float s, int p) {
    // An even power loses the sign of s - 1, and this factor restores it. At s = 0.5, power 2
    // gives -(-1 + 0.25) = 0.75 and power 3 gives 1 - 0.125 = 0.875.
    const float sign = p % 2 == 0 ? -1.0f : 1.0f;
    return sign * (sign + Pow(s - 1.0f, p));
}

float Easing::Power::EaseInOut(float s, int p) {
    const float sign = p % 2 == 0 ? -1.0f : 1.0f;
    const float u = s * 2.0f;
    if (u < 1.0f) return Pow(u, p) * 0.5f;
    // The second half mirrors the first and meets it at 0.5. For s = 0.75 and power 2, u is 1.5,
    // giving -0.5 * (0.25 - 2) = 0.875.
    return static_cast<float>(static_cast<double>(sign * 0.5f) * (static_cast<double>(Pow(u - 2.0f, p)) + 2.0 * sign));
}

// A step that is not a number fails every "below" test and takes the second branch.
float Easing::EaseIn(float s, EasingType type) {
    switch (type) {
        case EasingType::Step: return s < 0.5f ? 0.0f : 1.0f;
        case EasingType::Linear: return s;
        case EasingType::Sine: return Sine::EaseIn(s);
        case EasingType::Quadratic:
        case EasingType::Cubic:
        case EasingType::Quartic:
        case EasingType::Quintic: return Power::EaseIn(s, PowerOf(type));
    }
    return 0.0f;
}

float Easing::EaseOut(float s, EasingType type) {
    switch (type) {
        case EasingType::Step: return s < 0.5f ? 0.0f : 1.0f;
        case EasingType::Linear: return s;
        case EasingType::Sine: return Sine::EaseOut(s);
        case EasingType::Quadratic:
        case EasingType::Cubic:
        case EasingType::Quartic:
        case EasingType::Quintic: return Power::EaseOut(s, PowerOf(type));
    }
    return 0.0f;
}

float Easing::EaseInOut(float s, EasingType type) {
    switch (type) {
        case EasingType::Step: return s < 0.5f ? 0.0f : 1.0f;
        case EasingType::Linear: return s;
        case EasingType::Sine: return Sine::EaseInOut(s);
        case EasingType::Quadratic:
        case EasingType::Cubic:
        case EasingType::Quartic:
        case EasingType::Quintic: return Power::EaseInOut(s, PowerOf(type));
    }
    return 0.0f;
}

// Each half runs the full in-out curve of its type, and all but Step pass through 0.5 at the
// middle, so mixed types join there without a jump.
float Easing::EaseInOut(float s, EasingType easeInType, EasingType easeOutType) {
    return s < 0.5f ? EaseInOut(s, easeInType) : EaseInOut(s, easeOutType);
}

// The sign picks the curve and the size sets its weight: quadratic at s = 0.5 with acceleration
// 0.5 gives (0.25 - 0.5) * 0.5 + 0.5 = 0.375. Sizes above 1 overshoot the curve.
float Easing::Ease(float s, float acceleration, EasingType type) {
    float a = acceleration > 0 ? EaseIn(s, type) : acceleration < 0 ? EaseOut(s, type) : s;
    return static_cast<float>((static_cast<double>(a) - s) * std::fabs(static_cast<double>(acceleration)) + s);
}

}  // namespace nyxCommon::nyxUtil
