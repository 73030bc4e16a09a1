/*
 * Gathers the registration of the game services in one call, so a single pass over the registry
 * makes their classes, enumerations and blocks known by name. The visual-scripting types and the
 * common definitions go in first; the services follow, group by group. Types described here bind
 * text names to member pointers, and larger groups are delegated to functions that receive the
 * same registry. The function keeps no state of its own: its whole effect is on the registry
 * passed in. A new member of a class described here stays out of its description until a Field
 * line is added for it.
 */
#include "services/ServicesTypes.h"

#include "cirq/CirqTypes.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/AutoDestroyTimeout.h"
#include "services/AutoDisableTimeout.h"
#include "services/FallToFloor.h"
#include "services/FollowTargetObject.h"
#include "services/InyxPool.h"
#include "services/ObjectCamRelationFade.h"
#include "services/ObjectDestroyerHandler.h"
#include "services/StartAnimStateWhenEnable.h"
#include "services/CommonDefinitionData.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "services/LoadSaveProviderBase.h"
#include "services/LoadSave_PrefStore.h"
#include "services/LoadSaveBlocks.h"
#include "services/PersistableObject.h"
#include "services/Bootstrap.h"
#include "services/InputBlocks.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "services/AudioBlocks.h"
#include "services/DisplayBlocks.h"
#include "services/ScreenTypes.h"
#include "services/SoundVolumeUpdater.h"

