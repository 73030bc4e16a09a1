// The screen manager: layering, the camera's clear mode, load displays and
// their minimum time on the fixed clock, element events reaching the
// manager's program, "On Screen Shown", frame recalculation and sounds.

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "services/nyxInput.h"
#include "tests/services/ScreenTestUtil.h"

namespace servicestest {
namespace {

using platform::Color;
using platform::LogLevel;
using platform::Rect;

// The helpers build a definition, hand it to the manager and return the screen the manager made
// from it. Tests watch that returned screen, and read the events that reached the manager's
// program from runs.
class GUIManagerTest : public ScreenFixture {
protected:
    std::shared_ptr<GUIScreen> Custom(const std::string& name, bool clears, Color bg, int id = 0) {
        auto def = Screen(name, id);
        def->doClearBack = clears;
        def->backgroundColor = bg;
        // The label's text is the screen's name, so a text command in the draw list tells which
        // screen drew it.
        auto label = Element<ImmUILabel>(name + "Label", UIAnchor::UpperLeft, 0, 0, 50, 50);
        label->text = name;
        def->labelEles = {label};
        return AddCustom(*def);
    }
    // The clearing flag is left as the definition has it; a load display colours the camera
    // without the test setting it.
    std::shared_ptr<GUIScreen> Load(const std::string& name, Color bg = Color(0, 0, 0.5f)) {
        auto def = Screen(name);
        def->backgroundColor = bg;
        return AddLoad(*def);
    }
    // Keeps the manager's order, which is also the drawing order: a later name is drawn over an
    // earlier one.
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> out;
        for (const auto& s : manager->visibleScreens()) out.push_back(s->name);
        return out;
    }
    // Reads the colour from the interface service, where the manager's choice ends up, rather than
    // from the manager itself.
    Color Clear() const { return gui->settings().clearColor; }
    // Whether the interface took the pointer while the last frame was drawn.
    bool PointerTaken() {
        // Cleared first so that the answer comes from this one frame. The call runs a frame, so it
        // also moves time on by 0.1 s.
        nyxInput::MouseInputHandled = false;
        Frames(1);
        return nyxInput::MouseInputHandled;
    }
};

TEST_F(GUIManagerTest, StartsWithTheSimpleLoadDisplayAndItsCamera) {
    StartWorld();
    EXPECT_EQ(manager, GUIManager::Instance.Get());
    EXPECT_TRUE(manager->showSimpleLoad);
    EXPECT_EQ(Rect(360, 300, 200, 30), manager->simpleLoadFrame);
    platform::SceneObject* cam = manager->guiCameraObject.Get();
    ASSERT_NE(nullptr, cam);
    EXPECT_EQ("IMMUICamera", cam->name());
    EXPECT_EQ(ui, cam->parent());
    // The middle of an 800 by 600 screen; y is negative because interface coordinates run
    // downwards. The orthographic size is half the height, so 300 covers all 600 units.
    EXPECT_EQ(platform::Vector3(400, -300, -10), cam->transform().localPosition());
    EXPECT_EQ(300, manager->guiCamera->orthographicSize);
    // An empty mask selects no layer, so this camera draws no scene objects.
    EXPECT_EQ(0, manager->guiCamera->cullingMask);
    EXPECT_EQ(Color::Black(), Clear());
    // The simple load display takes the pointer although no screen has been shown.
    EXPECT_TRUE(PointerTaken());
}

TEST_F(GUIManagerTest, ScreensLayerInTheOrderShownAndTheLastClearingOneColoursTheCamera) {
    StartWorld();
    EndStartupLoad();
    auto a = Custom("A", true, Color(1, 0, 0));
    auto b = Custom("B", true, Color(0, 0, 1));
    // Does not clear, so its green must never become the clear colour.
    auto hud = Custom("Hud", false, Color(0, 1, 0));
    manager->ShowAdditive("A", true);
    manager->ShowAdditive("B", true);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), VisibleNames());
    EXPECT_EQ(Color(0, 0, 1), Clear());

    // Showing a visible screen again neither raises the event nor reorders.
    runs.clear();
    manager->ShowAdditive("A", true);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), VisibleNames());
    EXPECT_TRUE(runs.empty());

    // B is drawn over A: its text comes later in the draw list.
    Frames(1);
    // Commands are listed in drawing order, so collecting the label texts gives the layering from
    // bottom to top.
    std::vector<std::string> texts;
    for (const auto& cmd : gui->context().drawList().commands()) {
        if (cmd.kind == platform::DrawKind::Text) texts.push_back(cmd.text);
    }
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), texts);

    // The colour is worked out again from the screens that remain, and A is now the last one that
    // clears.
    manager->ShowAdditive("B", false);
    EXPECT_EQ(Color(1, 0, 0), Clear()) << "hiding B brings A's colour back";
    EXPECT_FALSE(b->visible);

    // Not additive: everything else goes first.
    manager->Show("Hud", true);
    // Hud is the only screen left and does not clear, so the colour returns to the one the scene
    // had before.
    EXPECT_EQ((std::vector<std::string>{"Hud"}), VisibleNames());
    EXPECT_FALSE(a->visible);
    EXPECT_TRUE(hud->visible);
    EXPECT_TRUE(manager->IsVisible("Hud"));
    EXPECT_FALSE(manager->IsVisible("A"));
    EXPECT_EQ(sceneClear, Clear()) << "a screen that does not clear leaves the scene visible";
}

