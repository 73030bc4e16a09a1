#pragma once
// Builds live programs from their readable description and turns content
// sources (scenes and blueprints whose scripted components carry a
// "program") into content files with stored records.
//
// A program is a list of states:
//   [{"state": "Idle", "events": [{"event": "nyxCirqKit.StartEvent", "name": "Start",
//       "blocks": [{"block": "nyxCirqKit.RepeatCountLoop_nyxBlock",
//                   "fields": {"count": 3}, "children": [ ... ]}]}]}]
// A block field takes a block ({"block": ...}) or a literal, which becomes the
// value holder of the field's type (any-value fields infer it from the JSON).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cirq/nyxState.h"

namespace nyxtools {

struct BuildReport {
    std::vector<std::string> errors;
    // Also make the check each block makes when the game creates it, so that
    // a required field left unset is an error. Some blocks reach for the
    // game's services in that check: only for a process of its own (cirqc).
    bool checkRequiredFields = false;
    bool ok() const { return errors.empty(); }
};

// Live states of a program description; problems are added to the report.
std::vector<nyxCirqKit::nyxStatePtr> BuildProgram(const nlohmann::json& program, const std::string& where,
                                                  BuildReport& report);
// The stored form of a program description: [{"name", "data"}] per state.
nlohmann::json CompileProgram(const nlohmann::json& program, const std::string& where, BuildReport& report);
// A content source with every "program" of a scripted component compiled.
nlohmann::json CompileContent(const nlohmann::json& source, const std::string& file, BuildReport& report);

}  // namespace nyxtools