namespace nyxGame {

void registerServicesTypes(platform::Registry& r) {
    nyxCirqKit::registerCirqTypes(r);
    registerCommonDefinitionTypes(r);

    // The module is given to each type described directly in this function. The delegated
    // functions receive only the registry, so a change of this constant's use here does not reach
    // them.
    constexpr const char* M = nyxCommon::kGameModule;
    r.Class<LoadSaveProviderBase>("nyxGame.LoadSaveProviderBase", M);
    r.Class<LoadSave_PrefStore>("nyxGame.LoadSave_PrefStore", M);
    // The registered name places the enumeration inside GameGlobal, although the code here refers
    // to it as plain VolumeType. The numbers are written out and must match the C++ enumerators:
    // Main is 0 and the last custom volume, Custom3, is 9.
    r.Enum<VolumeType>("nyxGame.GameGlobal.VolumeType", M,
                       {{"Main", 0}, {"General", 1}, {"GUI", 2}, {"Effects", 3}, {"Voice", 4}, {"Ambient", 5},
                        {"Music", 6}, {"Custom1", 7}, {"Custom2", 8}, {"Custom3", 9}});
    r.Class<DataAsset>("nyxGame.DataAsset", M)
        .Field("loadSaveProviderFab", &DataAsset::loadSaveProviderFab)
        .Field("assets", &DataAsset::assets)
        .Field("autoCreate", &DataAsset::autoCreate)
        .Field("autoComponents", &DataAsset::autoComponents)
        .Field("autoFabs", &DataAsset::autoFabs)
        .Field("volume", &DataAsset::volume)
        .Field("guiVolumeType", &DataAsset::guiVolumeType)
        .Field("createDefaultAudioListener", &DataAsset::createDefaultAudioListener)
        .Field("sphereCastResultsSize", &DataAsset::sphereCastResultsSize);
    // The description covers the prefab and asset references alone. Other members, such as the
    // static Instance that the blocks work through, are not part of it.
    r.Class<GameGlobal>("nyxGame.GameGlobal", M)
        .Field("cirqGlobalFab", &GameGlobal::cirqGlobalFab)
        .Field("uiManagerFab", &GameGlobal::uiManagerFab)
        .Field("inputAsset", &GameGlobal::inputAsset)
        .Field("splashAsset", &GameGlobal::splashAsset)
        .Field("langScrAsset", &GameGlobal::langScrAsset)
        .Field("loadScrAsset", &GameGlobal::loadScrAsset)
        .Field("custScrAsset", &GameGlobal::custScrAsset)
        .Field("dataAsset", &GameGlobal::dataAsset);
    // No Field follows, so this adds the type's name and module without describing any member.
    r.Class<Bootstrap>("nyxGame.Bootstrap", M);

    // Screens, their elements and assets, the screen manager and its blocks.
    registerScreenTypes(r);

    // Sound volumes and music, screen settings and pause.
    r.Class<SoundVolumeUpdater>("nyxGame.SoundVolumeUpdater", M)
        .Field("volumeType", &SoundVolumeUpdater::volumeType)
        .Field("audioSource", &SoundVolumeUpdater::audioSource);
    registerAudioBlocks(r);
    registerDisplayBlocks(r);

    // Small object components.
    r.Class<AutoDestroyTimeout>("nyxGame.AutoDestroyTimeout", M).Field("timeout", &AutoDestroyTimeout::timeout);
    r.Class<AutoDisableTimeout>("nyxGame.AutoDisableTimeout", M)
        .Field("timeout", &AutoDisableTimeout::timeout)
        .Field("startTime", &AutoDisableTimeout::startTime);
    // Both the settings and the values the component works with go into the description, so rb and
    // rotWasFrozen can be reached by name just like freezeRotation.
    r.Class<FallToFloor>("nyxGame.FallToFloor", M)
        .Field("freezeRotation", &FallToFloor::freezeRotation)
        .Field("giveRandomPush", &FallToFloor::giveRandomPush)
        .Field("forwardVelocity", &FallToFloor::forwardVelocity)
        .Field("changedTriggers", &FallToFloor::changedTriggers)
        .Field("rb", &FallToFloor::rb)
        .Field("removeRB", &FallToFloor::removeRB)
        .Field("rotWasFrozen", &FallToFloor::rotWasFrozen);
    r.Class<FollowTargetObject>("nyxGame.FollowTargetObject", M)
        .Field("target", &FollowTargetObject::target)
        .Field("updatePosition", &FollowTargetObject::updatePosition)
        .Field("updateRotation", &FollowTargetObject::updateRotation);
    // InyxPool goes in by its type id through Builtin and not through Class, so there is no
    // description to chain fields onto.
    r.Builtin(platform::TypeOf<InyxPool>(), "nyxGame.InyxPool", M);
    r.Class<ObjectCamRelationFade>("nyxGame.ObjectCamRelationFade", M)
        .Field("targetObject", &ObjectCamRelationFade::targetObject)
        .Field("focusPoint", &ObjectCamRelationFade::focusPoint)
        .Field("fadeDistance", &ObjectCamRelationFade::fadeDistance)
        .Field("hideDistance", &ObjectCamRelationFade::hideDistance)
        .Field("cam", &ObjectCamRelationFade::cam)
        .Field("ren", &ObjectCamRelationFade::ren);
    // DoNothing is -1 and Destroy is 0, so a zeroed value means Destroy. Code that wants no action
    // has to set DoNothing explicitly.
    r.Enum<ObjectDestroyerHandler::DestroyMethod>("nyxGame.ObjectDestroyerHandler.DestroyMethod", M,
                                                  {{"DoNothing", -1}, {"Destroy", 0}, {"SinkAndDestroy", 1}});
    // The three options keep the neutral names opt_a, opt_b and opt_c in the registry as well.
    // This is the one class in this function whose description ends with CloneByCopy; keep that
    // call when adding fields to the chain.
    r.Class<ObjectDestroyerHandler>("nyxGame.ObjectDestroyerHandler", M)
        .Field("method", &ObjectDestroyerHandler::method)
        .Field("opt_a", &ObjectDestroyerHandler::opt_a)
        .Field("opt_b", &ObjectDestroyerHandler::opt_b)
        .Field("opt_c", &ObjectDestroyerHandler::opt_c)
        .Field("target", &ObjectDestroyerHandler::target)
        .Field("done", &ObjectDestroyerHandler::done)
        .Field("pos", &ObjectDestroyerHandler::pos)
        .Field("timer", &ObjectDestroyerHandler::timer)
        .CloneByCopy();
    // The state's name and its hash are registered as two separate fields, and nothing in this
    // description ties one to the other.
    r.Class<StartAnimStateWhenEnable>("nyxGame.StartAnimStateWhenEnable", M)
        .Field("animator", &StartAnimStateWhenEnable::animator)
        .Field("stateName", &StartAnimStateWhenEnable::stateName)
        .Field("hash", &StartAnimStateWhenEnable::hash);

    // Named input bindings: the definitions asset, the service and its blocks.
    r.Enum<InputBind::Device>("nyxGame.InputBind.Device", M, {{"KeyMouse", 0}, {"Gamepad", 1}});
    // None is -1, which leaves 0 for a real axis: a zeroed value means MouseX, not the absence of
    // an axis.
    r.Enum<InputBind::MouseAxis>("nyxGame.InputBind.MouseAxis", M,
                                 {{"None", -1}, {"MouseX", 0}, {"MouseY", 1}, {"ScrollWheel", 2}});
    r.Enum<InputBind::AxisSide>("nyxGame.InputBind.AxisSide", M, {{"Positive", 0}, {"Negative", 1}});
    // The names count from one and the values from zero, so the value is the number in the name
    // minus one: Axis1 is 0 and Axis10 is 9. As None is -1, a zeroed value selects Axis1.
    r.Enum<InputBind::GamepadAxis>("nyxGame.InputBind.GamepadAxis", M,
                                   {{"None", -1}, {"Axis1", 0}, {"Axis2", 1}, {"Axis3", 2}, {"Axis4", 3}, {"Axis5", 4},
                                    {"Axis6", 5}, {"Axis7", 6}, {"Axis8", 7}, {"Axis9", 8}, {"Axis10", 9}});
    // Keyboard, mouse and gamepad members are all described, whatever device a binding is set to.
    // The chosen device is simply one more field, so code that walks the fields sees both halves
    // of every binding.
    r.Class<InputBind>("nyxGame.InputBind", M)
        .Field("device", &InputBind::device)
        .Field("keyMod", &InputBind::keyMod)
        .Field("key1", &InputBind::key1)
        .Field("key2", &InputBind::key2)
        .Field("mouseAxis", &InputBind::mouseAxis)
        .Field("keyMouseInvert", &InputBind::keyMouseInvert)
        .Field("mouseAxisSide", &InputBind::mouseAxisSide)
        .Field("gamepadAxisMod", &InputBind::gamepadAxisMod)
        .Field("gamepadAxis", &InputBind::gamepadAxis)
        .Field("gamepadInvert", &InputBind::gamepadInvert)
        .Field("gamepadAxisModSide", &InputBind::gamepadAxisModSide)
        .Field("gamepadAxisSide", &InputBind::gamepadAxisSide);
    r.Enum<InputDefinition::InputType>("nyxGame.InputDefinition.InputType", M, {{"Button", 0}, {"Axis", 1}});
    // ident is computed by calling ident() on each read and has no setter here. To change it,
    // change the fields it is built from, not the property.
    r.Class<InputDefinition>("nyxGame.InputDefinition", M)
        .Field("type", &InputDefinition::type)
        .Field("active", &InputDefinition::active)
        .Field("category", &InputDefinition::category)
        .Field("name", &InputDefinition::name)
        .Field("screenName1", &InputDefinition::screenName1)
        .Field("screenName2", &InputDefinition::screenName2)
        .Field("binds", &InputDefinition::binds)
        .ReadOnlyProperty("ident", [](const InputDefinition& d) { return d.ident(); });
    r.Class<InputDefAsset>("nyxGame.InputDefAsset", M).Field("inputDefs", &InputDefAsset::inputDefs);
    r.Class<nyxInput>("nyxGame.nyxInput", M);
    registerInputBlocks(r);

    // Persistable scene objects and the load-save blocks.
    registerPersistableTypes(r);
    registerLoadSaveBlocks(r);
}

}  // namespace nyxGame
