#pragma once
// The player roster: the player characters a game offers, each with its art
// variants, the player's choice among them (kept per profile and slot, so a
// loaded game spawns the same hero), and the spawning and removal of the
// player character. Block programs drive it; when it has made the player it
// raises "On Player Created" on its own object.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

class EventHandler_PlayerManager;

// One roster entry: the character and its art variants (the visible body
// attached to it).
class PlayerManagerCharacterData : public platform::Reflected {
    NYX_CLASS(PlayerManagerCharacterData, platform::Reflected)
public:
    platform::Ref<platform::SceneObject> characterBlueprint;
    std::vector<platform::Ref<platform::SceneObject>> artBlueprints;
};

using PlayerManagerCharacterDataPtr = std::shared_ptr<PlayerManagerCharacterData>;

class PlayerManager : public platform::Component {
    NYX_CLASS(PlayerManager, platform::Component)
public:
    // Spawned when nothing is chosen; takes precedence over the default entry.
    platform::Ref<platform::SceneObject> defaultPlayerFab;
    std::vector<PlayerManagerCharacterDataPtr> playerCharacters;
    // The entry and art spawned when nothing is chosen and there is no defaultPlayerFab.
    int32_t defaultCharaIdx = -1;
    int32_t defaultCharaArtIdx = -1;
    platform::Ref<nyxCirqKit::nyxCirq> cirq;
    // The roster, set when it is created (the latest one wins).
    static inline platform::Ref<PlayerManager> Instance;
    // The chosen entry and its art; -1: nothing chosen.
    int32_t charaToSpawn = -1;
    int32_t artToUse = -1;
    // The handler on the roster's own object, found at start.
    platform::Ref<EventHandler_PlayerManager> eventHandler;

    void SetActivePlayer(int32_t idx);
    void SetActivePlayerArt(int32_t idx);
    platform::SceneObject* GetPlayerBlueprint(int32_t idx) const;
    platform::SceneObject* GetPlayerArtBlueprint(int32_t plridx, int32_t idx) const;
    // Creates the player (or takes over the one that exists). ident is the
    // save key of its persistable object ("player" when empty for a new
    // player); at, when given, places it upright at its heading.
    void SpawnPlayer(std::string_view ident, const platform::Transform* at);
    void DestroyPlayer();

    // The load-save listeners (profile, slot; the copy listener also the last loaded slot).
    void LS_OnSave(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void LS_OnLoad(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void LS_OnDelete(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void LS_OnCopy(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;

private:
    using ListenerFn = void (PlayerManager::*)(const platform::Variant&, const nyxCommon::CallbackArgs&);
    nyxCommon::GeneralCallback Listener(const char* operation, ListenerFn fn);
    const PlayerManagerCharacterData* Entry(int32_t idx) const;
    platform::SceneObject* CreateCharacter(const platform::SceneObject& blueprint, platform::Vector3 position,
                                           platform::Quaternion rotation);
    void AttachArt(platform::SceneObject& character, const PlayerManagerCharacterData& entry, int32_t artIdx,
                   platform::Vector3 position);
    // The stored choice of a slot, checked against the roster.
    void ReadChoice(int32_t profile, int32_t slot);
};

}  // namespace nyxGame
