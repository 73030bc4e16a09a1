#pragma once
// The item record line (24 fields separated by "|") written out, the texts
// a record shows built from its numbers, and the game's 182 built-in
// records, which stand in for the item table until the game server's is
// downloaded.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "game/data/ServerProtocol.h"

namespace murkhall::data {

inline constexpr int kItemRecordFields = 24;
inline constexpr int kBuiltInItemCount = 182;

// The line that ReadItemRecord reads back as the same record; none for a
// record that is not in range (IsItemRecordInRange).
std::optional<std::string> FormatItemRecord(const ItemRecord& record);

// The record with its level, class and stat texts set from its numbers:
// "LEVEL n" above level 1, the class's "… ONLY", and "+v Word" for every
// stat that is not 0.
ItemRecord WithItemTexts(ItemRecord record);

// The built-in record lines by item id: entry 0 is empty, entries 1 to 182
// hold their item's line.
std::span<const std::string, kBuiltInItemCount + 1> BuiltInItemRecords();

}  // namespace murkhall::data
