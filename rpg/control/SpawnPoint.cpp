/*
 * Runs a spawn point as a state machine stepped once per frame by LateFrameStep. Distance checks
 * move it between Idle and Ready, DetermineWhatToSpawn picks a wave and enters Spawning, and
 * UpdateSpawning creates the picked entries one by one before it settles on MustWait or Ready.
 * Deaths come back through a callback hung on each created character and can make the point Ready
 * again. Timers hold engine time in seconds and distances are compared as squares. Save and Load
 * carry only death counts, from which Load rebuilds how many characters an entry may still create.
 */
#include "rpg/control/SpawnPoint.h"

#include <algorithm>

#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSplit.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/TargetingEvents.h"
#include "rpg/items/WaypointPath.h"
#include "services/GameGlobal.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// Neither character can occur in a formatted integer, so the saved text needs no escaping. Entry 0
// with two deaths is stored as 0, kFieldSep, 2, kRecordSep.
constexpr char kFieldSep = '\x1e';
constexpr char kRecordSep = '\x1f';

float SquaredDistance(platform::Vector3 a, platform::Vector3 b) {
    const platform::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The settings a spawn point's object is persisted with: its blocks'
// variables and whether it is switched on, never where it stands.
void SetSpawnPointPersistence(PersistableObject& p) {
    p.objectStartsActive = true;
    p.persistCirqLocalVars = true;
    p.persistActiveState = true;
    p.persistPosition = false;
    p.persistRotation = false;
    p.persistScale = false;
    p.persistDestroyedState = false;
}

}  // namespace

float SpawnPoint::Now() const { return static_cast<float>(engine().time().time); }

float SpawnPoint::PlayerDistanceSqr() const {
    return SquaredDistance(Player::Instance->transform().position(), transform().position());
}

// A check already waiting covers this one, so no more than one is pending.
void SpawnPoint::CheckLater() {
    if (!IsInvoking(CheckStep)) Invoke(CheckStep, activeCheckTimout);
}

void SpawnPoint::OnCreated() {
    platform::SceneObject& go = gameObject();
    if (persistenceOn) {
        // A PersistableObject that is already on the object keeps its own settings; only a newly
        // added one gets the spawn point's.
        if (!go.GetComponent<PersistableObject>()) SetSpawnPointPersistence(*go.AddComponent<PersistableObject>());
    } else if (go.GetComponent<PersistableObject>()) {
        PersistableObject::DisablePersistenceOn(&go);
    }
    _tr = &go;
    // Squared once here so that the distance checks need no square root: 50 becomes 2500 and 20
    // becomes 400. Changing a distance later has no effect unless its square is updated too.
    activePlayerDistanceSqr = activePlayerDistance * activePlayerDistance;
    spawnWhenPlayerDistanceSqr = spawnWhenPlayerDistance * spawnWhenPlayerDistance;
    shouldCheckSpawn = true;
}

void SpawnPoint::OnStarted() {
    state = State::Loading;
    shouldCheckSpawn = true;
    eventHandler = GetComponent<EventHandler_SpawnPoint>();
}

void SpawnPoint::LateFrameStep() {
    // The first step only leaves Loading, even while the game is paused, so distances are measured
    // and waves started from the second step on.
    if (state == State::Loading) {
        state = State::Idle;
        return;
    }
    // MustWait and Closed return before the distance checks, so a point in these states is not
    // switched off by the player walking away. OnCharacterKilled is what brings it out of them.
    if (GameGlobal::Paused || state == State::MustWait || state == State::Closed) return;
    if (!Player::Instance) {
        // The check has to be scheduled whenever the point goes off: no frame step runs on an
        // inactive object, so nothing else here would switch it on again.
        CheckLater();
        gameObject().SetActive(false);
        return;
    }
    const float now = Now();
    // Tested before Spawning, so a player who leaves also halts a wave under way. Its state and
    // toSpawn are kept, and the wave goes on from there once the point is active again.
    if (now > activeCheckTime) {
        activeCheckTime = now + activeCheckTimout;
        playerDistance = PlayerDistanceSqr();
        if (playerDistance >= activePlayerDistanceSqr) {
            CheckLater();
            gameObject().SetActive(false);
            // Off means off: no wave starts from a point the player left.
            return;
        }
    }
    if (state == State::Spawning) {
        UpdateSpawning();
        return;
    }
    // Only Idle and Ready get this far, so the assignment cannot overwrite a wave or a wait. With
    // a spawn distance of 20, a player 15 away gives 225 < 400 and Ready; at exactly 20 the point
    // is Idle.
    if (now > plrDistanceCheckTime) {
        plrDistanceCheckTime = now + plrDistanceCheckInterval;
        playerDistance = PlayerDistanceSqr();
        state = playerDistance >= spawnWhenPlayerDistanceSqr ? State::Idle : State::Ready;
    }
    // spawnRateTime starts at 0, so the first wave does not wait for spawnRate.
    if (shouldCheckSpawn && state == State::Ready && now > spawnRateTime) DetermineWhatToSpawn();
}

