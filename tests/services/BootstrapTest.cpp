// The start-up from a content folder that each test writes: the global
// object in "00-bootstrap" with splash, language, load and custom screen
// assets, two game scenes, and the languages "English" and "French". The
// bootstrap's states are traced frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Languages.h"
#include "foundation/nyxUtil.h"
#include "platform/content/Content.h"
#include "platform/render/Display.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/content/SceneLoader.h"
#include "services/Bootstrap.h"
#include "services/GUIManager.h"
#include "services/GameGlobal.h"
#include "services/ImmUIButton.h"
#include "services/ImmUILabel.h"
#include "tests/services/ServicesTestUtil.h"

namespace {

using namespace nyxGame;
using nlohmann::json;
using platform::LogLevel;
using State = Bootstrap::State;

// Asks for the global object when it is created, as framework components do.
class CallsCreate : public platform::Component {
    NYX_CLASS(CallsCreate, platform::Component)
public:
    // 01-hall holds this component. When that scene is started directly, this is the call that
    // asks for the global object, as only 00-bootstrap contains one.
    void OnCreated() override { GameGlobal::Create(); }
};

// Looked for in the log as a whole, so it has to match the bootstrap's warning word for word. Its
// last sentence is why the warned cases below end in scene 1.
const char* const kNothingToLoad =
    "You have not specified any Custom Screen or any Level (scene) to load after the splash screens. Have a look at "
    "the documentation related to Screens to learn more about this. nyxGame will now attempt to load the 1st valid "
    "Level from the game's scene list.";

// Gives the names that the expected traces are written with. The switch has no default, so "?"
// comes back only for a value outside the listed states.
const char* StateName(State s) {
    switch (s) {
        case State::Startup: return "Startup";
        case State::ShowFirstSplash: return "ShowFirstSplash";
        case State::ShowingSplashScreens: return "ShowingSplashScreens";
        case State::ShowLanguageSelect: return "ShowLanguageSelect";
        case State::WaitingForLangSelection: return "WaitingForLangSelection";
        case State::LoadResources: return "LoadResources";
        case State::Done: return "Done";
        case State::None: return "None";
    }
    return "?";
}

json Element(const std::string& name, int id, const std::string& anchor, int x, int y, int w, int h) {
    return {{"id", id}, {"name", name}, {"anchor", anchor}, {"offsetX", x}, {"offsetY", y}, {"width", w}, {"height", h}};
}
// The text is the authored wording and stringId picks the translation. No string table written
// here has an entry 0, the default id.
json Label(const std::string& name, int id, const std::string& text, int stringId = 0) {
    json e = Element(name, id, "MiddleCenter", 0, -50, 300, 40);
    e["text"] = text;
    e["stringId"] = stringId;
    return e;
}
json Button(const std::string& name, int id, int x, const std::string& label, int stringId) {
    json e = Element(name, id, "MiddleCenter", x, 20, 200, 50);
    e["label"] = label;
    e["stringId"] = stringId;
    return e;
}
// The lists default to json::array() and not to a null value, so a screen without elements still
// writes two empty lists.
json Screen(const std::string& name, int id, json labels = json::array(), json buttons = json::array()) {
    return {{"id", id},
            {"name", name},
            {"backgroundColor", {0, 0, 0.4, 1}},
            {"labelEles", std::move(labels)},
            {"buttonEles", std::move(buttons)}};
}
json Splash(const std::string& name, float seconds, bool skippable) {
    return {{"screen", Screen(name, 0, json::array({Label("Hint", 0, "Press any key", 4)}))},
            {"autoChangeTime", seconds},
            {"allowSkipping", skippable}};
}
json Strings(const std::vector<std::pair<int, std::string>>& entries) {
    json list = json::array();
    for (const auto& [id, text] : entries) list.push_back({{"id", id}, {"str", text}});
    return {{"strings", list}};
}

// Runs the whole start-up on content written to a temporary folder. SetUp fills the four screen
// assets as json, a test changes or nulls them, and Start writes them out and loads the first
// scene. Changes to the json or to render after Start have no effect on that run. The tests then
// step frames through Trace, or click, and compare what the start-up shows.
class BootstrapTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        servicestest::RegisterServicesTestTypes();
        platform::Registry::Instance().Class<CallsCreate>("ServicesTest.CallsCreate", "ServicesTest");
        // Languages is shared by the whole process, so a test that ends in French would otherwise
        // hand French to the next one. TearDown resets it as well.
        nyxCommon::Languages::ResetForTests();
        // Some tests run TearDown and SetUp again on the same fixture object for each case.
        // Without the clear, the asset paths of the case before would be listed again in
        // content.json.
        assets.clear();

