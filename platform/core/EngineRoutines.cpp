// Routines (resumed once per frame in the order they were started, each
// waiting in its own way) and delayed calls of a component's steps by name.

#include "platform/core/EngineRoutines.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // An empty routine is never recorded; the caller gets 0 instead of an id.
    if (!routine) return 0;
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextRoutine_++;
    rec->owner = &owner;
    // Kept for comparing addresses in StopRoutines; the component itself is reached through owner,
    // which can come back null.
    rec->ownerRaw = &owner;
    rec->handle = routine.Release();
    // The record lives on the heap, so this pointer stays good when routines_ grows, which the
    // first Resume can cause by starting more routines.
    RoutineRecord* r = rec.get();
    routines_.push_back(std::move(rec));
    ++owner.routineRecords_;
    RoutineHandle id = r->id;
    // The first stretch runs inside this call, so the routine may already be finished when the
    // caller receives its id.
    if (Resume(*r)) BeginWait(*r);
    return id;
}

// Runs the routine up to its next wait; false when it has finished or stopped.
bool Engine::Resume(RoutineRecord& r) {
    if (r.finished) return false;
    // While this is set, RequestStop only leaves a flag, because a coroutine frame must not be
    // destroyed while it executes.
    r.running = true;
    // Clears the previous wait so that BeginWait can't pick it up again.
    r.handle.promise().wait = RoutineWait{};
    r.handle.resume();
    r.running = false;
    // The stored exception is rethrown only to read its text. It then counts as a stop request, so
    // one failing routine ends without breaking the pass over the others.
    if (r.handle.promise().error) {
        try {
            std::rethrow_exception(r.handle.promise().error);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), r.owner.Get());
        } catch (...) {
            Log::Exception("A routine failed.", r.owner.Get());
        }
        r.handle.promise().error = nullptr;
        r.stopRequested = true;
    }
    if (r.stopRequested || r.handle.done()) {
        // Marked finished and unlinked before the frame goes, so destructors that run in destroy()
        // and call a stop method find this record already skipped.
        Finished(r);
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    return true;
}

// A finished routine lets go of the one waiting for it and of its own nested one.
void Engine::Finished(RoutineRecord& r) {
    r.finished = true;
    // ResumeRoutines takes an empty child link as the end of a Child wait, so clearing it lets the
    // parent go on at its next turn.
    if (r.parent && r.parent->child == &r) r.parent->child = nullptr;
    r.parent = nullptr;
    // The nested routine is only detached here, not stopped; StopRecord stops it first when both
    // should end.
    if (r.child) {
        r.child->parent = nullptr;
        r.child = nullptr;
    }
}

// Turns the wait the routine asked for into something ResumeRoutines can test. Durations become
// absolute times: 2 seconds asked for at time 10 give until = 12.
void Engine::BeginWait(RoutineRecord& r) {
    r.wait = std::move(r.handle.promise().wait);
    r.waitFrame = time_.frameCount;
    switch (r.wait.kind) {
        case RoutineWait::Kind::Seconds: r.wait.until = time_.time + r.wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: r.wait.until = time_.unscaledTime + r.wait.seconds; break;
        case RoutineWait::Kind::Child: {
            auto child = Routine::Handle::from_address(r.wait.child);
            auto rec = std::make_unique<RoutineRecord>();
            rec->id = nextRoutine_++;
            // The nested routine gets the same owner, so StopRoutines finds it without following
            // the child links.
            rec->owner = r.owner;
            rec->ownerRaw = r.ownerRaw;
            rec->handle = child;
            rec->parent = &r;
            RoutineRecord* c = rec.get();
            routines_.push_back(std::move(rec));
            if (Component* owner = c->owner.Get()) ++owner->routineRecords_;
            // Linked before the child runs: if it finishes at once, Finished clears this link
            // again. Linked afterwards, the parent would wait forever on a finished record.
            r.child = c;
            // The child runs at once, like any routine that starts.
            if (Resume(*c)) BeginWait(*c);
            break;
        }
        default: break;
    }
}

