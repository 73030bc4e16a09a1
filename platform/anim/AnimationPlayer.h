#pragma once
// The common base of the components that pose bones from clips (the clip
// player and the state-machine animator): while switched on it takes part
// in the animation phase of the frame, keeps the skeleton it binds clips
// to, and calls the clips' events on its object's components.

#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Component.h"

namespace platform {

struct StepInfo;
struct ReceiverInfo;

class AnimationPlayer : public Component {
    NYX_CLASS(AnimationPlayer, Component)
public:
    void OnEnabledStep() override;
    void OnDisabledStep() override;

    // Binds the clips' bone paths again from scratch, for when the objects
    // below were changed after the first frame.
    void Rebind();
    Skeleton& skeleton();

protected:
    friend class AnimationSystem;
    // Advances by `dt` seconds, poses the bones and delivers the events passed.
    virtual void Evaluate(float dt) = 0;

    // Notes the events of `clip` that the playback passed in moving from
    // `from` to `to` (played times); `fresh` also takes those right at
    // `from`, for the first step after a start.
    void NoteEvents(const AnimationClip& clip, double from, double to, bool fresh, WrapMode mode);
    // Calls the noted events in the order noted.
    void DeliverEvents();

private:
    struct EventTarget {
        Ref<Component> component;
        const StepInfo* step = nullptr;
        const ReceiverInfo* receiver = nullptr;
        bool misfitReported = false;
    };
    struct EventTargets {
        std::string name;
        uint64_t revision = 0;
        std::vector<EventTarget> targets;
    };
    EventTargets& TargetsOf(const std::string& functionName);

    Skeleton skeleton_;
    bool bound_ = false;
    std::vector<std::shared_ptr<AnimationEvent>> noted_;
    std::vector<EventTargets> targets_;
};

}  // namespace platform
