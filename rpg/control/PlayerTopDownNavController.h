#pragma once
// Moves the player by pointing: a click on the floor sends it along a path
// over the navigation mesh to the clicked point. The navigation agent plans,
// steers and turns; this controller only hands it destinations and speeds,
// and takes the turning over for a requested facing. Selection, interaction
// and the action slots come from the player's base controller.
//
// Here turnSpeed is the agent's angular speed in degrees per second; a
// requested turn moves the facing by turnSpeed / 100 of the way per second.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "rpg/control/PlayerBaseController.h"

namespace platform {
class NavMeshAgent;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class PlayerTopDownNavController : public PlayerBaseController {
    NYX_CLASS(PlayerTopDownNavController, PlayerBaseController)
public:
    // The first one on the object or below it when unset.
    platform::Ref<platform::NavMeshAgent> agent;
    // Holding the click button keeps re-targeting the move.
    bool holdMoveAllowed = false;
    // Shown where a click move goes.
    platform::Ref<platform::SceneObject> clickMarkerFab;
    // Clicks may move the character; switched by the game's graphs.
    bool AllowedToMove = true;
    // A requested turn: towards targetFacing, with forward the facing of this frame.
    platform::Vector3 targetFacing{};
    platform::Vector3 forward{};
    // While a requested turn runs the agent does not rotate the object.
    bool forcedTurning = false;
    // The requested facing was reached; forcedTurnTimeout seconds of hold remain.
    bool forcedTurningCompleting = false;
    float forcedTurnTimeout = 0;
    // 0 none, 1 the click button held, 2 it went down this frame.
    int32_t clickInput = 0;
    platform::Ref<platform::SceneObject> clickMarker;
    // "Player Top-Down NAV/ClickMove".
    int32_t Key_ClickMove = -1;

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabledStep() override;
    void FrameStep() override;

    // Refused without a switched-on agent, while the agent is still planning
    // a path to exactly this point, and when the mesh offers no point near it.
    bool RequestMoveTo(platform::Vector3 position, bool useFasterMovement) override;
    bool RequestFaceDirection(platform::Vector3 direction, float delayAfter) override;
    // Halts the agent and drops its path; the next move request sets it going.
    void Stop() override;
    void SetMoveSpeed(float speed) override;
    void SetTurnSpeed(float speed) override;
    // The speed the character is trying to move at now (not the setting),
    // at most moveSpeed.
    float MoveSpeed() const override;
    bool Grounded() const override { return true; }
    // The agent's velocity, and the velocity it wants before avoiding others.
    platform::Vector3 Velocity() const override;
    platform::Vector3 Movement() const override;
    void OnDeath() override;
    void OnRestore() override;

private:
    platform::NavMeshAgent* ActiveAgent() const;
    void HandleClickMove();
    void StepRequestedTurn(float dt);
    void LetAgentTurn(bool on);

    // The point of the last accepted request, to refuse the same one while
    // its path is still being planned.
    platform::Vector3 requested_{};
};

}  // namespace nyxGame
