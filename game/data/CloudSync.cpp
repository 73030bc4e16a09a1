// CharacterData's exchanges with the game server: the cloud synchronisation
// of the hero's progress, and the recovery of this device's account.
#include <utility>

#include "game/data/CharacterData.h"
#include "game/data/ServerExchange.h"
#include "platform/core/Log.h"

namespace murkhall::data {

void CharacterData::ConnectServer(platform::WebRequests& web, platform::Component& owner) {
    server_ = std::make_unique<ServerLink>(web, owner);
}

void CharacterData::PlayerCloudSync() {
    // The last outcome goes first, so that nothing read while this one is
    // under way (or after it failed in transport) is taken for its answer.
    CloudResponse.clear();
    CloudResponseError = false;

    CloudSyncData d;
    d.playerId = PlayerId;
    d.level = CharacterLevelOne;
    d.experience = CharacterXpOne;
    d.gold = PlayerGold;
    d.rez = PlayerRez;
    d.dungeonLevel = DungeonLevelOne;
    d.equipped = EquippedItemsOne;
    d.heroPoints = HeroPointsDataOne;
    d.progress = DungeonProgressOne;
    d.soft = SoftSync;
    EquippedItemsStream = JoinIntList(d.equipped);
    HeroPointsStream = JoinIntList(d.heroPoints);
    DungeonProgressStream = JoinIntList(d.progress);
    if (!SoftSync) {
        d.inventories = {InventoryHelmet, InventoryArmor, InventoryBootsShields, InventoryWeapons, InventoryJewelry};
        std::string* streams[] = {&InventoryHelmetStream, &InventoryArmorStream, &InventoryBootsShieldsStream,
                                  &InventoryWeaponsStream, &InventoryJewelryStream};
        for (std::size_t i = 0; i < 5; ++i) *streams[i] = JoinIntList(d.inventories[i]);
    }
    ++syncsRunning_;
    if (!server_ || !server_->Start(CloudSync(std::move(d)))) {
        --syncsRunning_;
        platform::Log::Warning("[CharacterData] The cloud synchronisation failed: no game server to send it to.");
        SyncOutcome(false, nullptr);
    }
}

platform::Routine CharacterData::CloudSync(CloudSyncData data) {
    HeldEvent none;
    ExchangeResult got;
    co_await RunServerExchange(server_->web(), ServerOperation::CloudSync, accountUrl, CloudSyncForm(data, device_.id),
                               none, [&got](const ExchangeResult& r) { got = r; });
    --syncsRunning_;
    if (got.ok()) {
        SyncOutcome(IsSyncAccepted(got.body), &got.body);
    } else {
        platform::Log::Warning("[CharacterData] The cloud synchronisation failed: " + got.error);
        SyncOutcome(false, nullptr);
    }
}

// The outcome is saved at once, so that a start after it reads the last
// synchronisation as it ended, not as the record was made.
void CharacterData::SyncOutcome(bool accepted, const std::string* body) {
    if (body) CloudResponse = *body;
    GotSynced = accepted;
    CloudResponseError = !accepted;
    caches_.Save("GotSynced", GotSynced);
    if (ManualSync) {
        ManualSync = false;
        graphs_.RaiseEvent("ManualSyncResult", accepted ? 1 : 0);
    }
}

void CharacterData::RecoverAccount() {
    CloudResponse.clear();
    CloudResponseError = false;
    if (!server_ || !server_->Start(Recovery(RecoveryForm(device_.id, RecoveryMode)))) {
        platform::Log::Warning("[CharacterData] The account recovery failed: no game server to send it to.");
        CloudResponseError = true;
    }
}

platform::Routine CharacterData::Recovery(platform::WebForm form) {
    HeldEvent none;
    ExchangeResult got;
    co_await RunServerExchange(server_->web(), ServerOperation::Recovery, recoverUrl, std::move(form), none,
                               [&got](const ExchangeResult& r) { got = r; });
    if (!got.ok()) {
        platform::Log::Warning("[CharacterData] The account recovery failed: " + got.error);
        CloudResponseError = true;
        co_return;
    }
    CloudResponse = got.body;
    std::vector<std::string> pieces;  // the payload is not kept
    CloudResponseError = ReadRecoveryReply(got.body, pieces) != ReplyStatus::Ok;
}

}  // namespace murkhall::data
