#pragma once
// Where saved state goes: the provider in use, the active profile and slot
// and the main key made of them, the slot the running game came from, and
// the restore that is running, if any. The key store, the sessions and the
// profiles all read and change this one record.

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "services/LoadSaveProviderBase.h"

namespace nyxGame {

class SaveLocation {
public:
    // The provider in use; none until the global object made one.
    platform::Ref<LoadSaveProviderBase> provider;
    int32_t profileIdx = 0;
    int32_t slot = -1;          // -1: no slot
    int32_t lastLoadSlot = -1;  // -1: none
    // Profile, ".", slot, in decimal.
    std::string mainKey = "0.-1";
    // Set while a saved slot is being restored.
    bool isSessionRestore = false;
    // The slot being restored while a restore runs; -1 when none.
    int32_t restoreProfile = 0;
    int32_t restoreSlot = -1;

    LoadSaveProviderBase* Provider() const { return provider.Get(); }
    // Recomputes the main key from the active profile and slot.
    void UpdateMainKey() { mainKey = MainKeyOf(profileIdx, slot); }
    static std::string MainKeyOf(int32_t profile, int32_t slot);
    // The slot being restored, while a restore runs.
    bool RestoringSlot(int32_t& profile, int32_t& slotNumber) const;
};

}  // namespace nyxGame