void SpawnPoint::CheckIfShouldEnable() {
    // The strict comparison mirrors the >= in LateFrameStep: at exactly the limit the point counts
    // as out of range in both places, so they never disagree.
    if (Player::Instance && PlayerDistanceSqr() < activePlayerDistanceSqr) {
        // Distance was measured just now, so the next activity check is put off by a full
        // interval.
        activeCheckTime = Now() + activeCheckTimout;
        gameObject().SetActive(true);
        return;
    }
    CheckLater();
}

bool SpawnPoint::SomeWantsToSpawn() const {
    // Limits are not looked at here; DetermineWhatToSpawn clears the flag of entries it cannot
    // use, which keeps them from asking for waves without end.
    return std::any_of(spawnGroup.begin(), spawnGroup.end(), [](const SpawnInfoPtr& e) { return e && e->wantsToSpawn; });
}

// Only entries that can still create a character are waited for: an entry
// that is used up or disabled would otherwise hold the group back forever.
bool SpawnPoint::AllWantToSpawn() const {
    return std::all_of(spawnGroup.begin(), spawnGroup.end(), [](const SpawnInfoPtr& e) {
        // Example: entry A has created 1 of 3 and entry B 1 of 1. B is used up, so A's death alone
        // lets the group start again. If no entry can create, the result is true, and the wave
        // that follows finds nothing and closes the point.
        const bool canSpawn = e && e->max > 0 && e->spawnCount < e->max && e->fab;
        return !canSpawn || e->wantsToSpawn;
    });
}

void SpawnPoint::DetermineWhatToSpawn() {
    toSpawn.clear();
    // The gap between waves is counted from the start of a wave, not from its last character: with
    // spawnRate 10, a wave picked at second 30 allows the next one after second 40.
    spawnRateTime = Now() + spawnRate;
    const bool continues = spawnMethod == SpawnMethod::GroupContinues;
    for (std::size_t i = 0; i < spawnGroup.size(); ++i) {
        SpawnInfo* e = spawnGroup[i].get();
        if (!e) continue;
        // An entry is listed at most once per wave, so it adds one character each time.
        // GroupContinues ignores wantsToSpawn and goes on until max is reached.
        if ((e->wantsToSpawn || continues) && e->spawnCount < e->max && e->max > 0 && e->fab) {
            toSpawn.push_back(static_cast<int32_t>(i));
        } else {
            e->wantsToSpawn = false;
        }
    }
    if (toSpawn.empty()) {
        // Reached when nothing is left to create. A later death may set Ready again, but with all
        // entries used up the next pick ends here once more.
        state = State::Closed;
        return;
    }
    state = State::Spawning;
    // Lets the first character of the wave appear without waiting for rateBetweenSpawn.
    rateBetweenSpawnTime = 0;
}

void SpawnPoint::UpdateSpawning() {
    if (!toSpawn.empty()) {
        const float now = Now();
        // At most one character is created per frame. With rateBetweenSpawn 0.2, three entries
        // take a little over 0.4 seconds.
        if (now > rateBetweenSpawnTime) {
            rateBetweenSpawnTime = now + rateBetweenSpawn;
            const int32_t idx = toSpawn.front();
            toSpawn.erase(toSpawn.begin());
            Spawn(idx);
        }
    }
    // After the last entry the code runs on, so the next state is chosen in the same frame as the
    // last creation.
    if (!toSpawn.empty()) return;
    state = State::MustWait;
    switch (spawnMethod) {
    case SpawnMethod::IndividualRespawn:
        if (SomeWantsToSpawn()) state = State::Ready;
        break;
    case SpawnMethod::GroupRespawn:
        if (AllWantToSpawn()) state = State::Ready;
        break;
    // No death is needed here: one entry with max 3 and spawnRate 10 gives characters about 10
    // seconds apart while the player stays near, and the fourth pick closes the point.
    case SpawnMethod::GroupContinues: state = State::Ready; break;
    }
}

