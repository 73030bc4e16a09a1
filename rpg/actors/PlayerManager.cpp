#include "rpg/actors/PlayerManager.h"

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "rpg/actors/ActorEventHandlers.h"
#include "rpg/actors/Player.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/PersistableObject.h"

namespace nyxGame {

using platform::FormatInt;
using platform::SceneObject;

namespace {

constexpr const char* kDefaultIdent = "player";

// The roster's keys in a slot: the chosen player and the chosen art, under
// the slot's main key and ".plrman". A copied slot keeps the choice (-1 when
// the source has none).
enum Choice : std::size_t { kChara, kArt };
constexpr FamilyKey kChoiceKeys[] = {{".a", KeyCopy::Int}, {".b", KeyCopy::Int}};

std::string ChoicePrefix(int32_t profile, int32_t slot) { return FormatInt(profile) + "." + FormatInt(slot) + ".plrman"; }
std::string ChoiceKey(int32_t profile, int32_t slot, Choice key) {
    return FamilyKeyOf(ChoicePrefix(profile, slot), kChoiceKeys[key]);
}

// The current player's object; a player whose object is already on its way
// out counts as none, so a spawn does not take over an object about to go.
SceneObject* ExistingPlayer() {
    ActorCharacter* c = Player::Instance.Get();
    if (!c || !c->owner() || c->gameObject().IsDestroying()) return nullptr;
    return &c->gameObject();
}

int32_t Count(const std::vector<platform::Ref<SceneObject>>& list) { return static_cast<int32_t>(list.size()); }

}  // namespace

// ---- choice and blueprints ----

const PlayerManagerCharacterData* PlayerManager::Entry(int32_t idx) const {
    if (idx < 0 || idx >= static_cast<int32_t>(playerCharacters.size())) return nullptr;
    return playerCharacters[static_cast<std::size_t>(idx)].get();
}

void PlayerManager::SetActivePlayer(int32_t idx) {
    charaToSpawn = -1;
    if (idx >= 0 && idx < static_cast<int32_t>(playerCharacters.size())) {
        charaToSpawn = idx;
        return;
    }
    platform::Log::Error("[PlayerManager] Setting Active Player not possible. Invalid index: " + FormatInt(idx), this);
}

void PlayerManager::SetActivePlayerArt(int32_t idx) {
    artToUse = -1;
    if (charaToSpawn == -1) {
        platform::Log::Error("[PlayerManager] You first need to set the active player index.", this);
        return;
    }
    const PlayerManagerCharacterData* e = Entry(charaToSpawn);
    if (e && idx >= 0 && idx < Count(e->artBlueprints)) {
        artToUse = idx;
        return;
    }
    platform::Log::Error("[PlayerManager] Setting player art not possible. Invalid index: " + FormatInt(idx), this);
}

SceneObject* PlayerManager::GetPlayerBlueprint(int32_t idx) const {
    if (idx < 0 || idx >= static_cast<int32_t>(playerCharacters.size())) {
        platform::Log::Error("[PlayerManager] The Player index is invalid: " + FormatInt(idx), this);
        return nullptr;
    }
    const PlayerManagerCharacterData* e = Entry(idx);
    return e ? e->characterBlueprint.Get() : nullptr;
}

SceneObject* PlayerManager::GetPlayerArtBlueprint(int32_t plridx, int32_t idx) const {
    if (plridx < 0 || plridx >= static_cast<int32_t>(playerCharacters.size())) {
        platform::Log::Error("[PlayerManager] The Player index is invalid: " + FormatInt(plridx), this);
        return nullptr;
    }
    const PlayerManagerCharacterData* e = Entry(plridx);
    if (!e || idx < 0 || idx >= Count(e->artBlueprints)) {
        platform::Log::Error("[PlayerManager] The Art index is invalid: " + FormatInt(idx), this);
        return nullptr;
    }
    return e->artBlueprints[static_cast<std::size_t>(idx)].Get();
}

// ---- spawning ----

// A character whose object went away while it was being made is no player:
// what is left of it goes too, and the spawn ends there.
SceneObject* PlayerManager::CreateCharacter(const SceneObject& blueprint, platform::Vector3 position,
                                            platform::Quaternion rotation) {
    const platform::Ref<SceneObject> made(engine().Instantiate(blueprint, position, rotation));
    if (SceneObject* o = made.Get(); o && !o->IsDestroying()) return o;
    platform::Log::Error("[PlayerManager] Failed to create player. The object made from [" + blueprint.name() +
                             "] was removed while it was being created.",
                         this);
    if (SceneObject* o = made.Get()) engine().Destroy(o);
    return nullptr;
}

// An index outside the entry's art list means no art; an empty place is worth a warning.
void PlayerManager::AttachArt(SceneObject& character, const PlayerManagerCharacterData& entry, int32_t artIdx,
                              platform::Vector3 position) {
    if (artIdx < 0 || artIdx >= Count(entry.artBlueprints)) return;
    SceneObject* art = entry.artBlueprints[static_cast<std::size_t>(artIdx)].Get();
    if (!art) {
        platform::Log::Warning("[PlayerManager] Failed to instantiate player art. The art blueprint at index [" +
                                   FormatInt(artIdx) + "] is not valid.",
                               this);
        return;
    }
    SceneObject* body = engine().Instantiate(*art, position, platform::Quaternion{});
    if (!body) return;
    body->SetParent(&character, true);
    body->transform().SetLocalPosition({});
    body->transform().SetLocalRotation(platform::Quaternion{});
}

void PlayerManager::SpawnPlayer(std::string_view ident, const platform::Transform* at) {
    platform::Vector3 position{0.0f, 0.1f, 0.0f};
    platform::Quaternion rotation{};
    if (at) {
        // Upright at the heading of the location, whatever its tilt.
        position = at->position();
        rotation = platform::Quaternion::Euler({0.0f, at->eulerAngles().y, 0.0f});
    }

    std::string key(ident);
    SceneObject* player = ExistingPlayer();
    if (!player) {
        if (key.empty()) key = kDefaultIdent;
        // Everything is checked before anything is made, so a spawn that
        // cannot succeed leaves nothing behind.
        if (charaToSpawn < 0) {
            const PlayerManagerCharacterData* e = Entry(defaultCharaIdx);
            if (SceneObject* fab = defaultPlayerFab.Get()) {
                player = CreateCharacter(*fab, position, rotation);
                if (!player) return;
            } else if (e && e->characterBlueprint) {
                player = CreateCharacter(*e->characterBlueprint.Get(), position, rotation);
                if (!player) return;
                AttachArt(*player, *e, defaultCharaArtIdx, position);
            } else {
                platform::Log::Error(
                    "The Player Manager is not correctly set up. There should be a default player set.", this);
                return;
            }
        } else {
            const PlayerManagerCharacterData* e = Entry(charaToSpawn);
            if (!e || !e->characterBlueprint) {
                platform::Log::Error("[PlayerManager] Failed to create player. The actor blueprint at index [" +
                                         FormatInt(charaToSpawn) + "] is not valid.",
                                     this);
                return;
            }
            player = CreateCharacter(*e->characterBlueprint.Get(), position, rotation);
            if (!player) return;
            AttachArt(*player, *e, artToUse, position);
        }
    }

    player->SetName("Player");
    if (PersistableObject* po = player->GetComponent<PersistableObject>()) {
        po->UseCustomKey(key);
        // The saved position only applies to a player spawned while a slot is
        // restored; otherwise the spawn location stands.
        GameGlobal* g = GameGlobal::Instance.Get();
        po->persistPosition = g && g->isSessionRestore;
    }
    if (EventHandler_PlayerManager* h = eventHandler.Get()) h->OnPlayerCreated();
}

void PlayerManager::DestroyPlayer() {
    ActorCharacter* c = Player::Instance.Get();
    if (!c) return;
    SceneObject* o = c->owner();
    Player::IsReady = false;
    Player::Instance = nullptr;
    Player::Camera = nullptr;
    if (o) engine().Destroy(o);
}

// ---- steps ----

nyxCommon::GeneralCallback PlayerManager::Listener(const char* operation, ListenerFn fn) {
    // Through a handle: a list entry left behind must not reach a removed roster.
    return nyxCommon::GeneralCallback::BindWeak(this, operation, fn);
}

void PlayerManager::OnCreated() {
    Instance = this;
    gameObject().SetName("Player Manager");
    // A roster of a scene being restored is told of that slot at once.
    GameGlobal::RegisterLoadSaveListener(Listener("PlayerManagerSave", &PlayerManager::LS_OnSave),
                                         Listener("PlayerManagerLoad", &PlayerManager::LS_OnLoad),
                                         Listener("PlayerManagerDelete", &PlayerManager::LS_OnDelete),
                                         Listener("PlayerManagerCopy", &PlayerManager::LS_OnCopy));
}

void PlayerManager::OnStarted() { eventHandler = GetComponent<EventHandler_PlayerManager>(); }

void PlayerManager::OnRemoved() {
    GameGlobal::RemoveLoadSaveListener(Listener("PlayerManagerSave", &PlayerManager::LS_OnSave),
                                       Listener("PlayerManagerLoad", &PlayerManager::LS_OnLoad),
                                       Listener("PlayerManagerDelete", &PlayerManager::LS_OnDelete),
                                       Listener("PlayerManagerCopy", &PlayerManager::LS_OnCopy));
}

// ---- listeners ----

void PlayerManager::LS_OnSave(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!provider || !nyxCommon::IntArgs(args, 2, n)) return;
    provider->SetInt(ChoiceKey(n[0], n[1], kChara), charaToSpawn);
    provider->SetInt(ChoiceKey(n[0], n[1], kArt), artToUse);
}

