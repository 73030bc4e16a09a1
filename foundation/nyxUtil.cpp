/*
 * Gathers helpers for scene loading, random points, angle and range tests, pixel grids, components
 * and variant lists. Scene loads go through the current engine's loader and are recorded in one
 * shared list, which isLoadingLevel prunes when it is polled. The geometry treats x and z as the
 * ground plane with y up, and takes angles in degrees. Flips and quarter turns share Remap, which
 * checks the grid size and then fetches each output pixel from a computed input index.
 */
#include "foundation/nyxUtil.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"

namespace nyxCommon::nyxUtil {

using platform::Color;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

platform::SceneLoader* Loader() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->GetService<platform::SceneLoader>() : nullptr;
}

platform::SceneLoader* LoaderOrReport() {
    platform::SceneLoader* loader = Loader();
    if (!loader) platform::Log::Error("Scenes cannot be loaded: the engine has no scene loader.");
    return loader;
}

// The run's seeded source; outside a run (no engine) a fixed-seed fallback.
platform::Random& RandomSource() {
    if (platform::Engine* engine = platform::Engine::Current()) return engine->random();
    // Static, so successive calls continue one sequence instead of repeating its first value.
    static platform::Random fallback;
    return fallback;
}

std::shared_ptr<platform::SceneLoadOperation> Record(std::shared_ptr<platform::SceneLoadOperation> op) {
    if (op) loadingLevels().push_back(op);
    return op;
}

Vector3 Horizontal(Vector3 v) { return {v.x, 0.0f, v.z}; }

Vector3 TurnAboutUp(Vector3 v, float angle) { return Quaternion::AngleAxis(angle, Vector3::Up()) * v; }

// Unsigned angle in degrees; 0 when either direction is (nearly) zero.
float UnsignedAngle(Vector3 a, Vector3 b) {
    const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Vector3::Dot(a, b) / denom;
    // Rounding can push the cosine slightly past 1, where acos gives NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * platform::kRad2Deg;
}

bool PixelsFit(const std::vector<Color>& pixels, int32_t width, int32_t height, const char* operation) {
    // Multiplied in 64 bits, as 65536 x 65536 overflows 32. Negative sizes are refused first, or
    // -2 x -3 would match six pixels.
    if (width >= 0 && height >= 0 &&
        static_cast<int64_t>(width) * static_cast<int64_t>(height) == static_cast<int64_t>(pixels.size()))
        return true;
    platform::Log::Error(std::string(operation) + ": the pixel array holds " +
                         platform::FormatInt(static_cast<int64_t>(pixels.size())) + " entries, not " +
                         platform::FormatInt(width) + " x " + platform::FormatInt(height) + ".");
    return false;
}

// source maps an output index to the input index it is taken from. A size mismatch gives an empty
// list, and with no pixels source is not called, so its divisions by width or height cannot meet a
// zero.
template <class Source>
std::vector<Color> Remap(const std::vector<Color>& pixels, int32_t width, int32_t height, const char* operation,
                         Source source) {
    std::vector<Color> out;
    if (!PixelsFit(pixels, width, height, operation)) return out;
    const std::size_t n = pixels.size();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = pixels[source(i)];
    return out;
}

}  // namespace

using platform::Log;

std::vector<std::shared_ptr<platform::SceneLoadOperation>>& loadingLevels() {
    static std::vector<std::shared_ptr<platform::SceneLoadOperation>> levels;
    return levels;
}

std::shared_ptr<platform::SceneLoadOperation> LoadLevel(std::string_view name) {
    platform::SceneLoader* loader = LoaderOrReport();
    return loader ? Record(loader->LoadSceneAsync(name, platform::LoadSceneMode::Single)) : nullptr;
}

std::shared_ptr<platform::SceneLoadOperation> LoadLevel(int32_t index) {
    platform::SceneLoader* loader = LoaderOrReport();
    return loader ? Record(loader->LoadSceneAsync(index, platform::LoadSceneMode::Single)) : nullptr;
}

std::shared_ptr<platform::SceneLoadOperation> LoadLevelAdditive(std::string_view name) {
    platform::SceneLoader* loader = LoaderOrReport();
    return loader ? Record(loader->LoadSceneAsync(name, platform::LoadSceneMode::Additive)) : nullptr;
}

