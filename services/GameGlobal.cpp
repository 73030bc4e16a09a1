#include "services/GameGlobal.h"

#include "cirq/nyxCirqGlobal.h"
#include "foundation/Languages.h"
#include "foundation/nyxReflectionUtil.h"
#include "foundation/nyxUtil.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "services/Bootstrap.h"
#include "services/CustomScreensAsset.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/InputDefinition.h"
#include "services/LoadSave_PrefStore.h"
#include "services/LoadScreensAsset.h"
#include "services/nyxInput.h"

namespace nyxGame {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

platform::Ref<GameGlobal> GameGlobal::Instance;
int32_t GameGlobal::lastLoadedLevel = -1;
bool GameGlobal::Paused = false;
bool GameGlobal::EditorRunMode = false;

LoadSaveProviderBase* GameGlobal::SaveProvider() {
    GameGlobal* g = Instance.Get();
    return g ? g->loadSaveProvider.Get() : nullptr;
}

void GameGlobal::Create() {
    if (Instance || EditorRunMode) return;
    platform::Log::Info(".. auto loading the nyxGame Global");
    EditorRunMode = true;
    nyxCommon::nyxUtil::LoadLevelAdditive("00-bootstrap");
}

void GameGlobal::RemoveAsset(platform::Asset* asset) {
    if (!asset || !dataAsset) return;
    dataAsset->RemoveAsset(asset);
}

platform::Ref<nyxCirqKit::nyxCirqGlobal> GameGlobal::CirqGlobal;
platform::Ref<platform::AudioListener> GameGlobal::audioListener;
platform::Ref<platform::AudioSource> GameGlobal::musicSource;
std::vector<platform::Ref<platform::Collider>> GameGlobal::colliderHits;

void GameGlobal::ResetForTesting() {
    Instance = nullptr;
    EditorRunMode = false;
    Paused = false;
    lastLoadedLevel = -1;
    CirqGlobal = nullptr;
    audioListener = nullptr;
    musicSource = nullptr;
    colliderHits.clear();
}

void GameGlobal::OnCreated() {
    // The start-up scene loaded a second time brings a second global object:
    // the first keeps every service, this one goes with its whole object.
    if (GameGlobal* first = Instance.Get(); first && first != this) {
        isDuplicate_ = true;
        platform::Log::Warning("A second GameGlobal was created on [" + gameObject().name() +
                                   "]; it removes itself, the first one stays.",
                               this);
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().KeepAcrossScenes(gameObject());
    _internalSelectedLang.clear();

    DataAsset* data = dataAsset.Get();
    if (!data) {
        platform::Log::Error("The GameGlobal has no settings asset (dataAsset); the built-in defaults are used.", this);
    }
    CreateLoadSaveProvider(data ? data->loadSaveProviderFab.Get() : nullptr);
    CirqGlobal = nyxCirqKit::nyxCirqGlobal::GetInstance(cirqGlobalFab.Get());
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

void GameGlobal::CreateScreenManager() {
    const platform::SceneObject* fab = uiManagerFab.Get();
    if (!fab) {
        platform::Log::Error("The GameGlobal has no screen manager blueprint (uiManagerFab); no screens are shown.",
                             this);
        return;
    }
    platform::SceneObject* copy = engine().Instantiate(*fab, &gameObject());
    if (!copy) return;
    copy->SetName("IMMUI");
    uiManager = copy->GetComponent<GUIManager>();
    if (!uiManager) {
        platform::Log::Error("The screen manager blueprint [" + fab->name() + "] has no GUIManager component.", this);
    }
}

// The bootstrap object leads from the splash screens to the first scene; it
// belongs to the active scene and goes when that is replaced.
void GameGlobal::CreateBootstrap() {
    platform::SceneObject* object = engine().CreateObject("Bootstrap");
    object->AddComponent<Bootstrap>();
}

void GameGlobal::LoadLanguageDependentData() {
    nyxCommon::Languages::Instance().SetActiveLanguage(_internalSelectedLang);
    GUIManager* manager = uiManager.Get();
    if (!manager) manager = GUIManager::Instance.Get();
    if (manager) {
        if (const auto* load = dynamic_cast<const LoadScreensAsset*>(loadScrAsset.Get())) {
            manager->minLoadTime = load->minLoadTime;
            manager->clickToContinue = load->clickToContinue;
            manager->loadText = load->loadText;
            for (const auto& def : load->screens) {
                if (!def) continue;
                std::shared_ptr<GUIScreen> s = GUIScreen::CreateInstance(*def);
                manager->AddLoadScreen(s);
                TrackScreenTexts(*s);
            }
        }
        if (const auto* custom = dynamic_cast<const CustomScreensAsset*>(custScrAsset.Get())) {
            for (const auto& def : custom->screens) {
                if (!def) continue;
                std::shared_ptr<GUIScreen> s = GUIScreen::CreateInstance(*def);
                manager->AddCustomScreen(s);
                TrackScreenTexts(*s);
            }
        }
        manager->screensSystemReady = true;
    }
    loadScrAsset = nullptr;
    custScrAsset = nullptr;
}

void GameGlobal::TrackScreenTexts(GUIScreen& screen) {
    // Held by this object: the texts stop following once it is gone.
    nyxCommon::Languages::Instance().RegisterLanguageChangeListener(
        this, nyxCommon::BasicCallback(this, "RefreshScreenTexts", [this] { screenTexts_.Refresh(); }));
    screenTexts_.Track(screen);
}

// The named input bindings take the definitions over; the asset is let go.
void GameGlobal::CreateInputBindings() {
    nyxInput::Init(this, dynamic_cast<const InputDefAsset*>(inputAsset.Get()));
    nyxInput::Restore();
    inputAsset = nullptr;
}

void GameGlobal::CreateAutoObjects() {
    DataAsset* data = dataAsset.Get();
    if (!data) return;
    platform::Engine& eng = engine();
    for (const auto& fab : data->autoCreate) {
        if (!fab) continue;
        if (platform::SceneObject* copy = eng.Instantiate(*fab)) eng.KeepAcrossScenes(*copy);
    }
    for (const auto& fab : data->autoFabs) {
        if (!fab) continue;
        if (platform::SceneObject* copy = eng.Instantiate(*fab)) {
            copy->SetName(fab->name());
            eng.KeepAcrossScenes(*copy);
        }
    }
    // A copy's steps may change the list; entries are taken by value.
    const std::vector<std::string> entries = data->autoComponents;
    for (const std::string& entry : entries) {
        if (!entry.empty()) AddAutoComponent(entry);
    }
}

void GameGlobal::AddAutoComponent(std::string_view entry) {
    const std::size_t cut = entry.find(';');
    if (cut == std::string_view::npos || entry.find(';', cut + 1) != std::string_view::npos) {
        platform::Log::Warning("[AutoComponent Error] The auto component string was invalid: " + std::string(entry));
        return;
    }
    const std::string objectName(entry.substr(0, cut));
    const std::string typeName(entry.substr(cut + 1));
    platform::SceneObject* object = engine().Find(objectName);
    if (!object) {
        platform::Log::Warning("[AutoComponent Error] The WorldObject could not be found: " + objectName);
        return;
    }
    const platform::TypeInfo* type = nyxCommon::nyxReflectionUtil::FindType(typeName);
    platform::Component* added = type && type->IsComponent() ? object->AddComponent(*type) : nullptr;
    if (!added) {
        platform::Log::Warning("[AutoComponent Error] The Component [" + typeName +
                               "] could not be added to the WorldObject [" + objectName + "]");
    }
}

void GameGlobal::CreateAudioListener() {
    DataAsset* data = dataAsset.Get();
    if (data && !data->createDefaultAudioListener) return;
    platform::SceneObject* object = engine().CreateObject("Audio Listener", gameObject().scene());
    object->SetParent(&gameObject(), false);
    audioListenerTr = object;
    audioListener = object->AddComponent<platform::AudioListener>();
    if (platform::Audio* audio = engine().GetService<platform::Audio>()) {
        const float main = data && !data->volume.empty() ? data->volume[0] : 1.0f;
        audio->SetMasterVolume(main);
    }
}

void GameGlobal::ApplyStoredSoundVolumes() { LoadSoundVolumeSettings(); }

void GameGlobal::ApplyStoredGraphicsSettings() { LoadGFXSettings(); }

void GameGlobal::OnStarted() {
    if (isDuplicate_) return;
    if (colliderHits.empty()) {
        const int32_t size = dataAsset ? dataAsset->sphereCastResultsSize : 5;
        colliderHits.assign(static_cast<std::size_t>(size > 0 ? size : 0), nullptr);
    }
}

void GameGlobal::LateFrameStep() {
    platform::SceneObject* listener = audioListenerTr.Get();
    platform::SceneObject* target = audioListenerFollowTarget.Get();
    if (listener && target) listener->transform().SetPosition(target->transform().position());
}

void GameGlobal::QuitStep() {
    // Only the one global object quits, and only once: a provider whose save
    // asks to quit again finds the work done.
    if (quitDone_ || isDuplicate_ || Instance.Get() != this) return;
    quitDone_ = true;
    Instance = nullptr;
    if (LoadSaveProviderBase* provider = loadSaveProvider.Get()) provider->Save();
}

namespace {

// The instance whose pending store takes writes and deletions: none without
// a global object or during a restore.
GameGlobal* WritableInstance() {
    GameGlobal* g = GameGlobal::Instance.Get();
    return g && !g->isSessionRestore ? g : nullptr;
}

// A key with the list separator in it would be split into two entries of the
// slot key list, and deleting or copying the slot would then reach other keys.
bool AcceptedKey(std::string_view key) {
    if (key.find(kListSeparator) == std::string_view::npos) return true;
    std::string shown;
    for (char c : key) {
        if (c == kListSeparator) shown += "\\u001F";
        else shown.push_back(c);
    }
    platform::Log::Warning("The save key [" + shown + "] contains the list separator U+001F and is ignored.");
    return false;
}

template <class F> void Write(std::string_view key, F&& write) {
    GameGlobal* g = WritableInstance();
    if (!g || !AcceptedKey(key)) return;
    write(g->PendingKeys());
}

// The typed read: a pending value of the type, unless restoring; a queued
// deletion reads as gone; otherwise the provider's typed read of the full key.
template <class T, class Table, class ProviderRead>
T Read(std::string_view key, const T& defaultValue, Table LoadSaveTempKeyStore::*table, ProviderRead&& read) {
    GameGlobal* g = GameGlobal::Instance.Get();
    if (!g) return defaultValue;
    if (!g->isSessionRestore) {
        LoadSaveTempKeyStore& pending = g->PendingKeys();
        const Table& t = pending.*table;
        if (auto it = t.find(key); it != t.end()) return it->second;
        if (pending.IsDeletePending(key)) return defaultValue;
    }
    LoadSaveProviderBase* provider = g->loadSaveProvider.Get();
    if (!provider) return defaultValue;
    std::string fullKey = g->loadSaveMainKey;
    fullKey.push_back('.');
    fullKey += key;
    return read(*provider, fullKey);
}

}  // namespace

GameGlobal::GameGlobal() : tempKeyStore(std::make_unique<LoadSaveTempKeyStore>()) {}

GameGlobal::~GameGlobal() = default;

LoadSaveTempKeyStore& GameGlobal::PendingKeys() {
    tempKeyStore->SetProfile(loadSaveProfileIdx);
    return *tempKeyStore;
}

void GameGlobal::UpdateMainKey() {
    loadSaveMainKey = platform::FormatInt(loadSaveProfileIdx) + "." + platform::FormatInt(loadSaveSlot);
}

void GameGlobal::CreateLoadSaveProvider(const platform::SceneObject* providerFab) {
    loadSaveProfileIdx = 0;
    loadSaveSlot = -1;
    UpdateMainKey();

    platform::Engine& eng = engine();
    LoadSaveProviderBase* provider = nullptr;
    if (providerFab) {
        // A copy without a provider stays in the scene and plays no part.
        if (platform::SceneObject* copy = eng.Instantiate(*providerFab)) {
            provider = copy->GetComponent<LoadSaveProviderBase>();
        }
    }
    if (!provider) {
        platform::SceneObject* object = eng.CreateObject("LoadSave Provider");
        provider = object->AddComponent<LoadSave_PrefStore>();
    }
    platform::SceneObject& object = provider->gameObject();
    object.SetName("LoadSave Provider");
    object.SetParent(&gameObject());
    loadSaveProvider = provider;
    provider->Load();
}

void GameGlobal::SetStringKey(std::string_view key, std::string_view value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetString(key, value); });
}
void GameGlobal::SetIntKey(std::string_view key, int32_t value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetInt(key, value); });
}
void GameGlobal::SetFloatKey(std::string_view key, float value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetFloat(key, value); });
}
void GameGlobal::SetBoolKey(std::string_view key, bool value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetBool(key, value); });
}
void GameGlobal::SetVector2Key(std::string_view key, Vector2 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector2(key, value); });
}
void GameGlobal::SetVector3Key(std::string_view key, Vector3 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector3(key, value); });
}
void GameGlobal::SetVector4Key(std::string_view key, Vector4 value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetVector4(key, value); });
}
void GameGlobal::SetRectKey(std::string_view key, Rect value) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.SetRect(key, value); });
}

