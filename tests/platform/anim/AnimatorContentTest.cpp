/*
 * Writes a small content folder with one deliberately faulty animator machine, opens it through
 * Content, and checks both the reported problems and how the remaining machine runs. The fixture
 * builds the folder anew for each test and deletes it afterwards. The list of problems is compared
 * as a whole, so wording, place and order all count. After that, the machine is found by its name
 * and played on the hero to show which parts were kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace animtest {
namespace {

namespace fs = std::filesystem;

class AnimatorContentTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        dir = fs::temp_directory_path() / "nyx-animator-content";
        // A run that was broken off may have left files behind, so the folder is emptied before it
        // is built.
        fs::remove_all(dir);
        // Must come before the first Write, because opening an output file doesn't create missing
        // folders.
        fs::create_directories(dir / "anim");
        Write("content.json", R"({"assets": ["anim/hero.json"]})");
    }
    void TearDown() override {
        fs::remove_all(dir);
        AnimFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Content opens the folder.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path dir;
};

// Each problem is reported with its place and left out; the rest of the machine runs.
TEST_F(AnimatorContentTest, ProblemsInAMachineFileAreReportedWithTheirPlaceAndSkipped) {
    // The kept state Idle plays this clip, so it has to be there before the machine runs.
    Hold("idle", {{"Hips", 0}});
    Write("anim/hero.json", R"({"type": "Engine.AnimatorController", "name": "Hero", "fields": {
      "parameters": [
        {"name": "Speed", "type": "Float"},
        {"name": "Speed", "type": "Bool"},
        {"type": "Int"},
        {"name": "Grounded", "type": "Bool", "default": 1},
        {"name": "Dead", "type": "Boolean"}],
      "layers": [
        {"name": "Base", "defaultState": "Sleep", "states": [
          {"name": "Idle", "clip": "idle", "transitions": [
            {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
            {"to": "Walk", "conditions": [{"parameter": "Grounded", "mode": "Greater"}]},
            {"to": "Walk", "conditions": [{"parameter": "Jump", "mode": "If"}]},
            {"to": "Walk"},
            {"to": "Walk", "duration": -1, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
          {"name": "Walk", "blendTree": {"parameter": "Grounded", "children": [{"clip": "idle"}]}},
          {"name": "Idle"},
          {"clip": "idle"},
          {"name": "Fly", "clip": "idle", "blendTree": {"parameter": "Speed", "children": [{"threshold": 1}]}},
          {"name": "Swim", "blendTree": {"parameter": "Speed", "children": [{"threshold": 1}]}}]},
        {"name": "Empty", "states": []}]}})");
    Content content(*engine);
    std::string error;
    ASSERT_TRUE(content.Open(dir.string(), error)) << error;
    const std::string f = (dir / "anim/hero.json").string() + ": ";
    // The unknown type name comes first, as it is found while the fields are read; the other
    // problems come from the check that follows. Within a layer all states are checked before the
    // transitions, since a transition may name a state further down, and the default state comes
    // last.
    EXPECT_EQ(content.errors(), (std::vector<std::string>{
        f + "fields.parameters[4].type: expected a member name or an integer (no member named Boolean in "
            "Engine.AnimatorControllerParameterType)",
        f + "fields.parameters[1].name: a second parameter named Speed",
        f + "fields.parameters[2].name: a parameter needs a name",
        f + "fields.parameters[3].default: expected true or false for a Bool parameter",
        f + "fields.layers[0].states[1].blendTree.parameter: a blend tree needs a Float parameter; Grounded is a Bool",
        f + "fields.layers[0].states[2].name: a second state named Idle in this layer",
        f + "fields.layers[0].states[3].name: a state needs a name",
        f + "fields.layers[0].states[4].blendTree: a state plays a clip or a blend tree, not both; the clip is played",
        f + "fields.layers[0].states[5].blendTree.children[0].clip: a blend tree child needs a clip",
        f + "fields.layers[0].states[5].blendTree.children: a blend tree needs at least one child with a clip",
        f + "fields.layers[0].states[0].transitions[0].to: no state named Run in this layer",
        f + "fields.layers[0].states[0].transitions[1].conditions[0].mode: Greater needs a Float or Int parameter; "
            "Grounded is a Bool",
        f + "fields.layers[0].states[0].transitions[2].conditions[0].parameter: no parameter named Jump",
        f + "fields.layers[0].states[0].transitions[3]: a transition needs a condition or an exit time",
        f + "fields.layers[0].states[0].transitions[4].duration: expected a duration of 0 or more seconds; 0 is used",
        f + "fields.layers[0].defaultState: no state named Sleep in this layer; Idle is used",
        f + "fields.layers[1].states: a layer needs at least one state",
    }));

    auto* machine = engine->FindAsset<AnimatorController>("Hero");
    ASSERT_NE(machine, nullptr);
    auto* a = hero->AddComponent<Animator>();
    a->runtimeAnimatorController = machine;
    Frames(1);
    // Sleep doesn't exist, so Idle starts. Staying in Idle also shows that the faulty transitions
    // were dropped whole: one kept without its condition would have led to Walk at once.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    // Speed is still the Float declared first; the second declaration as a Bool didn't replace it.
    // The value 1 is above 0.5 and fires the last transition, whose duration of -1 became 0.
    a->SetFloat("Speed", 1);
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Walk") << "the transition that was kept, at once";
    EXPECT_EQ(a->layerCount(), 2) << "an empty layer keeps its place";
    // Keeping the empty layer means the indices of later layers wouldn't shift. With no state to
    // play, its state hash is 0.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).nameHash, 0);
}

}  // namespace
}  // namespace animtest
