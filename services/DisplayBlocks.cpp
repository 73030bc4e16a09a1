#include "services/DisplayBlocks.h"

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;

namespace {

GameGlobal* Global() { return GameGlobal::Instance.Get(); }

}  // namespace

void ApplyResolution_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn ApplyResolution_nyxBlock::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->ApplySelectedResolution();
    return BlockReturn::OK;
}

void ChangeResolution_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn ChangeResolution_nyxBlock::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->ChangeSelectedResolution(mode == Do::Increase);
    return BlockReturn::OK;
}

void SelectedResolution_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn SelectedResolution_nyxBlock::Run(BlockReturn) {
    GameGlobal* g = Global();
    value = g ? g->GetSelectedResolution() : std::string();
    return BlockReturn::OK;
}

void SaveScreenSettings_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn SaveScreenSettings_nyxBlock::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->SafeGFXSettings();
    return BlockReturn::OK;
}

// The pause flag is static: it is set even before the global object exists.
void nyxGame_Pause_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn nyxGame_Pause_nyxBlock::Run(BlockReturn) {
    GameGlobal::Paused = state == State::Pause;
    return BlockReturn::OK;
}

void nyxGame_IsPaused_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn nyxGame_IsPaused_nyxBlock::Run(BlockReturn) {
    value = GameGlobal::Paused;
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockMenu;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Screen{"Render", "Screen (nyxGame)"};

}  // namespace

void registerDisplayBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;

    r.Enum<ChangeResolution_nyxBlock::Do>("nyxGame.ChangeResolution_nyxBlock.Do", M,
                                          {{"Increase", 0}, {"Decrease", 1}});
    r.Enum<nyxGame_Pause_nyxBlock::State>("nyxGame.nyxGame_Pause_nyxBlock.State", M, {{"Pause", 0}, {"Continue", 1}});

    r.Class<ApplyResolution_nyxBlock>("nyxGame.ApplyResolution_nyxBlock", M)
        .Attribute(Screen("Apply Resolution", BlockType::Action, 0,
                          "Switch the screen to the selected resolution, keeping the full-screen mode."));
    r.Class<ChangeResolution_nyxBlock>("nyxGame.ChangeResolution_nyxBlock", M)
        .Attribute(Screen("Change Resolution", BlockType::Action, 1,
                          "Select the next larger or smaller supported resolution. Nothing is applied."))
        .Field("mode", &ChangeResolution_nyxBlock::mode)
        .FieldAttribute(FieldLabel("Do", "Mode", "Increase or Decrease."));
    r.Class<SelectedResolution_nyxBlock>("nyxGame.SelectedResolution_nyxBlock", M)
        .Attribute(Screen("Selected Resolution", BlockType::Variable, 2,
                          "The selected resolution as width x height, for example 1280x720.",
                          &TypeOf<std::string>(), "Return - String"));
    r.Class<SaveScreenSettings_nyxBlock>("nyxGame.SaveScreenSettings_nyxBlock", M)
        .Attribute(Screen("Save GFX Settings", BlockType::Action, 3,
                          "Store the selected resolution, the full-screen mode and the graphics quality in the "
                          "active profile."));

    r.Class<nyxGame_Pause_nyxBlock>("nyxGame.nyxGame_Pause_nyxBlock", M)
        .Attribute(BlockMenu("Flow", "System", "(un)Pause Game", BlockType::Action, 20,
                             "Pause or continue the game. Movement, thinking and skills stop while paused; block "
                             "programs go on."))
        .Field("state", &nyxGame_Pause_nyxBlock::state)
        .FieldAttribute(FieldLabel("State", "State", "Pause or Continue."));
    r.Class<nyxGame_IsPaused_nyxBlock>("nyxGame.nyxGame_IsPaused_nyxBlock", M)
        .Attribute(BlockMenu("Flow", "System", "Game is Paused", BlockType::Condition, 21,
                             "Return True while the game is paused.", &TypeOf<bool>(), "Return - Boolean"));
}

}  // namespace nyxGame
