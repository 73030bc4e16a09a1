/*
 * Holds the out-of-line part of the number blocks: the shared random source, the clock readings,
 * the samplers for random points and the spring. The samplers draw through Rng, while
 * SmoothDampShape::Step collects its operands, takes the frame time from Read and passes them to
 * SmoothDampStep. Rng and Read look up the current engine on each call, so nothing here keeps a
 * pointer to it.
 */
#include "blocks/NumberBlocks.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "cirq/nyxVar.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {
namespace numbers {

using platform::LogType;

platform::Random& Rng() {
    if (platform::Engine* e = platform::Engine::Current()) return e->random();
    // Built on the first draw without an engine and kept afterwards, so later draws continue its
    // sequence.
    static platform::Random fallback;
    return fallback;
}

float Read(Clock clock) {
    platform::Engine* e = platform::Engine::Current();
    if (!e) return 0.0f;
    const platform::Time& t = e->time();
    switch (clock) {
        case Clock::Time: return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
        case Clock::DeltaTime: return static_cast<float>(t.deltaTime);
        case Clock::FixedDeltaTime: return static_cast<float>(t.fixedDeltaTime);
        case Clock::FixedTime: return static_cast<float>(t.fixedTime);
    }
    return 0.0f;
}

BlockReturn CannotProcess(nyxBlock& self) {
    self.Log(LogType::Error, "Could not process the values.");
    return BlockReturn::Error;
}

void WarnDivisionByZero(nyxBlock& self) { self.Log(LogType::Warning, "Division by zero."); }

platform::Vector2 InUnitCircle() {
    platform::Random& rng = Rng();
    // Rejecting points outside the circle keeps the density even; about 79 % of the draws pass.
    while (true) {
        const platform::Vector2 p(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

platform::Vector3 InUnitSphere() {
    platform::Random& rng = Rng();
    while (true) {
        const platform::Vector3 p(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

platform::Vector3 OnUnitSphere() {
    while (true) {
        const platform::Vector3 p = InUnitSphere();
        const float m = p.Magnitude();
        // Points near the centre have no usable direction.
        if (m > 1e-4f) return p / m;
    }
}

namespace {

struct SpringStep {
    float output;
    float velocity;
};

// A critically damped spring, with k approximating exp(-x). From 0 towards 10 at rest, smoothTime
// 1 and dt 0.1 give x = 0.2, k = 0.819, output 0.17 and velocity 3.28.
SpringStep SmoothDampStep(float current, float target, float velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; goal then lies short of the target, which is why the
    // overshoot test uses target.
    const float change = Clamp3(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float output = goal + (change + temp) * k;
    // The step would pass the target: stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return {output, velocity};
}

}  // namespace

BlockReturn SmoothDampShape::Step(bool angle) {
    try {
        const float current = a->RunAndGetFloat();
        float target = b->RunAndGetFloat();
        const float smoothTime = d->RunAndGetFloat();
        const float maxSpeed = e->RunAndGetFloat();
        nyxVar* v = c->RunAndGetVariable();
        if (!v) {
            Log(LogType::Error, "The velocity variable could not be found.");
            return BlockReturn::Error;
        }
        if (v->type != VariableType::Float) {
            Log(LogType::Error, "The velocity variable does not hold a Float value.");
            return BlockReturn::Error;
        }
        // From 350 towards 10 the target becomes 370, so the spring turns 20 degrees up instead of
        // 340 down.
        if (angle) target = current + DeltaAngle(current, target);
        const SpringStep s =
            SmoothDampStep(current, target, v->floatValue, smoothTime, maxSpeed, Read(Clock::DeltaTime));
        value = s.output;
        // The next run reads this velocity back; without it each step would start from rest.
        v->SetFloat(s.velocity);
        return BlockReturn::OK;
    } catch (const std::exception& ex) {
        return LogCaught(ex);
    }
}

}  // namespace numbers

void registerNumberBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(NumberFamily, r); }

}  // namespace nyxCirqKit
