#pragma once
// Every model the game ships that nobody here can draw, and the pictures
// they use. Sizes in metres: a dungeon tile is a 2 x 2 m cell with its
// origin at the centre of the floor (floor top at y = 0, walls 3 m high on
// the cell's -Z side); characters stand 1.8 m tall on the origin facing +Z.

#include <string>
#include <vector>

#include "tools/modelgen/GltfWriter.h"

namespace modelgen {

// Looks shared by the models; a model gets each one it uses once.
enum class Look {
    Steel, Iron, Gold, Leather, Wood, DarkWood, Gem, Flame, Glass, Potion, Cork, String, RedPaint,
    Stone, Brick, DarkBrick, PitFloor,
};
int UseLook(Model& model, Look look);

// The clips every character has, in this order.
inline const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names{"idle", "walk", "run", "attack", "cast", "hit", "die"};
    return names;
}

enum class HeroClass { Warrior, Mage, Ranger };
Model Humanoid(HeroClass heroClass);
Model SkeletonEnemy();
// The palettes of the characters, by their texture's path.
std::vector<GeneratedFile> CharacterTextures();

Model FloorTile();
Model WallTile();
Model CornerTile();
Model DoorTile();
Model StairTile();
Model PitTile();

Model Chest();
Model Barrel();
Model Torch();
Model Lever();
Model Crate();

// Item meshes, built at the grip (sword, bow, staff) or on their base.
int SwordMesh(Model& model);
int BowMesh(Model& model);
int StaffMesh(Model& model);
Model SwordItem();
Model BowItem();
Model StaffItem();
Model PotionItem();
Model CoinItem();

// Every file, sorted by path. Throws std::length_error when a mesh part has
// more corners than 16-bit indexes reach.
std::vector<GeneratedFile> GenerateAll();
// Writes them under `dir` (each through a temporary file); false with the
// reason when a file cannot be written.
bool WriteAll(const std::string& dir, std::string& error);

}  // namespace modelgen
