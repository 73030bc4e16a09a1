#pragma once
// The screen-settings blocks (menu "Render" / "Screen (nyxGame)"): step
// through the supported resolutions, show and apply the choice, and store it
// with the full-screen flag and quality level; and the pause blocks (menu
// "Flow" / "System") that set and read the game-wide pause flag.

#include <cstdint>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class ApplyResolution_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ApplyResolution_nyxBlock, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class ChangeResolution_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ChangeResolution_nyxBlock, nyxCirqKit::nyxBlock)
public:
    enum class Do : int32_t { Increase = 0, Decrease = 1 };
    Do mode = Do::Increase;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

// The chosen resolution as width, "x", height.
class SelectedResolution_nyxBlock : public nyxCirqKit::String_Value {
    NYX_CLASS(SelectedResolution_nyxBlock, nyxCirqKit::String_Value)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class SaveScreenSettings_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(SaveScreenSettings_nyxBlock, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_Pause_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Pause_nyxBlock, nyxCirqKit::nyxBlock)
public:
    enum class State : int32_t { Pause = 0, Continue = 1 };
    State state = State::Pause;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_IsPaused_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(nyxGame_IsPaused_nyxBlock, nyxCirqKit::Bool_Value)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

// Registers the screen-settings and pause blocks and their enumerations.
void registerDisplayBlocks(platform::Registry& registry);

}  // namespace nyxGame