bool isLoadingLevel() {
    auto& levels = loadingLevels();
    // Runs backwards so that an erase does not shift entries still to be visited.
    for (std::size_t i = levels.size(); i-- > 0;) {
        if (!levels[i] || levels[i]->isDone()) levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return !levels.empty();
}

// Gives -1 when there is no engine or no active scene.
int32_t loadedLevel() {
    platform::Engine* engine = platform::Engine::Current();
    platform::Scene* active = engine ? engine->activeScene() : nullptr;
    return active ? active->buildIndex : -1;
}

int32_t levelCount() {
    platform::SceneLoader* loader = Loader();
    return loader ? loader->sceneCountInBuild() : 0;
}

// A first draw of 0.25 gives r = 0.5, since the inner half of the radius holds a quarter of the
// area.
Vector3 PickPointInCircle(float radius) {
    platform::Random& random = RandomSource();
    // The square root spreads the radius so that equal areas are equally likely.
    const float r = std::sqrt(random.Value());
    const float theta = random.Value() * 2.0f * 3.14159265f;
    return {r * std::cos(theta) * radius, 0.0f, r * std::sin(theta) * radius};
}

// wh.y is the extent along z: (4, 2) gives x from -2 to 2 and z from -1 to 1.
Vector3 PickPointInRectanle(Vector2 wh) {
    platform::Random& random = RandomSource();
    const float x = random.Range(-wh.x / 2.0f, wh.x / 2.0f);
    const float z = random.Range(-wh.y / 2.0f, wh.y / 2.0f);
    return {x, 0.0f, z};
}

Vector3 PointInRotatedRectangle(Vector2 wh, float angle) { return TurnAboutUp(PickPointInRectanle(wh), angle); }

// Offsets are turned before p is added, so the rectangle turns about p. At angle 0 the corners run
// (-x, +z), (+x, +z), (+x, -z), (-x, -z).
std::array<Vector3, 4> RotatedRectangle(Vector3 p, Vector2 wh, float angle) {
    const float w = wh.x, h = wh.y;
    return {p + TurnAboutUp({-w / 2.0f, 0.0f, h / 2.0f}, angle), p + TurnAboutUp({w / 2.0f, 0.0f, h / 2.0f}, angle),
            p + TurnAboutUp({w / 2.0f, 0.0f, -h / 2.0f}, angle),
            p + TurnAboutUp({-w / 2.0f, 0.0f, -h / 2.0f}, angle)};
}

// From (0, 0, 1) to (1, 0, 0) about up gives 90, the reverse -90. The two directions need no
// normalising, but axis must have unit length or the angle is distorted.
float AngleSigned(Vector3 from, Vector3 to, Vector3 axis) {
    return std::atan2(Vector3::Dot(axis, Vector3::Cross(from, to)), Vector3::Dot(from, to)) * 57.29578f;
}

// Shifts by one turn at most before clamping: 370 becomes 10, 800 becomes 440.
float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return platform::Clamp(angle, min, max);
}

// checkAngle is the full width of the view: 90 allows 45 degrees to each side, and 45 allows 22,
// as the half is a whole number. At 0 or less, or 360 and more, direction is not tested.
bool IsInRange(const platform::Transform& tr, Vector3 pos, float checkDistance, int32_t checkAngle, bool forceY) {
    const Vector3 origin = tr.position();
    if (checkAngle > 0 && checkAngle < 360) {
        const float a = AngleSigned(Horizontal(tr.forward()), Horizontal(pos - origin), Vector3::Up());
        const int32_t half = checkAngle / 2;
        if (a < static_cast<float>(-half) || a > static_cast<float>(half)) return false;
    }
    Vector3 d = pos - origin;
    if (forceY) d.y = 0.0f;
    return d.Magnitude() <= checkDistance;
}

// range is the least dot product, 0.5 being 60 degrees for a level forward. The argument type
// picks the overload: 1.0f is a cosine, while 1 is one degree to each side.
bool FacingInRange(const platform::Transform& tr, Vector3 facePos, float range) {
    const Vector3 d = Horizontal(facePos - tr.position()).Normalized();
    return Vector3::Dot(tr.forward(), d) >= range;
}

bool FacingInRange(const platform::Transform& tr, Vector3 facePos, int32_t angle) {
    const Vector3 d = Horizontal(facePos - tr.position()).Normalized();
    return UnsignedAngle(Horizontal(tr.forward()), d) <= static_cast<float>(angle);
}

std::vector<Color> FlipHorizontal(const std::vector<Color>& pixels, int32_t width, int32_t height) {
    const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
    return Remap(pixels, width, height, "FlipHorizontal", [w](std::size_t i) {
        const std::size_t r = i / w, c = i % w;
        return r * w + (w - 1 - c);
    });
}

// In a grid 3 wide and 2 high, output 0 takes input 3, the start of the last row.
std::vector<Color> FlipVertical(const std::vector<Color>& pixels, int32_t width, int32_t height) {
    const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
    const std::size_t h = static_cast<std::size_t>(height < 0 ? 0 : height);
    return Remap(pixels, width, height, "FlipVertical", [w, h](std::size_t i) {
        const std::size_t r = i / w, c = i % w;
        return (h - 1 - r) * w + c;
    });
}

// The result is height wide and width high, so i is split by h. Rows 0 1 2 and 3 4 5 become 3 0,
// then 4 1, then 5 2.
std::vector<Color> RotateRight(const std::vector<Color>& pixels, int32_t width, int32_t height) {
    const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
    const std::size_t h = static_cast<std::size_t>(height < 0 ? 0 : height);
    return Remap(pixels, width, height, "RotateRight", [w, h](std::size_t i) {
        const std::size_t q = i / h, s = i % h;
        return (h - 1 - s) * w + q;
    });
}

// Rows 0 1 2 and 3 4 5 become 2 5, then 1 4, then 0 3.
std::vector<Color> RotateLeft(const std::vector<Color>& pixels, int32_t width, int32_t height) {
    const std::size_t w = static_cast<std::size_t>(width < 0 ? 0 : width);
    const std::size_t h = static_cast<std::size_t>(height < 0 ? 0 : height);
    return Remap(pixels, width, height, "RotateLeft", [w, h](std::size_t i) {
        const std::size_t q = i / h, s = i % h;
        return s * w + (w - 1 - q);
    });
}

// Reversing the whole list flips rows and columns at once, a half turn, which needs no sizes.
std::vector<Color> TurnUpsideDown(const std::vector<Color>& pixels, int32_t /*width*/, int32_t /*height*/) {
    return std::vector<Color>(pixels.rbegin(), pixels.rend());
}

bool EnDisableComponent(platform::Component* c, bool en) {
    if (!c) return false;
    c->SetEnabled(en);
    return true;
}

// Removes none entries in place, keeping the order of the rest, and returns the same list.
std::vector<platform::Variant>& CleanupList(std::vector<platform::Variant>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].IsNone()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return list;
}

}  // namespace nyxCommon::nyxUtil
