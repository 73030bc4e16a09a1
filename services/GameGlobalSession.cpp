// Profiles, slots and game sessions of the global object.
#include <ctime>
#include <optional>

#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/content/SceneLoader.h"
#include "services/GameGlobal.h"
#include "services/IPersistable.h"
#include "services/LoadSaveLists.h"

namespace nyxGame {

using platform::FormatInt;

namespace {

// The value stored here is also the number the next new profile gets, since numbers start at 0. It
// is not the count of named profiles: one deleted below the top leaves an unnamed number that is
// still counted.
constexpr const char* kProfileCountKey = "profileCount";
// The per-profile settings written by the sound and graphics settings.
constexpr const char* kProfileSettings[] = {".sound", ".fullscr", ".res.w", ".res.h", ".gfx"};

// Profile 2 has its name under "profile.2" and its slot list under "profile.2.slots". The data of
// its slot 3 lies under keys that start with "2.3", such as "2.3.dt".
std::string ProfileNameKey(int32_t index) { return "profile." + FormatInt(index); }
std::string SlotListKey(int32_t profile) { return "profile." + FormatInt(profile) + ".slots"; }
std::string MainKeyOf(int32_t profile, int32_t slot) { return FormatInt(profile) + "." + FormatInt(slot); }

GameGlobal* Global() { return GameGlobal::Instance.Get(); }

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + FormatInt(v); }

// The local date and time as the general text "MM/dd/yyyy HH:mm:ss".
std::string LocalDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // The fallback must not be empty, because GetSavedSlotCount takes an empty ".dt" for a slot
    // that was never saved.
    if (!localtime_r(&now, &t)) return "01/01/1970 00:00:00";
    // The month counts from 0 and the year from 1900: month 2, day 5 and year 124 give
    // "03/05/2024".
    return TwoDigits(t.tm_mon + 1) + "/" + TwoDigits(t.tm_mday) + "/" + FormatInt(t.tm_year + 1900) + " " +
           TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
}

std::vector<int32_t> SlotsOf(LoadSaveProviderBase& provider, int32_t profile) {
    const std::string key = SlotListKey(profile);
    return ReadSlotList(provider.GetString(key, ""), key);
}

}  // namespace

// ---- profiles ----

void GameGlobal::SetActiveProfile(int32_t index) {
    GameGlobal* g = Global();
    if (!g) return;
    if (index < 0) {
        platform::Log::Warning("The profile index can not be negative: " + FormatInt(index));
        return;
    }
    // The running game and its pending values belong to the profile it was
    // played in; neither may reach a slot of another profile.
    if (index != g->loadSaveProfileIdx) g->lastLoadSlot = -1;
    // The index has to be set before the calls below, since SetActiveSaveSlot builds the slot list
    // key from it. Slot 0 becomes active on each call, even when the profile stays the same.
    g->loadSaveProfileIdx = index;
    g->PendingKeys();
    SetActiveSaveSlot(0);
    g->ApplyStoredSoundVolumes();
    g->ApplyStoredGraphicsSettings();
}

// Activates the first profile with this name, or adds one at the end and activates that. Returns
// its number, or -1 without a provider, for an empty name or when the limit is reached.
int32_t GameGlobal::SetActiveProfile(std::string_view name) {
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider || name.empty()) return -1;
    const int32_t count = ReadProfileCount(provider->GetString(kProfileCountKey, ""));
    for (int32_t i = 0; i < count; ++i) {
        const std::string stored = provider->GetString(ProfileNameKey(i), "");
        if (!stored.empty() && stored == name) {
            SetActiveProfile(i);
            return i;
        }
    }
    if (count >= kMaxProfileCount) {
        platform::Log::Error("No profile can be added: there are " + FormatInt(count) + " already.");
        return -1;
    }
    // With a count of 3 and no match, the new profile gets number 3 and the count becomes 4.
    // Unnamed numbers below the count are not filled again.
    provider->SetInt(kProfileCountKey, count + 1);
    provider->SetString(ProfileNameKey(count), name);
    SetActiveProfile(count);
    return count;
}

int32_t GameGlobal::GetSavedProfileCount() {
    LoadSaveProviderBase* provider = SaveProvider();
    return provider ? ReadProfileCount(provider->GetString(kProfileCountKey, "")) : 0;
}

