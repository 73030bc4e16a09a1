#pragma once
// Game sessions: writing the running game into the active slot, restoring
// it from there (the scene included), copying the slot the game came from
// into a new one, deleting a slot's data, and the create-load pass that
// recreates run-time objects after a restore.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace platform {
class Component;
class SceneLoadOperation;
}  // namespace platform

namespace nyxGame {

class SaveKeyStore;
class SaveLocation;

class SaveSessions {
public:
    // The restore routine runs on the global object, which is also the
    // context of the log lines.
    SaveSessions(platform::Component& host, SaveLocation& location, SaveKeyStore& keys);
    ~SaveSessions();
    SaveSessions(const SaveSessions&) = delete;
    SaveSessions& operator=(const SaveSessions&) = delete;

    // The slot's date and time of saving; empty for a slot never saved.
    static std::string DateTimeKey(std::string_view mainKey);

    // Saving into another slot than the one loaded copies that one first;
    // saving a new game into a slot clears the slot first. False when
    // nothing was saved (no provider, no active slot, or the provider could
    // not write to lasting storage).
    bool SaveGameSession();
    // Restores the active slot and loads its scene; false when the load
    // could not start (no provider, no slot, no stored scene).
    bool LoadGameSession();
    // A new game begins: the pending store is emptied and no slot was loaded.
    void ResetLastLoadSlot();

    void ClearSlotAndCopyLastLoad();
    // Recreates the objects listed for the scene.
    void LoadCreate(int32_t level);
    // Tells the delete listeners, then deletes the active slot's keys.
    void DeleteDataInActiveSlot();
    // The same after emptying the pending store.
    void DeleteAllDataInActiveSlot();

private:
    platform::Routine OnAfterSessionLevelLoaded(std::shared_ptr<platform::SceneLoadOperation> load);
    void EndRestore();

    platform::Component& host_;
    SaveLocation& location_;
    SaveKeyStore& keys_;
    platform::RoutineHandle restoreRoutine_ = 0;
};

}  // namespace nyxGame
