#pragma once
// Has its actor use each skill it knows once, in the order it learned them,
// each at the target of the same place in `targets`: the target is selected
// and the skill queued; the next follows `waitTime` seconds after the actor
// has finished the one before.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace murkhall {

class SkillCaster final : public platform::Component {
    NYX_CLASS(SkillCaster, platform::Component)
public:
    std::vector<platform::Ref<platform::SceneObject>> targets;
    float waitTime = 1.0f;

    // Skills queued so far.
    int32_t used() const { return next_; }

    void FrameStep() override;

private:
    int32_t next_ = 0;
    float waitLeft_ = 0;
};

}  // namespace murkhall
