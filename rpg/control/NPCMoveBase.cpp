#include "rpg/control/NPCMoveBase.h"

#include <algorithm>
#include <cmath>

namespace nyxGame {

using platform::Vector3;

bool NPCMoveBase::MoveTo(Vector3, float, float) { return false; }

void NPCMoveBase::FaceDirection(Vector3, float) {}

void NPCMoveBase::FaceDirectionNoStop(Vector3 direction, float turnSpeed) { FaceDirection(direction, turnSpeed); }

void NPCMoveBase::UpdateVelocity(Vector3) {}

Vector3 TurnTowards(Vector3 from, Vector3 to, float maxRadians) {
    constexpr float kNoLength = 1e-6f;
    const float lf = from.Magnitude();
    const float lt = to.Magnitude();
    if (lf < kNoLength || lt < kNoLength) return from;
    const Vector3 a = from / lf;
    const Vector3 b = to / lt;
    const float cosAngle = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    if (angle <= std::max(maxRadians, 0.0f)) return b * lf;
    // The axis of the turn; opposite directions turn about the vertical,
    // or about x for a vertical direction.
    Vector3 axis = Vector3::Cross(a, b);
    if (axis.SqrMagnitude() < kNoLength * kNoLength) {
        axis = Vector3::Cross(a, Vector3::Up());
        if (axis.SqrMagnitude() < kNoLength * kNoLength) axis = Vector3::Right();
        axis = Vector3::Cross(axis, a);
    }
    axis = axis.Normalized();
    // Rodrigues' rotation of a unit vector about a unit axis perpendicular to it.
    const Vector3 side = Vector3::Cross(axis, a);
    const Vector3 turned = a * std::cos(maxRadians) + side * std::sin(maxRadians);
    return turned.Normalized() * lf;
}

}  // namespace nyxGame
