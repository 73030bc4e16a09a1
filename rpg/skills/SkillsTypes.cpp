/*
 * Describes the skill classes to the platform's type registry, so that their fields can be reached
 * by text name instead of through the C++ members. The actors' types go in first, then the enums,
 * then the classes whose fields are bound by member pointer, and last the same registry is handed
 * on to the action slots and the skill blocks. The calls share no state but the registry. A member
 * that is not listed here is unknown to the registry under this class.
 */
#include "rpg/skills/SkillsTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorsTypes.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/skills/ActionSlots.h"
#include "rpg/skills/Skill.h"
#include "rpg/skills/SkillBlocks.h"
#include "rpg/skills/SkillProjectile.h"
#include "rpg/skills/SkillsAsset.h"

namespace nyxGame {

void registerSkillsTypes(platform::Registry& r) {
    registerActorsTypes(r);

    // Every enum and class registered directly in this function carries this one module name,
    // which keeps them together under the same module.
    constexpr const char* M = nyxCommon::kRpgModule;

    // The numbers are given by hand and need not be consecutive: Passive is 2, and 1 has no name
    // here. They have to agree with the values of the C++ enum, because nothing in this table
    // derives one from the other.
    r.Enum<Skill::Activation>("nyxGame.Skill.Activation", M, {{"User", 0}, {"Passive", 2}});
    r.Enum<Skill::DeliveryMethod>("nyxGame.Skill.DeliveryMethod", M, {{"Instant", 0}, {"Projectile", 1}});
    r.Enum<Skill::ProjectileMoveMethod>("nyxGame.Skill.ProjectileMoveMethod", M,
                                        {{"ActorFaceDirection", 0}, {"AngledFromEach", 1}, {"DirectToTarget", 2}});

    // The strings repeat the member names letter for letter, so renaming a member means deciding
    // about its string too. NotSerialized applies to the field just before it in the chain:
    // eventHandler, projectileFabCount, executeTimer and cooldownTimer carry the mark. A new field
    // put between one of these and its mark would take the mark over. The two properties at the
    // end have no stored value of their own; each read calls the method on the skill, and there is
    // no setter.
    r.Class<Skill>("nyxGame.Skill", M)
        .Field("showDebugInfo", &Skill::showDebugInfo)
        .Field("cooldownTimeout", &Skill::cooldownTimeout)
        .Field("autoQueue", &Skill::autoQueue)
        .Field("activation", &Skill::activation)
        .Field("deliveryMethod", &Skill::deliveryMethod)
        .Field("targetingMethodMask", &Skill::targetingMethodMask)
        .Field("validTargetsMask", &Skill::validTargetsMask)
        .Field("maxEffects", &Skill::maxEffects)
        .Field("targetingDistance", &Skill::targetingDistance)
        .Field("targetingAngle", &Skill::targetingAngle)
        .Field("targetingRadius", &Skill::targetingRadius)
        .Field("instantHitDelay", &Skill::instantHitDelay)
        .Field("secondaryMaxTargets", &Skill::secondaryMaxTargets)
        .Field("secondaryRadius", &Skill::secondaryRadius)
        .Field("secondaryObstacleCheckMask", &Skill::secondaryObstacleCheckMask)
        .Field("secondaryObstacbleCheckHeight", &Skill::secondaryObstacbleCheckHeight)
        .Field("projectileFabs", &Skill::projectileFabs)
        .Field("projectileCreateDelay", &Skill::projectileCreateDelay)
        .Field("projectileCreateDelayBetween", &Skill::projectileCreateDelayBetween)
        .Field("projectileMoveMethod", &Skill::projectileMoveMethod)
        .Field("moveMethod_b_opt", &Skill::moveMethod_b_opt)
        .Field("useVectorOffset", &Skill::useVectorOffset)
        .Field("projectileCreateOffset", &Skill::projectileCreateOffset)
        .Field("projectileCreateAtTagged", &Skill::projectileCreateAtTagged)
        .Field("hitHeightPercentage", &Skill::hitHeightPercentage)
        .Field("maxFlightDistance", &Skill::maxFlightDistance)
        .Field("maxLiveTime", &Skill::maxLiveTime)
        .Field("projectileMoveSpeed", &Skill::projectileMoveSpeed)
        .Field("triggerSecondaryOnFizzle", &Skill::triggerSecondaryOnFizzle)
        .Field("triggerSecondaryOnFizzleOnlyIfObstacle", &Skill::triggerSecondaryOnFizzleOnlyIfObstacle)
        .Field("collisionRayWidth", &Skill::collisionRayWidth)
        .Field("destroyProjectileOnHit", &Skill::destroyProjectileOnHit)
        .Field("lockProjectileUpDown", &Skill::lockProjectileUpDown)
        .Field("useGlobalCooldown", &Skill::useGlobalCooldown)
        .Field("targetSelectionRayWidth", &Skill::targetSelectionRayWidth)
        .Field("eventHandler", &Skill::eventHandler)
        .NotSerialized()
        .Field("projectileFabCount", &Skill::projectileFabCount)
        .NotSerialized()
        .Field("executeTimer", &Skill::executeTimer)
        .NotSerialized()
        .Field("cooldownTimer", &Skill::cooldownTimer)
        .NotSerialized()
        .ReadOnlyProperty("IsExecuting", [](const Skill& s) { return s.IsExecuting(); })
        .ReadOnlyProperty("CoolingDown", [](const Skill& s) { return s.CoolingDown(); });

    // Several names, such as maxLiveTime and collisionRayWidth, occur in Skill as well, but these
    // are the projectile's own members and need entries of their own. No field is marked
    // NotSerialized here, not even eventHandler, which is marked in Skill. The Step entry ties the
    // StepMakeActive identifier to the MakeActive method.
    r.Class<SkillProjectile>("nyxGame.SkillProjectile", M)
        .Field("owner", &SkillProjectile::owner)
        .Field("moveSpeed", &SkillProjectile::moveSpeed)
        .Field("targetLocation", &SkillProjectile::targetLocation)
        .Field("targetTr", &SkillProjectile::targetTr)
        .Field("followOffset", &SkillProjectile::followOffset)
        .Field("maxLiveTime", &SkillProjectile::maxLiveTime)
        .Field("triggerSecondaryOnFizzle", &SkillProjectile::triggerSecondaryOnFizzle)
        .Field("triggerSecondaryOnFizzleOnlyIfObstacle", &SkillProjectile::triggerSecondaryOnFizzleOnlyIfObstacle)
        .Field("collisionRayWidth", &SkillProjectile::collisionRayWidth)
        .Field("validTargetsLayerMask", &SkillProjectile::validTargetsLayerMask)
        .Field("obstacleCheckMask", &SkillProjectile::obstacleCheckMask)
        .Field("destroyProjectileOnHit", &SkillProjectile::destroyProjectileOnHit)
        .Field("createAtDummy", &SkillProjectile::createAtDummy)
        .Field("eventHandler", &SkillProjectile::eventHandler)
        .Field("overrideDestroy", &SkillProjectile::overrideDestroy)
        .Step(SkillProjectile::StepMakeActive, &SkillProjectile::MakeActive);

    // The closing mark belongs to skills alone; skillFabs and globalCooldownValue stay serialized.
    r.Class<SkillsAsset>("nyxGame.SkillsAsset", M)
        .Field("skillFabs", &SkillsAsset::skillFabs)
        .Field("globalCooldownValue", &SkillsAsset::globalCooldownValue)
        .Field("skills", &SkillsAsset::skills)
        .NotSerialized();
    // Kept in a variable, unlike the classes above, because the class info is needed once more
    // after the fields are listed.
    auto field = r.Class<SkillFieldData>("nyxGame.SkillFieldData", M)
                     .Field("id", &SkillFieldData::id)
                     .Field("cachedName", &SkillFieldData::cachedName);
    // Gives the class its own way of being cloned through the base type, by way of Copy(). The
    // static_cast checks nothing at run time, so it holds only as long as this hook is called with
    // a SkillFieldData; do not reuse the lambda for another class.
    field.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const SkillFieldData&>(src).Copy();
    };
    registerActionSlotsTypes(r);
    registerSkillBlocks(r);
}

}  // namespace nyxGame
