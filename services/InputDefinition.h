#pragma once
// The authored input definitions: named buttons and axes, each with any
// number of bindings to keys, mouse buttons, mouse axes, gamepad buttons and
// gamepad axes. Designers fill an InputDefAsset; nyxInput takes copies of the
// active definitions at start-up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace nyxGame {

class InputBind : public platform::Reflected {
    NYX_CLASS(InputBind, platform::Reflected)
public:
    enum class Device : int32_t { KeyMouse = 0, Gamepad = 1 };
    enum class MouseAxis : int32_t { None = -1, MouseX = 0, MouseY = 1, ScrollWheel = 2 };
    enum class AxisSide : int32_t { Positive = 0, Negative = 1 };
    enum class GamepadAxis : int32_t {
        None = -1,
        Axis1 = 0,
        Axis2 = 1,
        Axis3 = 2,
        Axis4 = 3,
        Axis5 = 4,
        Axis6 = 5,
        Axis7 = 6,
        Axis8 = 7,
        Axis9 = 8,
        Axis10 = 9,
    };

    Device device = Device::KeyMouse;
    platform::KeyCode keyMod = platform::KeyCode::None;  // must be held for the binding to count
    platform::KeyCode key1 = platform::KeyCode::None;    // the button; for axes the positive key
    platform::KeyCode key2 = platform::KeyCode::None;    // for axes the negative key
    MouseAxis mouseAxis = MouseAxis::None;
    bool keyMouseInvert = false;
    AxisSide mouseAxisSide = AxisSide::Positive;          // side of the mouse axis that presses the button
    GamepadAxis gamepadAxisMod = GamepadAxis::None;       // must be pushed for the binding to count
    GamepadAxis gamepadAxis = GamepadAxis::None;
    bool gamepadInvert = false;
    AxisSide gamepadAxisModSide = AxisSide::Positive;
    AxisSide gamepadAxisSide = AxisSide::Positive;

    // Every field but the device back to its default.
    void Reset();
    std::shared_ptr<InputBind> Copy() const;
    void CopyTo(InputBind& d) const;
};

class InputDefinition : public platform::Reflected {
    NYX_CLASS(InputDefinition, platform::Reflected)
public:
    enum class InputType : int32_t { Button = 0, Axis = 1 };

    InputType type = InputType::Button;
    bool active = true;
    std::string category;
    std::string name;
    std::string screenName1;  // shown to the player: the button, or the positive direction
    std::string screenName2;  // the negative direction
    std::vector<std::shared_ptr<InputBind>> binds;

    // category + "/" + name, built on first use and then kept.
    const std::string& ident() const;
    // Same values and a copy of every binding; the ident is built afresh.
    std::shared_ptr<InputDefinition> Copy() const;

private:
    mutable std::string _ident;  // empty until built: a built ident always holds the "/"
};

class InputDefAsset : public platform::Asset {
    NYX_CLASS(InputDefAsset, platform::Asset)
public:
    std::vector<std::shared_ptr<InputDefinition>> inputDefs;
};

// Block field data naming a definition by its ident.
class InputDefNameTextData : public platform::Reflected {
    NYX_CLASS(InputDefNameTextData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? "-none-" : name; }
    std::shared_ptr<InputDefNameTextData> Copy() const {
        auto c = std::make_shared<InputDefNameTextData>();
        c->name = name;
        return c;
    }
};

}  // namespace nyxGame
