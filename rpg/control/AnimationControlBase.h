#pragma once
// The common base of a character's animation drivers, the clip driver and
// the state-machine driver: it has nothing of its own and lets other code
// find whichever driver animates a character.

#include "platform/core/Component.h"

namespace nyxGame {

class AnimationControlBase : public platform::Component {
    NYX_CLASS(AnimationControlBase, platform::Component)
};

}  // namespace nyxGame
