#pragma once
// A table of integers over indices 0..count-1 rising (or falling) from yMin
// to yMax along an easing shape: experience tables and attribute growth.

#include <cstdint>
#include <vector>

#include "foundation/Easing.h"
#include "platform/core/Object.h"

namespace nyxCommon {

class nyxCurve : public platform::Reflected {
    NYX_CLASS(nyxCurve, platform::Reflected)
public:
    nyxCurve() : values(100, 0) {}
    nyxCurve(int32_t valuesCount, int32_t yMin, int32_t yMax);
    nyxCurve(const nyxCurve& c);
    nyxCurve& operator=(const nyxCurve&) = default;

    int32_t yMin = 0;
    int32_t yMax = 100;
    std::vector<int32_t> values;
    nyxUtil::EasingType easingType = nyxUtil::EasingType::Linear;
    float acceleration = 1.0f;

    void Create(int32_t valuesCount, int32_t yMin, int32_t yMax);
    void Reset();
    // values[x]; out of range logs and gives 0.
    int32_t GetYValue(int32_t x) const;
    // The highest index whose value is at most y; 0 when none is.
    int32_t GetXValue(float y) const;
    int32_t count() const { return static_cast<int32_t>(values.size()); }
};

}  // namespace nyxCommon
