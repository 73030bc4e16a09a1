#pragma once
// Every key a saved slot holds under its main key (profile, ".", slot):
//   - its own keys: the scene, the date and time, the key list and the
//     global variables;
//   - each key the key list names: what modules wrote through the key store;
//   - one create-load list per scene.
// Saving writes them (the pending store's flush names the list keys through
// here), loading reads them, and deleting and copying a slot walk Of(), so
// neither can miss a key the save wrote. Keys that listeners write for a slot
// (the player roster, the factions) are their owners' families; the delete
// and copy listeners walk those.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/KeyFamily.h"

namespace nyxGame {

class LoadSaveProviderBase;

class SlotKeys {
public:
    // The slot's own keys.
    enum Own : std::size_t { kScene, kDateTime, kKeyList, kGlobalVars };

    static std::string OwnKey(std::string_view mainKey, Own key);
    // A key of the key list: the main key, ".", the relative key.
    static std::string ListedKey(std::string_view mainKey, std::string_view relativeKey);
    // The create-load list of the scene (its build index).
    static std::string CreateLoadList(std::string_view mainKey, int32_t scene);

    // One key of a slot as stored now: what follows the main key, and what
    // copying the slot does with it.
    struct Entry {
        std::string suffix;
        KeyCopy copy;
    };
    // Every key of the slot: its own keys, the keys its key list names, and
    // the create-load list of every scene of the content.
    static std::vector<Entry> Of(LoadSaveProviderBase& provider, std::string_view mainKey);

    // Deletes every key of the slot.
    static void Delete(LoadSaveProviderBase& provider, std::string_view mainKey);
    // Copies every key of the source slot into the target slot, each by its rule.
    static void Copy(LoadSaveProviderBase& provider, std::string_view from, std::string_view to);
    // Counts every deletion and copy of a slot in this process: what the key
    // store flushed before one no longer tells what the provider holds.
    static uint64_t Changes();
};

}  // namespace nyxGame
