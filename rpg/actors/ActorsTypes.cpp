/*
 * Describes the actor types to the platform's reflection registry, so that they can be found by
 * name and their members read, written, copied or saved without their headers. Each chain names a
 * type and then lists its members: plain fields by member pointer, and guarded state through
 * getters and setters. A few types also replace the registry's plain clone with their own Copy.
 * The single entry function brings in the services types first, then the actor types, and ends
 * with the helpers for events, customizers and blocks.
 */
#include "rpg/actors/ActorsTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorBlocks.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorAttributeData.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/ActorEventsTypes.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/ActorFactionManager.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/ActorMover.h"
#include "rpg/actors/IFactionEvents.h"
#include "rpg/actors/ActorBag.h"
#include "rpg/actors/SimpleCustomizer.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/ItemCatalogue.h"
#include "rpg/actors/SkillCatalogue.h"
#include "rpg/actors/Targetable.h"
#include "rpg/actors/TargetingEvents.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "services/ServicesTypes.h"

namespace nyxGame {

// The quoted names are independent of the C++ identifiers. Renaming a member leaves its registered
// name as it was, while editing a string changes the name that content and lookups must use.
void registerActorsTypes(platform::Registry& r) {
    // Runs before any class below, because their fields use service types, such as the
    // CommonDefinitionData behind ActorSkill::def. A caller of this function therefore gets the
    // service types along with the actor types.
    registerServicesTypes(r);

    // Every registration made directly in this function is filed under this one module; the
    // helpers called at the end are not handed it.
    constexpr const char* M = nyxCommon::kRpgModule;

    // Each value is a separate bit, so values can be combined and still told apart: Character with
    // Item gives 1 + 4 = 5. Unknown is a bit of its own as well, not zero, so a zero mask matches
    // none of them.
    r.Enum<Targetable::Type>("nyxGame.Targetable.Type", M,
                             {{"Character", 1}, {"Object", 2}, {"Item", 4}, {"Unknown", 1024}});
    r.Class<Targetable>("nyxGame.Targetable", M)
        .Field("zRadius", &Targetable::zRadius)
        .Field("centerOffs", &Targetable::centerOffs);
    // Registered with no members of its own, so only the type name is added here.
    r.Class<nyxObject>("nyxGame.nyxObject", M);
    r.Class<nyxItem>("nyxGame.nyxItem", M);

    // The builder is kept in a variable because the clone function is set on its info()
    // afterwards. nameCache goes through its getter and setter, and the setter takes the string by
    // value so it can be moved in.
    auto data = r.Class<ActorAttributeData>("nyxGame.ActorAttributeData", M)
                    .Field("id", &ActorAttributeData::id)
                    .Field("baseValue", &ActorAttributeData::baseValue)
                    .Field("maxValue", &ActorAttributeData::maxValue)
                    .Field("canGrow", &ActorAttributeData::canGrow)
                    .Field("growthCurve", &ActorAttributeData::growthCurve)
                    .Field("alsoUpdateConsumable", &ActorAttributeData::alsoUpdateConsumable)
                    .Property(
                        "nameCache", [](const ActorAttributeData& d) { return d.nameCache(); },
                        [](ActorAttributeData& d, std::string v) { d.SetNameCache(std::move(v)); });
    // Copies (of a class blueprint's settings) keep the display name, which is not a field.
    data.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        // The cast is unchecked. It holds because this function is installed only on the
        // ActorAttributeData entry, so src must be an object of that type.
        return static_cast<const ActorAttributeData&>(src).Copy();
    };

