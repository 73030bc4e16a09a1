/*
 * Ties a player to the engine's animation pass and turns passed clip events into calls on the
 * components of its object. NoteEvents only collects events in noted_ and DeliverEvents calls them
 * afterwards, so a receiver does not run in the middle of posing. Whom an event reaches is kept
 * per function name in targets_ and looked up again when the scene's structure revision has moved
 * on.
 */
#include "platform/anim/AnimationPlayer.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"

namespace platform {

void AnimationPlayer::OnEnabledStep() { AnimationSystem::Of(engine()).Add(*this); }

void AnimationPlayer::OnDisabledStep() {
    // Asks for the service without creating one, unlike Of: a player being switched off has no
    // need of a new one.
    if (auto* system = engine().GetService<AnimationSystem>()) system->Remove(*this);
}

// Only lowers the flag; the skeleton is reset at the next call of skeleton().
void AnimationPlayer::Rebind() { bound_ = false; }

Skeleton& AnimationPlayer::skeleton() {
    if (!bound_) {
        skeleton_.Reset(owner());
        bound_ = true;
    }
    return skeleton_;
}

void AnimationPlayer::NoteEvents(const AnimationClip& clip, double from, double to, bool fresh, WrapMode mode) {
    if (clip.events.empty()) return;
    const double length = clip.length();
    // Where a fresh start stands in the clip: the end itself when it starts
    // there (a reversed clip), not the start of the next pass.
    const double start = from >= 0 && from <= length ? from : WrapClipTime(from, length, mode);
    for (const auto& e : clip.events) {
        if (!e) continue;
        int n = CountEventPasses(e->time, length, mode, from, to);
        // CountEventPasses leaves out the moment `from` itself, so an event at 0 would be missed
        // by a clip starting at 0. The small tolerance takes up rounding between float event times
        // and double play times.
        if (fresh && std::fabs(e->time - start) <= 1e-6) ++n;
        for (int i = 0; i < n; ++i) noted_.push_back(e);
    }
}

// The reference points into targets_, so it holds only until a call with a new name makes the
// vector grow.
AnimationPlayer::EventTargets& AnimationPlayer::TargetsOf(const std::string& functionName) {
    const uint64_t revision = SceneObject::structureRevision();
    EventTargets* entry = nullptr;
    for (EventTargets& t : targets_) {
        if (t.name == functionName) {
            entry = &t;
            break;
        }
    }
    if (!entry) {
        targets_.push_back({functionName, 0, {}});
        entry = &targets_.back();
    }
    // A component added anywhere may be a new receiver here: look again.
    if (entry->revision != revision) {
        entry->revision = revision;
        entry->targets.clear();
        for (const auto& c : gameObject().components()) {
            const TypeInfo& type = c->GetType();
            EventTarget t;
            t.component = c.get();
            t.step = type.FindStep(functionName);
            if (!t.step) t.receiver = type.FindReceiver(functionName);
            if (t.step || t.receiver) entry->targets.push_back(std::move(t));
        }
    }
    return *entry;
}

void AnimationPlayer::DeliverEvents() {
    if (noted_.empty()) return;
    Ref<Component> self(this);
    // Taken out first: a receiver may play clips, whose events wait for the next frame.
    std::vector<std::shared_ptr<AnimationEvent>> events;
    events.swap(noted_);
    for (const auto& e : events) {
        // Events still waiting when the object goes inactive are dropped, not kept for later.
        if (!self || !gameObject().activeInHierarchy()) break;
        EventTargets& entry = TargetsOf(e->functionName);
        for (std::size_t i = 0; i < entry.targets.size(); ++i) {
            EventTarget& t = entry.targets[i];
            // An earlier call in this loop may have destroyed a component found by the lookup, so
            // each is checked just before its turn.
            Component* c = t.component.Get();
            if (!c || c->IsDestroying()) continue;
            if (t.step) {
                engine().Guard(*c, [&] { t.step->invoke(*c); });
            } else {
                bool fit = true;
                engine().Guard(*c, [&] { fit = t.receiver->invoke(*c, e->parameter); });
                // Told once per component; the flag lives in the looked-up entry, so a new lookup
                // allows one more report.
                if (!fit && !t.misfitReported) {
                    t.misfitReported = true;
                    const TypeInfo* at = e->parameter.Type();
                    Log::Error("The animation event " + e->functionName + " reached " + c->GetType().fullName +
                                   ", whose receiver does not take an argument of type " +
                                   (at ? at->fullName : std::string("null")),
                               c);
                }
            }
            // The entry belongs to this player, so the loop condition must not read it once the
            // player is gone.
            if (!self) break;
        }
    }
    if (!self) return;  // a receiver destroyed this player
    events.clear();
    // Skipped when a receiver has noted new events meanwhile, as the swap would lose them.
    if (noted_.empty()) noted_.swap(events);  // keep the capacity
}

}  // namespace platform
