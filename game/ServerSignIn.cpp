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
            if (event == "FirstItemDataDone" || (event == "CheckVersions" && argument == 3)) {
                ItemsDone(true);
            } else if (event == "CheckErrorSimple" || event == "GenericError") {
                ItemsDone(false);
            }
            break;
        case State::Creating:
            if (event == "UpdatePlayerId") {
                character_->PlayerId = login_->playerid;
                character_->UpdatePlayerId();
                Log::Info("Game server: player " + login_->playername + " created (id " +
                              platform::FormatInt(login_->playerid) + ").",
                          this);
                SignedIn();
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

void ServerSignIn::VersionsChecked() {
    const bool itemsDue = firstStart_ || graphs_->SceneInt("ItemsVersion") != login_->ItemsVersion;
    if (!itemsDue) return CreateOrFinish();
    state_ = State::Downloading;
    graphs_->SetSceneBool("FirstDataPhase", firstStart_);
    graphs_->SetSceneBool("UpdateDataPhase", !firstStart_);
    items_->GetItemsData();
}

void ServerSignIn::ItemsDone(bool downloaded) {
    if (downloaded) {
        Log::Info("Game server: item table downloaded (" + platform::FormatInt(items_->TotalItems) + " records).", this);
        // The table is now as new as the server says; the other versions stay as read.
        graphs_->SetSceneInt("ItemsVersion", login_->ItemsVersion);
        character_->UpdatePlayerId();
    } else {
        Log::Warning("Game server: the item table could not be downloaded; the items stay as they were.", this);
    }
    CreateOrFinish();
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
    TrackDownloads();
}

// A run that ends first (a short headless one: its frames do not wait for
// the network) says so, rather than leaving the sign-in untold.
void ServerSignIn::QuitStep() {
    if (state_ == State::Reading || state_ == State::Checking || state_ == State::Downloading ||
        state_ == State::Creating) {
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
