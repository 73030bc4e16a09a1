/*
 * Fills the platform's type registry with the character-control classes: for each it gives a
 * quoted name, the RPG module and the members to be known by name. registerControlTypes is the
 * entry point; it has the item types registered first, then adds CharacterControllerBase, calls
 * the helpers declared in neighbouring headers, and ends with the NPC movement classes, the NPC
 * controller and its manager. Fields followed by NotSerialized are kept out of stored data. The
 * quoted names stand apart from the C++ ones, so renaming a member does not rename its entry.
 */
#include "rpg/control/ControlTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/ActionSlotBlocks.h"
#include "rpg/control/AnimControlTypes.h"
#include "rpg/items/ItemsTypes.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/control/NPCBlocks.h"
#include "rpg/control/NPCController.h"
#include "rpg/control/NPCManager.h"
#include "rpg/control/NPCMoveBase.h"
#include "rpg/control/NPCMoveNone.h"
#include "rpg/control/NPCMovePro.h"
#include "rpg/control/NPCMoveSimple.h"
#include "rpg/control/PlayerControlTypes.h"
#include "rpg/control/PlayerMovementTypes.h"
#include "rpg/control/SpawnPoint.h"
#include "rpg/items/WaypointPath.h"
#include "rpg/skills/SkillsTypes.h"
#include "services/IPersistable.h"

