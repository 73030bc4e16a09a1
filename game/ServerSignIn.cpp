#include "game/ServerSignIn.h"

#include <filesystem>

#include "game/data/ServerExchange.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/graph/GraphObject.h"

namespace murkhall {

using platform::Log;

namespace {

// How long a finished download stays on screen, in real seconds.
constexpr double kShownAfterDone = 3.0;

struct TableInfo {
    const char* name;         // in the log
    const char* plural;       // what stays when it cannot be had
    const char* versionKey;   // the scene variable of the cached table's version
    const char* firstPhaseEvent;
    int32_t step;             // the argument of "CheckVersions" in an update
};

// The skill table has no version of its own: it goes with the data set's.
constexpr TableInfo kTableInfo[] = {
    {"item", "items", "ItemsVersion", "FirstItemDataDone", 3},
    {"dungeon", "dungeons", "DungeonsVersion", "SaveDungeonVars", 2},
    {"actor", "actors", "ActorsVersion", "SaveActorsVars", 4},
    {"skill", "skills", "DataVersion", "ShowWelcomeScreen", 1},
};

}  // namespace

struct ServerSignIn::Shown {
    std::shared_ptr<platform::WebRequest> request;
    const char* what = "";
    int percent = -1;
    double endsAt = 0;  // real time at which a finished one goes; 0 while under way
    platform::gui::GuiContent content;
};

// The data components' events come here, in place of the start-up graphs,
// and go on to the object's own graph when it has one; their variables live
// where the graphs keep theirs.
class ServerSignIn::Graphs : public data::GraphHost {
public:
    explicit Graphs(ServerSignIn& owner) : owner_(owner) {}
    void RaiseEvent(std::string_view name, std::optional<int32_t> argument) override {
        if (auto* graph = owner_.gameObject().GetComponent<platform::GraphObject>()) {
            data::GraphObjectHost(*graph).RaiseEvent(name, argument);
        }
        owner_.Heard(name, argument);
    }
    int32_t ApplicationInt(std::string_view name) override { return Int(platform::GraphScope::Application, name); }
    void SetApplicationInt(std::string_view name, int32_t value) override {
        Set(platform::GraphScope::Application, name, platform::Variant(value));
    }
    int32_t SceneInt(std::string_view name) override { return Int(platform::GraphScope::Scene, name); }
    void SetSceneInt(std::string_view name, int32_t value) override {
        Set(platform::GraphScope::Scene, name, platform::Variant(value));
    }
    bool SceneBool(std::string_view name) override {
        const platform::Variant v = Get(platform::GraphScope::Scene, name);
        const bool* b = v.Get<bool>();
        return b && *b;
    }
    void SetApplicationBool(std::string_view name, bool value) override {
        Set(platform::GraphScope::Application, name, platform::Variant(value));
    }
    void SetSceneBool(std::string_view name, bool value) { Set(platform::GraphScope::Scene, name, platform::Variant(value)); }

private:
    platform::GraphVariables& Variables() {
        platform::Engine& engine = owner_.engine();
        auto* vars = engine.GetService<platform::GraphVariables>();
        return vars ? *vars : engine.AddService<platform::GraphVariables>();
    }
    platform::Variant Get(platform::GraphScope scope, std::string_view name) {
        return Variables().Get(scope, name, owner_.gameObject().scene());
    }
    int32_t Int(platform::GraphScope scope, std::string_view name) {
        const platform::Variant v = Get(scope, name);
        const int32_t* n = v.Get<int32_t>();
        return n ? *n : 0;
    }
    void Set(platform::GraphScope scope, std::string_view name, platform::Variant value) {
        Variables().Set(scope, name, std::move(value), owner_.gameObject().scene());
    }
    ServerSignIn& owner_;
};

ServerSignIn::ServerSignIn() {
    style_.normal.textColor = platform::Color::White();
    style_.fontSize = 14;
}

ServerSignIn::~ServerSignIn() = default;

void ServerSignIn::Configure(Settings settings) { settings_ = std::move(settings); }

std::vector<std::string> ServerSignIn::shownLines() const {
    std::vector<std::string> lines;
    for (const Shown& s : shown_) lines.push_back(s.content.text);
    return lines;
}

void ServerSignIn::OnStarted() {
    if (settings_.server.empty()) {
        state_ = State::Offline;
        Log::Info("Game server: none set; playing offline.", this);
        return;
    }
    web_ = engine().GetService<platform::WebRequests>();
    if (!web_) {
        platform::WebSettings web;
        web.baseUrl = settings_.server;
        web_ = &engine().AddService<platform::WebRequests>(web);
    }
    for (const data::ServerOperationInfo& op : data::AllServerOperations()) {
        operationUrls_.emplace_back(web_->Resolve(op.address), op.name);
    }
    std::error_code ec;
    std::filesystem::create_directories(settings_.dataDirectory, ec);
    graphs_ = std::make_unique<Graphs>(*this);
    caches_ = std::make_unique<data::LocalCaches>(settings_.dataDirectory);
    character_ = std::make_unique<data::CharacterData>(*caches_, *graphs_, settings_.device);
    character_->ConnectServer(*web_, *this);
    login_ = std::make_unique<data::logindata>(*web_, *this, *caches_, *graphs_, settings_.device);
    items_ = std::make_unique<data::InvBlueprints>(*web_, *this, *caches_, *graphs_);
    items_->TheUiAdmin = graphs_.get();
    tables_ = std::make_unique<data::DungeonData>(*web_, *this, *caches_, *graphs_);
    tables_->TheUiAdmin = graphs_.get();

    Log::Info("Game server: signing in at " + settings_.server + ".", this);
    state_ = State::Reading;
    character_->CheckInitialization();
    // A record that cannot be read answers with no event: nothing is replaced.
    if (state_ == State::Reading) GoOffline("the player's record cannot be read");
}

void ServerSignIn::Heard(std::string_view event, std::optional<int32_t> argument) {
    switch (state_) {
        case State::Reading:
            if (event == "DoInitialize") {
                firstStart_ = true;
                character_->InitializeSaveFile();
            } else if (event == "SaveFileDone") {
                items_->PopulateDataLocally();
            } else if (event == "CharacterDataReady") {
                LoadCachedTables();
                items_->LoadTheData();
            } else if (event == "StageTwoDone" || event == "ItemDataLoaded") {
                CheckVersions();
            }
            break;
        case State::Checking:
            if (event == "CheckVersions" && argument == 0) {
                VersionsChecked();
            } else if (event == "CheckError") {
                GoOffline("cannot be reached (" + login_->lastTransportError() + ")");
            } else if (event == "AuthError") {
                GoOffline("refused this device's account");
            } else if (event == "GenericError") {
                GoOffline("answered the version check with something unreadable");
            }
            break;
        case State::Downloading:
            if (due_.empty()) break;
            if (Answers(due_.front(), event, argument)) {
                TableDone(true);
            } else if (event == "GenericError" || (due_.front() == Table::Items && event == "CheckErrorSimple")) {
                TableDone(false);
            }
            break;
        case State::Creating:
            if (event == "UpdatePlayerId") {
                character_->PlayerId = login_->playerid;
                character_->UpdatePlayerId();
                Log::Info("Game server: player " + login_->playername + " created (id " +
                              platform::FormatInt(login_->playerid) + ").",
                          this);
                StartSync();
            } else if (event == "DuplicatedPlayer") {
                state_ = State::SignedIn;
                Log::Warning("Game server: the name " + login_->playername +
                                 " is taken; playing without a player on the server.",
                             this);
            } else if (event == "GenericError") {
                state_ = State::SignedIn;
                Log::Warning("Game server: the player could not be created; playing without a player on the server.",
                             this);
            }
            break;
        default: break;
    }
}

void ServerSignIn::CheckVersions() {
    state_ = State::Checking;
    // A fresh record holds this device's id; a read one the id it was made with.
    login_->thedui = firstStart_ ? settings_.device.id : character_->thedui;
    login_->playerid = character_->PlayerId;
    login_->GetServerVersion();
}

// A start from the record reads the tables an earlier start downloaded; a
// table never downloaded is not read (it is due, its version being 0).
void ServerSignIn::LoadCachedTables() {
    if (caches_->HasKey("BossLootFlag", data::kTableCacheFile)) tables_->LoadDungeonData();
    if (caches_->HasKey("PlayerDamage", data::kTableCacheFile)) tables_->LoadActorsData();
    if (caches_->HasKey("SkillId", data::kTableCacheFile)) tables_->LoadSkillsData();
}

void ServerSignIn::VersionsChecked() {
    due_.clear();
    for (Table t : {Table::Items, Table::Dungeons, Table::Actors, Table::Skills}) {
        if (firstStart_ || graphs_->SceneInt(kTableInfo[static_cast<std::size_t>(t)].versionKey) != ServerVersionOf(t)) {
            due_.push_back(t);
        }
    }
    if (due_.empty()) return CreateOrFinish();
    state_ = State::Downloading;
    anyDownloaded_ = false;
    graphs_->SetSceneBool("FirstDataPhase", firstStart_);
    graphs_->SetSceneBool("UpdateDataPhase", !firstStart_);
    NextDownload();
}

int32_t ServerSignIn::ServerVersionOf(Table table) const {
    switch (table) {
        case Table::Items: return login_->ItemsVersion;
        case Table::Dungeons: return login_->DungeonsVersion;
        case Table::Actors: return login_->ActorsVersion;
        case Table::Skills: return login_->DataVersion;
    }
    return 0;
}

bool ServerSignIn::Answers(Table table, std::string_view event, std::optional<int32_t> argument) const {
    const TableInfo& info = kTableInfo[static_cast<std::size_t>(table)];
    return event == info.firstPhaseEvent || (event == "CheckVersions" && argument == info.step);
}

// One download at a time: each ends in one event, which starts the next.
// A download that cannot start answers at once, from inside this call.
void ServerSignIn::NextDownload() {
    if (due_.empty()) {
        // The versions of the tables now as new as the server's reach the record.
        if (anyDownloaded_) character_->UpdatePlayerId();
        graphs_->SetSceneBool("FirstDataPhase", false);
        graphs_->SetSceneBool("UpdateDataPhase", false);
        return CreateOrFinish();
    }
    switch (due_.front()) {
        case Table::Items: items_->GetItemsData(); break;
        case Table::Dungeons: tables_->GetDungeonsData(); break;
        case Table::Actors: tables_->GetActorsData(); break;
        case Table::Skills: tables_->GetSkillsData(); break;
    }
}

void ServerSignIn::TableDone(bool downloaded) {
    const Table table = due_.front();
    const TableInfo& info = kTableInfo[static_cast<std::size_t>(table)];
    due_.erase(due_.begin());
    if (downloaded) {
        const int32_t records[] = {items_->TotalItems, tables_->TotalDungeons, tables_->TotalActors,
                                   tables_->TotalSkills};
        const auto i = static_cast<std::size_t>(table);
        Log::Info(std::string("Game server: ") + info.name + " table downloaded (" + platform::FormatInt(records[i]) +
                      " records).",
                  this);
        // This table is now as new as the server says; the others stay as read.
        graphs_->SetSceneInt(info.versionKey, ServerVersionOf(table));
        anyDownloaded_ = true;
    } else {
        Log::Warning(std::string("Game server: the ") + info.name + " table could not be downloaded; the " +
                         info.plural + " stay as they were.",
                     this);
    }
    NextDownload();
}

void ServerSignIn::CreateOrFinish() {
    if (character_->PlayerId != 0) return SignedIn();
    if (character_->CharacterNameOne.empty()) {
        character_->CharacterNameOne = kStarterName;
        character_->CharacterClassOne = kStarterClass;
        character_->UpdateCharactersCache();
    }
    state_ = State::Creating;
    login_->playername = character_->CharacterNameOne;
    login_->playerClass = character_->CharacterClassOne;
    login_->PlayerCreation();
}

// A new hero's progress goes to the server at once, so the account it was
// made with holds it from the start.
void ServerSignIn::StartSync() {
    state_ = State::Syncing;
    character_->PlayerCloudSync();
}

void ServerSignIn::SyncDone() {
    if (character_->GotSynced) {
        Log::Info("Game server: the hero's progress synchronised.", this);
    } else {
        Log::Warning("Game server: the hero's progress could not be synchronised; it is kept on this device.", this);
    }
    SignedIn();
}

void ServerSignIn::SignedIn() {
    state_ = State::SignedIn;
    Log::Info("Game server: signed in as player " + platform::FormatInt(character_->PlayerId) + ".", this);
}

void ServerSignIn::GoOffline(const std::string& why) {
    state_ = State::Offline;
    Log::Warning("Game server " + settings_.server + " " + why + "; playing offline.", this);
}

void ServerSignIn::FrameStep() {
    // A creation that failed on its way raises nothing; it has ended all the same.
    if (state_ == State::Creating && !login_->creationRunning()) {
        state_ = State::SignedIn;
        Log::Warning("Game server: the player could not be created (" + login_->lastTransportError() +
                         "); playing without a player on the server.",
                     this);
    }
    // The synchronisation raises nothing unless the player asked for it.
    if (state_ == State::Syncing && !character_->syncRunning()) SyncDone();
    TrackDownloads();
}

bool ServerSignIn::underWay() const {
    return state_ == State::Reading || state_ == State::Checking || state_ == State::Downloading ||
           state_ == State::Creating || state_ == State::Syncing;
}

// A run that ends first (a short headless one: its frames do not wait for
// the network) says so, rather than leaving the sign-in untold.
void ServerSignIn::QuitStep() {
    if (underWay()) {
        Log::Info("Game server: the game ended before the sign-in did.", this);
    }
}

void ServerSignIn::TrackDownloads() {
    if (!web_) return;
    // New requests are taken in once; the texts change only when their share does.
    for (const std::shared_ptr<platform::WebRequest>& r : web_->requestsInFlight()) {
        bool known = false;
        for (const Shown& s : shown_) known = known || s.request == r;
        if (known) continue;
        Shown s;
        s.request = r;
        s.what = "download";
        for (const auto& [url, name] : operationUrls_) {
            if (r->url() == url) s.what = name;
        }
        shown_.push_back(std::move(s));
    }
    const double now = engine().time().unscaledTime;
    for (Shown& s : shown_) {
        if (s.endsAt > 0) continue;
        if (s.request->isDone()) {
            s.endsAt = now + kShownAfterDone;
            s.content.text = std::string(s.what) +
                             (s.request->result() == platform::WebResult::Success ? ": done" : ": failed");
            continue;
        }
        const int percent = static_cast<int>(s.request->progress() * 100.0f);
        if (percent == s.percent) continue;
        s.percent = percent;
        s.content.text = std::string(s.what) + ": " + platform::FormatInt(percent) + "%";
    }
    std::erase_if(shown_, [now](const Shown& s) { return s.endsAt > 0 && now >= s.endsAt; });
}

void ServerSignIn::DrawImmediate() {
    float y = 12;
    for (const Shown& s : shown_) {
        platform::gui::Label(platform::Rect(12, y, 520, 20), s.content, &style_);
        y += 20;
    }
}

}  // namespace murkhall
