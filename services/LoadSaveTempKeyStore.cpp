/*
 * Queues typed writes, deletions and create-load changes in memory and flushes them into a
 * provider. The setters and DeleteKey keep a key either queued for deletion or pending in tables,
 * not both. PersistData asks ConfirmListed whether the provider still holds what the last flush
 * left, then writes the key list, the values, the deletions and the merged scene lists, and clears
 * the queues last. What it remembers of earlier flushes lets it skip writes that would change
 * nothing, so code that changes a key's stored text by another route must also call ForgetFlushed.
 */
#include "services/LoadSaveTempKeyStore.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "services/LoadSaveProviderBase.h"
#include "services/SlotKeys.h"

namespace nyxGame {

namespace {

// The result tells a setter whether to call NoteEntry.
template <class Table, class V> bool Put(Table& table, std::string_view key, V&& value) {
    return table.Put(key, std::forward<V>(value));
}

template <class V> void Drop(PendingTable<V>& table, std::string_view key) { table.Drop(key); }

void Drop(std::set<std::string, std::less<>>& set, std::string_view key) {
    // Found first and erased by iterator, because a set does not take a string_view as the key to
    // erase before C++23.
    auto it = set.find(key);
    if (it != set.end()) set.erase(it);
}

void AddOnce(std::map<int32_t, std::vector<std::string>>& to, int32_t level, std::string_view entry) {
    // Makes the scene's list when there is none yet, which is fine here because an entry is sure
    // to be in it afterwards.
    std::vector<std::string>& list = to[level];
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.emplace_back(entry);
}

// An emptied scene entry is dropped, so the flush writes no list for it.
void TakeOut(std::map<int32_t, std::vector<std::string>>& from, int32_t level, std::string_view entry) {
    // Looked up with find and not [], which would leave an empty list behind for a scene that has
    // no changes.
    auto it = from.find(level);
    if (it == from.end()) return;
    std::erase(it->second, entry);
    if (it->second.empty()) from.erase(it);
}

}  // namespace

// All eight setters work in these steps: cancel a queued deletion, store the value, and call
// NoteEntry when Put returns true. Without the first step the flush would write the value and then
// delete it, since deletions run after the writes.
void LoadSaveTempKeyStore::SetString(std::string_view key, std::string_view value) {
    Drop(deleteKeys, key);
    if (Put(stringKeys, key, std::string(value))) NoteEntry(key, &stringKeys);
}
void LoadSaveTempKeyStore::SetInt(std::string_view key, int32_t value) {
    Drop(deleteKeys, key);
    if (Put(intKeys, key, value)) NoteEntry(key, &intKeys);
}
void LoadSaveTempKeyStore::SetFloat(std::string_view key, float value) {
    Drop(deleteKeys, key);
    if (Put(floatKeys, key, value)) NoteEntry(key, &floatKeys);
}
void LoadSaveTempKeyStore::SetBool(std::string_view key, bool value) {
    Drop(deleteKeys, key);
    if (Put(boolKeys, key, value)) NoteEntry(key, &boolKeys);
}
void LoadSaveTempKeyStore::SetVector2(std::string_view key, platform::Vector2 value) {
    Drop(deleteKeys, key);
    if (Put(vector2Keys, key, value)) NoteEntry(key, &vector2Keys);
}
void LoadSaveTempKeyStore::SetVector3(std::string_view key, platform::Vector3 value) {
    Drop(deleteKeys, key);
    if (Put(vector3Keys, key, value)) NoteEntry(key, &vector3Keys);
}
void LoadSaveTempKeyStore::SetVector4(std::string_view key, platform::Vector4 value) {
    Drop(deleteKeys, key);
    if (Put(vector4Keys, key, value)) NoteEntry(key, &vector4Keys);
}
void LoadSaveTempKeyStore::SetRect(std::string_view key, platform::Rect value) {
    Drop(deleteKeys, key);
    if (Put(rectKeys, key, value)) NoteEntry(key, &rectKeys);
}

void LoadSaveTempKeyStore::DeleteKey(std::string_view key) {
    // Queued even when the key is only pending, as the provider may hold a value from an earlier
    // flush. The check avoids building a string for a key already queued.
    if (!IsDeletePending(key)) deleteKeys.emplace(key);
    Drop(boolKeys, key);
    Drop(intKeys, key);
    Drop(floatKeys, key);
    Drop(stringKeys, key);
    Drop(vector2Keys, key);
    Drop(vector3Keys, key);
    Drop(vector4Keys, key);
    Drop(rectKeys, key);
}

// Adding to one side and taking out of the other keeps the two lists apart, so the last call for
// an entry wins: add x, then remove x, leaves x only among the removals.
void LoadSaveTempKeyStore::AddCreateLoadKey(int32_t level, std::string_view entry) {
    AddOnce(createLoadKeys, level, entry);
    TakeOut(createLoadKeys_deleted, level, entry);
}

void LoadSaveTempKeyStore::RemoveCreateLoadKey(int32_t level, std::string_view entry) {
    AddOnce(createLoadKeys_deleted, level, entry);
    TakeOut(createLoadKeys, level, entry);
}

// Works on a copy and leaves the pending changes as they are. With a and b stored, b and c to add
// and a to remove, b is already held, c is appended, then a is dropped, which leaves b and c.
std::string LoadSaveTempKeyStore::GetMergedCreateLoadKeys(int32_t level, std::string_view keys) const {
    std::string merged(keys);
    if (auto it = createLoadKeys.find(level); it != createLoadKeys.end()) {
        for (const std::string& e : it->second) {
            if (!ListHolds(merged, e)) ListAppend(merged, e);
        }
    }
    if (auto it = createLoadKeys_deleted.find(level); it != createLoadKeys_deleted.end()) {
        for (const std::string& e : it->second) ListRemove(merged, e);
    }
    return merged;
}

// Compares whole entries, so a list that holds "hpMax" still gets "hp" appended.
std::string LoadSaveTempKeyStore::CheckExistingKeys(std::string_view existingKeys, std::string_view key) {
    std::string list(existingKeys);
    if (!ListHolds(list, key)) ListAppend(list, key);
    return list;
}

// Room for `entries` without growing; a larger table is filled anew from the text.
void LoadSaveTempKeyStore::ListedKeys::Reserve(std::size_t entries) {
    // The size stays a power of two, because the probes wrap with size - 1 as a mask, and at least
    // twice the entries: 20 entries need 40 slots and get 64.
    std::size_t size = 16;
    while (size < entries * 2) size *= 2;
    if (size <= held.size()) return;
    // Old slots are thrown away and not moved; the text alone is enough to fill the table again.
    held.assign(size, Held{});
    count = 0;
    const std::string_view all(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(kListSeparator, start);
        if (end == std::string_view::npos) end = all.size();
        // Keeps at least half the slots free, so a probe always reaches a free one and stops. With
        // 16 slots and 8 entries held, the next one calls Reserve(18), which starts the fill over
        // with 64 slots.
        if ((count + 1) * 2 > held.size()) return Reserve(count * 2 + 2);
        Insert(all.substr(start, end - start), start);
        start = end + 1;
    }
}

// The entry must already stand in text at this offset, and Reserve must have made room. Slots keep
// offsets and not pointers, so they stay right when text grows and its buffer moves.
bool LoadSaveTempKeyStore::ListedKeys::Insert(std::string_view entry, std::size_t at) {
    const uint32_t hash = platform::FlatKeyIndex<uint32_t>::Hash(entry);
    const std::size_t mask = held.size() - 1;
    std::size_t i = hash & mask;
    for (; held[i].at != 0; i = (i + 1) & mask) {
        const Held& h = held[i];
        // The hash is compared first, so the text is read only for a likely match. An entry listed
        // twice is kept once and not counted again.
        if (h.hash == hash && std::string_view(text).substr(h.at - 1, h.length) == entry) return false;
    }
    // Stored as offset + 1, so that an entry at the very start of the text does not look like a
    // free slot.
    held[i] = Held{hash, static_cast<uint32_t>(entry.size()), at + 1};
    ++count;
    return true;
}

bool LoadSaveTempKeyStore::ListedKeys::Holds(std::string_view entry) const {
    // With no slots the mask would wrap round to the largest value and the probe would read
    // outside the table.
    if (held.empty()) return false;
    const uint32_t hash = platform::FlatKeyIndex<uint32_t>::Hash(entry);
    const std::size_t mask = held.size() - 1;
    for (std::size_t i = hash & mask; held[i].at != 0; i = (i + 1) & mask) {
        const Held& h = held[i];
        if (h.hash == hash && std::string_view(text).substr(h.at - 1, h.length) == entry) return true;
    }
    return false;
}

bool LoadSaveTempKeyStore::ConfirmListed(std::string_view mainKey, LoadSaveProviderBase& provider,
                                         const std::string& keysKey, bool& stored) {
    // Owns the text when the provider cannot lend, and so must live as long as the view below.
    std::string copy;
    std::string_view text;
    if (!provider.LendString(keysKey, stored, text)) {
        std::optional<std::string> found = provider.FindString(keysKey);
        stored = found.has_value();
        if (found) copy = std::move(*found);
        text = copy;
    }
    uint64_t storage = 0;
    const bool known = provider.StorageSerial(storage);
    // Each part has to match: the same provider and storage, no slot change since, the same slot
    // and the very same list text. One difference means that something else may have written
    // there.
    if (known && listed_.provider == &provider && listed_.storage == storage &&
        listed_.slotChanges == SlotKeys::Changes() && listed_.mainKey == mainKey && listed_.text == text) {
        return true;
    }
    // A provider that cannot name its storage is remembered as null, so the next check fails and
    // every value is written again.
    listed_.provider = known ? &provider : nullptr;
    listed_.storage = storage;
    listed_.slotChanges = SlotKeys::Changes();
    listed_.mainKey.assign(mainKey);
    // Copied before the flush writes anything, because a lent text is valid only until the store
    // changes.
    listed_.text.assign(text);
    // Emptied so that Reserve cannot return early and has to fill the table from the new text.
    listed_.held.clear();
    listed_.count = 0;
    std::size_t entries = 0;
    for (char c : listed_.text) entries += c == kListSeparator ? 1 : 0;
    // One more than the separators, for a last entry that was left unclosed.
    listed_.Reserve(entries + 1);
    return false;
}

// The tables differ in type, so the caller's own table is told apart by its address. It is skipped
// in the first pass, where it would find the key it has just stored and make every key look
// shared, and is marked in the second only if another table had the key.
void LoadSaveTempKeyStore::NoteEntry(std::string_view key, const void* table) {
    bool shared = false;
    auto mark = [&](auto& t) {
        if (static_cast<const void*>(&t) != table && t.MarkShared(key)) shared = true;
    };
    mark(boolKeys);
    mark(intKeys);
    mark(floatKeys);
    mark(stringKeys);
    mark(vector2Keys);
    mark(vector3Keys);
    mark(vector4Keys);
    mark(rectKeys);
    if (!shared) return;
    auto self = [&](auto& t) {
        if (static_cast<const void*>(&t) == table) t.MarkShared(key);
    };
    self(boolKeys);
    self(intKeys);
    self(floatKeys);
    self(stringKeys);
    self(vector2Keys);
    self(vector3Keys);
    self(vector4Keys);
    self(rectKeys);
}

// Makes the next flush write the key again from these tables even if the value is unchanged. A
// null exceptTable matches no table, so all eight forget.
void LoadSaveTempKeyStore::ForgetFlushed(std::string_view key, const void* exceptTable) {
    auto forget = [&](auto& table) {
        if (static_cast<const void*>(&table) != exceptTable) table.ForgetFlushed(key);
    };
    forget(boolKeys);
    forget(intKeys);
    forget(floatKeys);
    forget(stringKeys);
    forget(vector2Keys);
    forget(vector3Keys);
    forget(vector4Keys);
    forget(rectKeys);
}

void LoadSaveTempKeyStore::PersistData(std::string_view mainKey, LoadSaveProviderBase& provider) {
    const std::string keysKey = SlotKeys::OwnKey(mainKey, SlotKeys::kKeyList);
    // Grows with each flush, so a value's round tells whether it was written before or after trust
    // was last lost.
    const uint64_t round = ++flushRound_;
    bool listStored = false;
    // Values flushed before only count while the slot is as they left it.
    if (!ConfirmListed(mainKey, provider, keysKey, listStored)) trustedFrom_ = round;

    // The keys the list does not hold yet, table by table, each table's in
    // key order, appended to the remembered list.
    bool added = false;
    {
        std::vector<std::string_view> fresh;
        auto collect = [&](const auto& table) {
            fresh.clear();
            for (const auto& [key, value] : table) {
                // Earlier tables have already put their new keys into the list, so a key pending
                // in two tables is appended once. With b listed, a and c pending as bool and a as
                // int, the list becomes b, a, c.
                if (!listed_.Holds(key)) fresh.push_back(key);
            }
            if (fresh.empty()) return;
            std::sort(fresh.begin(), fresh.end());
            fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
            // Room is made before the text grows, so each Insert below finds a free slot.
            listed_.Reserve(listed_.count + fresh.size());
            std::string& text = listed_.text;
            for (std::string_view key : fresh) {
                // Closes an unclosed last entry before the offset is taken; otherwise the new key
                // would run into it.
                if (!text.empty() && text.back() != kListSeparator) text.push_back(kListSeparator);
                const std::size_t at = text.size();
                text += key;
                text.push_back(kListSeparator);
                listed_.Insert(key, at);
            }
            added = true;
        };
        collect(boolKeys);
        collect(intKeys);
        collect(floatKeys);
        collect(stringKeys);
        collect(vector2Keys);
        collect(vector3Keys);
        collect(vector4Keys);
        collect(rectKeys);
    }
    // An unchanged list is not written again; a missing one is stored empty.
    if (added || !listStored) provider.SetString(keysKey, listed_.text);

    // The listed keys (SlotKeys::ListedKey), made in one buffer.
    std::string fullKey(mainKey);
    fullKey.push_back('.');
    const std::size_t base = fullKey.size();
    auto full = [&](std::string_view key) -> const std::string& {
        // Cuts the buffer back to the main key and its dot: after "A.hp" the next key gives
        // "A.mp". The returned reference is good only until the next call.
        fullKey.resize(base);
        fullKey += key;
        return fullKey;
    };
    // A value the last trusted flush wrote is still there: it is not turned
    // into text and written again.
    auto flush = [&](auto& table, auto&& write) {
        for (auto it = table.begin(); it != table.end(); ++it) {
            auto& entry = table.EntryOf(it);
            const auto& value = entry.kv.second;
            // Both tests are needed: the round shows that the provider still holds the remembered
            // value, and Same that the pending one equals it. With trustedFrom_ at 4, an equal
            // value flushed in round 5 is skipped and one from round 3 is written again.
            if (entry.flushRound >= trustedFrom_ && table.Same(entry.flushed, value)) continue;
            write(full(entry.kv.first), value);
            entry.flushed = value;
            entry.flushRound = round;
            // The other tables' remembered values no longer match the stored text. With an int and
            // a string pending for one key, writing the int makes the string be written after it,
            // even if unchanged, so the later table's text still wins.
            if (entry.shared) ForgetFlushed(entry.kv.first, &table);
        }
    };
    flush(boolKeys, [&](const std::string& k, bool v) { provider.SetBool(k, v); });
    flush(intKeys, [&](const std::string& k, int32_t v) { provider.SetInt(k, v); });
    flush(floatKeys, [&](const std::string& k, float v) { provider.SetFloat(k, v); });
    flush(stringKeys, [&](const std::string& k, const std::string& v) { provider.SetString(k, v); });
    flush(vector2Keys, [&](const std::string& k, platform::Vector2 v) { provider.SetVector2(k, v); });
    flush(vector3Keys, [&](const std::string& k, platform::Vector3 v) { provider.SetVector3(k, v); });
    flush(vector4Keys, [&](const std::string& k, platform::Vector4 v) { provider.SetVector4(k, v); });
    flush(rectKeys, [&](const std::string& k, platform::Rect v) { provider.SetRect(k, v); });
    // Deleted keys stay in the slot key list.
    for (const std::string& key : deleteKeys) {
        provider.DeleteKey(full(key));
        // After a deletion no table may count its old value as stored, or setting the same value
        // again would be skipped and the key would stay missing.
        ForgetFlushed(key, nullptr);
    }

    // One read and one write per scene, whether it has additions, removals or both.
    auto mergeScene = [&](int32_t level) {
        const std::string key = SlotKeys::CreateLoadList(mainKey, level);
        provider.SetString(key, GetMergedCreateLoadKeys(level, provider.GetString(key, "")));
    };
    for (const auto& entry : createLoadKeys) mergeScene(entry.first);
    for (const auto& entry : createLoadKeys_deleted) {
        // Scenes that also have additions were merged in the first loop, removals included.
        if (!createLoadKeys.contains(entry.first)) mergeScene(entry.first);
    }

    // Comes last, because the loops above walk these containers.
    ClearData();
}

// Leaves the remembered list and the round numbers alone: they describe what the provider holds,
// not what is pending.
void LoadSaveTempKeyStore::ClearData() {
    boolKeys.clear();
    intKeys.clear();
    floatKeys.clear();
    stringKeys.clear();
    vector2Keys.clear();
    vector3Keys.clear();
    vector4Keys.clear();
    rectKeys.clear();
    deleteKeys.clear();
    createLoadKeys.clear();
    createLoadKeys_deleted.clear();
}

bool LoadSaveTempKeyStore::IsEmpty() const {
    // Queued deletions and create-load changes count too, so a store with a single deletion and no
    // values still needs a flush.
    return boolKeys.empty() && intKeys.empty() && floatKeys.empty() && stringKeys.empty() && vector2Keys.empty() &&
           vector3Keys.empty() && vector4Keys.empty() && rectKeys.empty() && deleteKeys.empty() &&
           createLoadKeys.empty() && createLoadKeys_deleted.empty();
}

void LoadSaveTempKeyStore::SetProfile(int32_t profileIdx) {
    // The same profile keeps its pending values. The store starts at profile 0, so a first call
    // with 0 drops nothing.
    if (profileIdx == profileIdx_) return;
    ClearData();
    profileIdx_ = profileIdx;
}

}  // namespace nyxGame