std::string GameGlobal::GetProfileName(int32_t index) {
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider || index < 0) return {};
    return provider->GetString(ProfileNameKey(index), "");
}

// Makes the profile active first, because the slot deletion works on the active profile, and ends
// with profile 0 active. A number at or above the count still has its keys removed, but does not
// shrink the count.
void GameGlobal::DeleteProfile(int32_t index) {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider) return;
    if (index < 0) {
        platform::Log::Warning("The profile index can not be negative: " + FormatInt(index));
        return;
    }
    const std::optional<std::string> countText = provider->FindString(kProfileCountKey);
    const int32_t count = ReadProfileCount(countText.value_or(""));

    g->PendingKeys().ClearData();
    SetActiveProfile(index);
    DeleteAllSlotsInActiveProfile();
    provider->DeleteKey(ProfileNameKey(index));
    // This has to come after the slot deletion, which ends by activating the profile again and so
    // puts slot 0 back into this list.
    provider->DeleteKey(SlotListKey(index));
    // A profile made later under this number starts from the defaults.
    for (const char* suffix : kProfileSettings) provider->DeleteKey(FormatInt(index) + suffix);

    // Numbers are never shifted, so every other profile keeps its keys; the
    // count shrinks only over unnamed numbers at its top.
    int32_t newCount = count;
    // With a count of 3, number 1 already unnamed and profile 2 just deleted, the count drops past
    // 2 and 1 and stops at 1, because profile 0 still has a name.
    if (index < count) {
        while (newCount > 0 && provider->GetString(ProfileNameKey(newCount - 1), "").empty()) --newCount;
    }
    // If no count was stored and nothing changed, none is written, so a deletion does not create
    // the key.
    if (countText || newCount != count) provider->SetInt(kProfileCountKey, newCount);
    SetActiveProfile(0);
}

// ---- slots ----

void GameGlobal::SetActiveSaveSlot(int32_t slot) {
    GameGlobal* g = Global();
    if (!g) return;
    // Every negative number means no slot; none of them is ever listed.
    g->loadSaveSlot = slot < 0 ? -1 : slot;
    // The main key is the prefix of the active slot's data and has to be renewed whenever the slot
    // or profile number changes.
    g->UpdateMainKey();
    LoadSaveProviderBase* provider = SaveProvider();
    if (slot < 0 || !provider) return;
    const std::string key = SlotListKey(g->loadSaveProfileIdx);
    std::string list = provider->GetString(key, "");
    const std::string text = FormatInt(slot);
    // A slot is listed when it is activated, not when it is saved. This test keeps repeated
    // activation from listing it twice.
    if (ListHolds(list, text)) return;
    ListAppend(list, text);
    provider->SetString(key, list);
}

// Counts only listed slots that have a save time, since activating a slot lists it before anything
// is saved there.
int32_t GameGlobal::GetSavedSlotCount() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider) return 0;
    int32_t n = 0;
    for (int32_t slot : SlotsOf(*provider, g->loadSaveProfileIdx)) {
        if (!provider->GetString(MainKeyOf(g->loadSaveProfileIdx, slot) + ".dt", "").empty()) ++n;
    }
    return n;
}

// Takes a position in the active profile's slot list and gives the slot number there, or -1 if the
// position is out of range or there is no provider.
int32_t GameGlobal::GetSavedSlotNumber(int32_t index) {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider || index < 0) return -1;
    const std::vector<int32_t> slots = SlotsOf(*provider, g->loadSaveProfileIdx);
    return static_cast<std::size_t>(index) < slots.size() ? slots[static_cast<std::size_t>(index)] : -1;
}

std::string GameGlobal::GetSlotDateTime(int32_t slot) {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    return provider ? provider->GetString(MainKeyOf(g->loadSaveProfileIdx, slot) + ".dt", "") : std::string();
}

std::string GameGlobal::GetActiveSlotDateTime() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    return provider ? provider->GetString(g->loadSaveMainKey + ".dt", "") : std::string();
}

