#pragma once
#include <cstdint>

namespace nyxCirqKit {

// The result of running a block.
enum class BlockReturn : int32_t {
    OK = 0,        // done, nothing to report
    True = 1,      // a condition block held
    False = 2,     // a condition block did not hold
    Break = 3,     // leave the innermost loop
    Continue = 4,  // next round of the innermost loop
    Exit = 5,      // stop the whole event
    Error = 6,     // the block failed
};

}  // namespace nyxCirqKit
