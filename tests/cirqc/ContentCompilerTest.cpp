// The content compiler over a source folder: bad program descriptions are
// errors with their place, said once, and nothing is written; an output
// folder that is or lies inside the sources is refused; deep nesting is
// refused without running out of stack.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockTypes.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Registry.h"
#include "tests/support/EngineFixture.h"
#include "tools/ContentCompiler.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;

// Where every program of these tests sits in its file.
const std::string kProgram = "p.json: blueprint.components[0].fields.program";
// Must stay below kProgram: constants at this level are initialized in the order they stand in the
// file. The path matches what WithBlocks builds, one state at [0] with one event at [0].
const std::string kBlocks = kProgram + "[0].events[0].blocks";

// The argument is pasted in as JSON, not quoted or escaped, so it must be a complete JSON value.
// The component is the only one, which makes its place components[0].
std::string Blueprint(const std::string& program) {
    return R"({"name": "P", "components": [{"type": "nyxCirqKit.nyxCirq", "fields": {"program": )" + program +
           "}}]}";
}

// One state "S" with one start event holding the given blocks.
std::string WithBlocks(const std::string& blocks) {
    return R"([{"state": "S", "events": [{"event": "nyxCirqKit.StartEvent", "name": "Go", "blocks": [)" + blocks +
           "]}]}]";
}

// Starts from the innermost block and wraps it once per level, so the result holds levels + 1
// blocks: Nested(255) is 256 blocks deep. Using a loop keeps the test itself from needing deep
// recursion to build 20,000 levels.
std::string Nested(int levels) {
    std::string s = R"({"block": "nyxCirqKit.Debug_nyxBlock", "fields": {"label": "deep"}})";
    for (int i = 0; i < levels; ++i) {
        s = R"({"block": "nyxCirqKit.IfCondition_nyxBlock", "fields": {"val": true}, "children": [)" + s + "]}";
    }
    return s;
}

// Every test works in its own temporary folder, with the sources in src and the output beside it
// in out, so that an ordinary compile never writes into its sources.
class ContentCompilerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Programs name their blocks by text, so the types are registered before anything is
        // compiled.
        nyxCirqKit::registerBlockTypes(platform::Registry::Instance());
        // The test's name is part of the path, so different tests can run at the same time without
        // sharing files.
        root = fs::temp_directory_path() /
               ("nyx-cirqc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run may have left its folder behind, and an old out/p.json would make the
        // checks for "no file written" fail.
        fs::remove_all(root);
        fs::create_directories(root / "src");
    }
    void TearDown() override {
        // Removes a symbolic link itself and does not follow it, so the link to src made by one of
        // the tests does no harm here.
        fs::remove_all(root);
        EngineFixture::TearDown();
    }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the compiler opens it. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Compiles the source folder into `out`; the messages, one per line, with
    // the source folder's path taken off so they read as "p.json: ...".
    int Compile(const fs::path& out, std::vector<std::string>& lines, bool check = false) {
        std::ostringstream err;
        // The tests below expect 0 for success, 1 for errors in the content and 2 for a refused
        // output folder.
        const int status = nyxtools::CompileFolder({root / "src", out, check}, err);
        std::istringstream in(err.str());
        const std::string prefix = (root / "src").string() + "/";
        for (std::string line; std::getline(in, line);) {
            // Takes off every occurrence on the line, not just the first. It ends because each
            // pass makes the line shorter.
            for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
            // Lines are added to what the vector already holds, so a caller that compares the
            // whole list must pass an empty one.
            lines.push_back(line);
        }
        return status;
    }

    fs::path root;
};