// Makes the running game one that came from no slot: the next save empties the active slot instead
// of copying an earlier one into it.
void GameGlobal::ResetLastLoadSlot() {
    GameGlobal* g = Global();
    if (!g) return;
    g->PendingKeys().ClearData();
    g->lastLoadSlot = -1;
}

// ---- sessions ----

bool GameGlobal::SaveGameSession() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    // The instance pointer is used below without a test of its own; the code relies on
    // SaveProvider() giving none when there is no instance.
    if (!provider || g->loadSaveSlot < 0) return false;
    const int32_t profile = g->loadSaveProfileIdx;
    const int32_t slot = g->loadSaveSlot;
    const std::string mainKey = g->loadSaveMainKey;

    if (g->lastLoadSlot < 0) {
        // A game that came from no slot: whatever an older game left in this
        // slot must not mix into it.
        g->DeleteDataInActiveSlot();
    } else {
        // Copies nothing when this is the slot that was loaded.
        g->ClearSlotAndCopyLastLoad();
    }
    // Set only after the copy, which needs the old number. A second save to the same slot then has
    // nothing to copy.
    g->lastLoadSlot = slot;
    provider->SetInt(mainKey + ".scene", nyxCommon::nyxUtil::loadedLevel());
    provider->SetString(mainKey + ".dt", LocalDateTimeText());
    InvokeLoadSaveListeners(g->LS_SaveEventListeners, {profile, slot});
    // This follows the clearing or copying above, so that what it writes to the slot is neither
    // deleted nor replaced by an older value.
    g->PendingKeys().PersistData(mainKey, *provider);
    nyxCirqKit::nyxCirqGlobal* vars = CirqGlobal.Get();
    // Replaces the ".gvar" text that a copy may have brought along; without a CirqGlobal the slot
    // gets an empty text.
    provider->SetString(mainKey + ".gvar", vars ? vars->EncodeVariables(false) : std::string());
    provider->Save();
    return true;
}

// Carries a loaded game over to another slot: loaded from slot 1 and saved to slot 2, slot 2 is
// emptied and then gets what slot 1 holds. The scene and time are not copied, because
// SaveGameSession writes both right afterwards.
void GameGlobal::ClearSlotAndCopyLastLoad() {
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    if (!provider || lastLoadSlot < 0 || lastLoadSlot == loadSaveSlot) return;
    const int32_t from = lastLoadSlot;
    const std::string src = MainKeyOf(loadSaveProfileIdx, from);
    const std::string mainKey = loadSaveMainKey;

    DeleteDataInActiveSlot();
    InvokeLoadSaveListeners(LS_CopyEventListeners, {loadSaveProfileIdx, loadSaveSlot, from});
    const std::string keys = provider->GetString(src + ".keys", "");
    provider->SetString(mainKey + ".keys", keys);
    for (std::string_view e : ListEntries(keys)) {
        if (e.empty()) continue;
        const std::string name(e);
        // A name listed without a stored value stays in the copied list, but no empty value is
        // made up for it.
        if (auto text = provider->FindString(src + "." + name)) provider->SetString(mainKey + "." + name, *text);
    }
    provider->SetString(mainKey + ".gvar", provider->GetString(src + ".gvar", ""));
    // The create-load lists are not named in ".keys", so they are looked up by scene number, from
    // 0 up to the number of scenes.
    const int32_t scenes = nyxCommon::nyxUtil::levelCount();
    for (int32_t n = 0; n < scenes; ++n) {
        if (auto text = provider->FindString(src + ".clk" + FormatInt(n))) {
            provider->SetString(mainKey + ".clk" + FormatInt(n), *text);
        }
    }
}

