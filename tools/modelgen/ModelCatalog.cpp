/*
 * Defines the shared materials, runs the model and texture generators, and saves the results.
 * Models call UseLook while they are being built, which copies a row of the look table into the
 * model the first time it is needed. GenerateAll turns each model into files in memory and adds
 * the pictures, and WriteAll puts that list on disk.
 */
#include "tools/modelgen/ModelCatalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/modelgen/ProceduralTextures.h"

namespace modelgen {
namespace {

struct LookMaterial {
    const char* name;
    glm::vec4 colour;
    const char* texture;  // nullptr: colour only
    float metallic, roughness;
    glm::vec3 emissive;
    AlphaMode alpha;
};

// The look's enum value is the row number, so rows must stay in the order of Look, and a new look
// needs its row at the same place. Where a row has a texture, the colour tints it: DarkWood is the
// wood picture darkened.
const LookMaterial& MaterialOf(Look look) {
    static const LookMaterial kLooks[] = {
        {"Steel", {0.72f, 0.74f, 0.78f, 1}, nullptr, 0.9f, 0.35f, {}, AlphaMode::Opaque},
        {"Iron", {0.22f, 0.22f, 0.24f, 1}, nullptr, 0.8f, 0.6f, {}, AlphaMode::Opaque},
        {"Gold", {0.95f, 0.72f, 0.25f, 1}, nullptr, 1.0f, 0.3f, {}, AlphaMode::Opaque},
        {"Leather", {0.36f, 0.2f, 0.1f, 1}, nullptr, 0, 0.8f, {}, AlphaMode::Opaque},
        {"Wood", {1, 1, 1, 1}, "textures/wood.png", 0, 0.85f, {}, AlphaMode::Opaque},
        {"DarkWood", {0.55f, 0.5f, 0.48f, 1}, "textures/wood.png", 0, 0.85f, {}, AlphaMode::Opaque},
        {"Gem", {0.3f, 0.6f, 1.0f, 1}, nullptr, 0, 0.2f, {0.25f, 0.55f, 1.0f}, AlphaMode::Opaque},
        {"Flame", {1.0f, 0.62f, 0.2f, 1}, nullptr, 0, 1.0f, {1.0f, 0.55f, 0.15f}, AlphaMode::Opaque},
        {"Glass", {0.75f, 0.88f, 0.95f, 0.35f}, nullptr, 0, 0.1f, {}, AlphaMode::Blend},
        {"Potion", {0.85f, 0.1f, 0.16f, 1}, nullptr, 0, 0.3f, {0.35f, 0.02f, 0.05f}, AlphaMode::Opaque},
        {"Cork", {0.68f, 0.52f, 0.34f, 1}, nullptr, 0, 0.95f, {}, AlphaMode::Opaque},
        {"String", {0.86f, 0.82f, 0.7f, 1}, nullptr, 0, 0.9f, {}, AlphaMode::Opaque},
        {"RedPaint", {0.7f, 0.1f, 0.08f, 1}, nullptr, 0, 0.5f, {}, AlphaMode::Opaque},
        {"Stone", {1, 1, 1, 1}, "textures/stone.png", 0, 0.95f, {}, AlphaMode::Opaque},
        {"Brick", {1, 1, 1, 1}, "textures/brick.png", 0, 0.95f, {}, AlphaMode::Opaque},
        {"DarkBrick", {0.5f, 0.5f, 0.52f, 1}, "textures/brick.png", 0, 0.95f, {}, AlphaMode::Opaque},
        {"PitFloor", {0.3f, 0.3f, 0.32f, 1}, "textures/stone.png", 0, 1.0f, {}, AlphaMode::Opaque},
    };
    return kLooks[static_cast<int>(look)];
}

}  // namespace

// The name is the key: a second call with the same look returns the existing index, and two rows
// with one name would share the first one's material.
int UseLook(Model& model, Look look) {
    const LookMaterial& s = MaterialOf(look);
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        if (model.materials[i].name == s.name) return static_cast<int>(i);
    }
    MaterialData m;
    m.name = s.name;
    m.baseColor = s.colour;
    // Looks with the same picture, such as Wood and DarkWood, share one texture entry because
    // AddTexture looks for the path first.
    if (s.texture) m.texture = model.AddTexture(s.texture);
    m.metallic = s.metallic;
    m.roughness = s.roughness;
    m.emissive = s.emissive;
    m.alpha = s.alpha;
    return model.AddMaterial(m);
}

std::vector<GeneratedFile> GenerateAll() {
    std::vector<GeneratedFile> files;
    auto add = [&](const Model& m) {
        for (GeneratedFile& f : WriteGltf(m)) files.push_back(std::move(f));
    };
    add(Humanoid(HeroClass::Warrior));
    add(Humanoid(HeroClass::Mage));
    add(Humanoid(HeroClass::Ranger));
    add(SkeletonEnemy());
    // A new model without parameters only has to be listed here to be generated.
    for (auto make : {FloorTile, WallTile, CornerTile, DoorTile, StairTile, PitTile, Chest, Barrel, Torch, Lever, Crate,
                      SwordItem, BowItem, StaffItem, PotionItem, CoinItem}) {
        add(make());
    }
    for (GeneratedFile& f : CharacterTextures()) files.push_back(std::move(f));
    // These paths must match the ones in the look table, or the materials would point at pictures
    // that are not written.
    files.push_back(StoneTexture("textures/stone.png"));
    files.push_back(BrickTexture("textures/brick.png"));
    files.push_back(WoodTexture("textures/wood.png"));
    // Keeps the result independent of the order in which files were added.
    std::sort(files.begin(), files.end(), [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
    return files;
}

// Everything is generated before the disk is touched, so a model that fails leaves the old files
// alone. A write error stops at that file; those already replaced stay replaced.
bool WriteAll(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<GeneratedFile> files;
    try {
        files = GenerateAll();
    } catch (const std::exception& e) {  // a model outgrew what its file can index
        error = e.what();
        return false;
    }
    for (const GeneratedFile& f : files) {
        const fs::path target = fs::path(dir) / f.path;
        std::error_code ec;
        // An error here is not reported by itself; without the folder, the write below fails and
        // names the path.
        fs::create_directories(target.parent_path(), ec);
        const fs::path temp = target.string() + ".tmp";
        {
            // The inner block closes the stream before the rename, as Windows may refuse to rename
            // an open file.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
            // Flushing brings out errors still held back by the buffer, and also catches a file
            // that never opened.
            if (!out.flush()) {
                error = "cannot write " + temp.string();
                return false;
            }
        }
        // The temporary file lies beside its target, so this stays on one file system and readers
        // don't meet a half-written file under the final name.
        fs::rename(temp, target, ec);
        if (ec) {
            error = "cannot replace " + target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace modelgen
