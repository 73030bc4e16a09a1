/*
 * Gives the game one long-lived object through which sound, display, save keys, profiles and
 * sessions are reached; the GameServices it owns do the work. The first object to reach OnCreated
 * registers itself as Instance, is kept across scenes and runs the start-up steps in a fixed
 * order, while a second one removes itself. The save-key getters and setters, like the profile
 * calls, look up the active services and give a default or do nothing when there are none; sound,
 * display and start-up calls use this object's own services directly. QuitStep clears Instance,
 * then saves through the provider.
 */
#include "services/GameGlobal.h"

#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "services/Bootstrap.h"
#include "services/GameServices.h"

namespace nyxGame {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

// ---- the instance ----

GameGlobal* GlobalInstance::operator->() const {
    // Turns use without a global object into a catchable exception instead of a null dereference.
    // Code that may run before start-up or after quitting should test Instance first.
    GameGlobal* g = Get();
    if (!g) throw platform::NullReferenceError();
    return g;
}

// Stores nothing in this object: the current run receives the global, its services and its audio
// service in one call, so the three cannot belong to different objects. Assigning null clears all
// three, and without a current run the assignment has no effect.
GlobalInstance& GlobalInstance::operator=(GameGlobal* global) {
    if (GameRun* run = GameRun::Current()) {
        GameServices* services = global ? &global->services() : nullptr;
        run->SetGlobal(global, services, services ? &services->audio : nullptr);
    }
    return *this;
}

namespace {

// The result can be null, so each caller checks it before use.
GameServices* Services() { return GameServices::Active(); }

}  // namespace

// The later initialisers all read through services_, so it has to be declared ahead of those
// members in the class: C++ initialises in declaration order, whatever the order written here.
GameGlobal::GameGlobal()
    : services_(std::make_unique<GameServices>(
          *this, GlobalFields{inputAsset, splashAsset, langScrAsset, loadScrAsset, custScrAsset, dataAsset})),
      audioListenerTr(services_->audio.audioListenerTr),
      audioListenerFollowTarget(services_->audio.audioListenerFollowTarget),
      uiManager(services_->screens.uiManager),
      loadSaveProvider(services_->location.provider),
      loadSaveProfileIdx(services_->location.profileIdx),
      loadSaveSlot(services_->location.slot),
      lastLoadSlot(services_->location.lastLoadSlot),
      loadSaveMainKey(services_->location.mainKey),
      isSessionRestore(services_->location.isSessionRestore),
      _internalSelectedLang(services_->languages.selectedLang),
      tempKeyStore(services_->keys.pending),
      LS_SaveEventListeners(services_->keys.saveListeners),
      LS_LoadEventListeners(services_->keys.loadListeners),
      LS_DeleteEventListeners(services_->keys.deleteListeners),
      LS_CopyEventListeners(services_->keys.copyListeners),
      selectedRes(services_->display.selectedRes) {}

// The check lets a duplicate be destroyed without unregistering the first object. After QuitStep
// Instance is already empty and nothing is left to do.
GameGlobal::~GameGlobal() {
    // The services go with this object: the run must not hand them out.
    if (Instance.Get() == this) Instance = nullptr;
}

// Null means either that no services are active or that the location service gave no provider;
// callers cannot tell the two apart.
LoadSaveProviderBase* GameGlobal::SaveProvider() {
    GameServices* s = Services();
    return s ? s->location.Provider() : nullptr;
}

void GameGlobal::Create() {
    if (Instance || EditorRunMode) return;
    platform::Log::Info(".. auto loading the nyxGame Global");
    // Set before the load starts. Several blocks may call Create while Instance is still empty;
    // the first call loads the start-up scene and the others return at the check above.
    EditorRunMode = true;
    nyxCommon::nyxUtil::LoadLevelAdditive("00-bootstrap");
}

void GameGlobal::RemoveAsset(platform::Asset* asset) { services_->startup.RemoveAsset(asset); }

// ---- start-up ----

void GameGlobal::OnCreated() {
    // The start-up scene loaded a second time brings a second global object:
    // the first keeps every service, this one goes with its whole object.
    if (GameGlobal* first = Instance.Get(); first && first != this) {
        // Read by OnStarted and QuitStep, so that this object does no start-up work and saves
        // nothing if they still reach it after Destroy has been called.
        isDuplicate_ = true;
        platform::Log::Warning("A second GameGlobal was created on [" + gameObject().name() +
                                   "]; it removes itself, the first one stays.",
                               this);
        engine().Destroy(&gameObject());
        return;
    }
    // Registered ahead of the steps below, so that code run by the objects and components they
    // create can already find this object.
    Instance = this;
    engine().KeepAcrossScenes(gameObject());
    _internalSelectedLang.clear();

    DataAsset* data = dataAsset.Get();
    if (!data) {
        // A missing asset is only reported; start-up goes on, and every later use of data has to
        // allow for null.
        platform::Log::Error("The GameGlobal has no settings asset (dataAsset); the built-in defaults are used.", this);
    }
    // The profile service gets null in two cases: there is no settings asset, or the asset names
    // no loadSaveProviderFab.
    CreateLoadSaveProvider(data ? data->loadSaveProviderFab.Get() : nullptr);
    CirqGlobal = nyxCirqKit::nyxCirqGlobal::GetInstance(cirqGlobalFab.Get());
    // Tests the result and not the field, so a blueprint that is set but yields no instance is
    // reported as well. CirqGlobal then stays null while the remaining steps still run.
    if (!CirqGlobal) {
        platform::Log::Error("The GameGlobal has no usable global variables blueprint (cirqGlobalFab).", this);
    }
    CreateScreenManager();
    CreateBootstrap();
    CreateInputBindings();
    CreateAutoObjects();
    CreateAudioListener();
    ApplyStoredSoundVolumes();
    ApplyStoredGraphicsSettings();
}

void GameGlobal::CreateScreenManager() { services_->screens.CreateScreenManager(uiManagerFab.Get()); }

// The bootstrap object leads from the splash screens to the first scene; it
// belongs to the active scene and goes when that is replaced.
void GameGlobal::CreateBootstrap() {
    platform::SceneObject* object = engine().CreateObject("Bootstrap");
    object->AddComponent<Bootstrap>();
}

void GameGlobal::CreateInputBindings() { services_->input.CreateInputBindings(); }
void GameGlobal::CreateAutoObjects() { services_->startup.CreateAutoObjects(); }
void GameGlobal::AddAutoComponent(std::string_view entry) { services_->startup.AddAutoComponent(entry); }
void GameGlobal::CreateAudioListener() { services_->audio.CreateAudioListener(); }
void GameGlobal::ApplyStoredSoundVolumes() { services_->audio.LoadSoundVolumeSettings(); }
void GameGlobal::ApplyStoredGraphicsSettings() { services_->display.LoadGFXSettings(); }
void GameGlobal::LoadLanguageDependentData() { services_->screens.LoadLanguageDependentData(); }
void GameGlobal::TrackScreenTexts(GUIScreen& screen) { services_->screens.TrackScreenTexts(screen); }

void GameGlobal::OnStarted() {
    if (isDuplicate_) return;
    services_->startup.SizeColliderBuffer();
}

void GameGlobal::LateFrameStep() { services_->audio.FollowTarget(); }

void GameGlobal::QuitStep() {
    // Only the one global object quits, and only once: a provider whose save
    // asks to quit again finds the work done.
    if (quitDone_ || isDuplicate_ || Instance.Get() != this) return;
    // Both this flag and Instance change before Save is called. Were they set afterwards, a quit
    // requested from inside Save would pass the checks above and save again.
    quitDone_ = true;
    Instance = nullptr;
    // Instance is already empty here, so a provider's Save must not rely on it. Without a provider
    // nothing is saved.
    if (LoadSaveProviderBase* provider = loadSaveProvider.Get()) provider->Save();
}

// ---- sound and screen settings ----

void GameGlobal::LoadSoundVolumeSettings() { services_->audio.LoadSoundVolumeSettings(); }
// The sound and display calls here use services_ without a null check, because the constructor has
// filled it; they therefore need a live GameGlobal.
void GameGlobal::UpdateAudioVolumes() { services_->audio.UpdateAudioVolumes(); }
void GameGlobal::ApplySoundVolumeChanges() { services_->audio.ApplySoundVolumeChanges(); }
float GameGlobal::GetSoundVolume(VolumeType type) { return services_->audio.GetSoundVolume(type); }
void GameGlobal::ChangeSoundVolumeBy(VolumeType type, int32_t amount) {
    services_->audio.ChangeSoundVolumeBy(type, amount);
}
void GameGlobal::PlayMusic(platform::AudioClip* clip, bool onlyIfNonePlaying) {
    services_->audio.PlayMusic(clip, onlyIfNonePlaying);
}
void GameGlobal::StopMusic() { services_->audio.StopMusic(); }
void GameGlobal::SetAudioListenerFollow(platform::SceneObject* go) { services_->audio.SetAudioListenerFollow(go); }

void GameGlobal::LoadGFXSettings() { services_->display.LoadGFXSettings(); }
void GameGlobal::SafeGFXSettings() { services_->display.SafeGFXSettings(); }
std::string GameGlobal::GetSelectedResolution() { return services_->display.GetSelectedResolution(); }
void GameGlobal::ApplySelectedResolution() { services_->display.ApplySelectedResolution(); }
void GameGlobal::ChangeSelectedResolution(bool increase) { services_->display.ChangeSelectedResolution(increase); }

// ---- key store ----

LoadSaveTempKeyStore& GameGlobal::PendingKeys() { return services_->keys.Pending(); }

void GameGlobal::UpdateMainKey() { services_->location.UpdateMainKey(); }

void GameGlobal::CreateLoadSaveProvider(const platform::SceneObject* providerFab) {
    services_->profiles.CreateLoadSaveProvider(providerFab);
}

// With no active services the setters drop the value without a message. SetIntKey("gold", 5)
// followed by GetIntKey("gold", 0) then gives 0, so a caller that must not lose a value has to
// make sure start-up is done.
void GameGlobal::SetStringKey(std::string_view key, std::string_view value) {
    if (GameServices* s = Services()) s->keys.SetString(key, value);
}
void GameGlobal::SetIntKey(std::string_view key, int32_t value) {
    if (GameServices* s = Services()) s->keys.SetInt(key, value);
}
void GameGlobal::SetFloatKey(std::string_view key, float value) {
    if (GameServices* s = Services()) s->keys.SetFloat(key, value);
}
void GameGlobal::SetBoolKey(std::string_view key, bool value) {
    if (GameServices* s = Services()) s->keys.SetBool(key, value);
}
void GameGlobal::SetVector2Key(std::string_view key, Vector2 value) {
    if (GameServices* s = Services()) s->keys.SetVector2(key, value);
}
void GameGlobal::SetVector3Key(std::string_view key, Vector3 value) {
    if (GameServices* s = Services()) s->keys.SetVector3(key, value);
}
void GameGlobal::SetVector4Key(std::string_view key, Vector4 value) {
    if (GameServices* s = Services()) s->keys.SetVector4(key, value);
}
void GameGlobal::SetRectKey(std::string_view key, Rect value) {
    if (GameServices* s = Services()) s->keys.SetRect(key, value);
}
void GameGlobal::DeleteKey(std::string_view key) {
    if (GameServices* s = Services()) s->keys.DeleteKey(key);
}

std::string GameGlobal::GetStringKey(std::string_view key, std::string_view defaultValue) {
    GameServices* s = Services();
    // The default is copied into a new string, so the result stays valid after the caller's text
    // is gone.
    return s ? s->keys.GetString(key, defaultValue) : std::string(defaultValue);
}
// The default has two uses: it is the answer when no services are active, and otherwise it is
// handed on to the key service. The other typed getters work the same way.
int32_t GameGlobal::GetIntKey(std::string_view key, int32_t defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetInt(key, defaultValue) : defaultValue;
}
float GameGlobal::GetFloatKey(std::string_view key, float defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetFloat(key, defaultValue) : defaultValue;
}
// A false result does not show whether false was stored or came from the default; asking again
// with the default true tells them apart.
bool GameGlobal::GetBoolKey(std::string_view key, bool defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetBool(key, defaultValue) : defaultValue;
}
Vector2 GameGlobal::GetVector2Key(std::string_view key, Vector2 defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetVector2(key, defaultValue) : defaultValue;
}
Vector3 GameGlobal::GetVector3Key(std::string_view key, Vector3 defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetVector3(key, defaultValue) : defaultValue;
}
Vector4 GameGlobal::GetVector4Key(std::string_view key, Vector4 defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetVector4(key, defaultValue) : defaultValue;
}
Rect GameGlobal::GetRectKey(std::string_view key, Rect defaultValue) {
    GameServices* s = Services();
    return s ? s->keys.GetRect(key, defaultValue) : defaultValue;
}

void GameGlobal::RegisterLoadSaveListener(const nyxCommon::GeneralCallback& save,
                                          const nyxCommon::GeneralCallback& load,
                                          const nyxCommon::GeneralCallback& del,
                                          const nyxCommon::GeneralCallback& copy) {
    // All four callbacks have the same type, so swapping two still compiles; keep the order save,
    // load, delete, copy. Without active services the registration is lost and is not repeated
    // later.
    if (GameServices* s = Services()) s->keys.RegisterListeners(save, load, del, copy);
}

void GameGlobal::RemoveLoadSaveListener(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                        const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy) {
    if (GameServices* s = Services()) s->keys.RemoveListeners(save, load, del, copy);
}

void GameGlobal::InvokeLoadSaveListeners(const nyxCommon::CallbackList<nyxCommon::GeneralCallback>& listeners,
                                         std::initializer_list<int32_t> numbers) {
    // Works on the list passed in, so it needs no active services. The numbers live only as long
    // as the caller's expression; whoever receives them must copy what is to be kept.
    SaveKeyStore::Invoke(listeners, numbers);
}

// ---- profiles, slots and sessions ----

void GameGlobal::SetActiveProfile(int32_t index) {
    if (GameServices* s = Services()) s->profiles.SetActiveProfile(index);
}
// Gives -1 when no services are active; otherwise the answer is the profile service's own.
int32_t GameGlobal::SetActiveProfile(std::string_view name) {
    GameServices* s = Services();
    return s ? s->profiles.SetActiveProfile(name) : -1;
}
// Zero without services, so a loop over the saved profiles simply does not run.
int32_t GameGlobal::GetSavedProfileCount() {
    GameServices* s = Services();
    return s ? s->profiles.GetSavedProfileCount() : 0;
}
std::string GameGlobal::GetProfileName(int32_t index) {
    GameServices* s = Services();
    return s ? s->profiles.GetProfileName(index) : std::string();
}
void GameGlobal::DeleteProfile(int32_t index) {
    if (GameServices* s = Services()) s->profiles.DeleteProfile(index);
}
void GameGlobal::SetActiveSaveSlot(int32_t slot) {
    if (GameServices* s = Services()) s->profiles.SetActiveSaveSlot(slot);
}
int32_t GameGlobal::GetActiveSaveSlot() {
    GameServices* s = Services();
    // The slot counts only while there is a provider: with location.slot at 2 but no provider the
    // answer is still -1. Testing s first keeps the provider call from using a null pointer.
    return s && s->location.Provider() ? s->location.slot : -1;
}
int32_t GameGlobal::GetSavedSlotCount() {
    GameServices* s = Services();
    return s ? s->profiles.GetSavedSlotCount() : 0;
}
// Takes a position in the list of saved slots, not a slot number, and gives -1 without services.
// Check for -1 before passing the result on as a slot.
int32_t GameGlobal::GetSavedSlotNumber(int32_t index) {
    GameServices* s = Services();
    return s ? s->profiles.GetSavedSlotNumber(index) : -1;
}
std::string GameGlobal::GetSlotDateTime(int32_t slot) {
    GameServices* s = Services();
    return s ? s->profiles.GetSlotDateTime(slot) : std::string();
}
// Empty text is the answer without services, so a display has to allow for a blank date.
std::string GameGlobal::GetActiveSlotDateTime() {
    GameServices* s = Services();
    return s ? s->profiles.GetActiveSlotDateTime() : std::string();
}
void GameGlobal::ResetLastLoadSlot() {
    if (GameServices* s = Services()) s->sessions.ResetLastLoadSlot();
}
bool GameGlobal::SaveGameSession() {
    GameServices* s = Services();
    // False covers both a missing set of services and a save that the session service reports as
    // not done. LoadGameSession answers in the same manner.
    return s && s->sessions.SaveGameSession();
}
bool GameGlobal::LoadGameSession() {
    GameServices* s = Services();
    return s && s->sessions.LoadGameSession();
}
void GameGlobal::AddCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    if (GameServices* s = Services()) s->keys.AddCreateLoadKey(type, key);
}
void GameGlobal::RemoveCreateLoadKey(const platform::TypeInfo& type, std::string_view key) {
    if (GameServices* s = Services()) s->keys.RemoveCreateLoadKey(type, key);
}
// Distinct from DeleteDataInActiveSlot below: each calls its own operation of the session service,
// and this one does nothing without active services.
void GameGlobal::DeleteAllDataInActiveSlot() {
    if (GameServices* s = Services()) s->sessions.DeleteAllDataInActiveSlot();
}
void GameGlobal::DeleteAllSlotsInActiveProfile() {
    if (GameServices* s = Services()) s->profiles.DeleteAllSlotsInActiveProfile();
}
void GameGlobal::DeleteAllSaveData() {
    if (GameServices* s = Services()) s->profiles.DeleteAllSaveData();
}

// This call and the two after it use the object's own services_ and not the active ones, so they
// need a live GameGlobal and have no quiet fallback.
void GameGlobal::ClearSlotAndCopyLastLoad() { services_->sessions.ClearSlotAndCopyLastLoad(); }
void GameGlobal::LoadCreate(int32_t level) { services_->sessions.LoadCreate(level); }
void GameGlobal::DeleteDataInActiveSlot() { services_->sessions.DeleteDataInActiveSlot(); }

// The answer is the return value, with the numbers passed back through the two references. Nothing
// is written to them here, so give both a value before the call and test the result first.
bool GameGlobal::RestoringSlot(int32_t& profile, int32_t& slot) const {
    return services_->location.RestoringSlot(profile, slot);
}

}  // namespace nyxGame
