/*
 * Keeps a character's selected target and its interaction, and announces changes to both.
 * SetTargetInteract selects a target and queues it if the filter allows; LateFrameStep then has
 * the character move and turn until it is near enough, and starts the interaction. queuedInteract
 * names the target throughout, and interactActive tells a running interaction from an approach.
 * StopInteract ends either, and ClearTarget also drops the selection. The movement speeds are
 * saved under the object's key.
 */
#include "rpg/control/CharacterControllerBase.h"

#include <cmath>
#include <span>

#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "rpg/actors/Actor.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// The controller's keys under its object's key.
enum ControllerKey : std::size_t { kMoveSpeed, kTurnSpeed };
// Indexed by ControllerKey, so the order of the two must agree; DeleteSaveData walks the whole
// table.
constexpr FamilyKey kControllerKeys[] = {{".chr.spdm"}, {".chr.spdt"}};

std::string KeyOf(std::string_view key, ControllerKey k) { return FamilyKeyOf(key, kControllerKeys[k]); }

// Facing within this dot product counts as facing the interaction point.
constexpr float kFacingDot = 0.96f;
// How long a turn towards the interaction point is held.
constexpr float kFaceHold = 0.1f;

}  // namespace

// ---- lifecycle ----

void CharacterControllerBase::OnCreated() {
    ActorCharacter::OnCreated();
    GameGlobal::Create();
    actor_ = GetComponent<Actor>();
    hint_DoNotMove = false;
    controlEnabled = true;
    // Save, Load and DeleteSaveData all test persistenceOn, so turning it off here keeps them from
    // touching the stored speeds.
    if (persistenceOn && !GetComponent<PersistableObject>()) {
        persistenceOn = false;
        platform::Log::Error("PersistableObject not found on [" + objectName() + "]. Persistence turned off.", this);
    }
}

void CharacterControllerBase::OnStarted() {
    // An array already filled is kept. Without settings a default DataAsset supplies the size, and
    // a negative size becomes 0.
    if (colliderHits.empty()) {
        const GameGlobal* g = GameGlobal::Instance.Get();
        const DataAsset* settings = g ? g->dataAsset.Get() : nullptr;
        const int32_t size = settings ? settings->sphereCastResultsSize : DataAsset().sphereCastResultsSize;
        colliderHits.assign(static_cast<std::size_t>(std::max(size, 0)), nullptr);
    }
    selectedTarget = nullptr;
}

void CharacterControllerBase::OnDeath() {
    // The target goes first, so its stop and clear messages are sent before the component is
    // disabled; onDeath listeners run with control already off.
    ClearTarget();
    controlEnabled = false;
    SetEnabled(false);
    onDeath.Invoke(platform::Variant(static_cast<platform::Object*>(this)), nyxCommon::CallbackArgs{});
}

void CharacterControllerBase::OnRestore() {
    ClearTarget();
    controlEnabled = true;
    SetEnabled(true);
    onRestore.Invoke(platform::Variant(static_cast<platform::Object*>(this)), nyxCommon::CallbackArgs{});
}

// ---- persistence ----

void CharacterControllerBase::Save(std::string_view key) {
    // The persistable object asks its components before it writes its own
    // state, so the player's position is always saved.
    if (IsPlayer()) {
        // Comes before the persistence test, so it happens for a player even when the speeds are
        // not saved.
        if (auto* po = GetComponent<PersistableObject>()) po->persistPosition = true;
    }
    if (!persistenceOn || !persistSpeed) return;
    GameGlobal::SetFloatKey(KeyOf(key, kMoveSpeed), moveSpeed);
    GameGlobal::SetFloatKey(KeyOf(key, kTurnSpeed), turnSpeed);
}

