#include "rpg/control/NPCController.h"

#include <algorithm>

#include "rpg/actors/Actor.h"
#include "rpg/control/NPCMoveBase.h"
#include "rpg/items/WaypointPath.h"

namespace nyxGame {

using platform::Vector3;

void NPCController::OnCreated() { Super::OnCreated(); }
void NPCController::OnRemoved() { Super::OnRemoved(); }
void NPCController::OnStarted() { Super::OnStarted(); }
void NPCController::FrameStep() {}

void NPCController::EnableControl(bool enable) {
    Super::EnableControl(enable);
    if (!enable) Stop();
}

void NPCController::OnDeath() { Super::OnDeath(); }
void NPCController::OnRestore() { Super::OnRestore(); }

float NPCController::MoveSpeed() const { return 0; }
bool NPCController::Grounded() const { return true; }
Vector3 NPCController::Velocity() const { return {}; }
Vector3 NPCController::Movement() const { return {}; }
bool NPCController::RequestFaceDirection(Vector3, float) { return true; }
bool NPCController::RequestMoveTo(Vector3, bool) { return true; }
void NPCController::Stop() {}

void NPCController::EnablePatrol(bool enable) {
    patrolEnabled = enable;
    if (!enable) Stop();
}

void NPCController::SetPatrolPath(WaypointPath* p, int32_t pointOnPath) {
    path = p;
    const int32_t last = p ? p->Length() - 1 : 0;
    currPatrolPoint = std::clamp(pointOnPath, 0, std::max(last, 0));
}

CharacterControllerBase* NPCController::GetDetected(int32_t idx) const {
    if (idx < 0 || idx >= LastDetectedTotal()) return nullptr;
    return dynamic_cast<CharacterControllerBase*>(lastDetectedCharacters[static_cast<std::size_t>(idx)]->chara.Get());
}

float NPCController::GetDetectedDistance(int32_t idx) const {
    if (idx < 0 || idx >= LastDetectedTotal()) return -1;
    return lastDetectedCharacters[static_cast<std::size_t>(idx)]->distance;
}

bool NPCController::InRange(Vector3, float& distance) const {
    distance = 0;
    return false;
}

void NPCController::OnHPChange(const platform::Variant&, const nyxCommon::CallbackArgs&) {}

void NPCController::IdleStep() {}
void NPCController::DetectionStep(platform::SceneObject*) {}
void NPCController::EngagedFollowStep() {}
void NPCController::ThinkStep() {}
void NPCController::DisengageCheck() {}
void NPCController::RegisterHealthListener() {}

}  // namespace nyxGame
