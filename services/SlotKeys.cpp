/*
 * Builds the text keys of a saved slot and walks them to delete or copy it. Of reads the stored
 * key list and gives suffixes without the main key, so Copy can put the same suffix behind two
 * different main keys.
 */
#include "services/SlotKeys.h"

#include <atomic>

#include "foundation/nyxUtil.h"
#include "platform/core/NumberText.h"
#include "services/LoadSaveLists.h"
#include "services/LoadSaveProviderBase.h"

namespace nyxGame {

namespace {

// The slot's own keys, by SlotKeys::Own. The scene and the date are written
// by the save that follows a copy; the key list and the global variables are
// stored on a copy even when the source has none.
constexpr FamilyKey kOwnKeys[] = {
    {".scene", KeyCopy::No},
    {".dt", KeyCopy::No},
    {".keys", KeyCopy::Text},
    {".gvar", KeyCopy::Text},
};
constexpr std::string_view kCreateLoadList = ".clk";

std::atomic<uint64_t> slotChanges{0};

}  // namespace

// The enumerator is the index into kOwnKeys, so the table and Own must keep the same order.
std::string SlotKeys::OwnKey(std::string_view mainKey, Own key) { return FamilyKeyOf(mainKey, kOwnKeys[key]); }

std::string SlotKeys::ListedKey(std::string_view mainKey, std::string_view relativeKey) {
    std::string key(mainKey);
    key.push_back('.');
    key += relativeKey;
    return key;
}

std::string SlotKeys::CreateLoadList(std::string_view mainKey, int32_t scene) {
    std::string key(mainKey);
    key += kCreateLoadList;
    key += platform::FormatInt(scene);
    return key;
}

std::vector<SlotKeys::Entry> SlotKeys::Of(LoadSaveProviderBase& provider, std::string_view mainKey) {
    std::vector<Entry> out;
    for (const FamilyKey& key : kOwnKeys) out.push_back({std::string(key.suffix), key.copy});
    const std::string list = provider.GetString(OwnKey(mainKey, kKeyList), "");
    for (std::string_view e : ListEntries(list)) {
        // An empty entry would give the bare suffix ".", so it is dropped.
        if (!e.empty()) out.push_back({"." + std::string(e), KeyCopy::IfStored});
    }
    const int32_t scenes = nyxCommon::nyxUtil::levelCount();
    // Three scenes add .clk0, .clk1 and .clk2; with no scenes nothing is added.
    for (int32_t n = 0; n < scenes; ++n) {
        out.push_back({std::string(kCreateLoadList) + platform::FormatInt(n), KeyCopy::IfStored});
    }
    return out;
}

uint64_t SlotKeys::Changes() { return slotChanges.load(); }

void SlotKeys::Delete(LoadSaveProviderBase& provider, std::string_view mainKey) {
    ++slotChanges;
    const std::string prefix(mainKey);
    // Of returns a finished vector before the first deletion, so removing the key list midway
    // cannot shorten the walk.
    for (const Entry& e : Of(provider, mainKey)) provider.DeleteKey(prefix + e.suffix);
}

void SlotKeys::Copy(LoadSaveProviderBase& provider, std::string_view from, std::string_view to) {
    // Counted before any key is written, so the number marks a copy begun, not one completed.
    ++slotChanges;
    const std::string source(from);
    const std::string target(to);
    for (const Entry& e : Of(provider, from)) CopyKey(provider, source + e.suffix, target + e.suffix, e.copy);
}

}  // namespace nyxGame
