/*
 * Registers the screen and pause blocks. The numbers given for each enumeration must equal those
 * in the block's class.
 */
#include "services/DisplayBlocks.h"

namespace nyxGame {

void registerDisplayBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    r.Enum<ChangeResolution_nyxBlock::Do>("nyxGame.ChangeResolution_nyxBlock.Do", M,
                                          {{"Increase", 0}, {"Decrease", 1}});
    r.Enum<nyxGame_Pause_nyxBlock::State>("nyxGame.nyxGame_Pause_nyxBlock.State", M, {{"Pause", 0}, {"Continue", 1}});
    NYX_REGISTER_BLOCKS(DisplayFamily, r);
}

}  // namespace nyxGame
