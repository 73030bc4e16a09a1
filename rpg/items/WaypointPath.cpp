/*
 * Turns waypoints stored relative to a path into world positions: Init fixes one at creation,
 * whereas GetPointPosition follows the path as it moves.
 */
#include "rpg/items/WaypointPath.h"

#include "platform/core/SceneObject.h"

namespace nyxGame {

// Only the path's position is added, not its rotation: a path at (10, 0, 0) and an offset of (2,
// 0, 1) give (12, 0, 1).
void Waypoint::Init(const WaypointPath& path) { position = path.transform().position() + localPosition; }

Waypoint* WaypointPath::operator[](int32_t index) const {
    if (index < 0 || index >= Length()) return nullptr;
    return points[static_cast<std::size_t>(index)].get();
}

platform::Vector3 WaypointPath::GetPointPosition(int32_t index) const {
    const platform::Vector3 origin = transform().position();
    const Waypoint* p = (*this)[index];
    // An empty entry inside the list falls back to the origin too.
    return p ? origin + p->localPosition : origin;
}

void WaypointPath::OnCreated() {
    _tr = &gameObject();
    for (const WaypointPtr& p : points) {
        if (p) p->Init(*this);
    }
}

}  // namespace nyxGame
