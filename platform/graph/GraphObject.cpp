/*
 * Runs the steps of a graph program against one scene object. An event name picks a handler, and
 * RaiseCustomEvent walks its steps in order, turning GraphValues into Variants through Evaluate
 * before a call, a set or a nested raise uses them. A variable that was never set reads as an
 * empty Variant instead of failing. Application and scene variables go through one engine service
 * and are shared between graph objects, while object variables stay in the instance.
 */
#include "platform/graph/GraphObject.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

Variant GraphVariables::Get(GraphScope scope, std::string_view name, const Scene* scene) const {
    const Table* table = &application_;
    if (scope == GraphScope::Scene) {
        auto it = scenes_.find(scene);
        // Reading a scene that has no table leaves the map as it was; only Set creates one.
        if (it == scenes_.end()) return Variant();
        table = &it->second;
    }
    auto it = table->find(name);
    return it == table->end() ? Variant() : it->second;
}

void GraphVariables::Set(GraphScope scope, std::string_view name, Variant value, const Scene* scene) {
    Table& table = scope == GraphScope::Scene ? scenes_[scene] : application_;
    auto it = table.find(name);
    if (it == table.end()) {
        table.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void GraphObject::SetProgram(std::shared_ptr<const GraphProgram> program) {
    program_ = std::move(program);
    // Setting even the same program again puts its variables back to their starting values; a null
    // program leaves none.
    objectVariables_.clear();
    if (program_) objectVariables_ = program_->objectVariables;
}

GraphVariables& GraphObject::Shared() const {
    Engine* engine = Engine::Current();
    // The service is added the first time a graph touches a shared variable, so there must be a
    // current engine by then.
    GraphVariables* vars = engine->GetService<GraphVariables>();
    return vars ? *vars : engine->AddService<GraphVariables>();
}

Variant GraphObject::GetVariable(GraphScope scope, std::string_view name) const {
    if (scope == GraphScope::Object) {
        auto it = objectVariables_.find(name);
        return it == objectVariables_.end() ? Variant() : it->second;
    }
    return Shared().Get(scope, name, gameObject().scene());
}

void GraphObject::SetVariable(GraphScope scope, std::string_view name, Variant value) {
    if (scope == GraphScope::Object) {
        auto it = objectVariables_.find(name);
        if (it == objectVariables_.end()) {
            objectVariables_.emplace(std::string(name), std::move(value));
        } else {
            it->second = std::move(value);
        }
        return;
    }
    Shared().Set(scope, name, std::move(value), gameObject().scene());
}

Variant GraphObject::Evaluate(const GraphValue& value, std::span<const Variant> args) const {
    switch (value.source) {
        case GraphValue::Source::Literal: return value.literal;
        // A handler may use argument 2 when the raise passed only one; the value is then empty.
        case GraphValue::Source::Argument: return value.argument < args.size() ? args[value.argument] : Variant();
        case GraphValue::Source::Variable: return GetVariable(value.scope, value.name);
    }
    return Variant();
}

void GraphObject::RunCall(const GraphStep& step, std::span<const Variant> args) {
    Component* target = gameObject().GetComponent(*step.type);
    if (!target) {
        Log::Error("[Graph] " + gameObject().name() + ": no component for \"" + step.callName + "\".", this);
        return;
    }
    std::array<Variant, kMaxArguments> values;
    // ReadArgs limits a step to kMaxArguments values, which keeps this index inside the array.
    for (std::size_t i = 0; i < step.args.size(); ++i) values[i] = Evaluate(step.args[i], args);
    step.method->invoke(target, std::span<const Variant>(values.data(), step.args.size()));
}

void GraphObject::RaiseCustomEvent(std::string_view name, std::span<const Variant> args) {
    if (!program_) return;
    auto it = program_->handlers.find(name);
    if (it == program_->handlers.end()) return;
    // Counts the handlers of this object now running, including those re-entered through a called
    // method. Sixteen may nest, entering with depth_ 0 to 15.
    if (depth_ >= kMaxDepth) {
        Log::Error("[Graph] " + gameObject().name() + ": \"" + std::string(name) + "\" raised " +
                       std::to_string(kMaxDepth) + " deep; not run.",
                   this);
        return;
    }
    // The program stays alive while its handler runs, even if a step replaces it.
    const std::shared_ptr<const GraphProgram> running = program_;
    ++depth_;
    // If a step replaces the program, this loop finishes the old handler, while nested raises look
    // in the new one.
    for (const GraphStep& step : it->second) {
        switch (step.kind) {
            case GraphStep::Kind::Call: RunCall(step, args); break;
            case GraphStep::Kind::Set: SetVariable(step.scope, step.name, Evaluate(step.value, args)); break;
            case GraphStep::Kind::Raise: {
                std::array<Variant, kMaxArguments> values;
                for (std::size_t i = 0; i < step.args.size(); ++i) values[i] = Evaluate(step.args[i], args);
                RaiseCustomEvent(step.name, std::span<const Variant>(values.data(), step.args.size()));
                break;
            }
        }
    }
    --depth_;
}

}  // namespace platform
