/*
 * Each holder is a scene component that gives its lists their full length in the member
 * initialisers, so a graph can write an entry by index at once, without growing the list first.
 * Numbers start at 0, flags at false and object references default-constructed. No holder refers
 * to another, so each can be filled on its own.
 */
#pragma once
// Lookup tables that the graphs fill and read beside the item database:
// the equipment's visual templates by kind and body, the player's stats,
// the statically loaded items, the inventory screen's cells and the loot
// tables. They hold authored scene data and do nothing with it, except the
// loot tables' random index.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace platform {
// A forward declaration is enough, because this header only names the registry by reference.
class Registry;
}

namespace murkhall::data {

using ObjectList = std::vector<platform::Ref<platform::SceneObject>>;
using FlagList = std::vector<bool>;
using NumberList = std::vector<int32_t>;

// Valid indexes depend on the list: 0 to 99 where it is built with 100 entries, 0 to 49 where it
// is built with 50. Code that walks several lists with one index has to stop at the shortest.
class ItemPool final : public platform::Component {
    NYX_CLASS(ItemPool, platform::Component)
public:
    ObjectList HeadMale = ObjectList(100), HeadFemale = ObjectList(100);
    ObjectList ArmorMale = ObjectList(100), ArmorFemale = ObjectList(100);
    ObjectList Gloves = ObjectList(50), BootsMale = ObjectList(50), BootsFemale = ObjectList(50);
    ObjectList Swords = ObjectList(50), Bows = ObjectList(50), Staves = ObjectList(50), Shields = ObjectList(50);
    ObjectList Rings = ObjectList(50), Amulets = ObjectList(50);
    ObjectList HeadAttachments = ObjectList(100), ArmorBackAttachments = ObjectList(100);
    ObjectList ArmorMaleLeftAttachments = ObjectList(100), ArmorMaleRightAttachments = ObjectList(100);
    ObjectList ArmorMaleShoulderLeftAttachments = ObjectList(100), ArmorMaleShoulderRightAttachments = ObjectList(100);
    ObjectList ArmorMaleBracersLeftAttachments = ObjectList(100), ArmorMaleBracersRightAttachments = ObjectList(100);
    ObjectList ArmorMalePantsAttachments = ObjectList(100);
    ObjectList ArmorMaleGlovesLeft = ObjectList(100), ArmorMaleGlovesRight = ObjectList(100);
    ObjectList MaleBootsLeft = ObjectList(100), MaleBootsRight = ObjectList(100);
    ObjectList ArmorFemaleLeftAttachments = ObjectList(100), ArmorFemaleRightAttachments = ObjectList(100);
    ObjectList ArmorFemaleShoulderLeftAttachments = ObjectList(100), ArmorFemaleShoulderRightAttachments = ObjectList(100);
    ObjectList ArmorFemaleBracersLeftAttachments = ObjectList(100), ArmorFemaleBracersRightAttachments = ObjectList(100);
    ObjectList ArmorFemalePantsAttachments = ObjectList(100);
    ObjectList ArmorFemaleGlovesLeft = ObjectList(100), ArmorFemaleGlovesRight = ObjectList(100);
    ObjectList FemaleBootsLeft = ObjectList(100), FemaleBootsRight = ObjectList(100);
    // FlagList is a std::vector<bool>, which packs its entries into bits: indexing gives a proxy
    // object, so an entry can't be bound to a bool reference or pointer.
    FlagList SwitchHead = FlagList(100), Hair = FlagList(100), ShorterHair = FlagList(100);
    platform::Ref<platform::SceneObject> WarriorHead, WarriorHair, WarriorShortHair;
    platform::Ref<platform::SceneObject> RangerHead, RangerHair, RangerShortHair;
    // The wizard has a head and hair but, unlike the warrior and the ranger, no short hair object.
    platform::Ref<platform::SceneObject> WizardHead, WizardHair, TheArrow;
};

// Gloves is a number here and a list in ItemPool; this component's own list is GlovesItem.
class PlayerStats final : public platform::Component {
    NYX_CLASS(PlayerStats, platform::Component)
public:
    // Each number on this line except PlayerClass has a Base counterpart on the next, stored
    // separately: changing one leaves the other as it was.
    int32_t PlayerClass = 0, Strenght = 0, Intellect = 0, Dexterity = 0, Life = 0, Rage = 0, Mana = 0;
    int32_t BaseStrenght = 0, BaseIntellect = 0, BaseDexterity = 0, BaseLife = 0, BaseRage = 0, BaseMana = 0;
    int32_t Helmet = 0, Armor = 0, Gloves = 0, Amulet = 0, RingOne = 0, RingTwo = 0, Legs = 0, Boots = 0;
    int32_t RightHand = 0, LeftHand = 0;
    ObjectList HelmetItem = ObjectList(50), ArmorItem = ObjectList(50), GlovesItem = ObjectList(50);
    ObjectList LeggingsItem = ObjectList(50), BootsItem = ObjectList(50), RingsItem = ObjectList(50);
    ObjectList AmuletsItem = ObjectList(50), BowsItem = ObjectList(50), WandsItem = ObjectList(50);
    ObjectList ArtifactsItem = ObjectList(50), SwordsItem = ObjectList(50), ShieldsItem = ObjectList(50);
    ObjectList BracersItem = ObjectList(50);
};

class StaticLoader final : public platform::Component {
    NYX_CLASS(StaticLoader, platform::Component)
public:
    // Takes indexes 0 to 249.
    ObjectList TheItems = ObjectList(250);
};

class InvCells final : public platform::Component {
    NYX_CLASS(InvCells, platform::Component)
public:
    ObjectList EquippedCells = ObjectList(10);
    ObjectList HelmetCells = ObjectList(40), ArmorCells = ObjectList(40), ShieldBootsCells = ObjectList(40);
    ObjectList WeaponsCells = ObjectList(40), JewelryCells = ObjectList(40);
};

class LootTables final : public platform::Component {
    NYX_CLASS(LootTables, platform::Component)
public:
    // The round brackets matter: NumberList(200) makes 200 zeros, while NumberList{200} would make
    // a single entry holding 200.
    NumberList TableOne = NumberList(200), TableTwo = NumberList(200), TableThree = NumberList(200);
    NumberList TableFour = NumberList(200), TableLegendary = NumberList(200), TableHeroic = NumberList(200);
    // A table's size() is 200 from the start, however few entries have been filled, so it can't
    // serve as a count of them. These separate numbers start at 0.
    int32_t totalTableOne = 0, totalTableTwo = 0, totalTableThree = 0, totalTableFour = 0;
    int32_t totalTableLegendary = 0, totalTableHeroic = 0;
    // These lists, like LootBlueprint and ImageList below, have fifteen entries, so an index from
    // the 200-entry tables may not fit them.
    NumberList LootType = NumberList(15), LootIndex = NumberList(15), RandomLoot = NumberList(15);
    NumberList LootTaken = NumberList(15);
    ObjectList LootBlueprint = ObjectList(15);
    std::vector<platform::Ref<platform::Texture2D>> ImageList = std::vector<platform::Ref<platform::Texture2D>>(15);
    bool FullyLoaded = false;

    // Keeps the tables' object across scene loads.
    void KeepAlive();
    // Ten fresh random indexes from 1 to 999 in entries 0 to 9, then all
    // fifteen entries in ascending order.
    void SortNow();
};

// The holders, by their class names in the game's own module.
void registerItemHolderTypes(platform::Registry& registry);

}  // namespace murkhall::data