void GameGlobal::DeleteKey(std::string_view key) {
    Write(key, [&](LoadSaveTempKeyStore& s) { s.DeleteKey(key); });
}

std::string GameGlobal::GetStringKey(std::string_view key, std::string_view defaultValue) {
    return Read(key, std::string(defaultValue), &LoadSaveTempKeyStore::stringKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetString(k, defaultValue); });
}
int32_t GameGlobal::GetIntKey(std::string_view key, int32_t defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::intKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetInt(k, defaultValue); });
}
float GameGlobal::GetFloatKey(std::string_view key, float defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::floatKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetFloat(k, defaultValue); });
}
bool GameGlobal::GetBoolKey(std::string_view key, bool defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::boolKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetBool(k, defaultValue); });
}
Vector2 GameGlobal::GetVector2Key(std::string_view key, Vector2 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector2Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector2(k, defaultValue); });
}
Vector3 GameGlobal::GetVector3Key(std::string_view key, Vector3 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector3Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector3(k, defaultValue); });
}
Vector4 GameGlobal::GetVector4Key(std::string_view key, Vector4 defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::vector4Keys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetVector4(k, defaultValue); });
}
Rect GameGlobal::GetRectKey(std::string_view key, Rect defaultValue) {
    return Read(key, defaultValue, &LoadSaveTempKeyStore::rectKeys,
                [&](LoadSaveProviderBase& p, const std::string& k) { return p.GetRect(k, defaultValue); });
}

