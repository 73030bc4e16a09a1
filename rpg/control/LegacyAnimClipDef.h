#pragma once
// One clip of the clip driver: its name on the clip player, direction,
// speed and wrap mode. Init binds it to a clip player; until then nothing
// plays and its length is 0.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/core/Object.h"

namespace nyxGame {

class LegacyAnimClipDef : public platform::Reflected {
    NYX_CLASS(LegacyAnimClipDef, platform::Reflected)
public:
    std::string clipName;
    bool reverse = false;
    float playbackSpeed = 1;
    platform::WrapMode wrapMode = platform::WrapMode::Loop;
    platform::Ref<platform::Animation> ani;

    bool IsValid() const { return static_cast<bool>(ani); }
    float ClipLength() const;

    // A "<model>/<clip>" asset that the player has no state for yet is
    // added to it. Errors are logged unless silent.
    bool Init(platform::Animation* animation, bool silent);
    bool Play();
    bool Play(bool firstRewind);
    bool CrossFade();

    static std::shared_ptr<LegacyAnimClipDef> Make(platform::WrapMode mode = platform::WrapMode::Loop);

private:
    // The clip's state with its speed and wrap mode set; none when not initialised.
    platform::AnimationState* Prepare();
};

// The state of that name on the player, made from the clip asset of that
// name when the player has none yet; none when neither exists.
platform::AnimationState* FindOrAddClipState(platform::Animation& animation, std::string_view name);

}  // namespace nyxGame
