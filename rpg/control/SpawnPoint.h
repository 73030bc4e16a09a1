#pragma once
// Creates non-player characters at its position while the player is near,
// from a list of entries (a character blueprint, how many it may create over
// the scene's life, the start level and the idle behaviour to give it). A
// killed character tells its spawn point, which re-creates characters by its
// respawn method, counts deaths per entry and saves those counts. While the
// player is far away the point switches itself off and a delayed check
// ("CheckIfShouldEnable") switches it on again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "rpg/control/NPCController.h"
#include "services/IPersistable.h"

namespace nyxGame {

class EventHandler_SpawnPoint;
class WaypointPath;

class SpawnPoint : public platform::Component, public IPersistable {
    NYX_CLASS(SpawnPoint, platform::Component)
public:
    static constexpr const char* CheckStep = "CheckIfShouldEnable";

    enum class SpawnMethod : int32_t { IndividualRespawn = 0, GroupRespawn = 1, GroupContinues = 2 };
    enum class State : int32_t { Loading = 0, MustWait = 1, Idle = 2, Ready = 3, Spawning = 4, Closed = 5 };

    class SpawnInfo : public platform::Reflected {
        NYX_CLASS(SpawnInfo, platform::Reflected)
    public:
        // Characters this entry creates in all; 0 or less disables it.
        int32_t max = 1;
        platform::Ref<platform::SceneObject> fab;
        // 0 or less: the blueprint's own.
        int32_t initLevel = 0;
        NPCController::IdleMode idleMode = NPCController::IdleMode::Wander;
        NPCController::WanderArea wanderArea = NPCController::WanderArea::Circular;
        float wanderRadius = 10;
        platform::Vector2 wanderWH{1, 1};
        float wanderDelayMin = 0.5f;
        float wanderDelayMax = 2;
        platform::Ref<WaypointPath> path;
        platform::Ref<platform::SceneObject> followObject;
        float minFollowDistance = 5;
        float maxFollowDistance = 10;
        // Characters created so far; only grows until a load.
        int32_t spawnCount = 0;
        int32_t deaths = 0;
        bool wantsToSpawn = true;
    };
    using SpawnInfoPtr = std::shared_ptr<SpawnInfo>;

    bool persistenceOn = true;
    // The author's number and notes; not read by the rules.
    int32_t ident = 0;
    std::string notes;
    float activePlayerDistance = 50;
    float activeCheckTimout = 5;
    float spawnWhenPlayerDistance = 20;
    float plrDistanceCheckInterval = 0.5f;
    SpawnMethod spawnMethod = SpawnMethod::IndividualRespawn;
    // Least seconds between two waves.
    float spawnRate = 10;
    // Seconds between two characters of one wave.
    float rateBetweenSpawn = 0.2f;
    std::vector<SpawnInfoPtr> spawnGroup;

    platform::Ref<platform::SceneObject> _tr;
    float activePlayerDistanceSqr = 0;
    float spawnWhenPlayerDistanceSqr = 0;
    // Squared, as last measured.
    float playerDistance = 0;
    float activeCheckTime = 0;
    float plrDistanceCheckTime = 0;
    bool shouldCheckSpawn = true;
    float spawnRateTime = 0;
    float rateBetweenSpawnTime = 0;
    // Entry indices still to create in this wave.
    std::vector<int32_t> toSpawn;
    State state = State::Loading;
    platform::Ref<EventHandler_SpawnPoint> eventHandler;
    // Editor display only.
    int32_t _edHlp = 1;

    void OnCreated() override;
    void OnStarted() override;
    void LateFrameStep() override;

    // Told by a created character when it dies, with its entry index.
    void OnCharacterKilled(int32_t idx);
    void CheckIfShouldEnable();

    // IPersistable: one text under the key itself, "index U+001E deaths U+001F" per entry.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override { persistenceOn = false; }

    void UpdateSpawning();
    void DetermineWhatToSpawn();
    void Spawn(int32_t idx);

private:
    float Now() const;
    // Squared distance from the player to this point.
    float PlayerDistanceSqr() const;
    void CheckLater();
    // The state after a wave or a death, by the respawn method.
    bool SomeWantsToSpawn() const;
    bool AllWantToSpawn() const;
};

void registerSpawnPointTypes(platform::Registry& registry);

}  // namespace nyxGame
