#pragma once
// The one game-wide object of the framework. It sits on an object of the
// scene "00-bootstrap", lives until the application quits, and holds the
// save front end: the load-save provider, the active profile and slot, the
// pending key store and the load-save listeners. Its static key-store
// functions are the one road by which modules keep state between runs.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "services/LoadSaveProviderBase.h"
#include "services/LoadSaveTempKeyStore.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class GUIManager;  // the screen manager, defined with the screens

class GameGlobal : public platform::Component {
    NYX_CLASS(GameGlobal, platform::Component)
public:
    GameGlobal();
    ~GameGlobal() override;

    // The global object; none before its creation step and from application quit on.
    static platform::Ref<GameGlobal> Instance;
    static bool HasInstance() { return static_cast<bool>(Instance); }
    // Scene index for which the create-load pass runs after a restore; -1 at start.
    static int32_t lastLoadedLevel;

    // Instance state, in declaration order. Scene nodes are held through
    // their objects, so a destroyed one reads as none.
    platform::Ref<platform::SceneObject> audioListenerTr;
    platform::Ref<platform::SceneObject> audioListenerFollowTarget;
    platform::Ref<GUIManager> uiManager;
    // The provider in use; readable by all, set only by the global object.
    platform::Ref<LoadSaveProviderBase> loadSaveProvider;
    int32_t loadSaveProfileIdx = 0;
    int32_t loadSaveSlot = -1;  // -1: no slot
    int32_t lastLoadSlot = -1;  // -1: none
    // Profile, ".", slot, in decimal; set only by the global object.
    std::string loadSaveMainKey = "0.-1";
    // Set while a saved slot is being restored; readable and writable by all.
    bool isSessionRestore = false;
    std::string _internalSelectedLang;  // empty: the default language
    std::unique_ptr<LoadSaveTempKeyStore> tempKeyStore;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> LS_SaveEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> LS_LoadEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> LS_DeleteEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> LS_CopyEventListeners;
    std::array<int32_t, 2> selectedRes{0, 0};  // width, height; 0: none chosen yet

    // Key store. Without a global object writes, deletions and registrations
    // are ignored and reads give the default. During a restore writes and
    // deletions are dropped and reads go straight to the stored slot.
    static void SetStringKey(std::string_view key, std::string_view value);
    static void SetIntKey(std::string_view key, int32_t value);
    static void SetFloatKey(std::string_view key, float value);
    static void SetBoolKey(std::string_view key, bool value);
    static void SetVector2Key(std::string_view key, platform::Vector2 value);
    static void SetVector3Key(std::string_view key, platform::Vector3 value);
    static void SetVector4Key(std::string_view key, platform::Vector4 value);
    static void SetRectKey(std::string_view key, platform::Rect value);
    // A pending value of the requested type first; a key queued for deletion
    // reads as the default; otherwise the value stored in the active slot.
    static std::string GetStringKey(std::string_view key, std::string_view defaultValue);
    static int32_t GetIntKey(std::string_view key, int32_t defaultValue);
    static float GetFloatKey(std::string_view key, float defaultValue);
    static bool GetBoolKey(std::string_view key, bool defaultValue);
    static platform::Vector2 GetVector2Key(std::string_view key, platform::Vector2 defaultValue);
    static platform::Vector3 GetVector3Key(std::string_view key, platform::Vector3 defaultValue);
    static platform::Vector4 GetVector4Key(std::string_view key, platform::Vector4 defaultValue);
    static platform::Rect GetRectKey(std::string_view key, platform::Rect defaultValue);
    static void DeleteKey(std::string_view key);
    // Each callback given goes to its list (none skips that list); the same
    // callback registered twice runs twice.
    static void RegisterLoadSaveListener(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                         const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy);
    // Removes the last registered entry equal to each callback given (same
    // object and same operation); one that is not registered is ignored.
    static void RemoveLoadSaveListener(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                       const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy);

    // The pending store, tied to the active profile first: values written
    // under another profile are dropped before anyone sees them. Every use of
    // the pending store goes through here, the flush of a save included.
    LoadSaveTempKeyStore& PendingKeys();
    // Runs a listener list with no sender and the numbers as boxed integers.
    static void InvokeLoadSaveListeners(const nyxCommon::CallbackList<nyxCommon::GeneralCallback>& listeners,
                                        std::initializer_list<int32_t> numbers);

    // Provider selection, a step of the creation: profile 0, slot -1 and main
    // key "0.-1"; the provider of the blueprint when one is given and carries
    // one, else a LoadSave_PrefStore on a new object; that object is named
    // "LoadSave Provider" and made a child of this one; then Load().
    void CreateLoadSaveProvider(const platform::SceneObject* providerFab);

    // Recomputes the main key from the active profile and slot.
    void UpdateMainKey();

    // Start-up (creation step, OnStarted, LateFrameStep, application quit),
    // the authored fields, the settings asset and its GetAsset<T>, and the
    // static services (Paused, CirqGlobal, audio, EditorRunMode, colliderHits)
    // come with the global object's start-up.
    //
    // Profiles, slots and game sessions (SetActiveProfile, SetActiveSaveSlot,
    // SaveGameSession, LoadGameSession, the deletions and the create-load
    // pass) come with the session operations. SetActiveProfile must call
    // PendingKeys() (or tempKeyStore->SetProfile) after changing
    // loadSaveProfileIdx, and SaveGameSession flushes with
    // PendingKeys().PersistData(loadSaveMainKey, *loadSaveProvider).

    // Tests make a global object without the start-up: they name the instance
    // and hand it a provider.
    static void SetInstanceForTesting(GameGlobal* instance) { Instance = instance; }
    void SetLoadSaveProviderForTesting(LoadSaveProviderBase* provider) { loadSaveProvider = provider; }
};

}  // namespace nyxGame
