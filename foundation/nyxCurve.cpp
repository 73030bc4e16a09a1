/*
 * Fills an integer table from an easing shape and answers lookups in both directions. The
 * constructor and Create set size and bounds and then call Reset, which computes every entry;
 * lookups only read the stored table, so a changed bound or shape shows after the next Reset.
 */
#include "foundation/nyxCurve.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCommon {

nyxCurve::nyxCurve(int32_t valuesCount, int32_t yMin_, int32_t yMax_)
    : yMin(yMin_), yMax(yMax_), values(static_cast<std::size_t>(std::max(0, valuesCount)), 0) {
    Reset();
}

// The copy keeps its own shape defaults; only bounds and table are taken.
nyxCurve::nyxCurve(const nyxCurve& c) : platform::Reflected(), yMin(c.yMin), yMax(c.yMax), values(c.values) {}

void nyxCurve::Create(int32_t valuesCount, int32_t yMin_, int32_t yMax_) {
    // A negative count gives an empty table.
    values.assign(static_cast<std::size_t>(std::max(0, valuesCount)), 0);
    yMin = yMin_;
    yMax = yMax_;
    Reset();
}

void nyxCurve::Reset() {
    const std::size_t n = values.size();
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        // One entry has no step to take: it gets the start value.
        float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        float e = nyxUtil::Easing::Ease(t, acceleration, easingType);
        // The clamp keeps entries within the bounds even where an easing overshoots. With bounds
        // 10 and 30, an eased 0.5 gives 20.
        float v = static_cast<float>(yMin) + static_cast<float>(yMax - yMin) * std::clamp(e, 0.0f, 1.0f);
        values[i] = platform::FloatToInt(v);
    }
}

int32_t nyxCurve::GetYValue(int32_t x) const {
    if (x < 0 || x >= count()) {
        platform::Log::Info("[nyxCurve] The xValue is out of range.");
        return 0;
    }
    return values[static_cast<std::size_t>(x)];
}

int32_t nyxCurve::GetXValue(float y) const {
    int32_t best = -1;
    // Scans to the end because values may repeat or fall: in 0, 10, 10, 20 a y of 10 gives index
    // 2.
    for (int32_t i = 0; i < count(); ++i) {
        if (static_cast<float>(values[static_cast<std::size_t>(i)]) <= y) best = i;
    }
    return best < 0 ? 0 : best;
}

}  // namespace nyxCommon
