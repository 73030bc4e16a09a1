/*
 * Saves the running game into the active slot and brings it back from there. A save first clears
 * the slot or fills it with a copy of the slot the game came from, then writes the scene, date,
 * pending values and global variables and flushes the provider. A load checks the stored scene
 * number, raises the restore state in the shared SaveLocation and starts a routine that waits for
 * the scene, recreates objects and lowers the state again. The active slot must be chosen in
 * SaveLocation beforehand, and lastLoadSlot carries the game's origin from one call to the next.
 */
#include "services/SaveSessions.h"

#include <ctime>
#include <optional>
#include <string>

#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxUtil.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/GameRun.h"
#include "services/IPersistable.h"
#include "services/SaveKeyStore.h"
#include "services/SaveLocation.h"
#include "services/SlotKeys.h"

namespace nyxGame {

using platform::FormatInt;

namespace {

// Pads to two places: 7 gives "07", 12 gives "12".
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + FormatInt(v); }

// The local date and time as the general text "MM/dd/yyyy HH:mm:ss".
std::string LocalDateTimeText() {
    const std::time_t now = std::time(nullptr);
    // std::tm counts months from 0 and years from 1900, so tm_mon 2, tm_mday 7 and tm_year 125
    // come out as "03/07/2025".
    std::tm t{};
    if (!localtime_r(&now, &t)) return "01/01/1970 00:00:00";
    return TwoDigits(t.tm_mon + 1) + "/" + TwoDigits(t.tm_mday) + "/" + FormatInt(t.tm_year + 1900) + " " +
           TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
}

// Null when no game is running or its variables object is gone, so callers test the result.
nyxCirqKit::nyxCirqGlobal* GlobalVariables() {
    const GameRun* run = GameRun::Current();
    return run ? run->state.cirqGlobal.Get() : nullptr;
}

}  // namespace

SaveSessions::SaveSessions(platform::Component& host, SaveLocation& location, SaveKeyStore& keys)
    : host_(host), location_(location), keys_(keys) {}

SaveSessions::~SaveSessions() = default;

std::string SaveSessions::DateTimeKey(std::string_view mainKey) { return SlotKeys::OwnKey(mainKey, SlotKeys::kDateTime); }

bool SaveSessions::SaveGameSession() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider || location_.slot < 0) return false;
    const int32_t profile = location_.profileIdx;
    const int32_t slot = location_.slot;
    // Copied before any listener runs, so the keys written below go to one slot even if a listener
    // makes another one active.
    const std::string mainKey = location_.mainKey;

    if (location_.lastLoadSlot < 0) {
        // A game that came from no slot: whatever an older game left in this
        // slot must not mix into it.
        DeleteDataInActiveSlot();
    } else {
        // Copies nothing when this is the slot that was loaded.
        ClearSlotAndCopyLastLoad();
    }
    // Moved on after the copy above, which still needs the old value. A game loaded from slot 1
    // and saved into 3 now counts as coming from 3, and the next save into 3 copies nothing.
    location_.lastLoadSlot = slot;
    provider->SetInt(SlotKeys::OwnKey(mainKey, SlotKeys::kScene), nyxCommon::nyxUtil::loadedLevel());
    provider->SetString(SlotKeys::OwnKey(mainKey, SlotKeys::kDateTime), LocalDateTimeText());
    SaveKeyStore::Invoke(keys_.saveListeners, {profile, slot});
    // Follows the listeners, so values they add to the pending store are still written.
    keys_.Pending().PersistData(mainKey, *provider);
    nyxCirqKit::nyxCirqGlobal* vars = GlobalVariables();
    provider->SetString(SlotKeys::OwnKey(mainKey, SlotKeys::kGlobalVars), vars ? vars->EncodeVariables(false) : std::string());
    provider->Save();
    return provider->LastSaveReachedStorage();
}

void SaveSessions::ClearSlotAndCopyLastLoad() {
    LoadSaveProviderBase* provider = location_.Provider();
    const int32_t from = location_.lastLoadSlot;
    // The same slot must leave here, or the delete below would wipe the very data to be copied.
    // With profile 0, last load 1 and slot 3, the keys of "0.1" go to "0.3".
    if (!provider || from < 0 || from == location_.slot) return;
    const std::string src = SaveLocation::MainKeyOf(location_.profileIdx, from);
    const std::string mainKey = location_.mainKey;

    DeleteDataInActiveSlot();
    SaveKeyStore::Invoke(keys_.copyListeners, {location_.profileIdx, location_.slot, from});
    SlotKeys::Copy(*provider, src, mainKey);
}

void SaveSessions::DeleteDataInActiveSlot() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return;
    // Listeners are told while the slot's keys can still be read.
    SaveKeyStore::Invoke(keys_.deleteListeners, {location_.profileIdx, location_.slot});
    SlotKeys::Delete(*provider, location_.mainKey);
}

void SaveSessions::DeleteAllDataInActiveSlot() {
    if (!location_.Provider()) return;
    // Otherwise the next save would write the pending values into the emptied slot.
    keys_.Pending().ClearData();
    DeleteDataInActiveSlot();
}

void SaveSessions::ResetLastLoadSlot() {
    keys_.Pending().ClearData();
    location_.lastLoadSlot = -1;
}

