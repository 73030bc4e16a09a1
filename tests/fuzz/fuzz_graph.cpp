// Node graphs from arbitrary bytes: graphs of built-in and scripted nodes with
// arbitrary ids and links (cycles, dangling links, duplicate ids, two starts),
// sometimes damaged records, walked by an arbitrary sequence of begins,
// frames, data and stops, with nodes that begin or stop walks from inside
// their own steps. Every call returns, stays within the step cap, and leaves
// the manager in a consistent state.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxGraph.h"
#include "foundation/nyxGraphManager.h"
#include "foundation/nyxGraphNodes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace {

using namespace nyxCommon;
using platform::Variant;

// Used twice: as the manager's maxStepsPerFrame and, in Check, as the most FzStep enters allowed
// within one operation.
constexpr int32_t kCap = 64;

// The values are stored in nodes as plain numbers, and Node draws them as 0 to 6. A new entry is
// reached only if that range grows with it.
enum class Meddle : int32_t { None, Begin, BeginAt, Stop, Update, SendData, Load };

// Counts FzStep::Enter calls only; built-in nodes do not add to it. It is reset before each
// operation, so Check judges one operation at a time.
int entries = 0;

// Answers from a script and, now and then, meddles with its own manager.
class FzStep : public nyxNode {
    NYX_CLASS(FzStep, nyxNode)
public:
    int32_t enterAnswer = 0;
    std::vector<int32_t> stepAnswers;
    int32_t meddle = 0;
    int32_t meddleGraph = 0;
    int32_t meddleNode = 0;
    // Position in stepAnswers, which wraps: answers {1, -2} give 1, -2, 1 and so on. Unlike the
    // fields above it, it is not registered in World.
    int32_t stepped = 0;

    int32_t Enter() override {
        // Counted before Act, because Act can begin another walk from inside this call, and the
        // enters nested there belong to the same total.
        ++entries;
        Act();
        return enterAnswer;
    }
    int32_t FrameStep() override {
        Act();
        // With no answers the modulo below would divide by zero.
        if (stepAnswers.empty()) return Stop;
        return stepAnswers[static_cast<std::size_t>(stepped++) % stepAnswers.size()];
    }
    // Handing data back to itself from here would never end: that one is left out.
    void ReceiveData(const Variant&) override { Act(true); }

private:
    // Runs the node's one scripted action against the manager that is walking it, so the manager
    // is re-entered in the middle of a step. A node without a graph or manager does nothing. While
    // receiving, only SendData is held back; the other actions still run.
    void Act(bool receiving = false) {
        if (!owningGraph || !owningGraph->owningGraphManager) return;
        nyxGraphManager& m = *owningGraph->owningGraphManager;
        nyxGraphPtr g;
        // The modulo fits the drawn number to the list: with 2 graphs, 3 picks graphs[1]. With no
        // graphs g stays null, and a list entry may itself be null, so the begin calls below can
        // be handed a null graph.
        if (!m.graphs.empty()) g = m.graphs[static_cast<std::size_t>(meddleGraph) % m.graphs.size()];
        switch (static_cast<Meddle>(meddle)) {
            case Meddle::Begin: m.BeginGraph(g); break;
            case Meddle::BeginAt: m.BeginGraphAtNode(g, meddleNode); break;
            case Meddle::Stop: m.StopGraph(); break;
            case Meddle::Update: m.UpdateGraph(); break;
            case Meddle::SendData:
                if (!receiving) m.SendDataToNode(Variant(meddleNode));
                break;
            case Meddle::Load: m.LoadGraphs(); break;
            default: break;
        }
    }
};

// Node ids, links and begin targets all draw from these 13 values, so links often hit a node, ids
// often repeat, and some targets match no node.
int32_t SmallId(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int32_t>(-2, 10); }

int32_t Answer(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int32_t>(-4, 3); }

// The left value is an int while the right is a float or a string of up to 3 bytes, so comparisons
// mix types. Both combine and op can be negative.
nyxConditionPtr Condition(FuzzedDataProvider& in) {
    auto c = std::make_shared<nyxCondition>();
    c->aType = in.ConsumeIntegralInRange<int32_t>(0, 1);
    c->bType = in.ConsumeIntegralInRange<int32_t>(0, 1);
    c->combine = in.ConsumeIntegralInRange<int32_t>(-1, 2);
    c->op = in.ConsumeIntegralInRange<int32_t>(-1, 6);
    c->aVal->SetValue(Variant(in.ConsumeIntegralInRange<int32_t>(-2, 2)));
    if (in.ConsumeBool()) c->bVal->SetValue(Variant(in.ConsumeFloatingPointInRange<float>(-2, 2)));
    else c->bVal->SetValue(Variant(in.ConsumeBytesAsString(3)));
    return c;
}