        splash = {{"screens", json::array({Splash("SplashA", 0.25f, true), Splash("SplashB", 0.25f, false)})}};
        // Block ids 1 and 2 are the language buttons and 3 is the default button, while 99 matches
        // no element on the screen. The nextScene is the third entry of the scene list, so a full
        // run ends at level 2.
        language = {{"screenData",
                     Screen("Language", 0, json::array({Label("Title", 0, "Choose your language", 1)}),
                            json::array({Button("English", 1, -110, "English", 2), Button("French", 2, 110, "French", 3),
                                         [] {
                                             // Button fixes the vertical offset at 20, so this one
                                             // is moved to 100, below the other two. Its authored
                                             // label "Standard" differs on purpose from string 6,
                                             // "Default", so a test can tell which of the two is
                                             // drawn.
                                             json b = Button("Default", 3, 0, "Standard", 6);
                                             b["offsetY"] = 100;
                                             return b;
                                         }()}))},
                    {"defaultLangBlockId", 3},
                    {"langBlockIds", {1, 2, 99}},
                    {"nextScreen", -1},
                    {"nextScene", "02-other"}};
        // The first test reads these values back from the GUIManager, so a change here has to be
        // made there too.
        load = {{"minLoadTime", 0.5},
                {"clickToContinue", true},
                {"loadText", "Wait ..."},
                {"screens", json::array({Screen("Loading", 0, json::array({Label("Text", 0, "Loading ...", 5)}))})}};
        // Id 7 is what a nextScreen of 7 selects in the cases further down; -1 and 42 match no
        // custom screen.
        custom = {{"screens", json::array({Screen("Menu", 7, json::array({Label("Title", 0, "Menu", 0)}))})}};
    }
    void TearDown() override {
        // The engine is released before the language state is reset, so its objects do not outlive
        // the state they ran with.
        engine.reset();
        nyxCommon::Languages::ResetForTests();
        EngineFixture::TearDown();
    }

    // The stream is a temporary, so the file is closed and complete when the statement ends and
    // can be read straight away.
    void Write(const std::string& rel, const json& j) {
        const std::filesystem::path path = std::filesystem::path(dir.path()) / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << j.dump(1, '\t');
    }
    // Also records the path for the asset list in content.json, so every call has to come before
    // that file is written.
    void WriteAsset(const std::string& type, const std::string& name, const json& fields) {
        Write("assets/" + name + ".json", {{"type", type}, {"name", name}, {"fields", fields}});
        assets.push_back("assets/" + name + ".json");
    }

    // Writes the content, adds the services and loads scene 0 (or, with
    // `direct`, that scene as a directly started one).
    void Start(int direct = -1) {
        // The names refer to the blueprint and asset files written below and have to agree with
        // them.
        json fields = {{"cirqGlobalFab", {{"blueprint", "nyxCirqGlobal"}}},
                       {"uiManagerFab", {{"blueprint", "IMMUI"}}},
                       {"dataAsset", {{"asset", "GlobalSettings"}}}};
        WriteAsset("nyxGame.DataAsset", "GlobalSettings", {{"loadSaveProviderFab", {{"blueprint", "Provider"}}}});
        // Runs parallel to fieldNames: entry i is stored in field i, so both arrays and the loop's
        // 4 change together. The pointers lead to the fixture's json, so edits made before Start
        // are picked up.
        const std::pair<const char*, const json*> screenAssets[] = {{"SplashScreenAsset", &splash},
                                                                     {"LangScreenAsset", &language},
                                                                     {"LoadScreensAsset", &load},
                                                                     {"CustomScreensAsset", &custom}};
        const char* const fieldNames[] = {"splashAsset", "langScrAsset", "loadScrAsset", "custScrAsset"};
        for (std::size_t i = 0; i < 4; ++i) {
            const json& f = *screenAssets[i].second;
            // A null json skips both the asset file and the reference in the global object, which
            // is how a test leaves a screen asset out.
            if (f.is_null()) continue;
            WriteAsset(std::string("nyxGame.") + screenAssets[i].first, screenAssets[i].first, f);
            fields[fieldNames[i]] = {{"asset", screenAssets[i].first}};
        }
        // Builds an object with a single component. The same shape serves as an entry in a scene's
        // object list and as a whole blueprint file.
        auto object = [](const std::string& name, const std::string& type, json f = json::object()) {
            return json{{"name", name}, {"components", json::array({{{"type", type}, {"fields", std::move(f)}}})}};
        };
        Write("scenes/00-bootstrap.json",
              {{"name", "00-bootstrap"}, {"objects", json::array({object("nyxGame Global", "nyxGame.GameGlobal", fields)})}});
        Write("scenes/01-hall.json", {{"name", "01-hall"}, {"objects", json::array({object("Hall", "ServicesTest.CallsCreate")})}});
        Write("scenes/02-other.json", {{"name", "02-other"}, {"objects", json::array({{{"name", "Other"}}})}});
        Write("blueprints/nyxCirqGlobal.json", object("nyxCirqGlobal", "nyxCirqKit.nyxCirqGlobal"));
        Write("blueprints/IMMUI.json", object("IMMUI", "nyxGame.GUIManager"));
        Write("blueprints/Provider.json", object("Provider", "ServicesTest.MemoryProvider"));
        // The order of the scenes sets their index: 00-bootstrap is 0, 01-hall 1 and 02-other 2,
        // the numbers that loadedLevel() is compared with. The asset list is complete only after
        // the WriteAsset calls above.
        Write("content.json",
              {{"scenes", {"scenes/00-bootstrap.json", "scenes/01-hall.json", "scenes/02-other.json"}},
               {"assets", assets},
               {"blueprints", {"blueprints/nyxCirqGlobal.json", "blueprints/IMMUI.json", "blueprints/Provider.json"}}});
        Write("languages/languages.json", {{"languages", {"English", "French"}}, {"nextStringId", 7}});
        const json english = Strings({{1, "Choose your language"}, {2, "English"}, {3, "French"}, {4, "Press any key"},
                                      {5, "Loading ..."}, {6, "Default"}});
        // The base table and the English one are equal, so drawn text cannot tell "no language
        // chosen" from "English". Tests that care compare ActiveLanguage() as well.
        Write("languages/strings.json", english);
        Write("languages/English/strings.json", english);
        // Without id 6: that button shows its authored wording in French.
        Write("languages/French/strings.json",
              Strings({{1, "Choisissez votre langue"}, {2, "Anglais"}, {3, "Français"},
                       {4, "Appuyez sur une touche"}, {5, "Chargement ..."}}));

        // The global object applies the stored screen settings to the display.
        platform::DisplaySettings ds;
        // The GUI service below gets the same 640 x 400, and the rectangles expected in the render
        // test are worked out from that size.
        ds.resolutions = {{640, 400}};
        ds.width = 640;
        ds.height = 400;
        engine->AddService<platform::Display>(*engine, ds);
        platform::GuiServiceSettings gs;
        gs.width = 640;
        gs.height = 400;
        gs.render = render;
        gs.fixedTextMetrics = true;
        gui = &engine->AddService<platform::GuiService>(gs);
        input = &engine->AddService<platform::Input>(*engine);
        auto& content = engine->AddService<platform::Content>(*engine);
        std::string error;
        // Everything has to be on disk before this call. A failed ASSERT here leaves Start only;
        // the test that called it carries on.
        ASSERT_TRUE(content.Open(dir.path(), error)) << error;
        loader = &engine->AddService<platform::SceneLoader>(*engine, content);
        ASSERT_TRUE(loader->LoadScene(direct < 0 ? 0 : direct));
    }

    // Looked up anew on every call, because the bootstrap removes itself and a stored pointer
    // would outlive it. Null is how the traces notice that it has gone.
    Bootstrap* Boot() const {
        platform::SceneObject* o = engine->Find("Bootstrap", true);
        return o ? o->GetComponent<Bootstrap>() : nullptr;
    }
    // Dereferences without a check, so it may be used only once the global object exists. The test
    // of a direct start asserts HasInstance() first.
    GameGlobal& Global() const { return *GameGlobal::Instance.Get(); }
    GUIManager& Manager() const { return *GUIManager::Instance.Get(); }

    // What the start-up shows after the frame: the frame, the bootstrap's
    // state, the visible screens, and "+load" while the load display shows.
    std::string Now() const {
        // A line reads like "5 ShowingSplashScreens [SplashB]". Trace cuts it at the first space,
        // so the frame number has to stay in front.
        std::string s = std::to_string(engine->time().frameCount) + " ";
        const Bootstrap* b = Boot();
        s += b ? StateName(b->state) : "gone";
        s += " [";
        if (GUIManager* m = GUIManager::Instance.Get()) {
            for (std::size_t i = 0; i < m->visibleScreens().size(); ++i) s += (i ? "," : "") + m->visibleScreens()[i]->name;
            // Either load display gives the same "+load", so a trace does not show a change from
            // one to the other.
            if (m->showSimpleLoad || m->showLoadScreen) s += "+load";
        }
        return s + "]";
    }
    // Frame by frame until `until` holds (at most `limit` frames): every
    // change of what the start-up shows, frame numbers aside.
    std::vector<std::string> Trace(const std::function<bool()>& until, int limit = 60) {
        std::vector<std::string> seen;
        auto tail = [](const std::string& s) { return s.substr(s.find(' ')); };
        // The condition is tested before each frame, so if it already holds nothing runs and the
        // result is empty. The frame that fulfils it is still recorded. Reaching the limit is not
        // reported here; it shows only as a trace or state that differs from the expected one.
        for (int i = 0; i < limit && !until(); ++i) {
            Frames(1);
            const std::string now = Now();
            // Compares with the last recorded line only, so a state that comes back later is
            // listed again.
            if (seen.empty() || tail(seen.back()) != tail(now)) seen.push_back(now);
        }
        return seen;
    }
    std::vector<std::string> TraceUntil(State s, int limit = 60) {
        return Trace([&] { return Boot() && Boot()->state == s; }, limit);
    }
    std::vector<std::string> TraceUntilGone(int limit = 60) {
        // At least one frame has to run, so a bootstrap not yet there is not taken for one that
        // has finished. Its removal and the end of the scene load are separate events, and the
        // wait covers both.
        return Trace([&] { return engine->time().frameCount > 0 && !Boot() && !nyxCommon::nyxUtil::isLoadingLevel(); },
                     limit);
    }

    // Reads the language screen through the bootstrap, so it works only while the bootstrap exists
    // and has that screen.
    std::shared_ptr<ImmUIElement> LangElement(const std::string& name) const { return Boot()->langScr->GetElement(name); }
    // Presses and releases in the middle of the button within one frame, and runs that frame. A
    // caller that compares frame numbers has to count it.
    void Click(const std::string& button) {
        const platform::Rect r = LangElement(button)->frame;
        const platform::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        gui->QueueEvent(platform::gui::Event::MouseDown(p));
        gui->QueueEvent(platform::gui::Event::MouseUp(p));
        Frames(1);
    }
    // Returns the texts in drawing order, with every other kind of command left out.
    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> out;
        for (const auto& c : gui->context().drawList().commands()) {
            if (c.kind == platform::DrawKind::Text) out.push_back(c.text);
        }
        return out;
    }
    // Reads the label's stored text, not what was drawn, so it works while the load screen is
    // hidden. It needs at least one load screen, as at(0) throws on an empty list, and a label
    // named "Text" on it.
    std::string LoadScreenText() const {
        return std::dynamic_pointer_cast<ImmUILabel>(Manager().loadScreens().at(0)->GetElement("Text"))->text;
    }

    // Lives as long as the fixture object, so cases repeated within one test share the folder.
    // Asset files of an earlier case stay on disk, but content.json lists only those of the
    // current one.
    servicestest::TempDir dir;
    std::vector<std::string> assets;
    json splash, language, load, custom;  // null: no such asset
    // Start copies this into the GUI settings, so it has to be set before.
    bool render = false;
    platform::GuiService* gui = nullptr;
    platform::Input* input = nullptr;
    platform::SceneLoader* loader = nullptr;
};

