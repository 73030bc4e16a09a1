/*
 * Runs an actor's life: making its class, learning and using skills, faction membership, death and
 * restoration, and saving these under the ".act" key prefix. Skill use goes through a queue of one
 * place: QueueSkillForExecution settles a target and stores the skill, and LateFrameStep starts it
 * once no other skill is running and CanPerformQueuedSkill agrees. Kill sets inDeathLoop and
 * Restore clears it; while it is set, FrameStep advances the removal and LateFrameStep does
 * nothing. The class is made by the start routine or, when it is persisted, by Load.
 */
#include "rpg/actors/Actor.h"

#include <algorithm>
#include <cmath>

#include "cirq/nyxCirq.h"
#include "foundation/nyxUtil.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/ActorFactionManager.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/ActorBag.h"
#include "rpg/actors/ActorMover.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/SkillCatalogue.h"
#include "rpg/actors/Targetable.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/LoadSaveTempKeyStore.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// Kill schedules the delayed removal under this text, and Kill and Restore cancel it by the same
// text, so one name has to serve them all.
constexpr const char* kRemoveStep = "RemoveAfterDeath";

std::string IdText(const nyxCommon::UniqueIDPtr& id) { return id ? id->KeyText() : std::string(); }

// The ids of a stored list: its non-empty entries.
std::vector<nyxCommon::UniqueIDPtr> StoredIds(const std::vector<std::string_view>& entries) {
    std::vector<nyxCommon::UniqueIDPtr> ids;
    ids.reserve(entries.size());
    for (std::string_view e : entries) {
        if (!e.empty()) ids.push_back(std::make_shared<nyxCommon::UniqueID>(e));
    }
    return ids;
}

// The actor's keys under its object's key and ".act". Each belongs to one
// part of the actor's state and is kept while that part's switch is on
// (Keeps). The known skills add one key per place of their list for their
// programs' variables, and the class keeps its own family under the same
// prefix (ActorClass).
enum ActorKey : std::size_t { kStatus, kEssential, kClass, kSkills, kFactions };
// Indexed by ActorKey, so the order here must follow the enum: kSkills is 3 and finds ".skills".
// The texts are part of the stored keys; changing one makes Load miss what was saved before.
constexpr FamilyKey kActorKeys[] = {{".stp"}, {".ess"}, {".class"}, {".skills"}, {".fac"}};
constexpr FamilyKey kSkillVars{".skill."};

std::string KeyOf(const std::string& actorKey, ActorKey key) { return FamilyKeyOf(actorKey, kActorKeys[key]); }

// DeleteSaveData asks this for each key of the table, so a part whose switch is off keeps its
// stored value.
bool Keeps(const Actor& actor, ActorKey key) {
    switch (key) {
        case kStatus:
        case kEssential: return actor.persistActorData;
        case kClass: return actor.persistClass;
        case kSkills: return actor.persistKnowSkills;
        case kFactions: return actor.persistFactions;
    }
    return false;
}

// The key of the program variables of the known skill at that index.
std::string SkillVarsKey(const std::string& actorKey, int64_t index) {
    // The place in the saved list names the key, not the skill's id, so the list and these keys
    // have to be written and read in the same order.
    return FamilyKeyOf(actorKey, kSkillVars) + platform::FormatInt(index);
}

}  // namespace

Actor::Actor() = default;

Actor::~Actor() = default;

// Looks the component up on first use and keeps it; while none is found, the lookup is repeated at
// each call. Without an owner object there is nothing to search, so the result is what
// SetCharacter stored, or null.
ActorCharacter* Actor::character() {
    if (!character_ && owner()) character_ = GetComponent<ActorCharacter>();
    return character_.Get();
}

void Actor::SetCharacter(ActorCharacter* c) { character_ = c; }

// Falls back from a missing or empty screen name to the name of the object, or to name() while the
// actor is not attached to one.
std::string Actor::Name() const {
    if (def && !def->screenName.empty()) return def->screenName;
    return owner() ? objectName() : name();
}

// A screen name "Guard" on an object called "Guard01" gives "[Actor: Guard::Guard01] "; without a
// definition the first part stays empty.
std::string Actor::Prefix() const {
    return "[Actor: " + (def ? def->screenName : std::string()) + "::" + (owner() ? objectName() : name()) + "] ";
}

void Actor::LogError(std::string_view text) const { platform::Log::Error(Prefix() + std::string(text), this); }

// ---- creation and start ----

void Actor::OnCreated() {
    GameGlobal::Create();
    // FrameStep counts this down: 2 becomes 1 on its first call and 0 on its second, when
    // MessageActorReady goes out.
    waitFrame = 2;
    factions_.clear();
    knownSkills_.clear();
    // Without that component the switch goes off here, and Save, Load and DeleteSaveData then
    // return at once.
    if (persistenceOn && !GetComponent<PersistableObject>()) {
        persistenceOn = false;
        platform::Log::Error("PersistableObject not found on [" + objectName() + "]. Persistence turned off.", this);
    }
    bag_ = GetComponent<ActorBag>();
}

void Actor::OnStarted() { StartRoutine(StartRoutineBody()); }

