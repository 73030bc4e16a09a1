/*
 * Turns a character's velocity, jumps, landings and death into clips on its clip player. OnStarted
 * finds the parts, initialises the clips and hooks the controller, and only then sets ready_,
 * without which the per-frame steps do nothing. From there state decides: FrameStep fades to the
 * clip that fits it, PhysicsStep watches the ground to start a landing, and the delayed Fall and
 * Land move the jump and the landing on. In Death and Controlled these steps leave the clips alone
 * until GoIdle returns to Normal. LateFrameStep adds the body twist.
 */
#include "rpg/control/LegacyAnimControl.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/CharacterControllerBase.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace {
constexpr const char* kFall = "Fall";
constexpr const char* kLand = "Land";
}  // namespace

// ---- lifecycle ----

void LegacyAnimControl::OnCreated() {
    GameGlobal::Create();
    // A driver made before its character takes the character's object at start.
    if (chara) _tr = &chara->gameObject();
    if (aniGroups.empty()) aniGroups.push_back(LegacyAnimGroup::MakeDefault());
    curr = aniGroups.front();
}

void LegacyAnimControl::OnStarted() {
    if (!ani) ani = gameObject().GetComponentInChildren<platform::Animation>();
    if (!chara) chara = gameObject().GetComponentInChildren<CharacterControllerBase>();
    if (!ani) {
        platform::Log::Error("[LegacyAnim Control] No animation component set.", this);
        SetEnabled(false);
        return;
    }
    if (!chara) {
        platform::Log::Error("[LegacyAnim Control] No character controller set.", this);
        SetEnabled(false);
        return;
    }
    _tr = &chara->gameObject();
    if (!curr && !aniGroups.empty()) curr = aniGroups.front();

    for (const auto& g : aniGroups) {
        if (!g) continue;
        // These four are initialised silently and a failure is ignored; a failed idle clip, by
        // contrast, disables the whole driver.
        for (auto* clip : {&g->deathAnim, &g->jumpAnim, &g->fallAnim, &g->landAnim}) {
            if (*clip) (*clip)->Init(ani.Get(), true);
        }
        if (!g->idleAnim || !g->idleAnim->Init(ani.Get(), false)) {
            platform::Log::Error("[LegacyAnim Control] Idle definition is invalid in Group: " + g->name, this);
            SetEnabled(false);
            return;
        }
        std::erase(g->moveDefs, nullptr);
        for (const auto& m : g->moveDefs) m->Init(ani.Get());
        // Ascending order is what lets ChooseMoveClip take the first match; definitions with equal
        // speedDetect keep their listed order.
        std::stable_sort(g->moveDefs.begin(), g->moveDefs.end(),
                         [](const auto& a, const auto& b) { return a->speedDetect < b->speedDetect; });
    }
    if (!curr) {
        SetEnabled(false);
        return;
    }

    // Hooked up only after the checks above, so a driver that disabled itself leaves the
    // controller's callbacks alone and OnRemoved, seeing ready_ false, has nothing to undo.
    chara->onJump = nyxCommon::ResultCallback::BindWeak(this, "OnJump", &LegacyAnimControl::OnJump);
    chara->onDeath.Add(DeathHook());
    chara->onRestore.Add(RestoreHook());
    ready_ = true;
    GoIdle();
}

void LegacyAnimControl::OnRemoved() {
    CharacterControllerBase* c = chara.Get();
    if (!ready_ || !c) return;
    // onJump holds a single callback, so it is cleared only while it is still this driver's;
    // another may have taken the slot since.
    if (c->onJump.owner() == this) c->onJump = nullptr;
    c->onDeath.Remove(DeathHook());
    c->onRestore.Remove(RestoreHook());
}

nyxCommon::GeneralCallback LegacyAnimControl::DeathHook() {
    return nyxCommon::GeneralCallback::BindWeak(this, "OnDeath", &LegacyAnimControl::OnDeath);
}

nyxCommon::GeneralCallback LegacyAnimControl::RestoreHook() {
    return nyxCommon::GeneralCallback::BindWeak(this, "OnRestore", &LegacyAnimControl::OnRestore);
}

// ---- clip choice ----

void LegacyAnimControl::FrameStep() {
    if (!ready_ || !chara || !_tr || !curr) return;
    if (state == State::Death || state == State::Controlled) return;
    movement = chara->Velocity();
    // Height is dropped so that rising or falling does not count as walking: a velocity of (3, -8,
    // 4) gives a speed of 5.
    movement.y = 0;
    speed = movement.Magnitude();
    switch (state) {
        case State::Normal: ChooseMoveClip(); break;
        case State::Jumping: curr->jumpAnim->CrossFade(); break;
        case State::Falling: curr->fallAnim->CrossFade(); break;
        case State::Landing: curr->landAnim->CrossFade(); break;
        default: break;
    }
}

void LegacyAnimControl::ChooseMoveClip() {
    const platform::Vector3 local = _tr->transform().InverseTransformDirection(movement);
    // The direction is compared in the character's frame, so turning while the velocity stays the
    // same also leads to a new choice. kForceChoice gets past this test because a magnitude is
    // never negative.
    if (speed == prevSpeedDetect && local == prevLocalMove_) return;
    prevSpeedDetect = speed;
    prevLocalMove_ = local;
    if (speed < minSpeedDetect) {
        doBodyRotate = false;
        curr->idleAnim->CrossFade();
        return;
    }
    for (const auto& m : curr->moveDefs) {
        // The first threshold not below the speed wins: with definitions at 2 and 6, a speed of
        // 1.5 takes the first and 3 the second.
        if (m->speedDetect >= speed) {
            bodyRotate = m->PlayAni(speed, movement, chara.Get(), _tr.Get(), bip.Get(), spine.Get());
            doBodyRotate = useBodyRot && bodyRotate != 0;
            return;
        }
    }
}

