#pragma once
// Fights for a player with no hands on the controls: every `waitTime`
// seconds, while its actor is neither dead nor busy with a skill, it keeps
// (or picks) the nearest living non-player character within `reach` as its
// target and queues its first known skill at it.

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Collider;
}  // namespace platform

namespace nyxGame {
class CharacterControllerBase;
}  // namespace nyxGame

namespace murkhall {

class PlayerStandIn final : public platform::Component {
    NYX_CLASS(PlayerStandIn, platform::Component)
public:
    float reach = 3;
    float waitTime = 0.8f;

    // Skills queued so far.
    int32_t used() const { return used_; }

    void FrameStep() override;

private:
    nyxGame::CharacterControllerBase* NearestFoe();

    int32_t used_ = 0;
    float waitLeft_ = 0;
    // Reused by every search.
    std::array<platform::Ref<platform::Collider>, 16> hits_{};
};

}  // namespace murkhall
