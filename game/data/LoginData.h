#pragma once
// How the game introduces itself to the game server: the saved account is
// checked against this device, the server's versions, message and tuning
// values are fetched, the player is created, the server's reach is checked,
// the versions are kept in the local cache or reset, and the maker's pages
// are opened. The graphs drive it through its operations and fields and hear
// the outcome as the custom events it raises.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/LocalCaches.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/net/WebRequests.h"

namespace murkhall::data {

// The maker's web pages and the game's page in the application store:
// settings of the game, opened in the device's browser.
struct MakerPages {
    std::string termsOfService;
    std::string privacyPolicy;
    std::string dataPolicy;
    std::string storePage;
    std::string mainSite;
};

class logindata {
public:
    // The owner carries the exchanges' routines (those still running when
    // logindata goes are stopped); the caches and the graphs outlive it.
    logindata(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, GraphHost& graphs,
              DeviceIdentity device, MakerPages pages = {});

    int32_t playerid = 0;
    std::string playername = "NA";
    int32_t playerClass = 0;
    std::string thedui;
    bool LoadCheck = true;
    int32_t CheckMode = 0;
    int32_t AppVersion = 0;
    int32_t DataVersion = 0;
    int32_t DungeonsVersion = 0;
    int32_t ItemsVersion = 0;
    int32_t ActorsVersion = 0;
    int32_t MessageId = 0;
    std::vector<std::string> CommonData = std::vector<std::string>(4);
    std::string CheckAccountUrl = address::kCheckIn;
    std::string NewPlayerUrl = address::kPlayerCreation;
    std::string ServerUrl = address::kVersionCheck;
    std::string CommCheckUrl = address::kCommCheck;
    std::vector<std::string> ServerRawStream = std::vector<std::string>(20);
    int32_t MessageType = 0;
    std::string MessageTitle;
    std::string ServerMessage;
    std::string MessageImage;
    int32_t HerChance = 0;
    int32_t ValueOne = 0;
    int32_t ValueTwo = 0;
    int32_t ValueThree = 0;
    int32_t ValueFour = 0;
    int32_t ValueFive = 0;
    bool NetworkError = false;
    bool DataReadError = false;
    bool AuthError = false;
    bool DataProcessingError = false;
    std::string DebugDataStream;

    void GetServerVersion();
    void PlayerCreation();
    void PlayerCheckIn();
    // "CommCheckCompleted" is raised on the caller's graph, if it is still there.
    void DoCommCheck(platform::SceneObject* caller);
    void StoreVersions();
    void ResetSavedVersions(int32_t type);
    void openTos();
    void openPrivacy();
    void openGdrp();
    void UpdateGame();
    void OpenMainSite();
    void IniTweens();

    // The platform's error text of the last version check's transport
    // failure, empty after one that reached the server.
    const std::string& lastTransportError() const { return lastTransportError_; }
    // A player creation is under way: a failed one ends without an event,
    // so whoever waits for it can tell it ended by this.
    bool creationRunning() const { return creationsRunning_ > 0; }

private:
    void ApplyVersionReply(const VersionReply& reply);
    void FinishVersionCheck(platform::WebResult result);
    void OpenPage(const std::string& url);

    bool Begin(platform::Routine routine, const char* what);

    ServerLink link_;
    LocalCaches& caches_;
    GraphHost& graphs_;
    DeviceIdentity device_;
    MakerPages pages_;
    std::string lastTransportError_;
    int creationsRunning_ = 0;
};

}  // namespace murkhall::data
