// The game's generated models read from game/content/models and drawn off
// screen: a character held in a pose of its walk, the same character
// mid-walk through its clip player, and a corner of a room laid out from
// the dungeon tiles with props.

#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/GltfModel.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using namespace platform;

class GeneratedModelRenderTest : public RenderFixture {
protected:
    SceneObject* Place(const std::string& file, Vector3 position, float yaw = 0) {
        std::unique_ptr<GltfModel> read =
            ReadGltfFile(std::string(NYX_SOURCE_ROOT) + "/game/content/models/" + file + ".gltf");
        EXPECT_TRUE(read) << file;
        if (!read) return nullptr;
        EXPECT_TRUE(read->problems.empty()) << read->problems.front();
        auto* model = static_cast<GltfModel*>(engine->AddAsset(std::move(read)));
        SceneObject* top = InstantiateGltf(*engine, *model);
        top->transform().SetPosition(position);
        top->transform().SetEulerAngles({0, yaw, 0});
        models[top] = model;
        return top;
    }
    // Every joint set to the clip's key, as an animation sampling there would.
    void Pose(SceneObject* top, const std::string& clip, std::size_t key) {
        const GltfModel& model = *models.at(top);
        const AnimationClipData* c = model.FindClip(clip);
        ASSERT_TRUE(c) << clip;
        std::map<std::string, SceneObject*> byName;
        std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
            byName[o->name()] = o;
            for (SceneObject* child : o->children()) walk(child);
        };
        walk(top);
        for (const ClipChannel& ch : c->channels) {
            SceneObject* o = byName.at(model.nodes.at(static_cast<std::size_t>(ch.node)).name);
            const Vector4 v = ch.values.at(key);
            if (ch.target == ClipTarget::Rotation) o->transform().SetLocalRotation(Quaternion(v.x, v.y, v.z, v.w));
            if (ch.target == ClipTarget::Position) o->transform().SetLocalPosition({v.x, v.y, v.z});
        }
    }
    void Sun() {
        Light* sun = AddLight(LightType::Directional, {}, {50, 30, 0}, Color(1, 0.95f, 0.85f), 1.0f);
        sun->shadows = LightShadows::Soft;
        AddLight(LightType::Ambient, {}, {}, Color(0.4f, 0.42f, 0.5f), 0.7f);
    }
    std::map<SceneObject*, GltfModel*> models;
};

TEST_F(GeneratedModelRenderTest, AWarriorMidStrideOnAFloorTile) {
    StartRendering(160, 160);
    Place("tile_floor", {0, 0, 0});
    // The model's front is glTF's +Z, which is the engine's forward too:
    // turned half round it faces the camera and the sun.
    SceneObject* warrior = Place("humanoid_warrior", {0, 0, 0}, 180);
    ASSERT_TRUE(warrior);
    Pose(warrior, "walk", 0);
    Sun();
    AddCamera("Main", {1.6f, 1.5f, -3.0f}, {0, 0.85f, 0});
    ExpectMatchesReference(Frame(), "generated-warrior-walk");
}

// Between keys of the walk, sampled and blended by the clip player and
// drawn with the joint palette it leaves: the legs apart, one knee bent.
// A second warrior behind it stands in its rest pose: each skin is drawn
// with its own palette.
TEST_F(GeneratedModelRenderTest, AWarriorMidWalkThroughItsClipPlayer) {
    StartRendering(160, 160);
    engine->SetFrameTime(1.0 / 16);
    Place("tile_floor", {0, 0, 0});
    Place("humanoid_warrior", {-0.7f, 0, 1.1f}, 180);
    SceneObject* warrior = Place("humanoid_warrior", {0, 0, 0}, 180);
    ASSERT_TRUE(warrior);
    auto* player = warrior->AddComponent<Animation>();
    for (AnimationClip* clip : AddAnimationClips(*engine, *models.at(warrior))) player->clips.emplace_back(clip);
    player->wrapMode = WrapMode::Loop;
    ASSERT_TRUE(player->Play("humanoid_warrior/walk"));
    Sun();
    AddCamera("Main", {2.1f, 1.2f, -0.9f}, {0, 0.75f, 0});
    // The first frame starts the clip at 0; each after it plays 1/16 s.
    Frames(6);
    const Image frame = Frame();
    const AnimationState* walk = player->State("humanoid_warrior/walk");
    ASSERT_TRUE(walk);
    // Past the passing key (0.25 s), short of the other foot's contact (0.5 s).
    EXPECT_NEAR(walk->time(), 0.375, 1e-6);
    ExpectMatchesReference(frame, "generated-warrior-mid-walk");
}

TEST_F(GeneratedModelRenderTest, ARoomCornerLaidOutFromTilesWithProps) {
    StartRendering(200, 150);
    // Four cells of 2 m; walls stand on a tile's back edge (its -z), so the
    // tiles are turned half round to put them on the far side from the
    // camera, and the props to face it.
    Place("tile_corner", {-1, 0, 1}, 180);
    Place("tile_door", {1, 0, 1}, 180);
    Place("tile_wall", {-1, 0, -1}, 90);
    Place("tile_pit", {1, 0, -1}, 180);
    Place("prop_barrel", {-1.5f, 0, 1.3f}, 180);
    Place("prop_crate", {-1.4f, 0, 0.2f}, 195);
    Place("prop_chest", {0.4f, 0, 1.2f}, 180);
    Place("prop_torch", {-0.4f, 1.7f, 1.7f}, 180);
    Sun();
    Light* glow = AddLight(LightType::Point, {-0.4f, 2.05f, 1.45f}, {}, Color(1, 0.6f, 0.25f), 1.2f);
    glow->range = 3;
    AddCamera("Main", {1.2f, 3.8f, -4.0f}, {0, 0.5f, 0.5f});
    ExpectMatchesReference(Frame(), "generated-room-corner");
}

}  // namespace
}  // namespace rendertest
