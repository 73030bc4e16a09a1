#pragma once
// Easing shapes for curves and tweens, in 32-bit floats unless said otherwise.

#include <cstdint>

namespace nyxCommon::nyxUtil {

enum class EasingType : int32_t { Step = 0, Linear = 1, Sine = 2, Quadratic = 3, Cubic = 4, Quartic = 5, Quintic = 6 };

struct MathHelper {
    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;
    // (to - from) * step + from in double precision, returned as a float.
    static float Lerp(double from, double to, double step);
};

struct Easing {
    // The shape used by curves: acceleration above 0 eases in, below 0 eases
    // out, 0 is the straight line; its magnitude blends or overshoots.
    static float Ease(float s, float acceleration, EasingType type);
    static float EaseIn(float s, EasingType type);
    static float EaseOut(float s, EasingType type);
    static float EaseInOut(float s, EasingType type);
    static float EaseInOut(float s, EasingType easeInType, EasingType easeOutType);

    struct Sine {
        static float EaseIn(float s);
        static float EaseOut(float s);
        static float EaseInOut(float s);
    };
    struct Power {
        static float EaseIn(float s, int power);
        static float EaseOut(float s, int power);
        static float EaseInOut(float s, int power);
    };
};

}  // namespace nyxCommon::nyxUtil
