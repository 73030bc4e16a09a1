#include "rpg/control/PlayerBaseController.h"

#include "rpg/actors/Player.h"
#include "services/FollowTargetObject.h"

namespace nyxGame {

void PlayerBaseController::OnCreated() {
    CharacterControllerBase::OnCreated();
    Player::Instance = this;
    waitFrame = 2;
    actionSlots_ = std::make_shared<ActionSlots>();
    actionSlots_->Init(actionSlotCount, actor());
}

void PlayerBaseController::OnStarted() { CharacterControllerBase::OnStarted(); }

void PlayerBaseController::OnRemoved() {
    if (Player::Instance.Get() == this) {
        Player::IsReady = false;
        Player::Instance = nullptr;
    }
    CharacterControllerBase::OnRemoved();
}

void PlayerBaseController::FrameStep() {}

void PlayerBaseController::Save(std::string_view key) { CharacterControllerBase::Save(key); }
void PlayerBaseController::Load(std::string_view key) { CharacterControllerBase::Load(key); }
void PlayerBaseController::DeleteSaveData(std::string_view key) { CharacterControllerBase::DeleteSaveData(key); }
void PlayerBaseController::DisablePersistence() {
    CharacterControllerBase::DisablePersistence();
    persistActionSlotBinds = false;
}

void PlayerBaseController::SelectTarget(Targetable* t) { CharacterControllerBase::SelectTarget(t); }
void PlayerBaseController::ClearTarget() { CharacterControllerBase::ClearTarget(); }

bool PlayerBaseController::MovementControlAllowed() const {
    return controlEnabled && !hint_DoNotMove && (!interactActive || movementCanStopInteraction);
}

void PlayerBaseController::HandleButtonSelect(bool, bool) {}
void PlayerBaseController::HandleButtonInteract(bool) {}
void PlayerBaseController::HandleClickSelect() {}
void PlayerBaseController::HandleClickInteract() {}
Targetable* PlayerBaseController::FindValidInteract() { return nullptr; }

void PlayerBaseController::OnTargetedDestroyed(const platform::Variant&, const nyxCommon::CallbackArgs&) {}
void PlayerBaseController::OnNPCDeath(const platform::Variant&, const nyxCommon::CallbackArgs&) {}

void PlayerBaseController::CollectCandidates() {}
void PlayerBaseController::CreateSelectionRings() {}
void PlayerBaseController::ShowRing(FollowTargetObject*, Targetable&) {}

}  // namespace nyxGame
