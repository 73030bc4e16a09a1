// The sealed file's entry reader on arbitrary bytes: never reads past the
// end, and what it takes it writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/crypto/SealedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto entries = platform::SealedFile::DecodeEntries(bytes);
    if (entries && platform::SealedFile::EncodeEntries(*entries) != bytes) std::abort();
    return 0;
}