// True means that the load has started, not that it is done. The restore goes on in
// OnAfterSessionLevelLoaded, and until EndRestore isSessionRestore stays set.
bool GameGlobal::LoadGameSession() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider || g->loadSaveSlot < 0) return false;
    const int32_t profile = g->loadSaveProfileIdx;
    const int32_t slot = g->loadSaveSlot;
    const std::string mainKey = g->loadSaveMainKey;

    // Checked before anything changes: a load that cannot start must not
    // cost the running game its unsaved values.
    const int32_t level = provider->GetInt(mainKey + ".scene", -1);
    if (level < 0 || level >= nyxCommon::nyxUtil::levelCount()) {
        platform::Log::Error("Loading failed. The LoadSave Slot [" + mainKey +
                             "] did not contain a valid scene number.");
        return false;
    }

    // An earlier restore may still be waiting for its scene. Left running, it would recreate
    // objects and call EndRestore in the middle of this one.
    if (g->restoreRoutine_) {
        g->StopRoutine(g->restoreRoutine_);
        g->restoreRoutine_ = 0;
    }
    g->isSessionRestore = true;
    g->restoreProfile_ = profile;
    g->restoreSlot_ = slot;
    // The unsaved values of the game being left must not be saved into the slot that is loaded
    // now. From here on a save to another slot copies from this one.
    g->PendingKeys().ClearData();
    g->lastLoadSlot = slot;
    if (nyxCirqKit::nyxCirqGlobal* vars = CirqGlobal.Get()) {
        // Decoded before the listeners run and before the scene load is requested, so both find
        // the slot's variables in place.
        vars->DecodeVariables(provider->GetString(mainKey + ".gvar", ""));
    }
    InvokeLoadSaveListeners(g->LS_LoadEventListeners, {profile, slot});

    lastLoadedLevel = level;
    std::shared_ptr<platform::SceneLoadOperation> load = nyxCommon::nyxUtil::LoadLevel(level);
    if (!load) {
        // No routine will run to end the restore, so it is ended here; otherwise isSessionRestore
        // would stay set and create-load entries would go on being ignored.
        g->EndRestore();
        return false;
    }
    g->restoreRoutine_ = g->StartRoutine(g->OnAfterSessionLevelLoaded(std::move(load)));
    return true;
}

platform::Routine GameGlobal::OnAfterSessionLevelLoaded(std::shared_ptr<platform::SceneLoadOperation> load) {
    // However long the load takes: the old scene's objects go while the
    // restore still holds their writes back, and the pass below runs in the
    // restored scene.
    co_await platform::WaitFor(load);
    // The restored scene's objects start in the frame this wait ends.
    co_await platform::NextFrame();
    // Cleared first, so that a later load does not try to stop a routine that has already come
    // this far.
    restoreRoutine_ = 0;
    if (load->failed()) {
        platform::Log::Error("Loading failed. The scene of the LoadSave Slot [" + MainKeyOf(restoreProfile_, restoreSlot_) +
                             "] could not be loaded.");
    } else {
        // Runs before EndRestore, while AddCreateLoadKey still ignores calls, so objects recreated
        // here do not enter themselves a second time.
        LoadCreate(lastLoadedLevel);
    }
    EndRestore();
}

void GameGlobal::EndRestore() {
    // Values gathered during the restore are dropped before the flag is cleared, so none of them
    // counts as a change made by the restored game.
    PendingKeys().ClearData();
    isSessionRestore = false;
    restoreSlot_ = -1;
}

bool GameGlobal::RestoringSlot(int32_t& profile, int32_t& slot) const {
    // The outputs are written only when the result is true; otherwise the caller's values stay as
    // they were.
    if (!isSessionRestore || restoreSlot_ < 0) return false;
    profile = restoreProfile_;
    slot = restoreSlot_;
    return true;
}

// ---- create-load ----

void GameGlobal::LoadCreate(int32_t level) {
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    if (!provider) return;
    // Here the list saved for this scene is read; the next step merges it with the pending
    // entries, and the merged list is what gets recreated.
    const std::string stored = provider->GetString(loadSaveMainKey + ".clk" + FormatInt(level), "");
    const std::string merged = PendingKeys().GetMergedCreateLoadKeys(nyxCommon::nyxUtil::loadedLevel(), stored);
    const platform::TypeInfo& allowed = platform::TypeOf<IPersistableCreateLoad>();
    for (std::string_view entry : ListEntries(merged)) {
        if (entry.empty()) continue;
        // Only the first separator counts, so the key part may contain further ones. A bad entry
        // is skipped with a warning and the rest are still handled.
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
        // An entry made of "Door", the separator and "7" calls the static LoadCreate of Door with
        // "7".
        nyxCommon::nyxReflectionUtil::ExecuteStatic(type, "LoadCreate", entry.substr(cut + 1));
    }
}

