#pragma once
// The global object's screens: the screen manager "IMMUI" it makes at
// start-up, the screen assets it hands over once (the splash and language
// screens to the bootstrap, the load and custom screens to the manager), and
// the screen texts that follow the active language.

#include "platform/core/Object.h"
#include "services/ScreenTexts.h"

namespace platform {
class Asset;
class Component;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class GUIManager;
class GUIScreen;
class LanguageHookup;

class GameScreens {
public:
    // The asset fields are the global object's authored ones: what is let go
    // here is let go there.
    GameScreens(platform::Component& host, LanguageHookup& languages, platform::Ref<platform::Asset>& splash,
                platform::Ref<platform::Asset>& lang, platform::Ref<platform::Asset>& load,
                platform::Ref<platform::Asset>& custom);

    platform::Ref<GUIManager> uiManager;
    platform::Ref<platform::Asset>& splashAsset;
    platform::Ref<platform::Asset>& langScrAsset;
    platform::Ref<platform::Asset>& loadScrAsset;
    platform::Ref<platform::Asset>& custScrAsset;

    // A copy of the blueprint named "IMMUI" under the global object, whose
    // GUIManager becomes the manager.
    void CreateScreenManager(const platform::SceneObject* fab);
    // The manager of the global object, else the one that exists, if any.
    GUIManager* Manager() const;
    // Makes the chosen language active, hands run-time copies of the load and
    // custom screens to the manager, marks the screen system ready and lets
    // the two screen assets go. Missing assets are passed over.
    void LoadLanguageDependentData();
    // The screen's translated texts follow the active language from now on.
    void TrackScreenTexts(GUIScreen& screen);
    // The bootstrap is done with the splash and language screens.
    void ReleaseStartupScreens();

private:
    platform::Component& host_;
    LanguageHookup& languages_;
    ScreenTexts screenTexts_;
};

}  // namespace nyxGame
