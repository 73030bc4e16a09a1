/*
 * Makes the screen manager from a blueprint and fills it with screens built from the load and
 * custom assets. CreateScreenManager has to come before LoadLanguageDependentData if the new
 * manager is to get the screens; otherwise they go to the existing GUIManager instance. With no
 * manager at all no screens are made, yet the assets are let go all the same. Each screen handed
 * over is also tracked, so its texts are refreshed when the language changes.
 */
#include "services/GameScreens.h"

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/CustomScreensAsset.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/LanguageHookup.h"
#include "services/LoadScreensAsset.h"

namespace nyxGame {

GameScreens::GameScreens(platform::Component& host, LanguageHookup& languages, platform::Ref<platform::Asset>& splash,
                         platform::Ref<platform::Asset>& lang, platform::Ref<platform::Asset>& load,
                         platform::Ref<platform::Asset>& custom)
    : splashAsset(splash),
      langScrAsset(lang),
      loadScrAsset(load),
      custScrAsset(custom),
      host_(host),
      languages_(languages) {}

void GameScreens::CreateScreenManager(const platform::SceneObject* fab) {
    if (!fab) {
        platform::Log::Error("The GameGlobal has no screen manager blueprint (uiManagerFab); no screens are shown.",
                             &host_);
        return;
    }
    platform::SceneObject* copy = host_.engine().Instantiate(*fab, &host_.gameObject());
    if (!copy) return;
    copy->SetName("IMMUI");
    // The copy stays in the scene even without this component; uiManager is then empty and
    // Manager() falls back to the existing instance.
    uiManager = copy->GetComponent<GUIManager>();
    if (!uiManager) {
        platform::Log::Error("The screen manager blueprint [" + fab->name() + "] has no GUIManager component.",
                             &host_);
    }
}

GUIManager* GameScreens::Manager() const {
    if (GUIManager* m = uiManager.Get()) return m;
    return GUIManager::Instance.Get();
}

void GameScreens::LoadLanguageDependentData() {
    languages_.ActivateSelected();
    if (GUIManager* manager = Manager()) {
        // The cast gives null for a missing asset as well as for one of another type, so both are
        // passed over.
        if (const auto* load = dynamic_cast<const LoadScreensAsset*>(loadScrAsset.Get())) {
            manager->minLoadTime = load->minLoadTime;
            manager->clickToContinue = load->clickToContinue;
            manager->loadText = load->loadText;
            for (const auto& def : load->screens) {
                if (!def) continue;
                std::shared_ptr<GUIScreen> s = GUIScreen::CreateInstance(*def);
                manager->AddLoadScreen(s);
                TrackScreenTexts(*s);
            }
        }
        if (const auto* custom = dynamic_cast<const CustomScreensAsset*>(custScrAsset.Get())) {
            for (const auto& def : custom->screens) {
                if (!def) continue;
                std::shared_ptr<GUIScreen> s = GUIScreen::CreateInstance(*def);
                manager->AddCustomScreen(s);
                TrackScreenTexts(*s);
            }
        }
        manager->screensSystemReady = true;
    }
    // These are references to the global object's own fields. Once they are empty, a second call
    // adds no screen twice.
    loadScrAsset = nullptr;
    custScrAsset = nullptr;
}

void GameScreens::TrackScreenTexts(GUIScreen& screen) {
    // The callback keeps a pointer to this object, which therefore has to exist for as long as the
    // callback can be called.
    languages_.FollowLanguage("RefreshScreenTexts", [this] { screenTexts_.Refresh(); });
    screenTexts_.Track(screen);
}

void GameScreens::ReleaseStartupScreens() {
    splashAsset = nullptr;
    langScrAsset = nullptr;
}

}  // namespace nyxGame
