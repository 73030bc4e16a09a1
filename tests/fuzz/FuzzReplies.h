#pragma once
// What every game-server reply fuzz target checks: the reader never crashes,
// and a reply it does not take leaves the target exactly as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/ServerProtocol.h"
#include "platform/core/Log.h"

namespace fuzzreplies {

inline std::string_view Text(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Require(bool ok) {
    if (!ok) std::abort();
}

inline bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace fuzzreplies