void LegacyAnimControl::LateFrameStep() {
    if (!ready_ || !doBodyRotate || !_tr) return;
    if (state == State::Death || state == State::Controlled) return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    // Covers a share of the remaining angle each frame: at 0.02 s and the default 6 the share is
    // 0.12, so from 0 towards 45 degrees the first step is 5.4.
    currentRotation = platform::Lerp(currentRotation, bodyRotate, dt * lowerBodyRotSpeed);
    const platform::Vector3 up = _tr->transform().up();
    if (bip) {
        platform::Transform& t = bip->transform();
        t.SetRotation(platform::Quaternion::AngleAxis(currentRotation, up) * t.rotation());
    }
    if (spine) {
        platform::Transform& t = spine->transform();
        t.SetRotation(platform::Quaternion::AngleAxis(-currentRotation, up) * t.rotation());
    }
}

void LegacyAnimControl::GoIdle() {
    state = State::Normal;
    // Whatever the character does next is chosen afresh, even at the speed
    // it had before.
    prevSpeedDetect = kForceChoice;
    if (curr) curr->idleAnim->Play();
}

// ---- clips played for block programs ----

void LegacyAnimControl::PlayAnimation(std::string_view name, bool queued, platform::QueueMode queueMode,
                                      platform::PlayMode playMode) {
    // Set before the clip is looked up, so an unknown name still puts the driver in Controlled.
    state = State::Controlled;
    if (!ani || !FindOrAddClipState(*ani, name)) return;
    if (queued) {
        ani->PlayQueued(name, queueMode, playMode);
    } else {
        ani->Play(name, playMode);
    }
}

void LegacyAnimControl::CrossfadeAnimation(std::string_view name, float fadeLength, bool queued,
                                           platform::QueueMode queueMode, platform::PlayMode playMode) {
    state = State::Controlled;
    if (!ani || !FindOrAddClipState(*ani, name)) return;
    if (queued) {
        ani->CrossFadeQueued(name, fadeLength, queueMode, playMode);
    } else {
        ani->CrossFade(name, fadeLength, playMode);
    }
}

// Leaves state as it is, so the driver goes on choosing its own clips beside the blend.
void LegacyAnimControl::BlendAnimation(std::string_view name, float targetWeight, float fadeLength) {
    if (!ani || !FindOrAddClipState(*ani, name)) return;
    ani->Blend(name, targetWeight, fadeLength);
}

bool LegacyAnimControl::SetActiveGroup(std::string_view name) {
    if (curr && curr->name == name) return true;
    if (!name.empty()) {
        for (const auto& g : aniGroups) {
            if (g && g->name == name) {
                curr = g;
                GoIdle();
                return true;
            }
        }
    }
    platform::Log::Error("Failed to change Animation Group. Name not found: " + std::string(name), this);
    return false;
}

// ---- jump, death and restore ----

platform::Variant LegacyAnimControl::OnJump(const platform::Variant&, const nyxCommon::CallbackArgs&) {
    if (!curr) return platform::Variant(0.0f);
    // A dead character, or one a block program is animating, keeps its clip.
    if (ready_ && state != State::Death && state != State::Controlled) {
        prevSpeedDetect = kForceChoice;
        // The character may still stand on the ground during the jump delay; until PhysicsStep has
        // seen it airborne, being grounded must not count as a landing.
        canLand = false;
        state = State::Jumping;
        CancelInvoke(kFall);
        Invoke(kFall, curr->jumpAnim->ClipLength());
    }
    return platform::Variant(curr->jumpDelay);
}

void LegacyAnimControl::PhysicsStep() {
    if (!ready_ || !chara) return;
    if (state == State::Death || state == State::Controlled) return;
    const bool grounded = chara->Grounded();
    if (!grounded && state == State::Jumping) canLand = true;
    if (grounded && (state == State::Falling || (state == State::Jumping && canLand))) StartLanding();
}

void LegacyAnimControl::Fall() {
    // Only the jump it was scheduled by: a death or a block's clip since then stays.
    if (!ready_ || !chara || state != State::Jumping) return;
    if (chara->Grounded()) return;
    prevSpeedDetect = kForceChoice;
    state = State::Falling;
}

void LegacyAnimControl::StartLanding() {
    prevSpeedDetect = kForceChoice;
    canLand = false;
    state = State::Landing;
    float wait = curr ? curr->landAnim->ClipLength() : 0.0f;
    // A moving character waits for only part of the clip: 0.8 s with a landMoveMulti of 0.5 lets
    // the move clips return after 0.4 s.
    if (curr && speed >= minSpeedDetect) wait *= curr->landMoveMulti;
    CancelInvoke(kLand);
    Invoke(kLand, wait);
}

void LegacyAnimControl::Land() {
    // A jump, death or block clip begun during the landing has changed state, and this delayed
    // call must not override it.
    if (state != State::Landing) return;
    prevSpeedDetect = kForceChoice;
    state = State::Normal;
}

void LegacyAnimControl::OnDeath(const platform::Variant&, const nyxCommon::CallbackArgs&) {
    state = State::Death;
    // Rewound first, so a death after a restore plays from the beginning.
    if (curr) curr->deathAnim->Play(true);
}

void LegacyAnimControl::OnRestore(const platform::Variant&, const nyxCommon::CallbackArgs&) { GoIdle(); }

}  // namespace nyxGame
