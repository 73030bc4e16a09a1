/*
 * Feeds the input service scripted events written as JSON and checks what a game reads back from
 * it after each engine step. A fixture builds the engine and the service; a test loads axes and a
 * script as text, then steps, and the events due in that frame show up in the getters. Tables of
 * expected values hold one row per frame, with the first step as frame 1. The script and axes
 * readers are also tested without an engine, down to the exact error texts. Later tests follow the
 * events further, into the interface with its flipped y and into colliders through a pointer ray.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "tests/platform/GuiProbe.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Gives each test a fresh Input service and two helpers that load JSON text into it. Load axes and
// script before stepping, because the frame numbers in a script count the engine's steps from 1.
class InputTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();  // 0.1 s per frame
        // Added after the base set-up because the service needs the engine. AddService returns a
        // reference, so its address can be kept for the tests.
        input = &engine->AddService<Input>(*engine);
    }

    // Takes only the event objects, separated by commas, and adds the enclosing object and array
    // that the reader expects.
    void Script(const std::string& events) {
        InputScript script;
        std::vector<std::string> errors;
        // A failed ASSERT leaves this helper, not the calling test, so the test then goes on
        // without the script. ASSERT also requires the function to return void.
        ASSERT_TRUE(ReadInputScript("{\"events\": [" + events + "]}", "test.json", script, errors));
        // Checked apart from the return value, because the reader returns true even when it has
        // dropped an entry. errors.front() is evaluated only when the assertion fails, and then
        // the list has an element.
        ASSERT_TRUE(errors.empty()) << errors.front();
        input->SetScript(std::move(script));
    }

    // Wraps axis entries the way Script wraps events, with the same two checks, so a typing slip
    // in a test's configuration shows up here and not as a puzzling axis value later.
    void Axes(const std::string& entries) {
        std::vector<AxisConfig> axes;
        std::vector<std::string> errors;
        ASSERT_TRUE(ReadAxesConfig("{\"axes\": [" + entries + "]}", "axes.json", axes, errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        input->SetAxes(std::move(axes));
    }

    Input* input = nullptr;
};

// Held is a state that lasts from down to up, while the down and up edges show in one frame only.
// A repeated keyDown on a held key gives no second edge, and a keyUp on a free key gives none at
// all.
TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    // Events are placed by frame or by time. With 0.1 s per frame, time 0.35 is not reached at
    // frame 3 (0.3 s) and falls due at frame 4 (0.4 s), between the entries for frames 3 and 5.
    Script(R"({"frame": 1, "type": "keyDown", "key": "a"},
              {"frame": 1, "type": "keyDown", "key": "a"},
              {"frame": 3, "type": "keyUp", "key": "a"},
              {"time": 0.35, "type": "buttonDown", "button": 1},
              {"frame": 5, "type": "buttonUp", "button": 1},
              {"frame": 6, "type": "keyDown", "key": "space"},
              {"frame": 6, "type": "keyUp", "key": "space"},
              {"frame": 7, "type": "keyUp", "key": "space"})");
    // Three groups of held, down and up, for the A key, mouse button 1 and space, then the two
    // summary getters.
    struct Row {
        bool aHeld, aDown, aUp;
        bool rightHeld, rightDown, rightUp;
        bool spaceHeld, spaceDown, spaceUp;
        bool any, anyDown;
    };
    const Row rows[] = {
        {true, true, false, false, false, false, false, false, false, true, true},     // 1: a goes down (twice: one edge)
        {true, false, false, false, false, false, false, false, false, true, false},   // 2
        {false, false, true, false, false, false, false, false, false, false, false},  // 3: a up
        {false, false, false, true, true, false, false, false, false, true, true},     // 4: time 0.4 >= 0.35
        {false, false, false, false, false, true, false, false, false, false, false},  // 5
        {false, false, false, false, false, false, false, true, true, false, true},    // 6: down and up at once
        {false, false, false, false, false, false, false, false, false, false, false}, // 7: up of a free key: nothing
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        engine->Step();
        const Row& r = rows[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(input->GetKey(KeyCode::A), r.aHeld);
        EXPECT_EQ(input->GetKeyDown(KeyCode::A), r.aDown);
        EXPECT_EQ(input->GetKeyUp(KeyCode::A), r.aUp);
        EXPECT_EQ(input->GetMouseButton(1), r.rightHeld);
        EXPECT_EQ(input->GetMouseButtonDown(1), r.rightDown);
        EXPECT_EQ(input->GetMouseButtonUp(1), r.rightUp);
        // A mouse button is also a key code, so GetKey must agree with GetMouseButton. This is
        // also why the button alone makes anyKey true in frame 4.
        EXPECT_EQ(input->GetKey(KeyCode::Mouse1), r.rightHeld);
        EXPECT_EQ(input->GetKey(KeyCode::Space), r.spaceHeld);
        EXPECT_EQ(input->GetKeyDown(KeyCode::Space), r.spaceDown);
        EXPECT_EQ(input->GetKeyUp(KeyCode::Space), r.spaceUp);
        // The two summaries can disagree: in frame 6 space goes down and up at once, so nothing is
        // held any more, yet anyKeyDown still reports the press.
        EXPECT_EQ(input->anyKey(), r.any);
        EXPECT_EQ(input->anyKeyDown(), r.anyDown);
    }
    // The last event belongs to frame 7, which is also the last step taken, so no event is left
    // waiting.
    EXPECT_TRUE(input->scriptFinished());
}

// A key axis moves towards its target by sensitivity times the frame time, here 4 * 0.1 = 0.4, and
// without a target falls back to 0 by gravity times the frame time, 2 * 0.1 = 0.2.
TEST_F(InputTest, KeyAxesMoveBySensitivityAndFallByGravity) {
    // Both axes use the same keys and rates. They differ in snap, which resets the value to 0 when
    // the direction reverses, and in invert, which flips the sign of the result.
    Axes(R"({"name": "Horizontal", "positive": "right", "negative": "left", "sensitivity": 4, "gravity": 2, "snap": true},
            {"name": "Back", "positive": "right", "negative": "left", "sensitivity": 4, "gravity": 2, "invert": true})");
    Script(R"({"frame": 1, "type": "keyDown", "key": "right"},
              {"frame": 4, "type": "keyUp", "key": "right"},
              {"frame": 6, "type": "keyDown", "key": "left"},
              {"frame": 8, "type": "keyDown", "key": "right"},
              {"frame": 9, "type": "keyUp", "key": "left"})");
    struct Row {
        float value, raw, back;
        bool held, down, up;
    };
    // In frame 6 the snapping axis drops 0.6 to 0 and then moves to -0.4. The other goes from 0.6
    // to 0.2 inside and reads -0.2 because it is inverted; frame 7 takes it to -0.2, which reads
    // 0.2.
    const Row rows[] = {
        {0.4f, 1, -0.4f, true, true, false},    // 1: right
        {0.8f, 1, -0.8f, true, false, false},   // 2
        {1.0f, 1, -1.0f, true, false, false},   // 3: capped at the target
        {0.8f, 0, -0.8f, false, false, true},   // 4: released: gravity
        {0.6f, 0, -0.6f, false, false, false},  // 5
        {-0.4f, -1, -0.2f, false, false, false},// 6: left: snaps through 0; the unsnapped one does not
        {-0.8f, -1, 0.2f, false, false, false}, // 7
        {-0.6f, 0, 0.0f, true, true, false},    // 8: both held: no target, gravity
        {0.4f, 1, -0.4f, true, false, false},   // 9: right alone: snaps again
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        engine->Step();
        const Row& r = rows[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_NEAR(input->GetAxis("Horizontal"), r.value, 1e-5);
        // The raw value is the target itself, -1, 0 or 1, without smoothing. That makes the exact
        // comparison possible here, while the smoothed values need a tolerance for float rounding.
        EXPECT_EQ(input->GetAxisRaw("Horizontal"), r.raw);
        EXPECT_NEAR(input->GetAxis("Back"), r.back, 1e-5);
        // An axis used as a button follows its positive key. Left moves the axis in frames 6 and 7
        // but leaves the button up; the button goes down only when right does, in frame 8.
        EXPECT_EQ(input->GetButton("Horizontal"), r.held);
        EXPECT_EQ(input->GetButtonDown("Horizontal"), r.down);
        EXPECT_EQ(input->GetButtonUp("Horizontal"), r.up);
    }
}

// Mouse axes report movement within the frame and return to 0 without it, while a joystick axis
// keeps its last position until another event changes it.
TEST_F(InputTest, MouseAndJoystickAxesScaleTheirReadingAndIgnoreTheDeadZone) {
    // The mouse dead zone applies after the sensitivity: one pixel in y gives 0.1, inside 0.15,
    // and two pixels give 0.2, which passes whole. The stick's dead zone is cut out first and the
    // rest is stretched to reach 1 again. AnyStick names no joystick, so it listens to all of
    // them.
    Axes(R"({"name": "MX", "type": "mouse", "axis": 0, "sensitivity": 0.1},
            {"name": "MY", "type": "mouse", "axis": 1, "sensitivity": 0.1, "dead": 0.15},
            {"name": "Wheel", "type": "mouse", "axis": 2, "sensitivity": 1},
            {"name": "Stick", "type": "joystick", "joystick": 1, "axis": 0, "dead": 0.2, "sensitivity": 0.5},
            {"name": "AnyStick", "type": "joystick", "axis": 0, "dead": 0})");
    Script(R"({"frame": 1, "type": "pointerMove", "x": 100, "y": 100},
              {"frame": 2, "type": "pointerMove", "x": 110, "y": 99},
              {"frame": 3, "type": "pointerMove", "x": 110, "y": 97},
              {"frame": 3, "type": "scroll", "y": -2},
              {"frame": 4, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0.1},
              {"frame": 5, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0.6},
              {"frame": 6, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": -1},
              {"frame": 6, "type": "joystickAxis", "joystick": 2, "axis": 0, "value": 0.5},
              {"frame": 8, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0.3})");
    struct Row {
        float mx, my, wheel, stick, any;
    };
    // In the last row Stick reads (0.3 - 0.2) / 0.8 * 0.5 = 0.0625. AnyStick picks the reading
    // furthest from 0 and keeps its sign: -1 wins over 0.5 in frame 6, and 0.5 wins over 0.3 in
    // frame 8.
    const Row rows[] = {
        {0, 0, 0, 0, 0},            // 1: the pointer appears: no movement
        {1.0f, 0, 0, 0, 0},         // 2: -0.1 in y is inside the dead zone
        {0, -0.2f, -2, 0, 0},       // 3
        {0, 0, 0, 0, 0.1f},         // 4: 0.1 is inside the stick's dead zone
        {0, 0, 0, 0.25f, 0.6f},     // 5: (0.6 - 0.2) / 0.8 * 0.5
        {0, 0, 0, -0.5f, -1},       // 6: joystick 2 pushed less than joystick 1
        {0, 0, 0, -0.5f, -1},       // 7: a stick stays where it was left
        {0, 0, 0, 0.0625f, 0.5f},   // 8: now joystick 2 is the furthest
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        engine->Step();
        const Row& r = rows[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_NEAR(input->GetAxis("MX"), r.mx, 1e-5);
        EXPECT_NEAR(input->GetAxis("MY"), r.my, 1e-5);
        EXPECT_NEAR(input->GetAxis("Wheel"), r.wheel, 1e-5);
        EXPECT_NEAR(input->GetAxis("Stick"), r.stick, 1e-5);
        // A stick has no smoothing to leave out, so the raw reading equals the normal one, with
        // dead zone and sensitivity already applied.
        EXPECT_NEAR(input->GetAxisRaw("Stick"), r.stick, 1e-5);
        EXPECT_NEAR(input->GetAxis("AnyStick"), r.any, 1e-5);
    }
    // The position is the last one given, whereas the movement axes have long been back at 0.
    EXPECT_EQ(input->mousePosition(), Vector2(110, 97));
}

// Asking with HasAxis or TryGetAxis is silent, so code can probe for an axis. The plain getters
// answer 0 or false for an unknown name and log an error.
TEST_F(InputTest, AnAxisTheConfigurationLacksIsReportedOnce) {
    Axes(R"({"name": "Fire", "positive": "left ctrl", "altPositive": "mouse 0"})");
    EXPECT_TRUE(input->HasAxis("Fire"));
    EXPECT_FALSE(input->HasAxis("Jump"));
    EXPECT_EQ(input->TryGetAxis("Jump"), std::nullopt);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    EXPECT_EQ(input->GetAxis("Jump"), 0);
    EXPECT_FALSE(input->GetButton("Jump"));
    EXPECT_FALSE(input->GetButtonDown("Jump"));
    EXPECT_EQ(input->GetAxisRaw("Jump"), 0);
    // Four calls with the same missing name leave a single message, so polling an axis in each
    // frame does not flood the log.
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"The input axis [Jump] is not configured."});

    // The alternative key works the button as well.
    Script(R"({"frame": 1, "type": "buttonDown", "button": 0})");
    engine->Step();
    EXPECT_TRUE(input->GetButtonDown("Fire"));
    EXPECT_EQ(input->TryGetAxisRaw("Fire"), 1.0f);
}

// Reads the real configuration from the source tree, so renaming, adding or removing an axis there
// must be matched in the list below.
TEST_F(InputTest, TheShippedConfigurationDefinesTheEngineAxes) {
    auto root = std::filesystem::path(NYX_SOURCE_ROOT);
    ASSERT_TRUE(input->LoadAxes((root / "game/content/input/axes.json").string()));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    std::vector<std::string> names = {"nyxMouseX", "nyxMouseY", "nyxScrollWheel"};
    for (int i = 1; i <= 10; ++i) names.push_back("nyxPad1A" + std::to_string(i));
    for (const auto& n : names) EXPECT_TRUE(input->HasAxis(n)) << n;
    // Together with the lookups above, the equal count shows that the file defines no further
    // axes: 3 mouse axes and 10 pad axes make 13.
    EXPECT_EQ(input->axes().size(), names.size());

    // Scrolling one line reads as 1, enough to count as a pressed wheel.
    Script(R"({"frame": 1, "type": "scroll", "y": 1}, {"frame": 1, "type": "joystickAxis", "axis": 1, "value": -1})");
    engine->Step();
    EXPECT_EQ(input->GetAxis("nyxScrollWheel"), 1.0f);
    // The names count pad axes from 1 and the events count them from 0, so axis 1 arrives at
    // nyxPad1A2. It keeps its sign and full range.
    EXPECT_EQ(input->GetAxis("nyxPad1A2"), -1.0f);
}

// Each pair is checked in both directions, from name to code and back, so a code has one written
// form even though reading accepts other cases.
TEST_F(InputTest, KeyNamesReadInAnyCaseAndWriteInLowerCase) {
    struct Case {
        const char* name;
        int32_t code;
    };
    const Case cases[] = {
        {"none", 0},         {"space", 32},          {"a", 97},          {"1", 49},
        {"[", 91},           {"backspace", 8},       {"delete", 127},    {"keypad enter", 271},
        {"up", 273},         {"left", 276},          {"f12", 293},       {"left shift", 304},
        {"right ctrl", 305}, {"mouse 0", 323},       {"mouse 6", 329},   {"joystick button 19", 349},
        {"joystick 1 button 3", 353},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseKeyName(c.name), c.code) << c.name;
        EXPECT_EQ(KeyName(c.code), c.name);
    }
    EXPECT_EQ(ParseKeyName("Left Shift"), 304);
    EXPECT_EQ(ParseKeyName("A"), 97);
    // Names must match exactly apart from case: no leading space, no missing space and no side
    // left out. The numbers have limits too, as mouse buttons end at 6.
    for (const char* bad : {"", "mouse 7", "shift", "leftshift", " space", "joystick 2 button 0"}) {
        EXPECT_EQ(ParseKeyName(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(KeyName(65), "");  // upper-case letters are not codes
    EXPECT_EQ(KeyName(9999), "");

    // The registered enumeration names the same codes.
    const TypeInfo* keyCode = Registry::Instance().FindAnywhere("Engine.KeyCode");
    ASSERT_NE(keyCode, nullptr);
    ASSERT_NE(keyCode->EnumMemberOf(304), nullptr);
    EXPECT_EQ(keyCode->EnumMemberOf(304)->name, "LeftShift");
    // The member names are spelled differently from the text names, but the codes agree: mouse 0
    // is 323, so Mouse2 is 325, and the digit 7 has its ASCII code 55.
    EXPECT_EQ(keyCode->EnumValue("Mouse2"), 325);
    EXPECT_EQ(keyCode->EnumValue("Alpha7"), 55);
}

// One bad entry costs only itself: the reader still returns true, reports it with its index in the
// array and keeps the entries on both sides.
TEST(InputScriptReader, ReportsABadEntryAndKeepsTheOthers) {
    struct Case {
        const char* entry;
        const char* error;
    };
    // The cases cover a missing or doubled time, values of the wrong kind or range, unknown names,
    // an entry that is no object, and an entry out of order. The last is well formed by itself and
    // is refused only because frame 0 follows frame 1.
    const Case cases[] = {
        {R"({"type": "keyDown", "key": "a"})", "s.json: events[1]: \"frame\" or \"time\" is missing"},
        {R"({"frame": 1, "time": 1, "type": "keyDown", "key": "a"})", "s.json: events[1]: give \"frame\" or \"time\", not both"},
        {R"({"frame": -1, "type": "keyDown", "key": "a"})",
         "s.json: events[1]: \"frame\": expected a whole number from 0 to 9223372036854775807"},
        {R"({"frame": 1.5, "type": "keyDown", "key": "a"})", "s.json: events[1]: \"frame\": expected a whole number"},
        {R"({"frame": 1, "type": "jump"})", "s.json: events[1]: \"type\": unknown event type \"jump\""},
        {R"({"frame": 1, "type": "keyDown", "key": "hyper"})", "s.json: events[1]: \"key\": unknown key name \"hyper\""},
        {R"({"frame": 1, "type": "keyDown", "key": 200})", "s.json: events[1]: \"key\": unknown key code"},
        {R"({"frame": 1, "type": "keyDown", "key": "none"})", "s.json: events[1]: \"key\": expected a key other than none"},
        {R"({"frame": 1, "type": "buttonDown", "button": 7})",
         "s.json: events[1]: \"button\": expected a whole number from 0 to 6"},
        {R"({"frame": 1, "type": "pointerMove", "x": 1})", "s.json: events[1]: \"y\" is missing"},
        {R"({"frame": 1, "type": "joystickAxis", "axis": 0, "value": 2})",
         "s.json: events[1]: \"value\": expected a number from -1 to 1"},
        {R"({"frame": 1, "type": "touch", "id": 0, "phase": "pressed", "x": 0, "y": 0})",
         "s.json: events[1]: \"phase\": expected began, moved, ended or canceled"},
        {R"({"frame": 1, "type": "text", "text": 5})", "s.json: events[1]: \"text\": expected a text"},
        {R"(7)", "s.json: events[1]: expected an object"},
        {R"({"frame": 0, "type": "keyDown", "key": "b"})",
         "s.json: events[1]: \"frame\": 0 comes before frame 1 of an earlier event; events are applied in list order"},
    };
    for (const Case& c : cases) {
        // The tested entry sits between two good ones, so it has index 1 in each expected message.
        std::string text = std::string(R"({"events": [{"frame": 1, "type": "keyDown", "key": "a"}, )") + c.entry +
                           R"(, {"frame": 2, "type": "keyUp", "key": "a"}]})";
        InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(ReadInputScript(text, "s.json", script, errors)) << c.entry;
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        ASSERT_EQ(script.events.size(), 2u) << c.entry;
        // Frame 2 belongs to the third entry. Finding it at position 1 shows that the bad entry
        // left no gap behind.
        EXPECT_EQ(script.events[1].frame, 2);
    }

    // A misspelt field is reported, and the entry still counts.
    InputScript script;
    std::vector<std::string> errors;
    EXPECT_TRUE(ReadInputScript(R"({"events": [{"frame": 1, "type": "scroll", "dy": 1}]})", "s.json", script, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"s.json: events[0]: unknown field \"dy\""});
    EXPECT_EQ(script.events.size(), 1u);
    // So is a misspelt key beside the events, and the events still count.
    errors.clear();
    EXPECT_TRUE(ReadInputScript(R"({"events": [{"frame": 1, "type": "scroll", "y": 1}], "evnts": []})", "s.json",
                                script, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"s.json: unknown field \"evnts\""});
    // script still held one event from the call before, so a count of 1 also shows that reading
    // replaces the events and does not append to them.
    EXPECT_EQ(script.events.size(), 1u);

    // Times keep their order like frames; frames and times are not compared.
    errors.clear();
    EXPECT_TRUE(ReadInputScript(R"({"events": [{"time": 0.5, "type": "scroll", "y": 1},
        {"frame": 1, "type": "scroll", "y": 1}, {"time": 0.25, "type": "scroll", "y": 1}]})",
                                "s.json", script, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"s.json: events[2]: \"time\": 0.25 comes before time 0.5 of an "
                                               "earlier event; events are applied in list order"});
    // The 0.25 is measured against the earlier 0.5, although a frame event stands between them.
    // That frame event is accepted, so the first two entries remain.
    EXPECT_EQ(script.events.size(), 2u);

    // Without an events array there is nothing to keep, so here the reader returns false, unlike
    // for a bad entry inside the array.
    for (const char* notATimeline : {"[]", "{}", R"({"events": 3})"}) {
        errors.clear();
        EXPECT_FALSE(ReadInputScript(notATimeline, "s.json", script, errors));
        EXPECT_EQ(errors, std::vector<std::string>{"s.json: expected an object with an \"events\" array"});
    }
    errors.clear();
    EXPECT_FALSE(ReadInputScript("{\"events\": [", "s.json", script, errors));
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start position 0 tests for a prefix. The column and the parser's wording after it
    // are left open, so the check does not depend on them.
    EXPECT_EQ(errors[0].rfind("s.json: line 1, column", 0), 0u) << errors[0];
}

// A bad type, name or axis number makes an entry unusable and it is skipped. Any other bad field
// in these entries falls back to its default and the axis is kept, so of six entries only B and D
// survive.
TEST(InputAxesReader, KeepsDefaultsForBadFieldsAndSkipsUnusableEntries) {
    const char* text = R"({"axes": [
        {"type": "key"},
        {"name": "A", "type": "wheel"},
        {"name": "B", "positive": "hyper", "negative": "s", "dead": 2, "gravity": -1},
        {"name": "C", "type": "mouse", "axis": 5},
        {"name": "D", "type": "joystick", "axis": 3, "invert": "yes", "speed": 2},
        {"name": ""}
    ]})";
    std::vector<AxisConfig> axes;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadAxesConfig(text, "a.json", axes, errors));
    // Messages follow the order of the entries, but within an entry the reader's own order:
    // gravity comes before dead although the text gives dead first.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "a.json: axes[0]: \"name\" is missing",
                          "a.json: axes[1]: \"type\": expected key, mouse or joystick",
                          "a.json: axes[2]: \"positive\": unknown key name \"hyper\"",
                          "a.json: axes[2]: \"gravity\": expected a number from 0 to 1000000",
                          "a.json: axes[2]: \"dead\": expected a number from 0 to 1",
                          "a.json: axes[3]: \"axis\": expected a whole number from 0 to 2",
                          "a.json: axes[4]: unknown field \"speed\"",
                          "a.json: axes[4]: \"invert\": expected true or false",
                          "a.json: axes[5]: \"name\": expected a name",
                      }));
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].name, "B");
    EXPECT_EQ(axes[0].positiveKey, 0);
    EXPECT_EQ(axes[0].negativeKey, 's');
    EXPECT_EQ(axes[0].gravity, 3.0f);
    // The default dead zone depends on the type: 0 for the key axis B, but 0.19 for the joystick
    // axis D below, which gives none.
    EXPECT_EQ(axes[0].dead, 0.0f);
    EXPECT_EQ(axes[1].name, "D");
    EXPECT_EQ(axes[1].type, AxisType::JoystickAxis);
    // Axis 3 is fine for a joystick, while entry C was refused with 5 because a mouse axis goes
    // from 0 to 2 only.
    EXPECT_EQ(axes[1].axis, 3);
    EXPECT_FALSE(axes[1].invert);
    EXPECT_EQ(axes[1].dead, 0.19f);
}

// A touch lives from its began event to the frame after ended or canceled. In frames without an
// event for it, it stays in the list as Stationary.
TEST_F(InputTest, TouchesBeginMoveStandStillAndEnd) {
    Script(R"({"frame": 1, "type": "touch", "id": 7, "phase": "began", "x": 10, "y": 20},
              {"frame": 3, "type": "touch", "id": 7, "phase": "moved", "x": 12, "y": 21},
              {"frame": 3, "type": "touch", "id": 7, "phase": "moved", "x": 15, "y": 25},
              {"frame": 3, "type": "touch", "id": 8, "phase": "began", "x": 50, "y": 60, "taps": 2},
              {"frame": 3, "type": "touch", "id": 9, "phase": "moved", "x": 1, "y": 1},
              {"frame": 4, "type": "touch", "id": 7, "phase": "ended", "x": 15, "y": 25},
              {"frame": 4, "type": "touch", "id": 8, "phase": "canceled", "x": 50, "y": 60})");
    engine->Step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].fingerId, 7);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input->touches()[0].position, Vector2(10, 20));

    engine->Step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Stationary);

    engine->Step();  // two moves in one frame add up; a touch that never began is ignored
    ASSERT_EQ(input->touchCount(), 2);
    const Touch& t = input->touches()[0];
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(15, 25));
    // Measured from the position of the previous frame, (10, 20), to the last one given, (15, 25);
    // the stop at (12, 21) in between is not reported separately.
    EXPECT_EQ(t.deltaPosition, Vector2(5, 5));
    // Time since the touch last changed: it began in frame 1 and moved in frame 3, so two frames
    // of 0.1 s.
    EXPECT_NEAR(t.deltaTime, 0.2, 1e-6);
    EXPECT_EQ(input->touches()[1].fingerId, 8);
    EXPECT_EQ(input->touches()[1].tapCount, 2);

    engine->Step();  // ended touches are reported for one frame
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Ended);
    // The touch ended where it already was, so the movement of frame 3 must not be carried over
    // into this frame.
    EXPECT_EQ(input->touches()[0].deltaPosition, Vector2(0, 0));
    EXPECT_EQ(input->touches()[1].phase, TouchPhase::Canceled);

    engine->Step();
    EXPECT_EQ(input->touchCount(), 0);
}

// Typed text and the list of acceleration events belong to one frame and are then emptied. The
// current acceleration and the orientation are states and stay until the next event.
TEST_F(InputTest, TextAndDeviceMotionLastOneFrame) {
    Script(R"({"frame": 1, "type": "text", "text": "h"},
              {"frame": 1, "type": "text", "text": "é!"},
              {"frame": 1, "type": "acceleration", "x": 0, "y": -1, "z": 0.5, "dt": 0.05},
              {"frame": 1, "type": "acceleration", "x": 0, "y": -0.5, "z": 0, "dt": 0.05},
              {"frame": 1, "type": "orientation", "value": 3})");
    engine->Step();
    // Text events of one frame are joined in script order, including characters that take more
    // than one byte in UTF-8.
    EXPECT_EQ(input->inputString(), "hé!");
    ASSERT_EQ(input->accelerationEvents().size(), 2u);
    EXPECT_EQ(input->accelerationEvents()[0].acceleration, Vector3(0, -1, 0.5f));
    // With two measurements in the frame, the single value is the later one, not a sum or an
    // average.
    EXPECT_EQ(input->acceleration(), Vector3(0, -0.5f, 0));
    EXPECT_EQ(input->deviceOrientation(), 3);
    engine->Step();
    EXPECT_EQ(input->inputString(), "");
    EXPECT_TRUE(input->accelerationEvents().empty());
    EXPECT_EQ(input->acceleration(), Vector3(0, -0.5f, 0));  // the last measurement stays
    EXPECT_EQ(input->deviceOrientation(), 3);
}

class InputGuiTest : public platformtest::GuiFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        GuiFixture::SetUp();
    }
};

// Checks the events the interface receives, in order, when everything happens within one step.
// Input counts y from the bottom and the interface from the top of the 300 pixel high screen.
TEST_F(InputGuiTest, KeyboardTextAndMouseReachTheInterfaceInItsOwnSpace) {
    Start(Headless(400, 300));
    Input& input = engine->AddService<Input>(*engine);
    std::vector<gui::Event> seen;
    OnGui([&] {
        const gui::Event& e = gui::Ctx().event();
        // Layout and Repaint are left out because they belong to the interface's own passes and
        // not to the input. The event is copied, so it can be examined after the step.
        if (e.type != gui::EventType::Layout && e.type != gui::EventType::Repaint) seen.push_back(e);
    });
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadInputScript(R"({"events": [
        {"frame": 1, "type": "pointerMove", "x": 50, "y": 280},
        {"frame": 1, "type": "buttonDown", "button": 0, "clicks": 2},
        {"frame": 1, "type": "pointerMove", "x": 60, "y": 270},
        {"frame": 1, "type": "buttonUp", "button": 0},
        {"frame": 1, "type": "keyDown", "key": "left shift"},
        {"frame": 1, "type": "keyDown", "key": "backspace"},
        {"frame": 1, "type": "text", "text": "a€"},
        {"frame": 1, "type": "scroll", "y": 1}]})",
                                "g.json", script, errors));
    input.SetScript(std::move(script));
    engine->Step();

    // Eight script entries give eight events, but not one for one: the first move, with no button
    // held, gives none, and the text gives one per character.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].type, gui::EventType::MouseDown);
    EXPECT_EQ(seen[0].mousePosition, Vector2(50, 20));  // 300 - 280: the interface counts from the top
    EXPECT_EQ(seen[0].clickCount, 2);
    EXPECT_EQ(seen[1].type, gui::EventType::MouseDrag);
    // Moving down from input y 280 to 270 is a step from 20 to 30 in the interface, so the y part
    // of delta is positive.
    EXPECT_EQ(seen[1].delta, Vector2(10, 10));
    EXPECT_EQ(seen[2].type, gui::EventType::MouseUp);
    EXPECT_EQ(seen[2].mousePosition, Vector2(60, 30));
    EXPECT_EQ(seen[3].type, gui::EventType::KeyDown);
    EXPECT_EQ(seen[3].keyCode, static_cast<int>(KeyCode::LeftShift));
    EXPECT_EQ(seen[4].keyCode, gui::Key::Backspace);
    // Left shift went down earlier in the same frame and was not released, so the modifier is
    // already set for this key.
    EXPECT_TRUE(seen[4].shift);
    // A typed character comes as an event of its own with no key code, so a handler can tell text
    // from key presses.
    EXPECT_EQ(seen[5].keyCode, 0);
    EXPECT_EQ(seen[5].character, U'a');
    EXPECT_EQ(seen[6].character, U'€');
    EXPECT_EQ(seen[7].type, gui::EventType::ScrollWheel);
    EXPECT_EQ(seen[7].delta, Vector2(0, -1));  // up, away from the user, scrolls the interface up
    EXPECT_EQ(service->pointerPosition(), Vector2(60, 30));
}

// Records the pointer callbacks by name, so a test can compare their order and number in one list.
class PointerProbe : public Component {
    NYX_CLASS(PointerProbe, Component)
public:
    std::vector<std::string> steps;
    void PointerEnterStep() override { steps.push_back("Enter"); }
    void PointerDownStep() override { steps.push_back("Down"); }
    void PointerUpStep() override { steps.push_back("Up"); }
    void PointerClickStep() override { steps.push_back("Click"); }
    void PointerExitStep() override { steps.push_back("Exit"); }
};

TEST_F(InputTest, ThePointerRayReachesCollisionVolumes) {
    Registry::Instance().Class<PointerProbe>("Test.PointerProbe", "TestModule");
    engine->AddService<PhysicsWorld>(*engine);
    SceneObject* box = engine->CreateObject("Box");
    box->transform().SetPosition({0, 0, 5});
    box->AddComponent<BoxCollider>();
    auto* probe = box->AddComponent<PointerProbe>();

    // One pixel is one world unit, looking along +z from the screen's origin.
    input->SetPointerRaySource([](Vector2 p) { return std::optional<Ray>(Ray({p.x, p.y, -10}, {0, 0, 1})); });
    Script(R"({"frame": 1, "type": "pointerMove", "x": 0, "y": 0},
              {"frame": 2, "type": "buttonDown", "button": 0},
              {"frame": 3, "type": "buttonUp", "button": 0},
              {"frame": 4, "type": "pointerMove", "x": 100, "y": 0})");
    engine->Run(4);
    // The release gives Up before Click, both in frame 3, as the button went down and up over the
    // same box. Exit comes in frame 4, when the ray no longer hits it.
    EXPECT_EQ(probe->steps, (std::vector<std::string>{"Enter", "Down", "Up", "Click", "Exit"}));
}

// A window that is not the picture's size (the window manager's choice, a
// high-density display) shows the picture stretched: its pointer is scaled,
// so the drawn centre of a box is where the box is hit.
TEST(WindowPointToScreen, ScalesTheWindowOntoThePictureAndFlipsY) {
    struct Case {
        Vector2 window;
        Vector2 point;
        Vector2 expected;
    };
    const Vector2 picture(1280, 720);
    // For the taller window, 422.2222 * 720 / 800 = 380, and flipped 720 - 380 = 340. For the
    // half-size one, 265 * 2 = 530 and 190 * 2 = 380. A window of size 0 skips the scaling, which
    // would divide by zero, but y is still flipped.
    for (const Case& c : {
             Case{{1280, 720}, {530, 380}, {530, 340}},   // the picture's own size
             Case{{1280, 800}, {530, 422.2222f}, {530, 340}},  // a taller window
             Case{{640, 360}, {265, 190}, {530, 340}},    // half the pixels (points of a dense display)
             Case{{0, 0}, {530, 380}, {530, 340}},        // no window known: as given
         }) {
        const Vector2 got = WindowPointToScreen(c.point, c.window, picture);
        // The tolerance covers the input 422.2222, which is itself rounded.
        EXPECT_NEAR(got.x, c.expected.x, 0.01f);
        EXPECT_NEAR(got.y, c.expected.y, 0.01f);
    }
}

// Creates a second Input with the SDL backend and checks it through its own reference. The backend
// must still be Sdl afterwards, and three frames must pass without a request to quit.
TEST_F(InputTest, TheSdlBackendStartsWithoutADisplay) {
    Input& sdl = engine->AddService<Input>(*engine, InputSettings{InputBackend::Sdl});
    EXPECT_EQ(sdl.backend(), InputBackend::Sdl);
    engine->Run(3);
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
