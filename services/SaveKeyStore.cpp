/*
 * Holds typed writes and deletions under relative keys until a save flushes them, and lets reads
 * see them before the stored slot. Every setter and DeleteKey goes through Write and every getter
 * through Read; both reach the buffer by way of Pending, which first ties it to the active
 * profile. SaveLocation supplies the state they share: the profile, the main key, the provider and
 * the restore flag. While that flag is set, new values, deletions and create-load entries are
 * dropped and reads skip the buffer. The listener lists are kept here too, and a load listener
 * that registers during a restore is called on the spot.
 */
#include "services/SaveKeyStore.h"

#include <optional>

#include "foundation/nyxUtil.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "services/LoadSaveProviderBase.h"
#include "services/SaveLocation.h"
#include "services/SlotKeys.h"

namespace nyxGame {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// A key with the list separator in it would be split into two entries of the
// slot key list, and deleting or copying the slot would then reach other keys.
bool AcceptedKey(std::string_view key) {
    // The separator is the one thing tested for, so an empty key is accepted.
    if (key.find(kListSeparator) == std::string_view::npos) return true;
    std::string shown;
    for (char c : key) {
        if (c == kListSeparator) shown += "\\u001F";
        else shown.push_back(c);
    }
    platform::Log::Warning("The save key [" + shown + "] contains the list separator U+001F and is ignored.");
    return false;
}

// The scene the entry belongs to; none (with a warning) for a scene that is
// not in the content's scene list, whose list could never be restored.
std::optional<int32_t> CreateLoadScene(const platform::TypeInfo& type) {
    if (!type.registered()) {
        platform::Log::Warning("A create-load entry needs a registered class.");
        return std::nullopt;
    }
    const int32_t level = nyxCommon::nyxUtil::loadedLevel();
    // A negative level stands for an active scene outside the content's list; level 0 is a valid
    // scene and is kept.
    if (level < 0) {
        platform::Log::Warning("A create-load entry for " + type.shortName +
                               " was not kept: the active scene is not in the content's scene list.");
        return std::nullopt;
    }
    return level;
}

// Adding and removing both build their text here, so an entry can be found again by its exact
// form. For a class whose short name is Chest and the key "c1" the entry is "Chest", the field
// separator, "c1".
std::string CreateLoadEntry(const platform::TypeInfo& type, std::string_view key) {
    std::string entry = type.shortName;
    entry.push_back(kFieldSeparator);
    entry += key;
    return entry;
}

}  // namespace

SaveKeyStore::SaveKeyStore(SaveLocation& location)
    : pending(std::make_unique<LoadSaveTempKeyStore>()), location_(location) {}

SaveKeyStore::~SaveKeyStore() = default;

LoadSaveTempKeyStore& SaveKeyStore::Pending() {
    pending->SetProfile(location_.profileIdx);
    return *pending;
}

// The restore flag is tested before the key, so a malformed key brings no warning during a
// restore. The writer runs at most once, and before Write returns.
template <class F> void SaveKeyStore::Write(std::string_view key, F&& write) {
    if (location_.isSessionRestore || !AcceptedKey(key)) return;
    write(Pending());
}

// The typed read: a pending value of the type, unless restoring; a queued
// deletion reads as gone; otherwise the provider's typed read of the full key.
template <class T, class Table, class ProviderRead>
T SaveKeyStore::Read(std::string_view key, const T& defaultValue, Table LoadSaveTempKeyStore::*table,
                     ProviderRead&& read) {
    if (!location_.isSessionRestore) {
        LoadSaveTempKeyStore& keys = Pending();
        const Table& t = keys.*table;
        // Only the table of the requested type is searched. An int pending under "hp" is not found
        // by GetFloat("hp"), which goes on to the deletion check and then to the provider.
        if (auto it = t.find(key); it != t.end()) return it->second;
        // This hides a value that the slot still stores, because a queued deletion has not reached
        // the provider yet. It comes after the table lookup, so a pending value of the requested
        // type wins.
        if (keys.IsDeletePending(key)) return defaultValue;
    }
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return defaultValue;
    // The full key is made in one kept buffer (as SlotKeys::ListedKey makes it).
    fullKey_.assign(location_.mainKey);
    // With the main key "0.2" and the key "door" the provider is asked for "0.2.door". The next
    // read overwrites the buffer, so the reference passed on holds this key only during the call.
    fullKey_.push_back('.');
    fullKey_ += key;
    return read(*provider, fullKey_);
}

