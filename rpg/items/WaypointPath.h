#pragma once
// An ordered route of points stored relative to the path's object, which
// non-player characters patrol and spawn points hand to what they create.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nyxGame {

class WaypointPath;

class Waypoint : public platform::Reflected {
    NYX_CLASS(Waypoint, platform::Reflected)
public:
    Waypoint() = default;
    explicit Waypoint(platform::Vector3 local) : localPosition(local) {}

    platform::Vector3 localPosition{};
    platform::Quaternion rotation{};
    // The world position fixed when the path was created.
    platform::Vector3 position{};

    void Init(const WaypointPath& path);
};

using WaypointPtr = std::shared_ptr<Waypoint>;

class WaypointPath : public platform::Component {
    NYX_CLASS(WaypointPath, platform::Component)
public:
    std::vector<WaypointPtr> points;
    platform::Ref<platform::SceneObject> _tr;

    // None outside the list.
    Waypoint* operator[](int32_t index) const;
    int32_t Length() const { return static_cast<int32_t>(points.size()); }
    // The path's current position plus the point's offset; the path's own
    // position for an index outside the list.
    platform::Vector3 GetPointPosition(int32_t index) const;

    void OnCreated() override;
};

}  // namespace nyxGame