    // The numbers are written out by hand in this table and do not follow the C++ enum; a value
    // added or renumbered there must be changed here too.
    r.Enum<ActorAttribute::ValueType>("nyxGame.ActorAttribute.ValueType", M,
                                      {{"Value", 0}, {"ConsumableValue", 1}, {"Bonus", 2}});
    // The owner and lastInfluence are handed out as a Ref built from the attribute's pointer, and
    // their setters unwrap it again with Get(), so an empty Ref clears them by passing null.
    // Value, BonusValue, ConsumableValue and the two last values have no setter: reflection can
    // show them but cannot assign them.
    r.Class<ActorAttribute>("nyxGame.ActorAttribute", M)
        .Field("id", &ActorAttribute::id)
        .Field("def", &ActorAttribute::def)
        .Property(
            "owner", [](const ActorAttribute& a) { return platform::Ref<ActorClass>(a.owner()); },
            [](ActorAttribute& a, platform::Ref<ActorClass> o) { a.SetOwner(o.Get()); })
        .Property(
            "data", [](const ActorAttribute& a) { return a.data(); },
            [](ActorAttribute& a, ActorAttributeDataPtr d) { a.SetData(std::move(d)); })
        .ReadOnlyProperty("Value", [](const ActorAttribute& a) { return a.Value(); })
        .ReadOnlyProperty("lastValue", [](const ActorAttribute& a) { return a.lastValue(); })
        .ReadOnlyProperty("lastConsumableValue", [](const ActorAttribute& a) { return a.lastConsumableValue(); })
        .Property(
            "lastInfluence",
            [](const ActorAttribute& a) { return platform::Ref<platform::SceneObject>(a.lastInfluence()); },
            [](ActorAttribute& a, platform::Ref<platform::SceneObject> o) { a.SetLastInfluence(o.Get()); })
        .ReadOnlyProperty("BonusValue", [](const ActorAttribute& a) { return a.BonusValue(); })
        .ReadOnlyProperty("ConsumableValue", [](const ActorAttribute& a) { return a.ConsumableValue(); });

    // All three members stay serialized, as none carries a NotSerialized mark.
    r.Class<ActorAttributesAsset>("nyxGame.ActorAttributesAsset", M)
        .Field("attributes", &ActorAttributesAsset::attributes)
        .Field("hpAttribId", &ActorAttributesAsset::hpAttribId)
        .Field("xpAttribId", &ActorAttributesAsset::xpAttribId);

    // currLevel is written through SetCurrLevel rather than as a field, so a reflected write takes
    // the same path as a call from code. HP, XP, attributes and owner are read only, whereas
    // attributesInitData is a plain field and can be edited. The getters are lambdas with a
    // deduced return type, which drops references, so what attributes() returns is passed on by
    // value.
    r.Class<ActorClass>("nyxGame.ActorClass", M)
        .Field("id", &ActorClass::id)
        .Field("def", &ActorClass::def)
        .Field("maxLevel", &ActorClass::maxLevel)
        .Field("maxXP", &ActorClass::maxXP)
        .Field("xpCurve", &ActorClass::xpCurve)
        .Field("attributesInitData", &ActorClass::attributesInitData)
        .Field("cirq", &ActorClass::cirq)
        .ReadOnlyProperty("owner", [](const ActorClass& c) { return platform::Ref<Actor>(c.owner()); })
        .ReadOnlyProperty("attributes", [](const ActorClass& c) { return c.attributes(); })
        .ReadOnlyProperty("HP", [](const ActorClass& c) { return c.HP(); })
        .ReadOnlyProperty("XP", [](const ActorClass& c) { return c.XP(); })
        .Property(
            "currLevel", [](const ActorClass& c) { return c.currLevel(); },
            [](ActorClass& c, int32_t v) { c.SetCurrLevel(v); });

    // NotSerialized marks the field named just before it, here classes. A new field must go above
    // classes or after the mark; put between the two, it would take the mark and classes would be
    // serialized.
    r.Class<ActorClassesAsset>("nyxGame.ActorClassesAsset", M)
        .Field("classFabs", &ActorClassesAsset::classFabs)
        .Field("npcMinDistance", &ActorClassesAsset::npcMinDistance)
        .Field("npcMaxDistance", &ActorClassesAsset::npcMaxDistance)
        .Field("npcCheckTimer", &ActorClassesAsset::npcCheckTimer)
        .Field("classes", &ActorClassesAsset::classes)
        .NotSerialized();

