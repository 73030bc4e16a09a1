/*
 * Runs the game's exchanges with the server, starting them through Begin and handling the replies
 * in callbacks that run later. A version check passes from GetServerVersion to ApplyVersionReply
 * and ends in FinishVersionCheck, which turns the error flags into a single event. Fields are set
 * before the event that announces them, so a graph that hears it reads finished values. The tuning
 * values are cached as soon as a reply is accepted, but the fetched versions only when
 * StoreVersions is called.
 */
#include "game/data/LoginData.h"

#include "game/data/ServerExchange.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/LinkOpener.h"
#include "platform/graph/GraphObject.h"
#include "platform/tween/Tweens.h"

namespace murkhall::data {

namespace {

// The exchanges' own failure events are raised by logindata once its fields
// tell the outcome, so the graphs never read a flag the event precedes.
HeldEvent unheard;

// The order is part of ResetSavedVersions: its types 1 to 4 pick these keys by position.
constexpr const char* kVersionKeys[] = {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion"};
constexpr const char* kValueKeys[] = {"ValueOne", "ValueTwo", "ValueThree", "ValueFour", "ValueFive"};

}  // namespace

logindata::logindata(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, GraphHost& graphs,
                     DeviceIdentity device, MakerPages pages)
    : link_(web, owner), caches_(caches), graphs_(graphs), device_(std::move(device)), pages_(std::move(pages)) {}

// False, and said once, when the component that carries the routines is gone.
bool logindata::Begin(platform::Routine routine, const char* what) {
    if (link_.Start(std::move(routine))) return true;
    platform::Log::Error(std::string("[logindata] The ") + what + " cannot be sent: the component is gone.");
    return false;
}

// Returns before the answer is there; the outcome comes as an event. LoadCheck is read again when
// the exchange ends, so it should keep its value until then: it decides both what is asked and how
// success is reported.
void logindata::GetServerVersion() {
    // A saved account from another device (or none yet) is not offered to the server.
    if (LoadCheck && device_.id != thedui) {
        graphs_.RaiseEvent("AuthError", std::nullopt);
        return;
    }
    CheckMode = LoadCheck ? 1 : 0;
    // The flags describe one check only. FinishVersionCheck decides by them alone, so one left
    // over from an earlier check would turn a good reply into a failure.
    NetworkError = false;
    DataReadError = false;
    AuthError = false;
    DataProcessingError = false;
    const bool started = Begin(RunServerExchange(
        link_.web(), ServerOperation::VersionCheck, ServerUrl, VersionCheckForm(playerid, CheckMode == 1, thedui), unheard,
        [this](const ExchangeResult& r) {
            if (!r.ok()) {
                // DataProcessingError marks any failure, and NetworkError narrows it to the
                // transport. Both are needed for FinishVersionCheck to pick the event that belongs
                // to the web result.
                DataProcessingError = true;
                NetworkError = true;
                lastTransportError_ = r.error;
                return FinishVersionCheck(r.result);
            }
            lastTransportError_.clear();
            VersionReply reply;
            switch (ReadVersionReply(r.body, reply)) {
                case ReplyStatus::Refused:
                    DataProcessingError = true;
                    // This flag separates a refusal, which ends as "AuthError", from an unreadable
                    // reply, which sets only DataProcessingError and ends as "GenericError".
                    AuthError = true;
                    DataReadError = false;
                    break;
                case ReplyStatus::Malformed:
                    // Taken whole or not at all: the last versions stay.
                    DataProcessingError = true;
                    platform::Log::Warning("[logindata] The server's version reply cannot be read; nothing of it was taken.");
                    break;
                case ReplyStatus::Ok: ApplyVersionReply(reply); break;
            }
            FinishVersionCheck(r.result);
        }), "version check");
    // The callback does not run for an exchange that never started, so the check is ended here as
    // a connection error and the graphs still get their event.
    if (!started) {
        DataProcessingError = true;
        NetworkError = true;
        FinishVersionCheck(platform::WebResult::ConnectionError);
    }
}

// Called only for a reply that was read whole, so the fields change together. The versions stay in
// memory here, while the chance and the five values are also saved.
void logindata::ApplyVersionReply(const VersionReply& reply) {
    ServerRawStream = reply.pieces;
    AppVersion = reply.appVersion;
    DataVersion = reply.dataVersion;
    DungeonsVersion = reply.dungeonsVersion;
    ItemsVersion = reply.itemsVersion;
    ActorsVersion = reply.actorsVersion;
    MessageId = reply.messageId;
    MessageType = reply.messageType;
    MessageTitle = reply.messageTitle;
    ServerMessage = reply.serverMessage;
    MessageImage = reply.messageImage;
    HerChance = reply.heroChance;
    // The order must match kValueKeys, since one index serves both: entry 1 is ValueTwo and is
    // saved under "ValueTwo".
    int32_t* values[] = {&ValueOne, &ValueTwo, &ValueThree, &ValueFour, &ValueFive};
    for (std::size_t i = 0; i < 5; ++i) *values[i] = reply.values[i];
    {
        // The block ends the batch, so the six keys are written in one go before the application
        // variable is set.
        LocalCaches::Batch batch(caches_);
        caches_.Save("HeroChance", HerChance);
        for (std::size_t i = 0; i < 5; ++i) caches_.Save(kValueKeys[i], *values[i]);
    }
    graphs_.SetApplicationInt("HeroChance", HerChance);
}

// The result matters only for a transport failure. The error flags are tested first, so old
// versions are not announced as new ones after a failed check.
void logindata::FinishVersionCheck(platform::WebResult result) {
    if (DataProcessingError) {
        if (NetworkError) {
            graphs_.RaiseEvent(FailureEventOf(ServerOperation::VersionCheck, result), std::nullopt);
        } else {
            graphs_.RaiseEvent(AuthError ? "AuthError" : "GenericError", std::nullopt);
        }
        return;
    }
    if (LoadCheck) {
        // With a saved account the graphs get this event and no scene variables; the versions are
        // then found in the fields. Without one, the scene variables below are filled before
        // "ServerCheckDone" is raised.
        graphs_.RaiseEvent("CheckVersions", 0);
        return;
    }
    graphs_.SetSceneInt("DataVersion", DataVersion);
    graphs_.SetSceneInt("DungeonsVersion", DungeonsVersion);
    graphs_.SetSceneInt("ItemsVersion", ItemsVersion);
    graphs_.SetSceneInt("ActorsVersion", ActorsVersion);
    graphs_.SetSceneInt("ServerMessageId", MessageId);
    graphs_.RaiseEvent("ServerCheckDone", std::nullopt);
}

void logindata::PlayerCreation() {
    // A count and not a flag, because a second creation may start before the first has ended. With
    // two under way, the first reply lowers it from 2 to 1 and creationRunning stays true.
    ++creationsRunning_;
    const bool started = Begin(RunServerExchange(
        link_.web(), ServerOperation::PlayerCreation, NewPlayerUrl, PlayerCreationForm(playername, playerClass, device_),
        unheard, [this](const ExchangeResult& r) {
            // Lowered before anything else, so the early return below cannot skip it and a graph
            // that hears the outcome no longer finds this creation running.
            --creationsRunning_;
            if (!r.ok()) {
                platform::Log::Warning(r.error, link_.owner());
                return;
            }
            const CreationReply reply = ReadCreationReply(r.body);
            CommonData = reply.pieces;
            switch (reply.outcome) {
                case CreationOutcome::NameTaken: graphs_.RaiseEvent("DuplicatedPlayer", std::nullopt); break;
                case CreationOutcome::Created:
                    // Set before the event, whose listeners may read the new id at once.
                    playerid = reply.playerId;
                    graphs_.RaiseEvent("UpdatePlayerId", std::nullopt);
                    break;
                // A "POK" without a usable player id is no creation.
                case CreationOutcome::AccountRefused:
                case CreationOutcome::Unknown: graphs_.RaiseEvent("GenericError", std::nullopt); break;
            }
        }), "player creation");
    // The callback that would lower the count will not run.
    if (!started) --creationsRunning_;
}

// The outcome is only logged: no field changes and no event is raised.
void logindata::PlayerCheckIn() {
    Begin(RunServerExchange(link_.web(), ServerOperation::CheckIn, CheckAccountUrl, {}, unheard,
                            [](const ExchangeResult& r) {
                                if (r.ok()) {
                                    platform::Log::Info("Received: " + r.body);
                                } else {
                                    platform::Log::Warning("There is an error");
                                }
                            }),
          "check-in");
}

void logindata::DoCommCheck(platform::SceneObject* caller) {
    // The caller may be gone by the time the answer comes, so it is held by a Ref that is tested
    // then, not by the bare pointer.
    platform::Ref<platform::SceneObject> to(caller);
    // Shared by the reply and by a failed start, so the caller hears of both. "CommCheck" is set
    // before the event, and also when the caller no longer exists.
    auto completed = [this, to](bool reached) {
        graphs_.SetApplicationBool("CommCheck", reached);
        if (!to) return;
        if (auto* graph = to->GetComponent<platform::GraphObject>()) {
            GraphObjectHost(*graph).RaiseEvent("CommCheckCompleted", std::nullopt);
        }
    };
    if (!Begin(RunServerExchange(link_.web(), ServerOperation::CommCheck, CommCheckUrl, {}, unheard,
                                 [completed](const ExchangeResult& r) { completed(r.ok()); }),
               "connectivity check")) {
        completed(false);
    }
}

void logindata::StoreVersions() {
    // Six saves, one write: the file is written when the batch goes out of scope.
    LocalCaches::Batch batch(caches_);
    caches_.Save("DataVersion", DataVersion);
    caches_.Save("DungeonsVersion", DungeonsVersion);
    caches_.Save("ItemsVersion", ItemsVersion);
    caches_.Save("ActorsVersion", ActorsVersion);
    caches_.Save("MessageId", MessageId);
    caches_.Save("HeroChance", HerChance);
}

// Changes the cache only; the fields of logindata keep their values. Types outside 1 to 6 do
// nothing.
void logindata::ResetSavedVersions(int32_t type) {
    if (type >= 1 && type <= 4) {
        // Type 3, for example, takes entry 2 and sets the saved "ItemsVersion" to 0.
        caches_.Save(kVersionKeys[type - 1], int32_t{0});
    } else if (type == 5) {
        LocalCaches::Batch batch(caches_);
        // The batch joins the four versions and the message id in one write.
        for (const char* key : kVersionKeys) caches_.Save(key, int32_t{0});
        caches_.Save("MessageId", int32_t{0});
    } else if (type == 6) {
        platform::Log::Info("Wiping out the Data");
        // All four of the game's files: a wipe leaves nothing of the old run.
        for (const char* file : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
            caches_.Delete(file);
        }
    }
}

// Without an engine or a link opener the request is logged and dropped.
void logindata::OpenPage(const std::string& url) {
    platform::Engine* engine = platform::Engine::Current();
    platform::LinkOpener* links = engine ? engine->GetService<platform::LinkOpener>() : nullptr;
    if (!links) {
        platform::Log::Warning("[logindata] No web pages can be opened here.");
        return;
    }
    links->Open(url);
}

void logindata::openTos() { OpenPage(pages_.termsOfService); }
void logindata::openPrivacy() { OpenPage(pages_.privacyPolicy); }
void logindata::openGdrp() { OpenPage(pages_.dataPolicy); }
void logindata::UpdateGame() { OpenPage(pages_.storePage); }
void logindata::OpenMainSite() { OpenPage(pages_.mainSite); }

void logindata::IniTweens() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    auto* tweens = engine->GetService<platform::Tweens>();
    // The service is added only when the engine has none, so a repeated call initialises the same
    // one again.
    if (!tweens) tweens = &engine->AddService<platform::Tweens>();
    tweens->Init();
}

}  // namespace murkhall::data
