/*
 * Takes the game from its first frame to its first level or screen as a state machine, handling
 * one state per FrameStep. The usual path loads the start-up screens, shows the splashes in turn,
 * offers the languages, loads the resources and then opens a scene or a custom screen. The wait
 * for a language ends only through OnLangButtonClick. A run started in a scene of its own enters
 * at the loading of resources and ends there. splashScreens and splashTimings_ share one index and
 * must be filled together.
 */
#include "services/Bootstrap.h"

#include "foundation/Languages.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/GUIManager.h"
#include "services/GameRun.h"
#include "services/GameServices.h"
#include "services/ImmUIButton.h"
#include "services/ImmUIElement.h"
#include "services/LangScreenAsset.h"
#include "services/SplashScreenAsset.h"

namespace nyxGame {

namespace {

const char* const kNothingToLoad =
    "You have not specified any Custom Screen or any Level (scene) to load after the splash screens. Have a look at "
    "the documentation related to Screens to learn more about this. nyxGame will now attempt to load the 1st valid "
    "Level from the game's scene list.";

// Gives the element the language callback with the index as its one argument,
// when it is a button.
void BindLanguageButton(GUIScreen& screen, int32_t elementId, int32_t index, Bootstrap& bootstrap) {
    std::shared_ptr<ImmUIElement> e = screen.GetElement(elementId);
    // The cast gives null both for an id that finds no element and for an element that is no
    // button, so either is passed over quietly.
    if (!dynamic_cast<ImmUIButton*>(e.get())) return;
    e->SetCallback(nyxCommon::GeneralCallback::Bind(&bootstrap, "OnLangButtonClick", &Bootstrap::OnLangButtonClick),
                   {platform::Variant(index)});
}

// The run was started in a scene of its own, without the start-up scene.
bool EditorRunMode() {
    const GameRun* run = GameRun::Current();
    return run && run->state.editorRunMode;
}

}  // namespace

GUIManager* Bootstrap::Manager() {
    GameServices* g = GameServices::Active();
    // The singleton is asked only when there are no active services; otherwise their manager is
    // the answer, even if it is null.
    return g ? g->screens.Manager() : GUIManager::Instance.Get();
}

// Starting at LoadResources means LoadStartupScreens does not run, so there are no splashes and no
// language screen in that mode.
void Bootstrap::OnCreated() { state = EditorRunMode() ? State::LoadResources : State::Startup; }

void Bootstrap::FrameStep() {
    switch (state) {
        case State::Startup:
            LoadStartupScreens();
            state = State::ShowFirstSplash;
            break;
        case State::ShowFirstSplash: ShowFirstSplash(); break;
        case State::ShowingSplashScreens: StepSplash(); break;
        case State::ShowLanguageSelect: ShowLanguageSelect(); break;
        case State::WaitingForLangSelection: break;
        case State::LoadResources: LoadResources(); break;
        case State::Done: Finish(); break;
        case State::None: break;
    }
}

void Bootstrap::LoadStartupScreens() {
    GameServices* g = GameServices::Active();
    const auto* splash = g ? dynamic_cast<const SplashScreenAsset*>(g->screens.splashAsset.Get()) : nullptr;
    const auto* lang = g ? dynamic_cast<const LangScreenAsset*>(g->screens.langScrAsset.Get()) : nullptr;

    // Finish reads these two later, after the assets have been released, so they are copied here.
    // Without a language asset there is no scene to load and the screen id is -1.
    customScreenID = lang ? lang->nextScreen : -1;
    loadScene = lang ? lang->nextScene : std::string();

    splashScreens.clear();
    splashTimings_.clear();
    if (splash) {
        for (const auto& entry : splash->screens) {
            // A skipped entry adds to neither list, which keeps screens and timings aligned.
            if (!entry || !entry->screen) continue;
            std::shared_ptr<GUIScreen> s = GUIScreen::CreateInstance(*entry->screen);
            s->Init();
            splashScreens.push_back(s);
            splashTimings_.push_back(SplashTiming{entry->autoChangeTime, entry->allowSkipping});
        }
    }

    // An empty screen stands in for missing data, so langScr is set either way and Init can
    // follow.
    langScr = GUIScreen::CreateInstance(lang && lang->screenData ? *lang->screenData : GUIScreen());
    langScr->Init();
    if (lang) {
        // The default button sends -1, which OnLangButtonClick takes as no choice of its own. The
        // others send their position in langBlockIds, which must match the order of the defined
        // languages: the third id picks the third language.
        BindLanguageButton(*langScr, lang->defaultLangBlockId, -1, *this);
        for (std::size_t i = 0; i < lang->langBlockIds.size(); ++i) {
            BindLanguageButton(*langScr, lang->langBlockIds[i], static_cast<int32_t>(i), *this);
        }
    }

    if (g) {
        for (const auto& s : splashScreens) g->screens.TrackScreenTexts(*s);
        g->screens.TrackScreenTexts(*langScr);
    }
}

void Bootstrap::ShowFirstSplash() {
    if (splashScreens.empty()) {
        state = State::ShowLanguageSelect;
        return;
    }
    currSplash = 0;
    timer = splashTimings_[0].autoChangeTime;
    // The timer is set already, so the splashes run their time even without a manager to show
    // them.
    if (GUIManager* m = Manager()) m->Show(splashScreens[0], true);
    state = State::ShowingSplashScreens;
}

void Bootstrap::StepSplash() {
    const std::size_t index = static_cast<std::size_t>(currSplash);
    if (currSplash < 0 || index >= splashScreens.size()) {
        state = State::ShowLanguageSelect;
        return;
    }
    // A skip sets the timer to 0 before the frame time is taken off, so the splash ends in this
    // same step. Otherwise, with 0.02 seconds left and frames of 0.016, it stays for one more step
    // and ends in the second.
    if (splashTimings_[index].allowSkipping && AnyKeyDown()) timer = 0;
    timer -= static_cast<float>(engine().time().deltaTime);
    if (timer > 0) return;

    // Hiding every screen takes the finished splash away with the others.
    GUIManager* m = Manager();
    if (m) m->HideAllScreens(false);
    ++currSplash;
    const std::size_t next = index + 1;
    if (next >= splashScreens.size()) {
        state = State::ShowLanguageSelect;
        return;
    }
    timer = splashTimings_[next].autoChangeTime;
    // The old splash was hidden above, so the next one can simply be added.
    if (m) m->ShowAdditive(splashScreens[next], true);
}

void Bootstrap::ShowLanguageSelect() {
    // Done before the screen check, so slot 0 becomes active whether or not a language is offered.
    if (GameServices* g = GameServices::Active()) g->profiles.SetActiveSaveSlot(0);
    if (langScr && !langScr->uiElements().empty()) {
        if (GUIManager* m = Manager()) m->Show(langScr, true);
        state = State::WaitingForLangSelection;
    } else {
        state = State::LoadResources;
    }
}

void Bootstrap::LoadResources() {
    GUIManager* m = Manager();
    if (m) m->ShowSimpleLoad();
    // Removes the start-up screens and releases their assets before the data that depends on the
    // chosen language is loaded.
    DoneWithStartupScreens();
    if (GameServices* g = GameServices::Active()) g->screens.LoadLanguageDependentData();
    // The engine's asset store keeps every loaded asset for the run; the
    // screen assets are let go by clearing the global object's fields.
    state = State::Done;
    // Replaces the Done state set just above, so Finish does not run and the scene that is already
    // open stays in place.
    if (EditorRunMode()) {
        state = State::None;
        if (GUIManager* manager = Manager()) manager->HideAllScreens(true);
        engine().Destroy(&gameObject());
    }
}

void Bootstrap::DoneWithStartupScreens() {
    if (GUIManager* m = Manager()) m->RemoveAllScreens();
    if (GameServices* g = GameServices::Active()) g->screens.ReleaseStartupScreens();
}

void Bootstrap::Finish() {
    // Set first, so that Finish runs once whichever way it leaves.
    state = State::None;
    // A scene name that names no scene of the list is reported by the loader;
    // the start-up then goes on as if none were given rather than leaving
    // the player at the loading label.
    if (!loadScene.empty() && nyxCommon::nyxUtil::LoadLevel(loadScene)) return;

    GUIManager* m = Manager();
    if (std::shared_ptr<GUIScreen> screen = m ? m->GetScreen(customScreenID) : nullptr) {
        // The others are hidden before the custom screen is added, or the hiding would take it
        // away as well.
        m->HideAllScreens(true);
        m->ShowAdditive(screen, true);
    } else {
        platform::Log::Warning(kNothingToLoad, this);
        // The last resort: level index 1, which the warning calls the first valid level.
        nyxCommon::nyxUtil::LoadLevel(1);
    }
    engine().Destroy(&gameObject());
}

void Bootstrap::OnLangButtonClick(const platform::Variant& /*sender*/, const nyxCommon::CallbackArgs& args) {
    int32_t index = -1;
    // The index is reset after a failed read, so that a value left by the attempt is not used.
    if (!args.empty() && !nyxCommon::nyxReflectionUtil::TryGetInt(args[0], index)) index = -1;
    const std::vector<std::string>* languages = nyxCommon::Languages::Instance().DefinedLanguages();
    GameServices* g = GameServices::Active();
    // With three languages, 0 to 2 select one; -1 or 3 leaves selectedLang as it is.
    if (g && languages && index >= 0 && static_cast<std::size_t>(index) < languages->size()) {
        g->languages.selectedLang = (*languages)[static_cast<std::size_t>(index)];
    }
    // Reached after every click, even one that selects nothing, so the start-up goes on.
    state = State::LoadResources;
}

bool Bootstrap::AnyKeyDown() const {
    const platform::Input* input = engine().GetService<platform::Input>();
    // A missing input service counts as no key pressed, and splashes then end by their timer
    // alone.
    return input && input->anyKeyDown();
}

}  // namespace nyxGame