void SpawnPoint::Spawn(int32_t idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= spawnGroup.size() || !spawnGroup[static_cast<std::size_t>(idx)]) return;
    SpawnInfo& e = *spawnGroup[static_cast<std::size_t>(idx)];
    platform::SceneObject* fab = e.fab.Get();
    if (!fab) return;
    // Tested on the blueprint before anything is created or counted, so a rejected entry keeps its
    // spawnCount and wantsToSpawn.
    if (!fab->GetComponent<NPCController>()) {
        platform::Log::Error("[SpawnPoint] The blueprint \"" + fab->name() +
                                 "\" has no NPCController; no character is created from it.",
                             this);
        return;
    }
    ++e.spawnCount;
    e.wantsToSpawn = false;
    const platform::Vector3 at = transform().position();
    platform::SceneObject* go = engine().Instantiate(*fab, at, platform::Quaternion::Identity());
    if (!go) return;
    // The character itself is kept out of the saved data; the point's death counts stand in for
    // it, and Load makes room to create survivors anew.
    PersistableObject::DisablePersistenceOn(go);
    NPCController* npc = go->GetComponent<NPCController>();
    if (!npc) return;
    npc->spawnGroupIdx = idx;
    npc->spawnPoint = this;
    // The character's death is told to the point that made it, for the entry it holds then.
    npc->onDeath.Add(nyxCommon::GeneralCallback(
        this, "OnCharacterKilled",
        [self = platform::Ref<SpawnPoint>(this)](const platform::Variant& sender, const nyxCommon::CallbackArgs&) {
            // The point is looked up through a reference at the time of death, and a character
            // since assigned to another spawn point is not counted here.
            auto* dead = dynamic_cast<NPCController*>(sender.AsObject());
            SpawnPoint* sp = self.Get();
            if (sp && dead && dead->spawnPoint.Get() == sp) sp->OnCharacterKilled(dead->spawnGroupIdx);
        }));
    npc->spawnLocation = at;
    npc->idleMode = e.idleMode;
    npc->wanderArea = e.wanderArea;
    npc->wanderRadius = e.wanderRadius;
    npc->wanderWH = e.wanderWH;
    npc->wanderDelayMin = e.wanderDelayMin;
    npc->wanderDelayMax = e.wanderDelayMax;
    npc->path = e.path.Get();
    npc->followObject = e.followObject.Get();
    npc->minFollowDistance = e.minFollowDistance;
    npc->maxFollowDistance = e.maxFollowDistance;
    if (e.initLevel > 0) {
        if (Actor* actor = go->GetComponent<Actor>()) actor->startLevel = e.initLevel;
    }
    // Called last, so the handler sees the character with its entry's settings already applied.
    if (eventHandler) eventHandler->OnCreatedNPC(npc);
}

void SpawnPoint::OnCharacterKilled(int32_t idx) {
    // An index outside the group changes no entry, but the respawn method below is still applied.
    if (idx >= 0 && static_cast<std::size_t>(idx) < spawnGroup.size() && spawnGroup[static_cast<std::size_t>(idx)]) {
        SpawnInfo& e = *spawnGroup[static_cast<std::size_t>(idx)];
        e.wantsToSpawn = true;
        ++e.deaths;
    }
    switch (spawnMethod) {
    // Ready only asks for a new pick: spawnRateTime must still have passed and the player must be
    // near. Entries whose characters are alive have wantsToSpawn false and are left out.
    case SpawnMethod::IndividualRespawn: state = State::Ready; break;
    case SpawnMethod::GroupRespawn:
        if (AllWantToSpawn()) state = State::Ready;
        break;
    // UpdateSpawning already returns to Ready after each wave, so a death is only counted.
    case SpawnMethod::GroupContinues: break;
    }
}

void SpawnPoint::Save(std::string_view key) {
    if (!persistenceOn) return;
    std::string text;
    for (std::size_t i = 0; i < spawnGroup.size(); ++i) {
        const SpawnInfo* e = spawnGroup[i].get();
        if (!e || e->max <= 0) continue;
        // The index is written out because disabled entries are skipped, so a record's place in
        // the text does not tell its entry.
        text += platform::FormatInt(static_cast<int64_t>(i));
        text += kFieldSep;
        text += platform::FormatInt(e->deaths);
        text += kRecordSep;
    }
    GameGlobal::SetStringKey(key, text);
}

void SpawnPoint::Load(std::string_view key) {
    if (!persistenceOn) return;
    const std::string text = GameGlobal::GetStringKey(key, "");
    for (std::string_view record : platform::SplitText(text, kRecordSep)) {
        // Each record ends with a separator, so the split leaves an empty piece at the end.
        if (record.empty()) continue;
        const std::vector<std::string_view> parts = platform::SplitText(record, kFieldSep);
        if (parts.size() != 2) continue;
        // A record whose fields are not numbers is damaged: it is skipped,
        // not read as entry 0 with no deaths.
        const std::optional<int32_t> idx = platform::ParseInt(parts[0]);
        const std::optional<int32_t> deaths = platform::ParseInt(parts[1]);
        if (!idx || !deaths) continue;
        if (*idx < 0 || static_cast<std::size_t>(*idx) >= spawnGroup.size() || !spawnGroup[static_cast<std::size_t>(*idx)]) continue;
        SpawnInfo& e = *spawnGroup[static_cast<std::size_t>(*idx)];
        e.deaths = *deaths;
        // Characters alive at the save count as not created. With max 5, three created and one
        // dead, spawnCount becomes 1 and four may still be created, two of them in place of the
        // survivors.
        e.spawnCount = *deaths;
        e.wantsToSpawn = e.spawnCount < e.max || e.max < 1;
    }
}