TEST_F(GUIManagerTest, AHiddenMenuDoesNotKeepTakingThePointer) {
    StartWorld();
    EndStartupLoad();
    Custom("Hud", false, Color(0, 1, 0));
    Custom("Menu", true, Color(0, 0, 1));
    manager->ShowAdditive("Hud", true);
    // The first check shows that the overlay alone leaves the pointer free, so the taking below is
    // due to the menu.
    EXPECT_FALSE(PointerTaken());
    manager->ShowAdditive("Menu", true);
    EXPECT_TRUE(PointerTaken());
    manager->ShowAdditive("Menu", false);
    // With no clearing screen left, the camera clears depth only and keeps the picture beneath it.
    EXPECT_EQ(platform::CameraClearFlags::Depth, manager->guiCamera->clearFlags);
    EXPECT_FALSE(PointerTaken()) << "the overlay left showing clears nothing and takes no pointer";
}

TEST_F(GUIManagerTest, TheManagerSwitchesOffWhenNothingIsShownUnlessItsProgramNeedsIt) {
    for (bool programNeedsObject : {false, true}) {
        SCOPED_TRACE(programNeedsObject ? "with On Screen Shown" : "without");
        // The test framework calls these once around the whole test, so each pass rebuilds the
        // engine by hand and starts without the screens and settings of the pass before.
        TearDown();
        SetUp();
        ScreenWorldOptions o;
        o.screenShownEvent = programNeedsObject;
        StartWorld(o);
        EndStartupLoad();
        Custom("A", true, Color(1, 0, 0));
        manager->ShowAdditive("A", true);
        EXPECT_TRUE(ui->activeSelf());
        EXPECT_TRUE(manager->guiCameraObject->activeSelf());
        manager->ShowAdditive("A", false);
        // The camera goes off in both passes. The manager's own object stays on when its program
        // listens for "On Screen Shown", because an inactive object could not serve that event.
        EXPECT_EQ(programNeedsObject, ui->activeSelf());
        EXPECT_FALSE(manager->guiCameraObject->activeSelf());
    }
}

