// Contact events delivered to scripted objects: 1,000 bodies resting on a
// floor, each with a program holding one "On Collision Stay" event, stepped
// with real physics one physics step per frame; the same scene without
// programs as the yardstick; and the handlers' contact step called directly,
// which is the handler's own share of a delivery.
//
// The figure to read is "per_event": time per delivered event. For the
// physics runs it includes the simulation and the platform's notification;
// subtract BM_RestingBodies_NoScripts (per body) for what scripting adds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cirq/CirqTypes.h"
#include "cirq/EngineEventHandlers.h"
#include "cirq/nyxCirq.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Physics.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace nyxCirqKit;

constexpr int kBodies = 1000;
constexpr int kRow = 32;
constexpr float kSpacing = 2.0f;
// Long enough for every body to come to rest and fall asleep, so that each
// measured frame costs the same: a resting body still reports its contact.
constexpr int kSettleFrames = 150;

int64_t g_runs = 0;

// The event's whole program: counts that it ran.
class CountBlock : public nyxBlock {
    NYX_CLASS(CountBlock, nyxBlock)
public:
    BlockReturn Run(BlockReturn) override {
        ++g_runs;
        return BlockReturn::OK;
    }
};

void RegisterOnce() {
    static const bool done = [] {
        registerCirqTypes(platform::Registry::Instance());
        return true;
    }();
    (void)done;
}

template <class Kind> std::shared_ptr<nyxEvent> StayEvent() {
    auto e = std::make_shared<Kind>();
    e->name = "Touching";
    e->uniqueIdent = EngineEventIdent::CollisionStay;
    e->firstBlock = e->template AddBlock<CountBlock>();
    return e;
}

template <class Kind> nyxCirq* Script(platform::SceneObject& o) {
    auto state = std::make_shared<nyxState>("Resting");
    state->AddEvent(StayEvent<Kind>(), nullptr);
    auto c = std::make_unique<nyxCirq>();
    c->states.push_back(state);
    return static_cast<nyxCirq*>(o.Attach(std::move(c), true));
}

struct RestingScene {
    platform::LogCapture log{false};
    platform::Engine engine;
    std::vector<platform::SceneObject*> bodies;

    // kind 0: no programs; 1: without details; 2: with details.
    explicit RestingScene(int kind) {
        RegisterOnce();
        engine.CreateScene("Bench", 0);
        engine.SetFrameTime(0.02);  // one physics step per frame
        engine.AddService<platform::PhysicsWorld>(engine);
        platform::SceneObject* floor = engine.CreateObject("Floor");
        floor->AddComponent<platform::BoxCollider>()->size = {kRow * kSpacing + 4, 1, kRow * kSpacing + 4};
        const float origin = -(kRow - 1) * kSpacing / 2;
        for (int i = 0; i < kBodies; ++i) {
            platform::SceneObject* o = engine.CreateObject("Body" + platform::FormatInt(i));
            // Resting on the floor's top face from the start.
            o->transform().SetPosition({origin + (i % kRow) * kSpacing, 1.0f, origin + (i / kRow) * kSpacing});
            o->AddComponent<platform::BoxCollider>();
            o->AddComponent<platform::Rigidbody>();
            if (kind == 1) Script<CollisionStayEvent1>(*o);
            if (kind == 2) Script<CollisionStayEvent2>(*o);
            bodies.push_back(o);
        }
        engine.Run(kSettleFrames);
        for (platform::SceneObject* o : bodies) asleep += o->GetComponent<platform::Rigidbody>()->IsSleeping() ? 1 : 0;
    }
    int asleep = 0;
};

void PhysicsFrames(benchmark::State& state, int kind) {
    RestingScene scene(kind);
    g_runs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        scene.engine.Step();
        ++frames;
    }
    if (kind != 0 && g_runs < frames * kBodies) {
        state.SkipWithError(("only " + platform::FormatInt(g_runs) + " of " + platform::FormatInt(frames * kBodies) +
                             " contact events were delivered")
                                .c_str());
        return;
    }
    // Per body for the yardstick, per delivered event otherwise.
    const double delivered = kind == 0 ? static_cast<double>(frames * kBodies) : static_cast<double>(g_runs);
    state.counters["events_per_frame"] = delivered / static_cast<double>(frames);
    state.counters["asleep"] = scene.asleep;
    state.counters["per_event"] = benchmark::Counter(delivered, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RestingBodies_NoScripts(benchmark::State& state) { PhysicsFrames(state, 0); }
void BM_RestingBodies_OnCollisionStay(benchmark::State& state) { PhysicsFrames(state, 1); }
void BM_RestingBodies_OnCollisionStayWithInfo(benchmark::State& state) { PhysicsFrames(state, 2); }
BENCHMARK(BM_RestingBodies_NoScripts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestingBodies_OnCollisionStay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestingBodies_OnCollisionStayWithInfo)->Unit(benchmark::kMicrosecond);

// What scripting adds to a frame: the two scenes stepped in turn, so that
// load on the machine hits both alike; "added_per_event" is the difference
// per delivered event (the handler's step and event run, and the platform
// delivering to two more components per object).
void BM_RestingBodies_AddedByScripts(benchmark::State& state) {
    RestingScene plain(0);
    RestingScene scripted(2);
    g_runs = 0;
    double plainSeconds = 0;
    double scriptedSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        plain.engine.Step();
        auto t1 = std::chrono::steady_clock::now();
        scripted.engine.Step();
        auto t2 = std::chrono::steady_clock::now();
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        scriptedSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    if (g_runs == 0) {
        state.SkipWithError("no contact events were delivered");
        return;
    }
    state.counters["events_per_frame"] = static_cast<double>(g_runs) / static_cast<double>(state.iterations());
    state.counters["added_per_event_ns"] = (scriptedSeconds - plainSeconds) * 1e9 / static_cast<double>(g_runs);
}
BENCHMARK(BM_RestingBodies_AddedByScripts)->Unit(benchmark::kMicrosecond);

// The handler's step alone, with a report as the physics service gives it.
template <class Handler, class Kind> void BM_ContactStayStep(benchmark::State& state) {
    RegisterOnce();
    platform::LogCapture log(false);
    platform::Engine engine;
    engine.CreateScene("Bench", 0);
    platform::SceneObject* floor = engine.CreateObject("Floor");
    std::vector<Handler*> handlers;
    for (int i = 0; i < kBodies; ++i) {
        platform::SceneObject* o = engine.CreateObject("Body" + platform::FormatInt(i));
        Script<Kind>(*o);
        handlers.push_back(o->GetComponent<Handler>());
    }
    platform::Contact contact;
    contact.gameObject = floor;
    contact.contacts.push_back({{0, 0.5f, 0}, {0, 1, 0}, 0, {}, {}});
    g_runs = 0;
    for (auto _ : state) {
        for (Handler* h : handlers) h->ContactStayStep(contact);
    }
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(g_runs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContactStayStep<EventHandler_Collision1, CollisionStayEvent1>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactStayStep<EventHandler_Collision2, CollisionStayEvent2>)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