void SpawnPoint::DeleteSaveData(std::string_view key) { GameGlobal::DeleteKey(key); }

void registerSpawnPointTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    // The numbers repeat the enum values in the header; the two lists must be changed together.
    r.Enum<SpawnPoint::SpawnMethod>("nyxGame.SpawnPoint.SpawnMethod", M,
                                    {{"IndividualRespawn", 0}, {"GroupRespawn", 1}, {"GroupContinues", 2}});
    r.Enum<SpawnPoint::State>("nyxGame.SpawnPoint.State", M,
                              {{"Loading", 0}, {"MustWait", 1}, {"Idle", 2}, {"Ready", 3}, {"Spawning", 4}, {"Closed", 5}});
    using I = SpawnPoint::SpawnInfo;
    r.Class<I>("nyxGame.SpawnPoint.SpawnInfo", M)
        .Field("max", &I::max)
        .Field("fab", &I::fab)
        .Field("initLevel", &I::initLevel)
        .Field("idleMode", &I::idleMode)
        .Field("wanderArea", &I::wanderArea)
        .Field("wanderRadius", &I::wanderRadius)
        .Field("wanderWH", &I::wanderWH)
        .Field("wanderDelayMin", &I::wanderDelayMin)
        .Field("wanderDelayMax", &I::wanderDelayMax)
        .Field("path", &I::path)
        .Field("followObject", &I::followObject)
        .Field("minFollowDistance", &I::minFollowDistance)
        .Field("maxFollowDistance", &I::maxFollowDistance)
        .Field("spawnCount", &I::spawnCount)
        .Field("deaths", &I::deaths)
        .Field("wantsToSpawn", &I::wantsToSpawn);
    using S = SpawnPoint;
    // Runtime fields are registered as well, each marked NotSerialized. The delayed check is
    // registered under the same CheckStep constant that CheckLater passes to Invoke, so the names
    // cannot drift apart.
    r.Class<S>("nyxGame.SpawnPoint", M)
        .Implements<IPersistable>()
        .Field("persistenceOn", &S::persistenceOn)
        .Field("ident", &S::ident)
        .Field("notes", &S::notes)
        .Field("activePlayerDistance", &S::activePlayerDistance)
        .Field("activeCheckTimout", &S::activeCheckTimout)
        .Field("spawnWhenPlayerDistance", &S::spawnWhenPlayerDistance)
        .Field("plrDistanceCheckInterval", &S::plrDistanceCheckInterval)
        .Field("spawnMethod", &S::spawnMethod)
        .Field("spawnRate", &S::spawnRate)
        .Field("rateBetweenSpawn", &S::rateBetweenSpawn)
        .Field("spawnGroup", &S::spawnGroup)
        .Field("_tr", &S::_tr)
        .NotSerialized()
        .Field("activePlayerDistanceSqr", &S::activePlayerDistanceSqr)
        .NotSerialized()
        .Field("spawnWhenPlayerDistanceSqr", &S::spawnWhenPlayerDistanceSqr)
        .NotSerialized()
        .Field("playerDistance", &S::playerDistance)
        .NotSerialized()
        .Field("activeCheckTime", &S::activeCheckTime)
        .NotSerialized()
        .Field("plrDistanceCheckTime", &S::plrDistanceCheckTime)
        .NotSerialized()
        .Field("shouldCheckSpawn", &S::shouldCheckSpawn)
        .NotSerialized()
        .Field("spawnRateTime", &S::spawnRateTime)
        .NotSerialized()
        .Field("rateBetweenSpawnTime", &S::rateBetweenSpawnTime)
        .NotSerialized()
        .Field("toSpawn", &S::toSpawn)
        .NotSerialized()
        .Field("state", &S::state)
        .NotSerialized()
        .Field("eventHandler", &S::eventHandler)
        .NotSerialized()
        .Field("_edHlp", &S::_edHlp)
        .NotSerialized()
        .Step(S::CheckStep, &S::CheckIfShouldEnable)
        .Method("OnCharacterKilled", &S::OnCharacterKilled);
}

}  // namespace nyxGame
