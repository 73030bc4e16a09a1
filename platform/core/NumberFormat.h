#pragma once
// Number texts by a format rule, in the invariant form: the standard rules
// F (fixed), D (digits), N (number with groups), P (percent), E (exponent),
// G (general) and X (hexadecimal), each with an optional precision ("F1",
// "D3"), and custom patterns of 0, #, "." and "," with literal text around
// them ("000.0", "#,##0.00 kg").

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Variant;

// The value formatted by the rule, or none with the reason. An empty rule
// gives the value's plain text; a value that is not a number ignores the rule.
std::optional<std::string> FormatByRule(const Variant& value, std::string_view rule, std::string& error);

}  // namespace platform
