#pragma once
// Makes one scene object keep its state through the key store: position,
// rotation, scale, active flag, whether it was destroyed, and the persistent
// local variables of its scripted components. It also drives the object's
// other IPersistable components under the same key.
//
// One frame after it starts it loads its state (pending values first, then
// the active slot) and joins the save listeners. When it goes, it records
// its state if its scene is being unloaded, or that it was destroyed for
// good if the object was destroyed during play.

#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame {

class EventHandler_LoadSaveSystem;

class PersistableObject : public platform::Component {
    NYX_CLASS(PersistableObject, platform::Component)
public:
    nyxCommon::UniqueIDPtr id;
    bool objectStartsActive = true;
    bool persistCirqLocalVars = true;
    bool persistPosition = true;
    bool persistRotation = false;
    bool persistScale = false;
    bool persistActiveState = false;
    bool persistDestroyedState = true;
    bool useOffset = false;
    platform::Vector3 positionOffset{0.0f, 0.1f, 0.0f};
    std::string customKey;
    // Set only while saving on a scene unload.
    bool skipActiveState = false;
    platform::Ref<EventHandler_LoadSaveSystem> handler;

    // customKey when set, else the identifier's 32-digit text; empty when the
    // object has neither, and then nothing is saved or loaded for it.
    std::string Key() const;
    // An empty key returns to the identifier.
    void UseCustomKey(std::string_view key);

    // The save listener (arguments ignored); also run on a scene unload.
    void Save(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    // The restore, run by the start routine.
    void Load();
    void DeleteSaveData();

    // The local variables of one scripted component under
    // key + ".b" + its index on the object + ".lvar".
    static void SaveCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq);
    static void LoadCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq);
    static void DeleteSavedCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq);
    // Switches persistence off for the whole object; its PersistableObject
    // goes without recording anything.
    static void DisablePersistenceOn(platform::SceneObject* object);

    void OnStarted() override;
    void OnRemoved() override;

private:
    platform::Routine StartRoutineBody();
    nyxCommon::GeneralCallback SaveListener();

    // Load ran: the object holds its saved state and listens for saves.
    bool loaded_ = false;
    // Destroyed by its own ".destroyed" record: nothing more to record.
    bool destroyedByRecord_ = false;
};

void registerPersistableTypes(platform::Registry& registry);

}  // namespace nyxGame
