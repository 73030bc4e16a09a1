// Rows of the block case table for the raw input blocks, on an input
// service that is fed events and sampled before the run.
#include "blocks/RawInputBlocks.h"
#include "platform/core/Engine.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Input;
using platform::InputEvent;
using platform::KeyCode;
using platform::Vector2;
using platform::Vector3;
using Type = InputEvent::Type;

// Feeds key, pointer, text, touch and motion events to an input service and checks what the raw
// input blocks read from it. In most rows the setup adds the service, the last column then queues
// events and runs a frame for each list, and after that the block runs and its status, value and
// log entry are compared. The service has to be there before the events, because feeding them
// dereferences it. Rows without a setup or without events cover a missing service, missing fields
// and empty lists.
const Variant kNone;

// The key field takes a KeyCodeData object and not a bare number, so the code is wrapped; the
// Variant shares ownership of it.
Variant Key(KeyCode k) {
    auto d = std::make_shared<KeyCodeData>();
    d->code = k;
    return Variant(d);
}

// Makes a press, or a release when down is false. Mouse buttons go the same way, as KeyCode has
// entries such as Mouse1 for them.
InputEvent Press(KeyCode k, bool down = true) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    // The event carries the key as a plain number, hence the cast.
    e.key = static_cast<int32_t>(k);
    return e;
}
// Carries two coordinates; the mouse position block returns a Vector3, for which the row expects z
// to be 0.
InputEvent PointerAt(Vector2 p) {
    InputEvent e;
    e.type = Type::PointerMove;
    e.position = p;
    return e;
}
// Several of these in one frame are joined in order: "h" and "i" are read back as "hi".
InputEvent Typed(std::string text) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(text);
    return e;
}
// The finger is an id and not a place in the list. With fingers 0 and 3 down, touch number 1 is
// finger 3, as the position row checks.
InputEvent Touched(int32_t finger, Vector2 p, int32_t taps = 1) {
    InputEvent e;
    e.type = Type::Touch;
    e.touchId = finger;
    e.position = p;
    e.taps = taps;
    return e;
}
// dt is the time span of the single measurement and not of the frame; the rows put two
// measurements of 0.05 into one frame.
InputEvent Measured(Vector3 a, float dt) {
    InputEvent e;
    e.type = Type::Acceleration;
    e.acceleration = a;
    e.deltaTime = dt;
    return e;
}
// The event has a float field for this; small whole numbers pass through it exactly, so 3 comes
// back as the integer 3.
InputEvent Turned(int32_t orientation) {
    InputEvent e;
    e.type = Type::Orientation;
    e.value = static_cast<float>(orientation);
    return e;
}

// The axis "Fire" on the key F.
platform::AxisConfig FireAxis() {
    // Sets a name and one key and leaves the rest at its defaults. The smoothed axis row depends
    // on the default sensitivity, so a change there changes its expected 0.3.
    platform::AxisConfig a;
    a.name = "Fire";
    a.positiveKey = static_cast<int32_t>(KeyCode::F);
    return a;
}

// An input service with the axis "Fire", added before the program is built.
void WithInput(BlockFixture& f, nyxBlock&) { f.TheEngine().AddService<Input>(f.TheEngine()).SetAxes({FireAxis()}); }

// Feeds each list of events to the input and samples it with one frame.
auto Frames(std::vector<std::vector<InputEvent>> frames) {
    // Keeps its own copy of the lists, because the row calls this function long after the table
    // was built.
    return [frames](BlockFixture& f, nyxBlock&) {
        // The row needs WithInput or FromAccelerationEvent as its setup; without the service this
        // would dereference a null pointer.
        Input& in = *f.TheEngine().GetService<Input>();
        // An empty list still runs a frame. The row "KeyGoesDownOnce" uses that: A is pressed in
        // the first frame, nothing happens in the second, and the key must no longer count as just
        // pressed.
        for (const auto& events : frames) {
            // The whole list is queued before the frame runs, so its events are sampled together.
            // A press and its release go into separate lists to be seen as two changes.
            for (const InputEvent& e : events) in.Queue(e);
            f.TheEngine().Run(1);
        }
    };
}
// Shorthand for rows that need a single frame.
auto Events(std::vector<InputEvent> events) { return Frames({std::move(events)}); }

