/*
 * Checks when coroutine routines and delayed calls run, and what stops them. Small routines write
 * notes into the shared journal or set a flag, the tests step the engine with Frames, and the
 * journal is then compared with the expected order. The expected frames fit a step of 0.1 s per
 * frame. Table tests call TearDown and SetUp for each row, so every row starts with a new engine.
 * DelayedCallTest builds on the same fixture for Invoke and InvokeRepeating, which follow other
 * rules than routines when an object is switched off.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberText.h"
#include "tests/platform/Probe.h"

using namespace platform;
using platformtest::Journal;
using platformtest::Note;
using platformtest::Only;
using platformtest::Probe;
using Lines = std::vector<std::string>;

namespace {

class RoutinesTest : public platformtest::PlatformTest {
protected:
    // The frame (1-based, from now) in which `done` first became true; 0 for never.
    int FrameWhen(const bool& done, int limit) {
        // The flag is taken by reference because a routine sets it while Frames runs. The loop
        // stops at the first hit, so the engine has advanced by exactly the returned number of
        // frames, or by limit when the result is 0.
        for (int f = 1; f <= limit; ++f) {
            Frames(1);
            if (done) return f;
        }
        return 0;
    }
    // What the routines noted: the journal entries that name no object.
    static Lines Notes() {
        Lines out;
        for (const auto& e : Journal()) {
            // Entries from components look like "A.Tick", so the dot tells them apart. A note with
            // a dot in its text would be lost here.
            if (e.find('.') == std::string::npos) out.push_back(e);
        }
        return out;
    }
};

// Notes name1, name2 ... one a frame, then "name done".
Routine Count(std::string name, int n) {
    for (int i = 1; i <= n; ++i) {
        Note(name + FormatInt(i));
        co_await NextFrame();
    }
    Note(name + " done");
}

// The flag is written through a pointer after the wait, so it must outlive the routine.
Routine SetAfter(detail::WaitAwaiter wait, bool* done) {
    co_await wait;
    *done = true;
}

Routine Child(std::string name) {
    Note(name + " start");
    co_await NextFrame();
    Note(name + " end");
}

Routine Parent() {
    Note("parent start");
    co_await Child("child");
    Note("parent end");
}

TEST_F(RoutinesTest, RunsToItsFirstWaitAtOnceThenOncePerFrameInStartOrder) {
    Probe* a = Make("A");
    RoutineHandle x = a->StartRoutine(Count("x", 2));
    a->StartRoutine(Count("y", 2));
    // No frame has run yet: StartRoutine itself carries each routine to its first wait.
    EXPECT_EQ(Notes(), (Lines{"x1", "y1"}));
    Frames(1);
    EXPECT_EQ(Notes(), (Lines{"x1", "y1", "x2", "y2"}));
    EXPECT_TRUE(engine->IsRoutineRunning(x));
    Frames(1);
    EXPECT_EQ(Notes(), (Lines{"x1", "y1", "x2", "y2", "x done", "y done"}));
    EXPECT_FALSE(engine->IsRoutineRunning(x));
}

TEST_F(RoutinesTest, ARoutineStartedInAFrameStepResumesInTheNextFrame) {
    Probe* a = Make("A");
    Frames(1);
    // z1 is noted inside the frame step, but the same frame must not resume the routine, so "z
    // done" comes one frame later.
    a->onFrame = [](Probe& self) {
        self.StartRoutine(Count("z", 1));
        self.onFrame = nullptr;
    };
    Frames(1);
    EXPECT_EQ(Notes(), (Lines{"z1"}));
    Frames(1);
    EXPECT_EQ(Notes(), (Lines{"z1", "z done"}));
}

TEST_F(RoutinesTest, EachWaitResumesInItsFrame) {
    struct Case {
        const char* label;
        std::function<detail::WaitAwaiter()> wait;
        double timeScale;
        int frame;  // 0: never within ten frames
    };
    // With 0.1 s per frame, 0.3 s takes 3 frames. At half speed a frame adds 0.05 s, so it takes
    // 6. Waits of 0.05 s and 0 s both end in the first frame. At time scale 0 scaled time stands
    // still, while real seconds go on.
    const Case cases[] = {
        {"next frame", [] { return NextFrame(); }, 1, 1},
        {"end of frame", [] { return EndOfFrame(); }, 1, 1},
        {"0.3 s", [] { return WaitSeconds(0.3); }, 1, 3},
        {"0.3 s at half speed", [] { return WaitSeconds(0.3); }, 0.5, 6},
        {"0.05 s", [] { return WaitSeconds(0.05); }, 1, 1},
        {"0 s", [] { return WaitSeconds(0); }, 1, 1},
        {"scaled seconds while paused", [] { return WaitSeconds(0.1); }, 0, 0},
        {"real seconds while paused", [] { return WaitRealSeconds(0.3); }, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A");
        engine->SetTimeScale(c.timeScale);
        bool done = false;
        // The table holds functions, so each wait is made here, after the row's own engine and
        // time scale are in place.
        a->StartRoutine(SetAfter(c.wait(), &done));
        // Even a wait of 0 s must not finish inside StartRoutine.
        EXPECT_FALSE(done);
        EXPECT_EQ(FrameWhen(done, 10), c.frame);
    }
}

TEST_F(RoutinesTest, WaitUntilResumesInTheFrameItSeesTheCondition) {
    Probe* a = Make("A");
    bool ready = false;
    bool done = false;
    a->StartRoutine(SetAfter(WaitUntil([&ready] { return ready; }), &done));
    Frames(3);
    EXPECT_FALSE(done);
    ready = true;
    // A result of 1 means the condition is seen and the routine resumed within one frame, with no
    // extra frame between.
    EXPECT_EQ(FrameWhen(done, 3), 1);
}

TEST_F(RoutinesTest, ANestedRoutineRunsBeforeItsParentGoesOn) {
    Probe* a = Make("A");
    RoutineHandle h = a->StartRoutine(Parent());
    // The child runs to its own first wait inside the StartRoutine call for the parent.
    EXPECT_EQ(Notes(), (Lines{"parent start", "child start"}));
    Frames(3);
    EXPECT_EQ(Notes(), (Lines{"parent start", "child start", "child end", "parent end"}));
    EXPECT_FALSE(engine->IsRoutineRunning(h));
}

TEST_F(RoutinesTest, DestroyingOrSwitchingOffTheObjectStopsItsRoutines) {
    struct Case {
        const char* label;
        std::function<void(Engine&, Probe&)> act;
        bool goesOn;
    };
    // Switching off the object or its parent ends the routines for good; switching it on again
    // does not revive them. Disabling the component alone leaves them running.
    const Case cases[] = {
        {"Destroy", [](Engine& e, Probe& p) { e.Destroy(&p.gameObject()); }, false},
        {"Destroy of the component", [](Engine& e, Probe& p) { e.Destroy(&p); }, false},
        {"DestroyNow", [](Engine& e, Probe& p) { e.DestroyNow(&p.gameObject()); }, false},
        {"switching off and on",
         [](Engine&, Probe& p) {
             p.gameObject().SetActive(false);
             p.gameObject().SetActive(true);
         },
         false},
        {"switching the parent off", [](Engine&, Probe& p) { p.gameObject().parent()->SetActive(false); }, false},
        {"disabling the component", [](Engine&, Probe& p) { p.SetEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A", engine->CreateObject("Parent"));
        RoutineHandle h = a->StartRoutine(Count("r", 2));
        c.act(*engine, *a);
        Frames(3);
        // r1 is noted at the start in each case, so only r2 and "r done" tell whether the routine
        // went on.
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r done"), c.goesOn ? 1 : 0);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r2"), c.goesOn ? 1 : 0);
        // False in the surviving case too: the routine needs two frames and three have run.
        EXPECT_FALSE(engine->IsRoutineRunning(h));
    }
}

TEST_F(RoutinesTest, StopRoutineStopsOnlyThatRoutineWithWhatItWaitsOn) {
    Probe* a = Make("A");
    RoutineHandle x = a->StartRoutine(Count("x", 3));
    RoutineHandle y = a->StartRoutine(Count("y", 3));
    RoutineHandle p = a->StartRoutine(Parent());
    a->StopRoutine(x);
    a->StopRoutine(p);
    // Drops the notes made while starting, so what follows comes from the two frames after the
    // stops.
    Journal().clear();
    Frames(2);
    // "child end" must not appear: stopping the parent also ends the child it was waiting on. y
    // would finish in the third frame, so it is still running here.
    EXPECT_EQ(Notes(), (Lines{"y2", "y3"}));
    EXPECT_FALSE(engine->IsRoutineRunning(x));
    EXPECT_FALSE(engine->IsRoutineRunning(p));
    EXPECT_TRUE(engine->IsRoutineRunning(y));
}

// ---- delayed calls ----

class DelayedCallTest : public RoutinesTest {
protected:
    // The frames (1-based) in which A.Tick ran.
    std::vector<int> TickFrames(int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            // Cleared before each frame, so earlier entries are lost and several ticks in one
            // frame count as one.
            Journal().clear();
            Frames(1);
            if (std::count(Journal().begin(), Journal().end(), "A.Tick") > 0) out.push_back(f);
        }
        return out;
    }
};

TEST_F(DelayedCallTest, OnceAndRepeatingFireWhenDue) {
    struct Case {
        const char* label;
        std::function<void(Probe&)> start;
        std::vector<int> frames;
        bool stillInvoking;
    };
    // Starting at 0.1 s and repeating every 0.2 s makes calls due at 0.1, 0.3 and 0.5 s, which are
    // frames 1, 3 and 5. A delay of 0 waits for the next frame; it does not call at once.
    const Case cases[] = {
        {"once after 0.3 s", [](Probe& p) { p.Invoke("Tick", 0.3f); }, {3}, false},
        {"once at once", [](Probe& p) { p.Invoke("Tick", 0); }, {1}, false},
        {"every 0.2 s from 0.1 s", [](Probe& p) { p.InvokeRepeating("Tick", 0.1f, 0.2f); }, {1, 3, 5}, true},
        {"every 0.1 s from 0.2 s", [](Probe& p) { p.InvokeRepeating("Tick", 0.2f, 0.1f); }, {2, 3, 4, 5, 6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A");
        c.start(*a);
        EXPECT_TRUE(a->IsInvoking("Tick"));
        EXPECT_EQ(TickFrames(6), c.frames);
        // A single call is forgotten once it has fired, while a repeating one stays pending.
        EXPECT_EQ(a->IsInvoking("Tick"), c.stillInvoking);
    }
}

TEST_F(DelayedCallTest, FiresWhileTheComponentIsOff) {
    struct Case {
        const char* label;
        std::function<void(Probe&)> act;
    };
    const Case cases[] = {
        {"component disabled", [](Probe& p) { p.SetEnabled(false); }},
        {"object inactive", [](Probe& p) { p.gameObject().SetActive(false); }},
        {"parent inactive", [](Probe& p) { p.gameObject().parent()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A", engine->CreateObject("Parent"));
        a->Invoke("Tick", 0.2f);
        c.act(*a);
        // Unlike routines, which end when the object is switched off, the call still comes in its
        // frame: 0.2 s is frame 2.
        EXPECT_EQ(TickFrames(3), (std::vector<int>{2}));
    }
}

TEST_F(DelayedCallTest, DestroyingTheComponentCancelsIt) {
    struct Case {
        const char* label;
        std::function<void(Engine&, Probe&)> act;
    };
    const Case cases[] = {
        {"DestroyNow", [](Engine& e, Probe& p) { e.DestroyNow(&p); }},
        {"DestroyNow of the object", [](Engine& e, Probe& p) { e.DestroyNow(&p.gameObject()); }},
        {"Destroy before it is due in the same frame", [](Engine& e, Probe& p) { e.Destroy(&p.gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A");
        a->Invoke("Tick", 0.1f);
        // Both the single and the repeating call are due in the first frame, so an empty result
        // shows that neither outlived the destruction.
        a->InvokeRepeating("Tick", 0.1f, 0.1f);
        c.act(*engine, *a);
        EXPECT_EQ(TickFrames(3), std::vector<int>{});
    }
}

TEST_F(DelayedCallTest, CancelByNameOrAll) {
    Probe* a = Make("A");
    a->Invoke("Tick", 0.2f);
    a->InvokeRepeating("Tock", 0.1f, 0.1f);
    EXPECT_TRUE(a->IsInvoking());
    a->CancelInvoke("Tick");
    EXPECT_FALSE(a->IsInvoking("Tick"));
    EXPECT_TRUE(a->IsInvoking("Tock"));
    EXPECT_TRUE(a->IsInvoking());
    Frames(3);
    // Tock fires in each of the three frames. Tick would have been due in the second.
    EXPECT_EQ(Only({"Tick", "Tock"}), (Lines{"A.Tock", "A.Tock", "A.Tock"}));

    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking());
    Journal().clear();
    Frames(3);
    EXPECT_TRUE(Only({"Tick", "Tock"}).empty());
}

TEST_F(DelayedCallTest, AStepThatIsNotRegisteredIsReported) {
    Probe* a = Make("A");
    a->Invoke("Nope", 0);
    // The unknown name is reported by Invoke itself and nothing stays pending, so the frame below
    // adds no second error.
    EXPECT_FALSE(a->IsInvoking("Nope"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    Frames(1);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

}  // namespace
