#pragma once
// An object pool: hands out copies of a template and takes them back, so
// that objects made and removed often (projectiles, dropped items) can be
// kept and reused. Those who make such objects use one when it is set.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class InyxPool {
    NYX_INTERFACE(InyxPool)
public:
    virtual ~InyxPool() = default;
    virtual platform::SceneObject* Instantiate(const platform::SceneObject& original) = 0;
    virtual platform::SceneObject* Instantiate(const platform::SceneObject& original, platform::Vector3 position,
                                               platform::Quaternion rotation) = 0;
    virtual void Destroy(platform::SceneObject* object) = 0;
};

}  // namespace nyxGame