TEST_F(BootstrapTest, SplashesThenLanguageThenTheScreensOfTheChosenLanguageThenTheScene) {
    Start();
    ASSERT_NE(Boot(), nullptr);
    // Start only loads the scene and no frame has run yet, so the first state is still seen here.
    EXPECT_EQ(Boot()->state, State::Startup);
    EXPECT_EQ(Boot()->gameObject().scene(), engine->activeScene());
    // Each entry: the frame, the state after it, what is on show. Splashes
    // last 0.25 s at 0.1 s a frame, so each is replaced in its third step.
    EXPECT_EQ(TraceUntil(State::WaitingForLangSelection),
              (std::vector<std::string>{"1 ShowFirstSplash [+load]", "2 ShowingSplashScreens [SplashA]",
                                        "5 ShowingSplashScreens [SplashB]", "8 ShowLanguageSelect []",
                                        "9 WaitingForLangSelection [Language]"}));
    EXPECT_EQ(Global().loadSaveSlot, 0);
    Frames(5);
    EXPECT_EQ(Boot()->state, State::WaitingForLangSelection) << "only a language button moves on";

    Click("French");
    EXPECT_EQ(Boot()->state, State::LoadResources) << "the click only sets the state";
    EXPECT_EQ(Global()._internalSelectedLang, "French");
    // The wait began in frame 9, five idle frames lead to 14 and the click takes 15, so this trace
    // starts at 16.
    EXPECT_EQ(TraceUntilGone(),
              (std::vector<std::string>{"16 Done [+load]", "17 None [+load]", "18 gone [+load]"}));

    // Level 2 is 02-other, the nextScene of the language asset.
    EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), 2);
    EXPECT_NE(engine->Find("Other"), nullptr);
    EXPECT_EQ(nyxCommon::Languages::Instance().ActiveLanguage(), "French");
    GUIManager& m = Manager();
    EXPECT_TRUE(m.screensSystemReady);
    EXPECT_FLOAT_EQ(m.minLoadTime, 0.5f);
    EXPECT_TRUE(m.clickToContinue);
    EXPECT_EQ(m.loadText, "Wait ...");
    ASSERT_EQ(m.loadScreens().size(), 1u);
    ASSERT_EQ(m.customScreens().size(), 1u);
    EXPECT_EQ(LoadScreenText(), "Chargement ...") << "screens added later come in the chosen language";
    // The global object no longer refers to the screen assets once the GUIManager has their
    // screens.
    for (const auto& a : {Global().splashAsset, Global().langScrAsset, Global().loadScrAsset, Global().custScrAsset}) {
        EXPECT_FALSE(a);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
    // Adds the text of each warning to the output, since the count alone would not say what was
    // logged.
    for (auto& w : log->Messages(LogLevel::Warning)) ADD_FAILURE() << w;
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(BootstrapTest, TheLanguageButtonsChooseTheirLanguageAndTheDefaultButtonKeepsTheChoice) {
    struct Case {
        std::string picked;  // chosen before the screen shows
        std::string button;
        std::string language;
        std::string loadText;
    };
    for (const Case& c : {Case{"", "English", "English", "Loading ..."}, Case{"", "French", "French", "Chargement ..."},
                          Case{"", "Default", "", "Loading ..."}, Case{"French", "Default", "French", "Chargement ..."}}) {
        SCOPED_TRACE(c.picked + "/" + c.button);
        // The framework has already run SetUp once, so each case ends that run and starts a new
        // one. The last case is ended by the framework's own TearDown, which keeps the calls in
        // pairs.
        TearDown();
        SetUp();
        splash = nullptr;
        Start();
        TraceUntil(State::WaitingForLangSelection);
        // Set after Start, because the global object does not exist earlier, and before the click,
        // so that the default button finds an earlier choice to keep.
        Global()._internalSelectedLang = c.picked;
        Click(c.button);
        TraceUntilGone();
        // A language button sets its own name, while the default button leaves the choice alone:
        // with "French" picked, "Default" still gives "French".
        EXPECT_EQ(Global()._internalSelectedLang, c.picked.empty() && c.button != "Default" ? c.button : c.picked);
        EXPECT_EQ(nyxCommon::Languages::Instance().ActiveLanguage(), c.language);
        EXPECT_EQ(LoadScreenText(), c.loadText);
    }
}

TEST_F(BootstrapTest, AnyKeySkipsOnlyASkippableSplash) {
    // The entry without a screen is passed over.
    splash = {{"screens", json::array({Splash("SplashA", 100, true), Splash("SplashB", 0.35f, false),
                                       {{"autoChangeTime", 5}, {"allowSkipping", false}}, Splash("SplashC", 0, false)})}};
    Start();
    platform::InputScript script;
    std::vector<std::string> errors;
    // The key press in frame 4 ends SplashA, which would otherwise last 100 s, far beyond the
    // trace's limit of 60 frames. SplashB then starts in frame 4 and, with 0.35 s at 0.1 s a
    // frame, goes in its fourth step, frame 8.
    ASSERT_TRUE(platform::ReadInputScript(R"({"events": [
        {"frame": 4, "type": "keyDown", "key": "space"}, {"frame": 5, "type": "keyUp", "key": "space"},
        {"frame": 6, "type": "buttonDown", "button": 0}, {"frame": 7, "type": "buttonUp", "button": 0}]})",
                                          "skip.json", script, errors));
    ASSERT_TRUE(errors.empty());
    input->SetScript(script);
    // SplashB would end in frame 6 if the click counted; SplashC, shown for
    // no time at all, goes in the next step.
    EXPECT_EQ(TraceUntil(State::WaitingForLangSelection),
              (std::vector<std::string>{"1 ShowFirstSplash [+load]", "2 ShowingSplashScreens [SplashA]",
                                        "4 ShowingSplashScreens [SplashB]", "8 ShowingSplashScreens [SplashC]",
                                        "9 ShowLanguageSelect []", "10 WaitingForLangSelection [Language]"}));
}