// The endOfFrame pass resumes only EndOfFrame waits, the other pass only the remaining kinds.
void Engine::ResumeRoutines(bool endOfFrame) {
    // The count is fixed first: routines started during the pass have already run their first
    // stretch and get their next turn in a later pass. Indexing stays valid while the vector
    // grows.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.finished) continue;
        if (!r.owner || r.owner->IsDestroying()) {
            RequestStop(r);  // none is mid-resume here, so it ends at once
            continue;
        }
        bool ready = false;
        switch (r.wait.kind) {
            case RoutineWait::Kind::None:
            // A wait begun in frame 7 ends in frame 8 at the earliest.
            case RoutineWait::Kind::NextFrame: ready = !endOfFrame && time_.frameCount > r.waitFrame; break;
            case RoutineWait::Kind::EndOfFrame: ready = endOfFrame; break;
            // The small tolerance absorbs rounding in the summed time. The frame test makes even a
            // wait of 0 seconds last until a later frame.
            case RoutineWait::Kind::Seconds: ready = !endOfFrame && time_.time + 1e-9 >= r.wait.until && time_.frameCount > r.waitFrame; break;
            case RoutineWait::Kind::RealSeconds:
                ready = !endOfFrame && time_.unscaledTime + 1e-9 >= r.wait.until && time_.frameCount > r.waitFrame;
                break;
            // The condition is called once in each normal pass until it returns true. There is no
            // frame test here.
            case RoutineWait::Kind::Until: ready = !endOfFrame && r.wait.condition && r.wait.condition(); break;
            // A wait without an operation counts as done.
            case RoutineWait::Kind::Async: ready = !endOfFrame && (!r.wait.operation || r.wait.operation->isDone()); break;
            case RoutineWait::Kind::Child: ready = !r.child && !endOfFrame; break;
        }
        if (!ready) continue;
        if (Resume(r)) BeginWait(r);
    }
}

// A routine that is running at the moment ends when it next waits (see Resume).
void Engine::RequestStop(RoutineRecord& r) {
    r.stopRequested = true;
    if (r.running) return;
    Finished(r);
    if (r.handle) r.handle.destroy();
    r.handle = {};
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id != handle || r->finished) continue;
        StopRecord(*r);
    }
}

// The nested routines it waits on are part of it.
void Engine::StopRecord(RoutineRecord& r) {
    // Innermost first: as each nested routine finishes it clears the link in its parent.
    if (r.child) StopRecord(*r.child);
    RequestStop(r);
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        // Nested routines carry the same ownerRaw, so each is met in this loop and StopRecord
        // isn't needed.
        if (r->ownerRaw != &owner || r->finished) continue;
        RequestStop(*r);
    }
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& r : routines_) {
        // Finished records may still be in the list, so finding the id is not enough.
        if (r->id == handle) return !r->finished;
    }
    return false;
}

// ---- delayed calls ----

void Engine::AddDelayedCall(Component& owner, std::string step, double delay, double rate, bool repeat) {
    // The name is resolved when the call is scheduled; an unknown step is logged and nothing is
    // queued.
    const StepInfo* info = owner.GetType().FindStep(step);
    if (!info) {
        Log::Error("Trying to Invoke method: " + owner.GetType().shortName + "." + step + " couldn't be called.", &owner);
        return;
    }
    auto d = std::make_unique<DelayedCall>();
    d->owner = &owner;
    d->ownerRaw = &owner;
    d->step = std::move(step);
    d->info = info;
    // A negative delay counts as 0. A delay of 1.5 at time 5 falls due at 6.5.
    d->at = time_.time + (delay > 0 ? delay : 0);
    d->rate = rate;
    d->repeat = repeat;
    delayed_.push_back(std::move(d));
    ++owner.delayedCalls_;
}

void Engine::CancelDelayedCalls(const Component& owner, std::string_view step) {
    for (auto& d : delayed_) {
        // Entries are only marked, not erased, so a step may cancel calls while DelayedCallPhase
        // walks the list. An empty name matches all steps of the owner.
        if (d->ownerRaw == &owner && (step.empty() || d->step == step)) d->cancelled = true;
    }
}

bool Engine::HasDelayedCall(const Component& owner, std::string_view step) const {
    for (const auto& d : delayed_) {
        if (!d->cancelled && d->ownerRaw == &owner && (step.empty() || d->step == step)) return true;
    }
    return false;
}

void Engine::DelayedCallPhase() {
    // Calls added by a step during this phase wait for the next one, even with no delay.
    std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall* d = delayed_[i].get();
        if (d->cancelled) continue;
        Component* c = d->owner.Get();
        if (!c || c->IsDestroying()) {  // destroyed: no longer stepped
            d->cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < d->at) continue;
        if (d->repeat) {
            // Counted from the due time, not from now, so late frames don't add up: due at 2.0
            // with rate 0.5 and run at 2.1, the next is due at 2.5. Without a positive rate it
            // moves on by one frame's time.
            d->at += d->rate > 0 ? d->rate : time_.deltaTime;
        } else {
            d->cancelled = true;
        }
        // Runs after the entry is rescheduled or cancelled, so the step can cancel its own repeat,
        // and HasDelayedCall no longer counts a single call that is now running.
        Guard(*c, [&] { d->info->invoke(*c); });
    }
}

}  // namespace platform
