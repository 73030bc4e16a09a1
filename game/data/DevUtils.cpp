/*
 * Developer aids that upload a dungeon's tile layout and reset the saved data versions. Both entry
 * points do nothing but warn while aids_ is off. An upload is built from the public fields, which
 * must be filled beforehand, then checked for its address and sent by a coroutine that logs the
 * reply.
 */
#include "game/data/DevUtils.h"

#include "game/data/ServerProtocol.h"
#include "platform/core/Log.h"

namespace murkhall::data {

devutils::devutils(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, DeveloperSettings settings)
    : logurl(std::move(settings.logUrl)), link_(web, owner), caches_(caches), aids_(settings.aids) {}

void devutils::LogGameData() {
    if (!aids_) {
        platform::Log::Warning("[devutils] The developer aids are off: the tile layout is not uploaded.");
        return;
    }
    DevTileLog log;
    log.playerId = PlayerID;
    log.dungeonId = DungeonID;
    log.dungeonText = DungeonString;
    log.seed = DungeonSeed;
    log.tileIds = UserTiles;
    log.tileX = PosX;
    log.tileZ = PosZ;
    platform::WebForm form = DevTileLogForm(log);
    // Read back from the finished form, so these fields show exactly the text meant for sending,
    // even if the address is refused below.
    TilesString = form.Value("tis");
    TilesX = form.Value("tix");
    TilesZ = form.Value("tiz");
    // The check needs the full address, and it comes before the routine starts so that a refused
    // layout is never sent.
    const std::string url = link_.web().Resolve(logurl);
    if (!platform::WebRequests::IsAllowedAddress(url)) {
        platform::Log::Error("[devutils] The tile layout goes only over https or to the loopback address, not to " + url + ".");
        return;
    }
    if (!link_.Start(Upload(std::move(form)))) platform::Log::Error(": Error: the component is gone");
}

platform::Routine devutils::Upload(platform::WebForm form) {
    HeldEvent none;
    co_await RunServerExchange(link_.web(), ServerOperation::DevTileLog, logurl, std::move(form), none,
                               [](const ExchangeResult& r) {
                                   // A ProtocolError is logged as an HTTP error; any other failure
                                   // falls to the default case.
                                   switch (r.result) {
                                       case platform::WebResult::Success: platform::Log::Info("Received: " + r.body); break;
                                       case platform::WebResult::ProtocolError: platform::Log::Error(": HTTP Error: " + r.error); break;
                                       default: platform::Log::Error(": Error: " + r.error); break;
                                   }
                               });
}

void devutils::ResetSavedVersions(int32_t type) {
    if (!aids_) {
        platform::Log::Warning("[devutils] The developer aids are off: the saved versions are kept.");
        return;
    }
    static constexpr const char* kVersionKeys[] = {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion"};
    // Types 1 to 4 reset one version, so 3 resets "ItemsVersion" at index 2. Type 5 resets all
    // four and the message id, and 6 deletes the files.
    if (type >= 1 && type <= 4) {
        caches_.Save(kVersionKeys[type - 1], int32_t{0});
    } else if (type == 5) {
        LocalCaches::Batch batch(caches_);
        for (const char* key : kVersionKeys) caches_.Save(key, int32_t{0});
        caches_.Save("MessageId", int32_t{0});
    } else if (type == 6) {
        // All four of the game's files, so that nothing of the old run outlives the wipe.
        for (const char* file : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
            caches_.Delete(file);
        }
    }
    // Quitting follows every type, even one that matches no case above, so that the next start
    // works from the changed cache.
    if (platform::Component* owner = link_.owner()) owner->engine().Quit();
}

}  // namespace murkhall::data