TEST_F(BootstrapTest, WhatComesAfterTheStartUpScreens) {
    struct Case {
        const char* what;
        json nextScene;
        int nextScreen;
        bool assets;  // splash and language assets present
        int level;    // scene loaded in the end
        const char* shown;
        bool warned;
    };
    // Level 0 means that the bootstrap scene stays loaded and the custom screen is shown in it.
    // "nowhere" is not in the scene list, so nextScreen 7 decides. With neither a listed scene nor
    // a known screen, the start-up falls back to scene 1.
    const Case cases[] = {
        {"nothing set", "", -1, true, 1, "", true},
        {"a screen id that no custom screen has", "", 42, true, 1, "", true},
        {"a custom screen", "", 7, true, 0, "Menu", false},
        {"a scene that is not in the list", "nowhere", 7, true, 0, "Menu", false},
        {"no splash or language asset", nullptr, -1, false, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.assets) {
            // A language screen without elements: no wait for a choice.
            language = {{"nextScene", c.nextScene}, {"nextScreen", c.nextScreen}};
        } else {
            splash = nullptr;
            language = nullptr;
        }
        Start();
        TraceUntilGone();
        EXPECT_EQ(Boot(), nullptr);
        EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), c.level);
        EXPECT_EQ(Global().loadSaveSlot, 0);
        EXPECT_EQ(nyxCommon::Languages::Instance().ActiveLanguage(), "");
        // Joins the names of all visible screens, so a second screen left open would fail the
        // comparison too.
        std::string shown;
        for (const auto& s : Manager().visibleScreens()) shown += s->name;
        EXPECT_EQ(shown, c.shown);
        // A scene takes the loading label over; a custom screen ends it.
        EXPECT_EQ(Manager().showSimpleLoad, c.level != 0);
        EXPECT_EQ(log->Contains(LogLevel::Warning, kNothingToLoad), c.warned);
        // Counts warnings of every kind, so the unlisted scene name must not cause one of its own
        // when a custom screen takes over.
        EXPECT_EQ(log->Count(LogLevel::Warning), c.warned ? 1u : 0u);
    }
}

