#pragma once
// The one game-wide object of the framework. It sits on an object of the
// scene "00-bootstrap", lives until the application quits, and is the
// facade of the game services: its static functions are the system's API,
// its state lives in the services it owns (GameServices), and the state of
// the class itself (the instance, the pause flag and the rest) belongs to
// the run (GameRun). Its static key-store functions are the one road by
// which modules keep state between runs.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "services/DataAsset.h"
#include "services/GameRun.h"
#include "services/LoadSaveProviderBase.h"
#include "services/LoadSaveTempKeyStore.h"

namespace platform {
class SceneObject;
class AudioClip;
class AudioListener;
class AudioSource;
class Collider;
class TypeInfo;
}  // namespace platform

namespace nyxCirqKit {
class nyxCirqGlobal;
}

namespace nyxGame {

class GameGlobal;
class GameServices;
class GUIManager;  // the screen manager, defined with the screens
class GUIScreen;

// GameGlobal::Instance: the global object of the current run, read like a
// Ref to it. Setting it makes that object's services the active ones.
class GlobalInstance {
public:
    GameGlobal* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    GameGlobal* operator->() const;
    GameGlobal& operator*() const { return *operator->(); }
    GlobalInstance& operator=(GameGlobal* global);
};

class GameGlobal : public platform::Component {
    NYX_CLASS(GameGlobal, platform::Component)
public:
    GameGlobal();
    ~GameGlobal() override;

    // The global object; none before its creation step and from application quit on.
    static inline GlobalInstance Instance;
    static bool HasInstance() { return static_cast<bool>(Instance); }
    // The save provider of the global object; none before both exist.
    static LoadSaveProviderBase* SaveProvider();
    // Scene index for which the create-load pass runs after a restore; -1 at start.
    static inline RunValue<int32_t, &RunState::lastLoadedLevel> lastLoadedLevel;
    // Game-wide pause flag, false at start.
    static inline RunValue<bool, &RunState::paused> Paused;
    // Set by Create when it loads "00-bootstrap" into a directly started scene.
    static inline RunValue<bool, &RunState::editorRunMode> EditorRunMode;
    // The global variables object made at start-up.
    static inline RunRef<nyxCirqKit::nyxCirqGlobal, &RunState::cirqGlobal> CirqGlobal;
    // The listener made at start-up, or none.
    static inline RunRef<platform::AudioListener, &RunState::audioListener> audioListener;
    // Made on the first music request.
    static inline RunRef<platform::AudioSource, &RunState::musicSource> musicSource;
    // Shared result buffer, made at the start step with sphereCastResultsSize entries.
    static inline RunList<platform::Ref<platform::Collider>, &RunState::colliderHits> colliderHits;

    // Makes sure the global object will exist: when none exists and the run
    // has not asked yet, loads "00-bootstrap" additively (once per run).
    static void Create();

    // The engine layers the framework uses.
    struct LayerMapping {
        static constexpr int FloorAlt = 7;
        static constexpr int Floor = 8;
        static constexpr int Wall = 9;
        static constexpr int Player = 18;
        static constexpr int NPC = 19;
        static constexpr int nyxObject = 20;
        static constexpr int nyxItem = 21;
        static constexpr int nyxTrigger = 22;
    };
    struct Tag {
        static constexpr const char* Untagged = "Untagged";
        static constexpr const char* MainCamera = "MainCamera";
    };

    // Authored fields, in declaration order. The screen assets are engine
    // assets defined with the screens; they are held by their base here.
    platform::Ref<platform::SceneObject> cirqGlobalFab;
    platform::Ref<platform::SceneObject> uiManagerFab;
    platform::Ref<platform::Asset> inputAsset;
    platform::Ref<platform::Asset> splashAsset;
    platform::Ref<platform::Asset> langScrAsset;
    platform::Ref<platform::Asset> loadScrAsset;
    platform::Ref<platform::Asset> custScrAsset;
    platform::Ref<DataAsset> dataAsset;

private:
    // Made with the object, before the views below that show its state.
    std::unique_ptr<GameServices> services_;

public:
    // The services this object owns.
    GameServices& services() { return *services_; }

    // The first settings asset of class T listed in the settings asset.
    template <class T> T* GetAsset() const { return dataAsset ? dataAsset->GetAsset<T>() : nullptr; }
    // Static form of the above on the instance; none without a global object.
    template <class T> static T* Asset() {
        GameGlobal* g = Instance.Get();
        return g ? g->GetAsset<T>() : nullptr;
    }
    // Takes an asset out of the settings asset's list.
    void RemoveAsset(platform::Asset* asset);

    // The instance state, held by the services. Scene nodes are held through
    // their objects, so a destroyed one reads as none.
    platform::Ref<platform::SceneObject>& audioListenerTr;
    platform::Ref<platform::SceneObject>& audioListenerFollowTarget;
    platform::Ref<GUIManager>& uiManager;
    // The provider in use; readable by all, set only by the global object.
    platform::Ref<LoadSaveProviderBase>& loadSaveProvider;
    int32_t& loadSaveProfileIdx;
    int32_t& loadSaveSlot;   // -1: no slot
    int32_t& lastLoadSlot;   // -1: none
    // Profile, ".", slot, in decimal; set only by the global object.
    std::string& loadSaveMainKey;
    // Set while a saved slot is being restored; readable and writable by all.
    bool& isSessionRestore;
    std::string& _internalSelectedLang;  // empty: the default language
    std::unique_ptr<LoadSaveTempKeyStore>& tempKeyStore;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback>& LS_SaveEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback>& LS_LoadEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback>& LS_DeleteEventListeners;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback>& LS_CopyEventListeners;
    std::array<int32_t, 2>& selectedRes;  // width, height; 0: none chosen yet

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