    // The enum is registered under nyxGame.Skill although its C++ home is ActorSkill, so content
    // must use the registered name. The values match the C++ enum one for one, from ActorDirection
    // at 0 to CrosshairOver at 8, and have to be kept equal by hand.
    r.Enum<ActorSkill::TargetLocation>("nyxGame.Skill.TargetLocation", M,
                                  {{"ActorDirection", 0},
                                   {"MouseDirection", 1},
                                   {"SelectedDirection", 2},
                                   {"AtClickPosition", 3},
                                   {"AtSelected", 4},
                                   {"MouseOver", 5},
                                   {"CameraForward", 6},
                                   {"CameraDirection", 7},
                                   {"CrosshairOver", 8}});
    // The skills module registers the real skill, "nyxGame.Skill", on this.
    r.Class<ActorSkill>("nyxGame.ActorSkill", M)
        .Field("id", &ActorSkill::id)
        .Field("def", &ActorSkill::def)
        .Field("cirq", &ActorSkill::cirq)
        .Field("executionTimeout", &ActorSkill::executionTimeout)
        .Field("mayPerformWhileMove", &ActorSkill::mayPerformWhileMove)
        .Field("forceStop", &ActorSkill::forceStop)
        .Field("canBeQueued", &ActorSkill::canBeQueued)
        .Field("actorMustFaceTarget", &ActorSkill::actorMustFaceTarget)
        .Field("targetLocation", &ActorSkill::targetLocation)
        .Field("obstacleCheckMask", &ActorSkill::obstacleCheckMask)
        .Field("obstacbleCheckHeight", &ActorSkill::obstacbleCheckHeight)
        .Field("crosshairOffset", &ActorSkill::crosshairOffset)
        .Property(
            "owner", [](const ActorSkill& s) { return platform::Ref<Actor>(s.owner()); },
            [](ActorSkill& s, platform::Ref<Actor> a) { s.SetOwner(a.Get()); });
    // The two catalogues and the bag expose no members through this function; what code needs from
    // them it must reach through their C++ classes.
    r.Class<SkillCatalogue>("nyxGame.SkillCatalogue", M);
    r.Class<ItemCatalogue>("nyxGame.ItemCatalogue", M);
    r.Class<ActorBag>("nyxGame.ActorBag", M);
    // The actor's view of a mover; content names the movers of the
    // character-control module.
    r.Class<ActorMover>("nyxGame.ActorMover", M);
    // The actor's view of a controller; content names the real controllers
    // of the character-control module.
    r.Class<ActorCharacter>("nyxGame.ActorCharacter", M)
        .Field("useEdgeToEdge", &ActorCharacter::useEdgeToEdge)
        .Field("controlEnabled", &ActorCharacter::controlEnabled)
        .Field("hint_DoNotMove", &ActorCharacter::hint_DoNotMove)
        .Field("selectedTarget", &ActorCharacter::selectedTarget)
        .NotSerialized()
        .Field("_tr", &ActorCharacter::_tr)
        .NotSerialized()
        .Field("lastCalcedTargetPos", &ActorCharacter::lastCalcedTargetPos)
        .NotSerialized()
        .Field("lastTargetPos", &ActorCharacter::lastTargetPos)
        .NotSerialized();

