// The frame's phase lists: which components each phase steps, in which order,
// as they switch on and off, start, and go; and the object list as objects
// are removed in numbers.
#include <gtest/gtest.h>

#include "tests/platform/Probe.h"

using namespace platform;
using platformtest::Journal;
using platformtest::Only;
using platformtest::Probe;
using Lines = std::vector<std::string>;

namespace {

// Steps of its own but no type record of its own: its record is its base's.
class Unrecorded : public Probe {
public:
    // Replaces the inherited late step without calling it, and notes a name no other class here
    // uses, so the line proves that this very override ran.
    void LateFrameStep() override { platformtest::Note(objectName() + ".UnrecordedLate"); }
};

// Takes no frame steps at all.
class Quiet : public Component {
    NYX_CLASS(Quiet, Component)
};

class FrameListsTest : public platformtest::PlatformTest {};

TEST_F(FrameListsTest, ComponentsSwitchedOnLaterStepInCreationOrder) {
    Probe* a = Make("A");
    Probe* b = Make("B");
    Probe* c = Make("C");
    Frames(1);
    a->SetEnabled(false);
    c->SetEnabled(false);
    Frames(1);
    Journal().clear();
    // They come back in the reverse of their creation order, C before A. A list that merely
    // appended what is switched on would step B, C, A here.
    c->SetEnabled(true);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Only({"FrameStep"}), (Lines{"A.FrameStep", "B.FrameStep", "C.FrameStep"}));
    EXPECT_EQ(Only({"LateFrameStep"}), (Lines{"A.LateFrameStep", "B.LateFrameStep", "C.LateFrameStep"}));
    (void)b;
}

TEST_F(FrameListsTest, AComponentOffFromTheStartStartsInCreationOrderOnceOn) {
    Probe* a = Make("A");
    a->SetEnabled(false);
    Probe* b = Make("B");
    b->SetEnabled(false);
    Make("C");
    Frames(1);
    EXPECT_EQ(Only({"OnStarted"}), (Lines{"C.OnStarted"}));
    Journal().clear();
    b->SetEnabled(true);
    a->SetEnabled(true);
    Frames(1);
    // B was enabled before A, yet A starts first, and both starts come ahead of the frame's first
    // FrameStep.
    EXPECT_EQ(Only({"OnStarted", "FrameStep"}),
              (Lines{"A.OnStarted", "B.OnStarted", "A.FrameStep", "B.FrameStep", "C.FrameStep"}));
}

TEST_F(FrameListsTest, AnInactiveObjectsComponentsTakeNoStepsUntilActiveAgain) {
    Probe* a = Make("A");
    Make("B");
    Frames(1);
    a->gameObject().SetActive(false);
    Journal().clear();
    Frames(2);
    EXPECT_EQ(Only({"FrameStep"}), (Lines{"B.FrameStep", "B.FrameStep"}));
    // rfind from position 0 returns 0 just when the line begins with "A.", so this rules out A's
    // lines of whatever kind, not FrameStep alone.
    for (const auto& line : Journal()) EXPECT_NE(line.rfind("A.", 0), 0u) << line;
    a->gameObject().SetActive(true);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Only({"FrameStep"}), (Lines{"A.FrameStep", "B.FrameStep"}));
}

TEST_F(FrameListsTest, AClassWithoutItsOwnRecordStillGetsItsSteps) {
    engine->CreateObject("U")->AddComponent<Unrecorded>();
    Frames(1);
    EXPECT_EQ(Only({"UnrecordedLate"}), (Lines{"U.UnrecordedLate"}));
}

TEST_F(FrameListsTest, ComponentsRemovedInAStepAreSkippedAndTheRestKeepTheirOrder) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 6; ++i) probes.push_back(Make("P" + std::to_string(i)));
    Frames(1);
    bool done = false;
    // P1 removes a lone component, P2, and a whole object, P4, both still ahead of it in this
    // frame's order. Neither may step any more, and P3 and P5 must not be skipped along with them.
    probes[1]->onFrame = [&](Probe&) {
        // The callback runs again in the second frame, when probes[2] and probes[4] point to
        // destroyed components, so the removal must happen once.
        if (done) return;
        done = true;
        engine->DestroyNow(probes[2]);
        engine->DestroyNow(&probes[4]->gameObject());
    };
    Journal().clear();
    Frames(2);
    EXPECT_EQ(Only({"FrameStep"}), (Lines{"P0.FrameStep", "P1.FrameStep", "P3.FrameStep", "P5.FrameStep",
                                          "P0.FrameStep", "P1.FrameStep", "P3.FrameStep", "P5.FrameStep"}));
}

TEST_F(FrameListsTest, RemovedObjectsAreNotFoundAndTheOthersAre) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = engine->CreateObject("O" + std::to_string(i));
        o->AddComponent<Quiet>();
        objects.push_back(o);
    }
    // Ids are read while the objects live, because the pointers can't be followed after removal.
    // Object 11, whose id is in kept, is the one removed at once.
    const uint64_t gone = objects[10]->instanceId();
    const uint64_t kept = objects[11]->instanceId();
    for (int i = 0; i < 50; i += 2) engine->Destroy(objects[i]);
    engine->DestroyNow(objects[11]);
    EXPECT_EQ(engine->FindObject(kept), nullptr);
    EXPECT_EQ(engine->FindObject(objects[13]->instanceId()), objects[13]);
    Frames(1);
    EXPECT_EQ(engine->FindObject(gone), nullptr);
    EXPECT_EQ(engine->FindObject(objects[49]->instanceId()), objects[49]);
    // 25 of the 50 have even numbers and object 11 goes too, which leaves 24.
    ASSERT_EQ(engine->liveObjects().size(), 24u);
    // Strictly rising ids show that the removals left the list sorted and without duplicates.
    for (std::size_t i = 1; i < engine->liveObjects().size(); ++i) {
        EXPECT_LT(engine->liveObjects()[i - 1]->instanceId(), engine->liveObjects()[i]->instanceId());
    }
    EXPECT_EQ(engine->Find("O13"), objects[13]);
    EXPECT_EQ(engine->Find("O12"), nullptr);
}

}  // namespace
