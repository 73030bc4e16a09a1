#pragma once
// Leads the player from the first frame to the first playable scene: the
// splash screens one after another, the language screen, the screens of the
// chosen language, then the first game scene or the first custom screen.
// The global object makes it on an object "Bootstrap" during its own
// creation; it removes itself, or goes with the start-up scene, once done.
// In a directly started scene (GameGlobal::EditorRunMode) it only loads the
// language-dependent screens and removes itself, loading no scene.
//
// A missing splash or language asset counts as an empty one, and a splash
// entry without a screen is passed over.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/core/Component.h"
#include "services/GUIScreen.h"

namespace nyxGame {

class GUIManager;

class Bootstrap : public platform::Component {
    NYX_CLASS(Bootstrap, platform::Component)
public:
    enum class State : int32_t {
        Startup = 0,
        ShowFirstSplash = 1,
        ShowingSplashScreens = 2,
        ShowLanguageSelect = 3,
        WaitingForLangSelection = 4,
        LoadResources = 5,
        Done = 6,
        None = 7,
    };

    State state = State::Startup;
    int32_t currSplash = 0;
    float timer = 0;  // seconds left for the splash screen on show
    int32_t customScreenID = -1;
    std::string loadScene;
    std::shared_ptr<GUIScreen> langScr;
    std::vector<std::shared_ptr<GUIScreen>> splashScreens;

    void OnCreated() override;
    void FrameStep() override;

    // Reads the splash and language assets: the run-time screens, their
    // timings, the language buttons' callbacks and what comes at the end.
    void LoadStartupScreens();
    // Removes the start-up screens from the screen manager and lets the
    // splash and language assets go.
    void DoneWithStartupScreens();
    // The language buttons' callback; args[0] is the index of a defined
    // language, or -1 for the button that keeps the default language.
    void OnLangButtonClick(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

private:
    struct SplashTiming {
        float autoChangeTime = 2;
        bool allowSkipping = true;
    };

    void ShowFirstSplash();
    void StepSplash();
    void ShowLanguageSelect();
    void LoadResources();
    void Finish();
    bool AnyKeyDown() const;
    static GUIManager* Manager();

    std::vector<SplashTiming> splashTimings_;  // one per entry of splashScreens
};

}  // namespace nyxGame