// The lambdas of the setters capture their arguments by reference, which works because Write never
// keeps them for later.
void SaveKeyStore::SetString(std::string_view key, std::string_view value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetString(key, value); });
}
void SaveKeyStore::SetInt(std::string_view key, int32_t value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetInt(key, value); });
}
void SaveKeyStore::SetFloat(std::string_view key, float value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetFloat(key, value); });
}
void SaveKeyStore::SetBool(std::string_view key, bool value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetBool(key, value); });
}
void SaveKeyStore::SetVector2(std::string_view key, Vector2 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector2(key, value); });
}
void SaveKeyStore::SetVector3(std::string_view key, Vector3 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector3(key, value); });
}
void SaveKeyStore::SetVector4(std::string_view key, Vector4 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector4(key, value); });
}
void SaveKeyStore::SetRect(std::string_view key, Rect value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetRect(key, value); });
}
// A deletion takes the same path as a value, so it too is refused during a restore or for a key
// with the separator in it.
void SaveKeyStore::DeleteKey(std::string_view key) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.DeleteKey(key); });
}

// The default is copied into a std::string because Read returns the table's own value type; the
// provider still gets the original view.
std::string SaveKeyStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Read(key, std::string(defaultValue), &LoadSaveTempKeyStore::stringKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetString(k, defaultValue); });
}
// In each getter the table pointer and the provider call have to name the same type, or pending
// and stored values would be read differently.
int32_t SaveKeyStore::GetInt(std::string_view key, int32_t defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::intKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetInt(k, defaultValue); });
}
float SaveKeyStore::GetFloat(std::string_view key, float defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::floatKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetFloat(k, defaultValue); });
}
bool SaveKeyStore::GetBool(std::string_view key, bool defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::boolKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetBool(k, defaultValue); });
}
Vector2 SaveKeyStore::GetVector2(std::string_view key, Vector2 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector2Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector2(k, defaultValue); });
}
Vector3 SaveKeyStore::GetVector3(std::string_view key, Vector3 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector3Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector3(k, defaultValue); });
}
Vector4 SaveKeyStore::GetVector4(std::string_view key, Vector4 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector4Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector4(k, defaultValue); });
}
Rect SaveKeyStore::GetRect(std::string_view key, Rect defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::rectKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetRect(k, defaultValue); });
}

void SaveKeyStore::RegisterListeners(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                     const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy) {
    saveListeners.Add(save);
    loadListeners.Add(load);
    deleteListeners.Add(del);
    copyListeners.Add(copy);
    // A listener that comes with the restored scene registers after the load
    // listeners ran: it is told of the slot now, while its reads still see it.
    int32_t profile = 0;
    int32_t slot = -1;
    if (load && location_.RestoringSlot(profile, slot)) {
        // The order is profile, then slot: restoring slot 3 of profile 0 calls the listener with 0
        // and 3.
        const nyxCommon::CallbackArgs args{platform::Variant(profile), platform::Variant(slot)};
        load(platform::Variant(), args);
    }
}

// Pass callbacks equal to those registered. A load listener that was called at registration is in
// its list as well and has to be removed like the others.
void SaveKeyStore::RemoveListeners(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                   const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy) {
    saveListeners.Remove(save);
    loadListeners.Remove(load);
    deleteListeners.Remove(del);
    copyListeners.Remove(copy);
}

void SaveKeyStore::Invoke(const Listeners& listeners, std::initializer_list<int32_t> numbers) {
    // With nobody listening, no argument list is built.
    if (listeners.empty()) return;
    nyxCommon::CallbackArgs args;
    args.reserve(numbers.size());
    for (int32_t n : numbers) args.emplace_back(n);
    listeners.Invoke(platform::Variant(), args);
}

// The restore flag is tested first, so the warnings of CreateLoadScene do not appear during a
// restore.
void SaveKeyStore::AddCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    if (location_.isSessionRestore) return;
    if (auto level = CreateLoadScene(type)) Pending().AddCreateLoadKey(*level, CreateLoadEntry(type, key));
}

// The scene is looked up at the time of this call. An entry is therefore reached only while the
// scene it was added under is the loaded one.
void SaveKeyStore::RemoveCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    if (location_.isSessionRestore) return;
    if (auto level = CreateLoadScene(type)) Pending().RemoveCreateLoadKey(*level, CreateLoadEntry(type, key));
}

}  // namespace nyxGame
