// The strings-table reader on arbitrary bytes: never crashes, never throws,
// gives a table or says why not, and keeps only entries it could read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/LanguagesAsset.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto table = nyxCommon::ReadStringsAsset(text, "strings.json", problems);
    if (!table) {
        if (problems.empty()) std::abort();
        return 0;
    }
    for (const auto& entry : table->strings) {
        if (!entry) std::abort();
    }
    for (const std::string& p : problems) {
        if (p.rfind("strings.json: ", 0) != 0) std::abort();
    }
    return 0;
}
