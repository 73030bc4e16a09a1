#include "services/LoadSaveTempKeyStore.h"

#include <algorithm>
#include <functional>

#include "services/LoadSaveProviderBase.h"
#include "services/SlotKeys.h"

namespace nyxGame {

namespace {

template <class Table, class V> void Put(Table& table, std::string_view key, V&& value) {
    auto it = table.find(key);
    if (it == table.end()) {
        table.emplace(std::string(key), std::forward<V>(value));
    } else {
        it->second = std::forward<V>(value);
    }
}

template <class Table> void Drop(Table& table, std::string_view key) {
    auto it = table.find(key);
    if (it != table.end()) table.erase(it);
}

// A set of texts viewed in place, with open addressing: a node-based set
// would allocate once per entry of a slot key list that may hold thousands.
class ViewSet {
public:
    explicit ViewSet(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity <<= 1;
        slots_.resize(capacity);
        mask_ = capacity - 1;
    }
    // False when the text is already held. Views of real texts never have a
    // null data pointer, so a null one marks a free slot.
    bool Insert(std::string_view text) {
        if (!text.data()) text = std::string_view("", 0);
        std::size_t i = std::hash<std::string_view>{}(text) & mask_;
        while (slots_[i].data()) {
            if (slots_[i] == text) return false;
            i = (i + 1) & mask_;
        }
        slots_[i] = text;
        return true;
    }

private:
    std::vector<std::string_view> slots_;
    std::size_t mask_ = 0;
};

void AddOnce(std::map<int32_t, std::vector<std::string>>& to, int32_t level, std::string_view entry) {
    std::vector<std::string>& list = to[level];
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.emplace_back(entry);
}

// An emptied scene entry is dropped, so the flush writes no list for it.
void TakeOut(std::map<int32_t, std::vector<std::string>>& from, int32_t level, std::string_view entry) {
    auto it = from.find(level);
    if (it == from.end()) return;
    std::erase(it->second, entry);
    if (it->second.empty()) from.erase(it);
}

}  // namespace

void LoadSaveTempKeyStore::SetString(std::string_view key, std::string_view value) {
    Drop(deleteKeys, key);
    Put(stringKeys, key, std::string(value));
}
void LoadSaveTempKeyStore::SetInt(std::string_view key, int32_t value) {
    Drop(deleteKeys, key);
    Put(intKeys, key, value);
}
void LoadSaveTempKeyStore::SetFloat(std::string_view key, float value) {
    Drop(deleteKeys, key);
    Put(floatKeys, key, value);
}
void LoadSaveTempKeyStore::SetBool(std::string_view key, bool value) {
    Drop(deleteKeys, key);
    Put(boolKeys, key, value);
}
void LoadSaveTempKeyStore::SetVector2(std::string_view key, platform::Vector2 value) {
    Drop(deleteKeys, key);
    Put(vector2Keys, key, value);
}
void LoadSaveTempKeyStore::SetVector3(std::string_view key, platform::Vector3 value) {
    Drop(deleteKeys, key);
    Put(vector3Keys, key, value);
}
void LoadSaveTempKeyStore::SetVector4(std::string_view key, platform::Vector4 value) {
    Drop(deleteKeys, key);
    Put(vector4Keys, key, value);
}
void LoadSaveTempKeyStore::SetRect(std::string_view key, platform::Rect value) {
    Drop(deleteKeys, key);
    Put(rectKeys, key, value);
}

void LoadSaveTempKeyStore::DeleteKey(std::string_view key) {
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

void LoadSaveTempKeyStore::AddCreateLoadKey(int32_t level, std::string_view entry) {
    AddOnce(createLoadKeys, level, entry);
    TakeOut(createLoadKeys_deleted, level, entry);
}

void LoadSaveTempKeyStore::RemoveCreateLoadKey(int32_t level, std::string_view entry) {
    AddOnce(createLoadKeys_deleted, level, entry);
    TakeOut(createLoadKeys, level, entry);
}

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

std::string LoadSaveTempKeyStore::CheckExistingKeys(std::string_view existingKeys, std::string_view key) {
    std::string list(existingKeys);
    if (!ListHolds(list, key)) ListAppend(list, key);
    return list;
}

void LoadSaveTempKeyStore::PersistData(std::string_view mainKey, LoadSaveProviderBase& provider) {
    const std::string keysKey = SlotKeys::OwnKey(mainKey, SlotKeys::kKeyList);
    std::string list = provider.GetString(keysKey, "");

    // The list is looked up once as a set: checking each key against the text
    // would cost a scan of the whole list per key.
    {
        const std::vector<std::string_view> entries = ListEntries(list);
        ViewSet held(entries.size() + boolKeys.size() + intKeys.size() + floatKeys.size() + stringKeys.size() +
                     vector2Keys.size() + vector3Keys.size() + vector4Keys.size() + rectKeys.size());
        for (std::string_view e : entries) held.Insert(e);
        std::string added;
        auto collect = [&](const auto& table) {
            for (const auto& [key, value] : table) {
                if (held.Insert(key)) {
                    added += key;
                    added.push_back(kListSeparator);
                }
            }
        };
        collect(boolKeys);
        collect(intKeys);
        collect(floatKeys);
        collect(stringKeys);
        collect(vector2Keys);
        collect(vector3Keys);
        collect(vector4Keys);
        collect(rectKeys);
        if (!added.empty()) {
            if (!list.empty() && list.back() != kListSeparator) list.push_back(kListSeparator);
            list += added;
        }
    }
    provider.SetString(keysKey, list);

    // The listed keys (SlotKeys::ListedKey), made in one buffer.
    std::string fullKey(mainKey);
    fullKey.push_back('.');
    const std::size_t base = fullKey.size();
    auto full = [&](std::string_view key) -> const std::string& {
        fullKey.resize(base);
        fullKey += key;
        return fullKey;
    };
    for (const auto& [key, v] : boolKeys) provider.SetBool(full(key), v);
    for (const auto& [key, v] : intKeys) provider.SetInt(full(key), v);
    for (const auto& [key, v] : floatKeys) provider.SetFloat(full(key), v);
    for (const auto& [key, v] : stringKeys) provider.SetString(full(key), v);
    for (const auto& [key, v] : vector2Keys) provider.SetVector2(full(key), v);
    for (const auto& [key, v] : vector3Keys) provider.SetVector3(full(key), v);
    for (const auto& [key, v] : vector4Keys) provider.SetVector4(full(key), v);
    for (const auto& [key, v] : rectKeys) provider.SetRect(full(key), v);
    // Deleted keys stay in the slot key list.
    for (const std::string& key : deleteKeys) provider.DeleteKey(full(key));

    // One read and one write per scene, whether it has additions, removals or both.
    auto mergeScene = [&](int32_t level) {
        const std::string key = SlotKeys::CreateLoadList(mainKey, level);
        provider.SetString(key, GetMergedCreateLoadKeys(level, provider.GetString(key, "")));
    };
    for (const auto& entry : createLoadKeys) mergeScene(entry.first);
    for (const auto& entry : createLoadKeys_deleted) {
        if (!createLoadKeys.contains(entry.first)) mergeScene(entry.first);
    }

    ClearData();
}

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
    return boolKeys.empty() && intKeys.empty() && floatKeys.empty() && stringKeys.empty() && vector2Keys.empty() &&
           vector3Keys.empty() && vector4Keys.empty() && rectKeys.empty() && deleteKeys.empty() &&
           createLoadKeys.empty() && createLoadKeys_deleted.empty();
}

void LoadSaveTempKeyStore::SetProfile(int32_t profileIdx) {
    if (profileIdx == profileIdx_) return;
    ClearData();
    profileIdx_ = profileIdx;
}

}  // namespace nyxGame
