/*
 * Registers the blocks that the header adds to AudioFamily.
 */
#include "services/AudioBlocks.h"

namespace nyxGame {

void registerAudioBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(AudioFamily, r); }

}  // namespace nyxGame
