// Node graphs: graphs rebuilt from their records, walks through links,
// Continue, WaitingForData and Stop, nodes that meddle with their own walk,
// cycles, and the built-in nodes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxDataProviderInterface.h"
#include "foundation/nyxGraph.h"
#include "foundation/nyxGraphManager.h"
#include "foundation/nyxGraphNodes.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace nyxCommon;
using platform::LogLevel;
using platform::Variant;
using Bytes = std::vector<uint8_t>;
using FDT = nyxSerializedData::FieldDataType;

// Enter answers enterAnswer; FrameStep answers stepAnswers in turn, the last
// one repeating. Both answer lists go through the record.
class GtStep : public nyxNode {
    NYX_CLASS(GtStep, nyxNode)
public:
    int32_t enterAnswer = 0;
    // The list must hold at least one answer, because FrameStep subtracts one from its size to
    // find the last index.
    std::vector<int32_t> stepAnswers{-3};
    int entered = 0;
    int stepped = 0;
    std::vector<Variant> received;
    // Runs inside Enter, before the answer; tests meddle with the walk here.
    static inline std::function<void(GtStep&)> onEnter;

    std::string PrettyName() const override { return "Step"; }
    int32_t Enter() override {
        ++entered;
        // The hook runs after the counter goes up and before enterAnswer is read, so an entry is
        // counted even when the hook throws or ends the walk.
        if (onEnter) onEnter(*this);
        return enterAnswer;
    }
    int32_t FrameStep() override {
        // The index is the smaller of the call count and the last position. With answers
        // {WaitingForData, 0}, calls one, two and three read indexes 0, 1 and 1. An empty list
        // would wrap size() - 1 to a huge number and the read would leave the vector.
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(stepped), stepAnswers.size() - 1);
        ++stepped;
        return stepAnswers[i];
    }
    void ReceiveData(const Variant& data) override { received.push_back(data); }
    // Both pointers are followed unchecked, so this works only on a node rebuilt inside a graph
    // that a manager has loaded, not on the nodes that the helpers below return.
    nyxGraphManager& manager() const { return *owningGraph->owningGraphManager; }
};

class GtProvider : public platform::Component, public nyxDataProviderInterface {
    NYX_CLASS(GtProvider, platform::Component)
public:
    // The same answer goes out whatever path is asked for; lastPath is what shows that the path
    // arrived intact.
    Variant answer = Variant(int32_t{5});
    std::vector<std::string> lastPath;
    Variant lastSet;
    Variant DataProvider_GetValue(const std::vector<std::string>& nfo) override {
        lastPath = nfo;
        return answer;
    }
    void DataProvider_SetValue(const std::vector<std::string>& nfo, const Variant& value) override {
        lastPath = nfo;
        lastSet = value;
    }
    void DataProvider_Callback(const std::vector<std::string>&) override {}
};

// Keeps the argument of each Ping in order of arrival, so tests can count deliveries and tell a
// message with a value from one that carries none.
class GtReceiver : public platform::Component {
    NYX_CLASS(GtReceiver, platform::Component)
public:
    std::vector<Variant> got;
    void Ping(Variant v) { got.push_back(std::move(v)); }
};

