#pragma once
// The common base of the player's controllers. Whatever the movement style,
// the player selects targets by pointer click and by a next-target button,
// interacts by click and by button, shows a ring under the selected target,
// owns the action slots and saves them with its own data, ticks the shared
// skill cooldown and counts down to being ready. Movement is left to the
// derived controllers, which call FrameStep first from their own step.
//
// It fills the player registry: Player::Instance at creation, the ready flag
// after the countdown, both cleared at removal while it is still the player.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/core/Object.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/skills/ActionSlots.h"
#include "services/GameGlobal.h"

namespace nyxGame {

class FollowTargetObject;
class Targetable;

class PlayerBaseController : public CharacterControllerBase {
    NYX_CLASS(PlayerBaseController, CharacterControllerBase)
public:
    // Scene layers this controller works with.
    static constexpr int kFloorLayer = GameGlobal::LayerMapping::Floor;
    static constexpr int kPlayerLayer = GameGlobal::LayerMapping::Player;
    static constexpr int kCharacterLayer = GameGlobal::LayerMapping::NPC;
    static constexpr int kObjectLayer = GameGlobal::LayerMapping::nyxObject;
    static constexpr int kItemLayer = GameGlobal::LayerMapping::nyxItem;

    // Pointer clicks select and interact.
    bool canMouseSelect = true;
    bool canMouseSelActor = true;
    bool canMouseSelItem = true;
    bool canMouseSelObject = true;
    // The clicked target must be within this distance and angle in front (360: any).
    float mouseSelDistance = 100;
    int32_t mouseSelAngle = 360;
    bool clearSelectedOnFloorClick = true;
    // The next-target and interact buttons work.
    bool canButtonSelect = true;
    bool canButtonSelActor = true;
    bool canButtonSelItem = true;
    bool canButtonSelObject = true;
    // Radius and whole cone in front searched by the buttons.
    float buttonSelDistance = 10;
    int32_t buttonSelAngle = 60;
    // An interaction request walks to the target; when false it is refused
    // beyond maxInteractDistance.
    bool autoMoveToInteract = true;
    // Movement input is allowed (and ends the interaction) while interacting.
    bool movementCanStopInteraction = true;
    // Selecting an item also starts picking it up.
    bool itemSelectInteract = true;
    bool persistActionSlotBinds = true;
    int32_t actionSlotCount = 10;
    // Built at start from the flags above.
    int32_t floorClickMask = 0;
    int32_t selectClickMask = 0;
    int32_t selectButtonMask = 0;
    // Targets visited by the next-target button since the selection was last empty.
    std::vector<platform::Ref<Targetable>> prevButtonSelected;
    // One ring per kind of target, and the one now shown.
    platform::Ref<FollowTargetObject> selNPCFriendly;
    platform::Ref<FollowTargetObject> selNPCNeutral;
    platform::Ref<FollowTargetObject> selNPCHostile;
    platform::Ref<FollowTargetObject> selObject;
    platform::Ref<FollowTargetObject> selItem;
    platform::Ref<FollowTargetObject> activeSelector;
    // Input binding indices; -1 never fires.
    int32_t Key_ClickSelectTarget = -1;
    int32_t Key_SelectNextTarget = -1;
    int32_t Key_TargetClear = -1;
    int32_t Key_ClickInteract = -1;
    int32_t Key_Interact = -1;
    // Frames until the player counts as ready.
    int32_t waitFrame = 2;

    // Created at creation; shared so that block programs can hold the bar.
    ActionSlots* actionSlots() const { return actionSlots_.get(); }
    const ActionSlotsPtr& actionSlotsPtr() const { return actionSlots_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    // The derived controllers call this first from their own frame step.
    void FrameStep() override;

    // IPersistable: the base data, then the action slots under the same key.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override;

    void SelectTarget(Targetable* t) override;
    using CharacterControllerBase::SelectTarget;
    void ClearTarget() override;
    bool MovementControlAllowed() const override;
    bool IsPlayer() const override { return true; }

    // The next-target button; forced runs it without the button, selectPrev
    // walks back through the history.
    void HandleButtonSelect(bool forced, bool selectPrev);
    void HandleButtonInteract(bool forced);
    void HandleClickSelect();
    void HandleClickInteract();
    // The nearest valid interaction target around the player, or none.
    Targetable* FindValidInteract();

    // Clear the selection when the sender is still the selected target.
    void OnTargetedDestroyed(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void OnNPCDeath(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

private:
    struct Candidate {
        platform::Ref<Targetable> target;
        float distance = 0;
    };
    // Fills candidates_ from an overlap around the player, nearest first.
    void CollectCandidates();
    void CreateSelectionRings();
    void ShowRing(FollowTargetObject* ring, Targetable& t);

    ActionSlotsPtr actionSlots_;
    // Reused between presses so that a press allocates only when it sees more than before.
    std::vector<Candidate> candidates_;
    nyxCommon::GeneralCallback destroyedHook_;
    nyxCommon::GeneralCallback deathHook_;
};

}  // namespace nyxGame
