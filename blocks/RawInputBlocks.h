#pragma once
// Value blocks that read the engine's input state of the current frame
// directly, without the game's named bindings: keys, virtual buttons and
// axes of the input configuration, the mouse, the typed text, touches, the
// accelerometer and the device orientation. They belong in events that run
// every frame. Without an input service nothing is held, typed or touched.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "cirq/ValueSelectors.h"
#include "foundation/Modules.h"
#include "platform/input/Input.h"

namespace nyxCirqKit {

// The stored key of a key block.
class KeyCodeData : public platform::Reflected {
    NYX_CLASS(KeyCodeData, platform::Reflected)
public:
    platform::KeyCode code = platform::KeyCode::None;
    std::string ToString() const override { return platform::KeyName(static_cast<int32_t>(code)); }
    std::shared_ptr<KeyCodeData> Copy() const {
        auto c = std::make_shared<KeyCodeData>();
        c->code = code;
        return c;
    }
};

// One accelerometer measurement, as "Acceleration Event" hands it out.
class AccelerationEventRecord : public platform::Reflected {
    NYX_CLASS(AccelerationEventRecord, platform::Reflected)
public:
    platform::Vector3 acceleration;
    float deltaTime = 0;  // seconds since the previous measurement
};

NYX_BLOCK_FAMILY(RawInputFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace rawinput {

// The input service of the running engine; null without one.
platform::Input* InputService();

nyxBlockAttribute Menu(const char* name, BlockType type, const char* help, const platform::TypeInfo* returns,
                       const char* returnText);
nyxBlockFieldAttribute Label(const char* label, const char* typeHint, const char* help, const char* after = "");
// A name field, shown "-invalid-" while it is empty.
nyxBlockFieldAttribute NameLabel(const char* label, const char* help, const char* after);
nyxBlockFieldAttribute TouchLabel();

// A reading of the input state into the holder's value; the type's empty
// value without an input service.
template <class Holder, auto Read> class Reading : public Holder {
public:
    using Super = Holder;
    BlockReturn Run(BlockReturn) override {
        const platform::Input* in = InputService();
        this->value = in ? Read(*in) : decltype(this->value){};
        return BlockReturn::OK;
    }
};

// A key of the key set, in one of its states.
template <bool (platform::Input::*State)(int32_t) const> class KeyBlock : public Bool_Value {
public:
    using Super = Bool_Value;
    std::shared_ptr<KeyCodeData> key = std::make_shared<KeyCodeData>();
    BlockReturn Run(BlockReturn) override {
        const platform::Input* in = InputService();
        value = in && key && (in->*State)(static_cast<int32_t>(key->code));
        return BlockReturn::OK;
    }
};

// A mouse button by number (0 left, 1 right, 2 middle), in one of its states.
template <bool (platform::Input::*State)(int) const> class MouseButtonBlock : public Bool_Value {
public:
    using Super = Bool_Value;
    int32_t mb = 0;
    BlockReturn Run(BlockReturn) override {
        const platform::Input* in = InputService();
        value = in && (in->*State)(mb);
        return BlockReturn::OK;
    }
};

inline constexpr char kButtonInvalid[] = "The button name is invalid.";
inline constexpr char kAxisInvalid[] = "The axis name is invalid.";

// A named virtual button of the input configuration; a name the
// configuration lacks is reported by the input service.
template <bool (platform::Input::*State)(std::string_view)> class ButtonBlock : public Bool_Value {
public:
    using Super = Bool_Value;
    std::string buttonName;
    void Created() override { RequireFields(*this, !buttonName.empty(), kButtonInvalid); }
    BlockReturn Run(BlockReturn) override {
        platform::Input* in = InputService();
        value = in && (in->*State)(buttonName);
        return BlockReturn::OK;
    }
};

// A named axis of the input configuration, reported as the buttons are.
template <float (platform::Input::*Read)(std::string_view)> class AxisBlock : public Float_Value {
public:
    using Super = Float_Value;
    std::string axisName;
    void Created() override { RequireFields(*this, !axisName.empty(), kAxisInvalid); }
    BlockReturn Run(BlockReturn) override {
        platform::Input* in = InputService();
        value = in ? (in->*Read)(axisName) : 0.0f;
        return BlockReturn::OK;
    }
};

// The touch at the index of the field (0 when it is unset); an index with no
// touch is logged, which disables the block: programs check "Touch Count"
// first.
const platform::Touch* TouchAt(nyxBlock& self, Int_Value* touchNumber);

// One value of one touch of this frame.
template <class Holder, auto Read> class TouchBlock : public Holder {
public:
    using Super = Holder;
    Int_Value* touchNumber = nullptr;
    BlockReturn Run(BlockReturn) override {
        const platform::Touch* t = TouchAt(*this, touchNumber);
        if (!t) return BlockReturn::Error;
        Read(*t, this->value);
        return BlockReturn::OK;
    }
};

// The readings of a touch.
inline void Position(const platform::Touch& t, platform::Vector2& out) { out = t.position; }
inline void DeltaPosition(const platform::Touch& t, platform::Vector2& out) { out = t.deltaPosition; }
inline void DeltaTime(const platform::Touch& t, float& out) { out = t.deltaTime; }
inline void FingerId(const platform::Touch& t, int32_t& out) { out = t.fingerId; }
inline void TapCount(const platform::Touch& t, int32_t& out) { out = t.tapCount; }
// Began 1, moved 2, stationary 3, ended 4, cancelled 5; another phase
// leaves the value as it was.
void Phase(const platform::Touch& t, int32_t& out);

// The readings of the input state.
inline bool AnyKey(const platform::Input& in) { return in.anyKey(); }
inline bool AnyKeyDown(const platform::Input& in) { return in.anyKeyDown(); }
inline platform::Vector3 MousePosition(const platform::Input& in) {
    const platform::Vector2 p = in.mousePosition();
    return {p.x, p.y, 0};
}
inline std::string InputString(const platform::Input& in) { return in.inputString(); }
inline int32_t TouchCount(const platform::Input& in) { return in.touchCount(); }
inline platform::Vector3 Acceleration(const platform::Input& in) { return in.acceleration(); }
inline int32_t AccelerationEventCount(const platform::Input& in) {
    return static_cast<int32_t>(in.accelerationEvents().size());
}
inline int32_t DeviceOrientation(const platform::Input& in) { return in.deviceOrientation(); }

inline constexpr char kEventUnset[] = "The AccelerationEvent field should be set.";

// A value of the measurement record that `ev` yields.
template <class Holder, auto Read> class RecordReader : public Holder {
public:
    using Super = Holder;
    SystemObject_Value* ev = nullptr;
    void Created() override { RequireFields(*this, ev != nullptr, kEventUnset); }
    BlockReturn Run(BlockReturn) override {
        const platform::Variant v = ev->RunAndGetSystemObject();
        const auto* record = dynamic_cast<const AccelerationEventRecord*>(v.AsPlainRaw());
        if (!record) {
            this->Log(platform::LogType::Error,
                      "The AccelerationEvent field does not contain a valid AccelerationEvent object.");
            return BlockReturn::Error;
        }
        this->value = Read(*record);
        return BlockReturn::OK;
    }
};

inline platform::Vector3 RecordAcceleration(const AccelerationEventRecord& r) { return r.acceleration; }
inline float RecordDeltaTime(const AccelerationEventRecord& r) { return r.deltaTime; }

}  // namespace rawinput

// ---- keys ----

NYX_BLOCK(RawInputFamily, RawInput_GetKey_nyxBlock, rawinput::KeyBlock<&platform::Input::GetKey>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Key Held", BlockType::Condition, "Returns True while the key is held.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("key", &Self::key, rawinput::Label("Key", "Key", "The key to test.", "Held"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetKeyDown_nyxBlock, rawinput::KeyBlock<&platform::Input::GetKeyDown>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Key go Down", BlockType::Condition, "Returns True in the frame the key goes down.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("key", &Self::key, rawinput::Label("Key", "Key", "The key to test.", "go Down"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetKeyUp_nyxBlock, rawinput::KeyBlock<&platform::Input::GetKeyUp>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Key go Up", BlockType::Condition, "Returns True in the frame the key is released.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("key", &Self::key, rawinput::Label("Key", "Key", "The key to test.", "go Up"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_anyKey_nyxBlock, rawinput::Reading<Bool_Value, &rawinput::AnyKey>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Any key held", BlockType::Condition,
                              "Returns True while any key or mouse button is held.", &platform::TypeOf<bool>(),
                              "Return - Boolean"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_anyKeyDown_nyxBlock, rawinput::Reading<Bool_Value, &rawinput::AnyKeyDown>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Any key go down", BlockType::Condition,
                              "Returns True in the first frame any key or mouse button goes down.",
                              &platform::TypeOf<bool>(), "Return - Boolean"));
    }
};

// ---- virtual buttons and axes ----

NYX_BLOCK(RawInputFamily, RawInput_GetButton_nyxBlock, rawinput::ButtonBlock<&platform::Input::GetButton>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Button Held", BlockType::Condition,
                              "Returns True while the named button of the input configuration is held.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("buttonName", &Self::buttonName,
                   rawinput::NameLabel("Button Name", "The name of the button.", "Button Held"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetButtonDown_nyxBlock, rawinput::ButtonBlock<&platform::Input::GetButtonDown>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Button go Down", BlockType::Condition,
                              "Returns True in the frame the named button of the input configuration goes down.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("buttonName", &Self::buttonName,
                   rawinput::NameLabel("Button Name", "The name of the button.", "Button go Down"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetButtonUp_nyxBlock, rawinput::ButtonBlock<&platform::Input::GetButtonUp>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Button go Up", BlockType::Condition,
                              "Returns True in the frame the named button of the input configuration is released.",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("buttonName", &Self::buttonName,
                   rawinput::NameLabel("Button Name", "The name of the button.", "Button go Up"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetAxis_nyxBlock, rawinput::AxisBlock<&platform::Input::GetAxis>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Get Axis", BlockType::Variable,
                              "Returns the smoothed value of the named axis of the input configuration.",
                              &platform::TypeOf<float>(), "Return - Float"))
            .Field("axisName", &Self::axisName, rawinput::NameLabel("Axis Name", "The name of the axis.", "Axis"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetAxisRaw_nyxBlock, rawinput::AxisBlock<&platform::Input::GetAxisRaw>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Get Axis Raw", BlockType::Variable,
                              "Returns the value of the named axis of the input configuration without smoothing.",
                              &platform::TypeOf<float>(), "Return - Float"))
            .Field("axisName", &Self::axisName,
                   rawinput::NameLabel("Axis Name", "The name of the axis.", "Axis (raw)"));
    }
};

// ---- mouse and text ----

NYX_BLOCK(RawInputFamily, RawInput_GetMouseButton_nyxBlock,
          rawinput::MouseButtonBlock<&platform::Input::GetMouseButton>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Mouse Button Held", BlockType::Condition,
                              "Returns True while the mouse button is held (0 left, 1 right, 2 middle).",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("mb", &Self::mb, rawinput::Label("Mouse Button", "Button - Integer", "The mouse button.", "Held"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetMouseButtonDown_nyxBlock,
          rawinput::MouseButtonBlock<&platform::Input::GetMouseButtonDown>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Mouse Button go Down", BlockType::Condition,
                              "Returns True in the frame the mouse button goes down (0 left, 1 right, 2 middle).",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("mb", &Self::mb,
                   rawinput::Label("Mouse Button", "Button - Integer", "The mouse button.", "go Down"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_GetMouseButtonUp_nyxBlock,
          rawinput::MouseButtonBlock<&platform::Input::GetMouseButtonUp>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Mouse Button go Up", BlockType::Condition,
                              "Returns True in the frame the mouse button is released (0 left, 1 right, 2 middle).",
                              &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("mb", &Self::mb, rawinput::Label("Mouse Button", "Button - Integer", "The mouse button.", "go Up"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_mousePosition_nyxBlock,
          rawinput::Reading<Vector3_Value, &rawinput::MousePosition>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Mouse Position", BlockType::Variable,
                              "Returns the mouse position in pixels from the bottom-left corner of the screen; z "
                              "is 0.",
                              &platform::TypeOf<platform::Vector3>(), "Return - Vector3"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_mouseXY_nyxBlock, Float_Value) {
public:
    nyxAxisV2 axis = nyxAxisV2::X;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Mouse Position (XY)", BlockType::Variable,
                              "Returns the x or the y of the mouse position in pixels from the bottom-left corner "
                              "of the screen.",
                              &platform::TypeOf<float>(), "Return - Float"))
            .Field("axis", &Self::axis, rawinput::Label("Mouse", "Axis", "Which coordinate.", "position"));
    }
    BlockReturn Run(BlockReturn) override {
        const platform::Input* in = rawinput::InputService();
        const platform::Vector2 p = in ? in->mousePosition() : platform::Vector2();
        value = axis == nyxAxisV2::Y ? p.y : p.x;
        return BlockReturn::OK;
    }
};

NYX_BLOCK(RawInputFamily, RawInput_inputString_nyxBlock, rawinput::Reading<String_Value, &rawinput::InputString>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Input String", BlockType::Variable, "Returns the text typed in this frame.",
                              &platform::TypeOf<std::string>(), "Return - String"));
    }
};

// ---- touches ----

NYX_BLOCK(RawInputFamily, RawInput_touchCount_nyxBlock, rawinput::Reading<Int_Value, &rawinput::TouchCount>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Count", BlockType::Variable, "Returns the number of current touches.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchPosition_nyxBlock,
          rawinput::TouchBlock<Vector2_Value, &rawinput::Position>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Position", BlockType::Variable,
                              "Returns the position of the touch in pixels from the bottom-left corner of the "
                              "screen.",
                              &platform::TypeOf<platform::Vector2>(), "Return - Vector2"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchDeltaPosition_nyxBlock,
          rawinput::TouchBlock<Vector2_Value, &rawinput::DeltaPosition>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Delta Position", BlockType::Variable,
                              "Returns how far the touch moved since its last update.",
                              &platform::TypeOf<platform::Vector2>(), "Return - Vector2"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchDeltaTime_nyxBlock, rawinput::TouchBlock<Float_Value, &rawinput::DeltaTime>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Delta Time", BlockType::Variable,
                              "Returns the seconds since the last update of the touch.", &platform::TypeOf<float>(),
                              "Return - Float"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchFingerId_nyxBlock, rawinput::TouchBlock<Int_Value, &rawinput::FingerId>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Finger ID", BlockType::Variable,
                              "Returns the finger identifier of the touch, which stays the same from frame to "
                              "frame.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchTapCount_nyxBlock, rawinput::TouchBlock<Int_Value, &rawinput::TapCount>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Tap Count", BlockType::Variable, "Returns the tap count of the touch.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

NYX_BLOCK(RawInputFamily, RawInput_touchPhase_nyxBlock, rawinput::TouchBlock<Int_Value, &rawinput::Phase>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Touch Phase", BlockType::Variable,
                              "Returns the phase of the touch: 1 began, 2 moved, 3 stationary, 4 ended, 5 "
                              "cancelled.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("touchNumber", &Self::touchNumber, rawinput::TouchLabel());
    }
};

// ---- device ----

NYX_BLOCK(RawInputFamily, RawInput_Acceleration_nyxBlock, rawinput::Reading<Vector3_Value, &rawinput::Acceleration>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Acceleration", BlockType::Variable,
                              "Returns the last measured linear acceleration of the device.",
                              &platform::TypeOf<platform::Vector3>(), "Return - Vector3"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_AccelerationEventCount_nyxBlock,
          rawinput::Reading<Int_Value, &rawinput::AccelerationEventCount>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Acceleration Event Count", BlockType::Variable,
                              "Returns the number of accelerometer measurements of the last frame.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_AccelerationEvent_nyxBlock, SystemObject_Value) {
public:
    Int_Value* idxVal = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Acceleration Event", BlockType::Variable,
                              "Returns an accelerometer measurement of the last frame, by its index from 0.",
                              &platform::TypeOf<platform::Variant>(), "Return - SystemObject"))
            .Field("idxVal", &Self::idxVal,
                   FieldLabel("Acceleration Event", "Index - Integer", "The index of the measurement.", "0"));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(RawInputFamily, RawInput_AV_Acceleration_nyxBlock,
          rawinput::RecordReader<Vector3_Value, &rawinput::RecordAcceleration>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute a = rawinput::Menu("AccelerationEvent.Acceleration", BlockType::Variable,
                                             "Returns the acceleration of an accelerometer measurement.",
                                             &platform::TypeOf<platform::Vector3>(), "Return - Vector3");
        a.ShowName = "Acceleration";
        d.Menu(std::move(a))
            .Field("ev", &Self::ev,
                   rawinput::Label("of Acceleration Event", "AccelerationEvent - SystemObject",
                                   "The measurement, from an Acceleration Event block."));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_AV_deltaTime_nyxBlock,
          rawinput::RecordReader<Float_Value, &rawinput::RecordDeltaTime>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute a = rawinput::Menu("AccelerationEvent.deltatime", BlockType::Variable,
                                             "Returns the seconds between an accelerometer measurement and the one "
                                             "before it.",
                                             &platform::TypeOf<float>(), "Return - Float");
        a.ShowName = "Delta Time";
        d.Menu(std::move(a))
            .Field("ev", &Self::ev,
                   rawinput::Label("of Acceleration Event", "AccelerationEvent - SystemObject",
                                   "The measurement, from an Acceleration Event block."));
    }
};

NYX_BLOCK(RawInputFamily, RawInput_deviceOrientation_nyxBlock,
          rawinput::Reading<Int_Value, &rawinput::DeviceOrientation>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(rawinput::Menu("Device Orientation", BlockType::Condition,
                              "Returns the orientation of the device: 0 undetermined, 1 portrait, 2 portrait upside "
                              "down, 3 landscape left, 4 landscape right, 5 face up, 6 face down.",
                              &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

void registerRawInputBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
