// Parse of arbitrary identifier text: never crashes, and the text after any
// use is either empty or the 32-digit lower-case form of the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/UniqueID.h"
#include "platform/core/Log.h"

using nyxCommon::UniqueID;

namespace {

bool IsNormalForm(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto parsed = std::make_shared<UniqueID>(text);
    const std::string& after = parsed->savedIdent;
    if (!after.empty() && !IsNormalForm(after)) std::abort();

    // The same text as an asset stores it, parsed lazily.
    auto stored = std::make_shared<UniqueID>();
    stored->savedIdent = std::string(text);
    bool empty = stored->IsEmpty();
    if (!stored->savedIdent.empty() && !IsNormalForm(stored->savedIdent)) std::abort();
    if (!text.empty() && !(stored == parsed)) std::abort();
    if (empty != parsed->IsEmpty() && !text.empty()) std::abort();

    // The normal form parses back to the same value.
    std::string key = stored->KeyText();
    if (!key.empty()) {
        if (!IsNormalForm(key)) std::abort();
        if (!(std::make_shared<UniqueID>(key) == stored)) std::abort();
    }
    auto copy = stored->Copy();
    if (!(copy == stored) || copy->GetHashCode() != stored->GetHashCode()) std::abort();
    return 0;
}
