/*
 * Follows the clips of a glTF model from channel data to moving bones. A model built in memory is
 * turned into clips by MakeAnimationClip directly, by AddAnimationClips as engine assets, or by an
 * Animator that starts with a machine naming them. The two playing tests instantiate the model's
 * nodes below the hero and check the pose that the player or animator gives them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/content/GltfModel.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace animtest {
namespace {

class GltfClipTest : public AnimFixture {
protected:
    // Armature > Hips > Spine, and a Walk clip that moves the spine, turns the
    // hips and names a node the model does not have.
    GltfModel* Model() {
        auto owned = std::make_unique<GltfModel>();
        owned->SetName("hero");
        owned->file = "hero.gltf";
        GltfModel& m = *owned;
        // Nodes refer to each other by index, and every link is written twice, as the child's
        // parent and in the parent's children; keep both in step when changing the tree.
        m.nodes.resize(3);
        m.nodes[0].name = "Armature";
        m.nodes[0].children = {1};
        m.nodes[1].name = "Hips";
        m.nodes[1].parent = 0;
        m.nodes[1].children = {2};
        m.nodes[2].name = "Spine";
        m.nodes[2].parent = 1;
        m.roots = {0};
        AnimationClipData walk;
        walk.name = "Walk";
        walk.length = 2;
        // The first number of a channel is the index of its node, here the spine, which slides
        // from 0 to 4 over 2 s.
        walk.channels.push_back({2, ClipTarget::Position, ClipInterpolation::Linear, {0, 2}, {{0, 0, 0, 0}, {4, 0, 0, 0}}});
        const Quaternion q = Quaternion::AngleAxis(90, Vector3::Up());
        walk.channels.push_back({1, ClipTarget::Rotation, ClipInterpolation::Step, {0}, {{q.x, q.y, q.z, q.w}}});
        walk.channels.push_back({9, ClipTarget::Scale, ClipInterpolation::Linear, {0}, {{1, 1, 1, 0}}});
        // Two cubic keys need six values and get two, so this channel is broken on purpose, like
        // the one before it.
        walk.channels.push_back({1, ClipTarget::Scale, ClipInterpolation::CubicSpline, {0, 1}, {{}, {}}});
        m.clips.push_back(walk);
        // The engine takes over the model; the pointer returned does not own it.
        return static_cast<GltfModel*>(engine->AddAsset(std::move(owned)));
    }
};

// A broken channel is logged and left out without costing the clip its good ones, which keep their
// order. A curve's path joins the node names from the root down. Channel numbers in the messages
// count from 0.
TEST_F(GltfClipTest, ChannelsBecomeCurvesOfTheNodesPathsAndBrokenOnesAreReported) {
    GltfModel* model = Model();
    auto clip = MakeAnimationClip(*model, model->clips[0]);
    ASSERT_EQ(clip->curves().size(), 2u);
    EXPECT_EQ(clip->curves()[0].path, "Armature/Hips/Spine");
    EXPECT_EQ(clip->curves()[1].path, "Armature/Hips");
    EXPECT_EQ(clip->curves()[1].interpolation, ClipInterpolation::Step);
    EXPECT_FLOAT_EQ(clip->length(), 2);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"[Animation] hero.gltf: clip Walk channel 2: node 9 is not in the model",
                                        "[Animation] hero.gltf: clip Walk channel 3: 2 key times need 6 values, not 2"}));
}

TEST_F(GltfClipTest, AModelsClipsPlayOnItsInstantiatedNodes) {
    GltfModel* model = Model();
    const std::vector<AnimationClip*> clips = AddAnimationClips(*engine, *model);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->name(), "hero/Walk");
    EXPECT_EQ(engine->FindAsset<AnimationClip>("hero/Walk"), clips[0]);

    // The player on the character, the model below it: paths are found from there.
    SceneObject* top = InstantiateGltf(*engine, *model, hero);
    auto* a = hero->AddComponent<Animation>();
    a->clips.emplace_back(clips[0]);
    ASSERT_TRUE(a->Play("hero/Walk"));
    // The start frame and five steps make 0.5 s, so the spine is at 4 * 0.5 / 2 = 1.
    Frames(6);
    SceneObject* spineNode = top->FindChild("Armature")->FindChild("Hips")->FindChild("Spine");
    EXPECT_NEAR(X(spineNode), 1, 1e-4f) << "half a second into a 2 s slide to 4";
    const Quaternion turned = top->FindChild("Armature")->FindChild("Hips")->transform().localRotation();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(turned, Quaternion::AngleAxis(90, Vector3::Up()))), 1, 1e-5f);
}

// A machine naming "<model>/<clip>" of a model read but whose clips nobody
// added: they become assets when the animator starts, once, and a name the
// model lacks is still reported.
TEST_F(GltfClipTest, AMachineNamingAModelsClipMakesTheModelsClipsAssetsOnce) {
    GltfModel* model = Model();
    SceneObject* top = InstantiateGltf(*engine, *model, hero);
    auto* machine = engine->AddAsset<AnimatorController>("HeroMotion");
    auto layer = std::make_shared<AnimatorControllerLayer>();
    // The state listed first is the one that plays and moves the spine; the second names a clip
    // the model lacks, to draw the error counted below.
    for (const char* clip : {"hero/Walk", "hero/Fly"}) {
        auto state = std::make_shared<AnimatorState>();
        state->name = clip;
        state->clip = clip;
        layer->states.push_back(state);
    }
    machine->layers = {layer};
    machine->Rebuild();
    ASSERT_EQ(engine->FindAsset<AnimationClip>("hero/Walk"), nullptr);

    auto* a = hero->AddComponent<Animator>();
    a->runtimeAnimatorController = machine;
    Frames(6);
    SceneObject* spineNode = top->FindChild("Armature")->FindChild("Hips")->FindChild("Spine");
    EXPECT_NEAR(X(spineNode), 1, 1e-4f);
    // Switching off and on starts the animator a second time, which must find the clip already
    // added: one asset in the end, but one error for hero/Fly from each of the two starts.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Frames(1);
    std::size_t walks = 0;
    for (const auto& asset : engine->assets()) walks += asset->name() == "hero/Walk";
    EXPECT_EQ(walks, 1u);
    const std::vector<std::string> errors = log->Messages(LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("no clip named hero/Fly") != std::string::npos; }),
              2)
        << "once per start";
}

}  // namespace
}  // namespace animtest
