/*
 * Describes the animation drivers and the clip, move and group definitions to the registry,
 * pairing text names with members of each type. The definitions come first, then the common driver
 * base, then the two drivers. The compiler checks the member pointers but not the text names, so
 * renaming a member leaves its registered name as it was unless the string is changed too.
 */
#include "rpg/control/AnimControlTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/control/AnimationControlBase.h"
#include "rpg/control/BasicStateAnimControl.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/control/LegacyAnimClipDef.h"
#include "rpg/control/LegacyAnimControl.h"
#include "rpg/control/LegacyAnimGroup.h"
#include "rpg/control/LegacyAnimMoveDef.h"

namespace nyxGame {

void registerAnimControlTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;

    using Clip = LegacyAnimClipDef;
    // IsValid and ClipLength go through functions, so they are worked out from the clip at each
    // read and cannot be assigned.
    r.Class<Clip>("nyxGame.LegacyAnimClipDef", M)
        .Field("clipName", &Clip::clipName)
        .Field("reverse", &Clip::reverse)
        .Field("playbackSpeed", &Clip::playbackSpeed)
        .Field("wrapMode", &Clip::wrapMode)
        .Field("ani", &Clip::ani)
        .NotSerialized()
        .ReadOnlyProperty("IsValid", [](const Clip& c) { return c.IsValid(); })
        .ReadOnlyProperty("ClipLength", [](const Clip& c) { return c.ClipLength(); });

    using Move = LegacyAnimMoveDef;
    r.Class<Move>("nyxGame.LegacyAnimMoveDef", M)
        .Field("name", &Move::name)
        .Field("speedDetect", &Move::speedDetect)
        .Field("forward", &Move::forward)
        .Field("backward", &Move::backward)
        .Field("forwardRight", &Move::forwardRight)
        .Field("forwardLeft", &Move::forwardLeft)
        .Field("backwardRight", &Move::backwardRight)
        .Field("backwardLeft", &Move::backwardLeft)
        .Field("lrfRotateBody", &Move::lrfRotateBody)
        .Field("lrbRotateBody", &Move::lrbRotateBody)
        .Field("lrfMaxAngle", &Move::lrfMaxAngle)
        .Field("lrbMaxAngle", &Move::lrbMaxAngle);

    using Group = LegacyAnimGroup;
    r.Class<Group>("nyxGame.LegacyAnimGroup", M)
        .Field("name", &Group::name)
        .Field("idleAnim", &Group::idleAnim)
        .Field("deathAnim", &Group::deathAnim)
        .Field("jumpAnim", &Group::jumpAnim)
        .Field("fallAnim", &Group::fallAnim)
        .Field("landAnim", &Group::landAnim)
        .Field("moveDefs", &Group::moveDefs)
        .Field("jumpDelay", &Group::jumpDelay)
        .Field("landMoveMulti", &Group::landMoveMulti);

    // The base has no fields of its own to list.
    r.Class<AnimationControlBase>("nyxGame.AnimationControlBase", M);

    using L = LegacyAnimControl;
    // The numbers are written out by hand, so a state added to the enumeration or moved within it
    // must be changed here as well.
    r.Enum<L::State>("nyxGame.LegacyAnimControl.State", M,
                     {{"Normal", 0}, {"Jumping", 1}, {"Falling", 2}, {"Landing", 3}, {"Death", 4}, {"Controlled", 5}});
    // speed and currentRotation can be read by name but not set.
    r.Class<L>("nyxGame.LegacyAnimControl", M)
        .Field("ani", &L::ani)
        .Field("chara", &L::chara)
        .Field("minSpeedDetect", &L::minSpeedDetect)
        .Field("useBodyRot", &L::useBodyRot)
        .Field("bip", &L::bip)
        .Field("spine", &L::spine)
        .Field("aniGroups", &L::aniGroups)
        .Field("state", &L::state)
        .NotSerialized()
        .Field("lowerBodyRotSpeed", &L::lowerBodyRotSpeed)
        .ReadOnlyProperty("speed", [](const L& c) { return c.speed; })
        .ReadOnlyProperty("currentRotation", [](const L& c) { return c.currentRotation; })
        .Step("Fall", &L::Fall)
        .Step("Land", &L::Land);

    using B = BasicStateAnimControl;
    // The velocity, the derived speeds, the fall timer and the parameter hashes are not
    // registered: OnStarted and FrameStep work them out. A parameter name changed after OnStarted
    // has no effect, because the hashes are taken there once. A configured groundCheckRadius lasts
    // only when the object has neither a capsule nor a sphere volume. grounded is read-only, as
    // FrameStep overwrites it.
    r.Class<B>("nyxGame.BasicStateAnimControl", M)
        .Field("animator", &B::animator)
        .Field("character", &B::character)
        .Field("useChildAvatar", &B::useChildAvatar)
        .Field("groundCheckRadius", &B::groundCheckRadius)
        .Field("speedParam", &B::speedParam)
        .Field("forwardParam", &B::forwardParam)
        .Field("leftRightParam", &B::leftRightParam)
        .Field("jumpParam", &B::jumpParam)
        .Field("groundParam", &B::groundParam)
        .Field("onDeathParam", &B::onDeathParam)
        .Field("deadParam", &B::deadParam)
        .ReadOnlyProperty("grounded", [](const B& c) { return c.grounded; });
}

}  // namespace nyxGame
