#pragma once
// The one number-text pair of the system. Everything that turns a number into
// text or back goes through here, in the invariant (C) form, whatever the
// machine's locale: so a saved text reads back the same everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// General float form with at most seven significant digits: "1", "0.5",
// "1.234568", "1E+07", "1E-05", "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float v);
// The same rules with fifteen significant digits, for doubles.
std::string FormatDouble(double v);
std::string FormatInt(int64_t v);
// Fixed number of decimals, "," between thousands, "." before decimals,
// halves rounded away from zero: FormatFixed(1234.5, 2, true) is "1,234.50".
std::string FormatFixed(double v, int decimals, bool groupThousands);

// Integer text: optional white space, an optional sign, decimal digits,
// optional white space. Nothing else; out of the 32-bit range fails.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Float text: optional white space, optional sign, digits with optional ","
// group separators, optional "." and fraction, optional exponent, optional
// white space; also "NaN", "Infinity", "-Infinity" (and "+Infinity").
// No hexadecimal forms, no other spellings of the special values.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True" or "False" in any letter case, surrounding white space ignored.
std::optional<bool> ParseBool(std::string_view text);

// Float to 32-bit integer: truncates toward zero and saturates at the range;
// positive infinity gives -2147483648 and not a number gives 0.
int32_t FloatToInt(double v);

// A float widened to the double its text stands for: 0.1f widened directly
// lies above 0.1, so a delay of 0.1f would fall due a frame late against a
// clock that counts in doubles.
double WidenAsWritten(float v);

std::string_view TrimWhite(std::string_view s);

}  // namespace platform
