/*
 * Turns and moves 3D vectors, steps a spring, and writes single components into variables for the
 * blocks declared in the header. Slerp and RotateTowards split their inputs into unit directions
 * and lengths, let Turn swing the direction, and change the length separately. Step and the two
 * setters first fetch the variable behind a field and return an error without one; they then read
 * their inputs and write the result back, so the variable carries state from one run to the next.
 */
#include "blocks/VectorBlocks.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "cirq/nyxVar.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {
namespace vectors {

using platform::LogType;

namespace {

// Slerp and RotateTowards divide by the lengths, so a vector shorter than this takes the
// straight-line path instead.
constexpr float kNoLength = 1e-5f;

float FrameTime() {
    platform::Engine* e = platform::Engine::Current();
    return e ? static_cast<float>(e->time().deltaTime) : 0.0f;
}

// Any unit vector at a right angle to the unit vector `d`.
Vector3 Perpendicular(Vector3 d) {
    Vector3 p = Vector3::Cross(d, Vector3::Up());
    // A vector along the up axis has a zero cross product with it, as (0, 1, 0) does; the right
    // axis then gives (0, 0, -1).
    if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(d, Vector3::Right());
    return p.Normalized();
}

// The unit vector `from` turned by `radians` in the plane it shares with the
// unit vector `to`, towards `to`.
Vector3 Turn(Vector3 from, Vector3 to, float radians) {
    // Taking away the part along `from` leaves the part at a right angle to it: (1, 0, 0) and
    // (0.6, 0.8, 0) give (0, 0.8, 0).
    Vector3 side = to - from * Vector3::Dot(from, to);
    const float length = side.Magnitude();
    if (length < 1e-6f) {
        // Same direction: nothing to turn. Opposite: every plane serves.
        if (Vector3::Dot(from, to) > 0.0f) return from;
        side = Perpendicular(from);
    } else {
        side = side / length;
    }
    return from * std::cos(radians) + side * std::sin(radians);
}

// Rounding can push the product just past 1, where acos gives NaN; hence the clamp.
float AngleOfUnits(Vector3 a, Vector3 b) { return std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f)); }

float MoveLength(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    // A vector without length has no direction to turn.
    if (la < kNoLength || lb < kNoLength) return Lerp(a, b, t);
    const Vector3 da = a / la;
    const Vector3 db = b / lb;
    // Half way from (1, 0, 0) to (0, 3, 0) this turns 45 degrees and scales to length 2.
    return Turn(da, db, AngleOfUnits(da, db) * t) * (la + (lb - la) * t);
}

Vector3 RotateTowards(Vector3 a, Vector3 b, float maxRadians, float maxLengthDelta) {
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    if (la < kNoLength || lb < kNoLength) return MoveTowards(a, b, maxLengthDelta);
    const Vector3 da = a / la;
    const Vector3 db = b / lb;
    const float angle = AngleOfUnits(da, db);
    // The check stops the turn at `db` instead of swinging past it.
    const Vector3 direction = angle <= maxRadians ? db : Turn(da, db, maxRadians);
    return direction * MoveLength(la, lb, maxLengthDelta);
}

nyxVar* SetComponentShape::Target() {
    nyxVar* v = target->RunAndGetVariable();
    if (!v) Log(LogType::Error, kNoTargetVariable);
    return v;
}

BlockReturn SmoothDampShape::Step() {
    try {
        nyxVar* v = c->RunAndGetVariable();
        if (!v) {
            Log(LogType::Error, kNoTargetVariable);
            return BlockReturn::Error;
        }
        if (v->type != VariableType::Vector3) {
            v->type = VariableType::Vector3;
            v->vect3Value = Vector3();
        }
        const Vector3 current = a->RunAndGetVector3();
        const Vector3 goalPoint = b->RunAndGetVector3();
        float smoothTime = d->RunAndGetFloat();
        float maxSpeed = std::numeric_limits<float>::infinity();
        float dt = FrameTime();
        if (e) {
            maxSpeed = e->RunAndGetFloat();
            if (f) dt = f->RunAndGetFloat();
        }

        // Keeps omega finite: a smooth time of 0 becomes 0.0001 and omega 20000.
        smoothTime = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * dt;
        // Approximates exp(-x): for x = 1 it gives 1 / 2.715, about 0.368.
        const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        // The speed limit works by shortening the distance to cover; an infinite limit leaves it
        // as it is.
        const Vector3 change = ClampMagnitude(current - goalPoint, maxSpeed * smoothTime);
        const Vector3 goal = current - change;
        Vector3& velocity = v->vect3Value;
        // Needs the old velocity, so it comes before the next line overwrites it in the variable.
        const Vector3 temp = (velocity + change * omega) * dt;
        velocity = (velocity - temp * omega) * k;
        Vector3 output = goal + (change + temp) * k;
        // The step passed the target: stop on it.
        if (Vector3::Dot(goalPoint - current, output - goalPoint) > 0.0f) {
            output = goalPoint;
            velocity = Vector3();
        }
        value = output;
        return BlockReturn::OK;
    } catch (const std::exception& ex) {
        return LogCaught(ex);
    }
}

}  // namespace vectors

BlockReturn Vector2_XYSet_nyxBlock::Run(BlockReturn) {
    nyxVar* v = Target();
    if (!v) return BlockReturn::Error;
    // A Vector3 keeps its type and its z: only x or y changes.
    if (v->type == VariableType::Vector3) {
        platform::Vector3 p = v->vect3Value;
        const float x = val->RunAndGetFloat();
        if (axis == nyxAxisV2::X) p.x = x;
        else if (axis == nyxAxisV2::Y) p.y = x;
        v->vect3Value = p;
        return BlockReturn::OK;
    }
    platform::Vector2 p = v->type == VariableType::Vector2 ? v->vect2Value : platform::Vector2();
    const float x = val->RunAndGetFloat();
    if (axis == nyxAxisV2::X) p.x = x;
    else if (axis == nyxAxisV2::Y) p.y = x;
    // The type changes only after `val` has run, so an exception there leaves the variable
    // untouched by this block.
    v->type = VariableType::Vector2;
    v->vect2Value = p;
    return BlockReturn::OK;
}

BlockReturn Vector3_XYZSet_nyxBlock::Run(BlockReturn) {
    nyxVar* v = Target();
    if (!v) return BlockReturn::Error;
    platform::Vector3 p;
    if (v->type == VariableType::Vector3) p = v->vect3Value;
    else if (v->type == VariableType::Vector2) p = platform::Vector3(v->vect2Value.x, v->vect2Value.y, 0.0f);
    const float x = val->RunAndGetFloat();
    switch (axis) {
        case nyxAxisV3::X: p.x = x; break;
        case nyxAxisV3::Y: p.y = x; break;
        case nyxAxisV3::Z: p.z = x; break;
        default: break;
    }
    // Written even for an axis outside the enumeration, which changes no component but still makes
    // the variable a Vector3.
    v->type = VariableType::Vector3;
    v->vect3Value = p;
    return BlockReturn::OK;
}

void registerVectorBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(VectorFamily, r); }

}  // namespace nyxCirqKit
