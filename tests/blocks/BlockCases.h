#pragma once
// One table of block cases, written as data: each row names a block by its
// stored name, gives its fields constant values, and says what a run answers,
// what value it leaves and what it logs. Every block family adds its rows with
// NYX_BLOCK_CASES; the single test BlockCaseTable.Runs plays them all.
//
//   NYX_BLOCK_CASES(Vectors, {
//       {"AddsTwo", "nyxCirqKit.Vector2_Add_nyxBlock",
//        {{"a", Vector2(1, 2)}, {"b", Vector2(3, 4)}}, BlockReturn::OK, Vector2(4, 6)},
//       {"FieldUnset", "nyxCirqKit.Vector2_Add_nyxBlock", {{"a", Vector2(1, 2)}},
//        BlockReturn::Error, {}, Logged::Error("All fields should be set.")},
//   });

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {

// A field's value in a row. A field that points to a value block gets a
// constant holder of the field's own kind (the "any object" holder when the
// field takes any value block); any other field is set directly.
struct CaseField {
    std::string name;
    Variant value;
};

// What a row expects in the log: nothing at warning level or above, or a
// line of the block ("[menu path] in [Obj/Idle/Go]: text") at that level, or
// a plain line that another part (the component, the engine) wrote.
struct Logged {
    LogLevel level = LogLevel::Info;  // Info: no warning and no error
    std::string text;
    bool ofBlock = true;
    static Logged Nothing() { return {}; }
    static Logged Error(std::string t) { return {LogLevel::Error, std::move(t)}; }
    static Logged Warning(std::string t) { return {LogLevel::Warning, std::move(t)}; }
    static Logged PlainError(std::string t) { return {LogLevel::Error, std::move(t), false}; }
};

struct BlockCase {
    std::string name;   // unique within its family's rows
    std::string block;  // stored name, "nyxCirqKit.Class_nyxBlock"
    std::vector<CaseField> fields = {};
    // What the run answers; a block its creation left invalid is not run and
    // counts as Error, as in a running program.
    BlockReturn returns = BlockReturn::OK;
    Variant result = {};  // the value block's value after the run; none: not read
    Logged log = {};
    // Optional hooks, each given the fixture and the block: `before` runs
    // before the program is built (fields, scene objects), `after` checks
    // effects after the run, `ready` runs once the component exists, just
    // before the run (its lists and variables).
    std::function<void(BlockFixture&, nyxBlock&)> before = nullptr;
    std::function<void(BlockFixture&, nyxBlock&)> after = nullptr;
    std::function<void(BlockFixture&, nyxBlock&)> ready = nullptr;
};

struct BlockCaseRow {
    std::string family;
    BlockCase c;
};

void PrintTo(const BlockCaseRow& r, std::ostream* os);

// Every row of every family, in registration order.
std::vector<BlockCaseRow>& AllBlockCases();

struct BlockCaseAdder {
    BlockCaseAdder(const char* family, std::vector<BlockCase> rows);
};

}  // namespace blocktest

#define NYX_BLOCK_CASES_CAT2(a, b) a##b
#define NYX_BLOCK_CASES_CAT(a, b) NYX_BLOCK_CASES_CAT2(a, b)
#define NYX_BLOCK_CASES(Family, ...)                                                          \
    static const ::blocktest::BlockCaseAdder NYX_BLOCK_CASES_CAT(kBlockCases_, __COUNTER__) { \
        #Family, std::vector<::blocktest::BlockCase> __VA_ARGS__                               \
    }
