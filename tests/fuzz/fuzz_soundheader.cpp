// Sound file headers from arbitrary bytes: never read past the end, and an
// accepted header describes a playable format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    auto info = platform::ReadSoundFileInfo(std::span<const uint8_t>(data, size), error);
    if (!info) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (info->channels <= 0 || info->frequency <= 0 || info->frames < 0) std::abort();
    return 0;
}
