/*
 * Runs animator machines written as JSON on the hero's bones and checks states, transitions,
 * layers, parameters and warnings. A test loads a machine, attaches an Animator to the hero, sets
 * parameters, and steps frames of 0.1 s before it reads state or bone positions. The transition
 * cases are short scripts run by one small interpreter over a shared machine. Timing follows one
 * pattern throughout: the frame that enters a state shows it at time 0, and each later frame adds
 * 0.1 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/content/ContentJson.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace animtest {
namespace {

// Gives every test the same clips and the two steps it starts with: Load turns JSON into a
// machine, Run puts it on the hero.
class AnimatorTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // The clips hold the hips at different x positions, so a bone's position tells which clip
        // drives it and by what share. Jump and attack play once and are shorter than a second,
        // which matters wherever normalized time is checked.
        Hold("idle", {{"Hips", 0}});
        Hold("walk", {{"Hips", 1}});
        Hold("run", {{"Hips", 3}}, 0.5f);
        Hold("jump", {{"Hips", 5}}, 0.5f, WrapMode::Once);
        Hold("attack", {{"Hips", 6}}, 0.4f, WrapMode::Once);
        Hold("wave", {{"Hips", 9}, {"Hips/Spine", 9}, {"Hips/Spine/Arm", 9}});
    }

    // A machine read from the fields of a content file, as content reads one.
    AnimatorController* Load(const std::string& fields, std::vector<std::string>* errors = nullptr) {
        // The engine takes over the machine, and the plain pointer returned is only borrowed from
        // it.
        auto owned = std::make_unique<AnimatorController>();
        owned->SetName("machine");
        auto* c = static_cast<AnimatorController*>(engine->AddAsset(std::move(owned), false));
        ContentReader reader(*engine, "machine.json");
        reader.ReadFields(Json::parse(fields), *c, "fields");
        // Problems found by the check go into the same reader as those found while reading, so one
        // list holds both. OnLoaded comes last, when the fields have been read and checked.
        c->CheckContent([&](const std::string& where, const std::string& what) { reader.Error(where, what); });
        c->OnLoaded();
        // Without a list to fill, any problem fails the test, so a typo in a machine shows up here
        // and not as a puzzling state later. The first error is fetched only when the check has
        // failed, never from an empty list.
        if (errors) *errors = reader.errors();
        else EXPECT_TRUE(reader.errors().empty()) << reader.errors().front();
        return c;
    }

    // Only attaches the machine; bones move once frames are run. Parameters can be set before the
    // first frame and are seen by it.
    Animator* Run(AnimatorController* c) {
        auto* a = hero->AddComponent<Animator>();
        a->runtimeAnimatorController = c;
        return a;
    }
};

// The machine most transition cases run.
const char* kMachine = R"({
  "parameters": [
    {"name": "Speed", "type": "Float"}, {"name": "Count", "type": "Int"},
    {"name": "Grounded", "type": "Bool", "default": true}, {"name": "Jump", "type": "Trigger"},
    {"name": "Dead", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}, {"name": "Unused", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Walk", "clip": "walk", "transitions": [
        {"to": "Idle", "duration": 0, "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
      {"name": "Idle", "clip": "idle", "transitions": [
        {"to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
        {"to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump", "mode": "If"},
                                                    {"parameter": "Grounded", "mode": "If"}]},
        {"to": "Counting", "duration": 0, "conditions": [{"parameter": "Count", "mode": "Equals", "threshold": 2}]}]},
      {"name": "Jump", "clip": "jump", "transitions": [{"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1}]},
      {"name": "Patrol", "clip": "walk", "transitions": [
        {"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 0.5,
         "conditions": [{"parameter": "Grounded", "mode": "IfNot"}]}]},
      {"name": "Swing", "clip": "attack", "transitions": [
        {"to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 0.5,
         "conditions": [{"parameter": "Count", "mode": "NotEqual", "threshold": 0}]}]},
      {"name": "Counting", "clip": "idle"},
      {"name": "Die", "clip": "jump"},
      {"name": "Flinch", "clip": "idle"}],
    "anyStateTransitions": [
      {"to": "Die", "duration": 0, "conditions": [{"parameter": "Dead", "mode": "If"}]},
      {"to": "Flinch", "duration": 0, "canTransitionToSelf": true, "conditions": [{"parameter": "Hit", "mode": "If"}]}]
  }]})";

struct TransitionCase {
    const char* name;
    const char* script;
};

// Steps of a script, separated by ";": "n 3" runs frames; "f", "i", "b"
// set a float, int or bool; "t" and "r" set and reset a trigger; "play S
// [time]" and "fade S duration"; checks: "is S" (current state), "next S"
// ("-" for no transition), "trig T 0|1", "nt time".
void RunScript(Animator& a, const TransitionCase& c, const std::function<void(int)>& frames) {
    std::stringstream all(c.script);
    std::string step;
    while (std::getline(all, step, ';')) {
        std::stringstream in(step);
        // Takes the first two words; any third word stays in the stream for the branch that needs
        // it. The space left after a semicolon is skipped by the read.
        std::string op, name;
        in >> op >> name;
        SCOPED_TRACE(std::string(c.name) + " at \"" + step + "\"");
        if (op == "n") {
            int n = 0;
            // For this step the second word is a number, so it is parsed again from the text in
            // name.
            std::stringstream(name) >> n;
            frames(n);
        }
        else if (op == "f") { float v; in >> v; a.SetFloat(name, v); }
        else if (op == "i") { int v; in >> v; a.SetInt(name, v); }
        else if (op == "b") { int v; in >> v; a.SetBool(name, v != 0); }
        else if (op == "t") a.SetTrigger(name);
        else if (op == "r") a.ResetTrigger(name);
        else if (op == "play") {
            // If the step gives no time, the stream is already at its end and the read leaves t as
            // it is, so Play gets kNoTime and not 0. The case that plays the current state and
            // keeps its time relies on this.
            float t = Animator::kNoTime;
            in >> t;
            // Layer -1 names no layer, so the state is looked up wherever it is.
            a.Play(name, -1, t);
        } else if (op == "fade") {
            float d = 0;
            in >> d;
            a.CrossFade(name, d);
        } else if (op == "is") {
            EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, name);
        } else if (op == "next") {
            // A dash expects no blend at all; with a name, the blend must be running and lead to
            // that state.
            EXPECT_EQ(a.IsInTransition(0), name != "-");
            if (name != "-") {
                EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, name);
            }
        } else if (op == "trig") {
            int v = 0;
            in >> v;
            // A trigger is read like a bool: true while it is set and not yet used up.
            EXPECT_EQ(a.GetBool(name), v != 0);
        } else if (op == "nt") {
            float v = 0;
            std::stringstream(name) >> v;
            // Time is measured in passes of the clip: four frames into the half-second jump are
            // 0.4 / 0.5 = 0.8. The tolerance takes up the rounding of added frame times.
            EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, v, 1e-4f);
        } else {
            // A misspelled step fails the test instead of being skipped without notice.
            ADD_FAILURE() << "unknown step " << op;
        }
    }
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditionsExitTimesAndTriggers) {
    // In the Patrol case the condition comes at 0.7, after the exit time of 0.5, so the state
    // leaves only at 1.5, eight frames later. Swing plays once and has no next pass: at 0.3 / 0.4
    // = 0.75 it is past 0.5 and leaves on the next frame. The cross-fade of 0.5 is a share of the
    // one-second idle clip, so it takes five frames.
    const TransitionCase cases[] = {
        {"the default state plays first", "n 1; is Idle; next -; nt 0; n 3; nt 0.3"},
        {"a float above its threshold starts a blend that ends after its duration",
         "n 1; f Speed 1; n 1; is Idle; next Walk; n 1; next Walk; n 1; is Walk; next -"},
        {"a float at the threshold is not above it", "f Speed 0.5; n 3; is Idle"},
        {"below a threshold, with no duration, at once", "f Speed 1; n 4; is Walk; f Speed 0.05; n 1; is Idle"},
        {"an int equal to the threshold", "i Count 1; n 2; is Idle; i Count 2; n 1; is Counting"},
        {"every condition must hold, and the trigger waits", "b Grounded 0; t Jump; n 2; is Idle; trig Jump 1"},
        {"the transition taken uses up its trigger", "t Jump; n 1; is Jump; trig Jump 0"},
        {"a trigger no transition tests stays set", "t Unused; n 3; trig Unused 1"},
        {"a reset trigger fires nothing", "t Jump; r Jump; n 2; is Idle"},
        {"an exit time of 1 waits for the end of a clip played once",
         "t Jump; n 1; is Jump; n 4; is Jump; nt 0.8; n 1; is Idle"},
        {"on a looping state an exit time waits for the next pass when the condition came late",
         "play Patrol; n 8; nt 0.7; b Grounded 0; n 7; is Patrol; n 1; is Idle"},
        {"on a clip played once an exit time holds from then on",
         "play Swing; n 4; is Swing; nt 0.75; i Count 1; n 1; is Idle"},
        {"an any-state transition goes before the state's own", "f Speed 1; b Dead 1; n 1; is Die"},
        {"an any-state transition does not restart the state it led to", "b Dead 1; n 1; is Die; n 3; nt 0.6"},
        {"unless it may", "t Hit; n 1; is Flinch; n 3; nt 0.3; t Hit; n 1; is Flinch; nt 0"},
        {"play switches at once and ends a blend", "f Speed 1; n 2; next Walk; play Jump; is Jump; next -"},
        {"play of the current state keeps its time", "n 4; play Idle; nt 0.3"},
        {"play at a time", "f Speed 1; play Walk 0.25; n 1; is Walk; nt 0.25"},
        {"a cross-fade lasts its share of the current state", "n 1; fade Walk 0.5; next Walk; n 4; next Walk; n 1; is Walk"},
    };
    for (const auto& c : cases) {
        // Each case gets its own machine and Animator, so parameters and triggers start from their
        // defaults.
        AnimatorController* m = Load(kMachine);
        Animator* a = Run(m);
        RunScript(*a, c, [&](int n) { Frames(n); });
        // Removed at once, so the hero never has two Animators moving the same bones.
        engine->DestroyNow(a);
    }
}

TEST_F(AnimatorTest, TheBlendOfATransitionAndOfABlendTreeMoveTheBones) {
    // The children are listed with the higher threshold first, so the blend must not depend on
    // their order in the file.
    Animator* a = Run(Load(R"({
      "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Go", "type": "Trigger"}],
      "layers": [{"states": [
        {"name": "Idle", "clip": "idle",
         "transitions": [{"to": "Move", "duration": 0.4, "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "Move", "blendTree": {"parameter": "Speed",
         "children": [{"clip": "run", "threshold": 3}, {"clip": "walk", "threshold": 1}]}}]}]})"));
    // A speed of 2 lies midway between the thresholds 1 and 3, so walk at x 1 and run at x 3 mix
    // to x 2. While Idle plays, none of this shows.
    a->SetFloat("Speed", 2);
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 0);
    a->SetTrigger("Go");
    Frames(3);  // taken, then two of four tenths
    EXPECT_NEAR(X(hips), 1, 1e-4f) << "halfway from idle (0) to the tree's walk-run middle (2)";
    // The blend reaches 0.4 s and ends, leaving the tree alone at 2.
    Frames(2);
    EXPECT_NEAR(X(hips), 2, 1e-4f);
    a->SetFloat("Speed", 0);
    Frames(1);
    EXPECT_NEAR(X(hips), 1, 1e-4f) << "below the lowest threshold: that child alone";
    // Above the highest threshold the last child plays alone: run at x 3, with no extrapolation
    // beyond it.
    a->SetFloat("Speed", 10);
    Frames(1);
    EXPECT_NEAR(X(hips), 3, 1e-4f);
    // The tree's pass length is its children's lengths by weight: run is 0.5 s.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AMaskedUpperLayerOverridesItsBonesByItsWeight) {
    // The mask names only the spine, yet it covers the arm below it too. The wave clip would also
    // put the hips at 9, so hips at 1 show that the mask holds.
    Animator* a = Run(Load(R"({"layers": [
      {"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]},
      {"name": "Upper", "weight": 1, "mask": ["Hips/Spine"], "states": [{"name": "Wave", "clip": "wave"}]}]})"));
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 1);
    EXPECT_FLOAT_EQ(X(spine), 9);
    EXPECT_FLOAT_EQ(X(arm), 9);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    // The base clip has no curve for the spine, so the layer blends from the rest position 0: a
    // quarter of 9 is 2.25.
    a->SetLayerWeight(1, 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(X(spine), 2.25f) << "a quarter of the way from its rest pose: the base leaves it alone";
    EXPECT_FLOAT_EQ(X(hips), 1) << "outside the mask";
    a->SetLayerWeight(0, 0);
    EXPECT_EQ(a->GetLayerWeight(0), 1) << "the first layer always weighs 1";
}

TEST_F(AnimatorTest, AnUpperLayerInAnEmptyStateLetsTheBaseShowAndFadesItsActionOut) {
    // The base layer holds the arm at 9 and the punch holds it at 1, so the position shows how far
    // the upper layer covers the base.
    Hold("punch", {{"Hips/Spine/Arm", 1}}, 0.4f, WrapMode::Once);
    Animator* a = Run(Load(R"({
      "parameters": [{"name": "Attack", "type": "Trigger"}],
      "layers": [
        {"states": [{"name": "Walk", "clip": "wave"}]},
        {"name": "Arms", "mask": ["Hips/Spine/Arm"], "states": [
          {"name": "Empty", "transitions": [{"to": "Swing", "duration": 0,
                                             "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
          {"name": "Swing", "clip": "punch",
           "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 0.5, "duration": 0.2}]}]}]})"));
    Frames(1);
    EXPECT_FLOAT_EQ(X(arm), 9) << "the empty state poses nothing";
    a->SetTrigger("Attack");
    Frames(1);
    EXPECT_FLOAT_EQ(X(arm), 1);
    // The exit time is half of the 0.4 s clip, reached two frames after entry. The fade then
    // starts at 0, so the arm is still at 1.
    Frames(2);  // half way through the punch: the fade back starts
    EXPECT_TRUE(a->IsInTransition(1));
    EXPECT_FLOAT_EQ(X(arm), 1);
    // One of the two fade frames has passed, and halfway between 1 and 9 is 5.
    Frames(1);
    EXPECT_FLOAT_EQ(X(arm), 5) << "half faded out over the base";
    Frames(1);
    EXPECT_FLOAT_EQ(X(arm), 9);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Empty");
}

TEST_F(AnimatorTest, ParametersThatTheMachineLacksAreWarnedAboutOnce) {
    Animator* a = Run(Load(R"({"parameters": [{"name": "Speed", "type": "Float"}, {"name": "On", "type": "Bool"}],
                               "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})"));
    // The second call with the same unknown name must add no warning; otherwise code that sets a
    // parameter every frame would flood the log.
    a->SetFloat("Sped", 1);
    a->SetFloat("Sped", 2);
    // The wrong type is refused, not converted: Speed keeps its 0. This differs from a missing
    // name and has its own message.
    a->SetInt("Speed", 3);
    a->SetFloat(Animator::StringToHash("Nope"), 1);
    EXPECT_EQ(a->GetFloat("Speed"), 0);
    a->SetBool("On", true);
    // The hash of a name reaches the same parameter as the name itself.
    EXPECT_TRUE(a->GetBool(Animator::StringToHash("On")));
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (std::vector<std::string>{"[Animator] There is no parameter named Sped.",
                                        "[Animator] The parameter Speed is a Float, not an Int.",
                                        "[Animator] There is no parameter with the hash " +
                                            FormatInt(Animator::StringToHash("Nope")) + "."}));
}

TEST_F(AnimatorTest, ADampedFloatApproachesItsTargetWithoutPassingIt) {
    Animator* a = Run(Load(R"({"parameters": [{"name": "Forward", "type": "Float"}],
                               "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})"));
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        // The last two arguments are the damp time and the time step. Thirty steps of 0.02 s make
        // 0.6 s, six times the damp time, which is enough to pass 0.95 without overshooting 1.
        a->SetFloat("Forward", 1, 0.1f, 0.02f);
        const float v = a->GetFloat("Forward");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1);
        last = v;
    }
    EXPECT_GT(last, 0.95f);
    a->SetFloat("Forward", 0.5f, 0, 0.02f);
    EXPECT_EQ(a->GetFloat("Forward"), 0.5f) << "no damp time: at once";
}

TEST_F(AnimatorTest, StateEventsFireAndSwitchingOffStartsTheMachineAgain) {
    auto* listener = hero->AddComponent<EventListener>();
    // The event lies between the frames at 0.5 and 0.6 s, so rounding in the added times can't
    // move it to another frame. In 2.1 s it is passed at 0.55 and 1.55, and 2.55 is not reached.
    engine->FindAsset<AnimationClip>("walk")->AddEvent(0.55f, "Footstep");
    Animator* a = Run(Load(R"({"parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"states": [{"name": "Idle", "clip": "idle",
         "transitions": [{"to": "Walk", "duration": 0, "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "Walk", "clip": "walk"}]}]})"));
    a->SetBool("Go", true);
    Frames(22);  // Walk from the first frame, then 2.1 s
    EXPECT_EQ(listener->heard.size(), 2u) << "once each pass";
    // No frame runs between switching on and the checks. Go is still true, so the next frame could
    // lead straight to Walk again.
    hero->SetActive(false);
    hero->SetActive(true);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle") << "back to the default state";
    EXPECT_TRUE(a->GetBool("Go")) << "values are kept";
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Run")));
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Walk")));
}

TEST_F(AnimatorTest, PlayByHashAndUnknownStates) {
    Animator* a = Run(Load(R"({"layers": [{"states": [{"name": "Idle", "clip": "idle"}]},
                                           {"states": [{"name": "Wave", "clip": "wave"}, {"name": "Rest"}]}]})"));
    // No layer is given, so the state is looked for in all of them and found on the second.
    a->Play(Animator::StringToHash("Rest"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Rest") << "found on the layer that holds it";
    // With a layer given, only that one is searched: Rest exists on layer 1, but asking layer 0
    // for it gives a warning.
    a->Play("Rest", 0);
    a->Play("Nowhere");
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (std::vector<std::string>{"[Animator] Play: there is no state Rest in layer 0.",
                                        "[Animator] Play: there is no state Nowhere."}));
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // Hashes tell upper from lower case, so names must match exactly.
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

TEST_F(AnimatorTest, ClipsTheMachineNamesButNobodyLoadedAreReported) {
    // Loading accepts the unknown clip name, as Load would fail on any problem. The missing clip
    // is reported when the machine runs, and the state is still entered without it.
    Animator* a = Run(Load(R"({"layers": [{"states": [{"name": "Idle", "clip": "sleep"}]}]})"));
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Animator] There is no clip named sleep for the state Idle of machine."));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

}  // namespace
}  // namespace animtest
