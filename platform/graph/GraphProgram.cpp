/*
 * Turns JSON text into a GraphProgram that is ready to run. ReadGraphProgram walks the variables
 * and events and hands each step to ReadStep, which relies on ReadArgs, ReadValue and
 * ReadVariableName to fill one GraphStep. The helpers only signal failure; ReadGraphProgram adds
 * the file and place to make the problem line, then goes on with the next entry. Types and methods
 * are looked up in the Registry here, so they must be registered before a program that calls them
 * is read.
 */
#include "platform/graph/GraphProgram.h"

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"

namespace platform {

namespace {

using Json = nlohmann::json;

std::optional<GraphScope> ScopeOf(std::string_view word) {
    if (word == "application") return GraphScope::Application;
    if (word == "scene") return GraphScope::Scene;
    if (word == "object") return GraphScope::Object;
    return std::nullopt;
}

// "scope.name"; a name without a scope is the object's.
bool ReadVariableName(std::string_view text, GraphScope& scope, std::string& name) {
    // Only the first dot splits: "scene.a.b" is the variable "a.b" of the scene. An unknown scope
    // word fails, so an object variable with a dot in its name has to be written with "object." in
    // front.
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        scope = GraphScope::Object;
        name = text;
        return !name.empty();
    }
    auto s = ScopeOf(text.substr(0, dot));
    if (!s) return false;
    scope = *s;
    name = text.substr(dot + 1);
    return !name.empty();
}

std::optional<Variant> Literal(const Json& j) {
    if (j.is_boolean()) return Variant(j.get<bool>());
    // Tested before is_number, which accepts integers as well: 1 becomes an int32_t and 1.0 a
    // float.
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return Variant(static_cast<int32_t>(v));
    }
    if (j.is_number()) return Variant(j.get<float>());
    if (j.is_string()) return Variant(j.get<std::string>());
    return std::nullopt;
}

bool ReadValue(const Json& j, GraphValue& out) {
    if (j.is_object()) {
        // The object must have exactly one key, so { "arg": 0, "var": "x" } is refused. "arg" runs
        // from 0 to 15; a negative number is not unsigned and ends at the return false below.
        if (j.size() == 1 && j.contains("arg") && j["arg"].is_number_unsigned() && j["arg"].get<uint64_t>() < kMaxArguments) {
            out.source = GraphValue::Source::Argument;
            out.argument = j["arg"].get<std::size_t>();
            return true;
        }
        if (j.size() == 1 && j.contains("var") && j["var"].is_string()) {
            out.source = GraphValue::Source::Variable;
            return ReadVariableName(j["var"].get<std::string>(), out.scope, out.name);
        }
        return false;
    }
    auto v = Literal(j);
    if (!v) return false;
    out.source = GraphValue::Source::Literal;
    out.literal = std::move(*v);
    return true;
}

bool ReadArgs(const Json& step, std::vector<GraphValue>& args) {
    if (!step.contains("args")) return true;
    if (!step["args"].is_array() || step["args"].size() > kMaxArguments) return false;
    for (const Json& a : step["args"]) {
        GraphValue v;
        if (!ReadValue(a, v)) return false;
        args.push_back(std::move(v));
    }
    return true;
}

std::optional<GraphStep> ReadStep(const Json& j, std::string& why) {
    GraphStep s;
    if (!j.is_object()) {
        why = "a step is not an object";
        return std::nullopt;
    }
    // Arguments come first because the method lookup below matches on their number.
    if (!ReadArgs(j, s.args)) {
        why = "bad arguments";
        return std::nullopt;
    }
    // The keys are tried in the order call, set, raise, so a step with both "call" and "set" is a
    // call.
    if (j.contains("call") && j["call"].is_string()) {
        s.kind = GraphStep::Kind::Call;
        s.callName = j["call"].get<std::string>();
        // The last dot splits, so a type name may contain dots: "A.B.Run" is the method "Run" of
        // the type "A.B".
        const std::size_t dot = s.callName.rfind('.');
        if (dot == std::string::npos) {
            why = "\"" + s.callName + "\" names no method";
            return std::nullopt;
        }
        s.type = Registry::Instance().FindAnywhere(std::string_view(s.callName).substr(0, dot));
        if (!s.type) {
            why = "unknown type \"" + s.callName.substr(0, dot) + "\"";
            return std::nullopt;
        }
        s.method = s.type->FindMethod(std::string_view(s.callName).substr(dot + 1), false, s.args.size());
        if (!s.method) {
            why = "no method \"" + s.callName + "\" taking " + std::to_string(s.args.size()) + " arguments";
            return std::nullopt;
        }
        return s;
    }
    if (j.contains("set") && j["set"].is_string()) {
        s.kind = GraphStep::Kind::Set;
        if (!ReadVariableName(j["set"].get<std::string>(), s.scope, s.name) || !j.contains("value") ||
            !ReadValue(j["value"], s.value)) {
            why = "a set needs a variable and a value";
            return std::nullopt;
        }
        return s;
    }
    if (j.contains("raise") && j["raise"].is_string() && !j["raise"].get<std::string>().empty()) {
        s.kind = GraphStep::Kind::Raise;
        s.name = j["raise"].get<std::string>();
        return s;
    }
    why = "not a call, a set or a raise";
    return std::nullopt;
}

}  // namespace

std::optional<GraphProgram> ReadGraphProgram(std::string_view text, std::string_view file,
                                             std::vector<std::string>& problems) {
    const std::string prefix = std::string(file) + ": ";
    // With exceptions turned off, malformed JSON comes back as a discarded value. Valid JSON with
    // an array or a number at the top is turned away by the same test.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back(prefix + "not a graph program");
        return std::nullopt;
    }
    GraphProgram program;
    if (root.contains("variables")) {
        if (!root["variables"].is_object()) {
            problems.push_back(prefix + "variables: not an object");
        } else {
            for (const auto& [name, value] : root["variables"].items()) {
                auto v = Literal(value);
                if (!v) {
                    problems.push_back(prefix + "variables." + name + ": not a number, bool or text");
                    continue;
                }
                program.objectVariables[name] = std::move(*v);
            }
        }
    }
    if (root.contains("events") && root["events"].is_object()) {
        for (const auto& [event, steps] : root["events"].items()) {
            // The entry is made before the steps are checked, so an event whose steps are all bad
            // still has a handler, which does nothing.
            auto& handler = program.handlers[event];
            if (!steps.is_array()) {
                problems.push_back(prefix + "events." + event + ": not a list of steps");
                continue;
            }
            for (std::size_t i = 0; i < steps.size(); ++i) {
                std::string why;
                auto step = ReadStep(steps[i], why);
                if (!step) {
                    // The index is the authored position. If step 0 is left out, step 1 is stored
                    // first in the handler but is still reported as [1].
                    problems.push_back(prefix + "events." + event + "[" + std::to_string(i) + "]: " + why);
                    continue;
                }
                handler.push_back(std::move(*step));
            }
        }
    } else if (root.contains("events")) {
        problems.push_back(prefix + "events: not an object");
    }
    return program;
}

}  // namespace platform
