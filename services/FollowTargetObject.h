#pragma once
// Keeps its object on another one: each frame after all frame steps it moves
// to the target's position (and takes its rotation, when asked). Without a
// target it switches itself off. The player's selection ring rides on it.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

class FollowTargetObject : public platform::Component {
    NYX_CLASS(FollowTargetObject, platform::Component)
public:
    platform::Ref<platform::SceneObject> target;
    bool updatePosition = true;
    bool updateRotation = true;

    void LateFrameStep() override;
};

}  // namespace nyxGame