    // Sound volumes (the settings asset's volume array), the music track and
    // the listener that follows a target (AudioVolumes).
    void LoadSoundVolumeSettings();
    void UpdateAudioVolumes();
    void ApplySoundVolumeChanges();
    float GetSoundVolume(VolumeType type);
    void ChangeSoundVolumeBy(VolumeType type, int32_t amount);
    void PlayMusic(platform::AudioClip* clip, bool onlyIfNonePlaying);
    void StopMusic();
    // From then on the late frame step moves the listener to the target.
    void SetAudioListenerFollow(platform::SceneObject* go);

    // Screen resolution, full screen and graphics quality of the active
    // profile (DisplaySettings).
    void LoadGFXSettings();
    void SafeGFXSettings();
    std::string GetSelectedResolution();
    void ApplySelectedResolution();
    void ChangeSelectedResolution(bool increase);

    // ---- start-up ----

    // The creation step: services in their fixed order. A second global
    // object (the start-up scene loaded again) removes itself instead.
    void OnCreated() override;
    void OnStarted() override;
    void LateFrameStep() override;
    // Clears Instance first, then writes the provider out; runs once.
    void QuitStep() override;

    // The steps of the creation after the provider and the global variables
    // object, in this order; each hands over to its service. The bootstrap
    // step makes the object "Bootstrap" in the active scene, whose component
    // runs the start-up screens.
    void CreateScreenManager();
    void CreateBootstrap();
    void CreateInputBindings();
    void CreateAutoObjects();
    void CreateAudioListener();
    // Reads and applies the active profile's stored settings; also run by
    // SetActiveProfile(index).
    void ApplyStoredSoundVolumes();
    void ApplyStoredGraphicsSettings();
    // One autoComponents entry: "object name;type name".
    void AddAutoComponent(std::string_view entry);

    // Makes the chosen language (none: the default) active, hands run-time
    // copies of the load and custom screens to the screen manager, marks the
    // screen system ready and lets the two screen assets go. Missing assets
    // are passed over.
    void LoadLanguageDependentData();
    // The screen's translated texts follow the active language from now on.
    void TrackScreenTexts(GUIScreen& screen);

    // ---- profiles, slots and game sessions ----
    // Without a global object the operations that change state do nothing,
    // the queries give 0, -1 or the empty text, and SetActiveProfile(name)
    // gives -1. Stored lists are read defensively: a bad entry is logged and
    // passed over, the rest is used.

    // Makes the profile active (slot 0), then applies its stored settings.
    // A change of profile also forgets the last loaded slot: the running game
    // belongs to the old profile.
    static void SetActiveProfile(int32_t index);
    // Finds or creates a profile by name and makes it active; -1 for an empty name.
    static int32_t SetActiveProfile(std::string_view name);
    static int32_t GetSavedProfileCount();
    static std::string GetProfileName(int32_t index);
    // Deletes the profile's slots, name, slot list and settings. Profile
    // numbers are never shifted: the count drops only when the highest
    // profiles are gone, so every other profile stays in range.
    static void DeleteProfile(int32_t index);
    // A negative slot means none: it becomes active but is never listed.
    static void SetActiveSaveSlot(int32_t slot);
    // -1 when no slot is active or the services are not up.
    static int32_t GetActiveSaveSlot();
    static int32_t GetSavedSlotCount();
    static int32_t GetSavedSlotNumber(int32_t index);
    static std::string GetSlotDateTime(int32_t slot);
    static std::string GetActiveSlotDateTime();
    // A new game begins: the pending store is emptied and no slot was loaded.
    static void ResetLastLoadSlot();
    // Writes the running game into the active slot. Saving into another slot
    // than the one loaded copies that one first; saving a new game into a
    // slot clears the slot first, so no key of an older game stays in it.
    // False when nothing was saved (no provider, no active slot, or the
    // provider could not write to lasting storage).
    static bool SaveGameSession();
    // Restores the active slot and loads its scene. A slot without a scene
    // that can be loaded is refused before anything changes. The restore
    // ends once the scene load has finished and its objects have started.
    // False when the load could not start (no provider, no slot, no stored scene).
    static bool LoadGameSession();
    static void AddCreateLoadKey(const platform::TypeInfo& type, std::string_view key);
    static void RemoveCreateLoadKey(const platform::TypeInfo& type, std::string_view key);
    static void DeleteAllDataInActiveSlot();
    static void DeleteAllSlotsInActiveProfile();
    static void DeleteAllSaveData();

    // Internal steps of the session operations.
    void ClearSlotAndCopyLastLoad();
    // Recreates the objects listed for the scene. Only registered classes
    // that implement IPersistableCreateLoad are called; any other name is
    // logged and passed over.
    void LoadCreate(int32_t level);
    void DeleteDataInActiveSlot();

    // The slot being restored, while a restore runs. A load listener that
    // registers in that time (a manager of the restored scene) is told of
    // the slot at once, as if it had been listed when the load began.
    bool RestoringSlot(int32_t& profile, int32_t& slot) const;

private:
    bool quitDone_ = false;
    bool isDuplicate_ = false;
};

inline GameGlobal* GlobalInstance::Get() const {
    const GameRun* run = GameRun::Current();
    return run ? static_cast<GameGlobal*>(run->state.global.Get()) : nullptr;
}

}  // namespace nyxGame
