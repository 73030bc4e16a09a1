/*
 * Fixes the order of work within an engine frame and how time, physics steps, failures, log
 * entries and random numbers behave. Probe objects write their callbacks to a shared journal as
 * "name.step", which tests clear once the set-up is done and then compare with an expected list.
 * Time is set by the tests rather than measured, so the number of steps is exact.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "tests/platform/Probe.h"

using namespace platform;
using platformtest::Journal;
using platformtest::Note;
using platformtest::Probe;

namespace {

class EngineFrameTest : public platformtest::PlatformTest {};

// The label is taken by value because the coroutine outlives the call: it suspends at co_await,
// and a reference to the caller's temporary string would dangle by the time it resumes.
Routine MarkAfter(std::string label, detail::WaitAwaiter wait) {
    co_await wait;
    Note(label);
}

// The step kinds of the journal with the object names cut off, runs of the
// same kind folded into one.
std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        // Cuts at the first dot. An entry without one stays whole, since npos + 1 wraps to 0.
        std::string kind = e.substr(e.find('.') + 1);
        // Compares with the last kind only: A.FrameStep and B.FrameStep become one entry, but a
        // kind that comes back after another is listed again.
        if (out.empty() || out.back() != kind) out.push_back(kind);
    }
    return out;
}

TEST_F(EngineFrameTest, OneFrameRunsThePhasesInOrder) {
    Probe* a = Make("A");
    Probe* gone = Make("C");
    // Uses up the start of A and C, so that the OnStarted in the result can only be B's.
    Frames(1);

    Make("B");  // starts in the next frame
    a->Invoke("Tick", 0);
    a->StartRoutine(MarkAfter("A.routine", NextFrame()));
    a->StartRoutine(MarkAfter("A.end-of-frame routine", EndOfFrame()));
    // Only marks C. Its OnDisabledStep and OnRemoved close the list, after the end-of-frame
    // routine.
    engine->Destroy(&gone->gameObject());
    // Drops what creation and the first frame wrote; the expected list covers the second frame
    // alone.
    Journal().clear();
    Frames(1);

    EXPECT_EQ(Phases(), (std::vector<std::string>{"PhysicsStep", "OnStarted", "FrameStep", "Tick", "routine",
                                                  "LateFrameStep", "DrawImmediate", "end-of-frame routine",
                                                  "OnDisabledStep", "OnRemoved"}));
}

// Counts the simulation steps the engine runs.
class StepCounter : public EngineService {
public:
    void PhysicsSimulate(double dt) override {
        ++steps;
        lastDt = dt;
    }
    int steps = 0;
    double lastDt = 0;
};

TEST_F(EngineFrameTest, PhysicsStepsAreOwedByScaledTime) {
    struct Case {
        const char* label;
        double timeScale;
        std::vector<double> frames;
        int steps;
    };
    // A step is 0.02 s of scaled time. Two frames of 0.03 run one step and keep 0.01, then have
    // 0.04 and run two: three in all. A frame of 0.25 owes twelve, runs five and drops the rest,
    // so a further 0.02 adds just one. At half speed, 0.1 counts as 0.05: two steps, then three
    // with the remainder.
    const Case cases[] = {
        {"one frame of five steps", 1, {0.1}, 5},
        {"halves add up", 1, {0.05, 0.05}, 5},
        {"the remainder is carried", 1, {0.03, 0.03}, 3},
        {"short frames wait for a whole step", 1, {0.01, 0.01, 0.01}, 1},
        {"at most five per frame", 1, {0.25}, 5},
        {"steps beyond the cap are dropped", 1, {0.25, 0.02}, 6},
        {"half speed", 0.5, {0.1, 0.1}, 5},
        {"time scale 0 stops them", 0, {0.5, 0.5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case with a new engine, so no owed time or step count carries over. The
        // counter has to be added again after it.
        TearDown();
        SetUp();
        auto& counter = engine->AddService<StepCounter>();
        engine->SetTimeScale(c.timeScale);
        for (double dt : c.frames) {
            engine->SetFrameTime(dt);
            engine->Step();
        }
        EXPECT_EQ(counter.steps, c.steps);
        // Without a step lastDt is still 0. Otherwise it is 0.02 even at half speed: scaling
        // changes how many steps run, not their length.
        if (c.steps > 0) {
            EXPECT_DOUBLE_EQ(counter.lastDt, 0.02);
        }
        EXPECT_EQ(engine->time().fixedDeltaTime, 0.02);
    }
}

// Frames last 0.1 s unless set otherwise, so four give 0.4 s of real time and 0.2 s at half scale.
TEST_F(EngineFrameTest, TimeAdvancesScaledAndReal) {
    engine->SetTimeScale(0.5);
    Frames(4);
    EXPECT_EQ(engine->time().frameCount, 4u);
    EXPECT_NEAR(engine->time().time, 0.2, 1e-9);
    EXPECT_NEAR(engine->time().unscaledTime, 0.4, 1e-9);
    EXPECT_NEAR(engine->time().deltaTime, 0.05, 1e-9);
    EXPECT_NEAR(engine->time().unscaledDeltaTime, 0.1, 1e-9);
}

TEST_F(EngineFrameTest, AFailingStepIsLoggedAndTheFrameGoesOn) {
    Probe* a = Make("A");
    Make("B");
    Frames(1);
    a->onFrame = [](Probe&) {
        Ref<SceneObject> none;
        (void)none->name();  // calling through a none handle
    };
    Journal().clear();
    // Two frames show two things: B still gets its step after A fails, and A is called again in
    // the next frame instead of being switched off.
    Frames(2);

    EXPECT_EQ(log->Messages(LogLevel::Exception),
              (std::vector<std::string>{"Object reference not set to an instance of an object.",
                                        "Object reference not set to an instance of an object."}));
    EXPECT_EQ(platformtest::Only({"FrameStep"}),
              (std::vector<std::string>{"A.FrameStep", "B.FrameStep", "A.FrameStep", "B.FrameStep"}));
}

TEST_F(EngineFrameTest, LogCaptureSeesEachLevelInOrder) {
    Log::Info("one");
    Log::Warning("two");
    // The entry keeps the name of the object passed as context.
    Log::Error("three", engine->CreateObject("Ctx"));
    Log::Exception("four");
    auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].level, LogLevel::Error);
    EXPECT_EQ(entries[2].context, "Ctx");
    EXPECT_EQ(entries[3].level, LogLevel::Exception);
    EXPECT_EQ(log->Messages(), (std::vector<std::string>{"one", "two", "three", "four"}));
    log->Clear();
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(EngineFrameTest, RandomNumbersFollowTheSeed) {
    // Matches only while nothing else has drawn from the engine's generator before this loop.
    Random expected(EngineConfig{}.seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine->random().NextU64(), expected.NextU64());

    Random a(7), b(7), c(8);
    EXPECT_EQ(a.NextU64(), b.NextU64());
    EXPECT_NE(a.NextU64(), c.NextU64());
    for (int i = 0; i < 1000; ++i) {
        // Whole numbers leave out the upper bound, giving -3 to 3, while the float range may
        // return its upper bound.
        int32_t n = a.Range(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        float f = a.Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    // An empty or reversed range gives the first argument back.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