Bytes I32(int32_t v) {
    // The cast to unsigned keeps the shifts and narrowing well defined for negative numbers. The
    // lowest byte comes first: 1 becomes 01 00 00 00, and -1 becomes four FF bytes.
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

std::shared_ptr<nyxNode_Start> Start(int32_t id, std::vector<int32_t> links = {1}) {
    auto n = std::make_shared<nyxNode_Start>();
    n->id = id;
    n->outLinkIds = std::move(links);
    return n;
}

// By default the single link is open (-1). Link numbers index the links list, so an enter answer
// of 0 with links {2} leads to the node whose id is 2.
std::shared_ptr<GtStep> Step(int32_t id, int32_t enter, std::vector<int32_t> links = {-1},
                             std::vector<int32_t> stepAnswers = {-3}) {
    auto n = std::make_shared<GtStep>();
    n->id = id;
    n->enterAnswer = enter;
    n->outLinkIds = std::move(links);
    n->stepAnswers = std::move(stepAnswers);
    return n;
}

// A graph whose nodes exist only as its record, as authored data does.
nyxGraphPtr Graph(std::string name, const std::vector<nyxNodePtr>& nodes) {
    auto g = std::make_shared<nyxGraph>();
    g->name = std::move(name);
    g->id = UniqueID::Create();
    // Only the record stays in the graph; the nodes passed in are templates. Counters and live
    // links have to be read from the rebuilt nodes, which StepNode fetches.
    g->data->Serialize(nodes);
    return g;
}

class GraphTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& r = platform::Registry::Instance();
        registerFoundationTypes(r);
        // These two registered fields are what the record carries for a step. The counters and
        // received data are left unregistered, so a rebuilt node starts with them at zero and
        // empty.
        r.Class<GtStep>("nyxCommon.Gt_Step", "nyxCommon")
            .Field("enterAnswer", &GtStep::enterAnswer)
            .Field("stepAnswers", &GtStep::stepAnswers);
        r.Class<GtProvider>("nyxCommon.Gt_Provider", "nyxCommon");
        r.Class<GtReceiver>("nyxCommon.Gt_Receiver", "nyxCommon").Receiver("Ping", &GtReceiver::Ping);
        // The hook and activeGO are static and outlive a test, so both are reset here and again in
        // TearDown.
        GtStep::onEnter = nullptr;
        nyxGraph::activeGO = nullptr;
    }
    void TearDown() override {
        // Hooks capture locals of the test body by reference, and those are gone by now; the hook
        // is dropped before the engine is torn down.
        GtStep::onEnter = nullptr;
        nyxGraph::activeGO = nullptr;
        EngineFixture::TearDown();
    }

    // A manager created the way a scene creates it: fields first, then OnCreated.
    nyxGraphManager* Manager(std::vector<nyxGraphPtr> graphs, std::vector<nyxMetaDataPtr> meta = {}) {
        platform::SceneObject* o = engine->CreateObject("Graphs");
        auto* m = static_cast<nyxGraphManager*>(o->Attach(std::make_unique<nyxGraphManager>(), false));
        // The lists must be filled before FinishCreation, since start-up reads the graphs' records
        // and takes over the metadata. Anything a test wants loaded that way has to be passed in
        // here.
        m->graphs = std::move(graphs);
        m->metaData = std::move(meta);
        engine->FinishCreation({o});
        return m;
    }
    // Gives null when the id is unknown or the node is of another type, and callers follow the
    // result unchecked. The raw pointer stays good only while the graph keeps its node list.
    static GtStep* StepNode(const nyxGraphPtr& g, int32_t id) { return dynamic_cast<GtStep*>(g->GetNodeById(id).get()); }
    // A finished walk must leave all three empty; a leftover waiting node would still count as a
    // walk in progress.
    static bool Idle(const nyxGraphManager& m) { return !m.ActiveGraph() && !m.ActiveNode() && !m.NodeWaitingForData(); }
    GtProvider* Provider(const std::string& objectName = "Provider") {
        return engine->CreateObject(objectName)->AddComponent<GtProvider>();
    }
    // The reference names its target by object name and registered component name, so a provider
    // object of that name must exist when the value is read. The nfo list is the path the provider
    // receives.
    static nyxDataObjectPtr ProviderRef(const std::string& objectName = "Provider") {
        auto d = std::make_shared<nyxDataObject>();
        d->dataProviderName = "Test";
        d->targetObjTypeData = objectName;
        d->componentName = "nyxCommon.Gt_Provider";
        d->nfo = {"scope", "name"};
        return d;
    }
};

TEST_F(GraphTest, LinkedNodesRunWithinOneCall) {
    // Start leads to node 1, whose answer 0 picks link 0 and so node 2; node 2's answer 0 picks an
    // open link and ends the walk. No frame is run, so all of it happens inside BeginGraph.
    auto g = Graph("G", {Start(0), Step(1, 0, {2}), Step(2, 0, {-1})});
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    EXPECT_EQ(StepNode(g, 1)->entered, 1);
    EXPECT_EQ(StepNode(g, 2)->entered, 1);
    EXPECT_TRUE(Idle(*m));
}

