/*
 * Ties registered names to the C++ types and members of the screen system, so that code holding
 * only the registry can reach them by text. One function runs straight through and hands the
 * element kinds and the blocks to registration functions of their own. Screens and assets bind
 * each name to a member pointer, while the manager's values go through accessor functions. The
 * compiler checks the member but not the string, so a member can be renamed while its registered
 * name stays, and a misspelt string still builds.
 */
#include "services/ScreenTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/CustomScreensAsset.h"
#include "services/EventHandler_ImmUIScreens.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/ImmUIElementKinds.h"
#include "services/LangScreenAsset.h"
#include "services/LoadScreensAsset.h"
#include "services/ScreenBlocks.h"
#include "services/SplashScreenAsset.h"

namespace nyxGame {

void registerScreenTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kGameModule;
    // The values run row by row, three to a row, so a value is row * 3 + column: LowerCenter is
    // row 2, column 1, which gives 7. They are written out here, so a renumbered C++ enumeration
    // needs this table changed with it.
    r.Enum<UIAnchor>("nyxGame.UIAnchor", M,
                     {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                      {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    r.Enum<UIScale>("nyxGame.UIScale", M,
                    {{"None", 0}, {"ScaleAndCrop", 1}, {"ScaleToFit", 2}, {"StretchBoth", 3}, {"StretchWidth", 4},
                     {"StretchHeight", 5}});
    immui::registerElementKinds(r);

    // The description is kept in a variable because it is built in three steps: the plain fields,
    // the lists that DescribeKindLists adds, then nextUIEleId.
    auto screen = r.Class<GUIScreen>("nyxGame.GUIScreen", M);
    screen.Field("id", &GUIScreen::id)
        .Field("name", &GUIScreen::name)
        .Field("skin", &GUIScreen::skin)
        .Field("doClearBack", &GUIScreen::doClearBack)
        .Field("backgroundColor", &GUIScreen::backgroundColor)
        .Field("designWidth", &GUIScreen::designWidth)
        .Field("designHeight", &GUIScreen::designHeight);
    immui::DescribeKindLists(screen);
    screen.Field("nextUIEleId", &GUIScreen::nextUIEleId);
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
    // The three load-screen values can be read and written by name. screensSystemReady has a
    // getter only, so this registration offers no way to set it.
    r.Class<GUIManager>("nyxGame.GUIManager", M)
        .Property("minLoadTime", [](const GUIManager& m) { return m.minLoadTime; },
                  [](GUIManager& m, float v) { m.minLoadTime = v; })
        .Property("clickToContinue", [](const GUIManager& m) { return m.clickToContinue; },
                  [](GUIManager& m, bool v) { m.clickToContinue = v; })
        .Property("loadText", [](const GUIManager& m) { return m.loadText; },
                  [](GUIManager& m, std::string v) { m.loadText = std::move(v); })
        .ReadOnlyProperty("screensSystemReady", [](const GUIManager& m) { return m.screensSystemReady; });
    r.Class<EventHandler_ImmUIScreens>("nyxGame.EventHandler_ImmUIScreens", M);
    // The event's attribute carries kScreenShownIdent as its ident, and its text tells block
    // authors which temp variables to expect; keep that text in step with what the event really
    // sets.
    r.Class<OnScreenShownEvent>("nyxGame.OnScreenShownEvent", M)
        .Attribute(nyxCirqKit::nyxEventAttribute("GUI", kScreenShownIdent,
                                                 "Called when a screen is about to become visible. Temp variables: "
                                                 "screenName (String), screenType (Int: 0 custom, 1 load screen)."));
    registerScreenBlocks(r);
}

}  // namespace nyxGame
