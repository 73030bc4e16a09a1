#pragma once
// A key family: the keys one owner saves under a prefix of its own, declared
// once as a table. The owner's writes and reads take their keys from the
// table, and its deletion and copying walk the whole table, so neither can
// miss a key that a save writes.
//
// Two kinds of owner use it. Those that write straight into the provider
// under a profile's number or a slot's main key (a profile and its settings,
// a slot, the player roster, the factions) delete and copy their family with
// DeleteFamily and CopyFamily. Those that write through the key store under
// an object's key (actors, actor classes and attributes, persistable objects
// and the local variables of their programs) delete their own family; the
// slot lists every key they wrote, so deleting and copying a slot takes them
// along.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace nyxGame {

class LoadSaveProviderBase;

// What copying a slot does with one key of a family.
enum class KeyCopy {
    No,        // not copied: the save that follows the copy writes it anew
    IfStored,  // copied when the source holds it (FindString)
    Text,      // always stored: the source's text, empty when it has none
    Int,       // always stored as a number: -1 when the source has none or no number
};

struct FamilyKey {
    std::string_view suffix;  // put after the prefix
    KeyCopy copy = KeyCopy::IfStored;
};

using KeyFamily = std::span<const FamilyKey>;

// The full key of an entry under a prefix.
std::string FamilyKeyOf(std::string_view prefix, const FamilyKey& key);

// Deletes every key of the family under the prefix.
void DeleteFamily(LoadSaveProviderBase& provider, std::string_view prefix, KeyFamily family);
// Copies the family from one prefix to another, each key by its rule.
void CopyFamily(LoadSaveProviderBase& provider, std::string_view from, std::string_view to, KeyFamily family);
// Copies one key by the rule.
void CopyKey(LoadSaveProviderBase& provider, const std::string& source, const std::string& target, KeyCopy rule);

}  // namespace nyxGame