// Runs in two parts: class and start skills at once, start factions a frame later. Each co_return
// leaves the object inactive and skips the rest, factions included.
platform::Routine Actor::StartRoutineBody() {
    const std::string screenName = def ? def->screenName : std::string();
    ActorClassesAsset* classes = ActorClassesAsset::Instance();
    classes->UpdateCacheIfNeeded();
    // An actor without a class id takes the first non-null class of the asset, and its id is
    // stored in classId for CreateActorClass to find. With no class defined, the id stays unset
    // and CreateActorClass handles that case.
    if (IsNoId(classId)) {
        for (const auto& c : classes->classes) {
            if (!c) continue;
            classId = c->id ? c->id->Copy() : nyxCommon::UniqueID::Empty();
            platform::Log::Warning("[Actor: " + screenName +
                                       "] The Actor Class was not set. The first defined Actor Class, " +
                                       c->ToString() + ", will now be selected for this Actor: " + screenName +
                                       "::" + objectName(),
                                   this);
            break;
        }
    }
    if (!character()) {
        platform::Log::Warning("[Actor: " + screenName +
                                   "] Could not find the Character component. The Actor object will now be "
                                   "deactivated: " +
                                   screenName,
                               this);
        gameObject().SetActive(false);
        co_return;
    }
    // With both switches on, the class is left to Load, which makes it and reads its values.
    // Making one here too would replace a class that Load had already filled.
    if (!(persistenceOn && persistClass)) {
        if (ActorClass* cls = CreateActorClass()) cls->Init(this, startLevel);
        // A class that could not be made switched the object off.
        if (!gameObject().activeInHierarchy()) co_return;
    }
    // Emptied at creation; skills learned since (before this start) are kept
    // rather than left behind as child objects no list knows.
    SkillCatalogue* skills = startSkills.empty() ? nullptr : SkillCatalogue::Listed();
    for (const auto& sid : startSkills) {
        ActorSkill* definition = skills ? skills->FindSkill(sid) : nullptr;
        if (!definition) {
            platform::Log::Warning("There are undefined skill in your character's Start Skills list: " + objectName(),
                                   this);
            continue;
        }
        // Learned without a message, and without a log entry when the skill is already known: an
        // id repeated in startSkills gets the existing copy back.
        LearnSkill(definition, true, false);
    }
    // The wait of a frame lets a Load that comes soon after the start set factionsLoaded_ before
    // it is tested.
    co_await platform::NextFrame();
    // Loaded memberships win: an actor that left a start faction stays out of it.
    if (!factionsLoaded_) {
        for (const auto& fid : startFactions) JoinFaction(fid, true);
    }
}

// Makes the actor's class from the blueprint for classId, or from the first blueprint when that id
// has none. A null result means that the game object has been switched off. With no blueprint at
// all the earlier class is left in place, and Load then loads that one; a blueprint without an
// ActorClass component is noticed after the earlier class is gone.
ActorClass* Actor::CreateActorClass() {
    const std::string where = Prefix();
    ActorClassesAsset* classes = ActorClassesAsset::Instance();
    platform::SceneObject* fab = classes->GetBlueprint(classId);
    if (!fab) {
        platform::Log::Warning(
            where + "The Actor Class definition could not be found. Attempting to use first defined class.", this);
        if (!classes->classFabs.empty()) fab = classes->classFabs.front().Get();
    }
    if (!fab) {
        platform::Log::Error(
            where + "The Actor Class definition could not be found. The Character object will now be disabled.", this);
        gameObject().SetActive(false);
        return nullptr;
    }
    // A class made again replaces the copy made before.
    if (ActorClass* old = actorClass_.Get()) {
        // The reference is dropped first, so that actorClass_ is empty, rather than on the
        // destroyed class, when making the new one fails.
        actorClass_ = nullptr;
        engine().Destroy(&old->gameObject());
    }
    platform::SceneObject* copy = engine().Instantiate(*fab, &gameObject());
    ActorClass* cls = copy ? copy->GetComponent<ActorClass>() : nullptr;
    if (!cls) {
        platform::Log::Error(where +
                                 "has no Actor Class set. The Character object will now be disabled as it will throw "
                                 "error and not work correctly until the Actor Class is set in the actor's settings.",
                             this);
        if (copy) engine().Destroy(copy);
        gameObject().SetActive(false);
        return nullptr;
    }
    // The copy is a child of the actor's object; clearing its local offset and rotation puts it
    // exactly on the actor, whatever the blueprint had.
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(platform::Quaternion{});
    copy->SetName("ActorClass: " + cls->ToString());
    actorClass_ = cls;
    return cls;
}

// ---- frame steps ----

void Actor::FrameStep() {
    if (waitFrame > 0) {
        --waitFrame;
        if (waitFrame == 0) gameObject().BroadcastMessage(MessageActorReady);
    }
    if (inDeathLoop && objectDestroyer) objectDestroyer->StepRemoval();
}

