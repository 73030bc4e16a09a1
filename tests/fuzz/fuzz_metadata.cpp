// Decode of arbitrary text: never crashes, never throws, and what decodes
// encodes to a text that decodes again to the same name and kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/nyxMetaData.h"
#include "platform/core/Log.h"

using nyxCommon::nyxMetaData;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto entry = nyxMetaData::Decode(text);
    if (!entry) return 0;

    // These only receive results that are thrown away. Each conversion is tried whatever kind the
    // entry has, so mismatched kinds are exercised too.
    bool b;
    int32_t i;
    float f;
    platform::Rect r;
    platform::Color c;
    platform::Vector2 v2;
    platform::Vector3 v3;
    (void)entry->TryGetBool(b);
    (void)entry->TryGetInt(i);
    (void)entry->TryGetFloat(f);
    (void)entry->TryGetRect(r);
    (void)entry->TryGetColor(c);
    (void)entry->TryGetVector2(v2);
    (void)entry->TryGetVector3(v3);
    (void)entry->ToString();
    (void)entry->GetValue();
    auto copy = entry->Copy();

    auto encoded = nyxMetaData::Encode(*entry);
    if (!encoded) {
        // Only these two kinds may fail to encode; a failure for any other decoded kind aborts.
        if (entry->dataType != nyxMetaData::DataType::WorldObject &&
            entry->dataType != nyxMetaData::DataType::AssetObject) {
            std::abort();
        }
        return 0;
    }
    auto again = nyxMetaData::Decode(*encoded);
    // Only name and kind are compared after the round trip, not the value.
    if (!again || again->name != entry->name || again->dataType != entry->dataType) std::abort();
    // Both sides are optional, so a copy that fails to encode aborts just like one that encodes to
    // different text.
    if (nyxMetaData::Encode(*copy) != encoded) std::abort();
    return 0;
}
