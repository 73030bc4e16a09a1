/*
 * Checks how nyxInlineValue fills {name} placeholders in a text from a list of named sources.
 * SetUp gives a probe component on the object Dialogue an answer per path, and the sources point
 * at those paths, so ParseText goes from placeholder to source by name and from source to provider
 * by path. Filled text is searched again, which lets one answer contain another placeholder and
 * makes a limit necessary for a source that contains itself. The log shows which failures are
 * reported and which pass silently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/nyxInlineValue.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/foundation/DataProviderProbe.h"
#include "tests/support/EngineFixture.h"

namespace foundationtest {
namespace {

using nyxCommon::nyxInlineValue;
using nyxCommon::nyxInlineValuePtr;
using platform::LogLevel;
using platform::Variant;

// Begins with the closing bracket because the tests put the opening text and the missing name in
// front of it.
const char* const kNotFound = "] was not found in the list of defined inline value sources.";

class InlineValueTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbes();
        provider = engine->CreateObject("Dialogue", scene)->AddComponent<ProbeProvider>();
        provider->Answer({"player"}, std::string("Ann"));
        provider->Answer({"count"}, int32_t{3});
        provider->Answer({"town"}, std::string("Fenwick"));
        provider->Answer({"greeting"}, std::string("Hi {player}"));
        provider->Answer({"loop"}, std::string("x{loop}"));
        sources = {Source("player"), Source("count"), Source("town"), Source("greeting"), Source("loop")};
    }

    static nyxInlineValuePtr Source(const std::string& name, const std::string& path = "") {
        auto v = std::make_shared<nyxInlineValue>();
        v->SetName(name);
        // Without a path the source reads the answer stored under its own name; a separate path
        // lets two sources share a name and still give different texts.
        v->valueDataProvider = ProbeRef("Dialogue", {path.empty() ? name : path});
        return v;
    }

    ProbeProvider* provider = nullptr;
    std::vector<nyxInlineValuePtr> sources;
};

TEST_F(InlineValueTest, ParseTextFillsPlaceholders) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"no placeholders", "no placeholders"},
        {"Hello {player}, welcome", "Hello Ann, welcome"},
        {"{player} of {town}", "Ann of Fenwick"},
        {"{player}{player}", "AnnAnn"},
        {"You have {count} coins", "You have  coins"},  // not a text: filled with nothing
        {"{greeting}!", "Hi Ann!"},                     // a filled text is searched again
        {"a { player} b", "a { player} b"},             // a blank: no placeholder
        {"{player} and { x} and {town}", "Ann and { x} and {town}"},  // the rest stays unfilled
        {"open { without close", "open { without close"},
        {"{player} then {", "Ann then {"},
        {"} {player}", "} Ann"},
        {"{}", "-error-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nyxInlineValue::ParseText(c.text, sources), c.expected);
    }
}

TEST_F(InlineValueTest, MissingSourceBecomesErrorText) {
    EXPECT_EQ(nyxInlineValue::ParseText("Hi {nobody}.", sources), "Hi -error-.");
    // Comparing the whole list also proves that the missing name is reported once and nothing else
    // is.
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"Inline Value named [nobody" + std::string(kNotFound)});
    log->Clear();
    // Names compare exactly, letter case counts.
    EXPECT_EQ(nyxInlineValue::GetValueFrom("Player", sources), "-error-");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Inline Value named [Player" + std::string(kNotFound)));
    EXPECT_EQ(nyxInlineValue::ParseText("{player}", {}), "-error-");
}

TEST_F(InlineValueTest, FirstSourceOfTheNameWins) {
    // The null entry must be skipped, and the first "who" reads town, so the result is Fenwick and
    // not Ann.
    std::vector<nyxInlineValuePtr> list{nullptr, Source("who", "town"), Source("who", "player")};
    EXPECT_EQ(nyxInlineValue::GetValueFrom("who", list), "Fenwick");

    // A source whose reference is not set up gives the empty text, silently.
    auto unset = std::make_shared<nyxInlineValue>();
    unset->SetName("who");
    list.insert(list.begin(), unset);
    EXPECT_EQ(nyxInlineValue::ParseText("[{who}]", list), "[]");
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(InlineValueTest, SelfFillingSourceStops) {
    const std::string out = nyxInlineValue::ParseText("{loop}", sources);
    // Each replacement turns {loop} into x{loop}, so n replacements leave n letters and one
    // unfilled placeholder. The provider is asked once per replacement, which the last check
    // counts.
    EXPECT_EQ(out, std::string(nyxInlineValue::kMaxReplacements, 'x') + "{loop}");
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_EQ(provider->gets.size(), static_cast<std::size_t>(nyxInlineValue::kMaxReplacements));
}

TEST_F(InlineValueTest, NameIsStoredBare) {
    nyxInlineValue v;
    // Braces and blanks are removed wherever they stand, inside the name too; a name made of
    // braces alone ends up empty.
    v.SetName("  { player name } ");
    EXPECT_EQ(v.name(), "playername");
    v.SetName("{{}}");
    EXPECT_EQ(v.name(), "");

    // Stored data writes the property by name.
    ASSERT_TRUE(platform::Registry::SetField(v, "name", Variant(std::string(" {gold} "))));
    // Writing through the registry has to strip the name just as SetName does, or a stored name
    // with braces would not match its placeholder.
    EXPECT_EQ(v._name, "gold");
    EXPECT_EQ(platform::Registry::GetField(v, "name"), Variant(std::string("gold")));
}

}  // namespace
}  // namespace foundationtest
