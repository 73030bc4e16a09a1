#pragma once
// The pending writes of the key store: typed values under relative keys,
// queued deletions and create-load changes, kept in memory until the next
// save flushes them under the active slot's main key.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "services/LoadSaveLists.h"
#include "services/PendingTable.h"

namespace nyxGame {

class LoadSaveProviderBase;

class LoadSaveTempKeyStore {
public:
    // Each table is read like a map from relative key to value.
    template <class V> using KeyTable = PendingTable<V>;

    // The eight tables are independent: one key may be pending in several.
    KeyTable<bool> boolKeys;
    KeyTable<int32_t> intKeys;
    KeyTable<float> floatKeys;
    KeyTable<std::string> stringKeys;
    KeyTable<platform::Vector2> vector2Keys;
    KeyTable<platform::Vector3> vector3Keys;
    KeyTable<platform::Vector4> vector4Keys;
    KeyTable<platform::Rect> rectKeys;
    // Deletions queued for the next flush, each key once.
    std::set<std::string, std::less<>> deleteKeys;
    // Create-load entries to add and to remove at the next flush, by scene build index.
    std::map<int32_t, std::vector<std::string>> createLoadKeys;
    std::map<int32_t, std::vector<std::string>> createLoadKeys_deleted;

    // A write cancels a queued deletion of the key and replaces a pending
    // value of the same type; the other tables are not touched.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void SetVector2(std::string_view key, platform::Vector2 value);
    void SetVector3(std::string_view key, platform::Vector3 value);
    void SetVector4(std::string_view key, platform::Vector4 value);
    void SetRect(std::string_view key, platform::Rect value);
    // Queues the deletion and drops the key from all eight tables.
    void DeleteKey(std::string_view key);
    bool IsDeletePending(std::string_view key) const { return deleteKeys.find(key) != deleteKeys.end(); }

    // Pending create-load changes of one scene: an addition cancels a pending
    // removal of the same entry and the other way round.
    void AddCreateLoadKey(int32_t level, std::string_view entry);
    void RemoveCreateLoadKey(int32_t level, std::string_view entry);
    // The stored create-load list of a scene with this scene's pending
    // additions appended (when not held) and its pending removals taken out.
    std::string GetMergedCreateLoadKeys(int32_t level, std::string_view keys) const;
    // The slot key list with the key appended when the list does not hold it.
    static std::string CheckExistingKeys(std::string_view existingKeys, std::string_view key);

    // The flush: lists every pending key in mainKey + ".keys", writes the
    // values under mainKey + "." + key (table by table, so for a key pending
    // in several tables the last table's text stays), deletes the queued
    // keys, merges the create-load changes into mainKey + ".clk" + scene, and
    // empties the store. It does not call the provider's Save.
    void PersistData(std::string_view mainKey, LoadSaveProviderBase& provider);
    void ClearData();
    bool IsEmpty() const;

    // The pending values belong to the game of the profile they were written
    // under. The profile change calls this with the new active profile; when
    // it differs from the store's, the unsaved values of the old profile are
    // dropped, so they can never be flushed into another profile's slot.
    void SetProfile(int32_t profileIdx);
    int32_t profile() const { return profileIdx_; }

private:
    // The slot key list as the last flush left it in the provider, with its
    // entries by hash, so a flush appends only keys it does not hold and
    // writes the list only then. Trusted while the provider still holds
    // exactly this text for the same slot of the same storage.
    struct ListedKeys {
        const LoadSaveProviderBase* provider = nullptr;
        uint64_t storage = 0;
        uint64_t slotChanges = 0;
        std::string mainKey;
        std::string text;
        // (hash, offset + 1 into text, length); offset 0 marks a free slot.
        struct Held {
            uint32_t hash = 0;
            uint32_t length = 0;
            std::size_t at = 0;
        };
        std::vector<Held> held;
        std::size_t count = 0;
        bool Insert(std::string_view entry, std::size_t at);  // false when held; `at` is its offset in text
        bool Holds(std::string_view entry) const;
        void Reserve(std::size_t entries);
    };
    // Whether the values of earlier flushes still say what the provider
    // holds; reads the stored list and rebuilds the remembered one when not.
    bool ConfirmListed(std::string_view mainKey, LoadSaveProviderBase& provider, const std::string& keysKey,
                       bool& stored);
    // A key new to one table marks its entries shared when another table has
    // one too: a value written for it changes what the provider holds under
    // it whatever the other table wrote there before (ForgetFlushed).
    void NoteEntry(std::string_view key, const void* table);
    void ForgetFlushed(std::string_view key, const void* exceptTable);

    int32_t profileIdx_ = 0;
    ListedKeys listed_;
    uint64_t flushRound_ = 0;
    // Values flushed in this round or later are known to be stored.
    uint64_t trustedFrom_ = 1;
};

}  // namespace nyxGame
