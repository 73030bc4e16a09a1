/*
 * Forwards storage operations to the one shared platform preference store, so the provider holds
 * no values of its own. Its only state is the outcome of the last save, which reads as true until
 * a save has run.
 */
#include "services/LoadSave_PrefStore.h"

#include "platform/store/PreferenceStore.h"

namespace nyxGame {

platform::PreferenceStore& LoadSave_PrefStore::Store() { return platform::PreferenceStore::Shared(); }

// The store reports a failed save itself; the disk keeps the previous save.
void LoadSave_PrefStore::Save() { lastSaveReached_ = Store().Save(); }
bool LoadSave_PrefStore::HasKey(std::string_view key) { return Store().HasKey(key); }
void LoadSave_PrefStore::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void LoadSave_PrefStore::DeleteAll() { Store().DeleteAll(); }
void LoadSave_PrefStore::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string LoadSave_PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
std::optional<std::string> LoadSave_PrefStore::FindString(std::string_view key) { return Store().FindString(key); }
// True whether or not the key exists; a missing key shows only in found, so callers have to check
// both.
bool LoadSave_PrefStore::LendString(std::string_view key, bool& found, std::string_view& text) {
    found = Store().FindText(key, text);
    return true;
}

bool LoadSave_PrefStore::StorageSerial(uint64_t& serial) const {
    serial = Store().serial();
    return true;
}

}  // namespace nyxGame