TEST_F(GUIManagerTest, LoadScreenStaysForItsMinimumTimeOnTheFixedClock) {
    StartWorld();
    EndStartupLoad();
    auto first = Load("First", Color(0, 0, 0.5f));
    Load("Second");
    Custom("Menu", true, Color(1, 0, 0));
    manager->ShowAdditive("Menu", true);
    // Between three and four frames of 0.1 s: 0.3 s is still too short and 0.4 s is enough, so the
    // frame on which the display goes is exact.
    manager->minLoadTime = 0.35f;

    // Showing the menu raised an event of its own, which must not count in the list checked below.
    runs.clear();
    manager->ShowLoadScreen(0);
    EXPECT_EQ(first, manager->showLoadScreen);
    EXPECT_TRUE(first->visible);
    EXPECT_TRUE(VisibleNames().empty()) << "a load display replaces every screen";
    EXPECT_EQ(Color(0, 0, 0.5f), Clear());
    // The number after the bar tells the kinds apart: 1 for a load display, 0 for an ordinary
    // screen.
    EXPECT_EQ((std::vector<std::string>{"shown:First|1"}), runs);

    // Too early to hide, so the request is only remembered, and the manager's frame step carries
    // it out once the minimum time has passed.
    manager->HideLoadScreen();
    EXPECT_TRUE(manager->needToHideLoadScreen);
    Frames(3);  // 0.3 s at 0.1 s a frame
    EXPECT_EQ(first, manager->showLoadScreen);
    Frames(1);
    EXPECT_EQ(nullptr, manager->showLoadScreen);
    EXPECT_FALSE(manager->needToHideLoadScreen);
    EXPECT_FALSE(first->visible);

    // Forced: at once, whatever the timer.
    manager->ShowLoadScreen("Second");
    ASSERT_NE(nullptr, manager->showLoadScreen);
    // No frame runs between showing and hiding, so the display has been up for no time at all and
    // only the forced flag can close it.
    manager->HideLoadScreen(true);
    EXPECT_EQ(nullptr, manager->showLoadScreen);
}

TEST_F(GUIManagerTest, ClickToContinueWaitsForAHeldKeyWhateverTheTime) {
    StartWorld();
    auto& input = engine->AddService<platform::Input>(*engine);
    EndStartupLoad();
    Load("Only");
    manager->clickToContinue = true;
    manager->ShowLoadScreen();  // one load screen: always that one
    manager->HideLoadScreen();
    // Two seconds pass with the hide pending; with clickToContinue set, time alone does not end
    // the display.
    Frames(20);
    EXPECT_NE(nullptr, manager->showLoadScreen);
    platform::InputEvent down;
    down.type = platform::InputEvent::Type::KeyDown;
    down.key = 'a';
    // The event is queued and takes effect in the next frame, where the manager finds the key held
    // and finishes the pending hide.
    input.Queue(down);
    Frames(1);
    EXPECT_EQ(nullptr, manager->showLoadScreen);
}

// A bad index or name still has to show something, since the game is loading. The replacement is
// random, so the checks ask only that some load display is up and not which one.
TEST_F(GUIManagerTest, BadLoadScreenChoicesWarnAndShowARandomOne) {
    StartWorld();
    EndStartupLoad();
    Load("One");
    Load("Two");
    manager->ShowLoadScreen(3);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Index (3) is not within the range of defined screens [0..2]. Now showing random load "
                              "screen."));
    EXPECT_NE(nullptr, manager->showLoadScreen);
    manager->ShowLoadScreen("Three");
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "The given load screen name is not defined [Three]. Now showing random load screen."));
    EXPECT_NE(nullptr, manager->showLoadScreen);
}

// A removal of screens must not switch the manager off under a load screen,
// or its frame step stops and the pending hide never ends.
TEST_F(GUIManagerTest, APendingLoadScreenHideEndsAfterScreensAreRemoved) {
    for (int removal = 0; removal < 2; ++removal) {
        SCOPED_TRACE(removal == 0 ? "RemoveAllScreens" : "hiding a screen");
        TearDown();
        SetUp();
        ScreenWorldOptions o;
        // With the event present the manager would stay on for the sake of its program, and the
        // final check that it goes off could not hold.
        o.screenShownEvent = false;
        StartWorld(o);
        EndStartupLoad();
        Load("Loading");
        Custom("Menu", true, Color(1, 0, 0));
        // Three frames make 0.3 s, just past this limit, so the pending hide ends within the
        // frames run below.
        manager->minLoadTime = 0.25f;
        manager->ShowLoadScreen();
        manager->HideLoadScreen();
        // Both ways make the manager ask whether anything is left to show. The menu was not
        // visible in this test, yet hiding it leads to the same question, and the load display has
        // to count as something left.
        if (removal == 0) manager->RemoveAllScreens();
        else manager->ShowAdditive("Menu", false);
        EXPECT_TRUE(ui->activeSelf());
        Frames(3);
        EXPECT_EQ(nullptr, manager->showLoadScreen);
        EXPECT_FALSE(ui->activeSelf()) << "and with nothing left the manager goes off";
    }
}

