/*
 * Manages profiles and their save slots on top of the storage provider, which it also creates. The
 * profile count, the names and each profile's slot list are stored in the provider under keys of
 * their own, apart from the slot data. Switching profiles moves the shared SaveLocation, lets the
 * key store drop the former profile's pending values, selects slot 0 and reloads the audio and
 * display settings. The deleting methods work through the active profile and slot, so they change
 * the location as they go and then select a profile again. CreateLoadSaveProvider has to run
 * first; without a provider the lookups return empty results, zero or -1.
 */
#include "services/SaveProfiles.h"

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "services/AudioVolumes.h"
#include "services/DisplaySettings.h"
#include "services/LoadSaveLists.h"
#include "services/LoadSave_PrefStore.h"
#include "services/SaveKeyStore.h"
#include "services/SaveLocation.h"
#include "services/SaveSessions.h"

namespace nyxGame {

using platform::FormatInt;

namespace {

constexpr const char* kProfileCountKey = "profileCount";
enum ProfileKey : std::size_t { kName, kSlotList };
// The rows follow the order of ProfileKey, which indexes them; swapping two would read the slot
// list as the name.
constexpr FamilyKey kProfileKeys[] = {{""}, {".slots"}};

std::string ProfilePrefix(int32_t index) { return "profile." + FormatInt(index); }
std::string ProfileKeyOf(int32_t index, ProfileKey key) { return FamilyKeyOf(ProfilePrefix(index), kProfileKeys[key]); }

std::vector<int32_t> SlotsOf(LoadSaveProviderBase& provider, int32_t profile) {
    const std::string key = ProfileKeyOf(profile, kSlotList);
    return ReadSlotList(provider.GetString(key, ""), key);
}

void WarnNegativeProfile(int32_t index) {
    platform::Log::Warning("The profile index can not be negative: " + FormatInt(index));
}

}  // namespace

SaveProfiles::SaveProfiles(platform::Component& host, SaveLocation& location, SaveKeyStore& keys,
                           SaveSessions& sessions, AudioVolumes& audio, DisplaySettings& display)
    : host_(host), location_(location), keys_(keys), sessions_(sessions), audio_(audio), display_(display) {}

KeyFamily SaveProfiles::ProfileKeys() { return kProfileKeys; }

// DeleteProfile erases the families listed here. Settings stored per profile but absent from this
// list would outlive their profile and be picked up by the next one with the same number.
std::vector<KeyFamily> SaveProfiles::SettingsFamilies() {
    return {AudioVolumes::ProfileKeys(), DisplaySettings::ProfileKeys()};
}

void SaveProfiles::CreateLoadSaveProvider(const platform::SceneObject* providerFab) {
    location_.profileIdx = 0;
    location_.slot = -1;
    location_.UpdateMainKey();

    platform::Engine& eng = host_.engine();
    LoadSaveProviderBase* provider = nullptr;
    if (providerFab) {
        // A copy without a provider stays in the scene and plays no part.
        if (platform::SceneObject* copy = eng.Instantiate(*providerFab)) {
            provider = copy->GetComponent<LoadSaveProviderBase>();
        }
    }
    // Covers three cases: no prefab given, an instantiation that returned nothing, and a copy
    // without a provider component.
    if (!provider) {
        platform::SceneObject* object = eng.CreateObject("LoadSave Provider");
        provider = object->AddComponent<LoadSave_PrefStore>();
    }
    // A prefab copy and the fallback object are treated alike from here on: same name, same
    // parent.
    platform::SceneObject& object = provider->gameObject();
    object.SetName("LoadSave Provider");
    object.SetParent(&host_.gameObject());
    location_.provider = provider;
    provider->Load();
}

void SaveProfiles::ApplyStoredSettings() {
    audio_.LoadSoundVolumeSettings();
    display_.LoadGFXSettings();
}

// ---- profiles ----

void SaveProfiles::SetActiveProfile(int32_t index) {
    if (index < 0) {
        WarnNegativeProfile(index);
        return;
    }
    // The running game and its pending values belong to the profile it was
    // played in; neither may reach a slot of another profile.
    if (index != location_.profileIdx) location_.lastLoadSlot = -1;
    // The index has to be set before Pending runs, because Pending compares the buffer with this
    // very field. That call is made for its effect alone. The slot selection and the settings
    // below also depend on the new index.
    location_.profileIdx = index;
    keys_.Pending();
    SetActiveSaveSlot(0);
    ApplyStoredSettings();
}

// Selects the profile with exactly this name, or adds one at the end. With two profiles stored, an
// unknown name becomes profile 2 and the count becomes 3. An empty name is refused because an
// empty stored name marks an unused number.
int32_t SaveProfiles::SetActiveProfile(std::string_view name) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider || name.empty()) return -1;
    const int32_t count = ReadProfileCount(provider->GetString(kProfileCountKey, ""));
    for (int32_t i = 0; i < count; ++i) {
        const std::string stored = provider->GetString(ProfileKeyOf(i, kName), "");
        if (!stored.empty() && stored == name) {
            SetActiveProfile(i);
            return i;
        }
    }
    if (count >= kMaxProfileCount) {
        platform::Log::Error("No profile can be added: there are " + FormatInt(count) + " already.");
        return -1;
    }
    provider->SetInt(kProfileCountKey, count + 1);
    provider->SetString(ProfileKeyOf(count, kName), name);
    SetActiveProfile(count);
    return count;
}

