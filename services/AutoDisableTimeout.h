#pragma once
// Switches its object off a set time after it is switched on, once: the
// component then removes itself, so a later switch-on does not time out again.

#include "platform/core/Component.h"

namespace nyxGame {

class AutoDisableTimeout : public platform::Component {
    NYX_CLASS(AutoDisableTimeout, platform::Component)
public:
    float timeout = 1;     // seconds
    float startTime = 0;   // game time at which the object goes off

    void OnEnabledStep() override;
    void LateFrameStep() override;
};

}  // namespace nyxGame