// Each was dropped, accepted or said twice (once in the log) in library words;
// now it is one error at its place, exit status 1, and no file is written.
TEST_F(ContentCompilerTest, FaultyDescriptionsAreOneErrorAtTheirPlace) {
    struct Case {
        const char* what;
        // Only the program array; Blueprint wraps it, which gives every error path its common
        // beginning.
        std::string program;
        std::string error;
    };
    // A path leads to the innermost value at fault: text in a number held by another block ends in
    // fields.toValue.fields.value. A missing field has no place of its own, so it is reported at
    // its block, [0]. For a repeated state name the path is that of the later state, [2], and the
    // message points back to the first at [0].
    const std::vector<Case> cases = {
        {"value block as a statement", WithBlocks(R"({"block": "nyxCirqKit.Int_Value", "fields": {"value": 3}})"),
         kBlocks + "[0].block: nyxCirqKit.Int_Value gives a value: it fills a field of a block and cannot stand as "
                   "a statement"},
        {"condition as a statement", WithBlocks(R"({"block": "nyxCirqKit.IsEqualComparison_nyxBlock"})"),
         kBlocks + "[0].block: nyxCirqKit.IsEqualComparison_nyxBlock gives a value: it fills a field of a block and "
                   "cannot stand as a statement"},
        {"statement in a value field",
         WithBlocks(R"({"block": "nyxCirqKit.IfCondition_nyxBlock", "fields": {"val": {"block": "nyxCirqKit.Debug_nyxBlock"}}})"),
         kBlocks + "[0].fields.val.block: nyxCirqKit.Debug_nyxBlock is a statement and cannot fill a field"},
        {"children under a block without",
         WithBlocks(R"({"block": "nyxCirqKit.Debug_nyxBlock", "children": [{"block": "nyxCirqKit.Debug_nyxBlock"}]})"),
         kBlocks + "[0].children: nyxCirqKit.Debug_nyxBlock takes no children"},
        {"text for a number field",
         WithBlocks(R"({"block": "nyxCirqKit.RepeatCountLoop_nyxBlock", "fields": {"count": "three"}})"),
         kBlocks + "[0].fields.count: expected an integer"},
        {"list for a number field",
         WithBlocks(R"({"block": "nyxCirqKit.RepeatCountLoop_nyxBlock", "fields": {"count": [1, 2]}})"),
         kBlocks + "[0].fields.count: expected an integer"},
        {"text for a holder's number",
         WithBlocks(R"({"block": "nyxCirqKit.SetLocalVar_nyxBlock", "fields": {"varName": "v",
                        "toValue": {"block": "nyxCirqKit.Int_Value", "fields": {"value": "x"}}}})"),
         kBlocks + "[0].fields.toValue.fields.value: expected an integer"},
        {"missing required field", WithBlocks(R"({"block": "nyxCirqKit.RepeatCountLoop_nyxBlock"})"),
         kBlocks + "[0]: nyxCirqKit.RepeatCountLoop_nyxBlock: All variables must be set."},
        {"empty state name", R"([{"state": "", "events": []}])",
         kProgram + "[0].state: expected a name, not an empty text"},
        {"duplicate state name", R"([{"state": "S"}, {"state": "T"}, {"state": "S"}])",
         kProgram + "[2].state: the name S is already used by the state at [0]"},
        {"events not a list", R"([{"state": "S", "events": {"event": "nyxCirqKit.StartEvent"}}])",
         kProgram + "[0].events: expected an array of events"},
        {"text for a flag", WithBlocks(R"({"block": "nyxCirqKit.Debug_nyxBlock", "active": "yes"})"),
         kBlocks + "[0].active: expected true or false"},
        {"number for an event name",
         R"([{"state": "S", "events": [{"event": "nyxCirqKit.StartEvent", "name": 5}]}])",
         kProgram + "[0].events[0].name: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->Clear();
        // Each row overwrites the same p.json, so the folder never holds more than the one faulty
        // file.
        Write(root / "src/p.json", Blueprint(c.program));
        std::vector<std::string> lines;
        EXPECT_EQ(Compile(root / "out", lines), 1);
        // Comparing the full list means that one fault may not bring further messages with it.
        EXPECT_EQ(lines, std::vector<std::string>{c.error});
        // Not said a second time through the log (the compiler prints it).
        for (const auto& m : log->Messages(LogLevel::Error)) EXPECT_EQ(m.find("p.json"), std::string::npos) << m;
        EXPECT_FALSE(fs::exists(root / "out/p.json"));
    }

    // The same places filled rightly compile.
    Write(root / "src/p.json", Blueprint(WithBlocks(R"({"block": "nyxCirqKit.IfCondition_nyxBlock",
        "fields": {"val": {"block": "nyxCirqKit.IsEqualComparison_nyxBlock", "fields": {"var1": 1, "var2": 1}}},
        "children": [{"block": "nyxCirqKit.RepeatCountLoop_nyxBlock", "fields": {"count": 3},
                      "children": [{"block": "nyxCirqKit.Debug_nyxBlock", "fields": {"label": "x"}}]}]})")));
    // The good program has to come after the loop: it leaves out/p.json behind, and the rows above
    // check that this file does not exist.
    std::vector<std::string> lines;
    EXPECT_EQ(Compile(root / "out", lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(root / "out/p.json"));
    EXPECT_EQ(Compile(root / "out", lines, true), 0);
}

// Compiling into the sources replaced the readable programs, and compiling
// into a folder below them compiled the output again on the next run.
TEST_F(ContentCompilerTest, AnOutputFolderThatIsOrLiesInsideTheSourcesIsRefused) {
    // Kept so that the file can be compared byte for byte after each refused run.
    const std::string source = Blueprint(WithBlocks(R"({"block": "nyxCirqKit.Debug_nyxBlock"})"));
    Write(root / "src/p.json", source);
    // With a link, a folder can be the source folder while its path shares no text with it, so
    // comparing path strings would not be enough.
    fs::create_directory_symlink(root / "src", root / "link");
    const fs::path src = root / "src";
    struct Case {
        fs::path out;
        std::string says;
    };
    // The last row names folders that do not exist yet: link leads to src, so the output would
    // land in src/deeper/compiled. The check has to follow the part that exists and keep the rest
    // of the path.
    const std::vector<Case> cases = {
        {src, " is the source folder"},
        {src / ".", " is the source folder"},
        {root / "src/../src", " is the source folder"},
        {root / "link", " is the source folder"},
        {src / "compiled", " lies inside the source folder " + src.string()},
        {root / "link/deeper/compiled", " lies inside the source folder " + src.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.string());
        // The refusal must hold in check mode too, with the same status and message.
        for (bool check : {false, true}) {
            std::ostringstream err;
            // Called directly and not through Compile, which would cut the source path out of the
            // very message compared here.
            EXPECT_EQ(nyxtools::CompileFolder({src, c.out, check}, err), 2);
            EXPECT_EQ(err.str(), "cirqc: the output folder " + c.out.string() + c.says + "; give a folder outside it\n");
        }
        EXPECT_EQ(Read(src / "p.json"), source);
        EXPECT_FALSE(fs::exists(src / "compiled"));
        // Walks everything below src and expects p.json alone. This also catches a folder such as
        // deeper that was created before the refusal.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(src), fs::recursive_directory_iterator()), 1);
    }
}

// 20,000 levels crashed the compiler; JSON is refused past its stated depth,
// and blocks past the depth the game runs.
TEST_F(ContentCompilerTest, DeepNestingIsRefusedAtAStatedDepth) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const std::string deepBlocks = kBlocks + std::string("[0]");
    // A nested block adds two JSON levels, its object and its children list. 300 blocks make about
    // 600 levels, below the JSON limit of 1000, so the block limit answers; 20,000 blocks go far
    // past 1000 and are refused as JSON first. An empty error stands for the block message, which
    // the loop puts together.
    const std::vector<Case> cases = {
        {"20,000 nested blocks", Blueprint(WithBlocks(Nested(20000))),
         "p.json: values are nested more than 1000 levels deep; deeper content is refused"},
        {"20,000 nested lists", std::string(20000, '[') + std::string(20000, ']'),
         "p.json: values are nested more than 1000 levels deep; deeper content is refused"},
        {"300 nested blocks", Blueprint(WithBlocks(Nested(300))), ""},
    };
    // The path starts at the outermost block, the first level, and each of the 256 steps goes one
    // deeper. It ends at block 257, the first one past the limit.
    std::string at256 = deepBlocks;
    for (int i = 0; i < 256; ++i) at256 += ".children[0]";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(root / "src/p.json", c.text);
        std::vector<std::string> lines;
        EXPECT_EQ(Compile(root / "out", lines), 1);
        const std::string expected =
            c.error.empty() ? at256 + ": blocks are nested more than 256 levels deep; deeper blocks are refused" : c.error;
        // Nested(300) has 301 blocks, but only the first one too deep is reported, not those below
        // it.
        EXPECT_EQ(lines, std::vector<std::string>{expected});
    }
    // The deepest the game runs compiles.
    Write(root / "src/p.json", Blueprint(WithBlocks(Nested(255))));
    // 255 wrappers and the innermost block make exactly 256 levels, the last depth accepted.
    std::vector<std::string> lines;
    EXPECT_EQ(Compile(root / "out", lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{});
}

}  // namespace
