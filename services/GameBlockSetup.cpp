/*
 * Prepares a block that depends on the global object.
 */
#include "services/GameBlockSetup.h"

#include "cirq/nyxBlock.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void SetupGameBlock(nyxCirqKit::nyxBlock& block, bool requiredSet, const char* missing) {
    GameGlobal::Create();
    // Must come before the logging below: a logged error makes the block invalid again.
    block.blockIsValid = true;
    if (!requiredSet) block.Log(platform::LogType::Error, missing ? missing : "");
}

}  // namespace nyxGame