TEST_F(GUIManagerTest, ScreenShownRunsBeforeTheScreenBecomesVisible) {
    StartWorld();
    EndStartupLoad();
    auto menu = Custom("Menu", true, Color(1, 0, 0));
    auto load = Load("Loading");
    // Evaluated while the event runs and added to its entry, so it records the state at that
    // moment and not the state after the call returns.
    WatchBlock::extra = [&] {
        return std::string(" menu ") + (menu->visible ? "visible" : "hidden") + " load " +
               (load->visible ? "visible" : "hidden") + " listed " + (manager->IsVisible("Menu") ? "yes" : "no");
    };
    runs.clear();
    manager->ShowAdditive("Menu", true);
    // In this second event the menu is already hidden: a load display first removes the other
    // screens, then raises its event, and only then becomes visible.
    manager->ShowLoadScreen("Loading");
    EXPECT_EQ((std::vector<std::string>{"shown:Menu|0 menu hidden load hidden listed no",
                                        "shown:Loading|1 menu hidden load hidden listed no"}),
              runs);
}

// An event is looked up by name in the manager's program and receives three texts, which the
// entries in runs show separated by bars. A toggle passes its new state as the second one.
TEST_F(GUIManagerTest, ElementEventsReachTheManagersProgramWithTheirParameters) {
    StartWorld();
    EndStartupLoad();
    auto def = Screen("Menu");
    auto start = Button("Start", 10, 10, 100, 30, "OnStart");
    start->eventParam1 = "new";
    start->eventParam2 = "slot 2";
    start->eventParam3 = "fast";
    auto silent = Button("Silent", 10, 50, 100, 30);
    // Names an event the program does not have, to see what a click on it does.
    auto broken = Button("Broken", 10, 90, 100, 30, "Nope");
    auto music = Element<ImmUIToggle>("Music", UIAnchor::UpperLeft, 200, 10, 100, 30);
    music->eventName = "OnOption";
    music->eventParam1 = "music";
    music->eventParam2 = "authored";
    def->buttonEles = {start, silent, broken};
    def->toggleEles = {music};
    auto s = AddCustom(*def);
    manager->ShowAdditive("Menu", true);
    // One frame runs first; the elements' frames are used as click targets below.
    Frames(1);
    EXPECT_FALSE(static_cast<bool>(s->GetElement("Silent")->onEvent)) << "no event, no callback";

    runs.clear();
    Click(Centre(s->GetElement("Start")->frame));
    EXPECT_EQ((std::vector<std::string>{"OnStart:new|slot 2|fast"}), runs);

    runs.clear();
    Click(Centre(s->GetElement("Music")->frame));
    // The first click switches the toggle on and the second off again, so the second parameter
    // reads "on" and then "off".
    Click(Centre(s->GetElement("Music")->frame));
    EXPECT_EQ((std::vector<std::string>{"OnOption:music|on|", "OnOption:music|off|"}), runs);
    EXPECT_EQ("authored", s->GetElement("Music")->eventParam2) << "the state does not overwrite the authored text";

    runs.clear();
    Click(Centre(s->GetElement("Broken")->frame));
    EXPECT_TRUE(runs.empty());
    // An unknown event runs nothing, but the click is reported as an error with the event's name.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "GUIManager: Event [Nope] not found."));
}