// The count also spans unnamed numbers below the top one, so a loop over it can meet an empty
// name.
int32_t SaveProfiles::GetSavedProfileCount() {
    LoadSaveProviderBase* provider = location_.Provider();
    return provider ? ReadProfileCount(provider->GetString(kProfileCountKey, "")) : 0;
}

std::string SaveProfiles::GetProfileName(int32_t index) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider || index < 0) return {};
    return provider->GetString(ProfileKeyOf(index, kName), "");
}

void SaveProfiles::DeleteProfile(int32_t index) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return;
    if (index < 0) {
        WarnNegativeProfile(index);
        return;
    }
    // FindString tells a missing count from a stored one; the write further down needs that
    // difference.
    const std::optional<std::string> countText = provider->FindString(kProfileCountKey);
    const int32_t count = ReadProfileCount(countText.value_or(""));

    keys_.Pending().ClearData();
    // Slot deletion works on the active profile, so the doomed one is made active first.
    SetActiveProfile(index);
    DeleteAllSlotsInActiveProfile();
    // This has to follow the slot deletion, which ends by selecting slot 0 and so writes a fresh
    // slot list for this profile.
    DeleteFamily(*provider, ProfilePrefix(index), kProfileKeys);
    // A profile made later under this number starts from the defaults.
    for (KeyFamily settings : SettingsFamilies()) DeleteFamily(*provider, FormatInt(index), settings);

    // Numbers are never shifted, so every other profile keeps its keys; the
    // count shrinks only over unnamed numbers at its top.
    int32_t newCount = count;
    // With names at 0 only and a count of 3, deleting profile 2 brings the count down to 1. If 0
    // is deleted while 2 has a name, the count stays 3.
    if (index < count) {
        while (newCount > 0 && provider->GetString(ProfileKeyOf(newCount - 1, kName), "").empty()) --newCount;
    }
    // If no count was stored and nothing changed, none is created.
    if (countText || newCount != count) provider->SetInt(kProfileCountKey, newCount);
    // Profile 0 becomes active whichever one was before, and its settings replace those loaded for
    // the deleted profile.
    SetActiveProfile(0);
}

// ---- slots ----

void SaveProfiles::SetActiveSaveSlot(int32_t slot) {
    // Every negative number means no slot; none of them is ever listed.
    location_.slot = slot < 0 ? -1 : slot;
    // The location changes even without a provider; only the listing below needs one.
    location_.UpdateMainKey();
    LoadSaveProviderBase* provider = location_.Provider();
    if (slot < 0 || !provider) return;
    const std::string key = ProfileKeyOf(location_.profileIdx, kSlotList);
    std::string list = provider->GetString(key, "");
    const std::string text = FormatInt(slot);
    // Keeps each slot in the list once, however often it is selected.
    if (ListHolds(list, text)) return;
    ListAppend(list, text);
    provider->SetString(key, list);
}

int32_t SaveProfiles::GetSavedSlotCount() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return 0;
    int32_t n = 0;
    for (int32_t slot : SlotsOf(*provider, location_.profileIdx)) {
        const std::string mainKey = SaveLocation::MainKeyOf(location_.profileIdx, slot);
        // A slot is listed as soon as it is selected, so the stored date and time is what shows
        // that it was saved.
        if (!provider->GetString(SaveSessions::DateTimeKey(mainKey), "").empty()) ++n;
    }
    return n;
}

// The index counts positions in the stored list, in the order the slots were first selected, saved
// or not.
int32_t SaveProfiles::GetSavedSlotNumber(int32_t index) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider || index < 0) return -1;
    const std::vector<int32_t> slots = SlotsOf(*provider, location_.profileIdx);
    return static_cast<std::size_t>(index) < slots.size() ? slots[static_cast<std::size_t>(index)] : -1;
}

std::string SaveProfiles::GetSlotDateTime(int32_t slot) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return {};
    return provider->GetString(SaveSessions::DateTimeKey(SaveLocation::MainKeyOf(location_.profileIdx, slot)), "");
}

std::string SaveProfiles::GetActiveSlotDateTime() {
    LoadSaveProviderBase* provider = location_.Provider();
    return provider ? provider->GetString(SaveSessions::DateTimeKey(location_.mainKey), "") : std::string();
}

void SaveProfiles::DeleteAllSlotsInActiveProfile() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return;
    keys_.Pending().ClearData();
    const int32_t profile = location_.profileIdx;
    // The numbers are read before the list is deleted, as the loop still needs them.
    const std::vector<int32_t> slots = SlotsOf(*provider, profile);
    provider->DeleteKey(ProfileKeyOf(profile, kSlotList));
    for (int32_t slot : slots) {
        // The slot is set by hand because SetActiveSaveSlot would put it back on the list just
        // deleted.
        location_.slot = slot;
        location_.UpdateMainKey();
        sessions_.DeleteDataInActiveSlot();
    }
    // The profile is the same, but the call moves the location off the last deleted slot to slot 0
    // and starts a new list with it.
    SetActiveProfile(profile);
}

void SaveProfiles::DeleteAllSaveData() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return;
    // Values left pending would be written back into the emptied store by the next save.
    keys_.Pending().ClearData();
    provider->DeleteAll();
}

}  // namespace nyxGame