TEST_F(BootstrapTest, ADirectlyStartedSceneGetsTheScreensButNoStartUp) {
    // Loads 01-hall without 00-bootstrap before it, as when a scene is run on its own.
    Start(1);
    std::vector<std::string> seen;
    // Runs a fixed number of frames, as there is no state to wait for, and looks after each one,
    // so a screen shown for a single frame is caught as well.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        if (GUIManager* m = GUIManager::Instance.Get()) {
            for (const auto& s : m->visibleScreens()) seen.push_back(s->name);
        }
    }
    ASSERT_TRUE(GameGlobal::HasInstance());
    EXPECT_TRUE(GameGlobal::EditorRunMode);
    EXPECT_EQ(Boot(), nullptr) << "the bootstrap removes itself";
    // The message is evaluated only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), 1);
    EXPECT_NE(engine->Find("Hall"), nullptr);
    // An ordinary start sets the slot to 0; here it stays at -1.
    EXPECT_EQ(Global().loadSaveSlot, -1);
    GUIManager& m = Manager();
    EXPECT_TRUE(m.screensSystemReady);
    EXPECT_EQ(m.customScreens().size(), 1u);
    EXPECT_EQ(m.loadScreens().size(), 1u);
    EXPECT_FALSE(m.showSimpleLoad) << "the forced hide also ends the loading label";
    EXPECT_FALSE(Global().splashAsset);
    EXPECT_FALSE(Global().langScrAsset);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST_F(BootstrapTest, ALanguageSwitchTellsTheListenersAndRedrawsTheTexts) {
    splash = nullptr;
    Start();
    TraceUntil(State::WaitingForLangSelection);
    int told = 0;
    // The callback refers to a local variable, so both language switches are made while that
    // variable is in scope.
    nyxCommon::Languages::Instance().RegisterLanguageChangeListener(
        nyxCommon::BasicCallback(&told, "Count", [&told] { ++told; }));
    // Sorted, so that the checks do not depend on the order in which the screen draws its
    // elements.
    auto drawn = [&] {
        std::vector<std::string> t = DrawnTexts();
        std::sort(t.begin(), t.end());
        return t;
    };
    // "Default" is string 6 of the base table and replaces the authored "Standard".
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Choose your language", "Default", "English", "French"}));

    ASSERT_TRUE(nyxCommon::Languages::Instance().SetActiveLanguage("French"));
    // The listener has run by the time SetActiveLanguage returns, while the drawn texts need
    // another frame.
    EXPECT_EQ(told, 1);
    Frames(1);
    // The default button's id has no French text: it shows its own wording.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Anglais", "Choisissez votre langue", "Français", "Standard"}));

    // "default" returns to the base table and counts as a change, so the listener is told a second
    // time.
    ASSERT_TRUE(nyxCommon::Languages::Instance().SetActiveLanguage("default"));
    EXPECT_EQ(told, 2);
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Choose your language", "Default", "English", "French"}));
}