// One call does at most one of three things: kill the actor, clear a finished skill or start the
// queued one. A queued skill therefore starts no sooner than the call after the one that saw the
// running skill end. While controlEnabled is off none of them happens, the health check included.
void Actor::LateFrameStep() {
    ActorClass* cls = actorClass_.Get();
    if (!cls || inDeathLoop) return;
    ActorCharacter* ch = character();
    if (!ch || !ch->controlEnabled) return;
    if (autoDetectDeath) {
        const ActorAttributePtr& hp = cls->HP();
        if (hp && hp->ConsumableValue() <= 0) {
            Kill();
            return;
        }
    }
    // Stands below the health check, so an actor out of health dies even while the game is paused,
    // and only the skills wait.
    if (GameGlobal::Paused) return;
    if (ActorSkill* running = executingSkill_.Get()) {
        if (!running->IsExecuting()) {
            ch->hint_DoNotMove = false;
            executingSkill_ = nullptr;
        }
        return;
    }
    ActorSkill* q = queuedSkill_.Get();
    if (!q) return;
    // The selected object may have moved since the skill was queued, so the distance and facing
    // tests use its present position. When the object is gone, the last position taken stays in
    // use.
    if (Targetable* sel = queuedSkill_SelectedObject.Get()) queuedSkill_TargetPosition = sel->transform().position();
    if (!CanPerformQueuedSkill()) return;
    if (!q->mayPerformWhileMove) {
        ch->hint_DoNotMove = true;
        ch->Stop();
    }
    executingSkill_ = q;
    // Emptied before Execute, so that a skill queued from within that call is not wiped
    // afterwards.
    queuedSkill_ = nullptr;
    q->Execute(queuedSkill_SelectedObject.Get(), queuedSkill_TargetPosition, queuedSkill_MousePosition);
    // A skill aimed by crosshair or mouse found its own target, which may differ from the player's
    // selection; that target now becomes the selected one.
    if (ch->IsPlayer() && (q->targetLocation == ActorSkill::TargetLocation::CrosshairOver ||
                           q->targetLocation == ActorSkill::TargetLocation::MouseOver)) {
        ch->SelectTarget(queuedSkill_SelectedObject.Get());
    }
}

// True when the queued skill can start now. False has two meanings: the skill stays queued and is
// tested again at a later call (not ready yet, or a requested move or turn was accepted), or it
// has been dropped (the actor is moving and the skill allows neither that nor a forced stop, or
// the request was refused).
bool Actor::CanPerformQueuedSkill() {
    ActorSkill* q = queuedSkill_.Get();
    ActorCharacter* ch = character();
    if (!q || !ch) return false;
    if (!q->mayPerformWhileMove && !q->forceStop && ch->Velocity().Magnitude() >= 0.01f) {
        ClearQueuedSkill();
        return false;
    }
    if (!q->IsReady()) return false;
    const platform::Vector3 at = ch->transform().position();
    if (!q->DistanceAcceptable(at, queuedSkill_TargetPosition, queuedSkill_MousePosition, targetPositionForSkill,
                               queuedSkill_SelectedObject.Get())) {
        // A refused move drops the skill, since nothing would bring the actor into range and it
        // would block the queue.
        if (ch->RequestMoveTo(targetPositionForSkill, true)) return false;
        queuedSkill_ = nullptr;
        return false;
    }
    if (!q->actorMustFaceTarget) return true;
    if (q->FacingAcceptable(ch->transform().forward(), queuedSkill_TargetPosition, queuedSkill_MousePosition,
                            targetDirectionForSkill)) {
        return true;
    }
    // The request is given at least 0.1: an executionTimeout of 0 becomes 0.1, one of 2 stays 2.
    if (ch->RequestFaceDirection(targetDirectionForSkill, std::max(q->executionTimeout, 0.1f))) return false;
    queuedSkill_ = nullptr;
    return false;
}

// ---- death and restoration ----

bool Actor::IsDead() const {
    // Goes by health and not by inDeathLoop, so it is already true between the blow that used the
    // health up and the Kill that follows. An actor without a class or without a health attribute
    // does not count as dead.
    const ActorClass* cls = actorClass_.Get();
    return cls && cls->HP() && cls->HP()->ConsumableValue() <= 0;
}

// The argument is the state the parts get, not whether to disable them: Kill passes false and
// Restore passes true. The mover and the collider are handled without being listed in
// disableOnDeath.
void Actor::SetDisabledParts(bool on) {
    if (auto* mover = GetComponent<ActorMover>()) mover->SetEnabled(on);
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(on);
    for (const auto& c : disableOnDeath) nyxCommon::nyxUtil::EnDisableComponent(c.Get(), on);
}

