/*
 * Picks one of six directional clips, and a body twist, from the angle between the movement and
 * the character's level facing. Choose does the work without side effects, so the choice can be
 * asked for without playing anything; PlayAni starts the chosen clip and hands back the twist.
 * Init has to reach the clips before they are played.
 */
#include "rpg/control/LegacyAnimMoveDef.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace nyxGame {

namespace {

// Beyond this the movement counts as backwards, and the angle is folded.
constexpr float kBackwardsFrom = 91;
// Diagonals nearer the axis than this do not twist the body.
constexpr float kNoTwistWithin = 10;

// Degrees between two horizontal directions, exactly 0 when they are parallel.
float AngleBetween(platform::Vector3 a, platform::Vector3 b) {
    // atan2 of cross and dot stays accurate near 0 and 180 degrees and needs no normalised input;
    // a zero vector gives 0.
    const float cross = platform::Vector3::Cross(a, b).Magnitude();
    const float dot = platform::Vector3::Dot(a, b);
    if (cross == 0 && dot == 0) return 0;
    return std::atan2(cross, dot) * 57.29578f;
}

}  // namespace

std::shared_ptr<LegacyAnimMoveDef> LegacyAnimMoveDef::Make(std::string name, float speedDetect) {
    auto def = std::make_shared<LegacyAnimMoveDef>();
    def->name = std::move(name);
    def->speedDetect = speedDetect;
    return def;
}

void LegacyAnimMoveDef::Init(platform::Animation* animation) {
    for (auto* clip : {&forward, &backward, &forwardRight, &forwardLeft, &backwardRight, &backwardLeft}) {
        if (*clip) (*clip)->Init(animation, true);
    }
}

// The sign of the angle is the side, positive to the right. Movement back and to the right
// measures 135, folds to -45 and so picks backwardRight with a twist of -45; pure right stays at
// 90, picks forwardRight and is clamped to 70 by default.
LegacyAnimMoveDef::Choice LegacyAnimMoveDef::Choose(platform::Vector3 movement, const platform::SceneObject& tr) const {
    platform::Vector3 facing = tr.transform().forward();
    facing.y = 0;
    platform::Vector3 right = tr.transform().right();
    right.y = 0;
    const float unfolded = AngleBetween(movement, facing);
    float a = platform::Vector3::Dot(movement, right) < 0 ? -unfolded : unfolded;
    if (std::fabs(a) > kBackwardsFrom) a += a > 0 ? -180.0f : 180.0f;

    // Tested on the unfolded angle, because after folding a backward diagonal looks like a forward
    // one.
    const bool backwards = unfolded > kBackwardsFrom;
    Choice c;
    if (backwards) {
        c.clip = (a > 0 ? backwardLeft : a < 0 ? backwardRight : backward).get();
    } else {
        c.clip = (a > 0 ? forwardRight : a < 0 ? forwardLeft : forward).get();
    }
    const bool twists = backwards ? lrbRotateBody : lrfRotateBody;
    if (twists && !(a > -kNoTwistWithin && a < kNoTwistWithin)) {
        const float most = backwards ? lrbMaxAngle : lrfMaxAngle;
        c.twist = std::clamp(a, -most, most);
    }
    return c;
}

float LegacyAnimMoveDef::PlayAni(float, platform::Vector3 movement, CharacterControllerBase*, platform::SceneObject* tr,
                                 platform::SceneObject*, platform::SceneObject*) {
    // Without an object there is no facing to compare with, so nothing plays.
    if (!tr) return 0;
    const Choice c = Choose(movement, *tr);
    if (c.clip) c.clip->CrossFade();
    return c.twist;
}

}  // namespace nyxGame
