#pragma once
// The input blocks (menu "Input" / "Input (nyxGame)"): a named button held,
// gone down or gone up this frame, a named axis, and whether the interface
// used the pointer. The name is looked up once, when the program starts; a
// name that is not defined makes the block invalid.

#include <cstdint>
#include <memory>

#include "cirq/ValueHolders.h"
#include "services/InputDefinition.h"

namespace platform {
class Registry;
}

namespace nyxGame {

using InputName = std::shared_ptr<InputDefNameTextData>;

class nyxInput_ButtonDown_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(nyxInput_ButtonDown_nyxBlock, nyxCirqKit::Bool_Value)
public:
    InputName button = std::make_shared<InputDefNameTextData>();
    int32_t KeyIdx = -1;
    void Created() override;
    void Initialise() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxInput_ButtonHeld_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(nyxInput_ButtonHeld_nyxBlock, nyxCirqKit::Bool_Value)
public:
    InputName button = std::make_shared<InputDefNameTextData>();
    int32_t KeyIdx = -1;
    void Created() override;
    void Initialise() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxInput_ButtonUp_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(nyxInput_ButtonUp_nyxBlock, nyxCirqKit::Bool_Value)
public:
    InputName button = std::make_shared<InputDefNameTextData>();
    int32_t KeyIdx = -1;
    void Created() override;
    void Initialise() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxInput_GetAxis_nyxBlock : public nyxCirqKit::Float_Value {
    NYX_CLASS(nyxInput_GetAxis_nyxBlock, nyxCirqKit::Float_Value)
public:
    InputName axis = std::make_shared<InputDefNameTextData>();
    int32_t AxisIdx = -1;
    void Created() override;
    void Initialise() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxInput_MouseInputHandled_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(nyxInput_MouseInputHandled_nyxBlock, nyxCirqKit::Bool_Value)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

// Registers the input blocks and their field data.
void registerInputBlocks(platform::Registry& registry);

}  // namespace nyxGame