TEST_F(GUIManagerTest, DisabledAndHiddenElementsTakeNoClicks) {
    StartWorld();
    EndStartupLoad();
    auto def = Screen("Menu");
    def->buttonEles = {Button("Start", 10, 10, 100, 30, "OnStart"), Button("Pick", 10, 50, 100, 30, "OnPick")};
    auto s = AddCustom(*def);
    manager->ShowAdditive("Menu", true);
    Frames(1);
    // Changed on the live screen after it has been drawn. Both buttons have valid events, so an
    // empty list can only mean that the clicks were not taken.
    s->SetElementEnabled("Start", false);
    s->SetElementVisible("Pick", false);
    runs.clear();
    Click(Centre(s->GetElement("Start")->frame));
    Click(Centre(s->GetElement("Pick")->frame));
    EXPECT_TRUE(runs.empty());
}

TEST_F(GUIManagerTest, ResolutionChangesReachTheFramesOnTheSecondFrame) {
    StartWorld();
    EndStartupLoad();
    auto def = Screen("Menu");
    def->boxEles = {Element<ImmUIBox>("Corner", UIAnchor::LowerRight, 0, 0, 100, 50)};
    auto s = AddCustom(*def);
    manager->ShowAdditive("Menu", true);
    Frames(1);
    // Anchored at the lower right of an 800 by 600 screen: 800 - 100 = 700 and 600 - 50 = 550.
    EXPECT_EQ(Rect(700, 550, 100, 50), s->GetElement("Corner")->frame);
    gui->SetScreenSize(1024, 768);
    // Only marks the frames as out of date. The next frame still uses the old ones, and the frame
    // after that gives 1024 - 100 = 924 and 768 - 50 = 718.
    manager->ScreenResolutionChanged();
    Frames(1);
    EXPECT_EQ(Rect(700, 550, 100, 50), s->GetElement("Corner")->frame);
    Frames(1);
    EXPECT_EQ(Rect(924, 718, 100, 50), s->GetElement("Corner")->frame);
}

TEST_F(GUIManagerTest, AButtonPlaysItsSoundBeforeItsEventAndANewSoundCutsTheOldOne) {
    StartWorld();
    auto& audio = engine->AddService<platform::Audio>(*engine);
    EndStartupLoad();
    // One second long (48000 samples at 48000 a second), so it is still playing when the second
    // sound is asked for and a stop can be recorded.
    auto* click = static_cast<platform::AudioClip*>(
        engine->AddAsset(platform::AudioClip::Create("click", 48000, 1, 48000)));
    auto* other = static_cast<platform::AudioClip*>(
        engine->AddAsset(platform::AudioClip::Create("other", 48000, 1, 48000)));
    auto def = Screen("Menu");
    auto start = Button("Start", 10, 10, 100, 30, "OnStart");
    start->soundClip = click;
    def->buttonEles = {start};
    auto s = AddCustom(*def);
    manager->ShowAdditive("Menu", true);
    Frames(1);
    // The source is tested for null before it is asked. A "yes" in the entry means the sound had
    // started by the time the event ran.
    WatchBlock::extra = [&] {
        return std::string(" playing ") + (manager->_audioSource && manager->_audioSource->isPlaying() ? "yes" : "no");
    };
    runs.clear();
    Click(Centre(s->GetElement("Start")->frame));
    EXPECT_EQ((std::vector<std::string>{"OnStart:|| playing yes"}), runs);
    ASSERT_NE(nullptr, manager->_audioSource.Get());
    EXPECT_FALSE(manager->_audioSource->loop);
    EXPECT_FALSE(manager->_audioSource->playOnAwake);

    // Drops the record of the click sound starting, so that only the change to the other clip is
    // left.
    audio.ClearRecords();
    // Interface sounds share one source, so the running clip has to stop before the new one plays,
    // in that order.
    manager->PlayGUISound(other);
    std::vector<std::string> seen;
    for (const auto& r : audio.records()) {
        seen.push_back(std::string(r.event == platform::AudioEvent::Play ? "play " : "stop ") + r.clip);
    }
    EXPECT_EQ((std::vector<std::string>{"stop click", "play other"}), seen);
}

}  // namespace
}  // namespace servicestest