// Feeds the record reader of class B the measurement of an "Acceleration
// Event" block.
template <class B> void FromAccelerationEvent(BlockFixture& f, nyxBlock& b) {
    // Adds the service first, then a source block whose index is left unset; the rows expect the
    // first measurement from it. As in the other setups, B must be the class that the row names.
    WithInput(f, b);
    static_cast<B&>(b).ev = f.Add<RawInput_AccelerationEvent_nyxBlock>();
}

// Check for a block that must be switched off after its failed run, in addition to the error
// status and the log entry.
auto Disabled(BlockFixture&, nyxBlock& b) { EXPECT_FALSE(b.blockIsValid); }

// Numbers of touches and measurements run from 0 to count - 1: with one touch, both 1 and -1 are
// errors. An axis name that is not configured is milder than a missing one: "Jump" logs a plain
// error and reads as false with status OK, while no name at all gives an error status. Fields left
// out fall back to their defaults, so the mouse button row without a number reads button 0 and the
// mouse row without an axis reads x. Of two measurements in a frame, Acceleration returns the
// later one, not their mean.
NYX_BLOCK_CASES(RawInput, {
    {"KeyHeld", "nyxCirqKit.RawInput_GetKey_nyxBlock", {{"key", Key(KeyCode::A)}}, BlockReturn::OK, true, {},
     WithInput, nullptr, Events({Press(KeyCode::A)})},
    {"OtherKeyNotHeld", "nyxCirqKit.RawInput_GetKey_nyxBlock", {{"key", Key(KeyCode::B)}}, BlockReturn::OK, false,
     {}, WithInput, nullptr, Events({Press(KeyCode::A)})},
    {"KeyGoesDownOnce", "nyxCirqKit.RawInput_GetKeyDown_nyxBlock", {{"key", Key(KeyCode::A)}}, BlockReturn::OK,
     false, {}, WithInput, nullptr, Frames({{Press(KeyCode::A)}, {}})},
    {"KeyGoesUp", "nyxCirqKit.RawInput_GetKeyUp_nyxBlock", {{"key", Key(KeyCode::A)}}, BlockReturn::OK, true, {},
     WithInput, nullptr, Frames({{Press(KeyCode::A)}, {Press(KeyCode::A, false)}})},
    {"KeyWithoutInput", "nyxCirqKit.RawInput_GetKey_nyxBlock", {{"key", Key(KeyCode::A)}}, BlockReturn::OK, false},
    {"AnyKeyHeldCountsMouseButtons", "nyxCirqKit.RawInput_anyKey_nyxBlock", {}, BlockReturn::OK, true, {}, WithInput,
     nullptr, Events({Press(KeyCode::Mouse1)})},
    {"AnyKeyDown", "nyxCirqKit.RawInput_anyKeyDown_nyxBlock", {}, BlockReturn::OK, true, {}, WithInput, nullptr,
     Events({Press(KeyCode::Space)})},

    {"ButtonHeld", "nyxCirqKit.RawInput_GetButton_nyxBlock", {{"buttonName", "Fire"}}, BlockReturn::OK, true, {},
     WithInput, nullptr, Events({Press(KeyCode::F)})},
    {"ButtonDown", "nyxCirqKit.RawInput_GetButtonDown_nyxBlock", {{"buttonName", "Fire"}}, BlockReturn::OK, true, {},
     WithInput, nullptr, Events({Press(KeyCode::F)})},
    {"ButtonUp", "nyxCirqKit.RawInput_GetButtonUp_nyxBlock", {{"buttonName", "Fire"}}, BlockReturn::OK, true, {},
     WithInput, nullptr, Frames({{Press(KeyCode::F)}, {Press(KeyCode::F, false)}})},
    {"ButtonNotConfigured", "nyxCirqKit.RawInput_GetButton_nyxBlock", {{"buttonName", "Jump"}}, BlockReturn::OK, false,
     Logged::PlainError("The input axis [Jump] is not configured."), WithInput},
    {"ButtonWithoutName", "nyxCirqKit.RawInput_GetButton_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The button name is invalid.")},
    // A key axis moves by its sensitivity (3 a second) over the 0.1 s frame.
    {"AxisIsSmoothed", "nyxCirqKit.RawInput_GetAxis_nyxBlock", {{"axisName", "Fire"}}, BlockReturn::OK, 0.3f, {},
     WithInput, nullptr, Events({Press(KeyCode::F)})},
    {"AxisRaw", "nyxCirqKit.RawInput_GetAxisRaw_nyxBlock", {{"axisName", "Fire"}}, BlockReturn::OK, 1.0f, {},
     WithInput, nullptr, Events({Press(KeyCode::F)})},
    {"AxisWithoutName", "nyxCirqKit.RawInput_GetAxisRaw_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The axis name is invalid.")},

    {"MouseButtonHeld", "nyxCirqKit.RawInput_GetMouseButton_nyxBlock", {{"mb", int32_t{2}}}, BlockReturn::OK, true,
     {}, WithInput, nullptr, Events({Press(KeyCode::Mouse2)})},
    {"MouseButtonDown", "nyxCirqKit.RawInput_GetMouseButtonDown_nyxBlock", {}, BlockReturn::OK, true, {}, WithInput,
     nullptr, Events({Press(KeyCode::Mouse0)})},
    {"MouseButtonUp", "nyxCirqKit.RawInput_GetMouseButtonUp_nyxBlock", {{"mb", int32_t{1}}}, BlockReturn::OK, true,
     {}, WithInput, nullptr, Frames({{Press(KeyCode::Mouse1)}, {Press(KeyCode::Mouse1, false)}})},
    {"MousePosition", "nyxCirqKit.RawInput_mousePosition_nyxBlock", {}, BlockReturn::OK, Vector3(100, 40, 0), {},
     WithInput, nullptr, Events({PointerAt({100, 40})})},
    {"MouseY", "nyxCirqKit.RawInput_mouseXY_nyxBlock", {{"axis", int32_t{1}}}, BlockReturn::OK, 40.0f, {}, WithInput,
     nullptr, Events({PointerAt({100, 40})})},
    {"MouseX", "nyxCirqKit.RawInput_mouseXY_nyxBlock", {}, BlockReturn::OK, 100.0f, {}, WithInput, nullptr,
     Events({PointerAt({100, 40})})},
    {"InputString", "nyxCirqKit.RawInput_inputString_nyxBlock", {}, BlockReturn::OK, std::string("hi"), {},
     WithInput, nullptr, Events({Typed("h"), Typed("i")})},

    {"TouchCount", "nyxCirqKit.RawInput_touchCount_nyxBlock", {}, BlockReturn::OK, int32_t{2}, {}, WithInput,
     nullptr, Events({Touched(0, {1, 1}), Touched(1, {2, 2})})},
    {"TouchPhaseOfNewTouch", "nyxCirqKit.RawInput_touchPhase_nyxBlock", {}, BlockReturn::OK, int32_t{1}, {},
     WithInput, nullptr, Events({Touched(0, {1, 1})})},
    {"TouchPhaseWithoutTouches", "nyxCirqKit.RawInput_touchPhase_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The touch number [0] is invalid. There are only [0] touches."), WithInput, Disabled},
    {"TouchPosition", "nyxCirqKit.RawInput_touchPosition_nyxBlock", {{"touchNumber", int32_t{1}}}, BlockReturn::OK,
     Vector2(5, 6), {}, WithInput, nullptr, Events({Touched(0, {1, 1}), Touched(3, {5, 6})})},
    {"TouchPositionOfNegativeNumber", "nyxCirqKit.RawInput_touchPosition_nyxBlock", {{"touchNumber", int32_t{-1}}},
     BlockReturn::Error, {}, Logged::Error("The touch number [-1] is invalid. There are only [1] touches."),
     WithInput, nullptr, Events({Touched(0, {1, 1})})},
    {"TouchDeltaPosition", "nyxCirqKit.RawInput_touchDeltaPosition_nyxBlock", {}, BlockReturn::OK, Vector2(), {},
     WithInput, nullptr, Events({Touched(0, {1, 1})})},
    {"TouchDeltaTimeAtTheCount", "nyxCirqKit.RawInput_touchDeltaTime_nyxBlock", {{"touchNumber", int32_t{1}}},
     BlockReturn::Error, {}, Logged::Error("The touch number [1] is invalid. There are only [1] touches."),
     WithInput, nullptr, Events({Touched(0, {1, 1})})},
    {"TouchFingerId", "nyxCirqKit.RawInput_touchFingerId_nyxBlock", {}, BlockReturn::OK, int32_t{4}, {}, WithInput,
     nullptr, Events({Touched(4, {1, 1})})},
    {"TouchTapCount", "nyxCirqKit.RawInput_touchTapCount_nyxBlock", {}, BlockReturn::OK, int32_t{2}, {}, WithInput,
     nullptr, Events({Touched(0, {1, 1}, 2)})},

    {"Acceleration", "nyxCirqKit.RawInput_Acceleration_nyxBlock", {}, BlockReturn::OK, Vector3(0, 2, 0), {},
     WithInput, nullptr, Events({Measured({0, 1, 0}, 0.05f), Measured({0, 2, 0}, 0.05f)})},
    {"AccelerationEventCount", "nyxCirqKit.RawInput_AccelerationEventCount_nyxBlock", {}, BlockReturn::OK, int32_t{2},
     {}, WithInput, nullptr, Events({Measured({0, 1, 0}, 0.05f), Measured({0, 2, 0}, 0.05f)})},
    {"AccelerationEvent", "nyxCirqKit.RawInput_AccelerationEvent_nyxBlock", {{"idxVal", int32_t{1}}},
     BlockReturn::OK, {}, {}, WithInput,
     [](BlockFixture&, nyxBlock& b) {
         // The value is a record object, which the value column does not compare, so it is
         // unpacked here. AsPlain gives an empty result if the Variant holds something else.
         auto record = static_cast<RawInput_AccelerationEvent_nyxBlock&>(b).value.AsPlain<AccelerationEventRecord>();
         // Stops the check before the record is dereferenced.
         ASSERT_TRUE(record);
         // Index 1 is the second measurement; the first one has y = 1, so a mix-up of the two
         // would show.
         EXPECT_EQ(record->acceleration, Vector3(0, 2, 0));
         // Exact equality is fine here, as the number is handed through without arithmetic.
         EXPECT_EQ(record->deltaTime, 0.05f);
     },
     Events({Measured({0, 1, 0}, 0.05f), Measured({0, 2, 0}, 0.05f)})},
    {"AccelerationEventAtTheCount", "nyxCirqKit.RawInput_AccelerationEvent_nyxBlock", {{"idxVal", int32_t{1}}},
     BlockReturn::Error, {}, Logged::Error("The index [1] is invalid. There are only [1] acceleration events."),
     WithInput, nullptr, Events({Measured({0, 1, 0}, 0.05f)})},
    {"AccelerationEventWithoutMeasurements", "nyxCirqKit.RawInput_AccelerationEvent_nyxBlock", {}, BlockReturn::Error,
     {}, Logged::Error("The index [0] is invalid. There are only [0] acceleration events."), WithInput},
    {"AccelerationOfAnEvent", "nyxCirqKit.RawInput_AV_Acceleration_nyxBlock", {}, BlockReturn::OK, Vector3(0, 1, 0),
     {}, FromAccelerationEvent<RawInput_AV_Acceleration_nyxBlock>, nullptr, Events({Measured({0, 1, 0}, 0.05f)})},
    {"DeltaTimeOfAnEvent", "nyxCirqKit.RawInput_AV_deltaTime_nyxBlock", {}, BlockReturn::OK, 0.05f, {},
     FromAccelerationEvent<RawInput_AV_deltaTime_nyxBlock>, nullptr, Events({Measured({0, 1, 0}, 0.05f)})},
    {"DeltaTimeOfANumber", "nyxCirqKit.RawInput_AV_deltaTime_nyxBlock", {{"ev", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error("The AccelerationEvent field does not contain a valid AccelerationEvent object.")},
    {"AccelerationOfNothing", "nyxCirqKit.RawInput_AV_Acceleration_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The AccelerationEvent field should be set.")},
    {"DeviceOrientation", "nyxCirqKit.RawInput_deviceOrientation_nyxBlock", {}, BlockReturn::OK, int32_t{3}, {},
     WithInput, nullptr, Events({Turned(3)})},
});

}  // namespace
}  // namespace blocktest
