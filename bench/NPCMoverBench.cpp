// Non-player characters walking a 100 x 100 dungeon on the navigation mesh
// through their movers (NPCMovePro on a navigation agent), 50 to 5,000 of
// them. A small driver on each character stands in for its controller: when
// the mover is no longer under way it sends it to the next of its seeded
// points, so the frames hold new requests (a mesh point and a path each) as
// well as walking.
//
// - BM_NPCMoverFrames/N: one whole engine frame at 60 frames a second with N
//   characters: the drivers' and movers' frame steps, the path hand-overs and
//   the crowd that moves the agents. "per_mover" is that frame per character.
// - BM_CrowdAloneFrames/N: the same frames without the drivers, the crowd alone.
// - BM_NPCMoveRequests/N: N move requests alone (mesh point and path, no
//   frame), to tell the requests' share from the crowd's.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/NavDungeon.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "rpg/control/ControlTypes.h"
#include "rpg/control/NPCMovePro.h"

namespace {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPointsPerDriver = 8;

// Sends its mover round its points, one after another, whenever the mover
// has stopped. The points are drawn once, so a frame allocates nothing.
class MoverDriver final : public platform::Component {
    NYX_CLASS(MoverDriver, platform::Component)
public:
    nyxGame::NPCMoveBase* mover = nullptr;
    Vector3 points[kPointsPerDriver];
    int next = 0;
    long requests = 0;

    void FrameStep() override {
        if (!mover || mover->IsMovingOrPathing()) return;
        mover->MoveTo(points[next], 4, 360);
        next = (next + 1) % kPointsPerDriver;
        ++requests;
    }
};

struct Dungeon {
    explicit Dungeon(int movers) {
        platform::Log::SetConsole(false);
        static const bool registered = [] {
            auto& r = platform::Registry::Instance();
            nyxGame::registerControlTypes(r);
            r.Class<MoverDriver>("Bench.MoverDriver", "Bench");
            return true;
        }();
        (void)registered;
        engine = std::make_unique<platform::Engine>();
        engine->SetFrameTime(kFrame);
        scene = &engine->CreateScene("Dungeon", 0);
        nav = &engine->AddService<platform::NavigationWorld>(*engine);
        navdungeon::Build(*engine, scene);
        nav->Bake(platform::NavMeshBuildSettings{});

        navdungeon::WalkablePoints points(*nav, 19);
        auto walkable = [&] { return points.Next(); };
        for (int i = 0; i < movers; ++i) {
            platform::SceneObject* o = engine->CreateObject("NPC", scene);
            o->transform().SetPosition(walkable());
            auto* agent = o->AddComponent<platform::NavMeshAgent>();
            agent->acceleration = 60;
            agent->stoppingDistance = 1;
            auto* mover = o->AddComponent<nyxGame::NPCMovePro>();
            auto* driver = o->AddComponent<MoverDriver>();
            driver->mover = mover;
            for (Vector3& p : driver->points) p = walkable();
            drivers.push_back(driver);
            pros.push_back(mover);
        }
    }

    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    platform::NavigationWorld* nav = nullptr;
    std::vector<MoverDriver*> drivers;
    std::vector<nyxGame::NPCMovePro*> pros;
};

void BM_NPCMoverFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Dungeon d(n);
    // Past the start: every character has had its first request and walks.
    d.engine->Run(60);
    long before = 0;
    for (const MoverDriver* m : d.drivers) before += m->requests;
    for (auto _ : state) d.engine->Step();
    long after = 0;
    for (const MoverDriver* m : d.drivers) after += m->requests;
    state.counters["per_mover"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["requests_per_frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NPCMoverFrames)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same frame with the drivers switched off after the start: no requests
// and no questions to the movers, the agents walk on under the crowd; the
// yardstick of the figures above.
void BM_CrowdAloneFrames(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Dungeon d(n);
    d.engine->Run(60);
    for (MoverDriver* m : d.drivers) m->SetEnabled(false);
    for (auto _ : state) d.engine->Step();
    state.counters["per_agent"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdAloneFrames)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_NPCMoveRequests(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Dungeon d(n);
    d.engine->Run(1);  // the agents join the crowd
    int k = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < d.pros.size(); ++i) {
            benchmark::DoNotOptimize(d.pros[i]->MoveTo(d.drivers[i]->points[k], 4, 360));
        }
        k = (k + 1) % kPointsPerDriver;
    }
    state.counters["per_request"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NPCMoveRequests)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
