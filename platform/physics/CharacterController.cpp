#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kGroundProbe = 0.01f;  // ground this close below still counts as touched
constexpr float kCeilingNormal = -0.1f;
constexpr float kMinSkin = 0.001f;

enum class Pass { Up, Side, Down };

double StepTime(const Engine& e) {
    const Time& t = e.time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}

}  // namespace

Vector3 CharacterController::worldCenter() const { return transform().TransformPoint(center); }

float CharacterController::worldRadius() const {
    const Vector3 s = transform().lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CharacterController::worldHeight() const {
    return std::max(std::fabs(height) * std::fabs(transform().lossyScale().y), 2 * worldRadius());
}

Bounds CharacterController::bounds() const {
    const float r = worldRadius();
    return {worldCenter(), {r, worldHeight() * 0.5f, r}};
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    const double dt = StepTime(engine());
    Transform& t = transform();
    const bool wasGrounded = isGrounded();
    flags_ = CollisionFlags::None;
    velocity_ = {};
    if (!isActiveAndEnabled()) return flags_;
    PhysicsWorld* world = engine().GetService<PhysicsWorld>();
    if (!world || !world->PrepareController(*this)) {
        // Nothing to collide with: the motion is free.
        t.SetPosition(t.position() + motion);
        if (dt > 0) velocity_ = motion / static_cast<float>(dt);
        return flags_;
    }

    const float skin = std::clamp(skinWidth, kMinSkin, std::max(kMinSkin, worldRadius() * 0.5f));
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.9f) * kDeg2Rad);
    auto classify = [cosLimit](Vector3 n) {
        if (n.y >= cosLimit - 1e-4f) return CollisionFlags::Below;
        if (n.y <= kCeilingNormal) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    };
    const float footAtStart = worldCenter().y - worldHeight() * 0.5f;
    // The sweep gives the normal at the point touched, which on an edge
    // leans over; the face under that point tells a step from a slope. An
    // edge counts only within the step height above the feet.
    auto walkable = [&](const PhysicsWorld::SweepHit& hit) {
        if (classify(hit.normal) == CollisionFlags::Below) return true;
        if (hit.normal.y <= 0.05f) return false;
        if (hit.point.y > footAtStart + std::max(stepOffset, 0.0f) + skin) return false;
        const Vector3 nudge = Vector3(-hit.normal.x, 0, -hit.normal.z).Normalized() * 0.01f;
        const Vector3 from = hit.point + nudge + Vector3(0, 0.05f, 0);
        auto n = world->SurfaceNormal(*this, from, from - Vector3(0, 0.1f, 0));
        return n && classify(*n) == CollisionFlags::Below;
    };

    // One pass of collide-and-slide: sweep, stop the skin short of the
    // surface (measured along its normal), slide what is left along it, a
    // few times at most.
    auto slide = [&](Vector3 pos, Vector3 delta, Pass pass, CollisionFlags& flags, bool& blocked) {
        Vector3 remaining = delta;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = remaining.Magnitude();
            if (len < 1e-6f) break;
            const Vector3 dir = remaining / len;
            const float reach = len + 2 * skin + (pass == Pass::Down ? kGroundProbe : 0.0f);
            auto hit = world->SweepController(*this, pos, pos + dir * reach);
            if (!hit) {
                pos += remaining;
                break;
            }
            blocked = true;
            const float facing = std::max(-Vector3::Dot(dir, hit->normal), 0.05f);
            float travel = std::clamp(hit->distance - skin / facing, 0.0f, len);
            CollisionFlags kind = classify(hit->normal);
            if (pass == Pass::Down && kind != CollisionFlags::Below && walkable(*hit)) kind = CollisionFlags::Below;
            // Standing closer than the skin (landed over an edge): rise back to it.
            if (pass == Pass::Down && kind == CollisionFlags::Below) travel = std::clamp(hit->distance - skin, -skin, len);
            pos += dir * travel;
            flags = flags | kind;
            if (pass == Pass::Up) break;
            if (pass == Pass::Down && kind == CollisionFlags::Below) break;  // standing
            Vector3 plane = hit->normal;
            if (pass == Pass::Side && kind != CollisionFlags::Below) {
                // Walls and steep slopes stop the sideways part only: no riding up them.
                plane = Vector3(plane.x, 0, plane.z).Normalized();
                if (plane.SqrMagnitude() == 0) break;
            }
            Vector3 rest = dir * (len - travel);
            rest -= plane * Vector3::Dot(rest, plane);
            if (Vector3::Dot(rest, delta) <= 0) break;
            remaining = rest;
        }
        return pos;
    };

    const Vector3 origin = worldCenter();
    const Vector3 start = world->Depenetrate(*this, origin);
    const Vector3 sideways(motion.x, 0, motion.z);
    const bool movesSideways = sideways.SqrMagnitude() > 1e-12f;
    const float rise = std::max(motion.y, 0.0f);

    // Up by the rise and the step height, across, then down again by the
    // fall and whatever of the step was climbed.
    struct Walk {
        Vector3 pos;
        CollisionFlags flags = CollisionFlags::None;
        bool sideBlocked = false;
    };
    auto walk = [&](float step) {
        Walk w;
        bool ignored = false;
        w.pos = start;
        if (rise + step > 0) w.pos = slide(w.pos, {0, rise + step, 0}, Pass::Up, w.flags, ignored);
        const float climbed = std::max(0.0f, w.pos.y - start.y - rise);
        if (movesSideways) w.pos = slide(w.pos, sideways, Pass::Side, w.flags, w.sideBlocked);
        const float fall = std::max(-motion.y, 0.0f) + climbed;
        if (fall > 0) w.pos = slide(w.pos, {0, -fall, 0}, Pass::Down, w.flags, ignored);
        return w;
    };
    // Walk plainly; only when something is in the way try stepping over it.
    // The step is kept when it ends on walkable ground further on, unless it
    // was stopped as well without climbing anything.
    Walk result = walk(0);
    const float step = (wasGrounded && movesSideways) ? std::max(stepOffset, 0.0f) : 0.0f;
    if (step > 0 && result.sideBlocked) {
        const Walk stepped = walk(step);
        auto progress = [&](const Walk& w) { return Vector3::Dot(Vector3(w.pos.x - start.x, 0, w.pos.z - start.z), sideways); };
        const bool climbed = stepped.pos.y > start.y + 0.01f;
        if (HasFlag(stepped.flags, CollisionFlags::Below) && progress(stepped) > progress(result) + 1e-6f &&
            (climbed || !stepped.sideBlocked)) {
            result = stepped;
        }
    }
    Vector3 pos = result.pos;
    CollisionFlags flags = result.flags;

    // Walking down a slope or a stair: stay on the ground within the step height.
    if (!HasFlag(flags, CollisionFlags::Below) && wasGrounded && movesSideways && motion.y <= 0 && stepOffset > 0) {
        auto hit = world->SweepController(*this, pos, pos - Vector3(0, stepOffset + skin + kGroundProbe, 0));
        if (hit && walkable(*hit)) {
            pos.y -= std::clamp(hit->distance - skin, 0.0f, stepOffset);
            flags = flags | CollisionFlags::Below;
        }
    }

    const Vector3 moved = pos - origin;
    t.SetPosition(t.position() + moved);
    world->ControllerMoved(*this);
    flags_ = flags;
    if (dt > 0) velocity_ = moved / static_cast<float>(dt);
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = static_cast<float>(StepTime(engine()));
    const PhysicsWorld* world = engine().GetService<PhysicsWorld>();
    const float g = world ? world->gravity().y : -9.81f;
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace platform
