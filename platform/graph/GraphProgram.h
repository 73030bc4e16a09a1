#pragma once
// The second graph package in its least form: a program authored as a
// content file, whose handlers run when a custom event of that name is
// raised on the graph object. A handler is a list of steps: call a
// registered method of a component on the object, set a graph variable of
// the application, scene or object scope, or raise another custom event.
// Names are resolved once, when the program is read.
//
//   { "variables": { "Count": 0 },
//     "events": { "DoInitialize": [
//         { "call": "CharacterData.InitializeSaveFile" },
//         { "set": "application.InitStage", "value": 1 },
//         { "raise": "Started", "args": [ { "arg": 0 }, { "var": "object.Count" } ] } ] } }

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"

namespace platform {

struct MethodInfo;
class TypeInfo;

enum class GraphScope { Application, Scene, Object };

// A step passes at most this many arguments; an event's arguments are
// numbered below it.
inline constexpr std::size_t kMaxArguments = 16;

// A value a step uses: a literal, an argument of the event, or a variable.
struct GraphValue {
    enum class Source { Literal, Argument, Variable };
    Source source = Source::Literal;
    Variant literal;
    std::size_t argument = 0;
    GraphScope scope = GraphScope::Object;
    std::string name;
};

struct GraphStep {
    enum class Kind { Call, Set, Raise };
    Kind kind = Kind::Call;
    // Call: the component type and its method, found once.
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    std::string callName;  // "Type.Method", for the log
    // Set: the variable; Raise: the event.
    GraphScope scope = GraphScope::Object;
    std::string name;
    GraphValue value;
    std::vector<GraphValue> args;
};

struct GraphProgram {
    std::map<std::string, Variant, std::less<>> objectVariables;  // their starting values
    std::map<std::string, std::vector<GraphStep>, std::less<>> handlers;
};

// Reads a program; what cannot be read or resolved (an unknown type or
// method, a bad step) is reported as "file: place: what" and left out. None
// only when the text is not a program at all.
std::optional<GraphProgram> ReadGraphProgram(std::string_view text, std::string_view file,
                                             std::vector<std::string>& problems);

}  // namespace platform
