/*
 * Splits the text in npcdatachain into parallel arrays, where one index stands for the same row in
 * all five, and starts or stops the engine's tweens.
 */
#include "game/data/NpcData.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace murkhall::data {

void npcdata::ExplodeChain() {
    const std::optional<std::vector<NpcRow>> rows = ReadNpcRows(npcdatachain);
    if (!rows) {
        platform::Log::Warning("[npcdata] The non-player rows could not be read; nothing was changed.");
        return;
    }
    FirstSplit.clear();
    for (std::string_view row : SplitPieces(npcdatachain, '*')) FirstSplit.emplace_back(row);
    // ReadNpcRows has already refused more rows than the arrays hold, so i stays in range.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const NpcRow& r = (*rows)[i];
        NpcDamage[i] = r.damage;
        NpcLife[i] = r.life;
        NpcXp[i] = r.experience;
        NpcAbility[i] = r.ability;
        ActorType[i] = r.actorType;
    }
    // TheRow keeps the fields of the last row: with 3 rows, those of FirstSplit[2]. Without rows,
    // size() - 1 would wrap around, so it is left alone.
    if (!rows->empty()) {
        TheRow.clear();
        for (std::string_view field : SplitPieces(FirstSplit[rows->size() - 1], '|')) TheRow.emplace_back(field);
    }
}

void npcdata::IniTweens() {
    auto* tweens = engine_.GetService<platform::Tweens>();
    if (!tweens) tweens = &engine_.AddService<platform::Tweens>();
    tweens->Init();
}

void npcdata::StopTweens() {
    if (auto* tweens = engine_.GetService<platform::Tweens>()) tweens->StopAll();
}

}  // namespace murkhall::data