void Actor::Kill() {
    if (inDeathLoop) return;
    // Set before anything else, so that a second Kill set off by the health change, by OnDeath or
    // by the message returns at once.
    inDeathLoop = true;
    if (ActorClass* cls = actorClass_.Get(); cls && cls->HP()) {
        ActorAttribute& hp = *cls->HP();
        // The blow that used the health up stays on record for the death
        // announcement and the rewards that follow it.
        platform::SceneObject* killer = hp.ConsumableValue() <= 0 ? hp.lastInfluence() : nullptr;
        // At health 0 the last influence is passed on as the killer. A direct Kill at health 30
        // passes none, because the last hit did not cause this death.
        hp.SetConsumableValue(0, killer);
    }
    if (ActorCharacter* ch = character()) ch->OnDeath();
    SetDisabledParts(false);
    if (ObjectDestroyerHandler* d = objectDestroyer.get()) {
        if (d->method == ObjectDestroyerHandler::DestroyMethod::Destroy && d->opt_c > 0) {
            // Timed here, not by the engine, so that a restoration can still call it off.
            d->target = &gameObject();
            d->done = true;
            // A removal still pending is cancelled first, so that the full opt_c is waited from
            // this death on.
            CancelInvoke(kRemoveStep);
            Invoke(kRemoveStep, d->opt_c);
        } else {
            d->BeginRemoval(&gameObject());
        }
    }
    // Sent last, when health, character and parts are already in their dead state and the removal
    // has been arranged.
    gameObject().BroadcastMessage(MessageActorDeath);
}

// Called when the wait begun in Kill is over. opt_c is zero during BeginRemoval so that the delay
// is not waited a second time, and is put back afterwards to keep the setting. An actor restored
// in the meantime is left alone.
void Actor::RemoveAfterDeath() {
    ObjectDestroyerHandler* d = objectDestroyer.get();
    if (!inDeathLoop || !d) return;
    const float delay = d->opt_c;
    d->opt_c = 0;
    d->BeginRemoval(&gameObject());
    d->opt_c = delay;
}

// Undoes Kill in the same order: health, character, parts, message. The health has to rise above 0
// here, or the automatic death check in LateFrameStep would kill the actor again. The refill names
// no influence, as nobody caused it.
void Actor::Restore() {
    inDeathLoop = false;
    // A restored actor is not removed by its earlier death.
    CancelInvoke(kRemoveStep);
    if (objectDestroyer) objectDestroyer->done = true;
    if (ActorClass* cls = actorClass_.Get(); cls && cls->HP()) cls->HP()->SetConsumableValue(cls->HP()->Value(), nullptr);
    if (ActorCharacter* ch = character()) ch->OnRestore();
    SetDisabledParts(true);
    gameObject().BroadcastMessage(MessageActorRestored);
}

// ---- skills ----

ActorSkill* Actor::GetKnownSkill(const nyxCommon::UniqueIDPtr& skillId) const {
    if (IsNoId(skillId)) return nullptr;
    // A skill object destroyed elsewhere leaves an entry that reads as null; such entries are
    // passed over here and removed by Save.
    for (const auto& s : knownSkills_) {
        if (s && s->id == skillId) return s.Get();
    }
    return nullptr;
}

// Compares ids and not objects, so a definition from the catalogue leads to the actor's own copy
// of it.
ActorSkill* Actor::GetKnownSkill(const ActorSkill* skill) const { return skill ? GetKnownSkill(skill->id) : nullptr; }

bool Actor::KnowSkill(const nyxCommon::UniqueIDPtr& skillId) const { return GetKnownSkill(skillId) != nullptr; }

bool Actor::KnowSkill(const ActorSkill* skill) const { return GetKnownSkill(skill) != nullptr; }

// Both ways of learning end here. The actor gets its own copy as a child object, so the blueprint
// itself is not put in the list. A blueprint without an ActorSkill component yields null, and its
// copy is destroyed again.
ActorSkill* Actor::AddSkillCopy(const platform::SceneObject& blueprint) {
    platform::SceneObject* copy = engine().Instantiate(blueprint, &gameObject());
    ActorSkill* s = copy ? copy->GetComponent<ActorSkill>() : nullptr;
    if (!s) {
        if (copy) engine().Destroy(copy);
        return nullptr;
    }
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(platform::Quaternion{});
    copy->SetName("Skill: " + (s->def ? s->def->screenName : std::string()));
    s->SetOwner(this);
    knownSkills_.emplace_back(s);
    // Holds the longest list length since the last save, not the present one. With five skills
    // learned and two forgotten it stays 5, so that Save and DeleteSaveData still reach the
    // variable keys at places 3 and 4.
    maxSkillSaveHelper = std::max(maxSkillSaveHelper, static_cast<int32_t>(knownSkills_.size()));
    return s;
}

// Returns the existing copy when the skill is already known, so repeated calls add nothing and
// send no message. suppressLog silences just that case; a null or empty id or a missing definition
// is logged regardless.
ActorSkill* Actor::LearnSkill(const nyxCommon::UniqueIDPtr& skillId, bool suppressLog, bool doTriggerEvent) {
    if (!skillId) {
        LogError("The skill id is null.");
        return nullptr;
    }
    if (skillId->IsEmpty()) {
        LogError("The skill id is empty.");
        return nullptr;
    }
    if (ActorSkill* known = GetKnownSkill(skillId)) {
        if (!suppressLog) LogError("The Actor already knows this skill.");
        return known;
    }
    SkillCatalogue* skills = SkillCatalogue::Listed();
    platform::SceneObject* fab = skills ? skills->FindBlueprint(skillId) : nullptr;
    if (!fab) {
        LogError("The skill definition could not be found.");
        return nullptr;
    }
    ActorSkill* s = AddSkillCopy(*fab);
    if (s && doTriggerEvent) gameObject().BroadcastMessage(MessageLearnSkill, platform::Variant(s));
    return s;
}