bool SaveSessions::LoadGameSession() {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider || location_.slot < 0) return false;
    const int32_t profile = location_.profileIdx;
    const int32_t slot = location_.slot;
    const std::string mainKey = location_.mainKey;

    // Checked before anything changes: a load that cannot start must not
    // cost the running game its unsaved values.
    const int32_t level = provider->GetInt(SlotKeys::OwnKey(mainKey, SlotKeys::kScene), -1);
    // The default -1 turns away a slot without a stored scene. With 5 levels, 0 to 4 pass and 5 is
    // refused.
    if (level < 0 || level >= nyxCommon::nyxUtil::levelCount()) {
        platform::Log::Error("Loading failed. The LoadSave Slot [" + mainKey +
                             "] did not contain a valid scene number.");
        return false;
    }

    // A restore still waiting for its scene is stopped, since its EndRestore() would empty the
    // pending store and drop the restore flag in the middle of the new one.
    if (restoreRoutine_) {
        host_.StopRoutine(restoreRoutine_);
        restoreRoutine_ = 0;
    }
    // Raised before the listeners run and the scene changes, so code that asks during either sees
    // a restore.
    location_.isSessionRestore = true;
    location_.restoreProfile = profile;
    location_.restoreSlot = slot;
    keys_.Pending().ClearData();
    location_.lastLoadSlot = slot;
    if (nyxCirqKit::nyxCirqGlobal* vars = GlobalVariables()) {
        vars->DecodeVariables(provider->GetString(SlotKeys::OwnKey(mainKey, SlotKeys::kGlobalVars), ""));
    }
    SaveKeyStore::Invoke(keys_.loadListeners, {profile, slot});

    // Kept for the routine, which reads it back after the scene has loaded and passes it to
    // LoadCreate.
    if (GameRun* run = GameRun::Current()) run->state.lastLoadedLevel = level;
    std::shared_ptr<platform::SceneLoadOperation> load = nyxCommon::nyxUtil::LoadLevel(level);
    if (!load) {
        // No routine will run to lower the restore state, so it is lowered here.
        EndRestore();
        return false;
    }
    restoreRoutine_ = host_.StartRoutine(OnAfterSessionLevelLoaded(std::move(load)));
    return true;
}

platform::Routine SaveSessions::OnAfterSessionLevelLoaded(std::shared_ptr<platform::SceneLoadOperation> load) {
    // However long the load takes: the old scene's objects go while the
    // restore still holds their writes back, and the pass below runs in the
    // restored scene.
    co_await platform::WaitFor(load);
    // The restored scene's objects start in the frame this wait ends.
    co_await platform::NextFrame();
    restoreRoutine_ = 0;
    if (load->failed()) {
        platform::Log::Error("Loading failed. The scene of the LoadSave Slot [" +
                             SaveLocation::MainKeyOf(location_.restoreProfile, location_.restoreSlot) +
                             "] could not be loaded.");
    } else {
        const GameRun* run = GameRun::Current();
        LoadCreate(run ? run->state.lastLoadedLevel : -1);
    }
    // Reached after a failed load too, otherwise the restore flag would stay on.
    EndRestore();
}

void SaveSessions::EndRestore() {
    // Comes after LoadCreate, which still merges its list from the pending store.
    keys_.Pending().ClearData();
    location_.isSessionRestore = false;
    location_.restoreSlot = -1;
}

void SaveSessions::LoadCreate(int32_t level) {
    LoadSaveProviderBase* provider = location_.Provider();
    if (!provider) return;
    const std::string stored = provider->GetString(SlotKeys::CreateLoadList(location_.mainKey, level), "");
    const std::string merged = keys_.Pending().GetMergedCreateLoadKeys(nyxCommon::nyxUtil::loadedLevel(), stored);
    const platform::TypeInfo& allowed = platform::TypeOf<IPersistableCreateLoad>();
    for (std::string_view entry : ListEntries(merged)) {
        if (entry.empty()) continue;
        // Cuts at the first separator, so the argument may hold more of them: with | as the
        // separator, "A.B|x|y" gives type "A.B" and argument "x|y". A bad entry is logged and
        // skipped, and the rest are still recreated.
        const std::size_t cut = entry.find(kFieldSeparator);
        if (cut == std::string_view::npos) {
            platform::Log::Warning("LoadSave LoadCreate failed to recreate an object since key entry was invalid: " +
                                   std::string(entry));
            continue;
        }
        const platform::TypeInfo* type = nyxCommon::nyxReflectionUtil::FindType(entry.substr(0, cut));
        if (!type) {
            platform::Log::Warning("LoadSave LoadCreate failed to recreate an object since type was not found: " +
                                   std::string(entry));
            continue;
        }
        // Save data names the class: only those made to be recreated from it
        // may be called.
        if (!type->IsSubclassOf(allowed)) {
            platform::Log::Warning(
                "LoadSave LoadCreate failed to recreate an object since type can not be recreated from save data: " +
                std::string(entry));
            continue;
        }
        nyxCommon::nyxReflectionUtil::ExecuteStatic(type, "LoadCreate", entry.substr(cut + 1));
    }
}

}  // namespace nyxGame
