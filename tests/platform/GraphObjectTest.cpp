/*
 * Feeds small JSON programs to a GraphObject and checks what their events do to a counter
 * component, to variables and to the log. The fixture registers the counter's methods by name and
 * puts counter and graph on one object, since a call step needs a component of its type on the
 * graph's own object. Reading a program reports the steps it can't resolve, while a missing
 * component or an endless loop of events comes to light when an event is raised. Registration must
 * therefore come before loading, and loading before raising.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/graph/GraphObject.h"
#include "tests/support/EngineFixture.h"

using platform::GraphObject;
using platform::GraphScope;
using platform::Variant;

namespace {

// A component whose registered members the graphs call.
class GraphCounter : public platform::Component {
    NYX_CLASS(GraphCounter, platform::Component)
public:
    int32_t total = 0;
    // Keeps the calls in the order they were made, which the total alone can't show, above all
    // after a Reset.
    std::vector<std::string> calls;
    void Add(int32_t n) {
        total += n;
        calls.push_back("Add " + std::to_string(n));
    }
    void Reset() {
        total = 0;
        calls.push_back("Reset");
    }
};

class GraphTest : public testsupport::EngineFixture {
protected:
    // The base set-up goes first because it provides the engine used below. The type and its two
    // methods must be registered before a program is read, or its call steps would be reported as
    // unknown.
    void SetUp() override {
        EngineFixture::SetUp();
        auto& r = platform::Registry::Instance();
        platform::registerPlatformTypes(r);
        r.AddModule("GraphTests", "GraphTests", "");
        r.Class<GraphCounter>("GraphCounter", "GraphTests").Method("Add", &GraphCounter::Add).Method("Reset", &GraphCounter::Reset);
        object = engine->CreateObject("Hall");
        counter = object->AddComponent<GraphCounter>();
        graph = object->AddComponent<GraphObject>();
    }
    // Returns the reader's problems and still installs the program when there are some, so a test
    // can run the steps that were good. If the text yields no program at all, the graph keeps what
    // it had.
    std::vector<std::string> Load(const char* text) {
        std::vector<std::string> problems;
        auto program = platform::ReadGraphProgram(text, "hall.graph.json", problems);
        if (program) graph->SetProgram(std::make_shared<platform::GraphProgram>(std::move(*program)));
        return problems;
    }
    platform::SceneObject* object = nullptr;
    GraphCounter* counter = nullptr;
    GraphObject* graph = nullptr;
};

TEST_F(GraphTest, EventsRunTheirStepsWithArgumentsAndVariables) {
    ASSERT_EQ(Load(R"({
        "variables": { "Step": 5 },
        "events": {
            "CheckVersions": [
                { "call": "GraphCounter.Add", "args": [ { "arg": 0 } ] },
                { "call": "GraphCounter.Add", "args": [ { "var": "object.Step" } ] },
                { "set": "application.InitStage", "value": { "arg": 0 } },
                { "set": "scene.DataVersion", "value": 4 },
                { "set": "Seen", "value": true },
                { "raise": "Next", "args": [ "from CheckVersions" ] } ],
            "Next": [ { "set": "object.Last", "value": { "arg": 0 } }, { "call": "GraphCounter.Reset" } ] } })"),
              std::vector<std::string>{});
    const Variant three(int32_t{3});
    // Argument 0 is 3, giving "Add 3"; object.Step holds the declared 5, giving "Add 5"; the raise
    // of Next then runs Reset. Inside Next, argument 0 is the text passed by that raise and no
    // longer the 3.
    graph->RaiseCustomEvent("CheckVersions", std::span<const Variant>(&three, 1));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Add 3", "Add 5", "Reset"}));
    EXPECT_EQ(graph->GetVariable(GraphScope::Application, "InitStage"), Variant(int32_t{3}));
    EXPECT_EQ(graph->GetVariable(GraphScope::Scene, "DataVersion"), Variant(int32_t{4}));
    // The program sets "Seen" with no scope prefix, and such a name lands in the object scope.
    EXPECT_EQ(graph->GetVariable(GraphScope::Object, "Seen"), Variant(true));
    EXPECT_EQ(graph->GetVariable(GraphScope::Object, "Last").ToText(), "from CheckVersions");

    // The application scope is shared by every graph; the object scope is each one's own.
    GraphObject* other = engine->CreateObject("Other")->AddComponent<GraphObject>();
    EXPECT_EQ(other->GetVariable(GraphScope::Application, "InitStage"), Variant(int32_t{3}));
    EXPECT_TRUE(other->GetVariable(GraphScope::Object, "Seen").IsNone());
    // Raising an event the program doesn't have is harmless: the counter still has its three
    // calls.
    graph->RaiseCustomEvent("NoSuchEvent");
    EXPECT_EQ(counter->calls.size(), 3u);
}

TEST_F(GraphTest, WhatCannotBeResolvedIsReportedAndLeftOut) {
    const auto problems = Load(R"({
        "variables": { "Bad": [1] },
        "events": {
            "Go": [
                { "call": "NoSuchType.Add" },
                { "call": "GraphCounter.Add" },
                { "call": "GraphCounter.Missing" },
                { "set": "galaxy.X", "value": 1 },
                { "jump": "somewhere" },
                { "call": "GraphCounter.Add", "args": [ 1 ] } ] } })");
    // Problems carry the step's index in the source, counting the bad ones. Methods are matched by
    // argument count as well as name, so Go[1] fails although Add exists, and a scope that isn't
    // known, as in galaxy.X, counts as having no variable.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "hall.graph.json: variables.Bad: not a number, bool or text",
                            "hall.graph.json: events.Go[0]: unknown type \"NoSuchType\"",
                            "hall.graph.json: events.Go[1]: no method \"GraphCounter.Add\" taking 0 arguments",
                            "hall.graph.json: events.Go[2]: no method \"GraphCounter.Missing\" taking 0 arguments",
                            "hall.graph.json: events.Go[3]: a set needs a variable and a value",
                            "hall.graph.json: events.Go[4]: not a call, a set or a raise",
                        }));
    graph->RaiseCustomEvent("Go");
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Add 1"}) << "the good step still runs";
    std::vector<std::string> more;
    // Valid JSON whose root is not an object yields no program and a single problem.
    EXPECT_FALSE(platform::ReadGraphProgram("[1, 2]", "x.json", more));
    EXPECT_EQ(more, std::vector<std::string>{"x.json: not a graph program"});
}

TEST_F(GraphTest, ACallWithoutItsComponentAndALoopOfEventsAreLogged) {
    ASSERT_TRUE(Load(R"({ "events": { "Ping": [ { "call": "GraphCounter.Add", "args": [1] }, { "raise": "Ping" } ] } })").empty());
    graph->RaiseCustomEvent("Ping");
    // Ping adds 1 before it raises itself, so the total equals the number of levels that ran: 16,
    // with the next raise refused and logged once.
    EXPECT_EQ(counter->total, GraphObject::kMaxDepth) << "the loop stops at its depth";
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[Graph] Hall: \"Ping\" raised 16 deep; not run."));

    platform::SceneObject* bare = engine->CreateObject("Bare");
    GraphObject* lone = bare->AddComponent<GraphObject>();
    std::vector<std::string> problems;
    // Reading succeeds because GraphCounter is a registered type; that Bare has no such component
    // shows when the step runs.
    lone->SetProgram(std::make_shared<platform::GraphProgram>(
        *platform::ReadGraphProgram(R"({ "events": { "Go": [ { "call": "GraphCounter.Reset" } ] } })", "b.json", problems)));
    lone->RaiseCustomEvent("Go");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[Graph] Bare: no component for \"GraphCounter.Reset\"."));
}

TEST_F(GraphTest, SceneVariablesGoWithTheirScene) {
    graph->SetVariable(GraphScope::Scene, "ServerMessageId", Variant(int32_t{9}));
    EXPECT_EQ(graph->GetVariable(GraphScope::Scene, "ServerMessageId"), Variant(int32_t{9}));
    platform::Scene& next = engine->CreateScene("Next", 1);
    GraphObject* there = engine->CreateObject("There", &next)->AddComponent<GraphObject>();
    EXPECT_TRUE(there->GetVariable(GraphScope::Scene, "ServerMessageId").IsNone());
    // The variable belonged to the unloaded scene. It must neither pass to the scene that remains
    // nor show up there, so the second graph still reads none.
    engine->UnloadScene(*scene);
    EXPECT_TRUE(there->GetVariable(GraphScope::Scene, "ServerMessageId").IsNone());
}

}  // namespace