// Copies the object of the skill passed in and does not ask the catalogue. Load learns by id,
// though, and that does need the skill to be in the catalogue.
ActorSkill* Actor::LearnSkill(ActorSkill* skill, bool suppressLog, bool doTriggerEvent) {
    if (!skill) {
        LogError("The skill id is null.");
        return nullptr;
    }
    if (ActorSkill* known = GetKnownSkill(skill)) {
        if (!suppressLog) LogError("The Actor already knows this skill.");
        return known;
    }
    ActorSkill* s = AddSkillCopy(skill->gameObject());
    if (s && doTriggerEvent) gameObject().BroadcastMessage(MessageLearnSkill, platform::Variant(s));
    return s;
}

// The index must be below the size of the list. The entry goes before its object is destroyed, and
// an entry whose object is already gone is just erased.
void Actor::ForgetSkillAt(std::size_t index) {
    ActorSkill* s = knownSkills_[index].Get();
    knownSkills_.erase(knownSkills_.begin() + static_cast<std::ptrdiff_t>(index));
    if (s) engine().Destroy(&s->gameObject());
}

void Actor::UnlearnSkill(const nyxCommon::UniqueIDPtr& skillId) {
    if (IsNoId(skillId)) return;
    for (std::size_t i = 0; i < knownSkills_.size(); ++i) {
        ActorSkill* s = knownSkills_[i].Get();
        if (!s || !(s->id == skillId)) continue;
        // Sent while the skill is still in the list and its object still exists, so that receivers
        // can use the argument.
        gameObject().BroadcastMessage(MessageUnLearnSkill, platform::Variant(s));
        // The message may have changed the list.
        for (std::size_t j = 0; j < knownSkills_.size(); ++j) {
            if (knownSkills_[j].Get() == s) {
                ForgetSkillAt(j);
                break;
            }
        }
        return;
    }
}

void Actor::UnlearnSkill(ActorSkill* skill) {
    if (skill) UnlearnSkill(skill->id);
}

bool Actor::QueueSkillForExecution(ActorSkill* skill, bool autoLearn) {
    ActorSkill* copy = GetKnownSkill(skill);
    // What gets queued is the actor's own copy, not the skill passed in. A skill learned on this
    // path sends MessageLearnSkill, unlike start skills and loaded ones.
    if (!copy && autoLearn && skill) copy = LearnSkill(skill, true, true);
    if (!copy) return false;
    return QueueSkillForExecution(copy);
}

bool Actor::QueueSkillForExecution(const nyxCommon::UniqueIDPtr& skillId, bool autoLearn) {
    ActorSkill* copy = GetKnownSkill(skillId);
    if (!copy && autoLearn) copy = LearnSkill(skillId, true, true);
    if (!copy) return false;
    return QueueSkillForExecution(copy);
}

bool Actor::QueueSkillForExecution(ActorSkill* skill) { return QueueSkillForExecution(skill, false, nullptr, {}, {}); }

platform::Vector3 Actor::PointerPosition() const {
    const platform::Input* input = engine().GetService<platform::Input>();
    // Without an input service the pointer counts as being at the screen's origin.
    if (!input) return {};
    const platform::Vector2 p = input->mousePosition();
    return {p.x, p.y, 0};
}