void PlayerManager::LS_OnLoad(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    if (nyxCommon::IntArgs(args, 2, n)) ReadChoice(n[0], n[1]);
}

void PlayerManager::LS_OnDelete(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!provider || !nyxCommon::IntArgs(args, 2, n)) return;
    DeleteFamily(*provider, ChoicePrefix(n[0], n[1]), kChoiceKeys);
}

void PlayerManager::LS_OnCopy(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[3];
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!provider || !nyxCommon::IntArgs(args, 3, n)) return;
    CopyFamily(*provider, ChoicePrefix(n[0], n[2]), ChoicePrefix(n[0], n[1]), kChoiceKeys);
}

// A slot without a stored choice has none: the hero of the slot played
// before must not carry over. A choice the roster cannot spawn (an edited
// roster, a damaged save) falls back to the default.
void PlayerManager::ReadChoice(int32_t profile, int32_t slot) {
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!provider) return;
    auto read = [&](Choice which) -> int32_t {
        const std::string key = ChoiceKey(profile, slot, which);
        if (!provider->HasKey(key)) return -1;
        const std::string text = provider->GetString(key, "");
        if (const std::optional<int32_t> v = platform::ParseInt(text)) return *v;
        platform::Log::Warning("[PlayerManager] The stored choice [" + text + "] under " + key +
                                   " is not a number; nothing is chosen.",
                               this);
        return -1;
    };
    int32_t chara = read(kChara);
    int32_t art = read(kArt);
    const PlayerManagerCharacterData* e = Entry(chara);
    if (chara != -1 && !e) {
        platform::Log::Warning("[PlayerManager] The stored player index [" + FormatInt(chara) +
                                   "] is not in the roster; the default player is used.",
                               this);
        chara = -1;
    }
    if (chara == -1) {
        art = -1;
    } else if (art != -1 && (art < 0 || art >= Count(e->artBlueprints))) {
        platform::Log::Warning("[PlayerManager] The stored art index [" + FormatInt(art) + "] of player index [" +
                                   FormatInt(chara) + "] is not valid; the player has no art.",
                               this);
        art = -1;
    }
    charaToSpawn = chara;
    artToUse = art;
}

}  // namespace nyxGame
