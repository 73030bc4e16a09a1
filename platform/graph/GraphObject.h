#pragma once
// A scene object's graph: runs its program's handler when a custom event of
// that name is raised on it, with the event's arguments. Graph variables of
// the application and scene scopes live in the engine's GraphVariables
// service; those of the object scope in the graph object itself.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Variant.h"
#include "platform/graph/GraphProgram.h"

namespace platform {

class GraphVariables : public EngineService {
public:
    Variant Get(GraphScope scope, std::string_view name, const Scene* scene) const;
    void Set(GraphScope scope, std::string_view name, Variant value, const Scene* scene);
    void SceneUnloaded(Scene& scene) override { scenes_.erase(&scene); }

private:
    using Table = std::map<std::string, Variant, std::less<>>;
    Table application_;
    std::map<const Scene*, Table> scenes_;
};

class GraphObject : public Component {
    NYX_CLASS(GraphObject, Component)
public:
    // The program this object runs; its object variables start from it.
    void SetProgram(std::shared_ptr<const GraphProgram> program);
    const GraphProgram* program() const { return program_.get(); }

    // Runs the handler of the event, if the program has one. A handler that
    // raises events in turn may do so 16 deep; past that the event is
    // refused and logged, so a loop of events cannot overflow the stack.
    void RaiseCustomEvent(std::string_view name, std::span<const Variant> args = {});

    Variant GetVariable(GraphScope scope, std::string_view name) const;
    void SetVariable(GraphScope scope, std::string_view name, Variant value);

    static constexpr int kMaxDepth = 16;

private:
    Variant Evaluate(const GraphValue& value, std::span<const Variant> args) const;
    void RunCall(const GraphStep& step, std::span<const Variant> args);
    GraphVariables& Shared() const;

    std::shared_ptr<const GraphProgram> program_;
    std::map<std::string, Variant, std::less<>> objectVariables_;
    int depth_ = 0;
};


}  // namespace platform
