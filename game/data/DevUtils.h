#pragma once
// Developer aids: uploading a dungeon's tile layout to a development log
// endpoint, and resetting the cached versions (or wiping the caches) before
// quitting. Both stay off unless the developer setting turns them on, and
// the upload goes only over https or to the loopback address.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/LocalCaches.h"
#include "game/data/ServerLink.h"

namespace murkhall::data {

struct DeveloperSettings {
    bool aids = false;
    // The development log endpoint (its host and port a setting of the developer's machine).
    std::string logUrl = "http://127.0.0.1/mkh/logx.php";
};

class devutils {
public:
    devutils(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, DeveloperSettings settings = {});

    static constexpr int kTiles = 1000;
    std::vector<int32_t> UserTiles = std::vector<int32_t>(kTiles, 0);
    std::vector<int32_t> PosX = std::vector<int32_t>(kTiles, 0);
    std::vector<int32_t> PosZ = std::vector<int32_t>(kTiles, 0);
    int32_t PlayerID = 0;
    int32_t DungeonID = 0;
    std::string DungeonString;
    int32_t DungeonSeed = 0;
    std::string TilesString, TilesX, TilesZ;
    std::string logurl;

    void LogGameData();
    // 1 to 4: one version back to 0; 5: all four and the message id; 6: the
    // game's files wiped; then the game quits, whatever the type.
    void ResetSavedVersions(int32_t type);

    bool aidsOn() const { return aids_; }

private:
    platform::Routine Upload(platform::WebForm form);

    ServerLink link_;
    LocalCaches& caches_;
    bool aids_;
};

}  // namespace murkhall::data
