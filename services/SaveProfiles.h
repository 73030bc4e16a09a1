#pragma once
// Profiles and their slots: the provider selection, choosing, counting,
// naming and deleting profiles, and choosing, listing and dating the slots
// of the active profile. Stored lists are read defensively: a bad entry is
// logged and passed over, the rest is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/KeyFamily.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class AudioVolumes;
class DisplaySettings;
class SaveKeyStore;
class SaveLocation;
class SaveSessions;

class SaveProfiles {
public:
    // The provider object goes under the global object.
    SaveProfiles(platform::Component& host, SaveLocation& location, SaveKeyStore& keys, SaveSessions& sessions,
                 AudioVolumes& audio, DisplaySettings& display);

    // The keys of one profile under "profile." and its number.
    static KeyFamily ProfileKeys();
    // The per-profile settings, each family under the profile's number: a
    // deleted profile takes them all with it.
    static std::vector<KeyFamily> SettingsFamilies();

    // Profile 0, slot -1 and main key "0.-1"; the provider of the blueprint
    // when one is given and carries one, else a LoadSave_PrefStore on a new
    // object; that object is named "LoadSave Provider" and made a child of
    // the global object; then Load().
    void CreateLoadSaveProvider(const platform::SceneObject* providerFab);

    // Reads and applies the active profile's stored settings.
    void ApplyStoredSettings();

    // Makes the profile active (slot 0), then applies its stored settings.
    // A change of profile also forgets the last loaded slot.
    void SetActiveProfile(int32_t index);
    // Finds or creates a profile by name and makes it active; -1 for an empty name.
    int32_t SetActiveProfile(std::string_view name);
    int32_t GetSavedProfileCount();
    std::string GetProfileName(int32_t index);
    // Deletes the profile's slots, name, slot list and settings. Profile
    // numbers are never shifted.
    void DeleteProfile(int32_t index);

    // A negative slot means none: it becomes active but is never listed.
    void SetActiveSaveSlot(int32_t slot);
    int32_t GetSavedSlotCount();
    int32_t GetSavedSlotNumber(int32_t index);
    std::string GetSlotDateTime(int32_t slot);
    std::string GetActiveSlotDateTime();
    void DeleteAllSlotsInActiveProfile();
    void DeleteAllSaveData();

private:
    platform::Component& host_;
    SaveLocation& location_;
    SaveKeyStore& keys_;
    SaveSessions& sessions_;
    AudioVolumes& audio_;
    DisplaySettings& display_;
};

}  // namespace nyxGame