// With ifNoOtherQueued, an occupied queue refuses and the caller's target and positions are taken
// without a target check. Without it, the three force arguments are ignored, the target is worked
// out below, and a skill already waiting is replaced.
bool Actor::QueueSkillForExecution(ActorSkill* skill, bool ifNoOtherQueued, Targetable* forceSelectedObject,
                                   platform::Vector3 forceSelectedPosition, platform::Vector3 forceMousePosition) {
    if (!skill) return false;
    if (ifNoOtherQueued && queuedSkill_) return false;
    ActorCharacter* ch = character();
    // A skill that cannot be queued must be able to start at once, so it is refused while another
    // one runs, while it cools down, or while the actor moves and it allows neither that nor a
    // forced stop. The running case also empties the queue.
    if (!skill->canBeQueued) {
        ActorSkill* running = executingSkill_.Get();
        if (running && running->IsExecuting()) {
            ClearQueuedSkill();
            return false;
        }
        if (skill->CoolingDown()) return false;
        if (!skill->forceStop && !skill->mayPerformWhileMove && ch && ch->Velocity().Magnitude() >= 0.01f) return false;
    }
    if (ifNoOtherQueued) {
        queuedSkill_SelectedObject = forceSelectedObject;
        queuedSkill_TargetPosition = forceSelectedPosition;
        queuedSkill_MousePosition = forceMousePosition;
        queuedSkill_ = skill;
        return true;
    }

    using TL = ActorSkill::TargetLocation;
    Targetable* selected = ch ? ch->selectedTarget.Get() : nullptr;
    platform::Camera* camera = Player::Camera.Get();
    switch (skill->targetLocation) {
        case TL::AtSelected:
        case TL::SelectedDirection: {
            const platform::Vector3 from = ch ? ch->transform().position() : transform().position();
            if (!skill->IsValidTargetable(selected, ch ? ch->_tr.Get() : nullptr, from, skill->obstacbleCheckHeight,
                                          skill->obstacleCheckMask)) {
                return false;
            }
            break;
        }
        case TL::CrosshairOver:
        case TL::MouseOver: {
            if (!camera) return false;
            platform::Vector3 point = PointerPosition();
            if (skill->targetLocation == TL::CrosshairOver) {
                const platform::Vector2 screen = platform::ScreenSize(engine());
                // The offset counts from the middle of the screen: at 1920 by 1080 an offset of
                // (0, 40) gives the point (960, 580).
                point = {screen.x * 0.5f + skill->crosshairOffset.x, screen.y * 0.5f + skill->crosshairOffset.y,
                         skill->crosshairOffset.z};
            }
            selected = skill->FindValidTargetAt(camera->ScreenPointToRay(point));
            if (!selected) return false;
            break;
        }
        // Other kinds keep the character's selection, if there is one, without testing it.
        default: break;
    }
    // Nothing queued earlier has been touched up to here, except where a running skill led to a
    // refusal, so a failed target search leaves the waiting skill as it was.
    queuedSkill_SelectedObject = selected;

    const platform::Vector3 actorPosition = transform().position();
    if (ch && ch->IsPlayer()) {
        // Starts as the actor's own position, which remains when there is no camera or the ray
        // finds no usable point.
        platform::Vector3 pointer = actorPosition;
        if (camera) {
            const platform::Ray ray = camera->ScreenPointToRay(PointerPosition());
            std::optional<platform::RaycastHit> hit;
            if (platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>()) {
                hit = world->Raycast(ray, 256);
            }
            if (hit) {
                pointer = hit->point;
            } else if (ray.direction.y != 0) {
                // With nothing hit, the ray is cut with the level plane at the actor's height: an
                // origin 10 above it and a direction y of -0.5 give t = (0 - 10) / -0.5 = 20. A
                // negative t means that the plane lies behind the ray.
                const float t = (actorPosition.y - ray.origin.y) / ray.direction.y;
                if (t >= 0) pointer = ray.GetPoint(t);
            }
        }
        queuedSkill_MousePosition = pointer;
    } else if (ch && ch->selectedTarget) {
        queuedSkill_MousePosition = ch->selectedTarget->transform().position();
    } else {
        // Not what an earlier use left behind.
        queuedSkill_MousePosition = actorPosition;
    }
    // A target object takes precedence over the pointer. LateFrameStep refreshes this position as
    // long as the object exists.
    queuedSkill_TargetPosition = selected ? selected->transform().position() : queuedSkill_MousePosition;
    queuedSkill_ = skill;
    return true;
}

// Matches by id, so the definition works as well as the actor's copy. A skill already executing is
// not affected.
void Actor::CancelIfQueued(const ActorSkill* skill) {
    ActorSkill* q = queuedSkill_.Get();
    if (q && skill && q->id == skill->id) ClearQueuedSkill();
}

// A move order gives up a waiting skill that needs the actor to stand still. One that may run
// during movement, or that forces a stop itself, stays queued.
void Actor::ReceivedMoveCommand() {
    ActorSkill* q = queuedSkill_.Get();
    if (q && !q->mayPerformWhileMove && !q->forceStop) ClearQueuedSkill();
}

void Actor::ClearQueuedSkill() {
    // The stored positions may stay, because each successful queueing writes both of them anew.
    // The executing skill is left alone.
    queuedSkill_ = nullptr;
    queuedSkill_SelectedObject = nullptr;
}

// ---- factions ----

ActorFaction* Actor::GetActorFaction(const nyxCommon::UniqueIDPtr& factionId) const {
    if (IsNoId(factionId)) return nullptr;
    for (const auto& f : factions_) {
        if (f && f->id == factionId) return f.get();
    }
    return nullptr;
}

// A faction has to exist in the manager's runtime list, so an unknown id from a save adds nothing.
// Joining twice is refused, which keeps each faction in the list once.
void Actor::JoinFaction(const nyxCommon::UniqueIDPtr& factionId, bool suppressLog) {
    ActorFactionManager* manager = ActorFactionManager::Instance();
    ActorFaction* f = manager ? manager->GetRuntimeById(factionId) : nullptr;
    if (!f) {
        if (!suppressLog) platform::Log::Error("The Faction is not defined.", this);
        return;
    }
    if (GetActorFaction(factionId)) {
        if (!suppressLog) platform::Log::Error("The Actor is already in the Faction.", this);
        return;
    }
    // The actor shares the manager's runtime object instead of copying it, so changes to the
    // faction's statuses show up here too.
    factions_.push_back(std::static_pointer_cast<ActorFaction>(f->shared_from_this()));
}

