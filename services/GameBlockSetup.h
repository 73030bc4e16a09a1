#pragma once
// The creation step shared by the blocks that work through the global object.

namespace nyxCirqKit {
class nyxBlock;
}

namespace nyxGame {

// Makes sure the global object will exist and marks the block valid; a
// required field that is missing (requiredSet false) logs `missing` as the
// block's error, which makes it invalid.
void SetupGameBlock(nyxCirqKit::nyxBlock& block, bool requiredSet = true, const char* missing = nullptr);

}  // namespace nyxGame