// Answers that end the walk at once.
TEST_F(GraphTest, StopOpenAndMissingLinksEndTheWalk) {
    struct Case {
        const char* what;
        int32_t answer;
        std::vector<int32_t> links;
    };
    const std::vector<Case> cases = {
        {"Stop", nyxNode::Stop, {2}},
        {"link number equal to the link count", 1, {2}},
        {"open link", 0, {-1}},
        {"link to an id no node has", 0, {7}},
        {"no links at all", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Node 2 answers Continue on purpose: had the walk wrongly reached it, the walk would
        // still be active and the Idle check would fail as well as the entry count.
        auto g = Graph("G", {Start(0), Step(1, c.answer, c.links), Step(2, nyxNode::Continue)});
        nyxGraphManager* m = Manager({g});
        m->BeginGraph(g);
        EXPECT_EQ(StepNode(g, 1)->entered, 1);
        EXPECT_EQ(StepNode(g, 2)->entered, 0);
        EXPECT_TRUE(Idle(*m));
    }
}

TEST_F(GraphTest, WaitingForDataHoldsUntilTheNodeAnswersOtherwise) {
    // Node 1 waits on entry, waits again on its first frame step, and answers 0 on the second,
    // which follows link 0 to node 2.
    auto g = Graph("G", {Start(0), Step(1, nyxNode::WaitingForData, {2}, {nyxNode::WaitingForData, 0}),
                         Step(2, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    GtStep* a = StepNode(g, 1);
    EXPECT_EQ(m->NodeWaitingForData().get(), a);

    m->SendDataToNode(Variant(int32_t{5}));
    ASSERT_EQ(a->received.size(), 1u);
    EXPECT_EQ(a->received[0], Variant(int32_t{5}));
    EXPECT_EQ(m->NodeWaitingForData().get(), a);  // data alone does not move the walk
    EXPECT_EQ(a->stepped, 0);

    Frames(1);
    EXPECT_EQ(a->stepped, 1);
    EXPECT_EQ(m->NodeWaitingForData().get(), a);
    // Leaving node 1 and entering node 2 happen in the same frame. Node 2 answers Continue, so it
    // is active without being the node that waits for data.
    Frames(1);
    EXPECT_EQ(StepNode(g, 2)->entered, 1);
    EXPECT_EQ(m->ActiveNode().get(), StepNode(g, 2));
    EXPECT_FALSE(m->NodeWaitingForData());
}

TEST_F(GraphTest, ContinueAndOtherNegativeAnswersStay) {
    // The value -4 stands for a negative answer without a special meaning here; it has to hold the
    // walk just as Continue does, and must not be used as a link number.
    for (int32_t answer : {nyxNode::Continue, -4}) {
        SCOPED_TRACE(answer);
        auto g = Graph("G", {Start(0), Step(1, answer, {-1}, {answer})});
        nyxGraphManager* m = Manager({g});
        m->BeginGraph(g);
        GtStep* a = StepNode(g, 1);
        EXPECT_EQ(m->ActiveNode().get(), a);
        EXPECT_FALSE(m->NodeWaitingForData());
        Frames(3);
        EXPECT_EQ(a->stepped, 3);  // asked once per frame
        // A direct call asks the active node once more, on top of the three calls made by the
        // frames, which gives 4.
        m->UpdateGraph();
        EXPECT_EQ(a->stepped, 4);
        m->StopGraph();
        EXPECT_TRUE(Idle(*m));
        Frames(1);
        EXPECT_EQ(a->stepped, 4);
    }
}

TEST_F(GraphTest, LookUpsByNameIdentAndId) {
    auto one = Graph("One", {Start(0), Step(1, nyxNode::Continue)});
    one->customIdent = "first";
    auto two = Graph("Two", {Start(0)});
    two->customIdent = "second";
    // The null entry in the middle checks that loading and every lookup below step over gaps in
    // the list.
    nyxGraphManager* m = Manager({one, nullptr, two});
    EXPECT_EQ(m->GetGraphByName("Two"), two);
    EXPECT_FALSE(m->GetGraphByName(""));
    EXPECT_FALSE(m->GetGraphByName("Three"));
    EXPECT_EQ(m->GetGraphByIdent("first"), one);
    EXPECT_FALSE(m->GetGraphByIdent(""));
    // The id is passed as a copy, so the match has to be made on its value and not on the pointer.
    EXPECT_EQ(m->GetGraph(two->id->Copy()), two);
    EXPECT_FALSE(m->GetGraph(UniqueID::Empty()));
    EXPECT_FALSE(m->GetGraph(nullptr));
    // Open links are stored as -1, so this id must not lead to any node.
    EXPECT_FALSE(one->GetNodeById(-1));
    EXPECT_FALSE(one->GetNodeById(9));
    EXPECT_EQ(one->GetNodeById(1)->id, 1);
    EXPECT_EQ(one->ToString(), "One");
}

TEST_F(GraphTest, WhereAWalkBegins) {
    // The first Start in list order is used, not the first node: the list opens with step 3, then
    // Start 0 leads to 3 and Start 5 to 4. Reaching 3 shows that Start 0 was taken.
    auto twoStarts = Graph("Two starts", {Step(3, nyxNode::Continue), Start(0, {3}), Start(5, {4}),
                                          Step(4, nyxNode::Continue)});
    auto noStart = Graph("No start", {Step(1, nyxNode::Continue)});
    nyxGraphManager* m = Manager({twoStarts, noStart});

    EXPECT_EQ(twoStarts->startNode()->id, 0);
    m->BeginGraph(twoStarts);
    EXPECT_EQ(m->ActiveNode()->id, 3);

    // The walk of the first graph is still active here. Beginning a graph that has no Start ends
    // that walk and puts nothing in its place.
    m->BeginGraph(noStart);
    EXPECT_TRUE(Idle(*m));
    m->BeginGraph(nullptr);
    EXPECT_TRUE(Idle(*m));

    // Beginning at a node needs no Start, which is why this works on the graph that BeginGraph
    // could not walk.
    m->BeginGraphAtNode(noStart, 1);
    EXPECT_EQ(m->ActiveGraph(), noStart);
    EXPECT_EQ(m->ActiveNode()->id, 1);
    // An unknown id also ends the running walk; it does not leave the old one in place.
    m->BeginGraphAtNode(twoStarts, 42);
    EXPECT_TRUE(Idle(*m));
}

TEST_F(GraphTest, MetaDataAtThreeLevels) {
    auto entry = [](std::string name, Variant v) {
        auto e = std::make_shared<nyxMetaData>();
        e->name = std::move(name);
        e->SetValue(v);
        return e;
    };
    auto node = Step(1, nyxNode::Continue);
    node->metaData = {entry("n", Variant(int32_t{3}))};
    auto g = std::make_shared<nyxGraph>();
    // The null entry must be skipped while the graph takes over its metadata.
    g->metaData = {entry("g", Variant("text")), nullptr};
    g->data->Serialize(std::vector<nyxNodePtr>{Start(0), node});
    auto first = entry("a", Variant(int32_t{1}));
    nyxGraphManager* m = Manager({g}, {first, entry("a", Variant(int32_t{2})), entry("b", Variant(true))});

    // Loading empties the authored lists, so later reads and writes have to go through the
    // metadata methods and not through these fields.
    EXPECT_TRUE(m->metaData.empty());
    EXPECT_TRUE(g->metaData.empty());
    EXPECT_EQ(m->GetMetaData("a"), first);  // the entries themselves, the first of a name
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The metadata name a is used twice; the first entry is kept."));
    EXPECT_EQ(m->GetMetaDataValue("b"), Variant(true));
    EXPECT_TRUE(m->GetMetaDataValue("zz").IsNone());
    // Setting a name that does not exist yet adds an entry, at manager level here and at node
    // level further down.
    m->SetMetaDataValue("c", Variant(2.5f));
    EXPECT_EQ(m->GetMetaDataValue("c"), Variant(2.5f));

    EXPECT_EQ(g->GetMetaDataValue("g"), Variant("text"));
    EXPECT_EQ(g->owningGraphManager, m);
    nyxNodePtr live = g->GetNodeById(1);
    EXPECT_EQ(live->owningGraph, g.get());
    EXPECT_TRUE(live->metaData.empty());
    EXPECT_EQ(live->GetMetaDataValue("n"), Variant(int32_t{3}));
    live->SetMetaDataValue("new", Variant(int32_t{8}));
    // The recorded entry comes first and the one added at run time follows it.
    ASSERT_EQ(live->AllMetaDataList().size(), 2u);
    EXPECT_EQ(live->AllMetaDataList()[1]->name, "new");
    EXPECT_FALSE(live->GetMetaData("missing"));
}

TEST_F(GraphTest, NodesAreBuiltOnceAndALaterLoadFindsItsOwnStart) {
    auto g = Graph("G", {Start(0), Step(1, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g});
    EXPECT_FALSE(g->data);  // read, emptied and released at start-up
    nyxNode* before = g->nodes()[0].get();
    // Loading again without a new record must leave the nodes alone. Rebuilding them would leave a
    // running walk and any held pointers on the old nodes, so the test compares addresses and not
    // just the count.
    m->LoadGraphs();
    g->Deserialize();
    ASSERT_EQ(g->nodes().size(), 2u);
    EXPECT_EQ(g->nodes()[0].get(), before);

    // A new record without a Start node: the old start must not survive it.
    g->data = std::make_shared<nyxSerializedData>();
    g->data->Serialize(std::vector<nyxNodePtr>{Step(1, nyxNode::Continue)});
    g->Deserialize();
    EXPECT_FALSE(g->startNode());
    m->BeginGraph(g);
    EXPECT_TRUE(Idle(*m));

    auto broken = std::make_shared<nyxGraph>();
    // No manager owns this graph, so the call to nodes() is what triggers the read. A record that
    // names a type but has no index lists is reported and gives an empty list.
    broken->data->objTypes = {"nyxCommon.nyxNode_Start"};  // index lists missing
    EXPECT_TRUE(broken->nodes().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed to Deserialize node data."));
}

TEST_F(GraphTest, AuthoredGraphStoresItsLinks) {
    auto g = std::make_shared<nyxGraph>();
    g->OnCreated();
    EXPECT_FALSE(g->id->IsEmpty());
    ASSERT_EQ(g->nodes().size(), 1u);
    nyxNodePtr start = g->nodes()[0];
    EXPECT_EQ(start->GetType().fullName, "nyxCommon.nyxNode_Start");
    EXPECT_EQ(start->__rect, platform::Rect(50, 100, 50, 40));
    ASSERT_EQ(start->outLinks.size(), 1u);
    // Serialize turns live links into ids, so both nodes need theirs first: the link to the step
    // with id 1 is stored as outLinkIds {1}.
    start->id = 0;
    auto step = Step(1, nyxNode::Continue);
    // Links are weak pointers and do not keep their target alive; the node list is what owns the
    // step.
    g->nodes().push_back(step);
    start->outLinks[0] = step;
    g->Serialize();
    EXPECT_EQ(start->outLinkIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(g->data->objTypes, (std::vector<std::string>{"nyxCommon.nyxNode_Start", "nyxCommon.Gt_Step"}));

    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    EXPECT_EQ(StepNode(g, 1)->entered, 1);
    EXPECT_NE(StepNode(g, 1), step.get());  // rebuilt from the record
}

// A node that begins or stops a walk from inside its own step: its answer
// belonged to the walk it ended and must not move the new one.
TEST_F(GraphTest, NodesThatBeginOrStopTheirOwnWalk) {
    auto other = Graph("Other", {Start(0), Step(1, nyxNode::WaitingForData)});
    // Node 1 answers 0, which would lead to node 2 if its walk were still running. Node 2's entry
    // count therefore shows whether an outdated answer was followed.
    auto g = Graph("G", {Start(0), Step(1, 0, {2}), Step(2, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g, other});

    GtStep::onEnter = [&](GtStep& n) {
        // The hook runs for steps of all graphs, and both graphs have a step with id 1, so the
        // check has to compare the graph as well as the id.
        if (n.owningGraph == g.get() && n.id == 1) n.manager().StopGraph();
    };
    m->BeginGraph(g);
    EXPECT_TRUE(Idle(*m));
    EXPECT_EQ(StepNode(g, 2)->entered, 0);

    GtStep::onEnter = [&](GtStep& n) {
        if (n.owningGraph == g.get() && n.id == 1) n.manager().BeginGraph(other);
    };
    m->BeginGraph(g);
    EXPECT_EQ(m->ActiveGraph(), other);
    // The step in the new walk has only an open link. If the old answer 0 were applied to it, the
    // walk would end and no node would be waiting.
    EXPECT_EQ(m->NodeWaitingForData().get(), StepNode(other, 1));
    EXPECT_EQ(StepNode(g, 2)->entered, 0);

    // Asking for a frame step from inside a step does nothing.
    GtStep::onEnter = [&](GtStep& n) { n.manager().UpdateGraph(); };
    m->BeginGraph(g);
    EXPECT_EQ(m->ActiveNode().get(), StepNode(g, 2));
    // The hook asked for a frame step inside the Enter of both nodes, yet node 2 was not stepped,
    // because the request is ignored while a step is in progress.
    EXPECT_EQ(StepNode(g, 2)->stepped, 0);
}

TEST_F(GraphTest, ANodeThatKeepsRestartingItsGraphCannotHangOrNest) {
    auto g = Graph("Loop", {Start(0), Step(1, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g});
    // The step asks for a fresh walk on each entry. Were BeginGraph to enter nodes from inside the
    // hook, the calls would nest until the stack ran out; the request has to be carried out after
    // Enter returns.
    GtStep::onEnter = [&](GtStep& n) { n.manager().BeginGraph(g); };
    m->BeginGraph(g);
    // Each round enters Start and the step: the cap ends the frame's share.
    EXPECT_EQ(StepNode(g, 1)->entered, nyxGraphManager::kMaxStepsPerFrame / 2);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    // Reaching the cap only pauses the walk, so it has to be stopped by hand before the manager is
    // idle.
    m->StopGraph();
    EXPECT_TRUE(Idle(*m));
}

TEST_F(GraphTest, ACycleWithoutAWaitGoesOnNextFrame) {
    auto g = Graph("Cycle", {Start(0), Step(1, 0, {2}), Step(2, 0, {1})});
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    auto entries = [&] { return StepNode(g, 1)->entered + StepNode(g, 2)->entered; };
    // The added one is the Start node, which counts towards the cap too. With a cap of 100000 the
    // two steps share 99999 entries in the first call.
    EXPECT_EQ(entries() + 1, nyxGraphManager::kMaxStepsPerFrame);
    EXPECT_EQ(m->ActiveGraph(), g);
    const std::string warning = "The graph Cycle entered 100000 nodes in one frame without a pause; it goes on next frame.";
    EXPECT_TRUE(log->Contains(LogLevel::Warning, warning));
    Frames(1);
    // The next frame gets a full new share: 99999 + 100000 step entries plus the one Start make
    // 200000.
    EXPECT_EQ(entries() + 1, 2 * nyxGraphManager::kMaxStepsPerFrame);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);  // once per walk
    m->StopGraph();
    EXPECT_TRUE(Idle(*m));
}

TEST_F(GraphTest, LongChainsWalkWithoutDeepeningTheStack) {
    std::vector<nyxNodePtr> nodes{Start(0)};
    // Together with Start this makes 20001 entries, below the cap of 100000, so the chain must
    // finish in one call. Long enough to strain a walk that called itself once per node.
    const int32_t n = 20000;
    for (int32_t i = 1; i <= n; ++i) nodes.push_back(Step(i, 0, {i < n ? i + 1 : -1}));
    auto g = Graph("Long", nodes);
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    EXPECT_EQ(StepNode(g, n)->entered, 1);
    EXPECT_TRUE(Idle(*m));
}

TEST_F(GraphTest, AFailingNodeEndsTheWalk) {
    auto g = Graph("G", {Start(0), Step(1, 0, {2}), Step(2, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g});
    // The exception must not leave BeginGraph: it is caught there and logged, and the walk ends
    // without using the node's answer.
    GtStep::onEnter = [](GtStep& n) {
        if (n.id == 1) throw std::runtime_error("node failed");
    };
    m->BeginGraph(g);
    EXPECT_TRUE(Idle(*m));
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "node failed"));
    EXPECT_EQ(StepNode(g, 2)->entered, 0);
}

TEST_F(GraphTest, GraphReadFromARecordWrittenByHand) {
    auto g = std::make_shared<nyxGraph>();
    nyxSerializedData& d = *g->data;
    d.objTypes = {"nyxCommon.nyxNode_Start", "nyxCommon.nyxNode_Wait"};
    // These two lists cut objData into objects by first entry and count: the Start owns entries 0
    // and 1, the Wait owns entries 2 to 4. The two objects hold their fields in different orders,
    // so reading goes by field name.
    d.objDataIdx = {0, 2};
    d.objDataCnt = {2, 3};
    // The bytes of an array field are an index into arrayDataNfo, whose pairs give first element
    // and count in arrayData. The Start's index 0 finds {0, 1}, one link with id 1; the Wait's
    // index 1 finds {1, 0}, an empty list.
    d.objData = {{FDT::Array, "outLinkIds", I32(0)}, {FDT::Int, "id", I32(0)},
                 {FDT::Float, "waitTime", {0x00, 0x00, 0x20, 0x40}},  // 2.5
                 {FDT::Int, "id", I32(1)},
                 {FDT::Array, "outLinkIds", I32(1)}};
    d.arrayData = {{FDT::Int, "0", I32(1)}};
    d.arrayDataNfo = {{0, 1}, {1, 0}};
    // Asking for the start node reads the record even though no manager has loaded the graph.
    nyxNodePtr start = g->startNode();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->id, 0);
    auto* wait = dynamic_cast<nyxNode_Wait*>(start->outLinks.at(0).lock().get());
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->id, 1);
    EXPECT_EQ(wait->waitTime, 2.5f);
    EXPECT_TRUE(wait->outLinks.empty());
    // The record does not mention this field, so it keeps the default from construction.
    EXPECT_TRUE(wait->showComment);
    EXPECT_FALSE(log->Count(LogLevel::Error));
}

// ---- built-in nodes ----

TEST_F(GraphTest, StartWithAnOpenLinkEndsAtOnce) {
    for (auto links : {std::vector<int32_t>{-1}, std::vector<int32_t>{}}) {
        auto g = Graph("G", {Start(0, links)});
        nyxGraphManager* m = Manager({g});
        // Start answers 0 as long as it has a link, even an open one, and Stop when it has none.
        // The walk ends either way.
        EXPECT_EQ(g->startNode()->Enter(), links.empty() ? nyxNode::Stop : 0);
        m->BeginGraph(g);
        EXPECT_TRUE(Idle(*m));
    }
}

TEST_F(GraphTest, ConditionNodeFollowsTheChainedResult) {
    // With operands from data objects that are not set up, both are none:
    // op 0 (equal) is then true and op 1 (not equal) false.
    auto cond = [](int32_t op, int32_t combine) {
        // A condition's combine joins it to the result so far, 0 as AND and 1 as OR. For (0,0),
        // (1,1) that is true, then OR false, which stays true and reaches node 2; for (0,1), (1,0)
        // it is true, then AND false, which reaches node 3.
        auto c = std::make_shared<nyxCondition>();
        c->op = op;
        c->combine = combine;
        return c;
    };
    auto literal = std::make_shared<nyxCondition>();
    // Type 0 on both sides compares the values stored in the condition instead of reading data
    // objects. The right side is brought to the left side's integer type, so 5.7 becomes 5.
    literal->aType = 0;
    literal->bType = 0;
    literal->aVal->SetValue(Variant(int32_t{5}));
    literal->bVal->SetValue(Variant(5.7f));
    struct Case {
        const char* what;
        std::vector<nyxConditionPtr> conditions;
        int32_t expected;  // id of the node reached
    };
    const std::vector<Case> cases = {
        {"no conditions", {}, 2},
        {"true", {cond(0, 0)}, 2},
        {"false", {cond(1, 0)}, 3},
        {"true AND, false OR", {cond(0, 0), cond(1, 1)}, 2},
        {"true OR, false AND", {cond(0, 1), cond(1, 0)}, 3},
        {"literal 5 equals 5.7 truncated", {literal}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = std::make_shared<nyxNode_Cond>();
        node->id = 1;
        node->conditions = c.conditions;
        // Link 0 is taken when the result is true and link 1 when it is false.
        node->outLinkIds = {2, 3};
        auto g = Graph("G", {Start(0), node, Step(2, nyxNode::Continue), Step(3, nyxNode::Continue)});
        nyxGraphManager* m = Manager({g});
        m->BeginGraph(g);
        ASSERT_TRUE(m->ActiveNode());
        EXPECT_EQ(m->ActiveNode()->id, c.expected);
    }
    EXPECT_EQ(nyxNode_Cond().InitOutlinkCount(), 2);
}

TEST_F(GraphTest, WaitNodeLastsItsTimeAndAtLeastOneFrame) {
    // A quarter second has an exact binary form, so four frames add up to exactly 1.0 and the
    // frame counts below do not depend on rounding.
    engine->SetFrameTime(0.25);
    for (float waitTime : {1.0f, 0.0f}) {
        SCOPED_TRACE(waitTime);
        auto wait = std::make_shared<nyxNode_Wait>();
        wait->id = 1;
        wait->waitTime = waitTime;
        wait->outLinkIds = {2};
        auto g = Graph("G", {Start(0), wait, Step(2, nyxNode::Continue)});
        nyxGraphManager* m = Manager({g});
        m->BeginGraph(g);
        EXPECT_EQ(m->ActiveNode()->id, 1);
        // A wait of 1.0 still holds after three frames (0.75) and ends on the fourth. A wait of 0
        // holds through BeginGraph and ends on the first frame.
        const int frames = waitTime > 0 ? 3 : 0;
        Frames(frames);
        EXPECT_EQ(m->ActiveNode()->id, 1);
        Frames(1);
        EXPECT_EQ(m->ActiveNode()->id, 2);
    }
}

TEST_F(GraphTest, DebugNodeLogsItsLabelAndValue) {
    Provider();
    auto plain = std::make_shared<nyxNode_Dbg>();
    plain->id = 1;
    plain->msgLabel = "Hello";
    plain->outLinkIds = {2};
    auto valued = std::make_shared<nyxNode_Dbg>();
    valued->id = 2;
    valued->msgLabel = "Value: ";
    valued->val = ProviderRef();
    auto g = Graph("G", {Start(0), plain, valued});
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    EXPECT_EQ(log->Messages(LogLevel::Info), (std::vector<std::string>{"Hello", "Value: 5"}));
    EXPECT_TRUE(Idle(*m));  // the second node has no out links: Stop

    nyxNode_Dbg copy;
    // The copy gets its own data object with the same path, so editing one node leaves the other
    // alone. The id is not copied and stays at -1, since two nodes of a graph must not share one.
    valued->CopyTo(copy);
    EXPECT_EQ(copy.msgLabel, "Value: ");
    ASSERT_TRUE(copy.val);
    EXPECT_NE(copy.val, valued->val);
    EXPECT_EQ(copy.val->nfo, valued->val->nfo);
    EXPECT_EQ(copy.id, -1);
}

TEST_F(GraphTest, MessageNodeFindsItsTarget) {
    using Kind = nyxNode_Msg::TargetObjectType;
    GtProvider* provider = Provider();
    provider->answer = Variant("payload");
    platform::SceneObject* target = engine->CreateObject("Target");
    auto* receiver = target->AddComponent<GtReceiver>();
    auto msg = [](int32_t id, Kind kind, std::string data, std::vector<int32_t> links) {
        auto n = std::make_shared<nyxNode_Msg>();
        n->id = id;
        n->targetObjType = kind;
        n->targetObjTypeData = std::move(data);
        n->methodName = "Ping";
        n->outLinkIds = std::move(links);
        return n;
    };
    auto byName = msg(1, Kind::Name, "Target", {2});
    byName->val = ProviderRef();
    auto g = Graph("G", {Start(0), byName, msg(2, Kind::Type, "nyxCommon.Gt_Receiver", {3}), msg(3, Kind::Self, "", {})});
    nyxGraphManager* m = Manager({g});
    // Self means the object that owns the manager, so the receiver is added there. Two objects now
    // carry this component, yet the search by type in node 2 delivers to Target alone.
    auto* selfReceiver = m->owner()->AddComponent<GtReceiver>();
    m->BeginGraph(g);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[0], Variant("payload"));
    // The message found by type has no value set, and the receiver is still called, with none as
    // its argument.
    EXPECT_TRUE(receiver->got[1].IsNone());
    EXPECT_EQ(selfReceiver->got.size(), 1u);
    EXPECT_TRUE(Idle(*m));  // node 3's link 0 is open
    EXPECT_FALSE(log->Count(LogLevel::Error));

    struct Miss {
        Kind kind;
        const char* data;
        const char* message;
    };
    for (const Miss& c : {Miss{Kind::Active, "thing", "[Message]: Could not find object Active :: thing"},
                          Miss{Kind::Type, "No.Such", "[Message]: Could not find object Type :: No.Such"},
                          Miss{Kind::Name, "Nobody", "[Message]: Could not find object Name :: Nobody"}}) {
        SCOPED_TRACE(c.message);
        // Clearing the log ties the expected message to this case and not to an earlier one.
        log->Clear();
        auto missing = Graph("G", {Start(0), msg(1, c.kind, c.data, {2}), Step(2, nyxNode::Continue)});
        nyxGraphManager* mm = Manager({missing});
        mm->BeginGraph(missing);
        EXPECT_TRUE(log->Contains(LogLevel::Error, c.message));
        EXPECT_TRUE(Idle(*mm));
        EXPECT_EQ(StepNode(missing, 2)->entered, 0);
    }

    // Active finds the object the host set.
    nyxGraph::activeGO = target;
    auto active = Graph("G", {Start(0), msg(1, Kind::Active, "", {})});
    Manager({active})->BeginGraph(active);
    // Two messages came from the first graph and this is the third.
    EXPECT_EQ(receiver->got.size(), 3u);

    // An object without a receiver of that name is reported.
    log->Clear();
    engine->CreateObject("Deaf");
    auto deaf = Graph("G", {Start(0), msg(1, Kind::Name, "Deaf", {})});
    Manager({deaf})->BeginGraph(deaf);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The message Ping has no receiver on Deaf."));
}

TEST_F(GraphTest, SetValueNodeWritesThroughTheProvider) {
    GtProvider* provider = Provider();
    auto set = std::make_shared<nyxNode_SetVar>();
    // Called by hand because the node is put straight into a record; the two checks after it show
    // what it sets up.
    set->OnAddedToGraph();
    EXPECT_EQ(set->value->name, "value");
    EXPECT_EQ(set->__rect.width, 120.0f);
    set->id = 1;
    set->targetData = ProviderRef();
    // The 7 goes into the record with the node, so the write below also shows that a stored value
    // survives the rebuild.
    set->value->SetValue(Variant(int32_t{7}));
    set->outLinkIds = {2};
    auto g = Graph("G", {Start(0), set, Step(2, nyxNode::Continue)});
    nyxGraphManager* m = Manager({g});
    m->BeginGraph(g);
    EXPECT_EQ(provider->lastSet, Variant(int32_t{7}));
    EXPECT_EQ(provider->lastPath, (std::vector<std::string>{"scope", "name"}));
    EXPECT_EQ(m->ActiveNode()->id, 2);
}

}  // namespace