void CharacterControllerBase::Load(std::string_view key) {
    if (!persistenceOn || !persistSpeed) return;
    // The current speed is the fallback, so a key that was not saved leaves it unchanged.
    moveSpeed = GameGlobal::GetFloatKey(KeyOf(key, kMoveSpeed), moveSpeed);
    turnSpeed = GameGlobal::GetFloatKey(KeyOf(key, kTurnSpeed), turnSpeed);
}

void CharacterControllerBase::DeleteSaveData(std::string_view key) {
    if (!persistenceOn || !persistSpeed) return;
    for (std::size_t k = 0; k < std::size(kControllerKeys); ++k) {
        GameGlobal::DeleteKey(FamilyKeyOf(key, kControllerKeys[k]));
    }
}

// ---- selection and interaction ----

void CharacterControllerBase::Tell(platform::SceneObject& on, const char* message, platform::Object* arg) {
    on.BroadcastMessage(message, platform::Variant(arg));
}

// Casts one unit past the aimed point and returns the first hit, in buffer order, on the target's
// own object. The pointer leads into rayHits, which the next probe overwrites, so use it at once.
// Null means no physics world or no such hit.
const platform::RaycastHit* CharacterControllerBase::ProbeEdge(platform::Vector3 from, platform::Vector3 towards,
                                                               const Targetable& t) {
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    if (!world) return nullptr;
    const platform::Vector3 d = towards - from;
    const int n = world->RaycastNonAlloc(platform::Ray(from, d), std::span<platform::RaycastHit>(rayHits),
                                         d.Magnitude() + 1);
    for (int i = 0; i < n; ++i) {
        const platform::RaycastHit& hit = rayHits[static_cast<std::size_t>(i)];
        if (hit.gameObject() == t.owner()) return &hit;
    }
    return nullptr;
}

void CharacterControllerBase::SelectTarget(Targetable* t) {
    // Selecting the same target again keeps a running interaction, but refreshes the positions and
    // sends the message again. Null only clears.
    if (t != selectedTarget.Get()) ClearTarget();
    if (!t) return;
    selectedTarget = t;
    const platform::Vector3 p = t->transform().position();
    lastTargetPos = p;
    lastCalcedTargetPos = p;
    if (useEdgeToEdge) {
        const platform::Vector3 own = transform().position();
        // Both ends lie at the height of the target's centre, so the ray is level. With the
        // character at (0,0,0), the target at (10,2,0) and an offset of (0,1,0), it runs from
        // (0,3,0) to (10,3,0); a hit at x 9.5 stores (9.5,2,0), back at the target's own height.
        const platform::Vector3 from{own.x, p.y + t->centerOffs.y, own.z};
        const platform::Vector3 to{p.x + t->centerOffs.x, from.y, p.z + t->centerOffs.z};
        if (const platform::RaycastHit* hit = ProbeEdge(from, to, *t)) lastCalcedTargetPos = {hit->point.x, p.y, hit->point.z};
    }
    Tell(gameObject(), S_OnTargetSelected, t);
}

void CharacterControllerBase::SelectTarget(platform::SceneObject* go) {
    SelectTarget(go ? go->GetComponent<Targetable>() : nullptr);
}

void CharacterControllerBase::ClearTarget() {
    if (Actor* a = actor()) a->ClearQueuedSkill();
    // Also without a live selection: a target destroyed while interacted
    // with must not leave the controller interacting with nothing.
    StopInteract();
    if (!selectedTarget) return;
    platform::Ref<Targetable> dropped = selectedTarget;
    Tell(gameObject(), S_OnTargetCleared, dropped.Get());
    selectedTarget = nullptr;
}

void CharacterControllerBase::SetTargetInteract(platform::SceneObject* go) {
    if (go) SetTargetInteract(go->GetComponent<Targetable>());
}