void Actor::LeaveFaction(const nyxCommon::UniqueIDPtr& factionId, bool suppressLog) {
    // The definition is checked just to report an error. With suppressLog the check is skipped, so
    // an actor can also leave a faction the manager does not know.
    if (!suppressLog) {
        ActorFactionManager* manager = ActorFactionManager::Instance();
        if (!manager || !manager->GetRuntimeById(factionId)) {
            platform::Log::Error("The Faction is not defined.", this);
            return;
        }
    }
    if (IsNoId(factionId)) return;
    for (auto it = factions_.begin(); it != factions_.end(); ++it) {
        if (*it && (*it)->id == factionId) {
            factions_.erase(it);
            return;
        }
    }
}

// The fixed status towards the player comes before any faction and works from both sides: this
// actor's own when the target is the player, the target's when this actor is. Otherwise the
// highest status between their factions counts, and without factions on either side the result is
// Friendly.
StatusTowardsOther Actor::HighestStatusToTarget(Actor* target) {
    if (!target) return StatusTowardsOther::Friendly;
    ActorCharacter* theirs = target->character();
    ActorCharacter* mine = character();
    if (theirs && theirs->IsPlayer() && overwriteStatus) return statusTowardsPlayer;
    if (mine && mine->IsPlayer() && target->overwriteStatus) return target->statusTowardsPlayer;
    if (factions_.empty() || target->factions_.empty()) return StatusTowardsOther::Friendly;
    ActorFactionManager* manager = ActorFactionManager::Instance();
    if (!manager) return StatusTowardsOther::Friendly;
    StatusTowardsOther best = StatusTowardsOther::Friendly;
    for (const auto& a : factions_) {
        if (!a) continue;
        for (const auto& b : target->factions_) {
            if (!b) continue;
            const int32_t k = manager->GetRuntimeIdx(*b);
            if (k < 0) continue;
            if (static_cast<std::size_t>(k) >= a->statusTo.size()) break;
            // Read from this actor's faction towards the target's faction, not the other way
            // round, so swapping the two actors can give another result.
            const StatusTowardsOther s = a->statusTo[static_cast<std::size_t>(k)];
            if (static_cast<int32_t>(s) > static_cast<int32_t>(best)) best = s;
            // Hostile ends the search, as no further pair is needed to settle the answer.
            if (best == StatusTowardsOther::Hostile) return best;
        }
    }
    return best;
}

// ---- persistence ----

void Actor::Save(std::string_view key) {
    if (!persistenceOn) return;
    const std::string K = std::string(key) + ".act";
    if (persistActorData) {
        // -1 stands for no fixed status, which keeps it apart from the statuses 0 to 2.
        GameGlobal::SetIntKey(KeyOf(K, kStatus), overwriteStatus ? static_cast<int32_t>(statusTowardsPlayer) : -1);
        GameGlobal::SetBoolKey(KeyOf(K, kEssential), essential);
    }
    if (persistClass) {
        // An actor without a class has nothing of it to keep.
        if (ActorClass* cls = actorClass_.Get()) {
            GameGlobal::SetStringKey(KeyOf(K, kClass), IdText(cls->id));
            cls->Save(K);
        }
    }
    if (persistKnowSkills) {
        // Old variable keys go first, over the longest length reached. Otherwise a skill that no
        // longer has variables, or a shorter list, would leave texts behind for another skill at
        // that place to load.
        for (int32_t i = 0; i < maxSkillSaveHelper; ++i) GameGlobal::DeleteKey(SkillVarsKey(K, i));
        // Copies destroyed by others would shift the indexes between save and load.
        nyxCommon::nyxUtil::CleanupList(knownSkills_);
        maxSkillSaveHelper = static_cast<int32_t>(knownSkills_.size());
        std::string ids;
        for (std::size_t i = 0; i < knownSkills_.size(); ++i) {
            ActorSkill* s = knownSkills_[i].Get();
            ListAppend(ids, IdText(s->id));
            if (nyxCirqKit::nyxCirq* program = s->cirq.Get()) {
                const std::string vars = program->EncodeLocalVariables(false);
                if (!vars.empty()) GameGlobal::SetStringKey(SkillVarsKey(K, static_cast<int64_t>(i)), vars);
            }
        }
        // "0" marks a list saved empty. A missing key reads as empty text, and Load must tell the
        // two apart: "0" clears the list, while empty text leaves it alone.
        GameGlobal::SetStringKey(KeyOf(K, kSkills), ids.empty() ? std::string("0") : ids);
    }
    if (persistFactions) {
        std::string ids;
        for (const auto& f : factions_) {
            if (!f) continue;
            ListAppend(ids, IdText(f->id));
        }
        GameGlobal::SetStringKey(KeyOf(K, kFactions), ids.empty() ? std::string("0") : ids);
    }
}

