#pragma once
// The screen-settings blocks (menu "Render" / "Screen (nyxGame)"): step
// through the supported resolutions, show and apply the choice, and store it
// with the full-screen flag and quality level; and the pause blocks (menu
// "Flow" / "System") that set and read the game-wide pause flag.

#include <cstdint>
#include <string>

#include "foundation/Modules.h"
#include "services/ServiceBlockShapes.h"

namespace nyxGame {

namespace detail {
inline constexpr BlockMenuGroup kScreenMenu{"Render", "Screen (nyxGame)"};
}  // namespace detail

NYX_BLOCK_FAMILY(DisplayFamily, "nyxGame", nyxCommon::kGameModule)

NYX_BLOCK(DisplayFamily, ApplyResolution_nyxBlock, GlobalAction<&GameGlobal::ApplySelectedResolution>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kScreenMenu("Apply Resolution", BlockType::Action, 0,
                                   "Switch the screen to the selected resolution, keeping the full-screen mode."));
    }
};

NYX_BLOCK(DisplayFamily, ChangeResolution_nyxBlock, GlobalBlock<>) {
public:
    enum class Do : int32_t { Increase = 0, Decrease = 1 };
    Do mode = Do::Increase;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kScreenMenu("Change Resolution", BlockType::Action, 1,
                                   "Select the next larger or smaller supported resolution. Nothing is applied."))
            .Field("mode", &Self::mode, FieldLabel("Do", "Mode", "Increase or Decrease."));
    }
    BlockReturn Run(BlockReturn) override {
        if (GameGlobal* g = Global()) g->ChangeSelectedResolution(mode == Do::Increase);
        return BlockReturn::OK;
    }
};

// The chosen resolution as width, "x", height.
NYX_BLOCK(DisplayFamily, SelectedResolution_nyxBlock, GlobalBlock<nyxCirqKit::String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kScreenMenu("Selected Resolution", BlockType::Variable, 2,
                                   "The selected resolution as width x height, for example 1280x720.",
                                   &platform::TypeOf<std::string>(), "Return - String"));
    }
    BlockReturn Run(BlockReturn) override {
        GameGlobal* g = Global();
        value = g ? g->GetSelectedResolution() : std::string();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(DisplayFamily, SaveScreenSettings_nyxBlock, GlobalAction<&GameGlobal::SafeGFXSettings>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kScreenMenu("Save GFX Settings", BlockType::Action, 3,
                                   "Store the selected resolution, the full-screen mode and the graphics quality in "
                                   "the active profile."));
    }
};

// The pause flag is static: it is set even before the global object exists.
NYX_BLOCK(DisplayFamily, nyxGame_Pause_nyxBlock, GlobalBlock<>) {
public:
    enum class State : int32_t { Pause = 0, Continue = 1 };
    State state = State::Pause;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Flow", "System", "(un)Pause Game", BlockType::Action, 20,
                         "Pause or continue the game. Movement, thinking and skills stop while paused; block "
                         "programs go on."))
            .Field("state", &Self::state, FieldLabel("State", "State", "Pause or Continue."));
    }
    BlockReturn Run(BlockReturn) override {
        GameGlobal::Paused = state == State::Pause;
        return BlockReturn::OK;
    }
};

NYX_BLOCK(DisplayFamily, nyxGame_IsPaused_nyxBlock, GlobalReading<&GameGlobal::Paused>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Flow", "System", "Game is Paused", BlockType::Condition, 21,
                         "Return True while the game is paused.", &platform::TypeOf<bool>(), "Return - Boolean"));
    }
};

// Registers the screen-settings and pause blocks and their enumerations.
void registerDisplayBlocks(platform::Registry& registry);

}  // namespace nyxGame