namespace nyxGame {

namespace {

// Called last by registerControlTypes. Strings and member pointers are paired by hand, so a field
// added to NPCController stays out of the registry until it gets a line of its own here.
void registerNPCControllerType(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    using N = NPCController;
    // The numbers are written out rather than taken from the C++ enumerators, so both lists must
    // agree: a stored 2 means Patrol, and renumbering one side alone would tie the name to another
    // mode.
    r.Enum<N::IdleMode>("nyxGame.NPCController.IdleMode", M,
                        {{"Stay", 0}, {"Wander", 1}, {"Patrol", 2}, {"Follow", 3}});
    r.Enum<N::WanderArea>("nyxGame.NPCController.WanderArea", M, {{"Circular", 0}, {"Rectangular", 1}});
    // NotSerialized marks the field directly before it, so its place in the chain matters. Here it
    // covers the last five fields, spawnLocation to activeMoveSpeed, while those from runSpeed to
    // LayerMapFive stay serialized. A field inserted between another and its mark would take the
    // mark over.
    r.Class<N>("nyxGame.NPCController", M)
        .Field("runSpeed", &N::runSpeed)
        .Field("thinkInterval", &N::thinkInterval)
        .Field("idleMode", &N::idleMode)
        .Field("wanderArea", &N::wanderArea)
        .Field("wanderRadius", &N::wanderRadius)
        .Field("wanderWH", &N::wanderWH)
        .Field("wanderDelayMin", &N::wanderDelayMin)
        .Field("wanderDelayMax", &N::wanderDelayMax)
        .Field("path", &N::path)
        .Field("followObject", &N::followObject)
        .Field("minFollowDistance", &N::minFollowDistance)
        .Field("maxFollowDistance", &N::maxFollowDistance)
        .Field("canDetectPlayer", &N::canDetectPlayer)
        .Field("canDetectNPCs", &N::canDetectNPCs)
        .Field("whenStatusTowardsPlayer", &N::whenStatusTowardsPlayer)
        .Field("whenStatusTowardNPC", &N::whenStatusTowardNPC)
        .Field("ignoreEssentialActor", &N::ignoreEssentialActor)
        .Field("pathIgnoreY", &N::pathIgnoreY)
        .Field("pathWaypointDistance", &N::pathWaypointDistance)
        .Field("detectionTimeout", &N::detectionTimeout)
        .Field("skipIfEngaged", &N::skipIfEngaged)
        .Field("autoEngageClosest", &N::autoEngageClosest)
        .Field("detection360Distance", &N::detection360Distance)
        .Field("detectionForwardDistance", &N::detectionForwardDistance)
        .Field("detectionForwardAngle", &N::detectionForwardAngle)
        .Field("detectionObstacleMask", &N::detectionObstacleMask)
        .Field("detectionFwObstacleMask", &N::detectionFwObstacleMask)
        .Field("obstacleCheckOffsetY", &N::obstacleCheckOffsetY)
        .Field("engagedMinDistance", &N::engagedMinDistance)
        .Field("engagedMaxDistance", &N::engagedMaxDistance)
        .Field("disengageDistanceHome", &N::disengageDistanceHome)
        .Field("disengageDistanceTarget", &N::disengageDistanceTarget)
        .Field("managedNPC", &N::managedNPC)
        .Field("AgentSpy", &N::AgentSpy)
        .Field("MyEnemyMask", &N::MyEnemyMask)
        .Field("MyInteractionMask", &N::MyInteractionMask)
        .Field("LayerMapOne", &N::LayerMapOne)
        .Field("LayerMapTwo", &N::LayerMapTwo)
        .Field("LayerMapThree", &N::LayerMapThree)
        .Field("LayerMapFour", &N::LayerMapFour)
        .Field("LayerMapFive", &N::LayerMapFive)
        .Field("spawnLocation", &N::spawnLocation)
        .NotSerialized()
        .Field("navi", &N::navi)
        .NotSerialized()
        .Field("spawnPoint", &N::spawnPoint)
        .NotSerialized()
        .Field("spawnGroupIdx", &N::spawnGroupIdx)
        .NotSerialized()
        .Field("activeMoveSpeed", &N::activeMoveSpeed)
        .NotSerialized()
        .Method("EnablePatrol", &N::EnablePatrol)
        .Method("LastDetectedTotal", &N::LastDetectedTotal)
        .Method("GetDetectedDistance", &N::GetDetectedDistance);
    using G = NPCManager;
    // All four fields are marked, so neither the manager's lists nor its timer are stored.
    r.Class<G>("nyxGame.NPCManager", M)
        .Field("npcs", &G::npcs)
        .NotSerialized()
        .Field("to_add", &G::to_add)
        .NotSerialized()
        .Field("to_remove", &G::to_remove)
        .NotSerialized()
        .Field("timer", &G::timer)
        .NotSerialized();
}

}  // namespace

void registerControlTypes(platform::Registry& r) {
    // The items (and the skills and actors below them) first.
    registerItemsTypes(r);

    constexpr const char* M = nyxCommon::kRpgModule;
    using C = CharacterControllerBase;
    // The values are single bits to be combined, and Allows tests them with a bitwise and. The
    // default of 11 is 1 + 2 + 8, so friendly and neutral characters and objects pass, while 11 &
    // 4 is 0 and hostile characters do not. A further flag needs an unused bit, such as 16.
    r.Enum<C::ValidInteractTargets>("nyxGame.CharacterControllerBase.ValidInteractTargets", M,
                                    {{"FriendlyActor", 1}, {"NeutralActor", 2}, {"HostileActor", 4}, {"RPGObject", 8}});
    // queuedInteract and interactActive describe an interaction in progress and are not stored,
    // unlike the speeds and the filter. Interacting and actor are offered as getters, with no
    // setter by name; actor_ is private, so its getter goes through actor() and wraps the pointer
    // in a Ref again. The callbacks onJump, onDeath and onRestore get no entry here.
    r.Class<C>("nyxGame.CharacterControllerBase", M)
        .Implements<IPersistable>()
        .Field("persistenceOn", &C::persistenceOn)
        .Field("persistSpeed", &C::persistSpeed)
        .Field("moveSpeed", &C::moveSpeed)
        .Field("turnSpeed", &C::turnSpeed)
        .Field("maxInteractDistance", &C::maxInteractDistance)
        .Field("validInteractTarget", &C::validInteractTarget)
        .Field("queuedInteract", &C::queuedInteract)
        .NotSerialized()
        .Field("interactActive", &C::interactActive)
        .NotSerialized()
        .ReadOnlyProperty("Interacting", [](const C& c) { return c.Interacting(); })
        .ReadOnlyProperty("actor", [](const C& c) { return platform::Ref<Actor>(c.actor()); });

    registerAnimControlTypes(r);
    registerPlayerControlTypes(r);
    registerSpawnPointTypes(r);
    registerPlayerMovementTypes(r);
    registerNPCBlocks(r);
    registerActionSlotBlocks(r);

    r.Class<NPCMoveBase>("nyxGame.NPCMoveBase", M);
    r.Class<NPCMoveNone>("nyxGame.NPCMoveNone", M);
    using S = NPCMoveSimple;
    // The first five fields are serialized settings. moveSpeed and turnSpeed are not stored here,
    // although CharacterControllerBase has serialized fields of the same names; each entry belongs
    // to its own class.
    r.Class<S>("nyxGame.NPCMoveSimple", M)
        .Field("characterController", &S::characterController)
        .Field("stopDistance", &S::stopDistance)
        .Field("gravity", &S::gravity)
        .Field("canMove", &S::canMove)
        .Field("canTurn", &S::canTurn)
        .Field("_tr", &S::_tr)
        .NotSerialized()
        .Field("moveSpeed", &S::moveSpeed)
        .NotSerialized()
        .Field("turnSpeed", &S::turnSpeed)
        .NotSerialized()
        .Field("destinition", &S::destinition)
        .NotSerialized()
        .Field("destinitionDirection", &S::destinitionDirection)
        .NotSerialized()
        .Field("targetDirection", &S::targetDirection)
        .NotSerialized()
        .Field("movement", &S::movement)
        .NotSerialized()
        .Field("gravityVec", &S::gravityVec)
        .NotSerialized()
        .Field("turning", &S::turning)
        .NotSerialized()
        .Field("moving", &S::moving)
        .NotSerialized()
        .Field("lastWasGrounded", &S::lastWasGrounded)
        .NotSerialized();
    using P = NPCMovePro;
    // Only agent and positionSampling are serialized; the other seven fields carry the mark.
    r.Class<P>("nyxGame.NPCMovePro", M)
        .Field("agent", &P::agent)
        .Field("positionSampling", &P::positionSampling)
        .Field("_tr", &P::_tr)
        .NotSerialized()
        .Field("forceTurning", &P::forceTurning)
        .NotSerialized()
        .Field("targetDirection", &P::targetDirection)
        .NotSerialized()
        .Field("forward", &P::forward)
        .NotSerialized()
        .Field("turnSpeed", &P::turnSpeed)
        .NotSerialized()
        .Field("isCaulculatingPath", &P::isCaulculatingPath)
        .NotSerialized()
        .Field("navLayer", &P::navLayer)
        .NotSerialized();

    registerNPCControllerType(r);
}

}  // namespace nyxGame