// Draws 0 to 5 pick a built-in node; 6 and 7 both fall to the default, so scripted nodes get two
// of the eight draws. Id and links are set after the switch, the same way for every kind.
nyxNodePtr Node(FuzzedDataProvider& in) {
    nyxNodePtr n;
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: n = std::make_shared<nyxNode_Start>(); break;
        case 1: {
            auto c = std::make_shared<nyxNode_Cond>();
            for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) c->conditions.push_back(Condition(in));
            n = c;
            break;
        }
        case 2: {
            auto w = std::make_shared<nyxNode_Wait>();
            // Kept short against the 0.05 frame time set in World: the longest wait, 0.1, spans
            // about two frames. Negative times are drawn too.
            w->waitTime = in.ConsumeFloatingPointInRange<float>(-1, 0.1f);
            n = w;
            break;
        }
        case 3: {
            auto d = std::make_shared<nyxNode_Dbg>();
            d->msgLabel = in.ConsumeBytesAsString(4);
            n = d;
            break;
        }
        case 4: {
            auto m = std::make_shared<nyxNode_Msg>();
            m->targetObjType = static_cast<nyxNode_Msg::TargetObjectType>(in.ConsumeIntegralInRange<int32_t>(0, 5));
            // "Fuzz" is the name of the object that each input creates.
            const char* targets[] = {"Fuzz", "Untagged", "nyxCommon.nyxGraphManager", "Missing", ""};
            m->targetObjTypeData = targets[in.ConsumeIntegralInRange<int>(0, 4)];
            m->methodName = in.ConsumeBool() ? "Nothing" : "";
            n = m;
            break;
        }
        case 5: n = std::make_shared<nyxNode_SetVar>(); break;
        default: {
            auto s = std::make_shared<FzStep>();
            s->enterAnswer = Answer(in);
            for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) s->stepAnswers.push_back(Answer(in));
            // One draw in four makes the node meddle; otherwise meddle stays 0, which is None.
            if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
                s->meddle = in.ConsumeIntegralInRange<int32_t>(0, 6);
                s->meddleGraph = in.ConsumeIntegralInRange<int32_t>(0, 3);
                s->meddleNode = SmallId(in);
            }
            n = s;
            break;
        }
    }
    n->id = SmallId(in);
    for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) n->outLinkIds.push_back(SmallId(in));
    return n;
}

// Only the serialized records are put into the graph here; the node list is local and is not
// assigned to it.
nyxGraphPtr Graph(FuzzedDataProvider& in, int index) {
    auto g = std::make_shared<nyxGraph>();
    g->name = "G" + platform::FormatInt(index);
    std::vector<nyxNodePtr> nodes;
    for (int i = in.ConsumeIntegralInRange<int>(0, 10); i > 0; --i) nodes.push_back(Node(in));
    g->data->Serialize(nodes);
    // Now and then a record is damaged after it was written.
    if (!g->data->objData.empty() && in.ConsumeIntegralInRange<int>(0, 7) == 0) {
        // The emptiness test above matters here: on an empty list size() - 1 would wrap round to a
        // huge index.
        auto& rec = g->data->objData[in.ConsumeIntegralInRange<std::size_t>(0, g->data->objData.size() - 1)];
        rec.type = static_cast<nyxSerializedData::FieldDataType>(in.ConsumeIntegralInRange<int32_t>(0, 17));
        // Type and bytes are drawn independently, so a record's length need not suit its type.
        rec.data = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 6));
    }
    return g;
}

// Process-wide setup shared by all inputs. FzStep is registered next to the foundation types
// before any graph holding one is serialized.
struct World {
    World() {
        platform::Log::SetConsole(false);
        auto& r = platform::Registry::Instance();
        registerFoundationTypes(r);
        r.Class<FzStep>("nyxCommon.Fz_Step", "nyxCommon")
            .Field("enterAnswer", &FzStep::enterAnswer)
            .Field("stepAnswers", &FzStep::stepAnswers)
            .Field("meddle", &FzStep::meddle)
            .Field("meddleGraph", &FzStep::meddleGraph)
            .Field("meddleNode", &FzStep::meddleNode);
        platform::EngineConfig config;
        config.frameTime = 0.05;
        engine = std::make_unique<platform::Engine>(config);
        engine->CreateScene("Fuzz", 0);
    }
    std::unique_ptr<platform::Engine> engine;
};

// Built on the first input and then kept, so each run has to take its own object out of the engine
// and reset activeGO before it returns.
World& TheWorld() {
    static World world;
    return world;
}

// Without an active graph there may be no active or waiting node, and a node waiting for data must
// be the active one.
void Check(const nyxGraphManager& m) {
    if (!m.ActiveGraph() && (m.ActiveNode() || m.NodeWaitingForData())) std::abort();
    if (m.NodeWaitingForData() && m.NodeWaitingForData() != m.ActiveNode()) std::abort();
    // 64 enters pass and 65 abort.
    if (entries > kCap) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    FuzzedDataProvider in(data, size);

    platform::SceneObject* object = w.engine->CreateObject("Fuzz");
    auto* m = static_cast<nyxGraphManager*>(object->Attach(std::make_unique<nyxGraphManager>(), false));
    m->maxStepsPerFrame = kCap;
    // The index counts down, so three graphs are named G3, G2, G1 in list order.
    for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) m->graphs.push_back(Graph(in, i));
    if (in.ConsumeBool()) m->graphs.push_back(nullptr);
    // Graphs and step cap are in place before creation finishes, so whatever that runs sees the
    // manager filled.
    w.engine->FinishCreation({object});
    if (in.ConsumeBool()) nyxGraph::activeGO = object;

    // Ends because the operation draw below takes a byte whenever one is left. Once the bytes run
    // out, draws return the low end of their range.
    while (in.remaining_bytes() > 0) {
        nyxGraphPtr g;
        if (!m->graphs.empty()) g = m->graphs[in.ConsumeIntegralInRange<std::size_t>(0, m->graphs.size() - 1)];
        entries = 0;
        switch (in.ConsumeIntegralInRange<int>(0, 6)) {
            case 0: m->BeginGraph(g); break;
            case 1: m->BeginGraphAtNode(g, SmallId(in)); break;
            case 2: w.engine->Step(); break;
            case 3: m->SendDataToNode(Variant(SmallId(in))); break;
            case 4: m->StopGraph(); break;
            case 5: m->UpdateGraph(); break;
            default: m->LoadGraphs(); break;
        }
        Check(*m);
    }
    // Cleared before the object goes, so the static does not point at a destroyed object when the
    // next input runs.
    nyxGraph::activeGO = nullptr;
    w.engine->DestroyNow(object);
    return 0;
}
