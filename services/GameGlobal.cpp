#include "services/GameGlobal.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/SceneObject.h"
#include "services/LoadSave_PrefStore.h"

namespace nyxGame {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

platform::Ref<GameGlobal> GameGlobal::Instance;
int32_t GameGlobal::lastLoadedLevel = -1;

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
