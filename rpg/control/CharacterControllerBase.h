#pragma once
// The common base of every character controller, the player's and the
// non-player characters'. It owns what all characters share: the selected
// target, the queued interaction and the walk towards it, the relation
// filter that decides what may be interacted with, the death and restore
// hooks, and the move and turn speeds with their persistence. It moves
// nothing itself: the movement requests of ActorCharacter keep their
// neutral bodies here and are given meaning by the derived controllers.
//
// It tells its own object by name "OnTargetSelected", "OnTargetCleared",
// "OnInteractStarted" and "OnInteractStopped" (with the target), and the
// target's object "OnInteract" and "OnInteractStop" (with this controller).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/ActorCharacter.h"
#include "services/IPersistable.h"

namespace platform {
class Collider;
}

namespace nyxGame {

class Actor;

class CharacterControllerBase : public ActorCharacter, public IPersistable {
    NYX_CLASS(CharacterControllerBase, ActorCharacter)
public:
    // What may be interacted with: characters by their relation to this
    // one, and interactive objects. Items are always allowed.
    enum class ValidInteractTargets : int32_t { FriendlyActor = 1, NeutralActor = 2, HostileActor = 4, RPGObject = 8 };

    static constexpr const char* S_OnInteractStarted = "OnInteractStarted";
    static constexpr const char* S_OnInteract = "OnInteract";
    static constexpr const char* S_OnTargetSelected = "OnTargetSelected";
    static constexpr const char* S_OnTargetCleared = "OnTargetCleared";
    static constexpr const char* S_OnInteractStopped = "OnInteractStopped";
    static constexpr const char* S_OnInteractStop = "OnInteractStop";

    // Shared by all controllers; each use fills and reads them within one call.
    // Overlap results, sized by the global setting when the first controller starts.
    static inline std::vector<platform::Ref<platform::Collider>> colliderHits;
    static constexpr std::size_t kRayHits = 12;
    static inline std::array<platform::RaycastHit, kRayHits> rayHits{};

    // Speeds are saved and loaded; forced off at creation without a PersistableObject.
    bool persistenceOn = false;
    bool persistSpeed = true;
    float moveSpeed = 5;
    // Its meaning is set by each derived controller.
    float turnSpeed = 10;
    // Horizontal distance within which an interaction may start.
    float maxInteractDistance = 2;
    ValidInteractTargets validInteractTarget = static_cast<ValidInteractTargets>(11);
    // The target being approached or interacted with; always the selection.
    platform::Ref<Targetable> queuedInteract;
    // The interaction with queuedInteract has started.
    bool interactActive = false;
    // Called by a controller's jump code; its result, a float, is the delay
    // in seconds before the jump impulse. Set by the animation driver.
    nyxCommon::ResultCallback onJump;
    // Raised with this controller as sender and no arguments.
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> onDeath;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> onRestore;

    Actor* actor() const { return actor_.Get(); }
    bool Interacting() const { return interactActive; }

    void OnCreated() override;
    void OnStarted() override;
    void LateFrameStep() override;

    // IPersistable: key + ".chr" + ".spdm" / ".spdt".
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override { persistenceOn = false; }

    void SelectTarget(Targetable* t) override;
    // With the object's Targetable, which may be none.
    void SelectTarget(platform::SceneObject* go);
    virtual void ClearTarget();
    virtual void SetTargetInteract(platform::SceneObject* go);
    virtual void SetTargetInteract(Targetable* t);
    virtual void StopInteract();
    virtual bool MovementControlAllowed() const { return controlEnabled && !hint_DoNotMove && !interactActive; }
    virtual void EnableControl(bool enable) { controlEnabled = enable; }
    void OnDeath() override;
    void OnRestore() override;
    virtual void SetMoveSpeed(float speed) { moveSpeed = speed; }
    virtual void SetTurnSpeed(float speed) { turnSpeed = speed; }
    virtual float MoveSpeed() const { return moveSpeed; }
    virtual float TurnSpeed() const { return turnSpeed; }
    virtual bool Grounded() const { return true; }
    // The movement the controller wants this frame.
    virtual platform::Vector3 Movement() const { return {}; }
    void StopAll() override;

protected:
    // The relation filter of SetTargetInteract.
    bool MayInteractWith(Targetable& t);
    // The first hit of the probe on the target's own object, or none.
    const platform::RaycastHit* ProbeEdge(platform::Vector3 from, platform::Vector3 towards, const Targetable& t);

private:
    bool Allows(ValidInteractTargets flag) const {
        return (static_cast<int32_t>(validInteractTarget) & static_cast<int32_t>(flag)) != 0;
    }
    void Tell(platform::SceneObject& on, const char* message, platform::Object* arg);

    platform::Ref<Actor> actor_;
};

}  // namespace nyxGame