void Actor::Load(std::string_view key) {
    if (!persistenceOn) return;
    const std::string K = std::string(key) + ".act";
    if (persistActorData) {
        // The default is the present state in its stored form, so a missing key changes nothing:
        // without a fixed status it is -1 and leads back to none.
        const int32_t stp =
            GameGlobal::GetIntKey(KeyOf(K, kStatus), overwriteStatus ? static_cast<int32_t>(statusTowardsPlayer) : -1);
        if (stp == -1) {
            overwriteStatus = false;
        } else if (stp >= 0 && stp <= 2) {
            overwriteStatus = true;
            statusTowardsPlayer = static_cast<StatusTowardsOther>(stp);
        } else {
            platform::Log::Warning(Prefix() + "The stored status towards the player [" + platform::FormatInt(stp) +
                                       "] is not -1, 0, 1 or 2; it was skipped.",
                                   this);
        }
        essential = GameGlobal::GetBoolKey(KeyOf(K, kEssential), essential);
    }
    if (persistClass) {
        const std::string text = GameGlobal::GetStringKey(KeyOf(K, kClass), "");
        // A missing key, or an id whose class is no longer defined, leaves classId as it is; the
        // class is still made below, from that id.
        if (!text.empty()) {
            auto stored = std::make_shared<nyxCommon::UniqueID>(text);
            if (ActorClass* defined = ActorClassesAsset::Instance()->GetDefinition(stored)) {
                classId = defined->id ? defined->id->Copy() : nyxCommon::UniqueID::Empty();
            }
        }
        // The new copy is built once, by its load.
        if (ActorClass* made = CreateActorClass()) made->Load(K, this, startLevel);
        // No blueprint to copy at all: the class made before, if any, still loads.
        else if (ActorClass* kept = actorClass_.Get()) kept->Load(K);
    }
    if (persistKnowSkills) {
        // Empty text means nothing was stored, and the present skills stay.
        const std::string text = GameGlobal::GetStringKey(KeyOf(K, kSkills), "");
        if (text == "0") {
            while (!knownSkills_.empty()) ForgetSkillAt(knownSkills_.size() - 1);
        } else if (text.size() > 1) {
            const std::vector<std::string_view> entries = ListEntries(text);
            const std::vector<nyxCommon::UniqueIDPtr> ids = StoredIds(entries);
            // Skills not in the stored list go; those in it keep their copies. Counting down keeps
            // the places still to be visited valid while entries are erased.
            for (std::size_t i = knownSkills_.size(); i-- > 0;) {
                ActorSkill* s = knownSkills_[i].Get();
                if (!s || !nyxCommon::UniqueID::ListContains(ids, s->id)) ForgetSkillAt(i);
            }
            // The variables are stored by the entry's place, empty entries counted.
            std::size_t next = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].empty()) continue;
                // Skills kept above come back as they are, so their variables are loaded too. For
                // the entries A, empty, B the ids are A and B: B is ids[1], but its variables lie
                // under place 2, hence the separate counter.
                ActorSkill* s = LearnSkill(ids[next++], true, false);
                nyxCirqKit::nyxCirq* program = s ? s->cirq.Get() : nullptr;
                if (!program) continue;
                const std::string vars = GameGlobal::GetStringKey(SkillVarsKey(K, static_cast<int64_t>(i)), "");
                if (!vars.empty()) program->DecodeLocalVariables(vars);
            }
        }
    }
    // Raised but not lowered, so that variable keys beyond a list shortened by this load are still
    // deleted by the next save.
    maxSkillSaveHelper = std::max(maxSkillSaveHelper, static_cast<int32_t>(knownSkills_.size()));
    if (persistFactions) {
        const std::string text = GameGlobal::GetStringKey(KeyOf(K, kFactions), "");
        if (text == "0") {
            factions_.clear();
            // Set for an empty list as well, so that an actor saved without factions does not get
            // its start factions again.
            factionsLoaded_ = true;
        } else if (text.size() > 1) {
            factionsLoaded_ = true;
            const std::vector<nyxCommon::UniqueIDPtr> ids = StoredIds(ListEntries(text));
            for (std::size_t i = factions_.size(); i-- > 0;) {
                if (!factions_[i] || !nyxCommon::UniqueID::ListContains(ids, factions_[i]->id)) {
                    factions_.erase(factions_.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            // Memberships kept above are refused as duplicates without a log entry, so just the
            // missing ones are added.
            for (const auto& fid : ids) JoinFaction(fid, true);
        }
    }
}

// Clears the parts whose switches are on now. The class's own keys and the skill variables are not
// in the table and are deleted separately below.
void Actor::DeleteSaveData(std::string_view key) {
    if (!persistenceOn) return;
    const std::string K = std::string(key) + ".act";
    for (std::size_t k = 0; k < std::size(kActorKeys); ++k) {
        if (Keeps(*this, ActorKey(k))) GameGlobal::DeleteKey(KeyOf(K, ActorKey(k)));
    }
    if (persistClass) {
        if (ActorClass* cls = actorClass_.Get()) cls->DeleteSaveData(K);
    }
    if (persistKnowSkills) {
        for (int32_t i = 0; i < maxSkillSaveHelper; ++i) GameGlobal::DeleteKey(SkillVarsKey(K, i));
    }
}

// Stored keys stay where they are. Called before the start routine, it also makes that routine
// build the class itself instead of leaving it to Load.
void Actor::DisablePersistence() { persistenceOn = false; }

}  // namespace nyxGame
