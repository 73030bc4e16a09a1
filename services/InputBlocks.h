#pragma once
// The input blocks (menu "Input" / "Input (nyxGame)"): a named button held,
// gone down or gone up this frame, a named axis, and whether the interface
// used the pointer. The name is looked up once, when the program starts; a
// name that is not defined makes the block invalid.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Modules.h"
#include "services/InputDefinition.h"
#include "services/ServiceBlockShapes.h"
#include "services/nyxInput.h"

namespace nyxGame {

using InputName = std::shared_ptr<InputDefNameTextData>;

namespace detail {

inline constexpr BlockMenuGroup kInputMenu{"Input", "Input (nyxGame)"};
inline constexpr const char* kButtonDescription = "Ident of the button definition: category/name.";

// The name an input field holds; empty when none is set.
const std::string& InputNameOf(const InputName& name);
// The index of the named input; -1, logged as `undefined` and the name, when
// no definition has that name.
int32_t LookUpInput(nyxCirqKit::nyxBlock& block, const InputName& name, const char* undefined);
// The label of an input name field.
nyxCirqKit::nyxBlockFieldAttribute InputNameLabel(const char* label, const char* description);

}  // namespace detail

// A condition on one named button, read by Poll through the index found when
// the program starts.
template <bool (*Poll)(int32_t)> class ButtonBlock : public GlobalBlock<nyxCirqKit::Bool_Value> {
    NYX_CLASS(ButtonBlock, GlobalBlock<nyxCirqKit::Bool_Value>)
public:
    InputName button = std::make_shared<InputDefNameTextData>();
    int32_t KeyIdx = -1;

    void Created() override { SetupGameBlock(*this, !detail::InputNameOf(button).empty(), "Button Name must be set."); }
    void Initialise() override {
        value = false;
        KeyIdx = detail::LookUpInput(*this, button, "Button is not defined: ");
    }
    BlockReturn Run(BlockReturn) override {
        value = Poll(KeyIdx);
        return BlockReturn::OK;
    }
};

NYX_BLOCK_FAMILY(InputFamily, "nyxGame", nyxCommon::kGameModule)

NYX_BLOCK(InputFamily, nyxInput_ButtonDown_nyxBlock, ButtonBlock<&nyxInput::GetButtonDown>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kInputMenu("Button go Down", BlockType::Condition, 0, "True in the frame the button went down.",
                                  &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("button", &Self::button, detail::InputNameLabel("Button Name", detail::kButtonDescription))
            .Unlabelled("KeyIdx", &Self::KeyIdx)
            .Class()
            .NotSerialized();
    }
};

NYX_BLOCK(InputFamily, nyxInput_ButtonHeld_nyxBlock, ButtonBlock<&nyxInput::GetButton>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kInputMenu("Button Held", BlockType::Condition, 1, "True while the button is held.",
                                  &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("button", &Self::button, detail::InputNameLabel("Button Name", detail::kButtonDescription))
            .Unlabelled("KeyIdx", &Self::KeyIdx)
            .Class()
            .NotSerialized();
    }
};

NYX_BLOCK(InputFamily, nyxInput_ButtonUp_nyxBlock, ButtonBlock<&nyxInput::GetButtonUp>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kInputMenu("Button go Up", BlockType::Condition, 2,
                                  "True in the frame the button was released.", &platform::TypeOf<bool>(),
                                  "Return - Boolean"))
            .Field("button", &Self::button, detail::InputNameLabel("Button Name", detail::kButtonDescription))
            .Unlabelled("KeyIdx", &Self::KeyIdx)
            .Class()
            .NotSerialized();
    }
};

NYX_BLOCK(InputFamily, nyxInput_GetAxis_nyxBlock, GlobalBlock<nyxCirqKit::Float_Value>) {
public:
    InputName axis = std::make_shared<InputDefNameTextData>();
    int32_t AxisIdx = -1;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kInputMenu("Get Axis", BlockType::Variable, 3, "The value of the axis this frame.",
                                  &platform::TypeOf<float>(), "Return - Float"))
            .Field("axis", &Self::axis,
                   detail::InputNameLabel("Axis Name", "Ident of the axis definition: category/name."))
            .Unlabelled("AxisIdx", &Self::AxisIdx)
            .Class()
            .NotSerialized();
    }
    void Created() override { SetupGameBlock(*this, !detail::InputNameOf(axis).empty(), "Axis Name must be set."); }
    void Initialise() override {
        value = 0;
        AxisIdx = detail::LookUpInput(*this, axis, "Axis is not defined: ");
    }
    BlockReturn Run(BlockReturn) override {
        value = nyxInput::GetAxis(AxisIdx);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(InputFamily, nyxInput_MouseInputHandled_nyxBlock, GlobalReading<&nyxInput::MouseInputHandled>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kInputMenu("Mouse Button Handled", BlockType::Condition, 4,
                                  "True when the interface used the pointer in the last drawn frame.",
                                  &platform::TypeOf<bool>(), "Return - Boolean"));
    }
};

// Registers the input blocks and their field data.
void registerInputBlocks(platform::Registry& registry);

}  // namespace nyxGame