namespace {
// The scene the entry belongs to; none (with a warning) for a scene that is
// not in the content's scene list, whose list could never be restored.
std::optional<int32_t> CreateLoadScene(const platform::TypeInfo& type) {
    if (!type.registered()) {
        platform::Log::Warning("A create-load entry needs a registered class.");
        return std::nullopt;
    }
    // The entry is filed under the scene that is loaded at the time of the call, whichever class
    // it names.
    const int32_t level = nyxCommon::nyxUtil::loadedLevel();
    if (level < 0) {
        platform::Log::Warning("A create-load entry for " + type.shortName +
                               " was not kept: the active scene is not in the content's scene list.");
        return std::nullopt;
    }
    return level;
}
// Adding and removing both build the entry here, so a removal matches the text that was added.
// LoadCreate takes it apart again, so the order of class name, separator and key must stay.
std::string CreateLoadEntry(const platform::TypeInfo& type, std::string_view key) {
    std::string entry = type.shortName;
    entry.push_back(kFieldSeparator);
    entry += key;
    return entry;
}
}  // namespace

void GameGlobal::AddCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    GameGlobal* g = Global();
    if (!g || g->isSessionRestore) return;
    if (auto level = CreateLoadScene(type)) g->PendingKeys().AddCreateLoadKey(*level, CreateLoadEntry(type, key));
}

void GameGlobal::RemoveCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    GameGlobal* g = Global();
    // During a restore the old scene's objects go away, and their removals must not touch the
    // entries of the game being restored.
    if (!g || g->isSessionRestore) return;
    if (auto level = CreateLoadScene(type)) g->PendingKeys().RemoveCreateLoadKey(*level, CreateLoadEntry(type, key));
}

// ---- deletions ----

void GameGlobal::DeleteDataInActiveSlot() {
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    if (!provider) return;
    // The listeners are told first, while the slot's data can still be read.
    InvokeLoadSaveListeners(LS_DeleteEventListeners, {loadSaveProfileIdx, loadSaveSlot});
    const std::string mainKey = loadSaveMainKey;
    // Read before the loop below deletes ".keys"; without this list the names of the slot's values
    // would be lost and the values left behind.
    const std::string keys = provider->GetString(mainKey + ".keys", "");
    for (const char* suffix : {".scene", ".dt", ".keys", ".gvar"}) provider->DeleteKey(mainKey + suffix);
    for (std::string_view e : ListEntries(keys)) {
        if (!e.empty()) provider->DeleteKey(mainKey + "." + std::string(e));
    }
    const int32_t scenes = nyxCommon::nyxUtil::levelCount();
    for (int32_t n = 0; n < scenes; ++n) provider->DeleteKey(mainKey + ".clk" + FormatInt(n));
}

// Also drops the pending values, which DeleteDataInActiveSlot leaves alone because SaveGameSession
// calls it and still has to write them.
void GameGlobal::DeleteAllDataInActiveSlot() {
    GameGlobal* g = Global();
    if (!g || !g->loadSaveProvider) return;
    g->PendingKeys().ClearData();
    g->DeleteDataInActiveSlot();
}

void GameGlobal::DeleteAllSlotsInActiveProfile() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider) return;
    g->PendingKeys().ClearData();
    const int32_t profile = g->loadSaveProfileIdx;
    // The numbers are taken before the list is deleted, as the loop needs them.
    const std::vector<int32_t> slots = SlotsOf(*provider, profile);
    provider->DeleteKey(SlotListKey(profile));
    for (int32_t slot : slots) {
        // The number is set directly because SetActiveSaveSlot would enter the slot in the list
        // again. The main key has to follow, since the deletion goes by it.
        g->loadSaveSlot = slot;
        g->UpdateMainKey();
        g->DeleteDataInActiveSlot();
    }
    // The loop leaves the last deleted slot active; this brings back slot 0 and applies the
    // profile's stored settings again.
    SetActiveProfile(profile);
}

// Empties the whole provider, profile names and settings included. The active profile and slot
// numbers are not changed here.
void GameGlobal::DeleteAllSaveData() {
    GameGlobal* g = Global();
    LoadSaveProviderBase* provider = SaveProvider();
    if (!provider) return;
    g->PendingKeys().ClearData();
    provider->DeleteAll();
}

}  // namespace nyxGame