void GameGlobal::RegisterLoadSaveListener(const nyxCommon::GeneralCallback& save,
                                          const nyxCommon::GeneralCallback& load,
                                          const nyxCommon::GeneralCallback& del,
                                          const nyxCommon::GeneralCallback& copy) {
    GameGlobal* g = Instance.Get();
    if (!g) return;
    g->LS_SaveEventListeners.Add(save);
    g->LS_LoadEventListeners.Add(load);
    g->LS_DeleteEventListeners.Add(del);
    g->LS_CopyEventListeners.Add(copy);
    // A listener that comes with the restored scene registers after the load
    // listeners ran: it is told of the slot now, while its reads still see it.
    int32_t profile = 0;
    int32_t slot = -1;
    if (load && g->RestoringSlot(profile, slot)) {
        const nyxCommon::CallbackArgs args{platform::Variant(profile), platform::Variant(slot)};
        load(platform::Variant(), args);
    }
}

void GameGlobal::RemoveLoadSaveListener(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                                        const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy) {
    GameGlobal* g = Instance.Get();
    if (!g) return;
    g->LS_SaveEventListeners.Remove(save);
    g->LS_LoadEventListeners.Remove(load);
    g->LS_DeleteEventListeners.Remove(del);
    g->LS_CopyEventListeners.Remove(copy);
}

void GameGlobal::InvokeLoadSaveListeners(const nyxCommon::CallbackList<nyxCommon::GeneralCallback>& listeners,
                                         std::initializer_list<int32_t> numbers) {
    if (listeners.empty()) return;
    nyxCommon::CallbackArgs args;
    args.reserve(numbers.size());
    for (int32_t n : numbers) args.emplace_back(n);
    listeners.Invoke(platform::Variant(), args);
}

}  // namespace nyxGame
