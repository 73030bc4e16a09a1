#pragma once
// The non-player part of the actor table, split into one entry per row of
// five arrays: damage, life, experience, ability and actor type. Rows are
// kept by position, not by an id.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/ServerProtocol.h"
#include "platform/core/Engine.h"

namespace murkhall::data {

class npcdata {
public:
    explicit npcdata(platform::Engine& engine) : engine_(engine) {}

    std::string npcdatachain;
    std::vector<int32_t> NpcDamage = std::vector<int32_t>(kNpcRowCapacity, 0);
    std::vector<int32_t> NpcLife = std::vector<int32_t>(kNpcRowCapacity, 0);
    std::vector<int32_t> NpcAbility = std::vector<int32_t>(kNpcRowCapacity, 0);
    std::vector<int32_t> NpcXp = std::vector<int32_t>(kNpcRowCapacity, 0);
    std::vector<int32_t> ActorType = std::vector<int32_t>(kNpcRowCapacity, 0);
    std::vector<std::string> FirstSplit = std::vector<std::string>(25);
    std::vector<std::string> TheRow = std::vector<std::string>(10);

    // Reads the whole stream first: a stream with a row that does not read,
    // or with more rows than the arrays hold, is reported and changes nothing.
    void ExplodeChain();
    // The tweening package with its defaults (added to the engine if it has none).
    void IniTweens();
    // Stops and removes every running tween.
    void StopTweens();

private:
    platform::Engine& engine_;
};

}  // namespace murkhall::data
