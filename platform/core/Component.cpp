/*
 * Forwards a component's requests to the engine that its object belongs to: switching on and off,
 * routines and delayed calls by step name. The engine is reached through owner_, so apart from
 * ToString, SetEnabled and isActiveAndEnabled these methods need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::objectName() const { return owner_->name(); }

std::string Component::ToString() const {
    const TypeInfo& t = GetType();
    return (owner_ ? owner_->name() : std::string()) + " (" + (t.fullName.empty() ? std::string("Component") : t.fullName) + ")";
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before OnCreated has run, or on a blueprint, only the flag changes. Engine::FinishCreation
    // reads it later and enables the component then if it is still on.
    if (!created_ || !owner_ || owner_->isBlueprint()) return;
    if (on) {
        if (owner_->activeInHierarchy()) engine().CallEnabled(*this);
    } else {
        // No check for an active object is needed here: CallDisabled returns unless OnEnabledStep
        // has run without its counterpart.
        engine().CallDisabled(*this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { engine().StopRoutine(handle); }
void Component::StopAllRoutines() { engine().StopRoutines(*this); }

void Component::Invoke(std::string_view step, float delay) {
    engine().AddDelayedCall(*this, std::string(step), WidenAsWritten(delay), 0, false);
}
void Component::InvokeRepeating(std::string_view step, float delay, float rate) {
    engine().AddDelayedCall(*this, std::string(step), WidenAsWritten(delay), WidenAsWritten(rate), true);
}
void Component::CancelInvoke(std::string_view step) { engine().CancelDelayedCalls(*this, step); }
void Component::CancelInvoke() { engine().CancelDelayedCalls(*this, {}); }
bool Component::IsInvoking(std::string_view step) const { return engine().HasDelayedCall(*this, step); }
bool Component::IsInvoking() const { return engine().HasDelayedCall(*this, {}); }

}  // namespace platform
