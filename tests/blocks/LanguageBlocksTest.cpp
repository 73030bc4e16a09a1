// The language block switching the active language from a running program,
// and its stored picker value.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "blocks/LanguageBlocks.h"
#include "foundation/Callbacks.h"
#include "foundation/Languages.h"
#include "platform/core/NumberText.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

namespace fs = std::filesystem;
using nyxCommon::Languages;

class LanguageBlockTest : public BlockFixture {
protected:
    // The base fixture is set up first and torn down last, so it is in place for all of the work
    // done here.
    void SetUp() override {
        BlockFixture::SetUp();
        root = fs::temp_directory_path() / ("nyx-langblock-" + platform::FormatInt(static_cast<long>(::getpid())));
        fs::remove_all(root);
        fs::create_directories(root / "languages" / "French");
        // Each stream is a temporary, destroyed at the end of its statement, so the file is
        // flushed and closed before Languages is given the folder.
        std::ofstream(root / "languages" / "languages.json") << R"({"languages": ["French"], "nextStringId": 2})";
        std::ofstream(root / "languages" / "strings.json") << R"({"strings": [{"id": 1, "str": "Quit"}]})";
        std::ofstream(root / "languages" / "French" / "strings.json") << R"({"strings": [{"id": 1, "str": "Quitter"}]})";
        // Languages is shared by the whole process, so state from an earlier test is dropped
        // before the new folder is set, and TearDown drops it again.
        Languages::ResetForTests();
        Languages::SetContentFolder(root.string());
    }
    void TearDown() override {
        Languages::ResetForTests();
        Languages::SetContentFolder("");
        fs::remove_all(root);
        BlockFixture::TearDown();
    }
    fs::path root;
};

TEST_F(LanguageBlockTest, SwitchesTheActiveLanguageAndTellsListeners) {
    int told = 0;
    // The callback holds told by reference, so no language change may happen after the test body
    // returns.
    Languages::Instance().RegisterLanguageChangeListener(nyxCommon::BasicCallback(nullptr, "count", [&] { ++told; }));
    auto* toFrench = Add<SetLang_nyxBlock>();
    toFrench->lang->name = "French";
    auto* after = Rec("after");
    Build({toFrench, after});

    Go();
    EXPECT_EQ(Languages::Instance().ActiveLanguage(), "French");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(runs, (std::vector<std::string>{"after"})) << "the chain goes on after the switch";
}

TEST_F(LanguageBlockTest, AnEmptyOrUnknownNameLeavesTheChainRunning) {
    // Starting from French makes the switch by the first block visible. The second block then has
    // to fail without undoing it or stopping the chain.
    Languages::Instance().SetActiveLanguage("French");
    auto* toDefault = Add<SetLang_nyxBlock>();  // a fresh picker names the default table
    auto* toNowhere = Add<SetLang_nyxBlock>();
    toNowhere->lang->name = "Klingon";
    Build({toDefault, toNowhere, Rec("after")});

    Go();
    EXPECT_EQ(Languages::Instance().ActiveLanguage(), "") << "the default table, kept when the unknown name fails";
    EXPECT_EQ(runs, (std::vector<std::string>{"after"}));
}

TEST(LangNameData, TextFormAndCopy) {
    LangNameData d;
    EXPECT_EQ(d.ToString(), "Default");
    d.name = "French";
    EXPECT_EQ(d.ToString(), "French");
    auto c = d.Copy();
    // Copy must return a new object; otherwise blocks could end up sharing one picker value.
    ASSERT_NE(c.get(), &d);
    EXPECT_EQ(c->name, "French");
    // Both temporary blocks live until the comparison is done, so equal pointers could only mean a
    // shared object and not reused memory.
    EXPECT_NE(SetLang_nyxBlock().lang, SetLang_nyxBlock().lang) << "each block owns its own picker value";
}

}  // namespace
}  // namespace blocktest
