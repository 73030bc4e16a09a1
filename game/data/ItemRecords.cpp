/*
 * Turns item records into single text lines with bars between the fields, and supplies the
 * built-in items in that form. The compact table of built-in rows holds numbers and names only;
 * the texts a player reads are derived from the numbers by WithItemTexts, and FormatItemRecord
 * then joins everything into one line. BuiltInItemRecords runs that path for the whole table on
 * its first call and hands out the same lines from then on. A record has to get its texts before
 * it is formatted, since formatting writes the texts it finds and derives none.
 */
#include "game/data/ItemRecords.h"

#include <cstdint>

#include "platform/core/NumberText.h"

namespace murkhall::data {

namespace {

// In the order of the stats array: word i labels stats[i], so the two orders have to change
// together. The words go unaltered into the stat texts and from there into the formatted lines, so
// a change of spelling changes the records too.
constexpr const char* kStatWords[] = {"Damage", "Life", "Mana", "Armor", "Strenght", "Dexterity", "Intellect"};

// One row of the constant table. Rows are filled by position, so a field added, removed or moved
// here means changing every row to match. The struct leaves out the level, class and stat texts
// because they follow from the numbers, which keeps a row from disagreeing with its own texts.
struct BuiltInItem {
    // For example, the row of item 76 starts 76, 2, 1, 3, 0, 2: id 76, level 2, class 1, type 3,
    // rarity 0, blueprint index 2. In the table the types are 1 helmet, 2 armour, 3 sword, 4 bow,
    // 5 staff, 6 shield, 7 boots, 8 ring and 9 amulet. The blueprint index is not unique even
    // within a type: helmets 1 and 5 both have 4, and the rings and amulets all have 0.
    int32_t id, level, itemClass, type, rarity, blueprintIndex;
    // A plain pointer to a literal lets the table be a compile-time constant; MakeBuiltInLines
    // copies it into a std::string. It must not be null, which also means the table needs as many
    // rows as its declared size: the language would fill missing rows with zeros and null names.
    // Names are no key either, as items 12 and 177 are both WIZARD'S WILL.
    const char* name;
    // The same array type as in ItemRecord, so the stats are copied over in one assignment.
    std::array<int32_t, 7> stats;  // damage, life, mana, armour, strength, dexterity, intellect
    int32_t price;
};

// By id: 1 to 27 helmets, 28 to 53 armours, 54 to 73 boots, 74 to 86 swords,
// 87 to 95 bows, 96 to 108 staves, 109 to 121 shields, 122 to 146 amulets,
// 147 to 182 rings. Items 74 and 109 are a new hero's sword and buckler.
constexpr BuiltInItem kBuiltIns[kBuiltInItemCount] = {
    {1, 1, 0, 1, 0, 4, "EXPLORER'S HAT", {0, 0, 5, 0, 0, 0, 0}, 5},
    {2, 0, 0, 1, 0, 1, "ADVENTURER'S HAT", {0, 0, 5, 0, 0, 0, 0}, 10},
    {3, 1, 0, 1, 0, 2, "SUPERIOR TURBANT", {0, 5, 5, 0, 0, 0, 0}, 15},
    {4, 1, 0, 1, 0, 3, "MASK OF THE RITUAL", {0, 5, 5, 0, 0, 0, 0}, 20},
    {5, 2, 0, 1, 0, 4, "CROWN OF KINGS", {0, 10, 10, 0, 0, 0, 0}, 20},
    {6, 2, 1, 1, 0, 5, "WARRIOR'S APRENTICE", {0, 10, 10, 0, 10, 0, 0}, 25},
    {7, 2, 0, 1, 0, 6, "CHAINMAIL HOODIE", {0, 10, 10, 0, 0, 0, 0}, 30},
    {8, 3, 0, 1, 1, 7, "CHAINMAIL CAP", {0, 15, 10, 0, 0, 0, 0}, 40},
    {9, 3, 1, 1, 1, 8, "SWORDMASTER HELMET", {0, 15, 10, 0, 15, 0, 0}, 50},
    {10, 3, 1, 1, 1, 9, "TOURNAMENT HELMET", {0, 15, 10, 0, 15, 0, 0}, 60},
    {11, 4, 0, 1, 1, 10, "WANDERER'S HELMET", {0, 20, 15, 0, 0, 0, 0}, 60},
    {12, 4, 3, 1, 2, 14, "WIZARD'S WILL", {0, 10, 10, 0, 0, 0, 10}, 50},
    {13, 5, 1, 1, 1, 12, "BERSERKER'S SIGHT", {0, 25, 15, 0, 25, 0, 0}, 80},
    {14, 5, 2, 1, 1, 13, "NATURE'S WILL HOOD", {0, 25, 15, 0, 0, 25, 0}, 90},
    {15, 5, 3, 1, 1, 14, "HELM OF CONJURATION", {0, 25, 15, 0, 0, 0, 25}, 100},
    {16, 6, 0, 1, 2, 15, "CURSED HELMET", {0, 30, 20, 0, 0, 0, 0}, 120},
    {17, 6, 1, 1, 2, 16, "GLADIATOR'S HELM", {0, 30, 20, 0, 30, 0, 0}, 140},
    {18, 7, 1, 1, 2, 17, "CRUSADER'S HELM", {0, 35, 20, 0, 35, 0, 0}, 140},
    {19, 7, 0, 1, 2, 18, "HELM OF THE BETRAYAL", {0, 35, 20, 0, 0, 0, 0}, 150},
    {20, 7, 1, 1, 2, 19, "KINGSGUARD HELM", {0, 35, 20, 0, 35, 0, 0}, 180},
    {21, 8, 3, 1, 2, 20, "DIVINE FOCUS HELM", {0, 40, 25, 0, 0, 0, 40}, 200},
    {22, 8, 0, 1, 2, 21, "HELM OF THE ABYSS", {0, 40, 25, 0, 0, 0, 0}, 250},
    {23, 8, 0, 1, 2, 22, "GREAT DEFENDER'S HOOD", {0, 40, 25, 0, 0, 0, 0}, 300},
    {24, 9, 0, 1, 3, 23, "LETHOK'S HAT", {0, 45, 25, 0, 0, 0, 0}, 300},
    {25, 9, 0, 1, 3, 24, "INSANE HELM", {0, 45, 25, 0, 0, 0, 0}, 400},
    {26, 10, 1, 1, 3, 25, "GLORIOUS SPARTAN HELMET", {0, 50, 30, 0, 50, 0, 0}, 500},
    {27, 10, 1, 1, 3, 26, "FALLEN WARRIOR'S HELM", {0, 50, 30, 0, 50, 0, 0}, 600},
    {28, 0, 0, 2, 0, 0, "SURVIVOR'S ARMOR", {0, 0, 0, 5, 0, 0, 0}, 5},
    {29, 0, 0, 2, 0, 1, "RESILIENT ARMOR", {0, 0, 0, 5, 0, 0, 0}, 10},
    {30, 1, 0, 2, 0, 2, "VEST OF UNHOLY TRIALS", {0, 10, 0, 10, 0, 0, 0}, 15},
    {31, 1, 0, 2, 0, 3, "DEFENDER'S LIGHT ARMOR", {0, 10, 0, 10, 0, 0, 0}, 20},
    {32, 2, 0, 2, 0, 4, "LIGHT ARMOR OF RESILIENCE", {0, 20, 0, 15, 0, 0, 0}, 25},
    {33, 2, 0, 2, 0, 5, "QUILTED RAIMENT OF BLOODLUST", {0, 20, 0, 15, 0, 0, 0}, 25},
    {34, 2, 0, 2, 0, 6, "STEWARD OF ZEAL", {0, 20, 0, 15, 0, 0, 0}, 30},
    {35, 3, 0, 2, 1, 7, "BURNISHED GARMENTS OF VALOR", {0, 30, 0, 20, 0, 0, 0}, 40},
    {36, 3, 0, 2, 1, 8, "LEATHER ARMOR OF SILENT TRIALS", {0, 30, 0, 20, 0, 0, 0}, 50},
    {37, 4, 0, 2, 1, 9, "GUARD OF SOLITUDE", {0, 40, 0, 25, 0, 0, 0}, 60},
    {38, 4, 0, 2, 1, 10, "UNHOLY IVORY ARMOR", {0, 40, 0, 25, 0, 0, 0}, 70},
    {39, 4, 0, 2, 1, 11, "VENGEFUL CHESTPLATE OF HOPE", {0, 40, 0, 25, 0, 0, 0}, 80},
    {40, 5, 0, 2, 1, 12, "NIGHTMARE PADDED CHESTGUARD", {0, 50, 0, 30, 0, 0, 0}, 90},
    {41, 5, 0, 2, 1, 13, "CHESTGUARD OF KORVISH KINGS", {0, 50, 0, 30, 0, 0, 0}, 90},
    {42, 6, 0, 2, 2, 14, "SOUL INFUSED LEATHER TUNIC", {0, 60, 0, 35, 0, 0, 0}, 100},
    {43, 6, 0, 2, 2, 15, "HIDE TUNIC OF ETERNAL WORLDS", {0, 60, 0, 35, 0, 0, 0}, 120},
    {44, 6, 1, 2, 2, 16, "CRUSADER'S ARMOR", {0, 60, 0, 35, 30, 0, 0}, 140},
    {45, 7, 3, 2, 2, 17, "DEFENDER OF THE SUMMONER", {0, 70, 35, 40, 0, 0, 0}, 150},
    {46, 7, 0, 2, 2, 18, "CHAMPION OF SERENITY", {0, 70, 0, 40, 0, 0, 0}, 180},
    {47, 8, 0, 2, 2, 19, "CHAIN ARMOR OF BLESSED VOICES", {0, 80, 0, 45, 0, 0, 0}, 200},
    {48, 8, 0, 2, 2, 20, "ARMOR OF VENGEANCE", {0, 80, 0, 45, 0, 0, 0}, 250},
    {49, 8, 0, 2, 2, 21, "TITANIUM ARMOR OF SILENT MIGHT", {0, 80, 0, 45, 0, 0, 0}, 250},
    {50, 9, 0, 2, 3, 22, "UNHOLY VEST OF PARADISE", {0, 90, 0, 50, 0, 0, 0}, 300},
    {51, 9, 0, 2, 3, 23, "VENGEANCE OF THE LIONHEART", {0, 90, 0, 50, 0, 0, 0}, 400},
    {52, 10, 0, 2, 3, 24, "ZEALOUS GARMENTS OF SECRETS", {0, 100, 0, 55, 0, 0, 0}, 500},
    {53, 10, 0, 2, 3, 25, "TUNIC OF BINDING ANCESTORS", {0, 100, 0, 55, 0, 0, 0}, 600},
    {54, 0, 0, 7, 0, 0, "LEATHER BOOTS", {0, 0, 0, 5, 0, 0, 0}, 5},
    {55, 1, 0, 7, 0, 1, "REINFIORCED BOOTS", {0, 0, 0, 5, 0, 5, 0}, 10},
    {56, 1, 0, 7, 0, 2, "CORRUPTED SILVER TREADS", {0, 0, 0, 5, 0, 5, 0}, 15},
    {57, 2, 0, 7, 0, 3, "HONOR'S QUILTED SPRINTERS", {0, 0, 0, 10, 0, 10, 0}, 20},
    {58, 2, 0, 7, 0, 4, "FUSION LEATHER FOOTSTEPS", {0, 0, 0, 10, 0, 10, 0}, 30},
    {59, 3, 0, 7, 1, 5, "MALICIOUS SILK FOOTGUARDS", {0, 0, 0, 10, 0, 15, 0}, 40},
    {60, 3, 0, 7, 1, 6, "FOOTPADS OF BROKEN WARS", {0, 0, 0, 10, 0, 15, 0}, 50},
    {61, 4, 0, 7, 1, 7, "KORVISH BOOTS OF VENGEANCE", {0, 0, 0, 15, 0, 20, 0}, 60},
    {62, 4, 0, 7, 1, 8, "SPITE OBSIDIAN BOOTS", {0, 0, 0, 15, 0, 20, 0}, 70},
    {63, 5, 0, 7, 1, 9, "PROUD MITHRIL GREATBOOTS", {0, 0, 0, 15, 0, 25, 0}, 80},
    {64, 5, 0, 7, 1, 10, "FIERCE FOOTGUARDS OF STRENGTH", {0, 0, 0, 15, 0, 25, 0}, 100},
    {65, 6, 0, 7, 2, 11, "FEET OF CONDEMNED WORLDS", {0, 0, 0, 20, 0, 30, 0}, 120},
    {66, 6, 0, 7, 2, 12, "WARPED MITHRIL SABATONS", {0, 0, 0, 20, 0, 30, 0}, 140},
    {67, 7, 0, 7, 2, 13, "FORSAKEN TITANIUM BOOTS", {0, 0, 0, 20, 0, 35, 0}, 150},
    {68, 7, 0, 7, 2, 14, "BATTLEWORN STEEL BOOTS", {0, 0, 0, 20, 0, 35, 0}, 180},
    {69, 8, 0, 7, 2, 15, "BOOTS OF DEMONIC TORMENT", {0, 0, 0, 25, 0, 40, 0}, 200},
    {70, 8, 0, 7, 2, 16, "SOUL INFUSED IVORY WALKERS", {0, 0, 0, 25, 0, 40, 0}, 300},
    {71, 9, 0, 7, 3, 17, "LICH WALKERS OF POWER", {0, 0, 0, 25, 0, 45, 0}, 400},
    {72, 9, 0, 7, 3, 18, "CONQUEROR FOOTSTEPS OF GLORY", {0, 0, 0, 25, 0, 45, 0}, 500},
    {73, 10, 0, 7, 3, 19, "FOOTSTEPS OF HOLY SOULS", {0, 0, 0, 30, 0, 50, 0}, 600},
    {74, 0, 1, 3, 0, 0, "SHORT SWORD", {10, 0, 0, 0, 0, 0, 0}, 10},
    {75, 1, 1, 3, 0, 1, "SUPERIOR SWORD", {20, 0, 0, 0, 0, 0, 0}, 15},
    {76, 2, 1, 3, 0, 2, "AXE", {30, 0, 0, 0, 10, 0, 0}, 25},
    {77, 2, 1, 3, 0, 3, "REFORGED SWORD", {30, 0, 0, 0, 10, 0, 0}, 40},
    {78, 3, 1, 3, 1, 4, "SOUTHERN LAND'S SABRE", {40, 0, 0, 0, 10, 0, 0}, 50},
    {79, 4, 1, 3, 1, 5, "SILVER KATANA", {50, 0, 0, 0, 20, 0, 0}, 70},
    {80, 5, 1, 3, 1, 6, "GLADIATOR'S SCIMATAR", {60, 0, 0, 0, 20, 0, 0}, 90},
    {81, 6, 1, 3, 2, 7, "SWORD OF THE FORGOTTEN", {70, 0, 0, 0, 30, 0, 0}, 120},
    {82, 7, 1, 3, 2, 8, "SWORD OF THE HEAVENS", {80, 70, 0, 0, 30, 0, 0}, 150},
    {83, 8, 1, 3, 2, 9, "SWORD OF THE LAST CRUSADER", {90, 80, 0, 0, 40, 0, 0}, 180},
    {84, 10, 1, 3, 3, 10, "DEATHBRINGER", {100, 80, 70, 0, 80, 0, 0}, 250},
    {85, 9, 1, 3, 3, 11, "VENGEANCE OF JUSTICE", {100, 90, 0, 0, 40, 0, 0}, 400},
    {86, 10, 1, 3, 3, 12, "THE DEMONSLAYER", {110, 100, 0, 0, 50, 0, 0}, 600},
    {87, 0, 2, 4, 0, 0, "SUPERIOR BOW", {10, 0, 0, 0, 0, 0, 0}, 5},
    {88, 1, 2, 4, 0, 1, "HARDWOOD WARBOW", {20, 0, 0, 0, 0, 0, 0}, 20},
    {89, 2, 2, 4, 0, 2, "TITANIUM SHOOTER", {30, 0, 0, 0, 0, 10, 0}, 40},
    {90, 4, 2, 4, 1, 3, "MASTER HUNTER'S BOW", {50, 0, 0, 0, 0, 20, 0}, 60},
    {91, 5, 2, 4, 1, 4, "NATURE'S CALL BOW", {60, 0, 0, 0, 0, 20, 0}, 90},
    {92, 6, 2, 4, 2, 5, "SHOOTER OF DRAGONSOULS", {70, 0, 0, 0, 0, 30, 0}, 140},
    {93, 8, 2, 4, 2, 6, "STAR'S FURY", {90, 0, 0, 0, 0, 40, 0}, 180},
    {94, 9, 2, 4, 3, 7, "TALONSTRIKE", {100, 0, 0, 0, 0, 40, 0}, 300},
    {95, 10, 2, 4, 3, 8, "DEATH'S SIGH", {110, 0, 0, 0, 0, 50, 0}, 600},
    {96, 0, 3, 5, 0, 0, "WARLORD'S OAK WARDEN STAFF", {10, 0, 0, 0, 0, 0, 0}, 5},
    {97, 1, 3, 5, 0, 1, "VENGEANCE STAFF", {20, 0, 5, 0, 0, 0, 0}, 15},
    {98, 2, 3, 5, 0, 2, "STAFF OF THE MOON", {30, 0, 10, 0, 0, 0, 10}, 25},
    {99, 2, 3, 5, 0, 3, "BOON OF LIGHT'S HOPE", {30, 0, 10, 0, 0, 0, 10}, 40},
    {100, 3, 3, 5, 1, 4, "BRINGER OF THE NIGHT SKY", {40, 0, 15, 0, 0, 0, 10}, 50},
    {101, 4, 3, 5, 1, 5, "VOID SKELETAL GRAND STAFF", {50, 0, 20, 0, 0, 0, 20}, 70},
    {102, 5, 3, 5, 1, 6, "BRANCH OF TWILIGHT", {60, 0, 25, 0, 0, 0, 20}, 90},
    {103, 6, 3, 5, 2, 7, "CONQUEROR OF TORMENT", {70, 0, 30, 0, 0, 0, 30}, 120},
    {104, 7, 3, 5, 2, 8, "CATACLYSM GREATSTAFF", {80, 0, 35, 0, 0, 0, 30}, 150},
    {105, 8, 3, 5, 2, 9, "STORMCALLER", {90, 0, 40, 0, 0, 0, 40}, 180},
    {106, 8, 3, 5, 2, 10, "DOOMCALLER", {90, 0, 40, 0, 0, 0, 40}, 250},
    {107, 9, 3, 5, 3, 11, "EARTHSHAPER", {100, 0, 45, 0, 0, 0, 40}, 400},
    {108, 10, 3, 5, 3, 12, "MIGHT OF THE BLUE STAR", {110, 0, 50, 0, 0, 0, 50}, 600},
    {109, 0, 1, 6, 0, 0, "WOODEN BUCKLER", {0, 0, 0, 5, 0, 0, 0}, 10},
    {110, 1, 1, 6, 0, 1, "SMALL BUCKLER", {0, 5, 0, 10, 0, 0, 0}, 15},
    {111, 2, 1, 6, 0, 2, "SMALL SHIELD", {0, 10, 0, 15, 0, 0, 0}, 25},
    {112, 2, 1, 6, 0, 3, "DEFENDER'S SHIELD", {0, 10, 0, 15, 0, 0, 0}, 40},
    {113, 3, 1, 6, 1, 4, "SPIKED ROUND SHIELD", {0, 15, 0, 20, 0, 0, 0}, 50},
    {114, 4, 1, 6, 1, 5, "HEAVY SHIELD", {0, 20, 0, 25, 0, 0, 0}, 70},
    {115, 5, 1, 6, 1, 6, "WARRIOR'S SHIELD", {0, 25, 0, 30, 0, 0, 0}, 90},
    {116, 6, 1, 6, 2, 7, "HEAVY SHIELD OF SHIFTING SANDS", {0, 30, 0, 35, 0, 0, 0}, 120},
    {117, 7, 1, 6, 2, 8, "SPIKED HEAVY SHIELD", {0, 35, 0, 40, 0, 0, 0}, 150},
    {118, 8, 1, 6, 2, 9, "DEFENDER OF LIGHT'S HOPE", {0, 40, 0, 45, 0, 0, 0}, 180},
    {119, 8, 1, 6, 2, 10, "BREAKER OF THE LONG NIGHT", {0, 40, 0, 45, 0, 0, 0}, 250},
    {120, 9, 1, 6, 3, 11, "SKYFALL SILVER HEAVY SHIELD", {0, 45, 0, 50, 0, 0, 0}, 400},
    {121, 10, 1, 6, 3, 12, "KING ARTHUR'S ROYAL SHIELD", {0, 50, 0, 55, 0, 0, 0}, 600},
    {122, 1, 0, 9, 1, 0, "AMULET OF STRENGHT", {10, 0, 0, 0, 20, 0, 0}, 40},
    {123, 0, 0, 9, 0, 0, "AMULET OF THE SILVER CROSS", {5, 0, 0, 0, 0, 0, 0}, 10},
    {124, 1, 0, 9, 0, 0, "AMULET OF DEXTERITY", {0, 0, 0, 0, 0, 20, 0}, 15},
    {125, 1, 0, 9, 0, 0, "AMULET OF LIFE", {0, 20, 0, 0, 0, 0, 0}, 20},
    {126, 2, 0, 9, 0, 0, "AMULET OF INTELLIGENCE", {0, 0, 0, 0, 0, 0, 30}, 25},
    {127, 2, 0, 9, 0, 0, "CURSED AMULET", {15, 10, 0, 0, 0, 0, 0}, 30},
    {128, 2, 0, 9, 0, 0, "AMULET OF ENERGY", {0, 0, 30, 0, 0, 0, 0}, 40},
    {129, 3, 0, 9, 1, 0, "AMULET OF THE DEFENDER", {0, 0, 0, 20, 0, 0, 0}, 40},
    {130, 3, 0, 9, 1, 0, "NATURE'S WILL AMULET", {20, 15, 0, 0, 0, 0, 0}, 50},
    {131, 4, 0, 9, 1, 0, "FOUR FORCES PENDANT", {25, 20, 0, 0, 0, 0, 0}, 60},
    {132, 4, 0, 9, 1, 0, "THE ARCTIC DROPLET AMULET", {0, 0, 50, 0, 0, 0, 0}, 70},
    {133, 5, 0, 9, 1, 0, "AMULET OF THE WILD", {0, 0, 0, 0, 0, 60, 0}, 80},
    {134, 5, 0, 9, 1, 0, "THE GRATEFUL BALANCE NECKLACE", {30, 25, 0, 0, 0, 0, 0}, 90},
    {135, 5, 0, 9, 1, 0, "TOPAZ AMULET", {30, 25, 0, 0, 0, 0, 0}, 100},
    {136, 6, 0, 9, 2, 0, "THE ENCHANTING MIND PENDANT", {0, 0, 0, 0, 0, 0, 70}, 120},
    {137, 6, 0, 9, 2, 0, "THE HARMONIOUS OATH ORNAMENT", {35, 30, 0, 0, 0, 0, 0}, 140},
    {138, 7, 0, 9, 2, 0, "HUNTER'S AMULET", {0, 0, 0, 0, 0, 80, 0}, 150},
    {139, 7, 0, 9, 2, 0, "THE ANCIENT BLISS", {40, 35, 0, 0, 0, 0, 0}, 180},
    {140, 8, 0, 9, 2, 0, "THE VELVET WHISPER PENDANT", {45, 40, 0, 0, 0, 0, 0}, 180},
    {141, 8, 0, 9, 2, 0, "AMULET OF BONES", {45, 40, 0, 0, 0, 0, 0}, 200},
    {142, 8, 0, 9, 2, 0, "LOKTAR'S AMULET", {45, 40, 0, 0, 0, 0, 0}, 250},
    {143, 9, 0, 9, 3, 0, "THE BRIGHT GRACE NECKLACE", {50, 45, 0, 0, 0, 0, 0}, 300},
    {144, 9, 0, 9, 3, 0, "THE DEFIANT RIDDLE NECKLACE", {50, 45, 0, 0, 0, 0, 0}, 400},
    {145, 10, 0, 9, 3, 0, "CASTER'S HOPE AMULET", {0, 0, 0, 0, 0, 0, 110}, 500},
    {146, 10, 0, 9, 3, 0, "AMULET OF THE BRAVE", {0, 0, 0, 0, 110, 0, 0}, 600},
    {147, 0, 0, 8, 0, 0, "SILVER RING", {5, 0, 0, 0, 0, 0, 0}, 5},
    {148, 0, 0, 8, 0, 0, "RING OF LIFE", {0, 10, 0, 0, 0, 0, 0}, 10},
    {149, 1, 0, 8, 0, 0, "NATURE'S RING", {10, 5, 0, 0, 0, 0, 0}, 10},
    {150, 1, 0, 8, 0, 0, "TITANIUM RING", {0, 0, 0, 10, 0, 0, 0}, 15},
    {151, 1, 0, 8, 0, 0, "CURSED GOLD RING", {10, 5, 0, 0, 0, 0, 0}, 20},
    {152, 1, 0, 8, 0, 0, "COPPER RING", {10, 5, 0, 0, 0, 0, 0}, 20},
    {153, 2, 0, 8, 0, 0, "TORN RING", {15, 10, 0, 0, 0, 0, 0}, 25},
    {154, 2, 0, 8, 0, 0, "ADAMANTIUM RING", {0, 0, 0, 15, 0, 0, 0}, 25},
    {155, 2, 0, 8, 0, 0, "GOLD RING", {15, 10, 0, 0, 0, 0, 0}, 30},
    {156, 3, 0, 8, 1, 0, "RING OF AMPLIFIED SENSES", {0, 0, 0, 0, 0, 40, 0}, 40},
    {157, 3, 0, 8, 1, 0, "ASCENDANT'S RING", {20, 15, 0, 0, 0, 0, 0}, 40},
    {158, 3, 0, 8, 1, 0, "SEER VISION RING", {0, 0, 0, 0, 0, 0, 40}, 50},
    {159, 3, 0, 8, 1, 0, "RUBY OF LIFE", {0, 40, 0, 0, 0, 0, 0}, 60},
    {160, 4, 0, 8, 1, 0, "VISIONS OF THE UNDEAD", {25, 20, 0, 0, 0, 0, 0}, 60},
    {161, 4, 0, 8, 1, 0, "RING OF BALANCE", {25, 20, 0, 0, 0, 0, 0}, 70},
    {162, 4, 0, 8, 1, 0, "SURVIVOR'S RING", {0, 50, 0, 0, 0, 0, 0}, 70},
    {163, 5, 0, 8, 1, 0, "EMERALD RING", {30, 25, 0, 0, 0, 0, 0}, 80},
    {164, 5, 0, 8, 1, 0, "DIAMOND RING", {30, 25, 0, 0, 0, 0, 0}, 90},
    {165, 5, 0, 8, 1, 0, "RING OF THE SILENT SEAL", {0, 0, 0, 30, 0, 0, 0}, 90},
    {166, 5, 0, 8, 1, 0, "OBSIDIAN RING", {30, 25, 0, 0, 0, 0, 0}, 100},
    {167, 6, 0, 8, 2, 0, "FIRE INFUSED RING", {35, 30, 0, 0, 0, 0, 0}, 120},
    {168, 6, 0, 8, 2, 0, "RING OF ARCANE PROTECTION", {0, 0, 0, 35, 0, 0, 0}, 120},
    {169, 6, 0, 8, 2, 0, "RING OF THE FORGOTTEN", {35, 30, 0, 0, 0, 0, 0}, 140},
    {170, 7, 0, 8, 2, 0, "BLESSED RING", {40, 35, 0, 0, 0, 0, 0}, 140},
    {171, 7, 0, 8, 2, 0, "KORVISH ROOT OF AGONY", {40, 35, 0, 0, 0, 0, 0}, 150},
    {172, 7, 0, 8, 2, 0, "RING OF BLOOD", {0, 80, 0, 0, 0, 0, 0}, 180},
    {173, 7, 0, 8, 2, 0, "MANAFLOW RING", {0, 0, 80, 0, 0, 0, 0}, 180},
    {174, 8, 0, 8, 2, 0, "RING OF RECOVERY", {0, 90, 0, 0, 0, 0, 0}, 200},
    {175, 8, 0, 8, 2, 0, "RING OF LOST SOULS", {45, 40, 0, 0, 0, 0, 0}, 250},
    {176, 8, 0, 8, 2, 0, "WARRIOR'S RING OF FORTITUDE", {0, 0, 0, 0, 90, 0, 0}, 250},
    {177, 10, 0, 8, 3, 0, "WIZARD'S WILL", {100, 90, 80, 0, 0, 0, 100}, 200},
    {178, 9, 0, 8, 3, 0, "ETERNAL FORCE OF NATURE", {50, 45, 0, 0, 0, 0, 0}, 300},
    {179, 9, 0, 8, 3, 0, "DARK PACT", {50, 45, 0, 0, 0, 0, 0}, 400},
    {180, 9, 0, 8, 3, 0, "SUMMONER'S RING", {0, 0, 0, 0, 0, 0, 100}, 500},
    {181, 10, 0, 8, 3, 0, "RULER OF THE LAND", {55, 50, 0, 0, 0, 0, 0}, 500},
    {182, 10, 0, 8, 3, 0, "RULER OF THE VOID", {55, 50, 0, 0, 0, 0, 0}, 600},
};

// Builds the line of every built-in item, placed at the item's id. The extra entry is there
// because ids start at 1: ids 1 to 182 need 183 entries, and entry 0 stays an empty string for no
// item.
std::array<std::string, kBuiltInItemCount + 1> MakeBuiltInLines() {
    std::array<std::string, kBuiltInItemCount + 1> lines;
    for (const BuiltInItem& b : kBuiltIns) {
        // A fresh record for each row, so nothing from the previous item can carry over.
        ItemRecord r;
        r.id = b.id;
        r.level = b.level;
        r.itemClass = b.itemClass;
        r.type = b.type;
        r.rarity = b.rarity;
        r.blueprintIndex = b.blueprintIndex;
        r.name = b.name;
        r.stats = b.stats;
        r.price = b.price;
        // The place comes from the id and not from the row's position, so rows may be reordered
        // freely, but each id has to be unique and no larger than the item count: a repeated id
        // would overwrite the earlier line, and the index is not checked. A row that
        // FormatItemRecord refuses leaves an empty line, which looks the same as entry 0. The
        // record is moved because it isn't used again.
        lines[static_cast<std::size_t>(b.id)] = FormatItemRecord(WithItemTexts(std::move(r))).value_or("");
    }
    return lines;
}

}  // namespace

// Writes 24 fields with 23 bars between them. Counting from 0, the fields are six numbers (0 to
// 5), name, level text and class text (6 to 8), seven stats (9 to 15), their seven texts (16 to
// 22) and the price (23). Item 76 becomes 76|2|1|3|0|2|AXE|LEVEL 2|WARRIOR
// ONLY|30|0|0|0|10|0|0|+30 Damage||||+10 Strenght|||25. Empty texts still get their bar, so a
// field's position never depends on the item.
std::optional<std::string> FormatItemRecord(const ItemRecord& r) {
    // Tested before anything is written, so a caller gets either a complete line or no value, and
    // has to handle the latter.
    if (!IsItemRecordInRange(r)) return std::nullopt;
    std::string line;
    // Only spares repeated growth while the pieces are appended; a longer line still fits, as the
    // string grows when needed.
    line.reserve(128);
    // Both helpers append to the same line and put the bar after the value, which is why the last
    // field can't go through them.
    auto number = [&](int32_t v) {
        line += platform::FormatInt(v);
        line.push_back('|');
    };
    // Texts are written as they are, with no escaping. A bar inside a name would split it into two
    // fields and shift all that follow, so new names have to do without one.
    auto text = [&](const std::string& t) {
        line += t;
        line.push_back('|');
    };
    // This order is the format itself: a field moved here changes the meaning of every line for
    // whatever splits it by position. The braced list also needs all six values to be of the same
    // type to compile.
    for (int32_t v : {r.id, r.level, r.itemClass, r.type, r.rarity, r.blueprintIndex}) number(v);
    text(r.name);
    text(r.levelText);
    text(r.classText);
    // The numbers come as one run and the texts as the next, not in pairs. Stat i is therefore
    // field 9 + i and its text field 16 + i: mana, with i = 2, is in fields 11 and 18.
    for (int32_t v : r.stats) number(v);
    for (const std::string& t : r.statTexts) text(t);
    // Appended directly so that the line ends with the price and not with a bar, which a splitter
    // could take for a 25th, empty field.
    line += platform::FormatInt(r.price);
    return line;
}

// Works on its own copy of the record and returns it, leaving the numbers as they were. Each text
// is assigned whatever its number is, so texts already in the record are replaced, and a second
// call gives the same result.
ItemRecord WithItemTexts(ItemRecord r) {
    // Levels 0 and 1 get an empty text, so the first one written out is LEVEL 2.
    r.levelText = r.level > 1 ? "LEVEL " + platform::FormatInt(r.level) : std::string();
    static constexpr const char* kClassTexts[] = {"", "WARRIOR ONLY", "RANGER ONLY", "WIZARD ONLY"};
    // The range is tested before the array is indexed, so a class outside 1 to 3 gives an empty
    // text and not a read past the array. Class 0, an item without a class limit, ends up empty
    // too.
    r.classText = r.itemClass >= 1 && r.itemClass <= 3 ? kClassTexts[r.itemClass] : "";
    // The 7 has to agree with the length of stats and statTexts and with the number of words in
    // kStatWords; adding a word there alone would not lengthen the loop.
    for (std::size_t i = 0; i < 7; ++i) {
        // A zero stat gets an empty text, so an item only names the stats it has. Item 1, with 5
        // mana and zeros elsewhere, gets +5 Mana in entry 2 and six empty texts.
        r.statTexts[i] = r.stats[i] != 0 ? "+" + platform::FormatInt(r.stats[i]) + " " + kStatWords[i] : std::string();
    }
    return r;
}

// Gives a view of the lines, not a copy: index it by item id, with entry 0 empty. The length is
// part of the span's type, so a change to the item count reaches callers at compile time.
std::span<const std::string, kBuiltInItemCount + 1> BuiltInItemRecords() {
    // Built on the first call and kept for the rest of the program, which is what lets the
    // returned view outlive this function. The language makes sure that the lines are built only
    // once, even if several threads make the first call together.
    static const std::array<std::string, kBuiltInItemCount + 1> lines = MakeBuiltInLines();
    return lines;
}

}  // namespace murkhall::data
