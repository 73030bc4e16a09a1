#pragma once
// Puts an animator into a named state every time its own object is switched
// on (a door that always opens with its opening clip, a torch that starts
// flickering). The name is turned into the animator's hash once, at creation.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace nyxGame {

class StartAnimStateWhenEnable : public platform::Component {
    NYX_CLASS(StartAnimStateWhenEnable, platform::Component)
public:
    platform::Ref<platform::Animator> animator;
    std::string stateName;
    int32_t hash = 0;  // of stateName; 0: none

    void OnCreated() override;
    // Plays the state on the layer that holds it, keeping its time when it
    // is already the current state.
    void OnEnabledStep() override;
};

}  // namespace nyxGame