bool CharacterControllerBase::MayInteractWith(Targetable& t) {
    switch (t.TargetableType()) {
        case Type::Character: {
            auto* other = dynamic_cast<CharacterControllerBase*>(&t);
            if (!other) return false;
            Actor* mine = actor();
            // Without an actor of its own the character treats the other as friendly.
            const StatusTowardsOther s = mine ? mine->HighestStatusToTarget(other->actor()) : StatusTowardsOther::Friendly;
            switch (s) {
                case StatusTowardsOther::Hostile: return Allows(ValidInteractTargets::HostileActor);
                case StatusTowardsOther::Neutral: return Allows(ValidInteractTargets::NeutralActor);
                case StatusTowardsOther::Friendly: return Allows(ValidInteractTargets::FriendlyActor);
            }
            return false;
        }
        case Type::Object: return Allows(ValidInteractTargets::RPGObject);
        // Kinds without a case, such as Item, pass whatever the filter says.
        default: return true;
    }
}

void CharacterControllerBase::SetTargetInteract(Targetable* t) {
    // Null is ignored rather than stopping anything, and asking again for the queued target does
    // not restart its interaction.
    if (!t || t == queuedInteract.Get()) return;
    StopInteract();
    if (t != selectedTarget.Get()) SelectTarget(t);
    // A target that fails the filter stays selected.
    if (!MayInteractWith(*t)) return;
    // Set after SelectTarget, whose ClearTarget would have emptied it.
    queuedInteract = t;
    interactActive = false;
}

void CharacterControllerBase::StopInteract() {
    if (interactActive) {
        // Lowered before the messages, so a handler that stops again does not send them twice. An
        // approach that never became active ends without messages.
        interactActive = false;
        if (platform::Ref<Targetable> target = queuedInteract) {
            Tell(gameObject(), S_OnInteractStopped, target.Get());
            // A handler of the first message may have destroyed the target.
            if (target) Tell(target->gameObject(), S_OnInteractStop, this);
        }
    }
    queuedInteract = nullptr;
}

// Unlike ClearTarget, leaves the selection in place.
void CharacterControllerBase::StopAll() {
    StopInteract();
    if (Actor* a = actor()) a->ClearQueuedSkill();
    Stop();
}

// ---- the approach ----

void CharacterControllerBase::LateFrameStep() {
    if (GameGlobal::Paused || interactActive) return;
    Targetable* target = queuedInteract.Get();
    if (!target) return;
    // The queued target is kept, so the approach goes on once the skill has ended.
    if (const Actor* a = actor(); a && a->executingSkill()) return;

    const platform::Vector3 p = target->transform().position();
    platform::Vector3 face = p;
    if (!useEdgeToEdge) {
        if (!nyxCommon::nyxUtil::IsInRange(transform(), p, maxInteractDistance, 0, true)) {
            RequestMoveTo(p, true);
            return;
        }
    } else {
        // Aimed at where the target stands now: a target that moved since it
        // was selected is still found.
        const platform::Vector3 own = transform().position();
        const platform::Vector3 from{own.x, p.y + target->centerOffs.y, own.z};
        const platform::RaycastHit* hit = ProbeEdge(from, p + target->centerOffs, *target);
        if (!hit) {
            RequestMoveTo(p, true);
            return;
        }
        const platform::Vector3 h = hit->point;
        if (!nyxCommon::nyxUtil::IsInRange(transform(), h, maxInteractDistance, 0, true)) {
            RequestMoveTo(h, true);
            return;
        }
        face = h;
    }

    // For unit directions a dot product of 0.96 is about 16 degrees off.
    if (!target->MustFaceToInteract() || nyxCommon::nyxUtil::FacingInRange(transform(), face, kFacingDot)) {
        Stop();
        // Makes later frames return at the top, so the start messages go out once per interaction.
        interactActive = true;
        platform::Ref<Targetable> held = target;
        Tell(gameObject(), S_OnInteractStarted, target);
        if (held) Tell(held->gameObject(), S_OnInteract, this);
        return;
    }
    RequestLookAt(face, kFaceHold);
}

}  // namespace nyxGame
