#pragma once
// A directional move set of the clip driver, used up to its speed: six
// clips by the direction of movement against the character's facing, and
// how far the lower body may twist towards a diagonal.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "rpg/control/LegacyAnimClipDef.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class CharacterControllerBase;

class LegacyAnimMoveDef : public platform::Reflected {
    NYX_CLASS(LegacyAnimMoveDef, platform::Reflected)
public:
    std::string name;
    float speedDetect = 999;
    std::shared_ptr<LegacyAnimClipDef> forward = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> backward = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> forwardRight = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> forwardLeft = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> backwardRight = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> backwardLeft = LegacyAnimClipDef::Make();
    bool lrfRotateBody = true;
    bool lrbRotateBody = true;
    float lrfMaxAngle = 70;
    float lrbMaxAngle = 70;

    void Init(platform::Animation* animation);
    // Cross-fades the clip for the movement against tr's facing; the twist
    // wanted in degrees. Only movement and tr are read.
    float PlayAni(float speed, platform::Vector3 movement, CharacterControllerBase* chara, platform::SceneObject* tr,
                  platform::SceneObject* bip, platform::SceneObject* spine);

    // The clip PlayAni plays for that movement, with the twist it returns.
    struct Choice {
        LegacyAnimClipDef* clip = nullptr;
        float twist = 0;
    };
    Choice Choose(platform::Vector3 movement, const platform::SceneObject& tr) const;

    static std::shared_ptr<LegacyAnimMoveDef> Make(std::string name, float speedDetect);
};

}  // namespace nyxGame
