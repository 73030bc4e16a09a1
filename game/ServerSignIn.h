#pragma once
// The game's start-up with its server, in the order the start-up graphs
// give it: the player's record is read (or made on a first start), the item
// database filled from the built-in set or the table cache, this device's
// account checked with the server, the item, dungeon, actor and skill tables
// downloaded one after another when they are out of date (the others read
// from the table cache), and the player created on the server when the
// record has none, its progress then synchronised. With no server set, or
// none that answers, the game plays offline from the caches; nothing of it
// blocks a frame. Each request in flight is shown on screen.

#include <memory>
#include <string>
#include <vector>

#include "game/data/CharacterData.h"
#include "game/data/DungeonData.h"
#include "game/data/InvBlueprints.h"
#include "game/data/LocalCaches.h"
#include "game/data/LoginData.h"
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"
#include "platform/net/WebRequests.h"

namespace murkhall {

class ServerSignIn final : public platform::Component {
    NYX_CLASS(ServerSignIn, platform::Component)
public:
    ServerSignIn();
    ~ServerSignIn() override;

    struct Settings {
        // The game server's base address; empty: none, the game plays offline.
        std::string server;
        // Where the cache files live.
        std::string dataDirectory;
        data::DeviceIdentity device;
    };
    // Before the component starts.
    void Configure(Settings settings);

    enum class State { Waiting, Reading, Checking, Downloading, Creating, Syncing, SignedIn, Offline };
    State state() const { return state_; }
    // Started and not yet ended: requests of the sign-in may be in flight.
    bool underWay() const;
    // The lines on screen, for as long as they are shown.
    std::vector<std::string> shownLines() const;

    // The hero a first start commits when the player has not made one, so
    // that the account the server makes has a name and the record is live.
    static constexpr const char* kStarterName = "WANDERER";
    static constexpr int32_t kStarterClass = 1;

    data::CharacterData* character() { return character_.get(); }
    data::logindata* login() { return login_.get(); }
    data::InvBlueprints* items() { return items_.get(); }
    data::DungeonData* tables() { return tables_.get(); }

    void OnStarted() override;
    void FrameStep() override;
    void DrawImmediate() override;
    void QuitStep() override;

private:
    class Graphs;
    struct Shown;

    void Heard(std::string_view event, std::optional<int32_t> argument);
    void CheckVersions();
    void VersionsChecked();
    // The downloaded tables, in the order they are fetched; skills last, as
    // their event ends a first start's data phase.
    enum class Table { Items, Dungeons, Actors, Skills };
    void LoadCachedTables();
    void NextDownload();
    int32_t ServerVersionOf(Table table) const;
    bool Answers(Table table, std::string_view event, std::optional<int32_t> argument) const;
    void TableDone(bool downloaded);
    void CreateOrFinish();
    void StartSync();
    void SyncDone();
    void SignedIn();
    void GoOffline(const std::string& why);
    void TrackDownloads();

    Settings settings_;
    State state_ = State::Waiting;
    bool firstStart_ = false;
    std::unique_ptr<Graphs> graphs_;
    std::unique_ptr<data::LocalCaches> caches_;
    std::unique_ptr<data::CharacterData> character_;
    std::unique_ptr<data::logindata> login_;
    std::unique_ptr<data::InvBlueprints> items_;
    std::unique_ptr<data::DungeonData> tables_;
    std::vector<Table> due_;  // the downloads still to run, the current one first
    bool anyDownloaded_ = false;
    platform::WebRequests* web_ = nullptr;
    std::vector<Shown> shown_;
    // Each operation's address as it is sent, and what the screen calls it.
    std::vector<std::pair<std::string, const char*>> operationUrls_;
    platform::gui::GuiStyle style_;
};

}  // namespace murkhall
