#pragma once
// The role-playing record of one character, on the character's scene object
// beside its controller and its persistable object. It owns a private copy
// of its class (attributes, level, experience) and of each skill it knows as
// child objects, belongs to factions, dies and is restored, and runs the
// queued-skill pipeline late in every frame: start the queued skill, walk
// into range, turn towards the target, or drop it.
//
// What happens is told by name to its object and everything below it:
// "OnActorReady", "OnActorDeath", "OnActorRestored", "OnLearnSkill" and
// "OnUnLearnSkill" (with the skill). No receiver is required.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/ActorBag.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/Targetable.h"
#include "services/CommonDefinitionData.h"
#include "services/IPersistable.h"
#include "services/ObjectDestroyerHandler.h"

namespace nyxGame {

class Actor : public platform::Component, public IPersistable {
    NYX_CLASS(Actor, platform::Component)
public:
    static constexpr const char* MessageActorReady = "OnActorReady";
    static constexpr const char* MessageActorDeath = "OnActorDeath";
    static constexpr const char* MessageActorRestored = "OnActorRestored";
    static constexpr const char* MessageLearnSkill = "OnLearnSkill";
    static constexpr const char* MessageUnLearnSkill = "OnUnLearnSkill";

    Actor();
    ~Actor() override;

    bool persistenceOn = true;
    // The status override and the essential flag.
    bool persistActorData = true;
    // The class; also decides that the class is made by Load, not at start.
    bool persistClass = false;
    bool persistKnowSkills = false;
    bool persistFactions = false;
    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
    nyxCommon::UniqueIDPtr classId = nyxCommon::UniqueID::Empty();
    int32_t startLevel = 1;
    // statusTowardsPlayer overrides the faction status between this actor and the player.
    bool overwriteStatus = false;
    StatusTowardsOther statusTowardsPlayer = StatusTowardsOther::Friendly;
    bool essential = false;
    // Joined one frame after start.
    std::vector<nyxCommon::UniqueIDPtr> startFactions;
    std::vector<nyxCommon::UniqueIDPtr> startSkills;
    // Kill the actor late in the frame when its health is used up.
    bool autoDetectDeath = true;
    std::shared_ptr<ObjectDestroyerHandler> objectDestroyer = std::make_shared<ObjectDestroyerHandler>();
    // Switched off at death and on again at restoration.
    std::vector<platform::Ref<platform::Component>> disableOnDeath;
    platform::Ref<Targetable> queuedSkill_SelectedObject;
    platform::Vector3 queuedSkill_TargetPosition{};
    platform::Vector3 queuedSkill_MousePosition{};
    // Filled by the skill's facing test: the direction to turn to.
    platform::Vector3 targetDirectionForSkill{};
    // Filled by the skill's range test: the point to walk to.
    platform::Vector3 targetPositionForSkill{};
    // How many skill-variable keys may exist in the store.
    int32_t maxSkillSaveHelper = 0;
    // Dead, and the removal is running.
    bool inDeathLoop = false;
    // Frames until "OnActorReady".
    int32_t waitFrame = 2;

    ActorClass* actorClass() const { return actorClass_.Get(); }
    ActorBag* bag() const { return bag_.Get(); }
    // The controller on the same object: looked up on first use, and again
    // when the remembered one is gone.
    ActorCharacter* character();
    void SetCharacter(ActorCharacter* c);
    const std::vector<platform::Ref<ActorSkill>>& knownSkills() const { return knownSkills_; }
    const std::vector<ActorFactionPtr>& factions() const { return factions_; }
    ActorSkill* executingSkill() const { return executingSkill_.Get(); }
    ActorSkill* queuedSkill() const { return queuedSkill_.Get(); }
    bool isPlayer() const { return isPlayer_; }
    void SetIsPlayer(bool v) { isPlayer_ = v; }

    // IPersistable: the ".act" family under the persistable object's key.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override;

    ActorSkill* LearnSkill(const nyxCommon::UniqueIDPtr& skillId, bool suppressLog, bool doTriggerEvent);
    ActorSkill* LearnSkill(ActorSkill* skill, bool suppressLog, bool doTriggerEvent);
    void UnlearnSkill(const nyxCommon::UniqueIDPtr& skillId);
    void UnlearnSkill(ActorSkill* skill);
    bool KnowSkill(const nyxCommon::UniqueIDPtr& skillId) const;
    bool KnowSkill(const ActorSkill* skill) const;
    ActorSkill* GetKnownSkill(const nyxCommon::UniqueIDPtr& skillId) const;
    ActorSkill* GetKnownSkill(const ActorSkill* skill) const;
    bool QueueSkillForExecution(ActorSkill* skill, bool autoLearn);
    bool QueueSkillForExecution(const nyxCommon::UniqueIDPtr& skillId, bool autoLearn);
    // Each answers whether the skill is now the queued one.
    bool QueueSkillForExecution(ActorSkill* skill);
    bool QueueSkillForExecution(ActorSkill* skill, bool ifNoOtherQueued, Targetable* forceSelectedObject,
                                platform::Vector3 forceSelectedPosition, platform::Vector3 forceMousePosition);
    void CancelIfQueued(const ActorSkill* skill);

    void Kill();
    void Restore();
    // The class's health is used up.
    bool IsDead() const;
    // A move order of the player drops the queued skill unless it may run while moving.
    void ReceivedMoveCommand();
    void ClearQueuedSkill();
    std::string Name() const;
    std::string ObjectPrettyName() const { return Name(); }

    void JoinFaction(const nyxCommon::UniqueIDPtr& factionId, bool suppressLog);
    void LeaveFaction(const nyxCommon::UniqueIDPtr& factionId, bool suppressLog);
    ActorFaction* GetActorFaction(const nyxCommon::UniqueIDPtr& factionId) const;
    // The status of this actor towards the target: a status towards the
    // player overrides, else the most hostile between their factions.
    StatusTowardsOther HighestStatusToTarget(Actor* target);

    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;
    void LateFrameStep() override;

    // The delayed end of a timed removal after death; a restoration cancels it.
    void RemoveAfterDeath();

private:
    platform::Routine StartRoutineBody();
    // A new copy of the class blueprint, not built yet; none (and the object
    // switched off) when there is no class to copy.
    ActorClass* CreateActorClass();
    ActorSkill* AddSkillCopy(const platform::SceneObject& blueprint);
    void ForgetSkillAt(std::size_t index);
    bool CanPerformQueuedSkill();
    void SetDisabledParts(bool on);
    platform::Vector3 PointerPosition() const;
    void LogError(std::string_view text) const;
    std::string Prefix() const;

    platform::Ref<ActorClass> actorClass_;
    platform::Ref<ActorBag> bag_;
    platform::Ref<ActorCharacter> character_;
    std::vector<platform::Ref<ActorSkill>> knownSkills_;
    std::vector<ActorFactionPtr> factions_;
    platform::Ref<ActorSkill> executingSkill_;
    platform::Ref<ActorSkill> queuedSkill_;
    bool isPlayer_ = false;
    // Load gave the memberships: the start factions no longer apply.
    bool factionsLoaded_ = false;
};

}  // namespace nyxGame
