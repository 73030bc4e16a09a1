/*
 * Turns button presses and pointer clicks into a selected target or an interaction request, and
 * shows a ring under the selection. FrameStep drives it: countdown and cooldown first, then the
 * button handlers, which search a sphere around the player, then the click handlers, which cast a
 * ray from the player camera. Both paths meet in SelectTarget, ClearTarget and SetTargetInteract.
 * SelectTarget hooks callbacks on the target and ClearTarget takes them off, so a selection must
 * not be dropped around ClearTarget. OnCreated has to run before any use of the action slots, and
 * OnStarted before the masks and key indices mean anything.
 */
#include "rpg/control/PlayerBaseController.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/control/PlayerMotion.h"
#include "rpg/control/PlayerSelectorsAsset.h"
#include "rpg/items/MarkersAsset.h"
#include "rpg/skills/Skill.h"
#include "services/FollowTargetObject.h"
#include "services/GameGlobal.h"
#include "services/nyxInput.h"

namespace nyxGame {

namespace {

using platform::LayerBit;
using platform::Vector3;

bool InMask(int32_t mask, int layer) { return (mask & LayerBit(layer)) != 0; }

// Compares resolved pointers, so a null t would match an entry whose object is gone; the caller
// passes a pointer it has checked.
bool Contains(const std::vector<platform::Ref<Targetable>>& list, const Targetable* t) {
    return std::any_of(list.begin(), list.end(), [t](const platform::Ref<Targetable>& r) { return r.Get() == t; });
}

}  // namespace

// ---- lifecycle ----

void PlayerBaseController::OnCreated() {
    CharacterControllerBase::OnCreated();
    gameObject().SetLayer(kPlayerLayer);
    // The controller created last holds the registry, which is why FrameStep and OnRemoved compare
    // Instance with this before they touch the ready flag.
    Player::Instance = this;
    waitFrame = 2;
    // Both hooks are kept as members because Remove needs the same callback that Add was given.
    destroyedHook_ = nyxCommon::GeneralCallback::BindWeak(this, "OnTargetedDestroyed",
                                                          &PlayerBaseController::OnTargetedDestroyed);
    deathHook_ = nyxCommon::GeneralCallback::BindWeak(this, "OnNPCDeath", &PlayerBaseController::OnNPCDeath);
    // Made here because FrameStep, OnStarted and the persistence methods use the slots without a
    // null check.
    actionSlots_ = std::make_shared<ActionSlots>();
    actionSlots_->Init(actionSlotCount, actor());
    if (Actor* a = actor()) a->SetIsPlayer(true);
}

void PlayerBaseController::OnStarted() {
    CharacterControllerBase::OnStarted();
    gameObject().SetLayer(kPlayerLayer);

    // The masks are computed once, so changing one of the flags later has no effect on them.
    // Characters and objects join the floor here so that a click on one of them is not taken for a
    // click on the floor behind it.
    floorClickMask = LayerBit(kFloorLayer) | LayerBit(kCharacterLayer) | LayerBit(kObjectLayer);
    if (autoMoveToInteract) floorClickMask |= LayerBit(kItemLayer);
    // A flag that is off contributes 0, which leaves its layer out of the mask; with all three off
    // the mask is 0.
    selectClickMask = (canMouseSelActor ? LayerBit(kCharacterLayer) : 0) | (canMouseSelItem ? LayerBit(kItemLayer) : 0) |
                      (canMouseSelObject ? LayerBit(kObjectLayer) : 0);
    selectButtonMask = (canButtonSelActor ? LayerBit(kCharacterLayer) : 0) |
                       (canButtonSelItem ? LayerBit(kItemLayer) : 0) |
                       (canButtonSelObject ? LayerBit(kObjectLayer) : 0);

    CreateSelectionRings();

    Key_ClickSelectTarget = nyxInput::GetInputIdx("Player/ClickSelectTarget");
    Key_SelectNextTarget = nyxInput::GetInputIdx("Player/SelectNextTarget");
    Key_TargetClear = nyxInput::GetInputIdx("Player/ClearTarget");
    Key_ClickInteract = nyxInput::GetInputIdx("Player/ClickInteract");
    Key_Interact = nyxInput::GetInputIdx("Player/Interact");
    actionSlots_->InitDefaultBinds();
}

void PlayerBaseController::OnRemoved() {
    // A newer player controller may have taken the registry over; it stays.
    if (Player::Instance.Get() == this) {
        Player::IsReady = false;
        Player::Instance = nullptr;
    }
    CharacterControllerBase::OnRemoved();
    // The target can outlive this controller, so its callbacks must not keep the hooks that
    // SelectTarget added.
    if (Targetable* t = selectedTarget.Get()) {
        t->onDestroy.Remove(destroyedHook_);
        if (auto* c = dynamic_cast<CharacterControllerBase*>(t)) c->onDeath.Remove(deathHook_);
    }
}

void PlayerBaseController::CreateSelectionRings() {
    const PlayerSelectorsAsset* asset = GameGlobal::Asset<PlayerSelectorsAsset>();
    // Without the asset all five ring references stay empty; selection still works, as
    // SelectTarget shows a ring only when it has one.
    if (!asset) return;
    MarkersAsset* markers = MarkersAsset::Instance();
    // The order here is tied to the assignments at the end of the method: index 0 is friendly, 4
    // is item.
    const std::array<const nyxCommon::UniqueIDPtr*, 5> ids = {&asset->friendlyNPC, &asset->neutralNPC,
                                                              &asset->hostileNPC, &asset->interactObject, &asset->item};
    std::array<platform::SceneObject*, 5> fabs{};
    std::array<FollowTargetObject*, 5> rings{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A missing markers asset or an unset id leaves this kind without a ring and does not
        // disturb the others.
        platform::SceneObject* fab = markers && *ids[i] ? markers->GetBlueprint(*ids[i]) : nullptr;
        fabs[i] = fab;
        if (!fab) continue;
        // Kinds that show the same blueprint share one ring.
        for (std::size_t j = 0; j < i; ++j) {
            // If friendly and neutral name the same blueprint, i = 1 finds fabs[0] equal and takes
            // rings[0], so a single copy serves both under the name Player_Selector_0.
            if (fabs[j] == fab) {
                rings[i] = rings[j];
                break;
            }
        }
        // Still null when no earlier kind used this blueprint, or when the earlier copy could not
        // be made; the latter gets another attempt here.
        if (rings[i]) continue;
        platform::SceneObject* copy = engine().Instantiate(*fab);
        if (!copy) continue;
        // Hidden until ShowRing activates it for a target.
        copy->SetActive(false);
        copy->SetName("Player_Selector_" + std::to_string(i));
        rings[i] = copy->AddComponent<FollowTargetObject>();
    }
    selNPCFriendly = rings[0];
    selNPCNeutral = rings[1];
    selNPCHostile = rings[2];
    selObject = rings[3];
    selItem = rings[4];
}

// ---- the frame ----

void PlayerBaseController::FrameStep() {
    // Runs ahead of the pause check, so the player becomes ready even in a paused game. From 2,
    // the first step leaves 1 and the second reaches 0 and sets the flag.
    if (waitFrame > 0) {
        --waitFrame;
        // An older controller counting down must not mark a newer player ready.
        if (waitFrame == 0 && Player::Instance.Get() == this) Player::IsReady = true;
    }
    if (GameGlobal::Paused) return;

    // The cooldown is shared static state and keeps running while control is disabled, but not
    // while paused. The clamp stops a long frame from leaving it negative: 0.01 left and a 0.02
    // step give 0.
    if (Skill::GlobalCooldown > 0) {
        Skill::GlobalCooldown =
            std::max(0.0f, Skill::GlobalCooldown - static_cast<float>(engine().time().deltaTime));
    }

    if (!controlEnabled) return;
    actionSlots_->Update();
    // This flag also gates the clear-target key, since HandleButtonSelect is what reads it.
    if (canButtonSelect) {
        HandleButtonSelect(false, false);
        HandleButtonInteract(false);
    }
    // Clicks are handled after buttons, so when both select in one frame the clicked target is the
    // one that remains.
    if (canMouseSelect) {
        HandleClickSelect();
        HandleClickInteract();
    }
}

// ---- persistence ----

void PlayerBaseController::Save(std::string_view key) {
    CharacterControllerBase::Save(key);
    if (persistActionSlotBinds) actionSlots_->Save(key);
}

void PlayerBaseController::Load(std::string_view key) {
    CharacterControllerBase::Load(key);
    if (persistActionSlotBinds) actionSlots_->Load(key);
}

void PlayerBaseController::DeleteSaveData(std::string_view key) {
    CharacterControllerBase::DeleteSaveData(key);
    if (persistActionSlotBinds) actionSlots_->DeleteSaveData(key);
}

// Clearing the flag makes the three methods above skip the slots; the slots themselves go on
// working.
void PlayerBaseController::DisablePersistence() {
    CharacterControllerBase::DisablePersistence();
    persistActionSlotBinds = false;
}

// ---- selection ----

void PlayerBaseController::SelectTarget(Targetable* t) {
    // Selecting the same target again must not add the hooks twice or restart an item pickup. A
    // caller that wants the full run clears first, as HandleButtonInteract does.
    if (t == selectedTarget.Get()) return;
    CharacterControllerBase::SelectTarget(t);
    if (!t) return;
    t->onDestroy.Add(destroyedHook_);

    FollowTargetObject* ring = nullptr;
    switch (t->TargetableType()) {
        case Type::Character:
            // Another player gets neither the death hook nor a ring.
            if (auto* other = dynamic_cast<CharacterControllerBase*>(t); other && !other->IsPlayer()) {
                other->onDeath.Add(deathHook_);
                Actor* mine = actor();
                // Without an actor of its own the controller has no status to compare and falls
                // back to the friendly ring.
                const StatusTowardsOther s =
                    mine ? mine->HighestStatusToTarget(other->actor()) : StatusTowardsOther::Friendly;
                switch (s) {
                    case StatusTowardsOther::Hostile: ring = selNPCHostile.Get(); break;
                    case StatusTowardsOther::Neutral: ring = selNPCNeutral.Get(); break;
                    case StatusTowardsOther::Friendly: ring = selNPCFriendly.Get(); break;
                }
            }
            break;
        case Type::Object: ring = selObject.Get(); break;
        case Type::Item:
            ring = selItem.Get();
            // With autoMoveToInteract the distance does not matter, since the character walks
            // there. Otherwise an item beyond maxInteractDistance is selected but not picked up.
            if (itemSelectInteract) {
                if (autoMoveToInteract) {
                    SetTargetInteract(&t->gameObject());
                } else if (nyxCommon::nyxUtil::IsInRange(transform(), t->transform().position(), maxInteractDistance,
                                                         0, false)) {
                    SetTargetInteract(&t->gameObject());
                }
            }
            break;
        default: break;
    }
    // Starting the pickup may have let go of the target already.
    if (ring && selectedTarget.Get() == t) ShowRing(ring, *t);
}

void PlayerBaseController::ShowRing(FollowTargetObject* ring, Targetable& t) {
    // Remembered so that ClearTarget knows which of the rings to hide.
    activeSelector = ring;
    // Set before activation, so the ring is not switched on while still holding an empty target.
    ring->target = &t.gameObject();
    ring->gameObject().SetActive(true);
    ring->SetEnabled(true);
}

void PlayerBaseController::ClearTarget() {
    // Unhooking comes before the base call because selectedTarget is the only link to the object
    // that carries the hooks.
    if (Targetable* t = selectedTarget.Get()) {
        t->onDestroy.Remove(destroyedHook_);
        if (auto* c = dynamic_cast<CharacterControllerBase*>(t)) c->onDeath.Remove(deathHook_);
    }
    CharacterControllerBase::ClearTarget();
    if (FollowTargetObject* ring = activeSelector.Get()) {
        // The ring is hidden and kept for the next selection, not destroyed.
        ring->gameObject().SetActive(false);
        ring->target = nullptr;
    }
    activeSelector = nullptr;
}

bool PlayerBaseController::MovementControlAllowed() const {
    // During an interaction movement is allowed only if it may end that interaction;
    // hint_DoNotMove and a disabled control refuse it regardless.
    return controlEnabled && !hint_DoNotMove && (!interactActive || movementCanStopInteraction);
}

void PlayerBaseController::OnTargetedDestroyed(const platform::Variant& sender, const nyxCommon::CallbackArgs&) {
    const platform::Object* s = sender.AsObject();
    // Both sides are compared as Object pointers, since the sender arrives as one. The test of s
    // keeps an empty sender from matching an empty selection, and a late call from an earlier
    // target leaves the present one alone.
    if (s && s == static_cast<const platform::Object*>(selectedTarget.Get())) ClearTarget();
}

void PlayerBaseController::OnNPCDeath(const platform::Variant& sender, const nyxCommon::CallbackArgs&) {
    const platform::Object* s = sender.AsObject();
    // A dead character may still exist as an object, so death clears the selection without waiting
    // for destruction.
    if (s && s == static_cast<const platform::Object*>(selectedTarget.Get())) ClearTarget();
}

// ---- the buttons ----

void PlayerBaseController::CollectCandidates() {
    candidates_.clear();
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    // Leaves the list empty, which both callers treat as nothing in reach.
    if (!world) return;
    const Vector3 own = transform().position();
    for (platform::Collider* c : world->OverlapSphere(own, buttonSelDistance, selectButtonMask)) {
        if (!c) continue;
        Targetable* t = c->GetComponent<Targetable>();
        if (!t) continue;
        // Measured to the collider's origin, not its surface, so a large object that only touches
        // the sphere can have a distance above buttonSelDistance.
        candidates_.push_back({t, (c->transform().position() - own).Magnitude()});
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // A target with several volumes counts once, at its nearest.
    for (std::size_t i = 1; i < candidates_.size();) {
        const Targetable* t = candidates_[i].target.Get();
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = candidates_[j].target.Get() == t;
        if (seen) candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

void PlayerBaseController::HandleButtonSelect(bool forced, bool selectPrev) {
    // Read before the early return, so the clear key works without the next-target button.
    if (nyxInput::GetButtonDown(Key_TargetClear)) ClearTarget();
    if (!forced && !nyxInput::GetButtonDown(Key_SelectNextTarget)) return;
    CollectCandidates();
    // Returns before ClearTarget, so a press with nothing around keeps the current selection.
    if (candidates_.empty()) return;
    // An empty selection starts a new round, in which the nearest target comes first again.
    if (!selectedTarget && !prevButtonSelected.empty()) prevButtonSelected.clear();

    // Held across ClearTarget, which empties selectedTarget; both directions below need to know
    // where the selection was.
    platform::Ref<Targetable> old = selectedTarget;
    ClearTarget();

    auto isCandidate = [this](const Targetable* t) {
        return t && std::any_of(candidates_.begin(), candidates_.end(),
                                [t](const Candidate& c) { return c.target.Get() == t; });
    };

    if (selectPrev && !prevButtonSelected.empty()) {
        // The entry visited before the current one that is still around;
        // at the first entry the selection stays where it is.
        const auto oldAt = std::find_if(prevButtonSelected.begin(), prevButtonSelected.end(),
                                        [&](const platform::Ref<Targetable>& r) { return r.Get() == old.Get(); });
        // With history A, B, C and C selected, end is 2, so B is tried and then A. With A
        // selected, end is 0, the loop does not run and A is picked again. A selection that is not
        // in the history starts from the newest entry.
        std::size_t end = old && oldAt != prevButtonSelected.end()
                              ? static_cast<std::size_t>(oldAt - prevButtonSelected.begin())
                              : prevButtonSelected.size();
        Targetable* pick = nullptr;
        while (end > 0 && !pick) {
            --end;
            Targetable* t = prevButtonSelected[end].Get();
            // Walking back asks only for presence in the sphere; the cone in front is not tested.
            // If nothing is picked, control falls through to the forward search.
            if (isCandidate(t)) pick = t;
        }
        if (!pick && isCandidate(old.Get())) pick = old.Get();
        if (pick) {
            SelectTarget(pick);
            return;
        }
    }

    // Fallbacks for when every target in the cone has been visited: the nearest one other than the
    // old selection, or the old one if it stands alone. With nobody in the cone both stay null and
    // the selection remains empty.
    Targetable* nearestInRange = nullptr;
    Targetable* nearestOther = nullptr;
    for (const Candidate& c : candidates_) {
        Targetable* t = c.target.Get();
        if (!t) continue;
        if (!nyxCommon::nyxUtil::IsInRange(transform(), t->transform().position(), buttonSelDistance, buttonSelAngle,
                                           false)) {
            continue;
        }
        if (!nearestInRange) nearestInRange = t;
        if (!nearestOther && t != old.Get()) nearestOther = t;
        // Candidates run nearest first, so with A and B in view and A in the history, B is taken
        // and recorded.
        if (!Contains(prevButtonSelected, t)) {
            prevButtonSelected.emplace_back(t);
            SelectTarget(t);
            break;
        }
    }
    if (!selectedTarget) {
        if (nearestOther) SelectTarget(nearestOther);
        else if (nearestInRange) SelectTarget(nearestInRange);
    }
}

void PlayerBaseController::HandleButtonInteract(bool forced) {
    if (!forced && !nyxInput::GetButtonDown(Key_Interact)) return;
    Targetable* t = FindValidInteract();
    if (!t) return;
    // Selecting an item can start its pickup and destroy it. This reference then reads empty, and
    // the check after SelectTarget keeps t from being used.
    platform::Ref<Targetable> held = t;
    // Without this, SelectTarget would return at once for a target that is already selected.
    ClearTarget();
    SelectTarget(t);
    if (!held) return;
    if (!autoMoveToInteract &&
        !nyxCommon::nyxUtil::IsInRange(transform(), t->transform().position(), maxInteractDistance, buttonSelAngle,
                                       false)) {
        return;
    }
    SetTargetInteract(&t->gameObject());
}

// The candidates are sorted, so the first that passes both tests is the nearest. The range here is
// the search radius; the caller applies maxInteractDistance. Overwrites candidates_.
Targetable* PlayerBaseController::FindValidInteract() {
    CollectCandidates();
    for (const Candidate& c : candidates_) {
        Targetable* t = c.target.Get();
        if (!t || !MayInteractWith(*t)) continue;
        if (nyxCommon::nyxUtil::IsInRange(transform(), t->transform().position(), buttonSelDistance, buttonSelAngle,
                                          false)) {
            return t;
        }
    }
    return nullptr;
}

// ---- the pointer ----

// Without a player camera or an input service there is no ray, so clicks do nothing.
using playermotion::PointerRay;

void PlayerBaseController::HandleClickSelect() {
    if (!nyxInput::GetButtonDown(Key_ClickSelectTarget)) return;
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    const std::optional<platform::Ray> ray = PointerRay(engine());
    if (!world || !ray) return;

    std::optional<platform::RaycastHit> hit;
    if (clearSelectedOnFloorClick) {
        // One ray covers floor and targets, so whichever it meets decides between clearing and
        // selecting. A ray that hits nothing leaves the selection as it is.
        hit = world->Raycast(*ray, platform::kInfiniteDistance, floorClickMask);
        if (!hit) return;
        platform::SceneObject* go = hit->gameObject();
        if (!go) return;
        if (go->layer() == kFloorLayer) {
            ClearTarget();
            return;
        }
        // A kind whose flag is off can still be hit through the wider floor mask; it is ignored
        // and the selection stays.
        if (!InMask(selectClickMask, go->layer())) return;
    } else {
        hit = world->Raycast(*ray, platform::kInfiniteDistance, selectClickMask);
        if (!hit) return;
    }
    platform::SceneObject* go = hit->gameObject();
    if (!go) return;
    if (nyxCommon::nyxUtil::IsInRange(transform(), go->transform().position(), mouseSelDistance, mouseSelAngle, false)) {
        CharacterControllerBase::SelectTarget(go);
    }
}

void PlayerBaseController::HandleClickInteract() {
    if (!nyxInput::GetButtonDown(Key_ClickInteract)) return;
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    const std::optional<platform::Ray> ray = PointerRay(engine());
    if (!world || !ray) return;
    const std::optional<platform::RaycastHit> hit = world->Raycast(*ray, platform::kInfiniteDistance, selectClickMask);
    if (!hit) return;
    platform::SceneObject* go = hit->gameObject();
    if (!go) return;
    // No range check is needed here, as the character walks to what was clicked.
    if (autoMoveToInteract) {
        SetTargetInteract(go);
        return;
    }
    Targetable* t = go->GetComponent<Targetable>();
    if (!t) return;
    const Vector3 p = t->transform().position();
    if (useEdgeToEdge) {
        const Vector3 own = transform().position();
        // Starts above or below the player at the height of the target's centre, so the probe runs
        // level. With the player at (0, 0, 0), the target at (5, 1, 0) and an offset of 0.5 up, it
        // starts at (0, 1.5, 0).
        const Vector3 from{own.x, p.y + t->centerOffs.y, own.z};
        const platform::RaycastHit* edge = ProbeEdge(from, p + t->centerOffs, *t);
        if (!edge) return;
        // Measured to the point found on the target's edge, so a wide object can be used from its
        // rim though its centre is out of range.
        if (!nyxCommon::nyxUtil::IsInRange(transform(), edge->point, maxInteractDistance, mouseSelAngle, false)) return;
        SetTargetInteract(edge->gameObject());
        return;
    }
    if (!nyxCommon::nyxUtil::IsInRange(transform(), p, maxInteractDistance, mouseSelAngle, false)) return;
    SetTargetInteract(t);
}

}  // namespace nyxGame
