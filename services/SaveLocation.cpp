/*
 * Builds main keys and reports which slot is being restored.
 */
#include "services/SaveLocation.h"

#include "platform/core/NumberText.h"

namespace nyxGame {

// Profile 1 and slot 12 give "1.12".
std::string SaveLocation::MainKeyOf(int32_t profile, int32_t slotNumber) {
    return platform::FormatInt(profile) + "." + platform::FormatInt(slotNumber);
}

// When it returns false, both outputs keep the caller's values.
bool SaveLocation::RestoringSlot(int32_t& profile, int32_t& slotNumber) const {
    if (!isSessionRestore || restoreSlot < 0) return false;
    profile = restoreProfile;
    slotNumber = restoreSlot;
    return true;
}

}  // namespace nyxGame
