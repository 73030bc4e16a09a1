#include "services/ServicesTypes.h"

#include "cirq/CirqTypes.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/AutoDestroyTimeout.h"
#include "services/AutoDisableTimeout.h"
#include "services/FallToFloor.h"
#include "services/ObjectCamRelationFade.h"
#include "services/ObjectDestroyerHandler.h"
#include "services/CommonDefinitionData.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "services/LoadSaveProviderBase.h"
#include "services/LoadSave_PrefStore.h"
#include "services/LoadSaveBlocks.h"
#include "services/PersistableObject.h"
#include "services/Bootstrap.h"
#include "services/CustomScreensAsset.h"
#include "services/EventHandler_ImmUIScreens.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/ImmUIBox.h"
#include "services/ImmUIButton.h"
#include "services/ImmUIEdit.h"
#include "services/ImmUIElement.h"
#include "services/ImmUIImage.h"
#include "services/ImmUILabel.h"
#include "services/ImmUIToggle.h"
#include "services/InputBlocks.h"
#include "services/InputDefinition.h"
#include "services/LangScreenAsset.h"
#include "services/LoadScreensAsset.h"
#include "services/ScreenBlocks.h"
#include "services/nyxInput.h"
#include "services/SplashScreenAsset.h"
#include "services/AudioBlocks.h"
#include "services/DisplayBlocks.h"
#include "services/SoundVolumeUpdater.h"