    // The numbers rise with hostility, Friendly 0 to Hostile 2, so reordering them would change
    // any comparison by value.
    r.Enum<StatusTowardsOther>("nyxGame.StatusTowardsOther", M, {{"Friendly", 0}, {"Neutral", 1}, {"Hostile", 2}});
    // Registered by type alone, without a member list, unlike the classes around it.
    r.Builtin(platform::TypeOf<IFactionEvents>(), "nyxGame.IFactionEvents", M);
    auto varList = r.Class<FactionVarList>("nyxGame.FactionVarList", M)
                       .Field("name", &FactionVarList::name)
                       .Field("varType", &FactionVarList::varType)
                       .Field("vars", &FactionVarList::vars);
    // A clone is made by FactionVarList::Copy, so that method and not the field list above decides
    // what the duplicate holds. When adding a field, check Copy as well.
    varList.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const FactionVarList&>(src).Copy();
    };
    // idx and cirq have no setter because the faction manager assigns them. idx must agree with
    // the faction's position in the manager's factions list, so the third entry has idx 2; a write
    // through reflection could break that match.
    auto faction = r.Class<ActorFaction>("nyxGame.ActorFaction", M)
                       .Field("id", &ActorFaction::id)
                       .Field("def", &ActorFaction::def)
                       .Field("statusTo", &ActorFaction::statusTo)
                       .Field("varListDef", &ActorFaction::varListDef)
                       .ReadOnlyProperty("idx", [](const ActorFaction& f) { return f.idx(); })
                       .ReadOnlyProperty("cirq",
                                         [](const ActorFaction& f) { return platform::Ref<nyxCirqKit::nyxCirq>(f.cirq()); });
    // idx and cirq are not fields, so whether a clone carries them is settled by
    // ActorFaction::Copy alone.
    faction.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const ActorFaction&>(src).Copy();
    };
    // Only definedFactions is saved with the manager. factions is marked NotSerialized because it
    // is rebuilt from the definitions at start, after which definedFactions is empty; a tool
    // looking at a running game must read factions instead.
    r.Class<ActorFactionManager>("nyxGame.ActorFactionManager", M)
        .Field("definedFactions", &ActorFactionManager::definedFactions)
        .Field("varTypes", &ActorFactionManager::varTypes)
        .Field("persistVars", &ActorFactionManager::persistVars)
        .Field("cirq", &ActorFactionManager::cirq)
        .Field("factions", &ActorFactionManager::factions)
        .NotSerialized()
        .Field("persistenceOn", &ActorFactionManager::persistenceOn);

    // The start lists, flags and ids are serialized, while the queued-skill targets, the
    // death-loop state and the other per-run values each carry their own NotSerialized mark
    // directly after the field. A new run-time field needs one too. The character getter casts
    // away const because Actor::character() is not a const method, so such a read is not bound to
    // leave the actor untouched. Writes to character and isPlayer go through their setters.
    // RemoveAfterDeath is registered as a named step, so its string must stay in line with
    // whatever refers to it by name.
    r.Class<Actor>("nyxGame.Actor", M)
        .Implements<IPersistable>()
        .Field("persistenceOn", &Actor::persistenceOn)
        .Field("persistActorData", &Actor::persistActorData)
        .Field("persistClass", &Actor::persistClass)
        .Field("persistKnowSkills", &Actor::persistKnowSkills)
        .Field("persistFactions", &Actor::persistFactions)
        .Field("id", &Actor::id)
        .Field("def", &Actor::def)
        .Field("classId", &Actor::classId)
        .Field("startLevel", &Actor::startLevel)
        .Field("overwriteStatus", &Actor::overwriteStatus)
        .Field("statusTowardsPlayer", &Actor::statusTowardsPlayer)
        .Field("essential", &Actor::essential)
        .Field("startFactions", &Actor::startFactions)
        .Field("startSkills", &Actor::startSkills)
        .Field("autoDetectDeath", &Actor::autoDetectDeath)
        .Field("objectDestroyer", &Actor::objectDestroyer)
        .Field("disableOnDeath", &Actor::disableOnDeath)
        .ReadOnlyProperty("actorClass", [](const Actor& a) { return platform::Ref<ActorClass>(a.actorClass()); })
        .ReadOnlyProperty("bag", [](const Actor& a) { return platform::Ref<ActorBag>(a.bag()); })
        .Property(
            "character", [](const Actor& a) { return platform::Ref<ActorCharacter>(const_cast<Actor&>(a).character()); },
            [](Actor& a, platform::Ref<ActorCharacter> c) { a.SetCharacter(c.Get()); })
        .ReadOnlyProperty("knownSkills", [](const Actor& a) { return a.knownSkills(); })
        .ReadOnlyProperty("factions", [](const Actor& a) { return a.factions(); })
        .ReadOnlyProperty("executingSkill", [](const Actor& a) { return platform::Ref<ActorSkill>(a.executingSkill()); })
        .ReadOnlyProperty("queuedSkill", [](const Actor& a) { return platform::Ref<ActorSkill>(a.queuedSkill()); })
        .Field("queuedSkill_SelectedObject", &Actor::queuedSkill_SelectedObject)
        .NotSerialized()
        .Field("queuedSkill_TargetPosition", &Actor::queuedSkill_TargetPosition)
        .NotSerialized()
        .Field("queuedSkill_MousePosition", &Actor::queuedSkill_MousePosition)
        .NotSerialized()
        .Field("targetDirectionForSkill", &Actor::targetDirectionForSkill)
        .NotSerialized()
        .Field("targetPositionForSkill", &Actor::targetPositionForSkill)
        .NotSerialized()
        .Field("maxSkillSaveHelper", &Actor::maxSkillSaveHelper)
        .NotSerialized()
        .Field("inDeathLoop", &Actor::inDeathLoop)
        .NotSerialized()
        .Field("waitFrame", &Actor::waitFrame)
        .NotSerialized()
        .Property(
            "isPlayer", [](const Actor& a) { return a.isPlayer(); }, [](Actor& a, bool v) { a.SetIsPlayer(v); })
        .Step("RemoveAfterDeath", &Actor::RemoveAfterDeath);
    // From here on the work is passed to helpers. They run after the classes above, so Actor,
    // ActorSkill, Targetable and the faction types are already registered when they start.
    registerItemSkillAndTargetingEvents(r);

    registerCustomizerTypes(r);
    registerActorBlocks(r);
    // Comes last, after the blocks and customizers, so a type added to this function belongs above
    // these calls if the helpers are to find it registered.
    registerActorEventsTypes(r);
}

}  // namespace nyxGame
