#include "services/InputBlocks.h"

#include <string>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"
#include "services/nyxInput.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;
using platform::LogType;

namespace {

const std::string& NameOf(const InputName& n) {
    static const std::string none;
    return n ? n->name : none;
}

void CheckNameSet(nyxBlock& b, const InputName& n, const char* missing) {
    SetupGameBlock(b, !NameOf(n).empty(), missing);
}

int32_t LookUp(nyxBlock& b, const InputName& n, const char* undefined) {
    const int32_t idx = nyxInput::GetInputIdx(NameOf(n));
    if (idx == -1) b.Log(LogType::Error, undefined + NameOf(n));
    return idx;
}

constexpr const char* kButtonMissing = "Button Name must be set.";
constexpr const char* kButtonUndefined = "Button is not defined: ";

}  // namespace

void nyxInput_ButtonDown_nyxBlock::Created() { CheckNameSet(*this, button, kButtonMissing); }
void nyxInput_ButtonDown_nyxBlock::Initialise() {
    value = false;
    KeyIdx = LookUp(*this, button, kButtonUndefined);
}
BlockReturn nyxInput_ButtonDown_nyxBlock::Run(BlockReturn) {
    value = nyxInput::GetButtonDown(KeyIdx);
    return BlockReturn::OK;
}

void nyxInput_ButtonHeld_nyxBlock::Created() { CheckNameSet(*this, button, kButtonMissing); }
void nyxInput_ButtonHeld_nyxBlock::Initialise() {
    value = false;
    KeyIdx = LookUp(*this, button, kButtonUndefined);
}
BlockReturn nyxInput_ButtonHeld_nyxBlock::Run(BlockReturn) {
    value = nyxInput::GetButton(KeyIdx);
    return BlockReturn::OK;
}

void nyxInput_ButtonUp_nyxBlock::Created() { CheckNameSet(*this, button, kButtonMissing); }
void nyxInput_ButtonUp_nyxBlock::Initialise() {
    value = false;
    KeyIdx = LookUp(*this, button, kButtonUndefined);
}
BlockReturn nyxInput_ButtonUp_nyxBlock::Run(BlockReturn) {
    value = nyxInput::GetButtonUp(KeyIdx);
    return BlockReturn::OK;
}

void nyxInput_GetAxis_nyxBlock::Created() { CheckNameSet(*this, axis, "Axis Name must be set."); }
void nyxInput_GetAxis_nyxBlock::Initialise() {
    value = 0;
    AxisIdx = LookUp(*this, axis, "Axis is not defined: ");
}
BlockReturn nyxInput_GetAxis_nyxBlock::Run(BlockReturn) {
    value = nyxInput::GetAxis(AxisIdx);
    return BlockReturn::OK;
}

void nyxInput_MouseInputHandled_nyxBlock::Created() { SetupGameBlock(*this); }
BlockReturn nyxInput_MouseInputHandled_nyxBlock::Run(BlockReturn) {
    value = nyxInput::MouseInputHandled;
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockType;

constexpr nyxCirqKit::BlockMenuGroup Attr{"Input", "Input (nyxGame)"};

nyxCirqKit::nyxBlockFieldAttribute NameLabel(const char* label, const char* description) {
    return nyxCirqKit::FieldLabel(label, "Input Name - String", description, "-none-");
}

constexpr const char* kButtonDescription = "Ident of the button definition: category/name.";

}  // namespace

void registerInputBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;

    r.Class<InputDefNameTextData>("nyxGame.InputDefNameTextData", M)
        .Field("name", &InputDefNameTextData::name)
        .CloneByCopy();

    r.Class<nyxInput_ButtonDown_nyxBlock>("nyxGame.nyxInput_ButtonDown_nyxBlock", M)
        .Attribute(Attr("Button go Down", BlockType::Condition, 0, "True in the frame the button went down.",
                        &TypeOf<bool>(), "Return - Boolean"))
        .Field("button", &nyxInput_ButtonDown_nyxBlock::button)
        .FieldAttribute(NameLabel("Button Name", kButtonDescription))
        .Field("KeyIdx", &nyxInput_ButtonDown_nyxBlock::KeyIdx)
        .NotSerialized();
    r.Class<nyxInput_ButtonHeld_nyxBlock>("nyxGame.nyxInput_ButtonHeld_nyxBlock", M)
        .Attribute(Attr("Button Held", BlockType::Condition, 1, "True while the button is held.", &TypeOf<bool>(),
                        "Return - Boolean"))
        .Field("button", &nyxInput_ButtonHeld_nyxBlock::button)
        .FieldAttribute(NameLabel("Button Name", kButtonDescription))
        .Field("KeyIdx", &nyxInput_ButtonHeld_nyxBlock::KeyIdx)
        .NotSerialized();
    r.Class<nyxInput_ButtonUp_nyxBlock>("nyxGame.nyxInput_ButtonUp_nyxBlock", M)
        .Attribute(Attr("Button go Up", BlockType::Condition, 2, "True in the frame the button was released.",
                        &TypeOf<bool>(), "Return - Boolean"))
        .Field("button", &nyxInput_ButtonUp_nyxBlock::button)
        .FieldAttribute(NameLabel("Button Name", kButtonDescription))
        .Field("KeyIdx", &nyxInput_ButtonUp_nyxBlock::KeyIdx)
        .NotSerialized();
    r.Class<nyxInput_GetAxis_nyxBlock>("nyxGame.nyxInput_GetAxis_nyxBlock", M)
        .Attribute(Attr("Get Axis", BlockType::Variable, 3, "The value of the axis this frame.",
                        &TypeOf<float>(), "Return - Float"))
        .Field("axis", &nyxInput_GetAxis_nyxBlock::axis)
        .FieldAttribute(NameLabel("Axis Name", "Ident of the axis definition: category/name."))
        .Field("AxisIdx", &nyxInput_GetAxis_nyxBlock::AxisIdx)
        .NotSerialized();
    r.Class<nyxInput_MouseInputHandled_nyxBlock>("nyxGame.nyxInput_MouseInputHandled_nyxBlock", M)
        .Attribute(Attr("Mouse Button Handled", BlockType::Condition, 4,
                        "True when the interface used the pointer in the last drawn frame.", &TypeOf<bool>(),
                        "Return - Boolean"));
}

}  // namespace nyxGame
