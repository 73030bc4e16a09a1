/*
 * Checks how input definitions turn into a table of indexes and how that table answers button and
 * axis queries, both directly and through blocks. A test hands its definitions over with Use, sets
 * a timeline with Script, then steps the engine and compares the answers with those expected for
 * each frame. Script frames count from 1, which is the first step after the script is set, and a
 * frame lasts 0.1 s. The table and its flags are reached through static members of nyxInput, so
 * they outlive a single engine: set-up clears the flags and Use replaces the table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/input/Input.h"
#include "services/InputBlocks.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "tests/services/ServicesTestUtil.h"

namespace {

using namespace nyxGame;
using platform::KeyCode;
using Axis = InputBind::GamepadAxis;
using MouseAxis = InputBind::MouseAxis;
using Side = InputBind::AxisSide;
using Type = InputDefinition::InputType;

// Compared as a whole with the logged message, so any change to its wording has to be made here
// too.
constexpr const char* kConfigError =
    "The input configuration seems to be invalid: the named axes of the input definitions are missing. Have a look "
    "at the nyxGame documentation to learn more.";

// The engine side: mouse axes, a stick with a dead zone, a keyboard-driven
// axis with gravity, and a stick without one. nyxPad1A3 and nyxPad1A5 to
// nyxPad1A10 are left out on purpose.
constexpr const char* kAxes = R"({"axes": [
    {"name": "nyxMouseX", "type": "mouse", "axis": 0, "sensitivity": 0.1},
    {"name": "nyxMouseY", "type": "mouse", "axis": 1, "sensitivity": 0.1},
    {"name": "nyxScrollWheel", "type": "mouse", "axis": 2, "sensitivity": 1},
    {"name": "nyxPad1A1", "type": "joystick", "joystick": 1, "axis": 0, "dead": 0.2, "sensitivity": 1},
    {"name": "nyxPad1A2", "type": "key", "positive": "l", "negative": "j", "gravity": 2, "sensitivity": 5},
    {"name": "nyxPad1A4", "type": "joystick", "joystick": 1, "axis": 3, "dead": 0, "sensitivity": 1}
]})";

// Joystick buttons follow one another in the enumeration: with JoystickButton0 at 330, button 1 is
// 331.
constexpr KeyCode JoystickButton(int n) {
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::JoystickButton0) + n);
}

// The device stays at its default, which reads keyboard and mouse buttons. In an axis definition
// key1 pulls towards +1 and key2 towards -1; keyMod, when set, has to be held as well.
std::shared_ptr<InputBind> Key(KeyCode key1, KeyCode key2 = KeyCode::None, KeyCode mod = KeyCode::None) {
    auto b = std::make_shared<InputBind>();
    b->key1 = key1;
    b->key2 = key2;
    b->keyMod = mod;
    return b;
}

// With Axis::None and a key the binding is a plain gamepad button; with an axis and no key only
// the stick answers.
std::shared_ptr<InputBind> Pad(Axis axis, KeyCode key1 = KeyCode::None) {
    auto b = std::make_shared<InputBind>();
    b->device = InputBind::Device::Gamepad;
    b->gamepadAxis = axis;
    b->key1 = key1;
    return b;
}

// The side matters when a button definition uses the axis: it picks the direction that counts as
// pressed.
std::shared_ptr<InputBind> Mouse(MouseAxis axis, Side side = Side::Positive) {
    auto b = std::make_shared<InputBind>();
    b->mouseAxis = axis;
    b->mouseAxisSide = side;
    return b;
}

// Changes the binding it is given and returns the same one. Both flags are set, so it works
// whichever device the binding uses.
std::shared_ptr<InputBind> Inverted(std::shared_ptr<InputBind> b) {
    b->keyMouseInvert = true;
    b->gamepadInvert = true;
    return b;
}

// Builds a definition from one text in the form that GetInputIdx looks up, so tests can use the
// same text in both places.
std::shared_ptr<InputDefinition> Def(Type type, std::string ident, std::vector<std::shared_ptr<InputBind>> binds,
                                     bool active = true) {
    auto d = std::make_shared<InputDefinition>();
    d->type = type;
    d->active = active;
    // Splits at the first slash: "Player/Jump" gives category "Player" and name "Jump", and
    // "Player/" gives an empty name. Without a slash the whole text would become both category and
    // name.
    const auto slash = ident.find('/');
    d->category = ident.substr(0, slash);
    d->name = ident.substr(slash + 1);
    d->binds = std::move(binds);
    return d;
}

class InputBindingsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();  // 0.1 s per frame
        // The types have to be registered before components and assets of these kinds are created
        // or read from content.
        servicestest::RegisterServicesTestTypes();
        input = &engine->AddService<platform::Input>(*engine);
        std::vector<platform::AxisConfig> axes;
        std::vector<std::string> errors;
        ASSERT_TRUE(platform::ReadAxesConfig(kAxes, "axes.json", axes, errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        input->SetAxes(std::move(axes));
        global = engine->CreateObject("Global")->AddComponent<servicestest::BareGameGlobal>();
        // Static, so it keeps its value from an earlier test. Left at true, it would suppress the
        // configuration error that a later test expects.
        nyxInput::hasShownInputConfigError = false;
        nyxInput::MouseInputHandled = false;
    }

    // Takes the inside of the JSON event list, without its brackets. A failed ASSERT leaves only
    // this helper and not the test that called it, so the test goes on after a bad script.
    void Script(const std::string& events) {
        platform::InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(platform::ReadInputScript("{\"events\": [" + events + "]}", "test.json", script, errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        input->SetScript(std::move(script));
    }

    // Takes the definitions over through an asset, as the global object does.
    void Use(std::vector<std::shared_ptr<InputDefinition>> defs) {
        // Kept in a member so that a test can take the same asset over a second time.
        asset = engine->AddAsset<InputDefAsset>("Input");
        asset->inputDefs = std::move(defs);
        nyxInput::Init(global, asset);
    }

    platform::Input* input = nullptr;
    GameGlobal* global = nullptr;
    InputDefAsset* asset = nullptr;
    // Typed as a scene object pointer, so a call to Init states which kind of parent is missing,
    // which a plain nullptr would not.
    platform::SceneObject* const noObject = nullptr;
};

// ---- definitions and the table ----

TEST_F(InputBindingsTest, AssetFromContentGivesDenseIndexesToActiveDefinitions) {
    // Enumeration values appear both as names and as numbers: 330 is read as JoystickButton0 and
    // device 1 as the gamepad. Of the five definitions Crouch is inactive and the last has no
    // name, so three entries are filled.
    const platform::Json j = platform::Json::parse(R"({"inputDefs": [
        {"type": "Button", "category": "Player", "name": "Jump",
         "binds": [{"key1": "Space"}, {"device": "Gamepad", "key1": 330, "gamepadAxisMod": "Axis2",
                                       "gamepadAxisModSide": "Negative"}]},
        {"type": "Button", "active": false, "category": "Player", "name": "Crouch", "binds": [{"key1": "C"}]},
        {"type": "Axis", "category": "Player", "name": "MoveX",
         "binds": [{"key1": "D", "key2": "A", "keyMod": "LeftShift", "keyMouseInvert": true},
                   {"device": 1, "gamepadAxis": "Axis10", "gamepadInvert": true, "mouseAxis": "ScrollWheel"}]},
        {"type": "Button", "category": "Player", "name": "Jump", "binds": [{"key1": "J"}]},
        {"type": "Button", "category": "Menu", "name": "", "binds": [{"key1": "Escape"}]}
    ]})");
    auto* loaded = engine->AddAsset<InputDefAsset>("Input");
    platform::ContentReader reader(*engine, "input.json");
    reader.ReadFields(j, *loaded, "fields");
    ASSERT_TRUE(reader.errors().empty()) << reader.errors().front();
    ASSERT_EQ(loaded->inputDefs.size(), 5u);

    nyxInput::Init(global, loaded);
    EXPECT_EQ(nyxInput::GetInputIdx("Player/Jump"), 0);  // the lower of two equal idents
    EXPECT_EQ(nyxInput::GetInputIdx("Player/MoveX"), 1);
    // Inactive definitions get no index, so MoveX, third in the list, has index 1.
    EXPECT_EQ(nyxInput::GetInputIdx("Player/Crouch"), -1);
    // A definition without a name is left out although it is active.
    EXPECT_EQ(nyxInput::GetInputIdx("Menu/"), -1);
    // The lookup compares letter case.
    EXPECT_EQ(nyxInput::GetInputIdx("player/jump"), -1);
    EXPECT_EQ(nyxInput::GetInputIdx(""), -1);
    ASSERT_NE(nyxInput::GetDefinition(2), nullptr);
    // The second Jump has an entry of its own. It can be reached by index 2 only, since its name
    // leads to index 0.
    EXPECT_EQ(nyxInput::GetDefinition(2)->binds.at(0)->key1, KeyCode::J);
    EXPECT_EQ(nyxInput::GetDefinition(3), nullptr);  // entries past the last active one stay empty
    EXPECT_EQ(nyxInput::GetDefinition(4), nullptr);

    const InputDefinition* jump = nyxInput::GetDefinition(0);
    ASSERT_EQ(jump->binds.size(), 2u);
    EXPECT_EQ(jump->binds[1]->device, InputBind::Device::Gamepad);
    EXPECT_EQ(jump->binds[1]->key1, KeyCode::JoystickButton0);
    EXPECT_EQ(jump->binds[1]->gamepadAxisMod, Axis::Axis2);
    EXPECT_EQ(jump->binds[1]->gamepadAxisModSide, Side::Negative);
    // Not given in the content, so it keeps its default.
    EXPECT_EQ(jump->binds[1]->gamepadAxis, Axis::None);
    const InputDefinition* move = nyxInput::GetDefinition(1);
    EXPECT_EQ(move->type, Type::Axis);
    EXPECT_EQ(move->binds[0]->keyMod, KeyCode::LeftShift);
    EXPECT_TRUE(move->binds[0]->keyMouseInvert);
    EXPECT_EQ(move->binds[1]->gamepadAxis, Axis::Axis10);
    EXPECT_EQ(move->binds[1]->mouseAxis, MouseAxis::ScrollWheel);

    // The table holds copies: editing the asset afterwards changes nothing.
    EXPECT_NE(jump, loaded->inputDefs[0].get());
    EXPECT_NE(jump->binds[0].get(), loaded->inputDefs[0]->binds[0].get());
    loaded->inputDefs[0]->name = "Leap";
    loaded->inputDefs[0]->binds[0]->key1 = KeyCode::K;
    EXPECT_EQ(nyxInput::GetInputIdx("Player/Jump"), 0);
    EXPECT_EQ(jump->binds[0]->key1, KeyCode::Space);

    // A second take-over restarts the table from index 0.
    nyxInput::Init(global, nullptr);
    // The null asset brings no definitions, so what the first take-over stored is gone, index 0
    // included.
    EXPECT_EQ(nyxInput::GetInputIdx("Player/Jump"), -1);
    EXPECT_EQ(nyxInput::GetDefinition(0), nullptr);
}

TEST_F(InputBindingsTest, ComponentLivesOnTheGlobalObjectOnceAndSurvivesSceneLoads) {
    Use({});
    nyxInput* component = global->gameObject().GetComponent<nyxInput>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(global->gameObject().scene(), &engine->keptScene());
    // Taking over again with the same parent, or with none, finds the component that exists. The
    // second call in particular must not create a separate "nyxInput" object.
    nyxInput::Init(global, asset);
    nyxInput::Init(noObject, asset);
    EXPECT_EQ(engine->FindObjectsOfType<nyxInput>().size(), 1u);
    EXPECT_EQ(engine->Find("nyxInput"), nullptr);
}

TEST_F(InputBindingsTest, WithoutAParentTheComponentGetsItsOwnKeptObject) {
    // The fixture does not call Init, so there is no component yet. With no parent to live on, it
    // gets an object of its own that is kept across scene loads.
    nyxInput::Init(noObject, nullptr);
    platform::SceneObject* o = engine->Find("nyxInput");
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<nyxInput>(), nullptr);
    EXPECT_EQ(o->scene(), &engine->keptScene());
}

TEST_F(InputBindingsTest, DefineButtonFillsOnlyFreeEntries) {
    Use({Def(Type::Button, "Player/Jump", {Key(KeyCode::Space)}),
         Def(Type::Button, "Player/Crouch", {Key(KeyCode::C)}, false)});
    // The inactive definition left one entry free.
    auto extra = Def(Type::Button, "Player/Kick", {Key(KeyCode::K)});
    // The table has as many entries as the asset had definitions, two here. Jump fills entry 0,
    // and the inactive Crouch leaves entry 1 free for this one.
    EXPECT_EQ(nyxInput::DefineButton(extra.get()), 1);
    EXPECT_EQ(nyxInput::GetInputIdx("Player/Kick"), 1);

    auto inactive = Def(Type::Button, "Player/Off", {}, false);
    auto unnamed = Def(Type::Button, "Player/", {});
    // A null, inactive or unnamed definition is refused without a message, even though the caller
    // gets the same -1 as for a full table.
    EXPECT_EQ(nyxInput::DefineButton(nullptr), -1);
    EXPECT_EQ(nyxInput::DefineButton(inactive.get()), -1);
    EXPECT_EQ(nyxInput::DefineButton(unnamed.get()), -1);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);

    auto more = Def(Type::Button, "Player/More", {});
    // Both entries are taken now. This refusal is logged, because the definition itself was valid.
    EXPECT_EQ(nyxInput::DefineButton(more.get()), -1);
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              std::vector<std::string>{"Strange error occurred. Please report."});
    EXPECT_EQ(nyxInput::GetInputIdx("Player/More"), -1);
}

TEST_F(InputBindingsTest, CopiesCarryEveryFieldAndResetKeepsTheDevice) {
    InputBind b;
    // Each field gets a value other than its default, so a field that Copy or Reset misses shows
    // as a difference in the written JSON.
    b.device = InputBind::Device::Gamepad;
    b.keyMod = KeyCode::LeftAlt;
    b.key1 = KeyCode::A;
    b.key2 = KeyCode::B;
    b.mouseAxis = MouseAxis::MouseY;
    b.keyMouseInvert = true;
    b.mouseAxisSide = Side::Negative;
    b.gamepadAxisMod = Axis::Axis3;
    b.gamepadAxis = Axis::Axis7;
    b.gamepadInvert = true;
    b.gamepadAxisModSide = Side::Negative;
    b.gamepadAxisSide = Side::Negative;
    const platform::Json original = platform::WriteFields(b);
    EXPECT_EQ(platform::WriteFields(*b.Copy()), original);

    // Clears everything except the device, which is why the fresh binding compared with it is
    // switched to the gamepad first.
    b.Reset();
    InputBind fresh;
    fresh.device = InputBind::Device::Gamepad;
    EXPECT_EQ(platform::WriteFields(b), platform::WriteFields(fresh));

    // The empty slot checks that a copy accepts a null binding and keeps its place in the list.
    auto d = Def(Type::Axis, "Camera/Zoom", {Key(KeyCode::Plus, KeyCode::Minus), nullptr});
    d->screenName1 = "In";
    d->screenName2 = "Out";
    d->active = false;
    // Asked for before copying, so a text remembered by the original would show up in the renamed
    // copy below.
    EXPECT_EQ(d->ident(), "Camera/Zoom");
    auto c = d->Copy();
    EXPECT_EQ(platform::WriteFields(*c), platform::WriteFields(*d));
    EXPECT_NE(c->binds[0].get(), d->binds[0].get());
    c->name = "Pan";  // the copy builds its own ident
    EXPECT_EQ(c->ident(), "Camera/Pan");

    InputDefNameTextData n;
    // An empty name is shown as a placeholder.
    EXPECT_EQ(n.ToString(), "-none-");
    n.name = "Player/Jump";
    EXPECT_EQ(n.ToString(), "Player/Jump");
    EXPECT_EQ(n.Copy()->name, "Player/Jump");
}

// ---- queries on a scripted timeline ----

TEST_F(InputBindingsTest, ButtonEdgesThroughTheBindings) {
    // One binding is enough for the button to answer, so the timeline uses them one after another:
    // the plain key, the key with a modifier, and the gamepad button.
    Use({Def(Type::Button, "Player/Jump",
             {Key(KeyCode::Space), Key(KeyCode::J, KeyCode::None, KeyCode::LeftShift),
              Pad(Axis::None, KeyCode::JoystickButton0)})});
    const int32_t jump = nyxInput::GetInputIdx("Player/Jump");
    ASSERT_EQ(jump, 0);
    Script(R"({"frame": 1, "type": "keyDown", "key": "space"},
              {"frame": 3, "type": "keyUp", "key": "space"},
              {"frame": 4, "type": "keyDown", "key": "j"},
              {"frame": 5, "type": "keyDown", "key": "left shift"},
              {"frame": 6, "type": "keyUp", "key": "j"},
              {"frame": 7, "type": "keyUp", "key": "left shift"},
              {"frame": 7, "type": "keyDown", "key": "joystick button 0"},
              {"frame": 8, "type": "keyUp", "key": "joystick button 0"})");
    struct Row {
        bool held, down, up;
    };
    // A press or release counts only on the frame on which key1 itself changes, with the modifier
    // held at that time. In frame 5 the modifier comes a frame after j, so the button is held
    // without ever having gone down.
    const Row rows[] = {
        {true, true, false},    // 1: space down
        {true, false, false},   // 2: held
        {false, false, true},   // 3: space up
        {false, false, false},  // 4: j without its modifier
        {true, false, false},   // 5: the modifier arrives: held, but j went down earlier
        {false, false, true},   // 6: j up while the modifier is held
        {true, true, false},    // 7: gamepad button
        {false, false, true},   // 8
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The step comes first, so row 0 is compared with the state of script frame 1.
        engine->Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(nyxInput::GetButton(jump), rows[i].held);
        EXPECT_EQ(nyxInput::GetButtonDown(jump), rows[i].down);
        EXPECT_EQ(nyxInput::GetButtonUp(jump), rows[i].up);
    }
}

TEST_F(InputBindingsTest, NamedAxesReadTheEngineAxesInBindingOrder) {
    // The first binding with a value other than 0 gives the answer, so the order matters here:
    // stick, then keys, then mouse. Drift is bound to a gamepad axis, but the engine drives that
    // axis from the keyboard.
    Use({Def(Type::Axis, "Player/MoveX",
             {Pad(Axis::Axis1), Key(KeyCode::D, KeyCode::A), Inverted(Mouse(MouseAxis::MouseX))}),
         Def(Type::Axis, "Player/MoveXInverted", {Inverted(Key(KeyCode::D, KeyCode::A))}),
         Def(Type::Axis, "Camera/Drift", {Pad(Axis::Axis2)})});
    const int32_t moveX = nyxInput::GetInputIdx("Player/MoveX");
    const int32_t inverted = nyxInput::GetInputIdx("Player/MoveXInverted");
    const int32_t drift = nyxInput::GetInputIdx("Camera/Drift");
    // Drift is an engine key axis (l / j): +5 per second towards its keys, 2 back.
    Script(R"({"frame": 1, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0.1},
              {"frame": 1, "type": "pointerMove", "x": 100, "y": 100},
              {"frame": 1, "type": "keyDown", "key": "l"},
              {"frame": 2, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0.6},
              {"frame": 3, "type": "keyDown", "key": "d"},
              {"frame": 3, "type": "keyUp", "key": "l"},
              {"frame": 4, "type": "joystickAxis", "joystick": 1, "axis": 0, "value": 0},
              {"frame": 5, "type": "keyDown", "key": "a"},
              {"frame": 6, "type": "keyUp", "key": "d"},
              {"frame": 6, "type": "keyDown", "key": "j"},
              {"frame": 7, "type": "keyUp", "key": "a"},
              {"frame": 7, "type": "pointerMove", "x": 130, "y": 100},
              {"frame": 8, "type": "keyUp", "key": "j"})");
    struct Row {
        float moveX, inverted, drift, either;
    };
    // Drift gains 5 * 0.1 = 0.5 a frame up to 1, and loses 2 * 0.1 = 0.2 a frame once its key is
    // released: 0.5, 1, 0.8, 0.6, 0.4. Then j pulls it down to -0.1 and -0.6, and releasing j
    // brings it back to -0.4. The last column asks two axes at once and takes the first that is
    // not 0.
    const Row rows[] = {
        {0, 0, 0.5f, 0.5f},       // 1: stick inside the dead zone, first pointer position is no move
        {0.5f, 0, 1, 0.5f},       // 2: (0.6 - 0.2) / 0.8
        {0.5f, -1, 0.8f, 0.5f},   // 3: the stick comes first; drift falls back by gravity
        {1, -1, 0.6f, 1},         // 4: stick at rest: the keys answer
        {1, -1, 0.4f, 1},         // 5: both keys: the first one wins
        {-1, 1, -0.1f, -1},       // 6: only the negative key
        {-3, 0, -0.6f, -3},       // 7: 30 pixels * 0.1, inverted
        {0, 0, -0.4f, -0.4f},     // 8: nothing moves: the second axis answers
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        engine->Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // Compared with a tolerance because the axis adds up fractions such as 0.1 that have no
        // exact binary form.
        EXPECT_NEAR(nyxInput::GetAxis(moveX), rows[i].moveX, 1e-5);
        EXPECT_NEAR(nyxInput::GetAxis(inverted), rows[i].inverted, 1e-5);
        EXPECT_NEAR(nyxInput::GetAxis(drift), rows[i].drift, 1e-5);
        EXPECT_NEAR(nyxInput::GetAxis(moveX, drift), rows[i].either, 1e-5);
    }
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(InputBindingsTest, AxesAsButtonsCountFromTheThreshold) {
    // A gamepad button that counts only while Axis4 is pushed to its negative side; the axis acts
    // as the modifier.
    auto special = Pad(Axis::None, JoystickButton(1));
    special->gamepadAxisMod = Axis::Axis4;
    special->gamepadAxisModSide = Side::Negative;
    // Uses the same Axis4 as a button of its own, on the positive side. That axis has a dead zone
    // of 0, so the scripted 0.2 and 0.19 arrive unchanged on either side of the threshold.
    auto aim = Pad(Axis::Axis4);
    Use({Def(Type::Button, "Camera/ZoomIn", {Mouse(MouseAxis::ScrollWheel)}),
         Def(Type::Button, "Camera/ZoomOut", {Mouse(MouseAxis::ScrollWheel, Side::Negative)}),
         Def(Type::Button, "Player/Aim", {aim}), Def(Type::Button, "Player/Special", {special})});
    // All four definitions are active, so their indexes follow the order in which they were handed
    // over.
    const int32_t zoomIn = 0, zoomOut = 1, aimIdx = 2, specialIdx = 3;
    Script(R"({"frame": 1, "type": "scroll", "y": 0.2},
              {"frame": 1, "type": "joystickAxis", "joystick": 1, "axis": 3, "value": 0.2},
              {"frame": 2, "type": "scroll", "y": 0.19},
              {"frame": 2, "type": "joystickAxis", "joystick": 1, "axis": 3, "value": 0.19},
              {"frame": 2, "type": "keyDown", "key": "joystick button 1"},
              {"frame": 3, "type": "scroll", "y": -0.2},
              {"frame": 3, "type": "joystickAxis", "joystick": 1, "axis": 3, "value": -0.2})");
    struct Row {
        bool zoomIn, zoomOut, aim, special;
    };
    // Scrolling lasts for the frame of its event, while a stick keeps its last value. That is why
    // in frame 4 zoomOut has ended, but the button held since frame 2 still meets its modifier at
    // -0.2.
    const Row rows[] = {
        {true, false, true, false},    // 1: exactly 0.2 counts
        {false, false, false, false},  // 2: 0.19 does not; the button waits for its modifier axis
        {false, true, false, true},    // 3: the negative side
        {false, false, false, true},   // 4: scrolling stops; the stick stays
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        engine->Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(nyxInput::GetButton(zoomIn), rows[i].zoomIn);
        EXPECT_EQ(nyxInput::GetButton(zoomOut), rows[i].zoomOut);
        EXPECT_EQ(nyxInput::GetButton(aimIdx), rows[i].aim);
        EXPECT_EQ(nyxInput::GetButton(specialIdx), rows[i].special);
        // Axes never make edges.
        EXPECT_FALSE(nyxInput::GetButtonDown(zoomIn) || nyxInput::GetButtonDown(aimIdx));
    }
}

TEST_F(InputBindingsTest, PointerBindingsWaitWhileTheInterfaceHasThePointer) {
    // Fire can come from the mouse or the keyboard. Yaw has a mouse axis, a key that needs a mouse
    // button as modifier, and a plain key, so the flag has to silence the first two and leave the
    // third.
    Use({Def(Type::Button, "Player/Fire", {Key(KeyCode::Mouse0), Key(KeyCode::F)}),
         Def(Type::Axis, "Camera/Yaw",
             {Mouse(MouseAxis::MouseX), Key(KeyCode::E, KeyCode::Q, KeyCode::Mouse1), Key(KeyCode::Period)})});
    const int32_t fire = 0, yaw = 1;
    Script(R"({"frame": 1, "type": "pointerMove", "x": 0, "y": 0},
              {"frame": 2, "type": "buttonDown", "button": 0},
              {"frame": 2, "type": "buttonDown", "button": 1},
              {"frame": 2, "type": "keyDown", "key": "e"},
              {"frame": 2, "type": "pointerMove", "x": 20, "y": 0},
              {"frame": 3, "type": "keyDown", "key": "f"},
              {"frame": 3, "type": "keyDown", "key": "."})");
    // Ends on frame 2 with both mouse buttons and e down; f and the period key follow in frame 3.
    engine->Run(2);
    EXPECT_TRUE(nyxInput::GetButton(fire));
    EXPECT_TRUE(nyxInput::GetButtonDown(fire));
    // The pointer moved 20 pixels at a sensitivity of 0.1.
    EXPECT_FLOAT_EQ(nyxInput::GetAxis(yaw), 2);  // the mouse binding comes first

    nyxInput::MouseInputHandled = true;
    // The mouse button is still down but no longer counts, and f has not been pressed yet.
    EXPECT_FALSE(nyxInput::GetButton(fire));
    EXPECT_FALSE(nyxInput::GetButtonDown(fire));
    EXPECT_EQ(nyxInput::GetAxis(yaw), 0);  // the key binding has a mouse-button modifier

    engine->Step();  // the late step clears the flag
    EXPECT_FALSE(nyxInput::MouseInputHandled);
    // Set again after the step cleared it, so that frame 3 is asked with the pointer taken as
    // well.
    nyxInput::MouseInputHandled = true;
    EXPECT_TRUE(nyxInput::GetButton(fire));  // the keyboard binding of the same definition still works
    EXPECT_TRUE(nyxInput::GetButtonDown(fire));
    // The period key answers; the mouse axis and the key with the mouse-button modifier stay
    // silent although e is held.
    EXPECT_EQ(nyxInput::GetAxis(yaw), 1);
}

TEST_F(InputBindingsTest, UnconfiguredAxisSilencesOnlyItsOwnBinding) {
    // The button itself exists, but its modifier is an axis that the engine configuration lacks,
    // so the binding as a whole cannot answer.
    auto guarded = Pad(Axis::None, JoystickButton(2));
    guarded->gamepadAxisMod = Axis::Axis6;
    // A value with no enumerator, as badly authored content could hold. It has to be handled like
    // an axis that is not configured.
    auto outsideTable = Mouse(static_cast<MouseAxis>(7));
    // Axis3, Axis5 and Axis6 are absent from the configured axes. Each definition has a keyboard
    // binding after the broken one, which must still be reached.
    Use({Def(Type::Axis, "Player/MoveY", {Pad(Axis::Axis3), Key(KeyCode::W, KeyCode::S)}),
         Def(Type::Button, "Player/Dash", {Pad(Axis::Axis5), Key(KeyCode::E)}),
         Def(Type::Button, "Player/Block", {guarded, Key(KeyCode::Q)}),
         Def(Type::Axis, "Player/Lean", {outsideTable, Key(KeyCode::W, KeyCode::S)}),
         Def(Type::Button, "Player/Peek", {Mouse(static_cast<MouseAxis>(-5)), Key(KeyCode::E)})});
    const int32_t moveY = 0, dash = 1, block = 2, lean = 3, peek = 4;
    Script(R"({"frame": 2, "type": "keyDown", "key": "s"},
              {"frame": 2, "type": "keyDown", "key": "e"},
              {"frame": 2, "type": "keyDown", "key": "q"},
              {"frame": 2, "type": "keyDown", "key": "joystick button 2"})");
    // Nothing is pressed in frame 1, so these answers show that a missing axis reads as 0 or not
    // pressed.
    engine->Step();
    EXPECT_EQ(nyxInput::GetAxis(moveY), 0);
    EXPECT_FALSE(nyxInput::GetButton(dash));
    EXPECT_FALSE(nyxInput::GetButton(block));

    engine->Step();
    // The s key is the negative key of the second binding.
    EXPECT_EQ(nyxInput::GetAxis(moveY), -1);
    EXPECT_EQ(nyxInput::GetAxis(lean), -1);
    EXPECT_TRUE(nyxInput::GetButton(dash));
    EXPECT_TRUE(nyxInput::GetButton(block));
    EXPECT_TRUE(nyxInput::GetButtonDown(block));  // by its keyboard binding, not the guarded gamepad one
    EXPECT_TRUE(nyxInput::GetButton(peek));
    // Several missing axes were asked for over two frames, yet the error appears once;
    // hasShownInputConfigError holds back the repeats.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{kConfigError});
}

TEST_F(InputBindingsTest, IndexesThatNameNoDefinitionAnswerAsMinusOne) {
    // All three use the same key, so an index that wrongly led to one of them would answer while
    // space is down.
    Use({Def(Type::Button, "Player/Jump", {Key(KeyCode::Space)}),
         Def(Type::Button, "Player/Crouch", {Key(KeyCode::Space)}, false),
         Def(Type::Axis, "Player/MoveX", {Key(KeyCode::Space)})});
    const int32_t jump = 0, moveX = 1;
    Script(R"({"frame": 1, "type": "keyDown", "key": "space"})");
    engine->Step();
    // Confirms that the key does answer through valid indexes; otherwise the refusals below would
    // prove nothing.
    ASSERT_TRUE(nyxInput::GetButtonDown(jump));
    ASSERT_EQ(nyxInput::GetAxis(moveX), 1);

    // -1, the empty entry left by the inactive definition, past the end, far out.
    for (int32_t idx : {-1, 2, 3, 1000, INT_MAX, INT_MIN}) {
        SCOPED_TRACE("index " + std::to_string(idx));
        EXPECT_FALSE(nyxInput::GetButton(idx));
        EXPECT_FALSE(nyxInput::GetButtonDown(idx));
        EXPECT_FALSE(nyxInput::GetButtonUp(idx));
        EXPECT_EQ(nyxInput::GetAxis(idx), 0);
        // An index without a definition reads as 0, so the query goes on to its second axis.
        EXPECT_EQ(nyxInput::GetAxis(idx, moveX), 1);
        EXPECT_FALSE(nyxInput::IsActive(idx));
        EXPECT_EQ(nyxInput::GetDefinition(idx), nullptr);
        EXPECT_FALSE(nyxInput::SimilarBinds(idx, jump));
        EXPECT_FALSE(nyxInput::SimilarBinds(jump, idx));
    }

    // The wrong kind of query, and a definition switched off at run time.
    EXPECT_FALSE(nyxInput::GetButton(moveX));
    // MoveX is an axis definition bound to the key that is down, and still no button query answers
    // for it; the reverse holds for Jump below.
    EXPECT_FALSE(nyxInput::GetButtonDown(moveX));
    EXPECT_EQ(nyxInput::GetAxis(jump), 0);
    EXPECT_TRUE(nyxInput::IsActive(jump));
    // GetDefinition gives the table's own entry and not a copy, so the change takes effect at the
    // next query.
    nyxInput::GetDefinition(jump)->active = false;
    EXPECT_FALSE(nyxInput::IsActive(jump));
    EXPECT_FALSE(nyxInput::GetButton(jump));
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(InputBindingsTest, SimilarBindsComparesBindingsOfTheSameDevice) {
    auto padA = Pad(Axis::Axis1, KeyCode::JoystickButton0);
    auto padB = Inverted(Pad(Axis::Axis1, KeyCode::JoystickButton0));  // inversion is not compared
    auto padModded = Pad(Axis::Axis1, KeyCode::JoystickButton0);
    padModded->gamepadAxisMod = Axis::Axis2;
    auto keyAsPad = Key(KeyCode::JoystickButton0);
    auto otherDevice = Key(KeyCode::Space);
    // A device value with no enumerator, given to two definitions below to see whether equal
    // bindings of an unknown device match.
    otherDevice->device = static_cast<InputBind::Device>(5);
    // The numbers on the right are the indexes used in the cases; all the definitions are active,
    // so they match the order here.
    Use({Def(Type::Button, "A/Space", {Key(KeyCode::Space)}),                            // 0
         Def(Type::Button, "A/JOrSpace", {Key(KeyCode::J), Key(KeyCode::Space)}),        // 1
         Def(Type::Axis, "A/SpaceAxis", {Key(KeyCode::Space)}),                          // 2
         Def(Type::Button, "A/ShiftSpace", {Key(KeyCode::Space, KeyCode::None, KeyCode::LeftShift)}),  // 3
         Def(Type::Button, "A/PadA", {padA}),                                            // 4
         Def(Type::Button, "A/PadB", {padB}),                                            // 5
         Def(Type::Button, "A/PadModded", {padModded}),                                  // 6
         Def(Type::Button, "A/KeyAsPad", {keyAsPad}),                                    // 7
         Def(Type::Button, "A/Other", {otherDevice}),                                    // 8
         Def(Type::Button, "A/Other2", {otherDevice})});                                 // 9
    struct Case {
        int32_t a, b;
        bool similar;
    };
    // One matching pair of bindings is enough, in either direction. The false cases differ in one
    // respect each: the same definition, another type (0, 2), another modifier (0, 3 and 4, 6), or
    // another device with the same key (4, 7). For 8 and 9 the bindings are identical, but their
    // device is not a known one.
    const Case cases[] = {{0, 1, true},  {1, 0, true},  {0, 0, false}, {0, 2, false}, {0, 3, false},
                          {4, 5, true},  {4, 6, false}, {4, 7, false}, {8, 9, false}, {0, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(nyxInput::SimilarBinds(c.a, c.b), c.similar);
    }
    // Index 1 matched index 0 in the first case; once inactive it matches nothing.
    nyxInput::GetDefinition(1)->active = false;
    EXPECT_FALSE(nyxInput::SimilarBinds(0, 1));
}

// ---- blocks ----

TEST_F(InputBindingsTest, BlocksLookTheirNameUpOnceAndReportMissingOnes) {
    Use({Def(Type::Button, "Player/Jump", {Key(KeyCode::Space)}),
         Def(Type::Axis, "Player/MoveX", {Key(KeyCode::D, KeyCode::A)})});
    Script(R"({"frame": 1, "type": "keyDown", "key": "space"},
              {"frame": 1, "type": "keyDown", "key": "a"},
              {"frame": 2, "type": "keyUp", "key": "space"})");

    // Made directly rather than by a program, so the loop below has to take them through Created
    // and Initialise in that order, as the queries need the index found there.
    nyxInput_ButtonDown_nyxBlock down;
    nyxInput_ButtonHeld_nyxBlock held;
    nyxInput_ButtonUp_nyxBlock up;
    nyxInput_GetAxis_nyxBlock axis;
    nyxInput_MouseInputHandled_nyxBlock handled;
    // All three look up one name, so they show held, down and up of the same key.
    down.button->name = held.button->name = up.button->name = "Player/Jump";
    axis.axis->name = "Player/MoveX";
    for (nyxCirqKit::nyxBlock* b : std::initializer_list<nyxCirqKit::nyxBlock*>{&down, &held, &up, &axis, &handled}) {
        b->Created();
        ASSERT_TRUE(b->blockIsValid);
        b->Initialise();
        ASSERT_TRUE(b->blockIsValid);
    }
    // The index is found during initialisation and kept; the runs below use it instead of the
    // name.
    EXPECT_EQ(down.KeyIdx, 0);
    EXPECT_EQ(axis.AxisIdx, 1);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);

    engine->Step();
    EXPECT_TRUE(down.RunAndGetBool());
    EXPECT_TRUE(held.RunAndGetBool());
    EXPECT_FALSE(up.RunAndGetBool());
    // The a key is the negative key of the axis.
    EXPECT_EQ(axis.RunAndGetFloat(), -1);
    EXPECT_FALSE(handled.RunAndGetBool());
    // The block reads the flag at the moment it runs, so it changes from false to true without a
    // step.
    nyxInput::MouseInputHandled = true;
    EXPECT_TRUE(handled.RunAndGetBool());
    engine->Step();
    EXPECT_FALSE(down.RunAndGetBool());
    // Space was released in frame 2, so only the block for the release answers.
    EXPECT_FALSE(held.RunAndGetBool());
    EXPECT_TRUE(up.RunAndGetBool());

    struct Case {
        std::unique_ptr<nyxCirqKit::nyxBlock> block;
        std::string error;
    };
    auto unnamedButton = std::make_unique<nyxInput_ButtonHeld_nyxBlock>();
    auto undefinedButton = std::make_unique<nyxInput_ButtonUp_nyxBlock>();
    undefinedButton->button->name = "Player/Fly";
    auto unnamedAxis = std::make_unique<nyxInput_GetAxis_nyxBlock>();
    auto undefinedAxis = std::make_unique<nyxInput_GetAxis_nyxBlock>();
    // The trailing slash makes this a different ident from Player/Jump, and the lookup accepts
    // only an exact match.
    undefinedAxis->axis->name = "Player/Jump/";
    // The middle of each message names where the block sits. These blocks belong to nothing, so
    // only the separators are left.
    const std::string at = " in [//]: ";
    // Filled with push_back because a case owns its block through a unique_ptr, which can be moved
    // but not copied out of an initialiser list.
    std::vector<Case> cases;
    cases.push_back({std::move(unnamedButton), "[Input/Input (nyxGame)/Button Held]" + at + "Button Name must be set."});
    cases.push_back(
        {std::move(undefinedButton), "[Input/Input (nyxGame)/Button go Up]" + at + "Button is not defined: Player/Fly"});
    cases.push_back({std::move(unnamedAxis), "[Input/Input (nyxGame)/Get Axis]" + at + "Axis Name must be set."});
    cases.push_back(
        {std::move(undefinedAxis), "[Input/Input (nyxGame)/Get Axis]" + at + "Axis is not defined: Player/Jump/"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Cleared for each case, so the comparison below also proves that exactly one error was
        // logged.
        log->Clear();
        c.block->Created();
        // A missing name may already be refused by Created, while an undefined one needs the
        // lookup. Initialise runs only on a block that is still valid, so a refused block is not
        // reported twice.
        if (c.block->blockIsValid) c.block->Initialise();
        EXPECT_FALSE(c.block->blockIsValid);
        EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{c.error});
    }
}

}  // namespace
