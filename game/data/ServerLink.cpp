/*
 * Keeps the handles of routines started on a component held by a weak reference, so that the
 * destructor can stop them if that component still exists.
 */
#include "game/data/ServerLink.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace murkhall::data {

OwnedRoutines::~OwnedRoutines() {
    platform::Component* owner = owner_.Get();
    if (!owner) return;
    for (platform::RoutineHandle h : started_) owner->StopRoutine(h);
}

bool OwnedRoutines::Start(platform::Routine routine) {
    platform::Component* owner = owner_.Get();
    if (!owner) return false;
    platform::Engine& engine = owner->engine();
    // Handles of finished routines are dropped at each start, so the list does not grow with every
    // exchange.
    std::erase_if(started_, [&](platform::RoutineHandle h) { return !engine.IsRoutineRunning(h); });
    const platform::RoutineHandle h = owner->StartRoutine(std::move(routine));
    if (h != 0 && engine.IsRoutineRunning(h)) started_.push_back(h);
    return true;
}

}  // namespace murkhall::data
