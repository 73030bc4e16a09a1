// Number texts by format rule: the standard rules with and without precision,
// custom patterns, and the rules that cannot be used.
#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"
#include "platform/core/Variant.h"

namespace {

using platform::Variant;

// The value is a Variant so one table can mix floats, ints and text, and its held type decides the
// outcome: "D3" accepts int32_t 7, while "D2" refuses the float 1.5.
struct RuleCase {
    Variant value;
    const char* rule;
    const char* text;  // null: the rule fails
};

TEST(NumberFormatTest, RulesGiveTheirTexts) {
    // 1234567.891f with "N2" ends in ".00" because the float is first cut to seven digits,
    // 1234568, and only then padded to two decimals.
    const RuleCase cases[] = {
        {123.456f, "F1", "123.5"},     {2.5f, "F0", "3"},          {-2.5f, "F0", "-3"},
        {int32_t{7}, "D3", "007"},     {int32_t{-7}, "D3", "-007"}, {1234567.891f, "N2", "1,234,568.00"},
        {0.1234f, "P1", "12.3 %"},     {1234.5f, "E2", "1.23E+003"}, {int32_t{255}, "X4", "00FF"},
        {int32_t{42}, "G", "42"},      {0.5f, "", "0.5"},           {3.14159f, "0.00", "3.14"},
        {1234.5f, "#,##0.0 kg", "1,234.5 kg"}, {int32_t{5}, "000", "005"}, {0.25f, "0%", "25%"},
        {Variant("text"), "F2", "text"}, {1.5f, "D2", nullptr},      {1.0f, "{0}", nullptr},
        {1.0f, "Q", nullptr},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " of " + c.value.ToText());
        std::string error;
        const auto out = platform::FormatByRule(c.value, c.rule, error);
        // A refused rule has to give an empty result and also put a message in error.
        if (!c.text) {
            EXPECT_FALSE(out);
            EXPECT_FALSE(error.empty());
        } else {
            // Stops the test before an empty result is dereferenced, and prints the formatter's
            // own message.
            ASSERT_TRUE(out) << error;
            EXPECT_EQ(*out, c.text);
        }
    }
}

}  // namespace
