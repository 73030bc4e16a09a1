#pragma once
// Small helpers the whole framework shares: asynchronous scene loads with a
// record of the pending ones, random points, angle, range and facing tests,
// pixel-array flips and turns, switching components, list clean-up and the
// ray-hit order. A namespace rather than a class, so that the curve and
// easing helpers can live under the same name in their own header.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Variant.h"

namespace nyxCommon::nyxUtil {

// Scene loading, through the running engine's scene loader.

// The asynchronous loads started here that nobody has yet seen finish. Lives
// for the whole run.
std::vector<std::shared_ptr<platform::SceneLoadOperation>>& loadingLevels();
// Each starts a load of a listed scene and records it; the operation is also
// returned, for callers that want to wait for it. A scene that cannot be
// loaded is reported in the log, recorded nowhere, and gives null.
std::shared_ptr<platform::SceneLoadOperation> LoadLevel(std::string_view name);
std::shared_ptr<platform::SceneLoadOperation> LoadLevel(int32_t index);
std::shared_ptr<platform::SceneLoadOperation> LoadLevelAdditive(std::string_view name);
// Drops the finished loads (last to first); true while any remain.
bool isLoadingLevel();
// Build index of the active scene; -1 without one.
int32_t loadedLevel();
// Number of scenes in the content's scene list; 0 without a loader.
int32_t levelCount();

// Points and angles. Horizontal means with the height component set to 0.

platform::Vector3 PickPointInCircle(float radius);
platform::Vector3 PickPointInRectanle(platform::Vector2 wh);
platform::Vector3 PointInRotatedRectangle(platform::Vector2 wh, float angle);
// The corners (-w/2, h/2), (w/2, h/2), (w/2, -h/2), (-w/2, -h/2), turned by
// angle degrees about the vertical axis and moved to p.
std::array<platform::Vector3, 4> RotatedRectangle(platform::Vector3 p, platform::Vector2 wh, float angle);
float AngleSigned(platform::Vector3 from, platform::Vector3 to, platform::Vector3 axis);
float ClampAngle(float angle, float min, float max);
// checkAngle 1 to 359 also requires pos within half of it (rounded down) of
// the node's horizontal forward direction; any other value tests distance only.
bool IsInRange(const platform::Transform& tr, platform::Vector3 pos, float checkDistance, int32_t checkAngle,
               bool forceY);
// Dot product of the node's forward direction with the horizontal unit
// direction to facePos is at least range.
bool FacingInRange(const platform::Transform& tr, platform::Vector3 facePos, float range);
// Unsigned angle between the horizontal forward direction and the horizontal
// direction to facePos is at most angle degrees.
bool FacingInRange(const platform::Transform& tr, platform::Vector3 facePos, int32_t angle);

// Pixel arrays: width x height colours, row-major. Each gives a new array; an
// array whose length is not width x height is reported and gives an empty one.

std::vector<platform::Color> FlipHorizontal(const std::vector<platform::Color>& pixels, int32_t width,
                                            int32_t height);
std::vector<platform::Color> FlipVertical(const std::vector<platform::Color>& pixels, int32_t width,
                                          int32_t height);
// Rows of the result are height long.
std::vector<platform::Color> RotateRight(const std::vector<platform::Color>& pixels, int32_t width,
                                         int32_t height);
std::vector<platform::Color> RotateLeft(const std::vector<platform::Color>& pixels, int32_t width,
                                        int32_t height);
// The array reversed; width and height are not needed.
std::vector<platform::Color> TurnUpsideDown(const std::vector<platform::Color>& pixels, int32_t width,
                                            int32_t height);

// Every component of this engine carries an on/off switch, colliders
// included, so any component is switched; only none gives false.
bool EnDisableComponent(platform::Component* c, bool en);

// Removes, from the last entry to the first, every entry that is none or a
// destroyed engine object.
template <class T> std::vector<platform::Ref<T>>& CleanupList(std::vector<platform::Ref<T>>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return list;
}
std::vector<platform::Variant>& CleanupList(std::vector<platform::Variant>& list);

// Orders ray-hit records (anything with a float `distance`) from near to
// far. Not-a-number distances come first and equal each other, so the order
// stays a strict weak order for the standard sorts.
struct RayHitComparer {
    static int32_t CompareDistance(float a, float b) {
        if (a < b) return -1;
        if (a > b) return 1;
        if (a == b) return 0;
        if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
        return 1;
    }
    template <class Hit> int32_t Compare(const Hit& x, const Hit& y) const {
        return CompareDistance(x.distance, y.distance);
    }
    template <class Hit> bool operator()(const Hit& x, const Hit& y) const { return Compare(x, y) < 0; }
};

}  // namespace nyxCommon::nyxUtil