namespace nyxGame {

void registerServicesTypes(platform::Registry& r) {
    nyxCirqKit::registerCirqTypes(r);
    registerCommonDefinitionTypes(r);

    constexpr const char* M = nyxCommon::kGameModule;
    r.Class<LoadSaveProviderBase>("nyxGame.LoadSaveProviderBase", M);
    r.Class<LoadSave_PrefStore>("nyxGame.LoadSave_PrefStore", M);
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
    r.Class<GameGlobal>("nyxGame.GameGlobal", M)
        .Field("cirqGlobalFab", &GameGlobal::cirqGlobalFab)
        .Field("uiManagerFab", &GameGlobal::uiManagerFab)
        .Field("inputAsset", &GameGlobal::inputAsset)
        .Field("splashAsset", &GameGlobal::splashAsset)
        .Field("langScrAsset", &GameGlobal::langScrAsset)
        .Field("loadScrAsset", &GameGlobal::loadScrAsset)
        .Field("custScrAsset", &GameGlobal::custScrAsset)
        .Field("dataAsset", &GameGlobal::dataAsset);
    r.Class<Bootstrap>("nyxGame.Bootstrap", M);

    // Screens, their elements and assets, the screen manager and its blocks.
    r.Enum<UIAnchor>("nyxGame.UIAnchor", M,
                     {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                      {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    r.Enum<UIScale>("nyxGame.UIScale", M,
                    {{"None", 0}, {"ScaleAndCrop", 1}, {"ScaleToFit", 2}, {"StretchBoth", 3}, {"StretchWidth", 4},
                     {"StretchHeight", 5}});
    r.Enum<UIElementType>("nyxGame.UIElementType", M,
                          {{"None", 0}, {"Label", 1}, {"Image", 2}, {"Movie", 3}, {"Button", 4}, {"Edit", 5},
                           {"Toggle", 6}, {"Box", 7}});
    // The kind is fixed by the class, so content cannot give an element another one.
    r.Class<ImmUIElement>("nyxGame.ImmUIElement", M)
        .Field("id", &ImmUIElement::id)
        .Field("name", &ImmUIElement::name)
        .ReadOnlyProperty("type", [](const ImmUIElement& e) { return e.type; })
        .Field("zdepth", &ImmUIElement::zdepth)
        .Field("anchor", &ImmUIElement::anchor)
        .Field("scaling", &ImmUIElement::scaling)
        .Field("offsetX", &ImmUIElement::offsetX)
        .Field("offsetY", &ImmUIElement::offsetY)
        .Field("width", &ImmUIElement::width)
        .Field("height", &ImmUIElement::height)
        .Field("visible", &ImmUIElement::visible)
        .Field("enabled", &ImmUIElement::enabled)
        .Field("styleName", &ImmUIElement::styleName)
        .Field("soundClip", &ImmUIElement::soundClip)
        .Field("eventName", &ImmUIElement::eventName)
        .Field("eventParam1", &ImmUIElement::eventParam1)
        .Field("eventParam2", &ImmUIElement::eventParam2)
        .Field("eventParam3", &ImmUIElement::eventParam3)
        .Field("stringId", &ImmUIElement::stringId)
        .Field("langEdTouched", &ImmUIElement::langEdTouched);
    r.Class<ImmUILabel>("nyxGame.ImmUILabel", M)
        .Field("text", &ImmUILabel::text)
        .Field("showOutline", &ImmUILabel::showOutline)
        .Field("showShadow", &ImmUILabel::showShadow)
        .Field("outlineColor", &ImmUILabel::outlineColor)
        .Field("shadowColor", &ImmUILabel::shadowColor)
        .Field("outlineThickness", &ImmUILabel::outlineThickness)
        .Field("shadowOffset", &ImmUILabel::shadowOffset);
    r.Class<ImmUIImage>("nyxGame.ImmUIImage", M).Field("texture", &ImmUIImage::texture);
    r.Class<ImmUIButton>("nyxGame.ImmUIButton", M)
        .Field("label", &ImmUIButton::label)
        .Field("image", &ImmUIButton::image);
    r.Class<ImmUIEdit>("nyxGame.ImmUIEdit", M).Field("initText", &ImmUIEdit::initText);
    r.Class<ImmUIToggle>("nyxGame.ImmUIToggle", M)
        .Field("label", &ImmUIToggle::label)
        .Field("initState", &ImmUIToggle::initState);
    r.Class<ImmUIBox>("nyxGame.ImmUIBox", M);
    r.Class<GUIScreen>("nyxGame.GUIScreen", M)
        .Field("id", &GUIScreen::id)
        .Field("name", &GUIScreen::name)
        .Field("skin", &GUIScreen::skin)
        .Field("doClearBack", &GUIScreen::doClearBack)
        .Field("backgroundColor", &GUIScreen::backgroundColor)
        .Field("designWidth", &GUIScreen::designWidth)
        .Field("designHeight", &GUIScreen::designHeight)
        .Field("labelEles", &GUIScreen::labelEles)
        .Field("imageEles", &GUIScreen::imageEles)
        .Field("buttonEles", &GUIScreen::buttonEles)
        .Field("editEles", &GUIScreen::editEles)
        .Field("toggleEles", &GUIScreen::toggleEles)
        .Field("boxEles", &GUIScreen::boxEles)
        .Field("nextUIEleId", &GUIScreen::nextUIEleId);
    r.Class<CustomScreensAsset>("nyxGame.CustomScreensAsset", M)
        .Field("screens", &CustomScreensAsset::screens)
        .Field("nextScreenId", &CustomScreensAsset::nextScreenId);
    r.Class<LoadScreensAsset>("nyxGame.LoadScreensAsset", M)
        .Field("screens", &LoadScreensAsset::screens)
        .Field("nextScreenId", &LoadScreensAsset::nextScreenId)
        .Field("minLoadTime", &LoadScreensAsset::minLoadTime)
        .Field("clickToContinue", &LoadScreensAsset::clickToContinue)
        .Field("loadText", &LoadScreensAsset::loadText);
    r.Class<SplashScreenData>("nyxGame.SplashScreenData", M)
        .Field("screen", &SplashScreenData::screen)
        .Field("autoChangeTime", &SplashScreenData::autoChangeTime)
        .Field("allowSkipping", &SplashScreenData::allowSkipping);
    r.Class<SplashScreenAsset>("nyxGame.SplashScreenAsset", M).Field("screens", &SplashScreenAsset::screens);
    r.Class<LangScreenAsset>("nyxGame.LangScreenAsset", M)
        .Field("screenData", &LangScreenAsset::screenData)
        .Field("defaultLangBlockId", &LangScreenAsset::defaultLangBlockId)
        .Field("langBlockIds", &LangScreenAsset::langBlockIds)
        .Field("nextScreen", &LangScreenAsset::nextScreen)
        .Field("nextScene", &LangScreenAsset::nextScene);
    r.Class<GUIManager>("nyxGame.GUIManager", M)
        .Property("minLoadTime", [](const GUIManager& m) { return m.minLoadTime; },
                  [](GUIManager& m, float v) { m.minLoadTime = v; })
        .Property("clickToContinue", [](const GUIManager& m) { return m.clickToContinue; },
                  [](GUIManager& m, bool v) { m.clickToContinue = v; })
        .Property("loadText", [](const GUIManager& m) { return m.loadText; },
                  [](GUIManager& m, std::string v) { m.loadText = std::move(v); })
        .ReadOnlyProperty("screensSystemReady", [](const GUIManager& m) { return m.screensSystemReady; });
    r.Class<EventHandler_ImmUIScreens>("nyxGame.EventHandler_ImmUIScreens", M);
    r.Class<OnScreenShownEvent>("nyxGame.OnScreenShownEvent", M)
        .Attribute(nyxCirqKit::nyxEventAttribute("GUI", kScreenShownIdent,
                                                 "Called when a screen is about to become visible. Temp variables: "
                                                 "screenName (String), screenType (Int: 0 custom, 1 load screen)."));
    registerScreenBlocks(r);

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
    r.Class<FallToFloor>("nyxGame.FallToFloor", M)
        .Field("freezeRotation", &FallToFloor::freezeRotation)
        .Field("giveRandomPush", &FallToFloor::giveRandomPush)
        .Field("forwardVelocity", &FallToFloor::forwardVelocity)
        .Field("changedTriggers", &FallToFloor::changedTriggers)
        .Field("rb", &FallToFloor::rb)
        .Field("removeRB", &FallToFloor::removeRB)
        .Field("rotWasFrozen", &FallToFloor::rotWasFrozen);
    r.Class<ObjectCamRelationFade>("nyxGame.ObjectCamRelationFade", M)
        .Field("targetObject", &ObjectCamRelationFade::targetObject)
        .Field("focusPoint", &ObjectCamRelationFade::focusPoint)
        .Field("fadeDistance", &ObjectCamRelationFade::fadeDistance)
        .Field("hideDistance", &ObjectCamRelationFade::hideDistance)
        .Field("cam", &ObjectCamRelationFade::cam)
        .Field("ren", &ObjectCamRelationFade::ren);
    r.Enum<ObjectDestroyerHandler::DestroyMethod>("nyxGame.ObjectDestroyerHandler.DestroyMethod", M,
                                                  {{"DoNothing", -1}, {"Destroy", 0}, {"SinkAndDestroy", 1}});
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

    // Named input bindings: the definitions asset, the service and its blocks.
    r.Enum<InputBind::Device>("nyxGame.InputBind.Device", M, {{"KeyMouse", 0}, {"Gamepad", 1}});
    r.Enum<InputBind::MouseAxis>("nyxGame.InputBind.MouseAxis", M,
                                 {{"None", -1}, {"MouseX", 0}, {"MouseY", 1}, {"ScrollWheel", 2}});
    r.Enum<InputBind::AxisSide>("nyxGame.InputBind.AxisSide", M, {{"Positive", 0}, {"Negative", 1}});
    r.Enum<InputBind::GamepadAxis>("nyxGame.InputBind.GamepadAxis", M,
                                   {{"None", -1}, {"Axis1", 0}, {"Axis2", 1}, {"Axis3", 2}, {"Axis4", 3}, {"Axis5", 4},
                                    {"Axis6", 5}, {"Axis7", 6}, {"Axis8", 7}, {"Axis9", 8}, {"Axis10", 9}});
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