TEST_F(BootstrapTest, TheLanguageScreenRendersWhereItsLayoutPutsItsElements) {
    // Added to the engine before the content loads, so the screen's reference finds it by name
    // although no content file describes it.
    auto* skin = engine->AddAsset<platform::gui::GuiSkin>("LangSkin");
    const platform::Color green(0, 0.6f, 0);
    // Only the label background is changed. The buttons keep the skin's own colour, which is read
    // back below for comparison.
    skin->label->normal.background = green;
    language["screenData"]["skin"] = {{"asset", "LangSkin"}};
    splash = nullptr;
    render = true;
    Start();
    ASSERT_NE(gui->renderer(), nullptr) << "the off-screen renderer needs no display";
    TraceUntil(State::WaitingForLangSelection);
    Frames(1);

    // 640 x 400: the middle is (320, 200).
    const platform::Rect title = LangElement("Title")->frame;
    const platform::Rect english = LangElement("English")->frame;
    const platform::Rect french = LangElement("French")->frame;
    // Offsets run from the middle of the display to the middle of the element. The title has x =
    // 320 + 0 - 300 / 2 = 170 and y = 200 - 50 - 40 / 2 = 130; the English button has x = 320 -
    // 110 - 100 = 110 and y = 200 + 20 - 25 = 195.
    EXPECT_EQ(title, platform::Rect(170, 130, 300, 40));
    EXPECT_EQ(english, platform::Rect(110, 195, 200, 50));
    EXPECT_EQ(french, platform::Rect(330, 195, 200, 50));

    const std::string file = (std::filesystem::path(dir.path()) / "language.png").string();
    ASSERT_TRUE(gui->Capture(file));
    std::optional<platform::Image> img = platform::ReadPng(file);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 640);
    EXPECT_EQ(img->height, 400);
    using Pixel = std::array<uint8_t, 4>;
    // Turns channels from 0 to 1 into bytes by rounding, so 0.4 becomes 102 and 0.6 becomes 153.
    // Alpha is always 255, whatever the colour holds, because the captured pixels are expected to
    // be opaque.
    auto opaque = [](platform::Color c) {
        auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
        return Pixel{b(c.r), b(c.g), b(c.b), 255};
    };
    auto at = [&](float x, float y) { return img->At(static_cast<int>(x), static_cast<int>(y)); };
    const Pixel background = opaque(platform::Color(0, 0, 0.4f));
    const Pixel grey = opaque(skin->button->normal.background);
    EXPECT_EQ(at(5, 5), background);
    // Corners inside each rectangle, away from the captions and the border.
    EXPECT_EQ(at(title.x + 1, title.y + 1), opaque(green));
    // xMax and yMax lie one past the last pixel: the title covers x from 170 to 469, so this probe
    // at 468 is still inside.
    EXPECT_EQ(at(title.xMax() - 2, title.yMax() - 2), opaque(green));
    EXPECT_EQ(at(title.x - 2, title.y + 1), background);
    for (const platform::Rect& b : {english, french}) {
        EXPECT_EQ(at(b.x + 3, b.y + 3), grey);
        EXPECT_EQ(at(b.xMax() - 4, b.yMax() - 4), grey);
        EXPECT_EQ(at(b.x - 2, b.y + 3), background);
        // Just below the buttons, at y = 246, there is only background, because the default button
        // starts at y = 200 + 100 - 25 = 275.
        EXPECT_EQ(at(b.x + 3, b.yMax() + 1), background);
    }
}

}  // namespace
