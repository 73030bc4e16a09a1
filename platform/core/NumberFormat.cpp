/*
 * Turns a boxed number into text in three stages: it picks out the numeric type, decides whether
 * the rule is a standard one (a letter with up to two digits) or a custom pattern, and builds the
 * text. Rounding and the decimal digits mostly come from the NumberText functions, while the code
 * here adds padding, signs, grouping and exponent layout. Failure is reported by an empty optional
 * together with a message in the caller's error string, which stays untouched on success.
 */
#include "platform/core/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/core/NumberText.h"
#include "platform/core/Variant.h"

namespace platform {

namespace {

constexpr char kBadFormat[] = "Input string was not in a correct format.";
constexpr char kBadSpecifier[] = "Format specifier was invalid.";

// Expects bare digits, since a sign or point would be counted as a digit. A comma goes in wherever
// the digits left are a multiple of three: "1234567" becomes "1,234,567".
std::string Grouped(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// "d.ddddE+ddd": the given decimals after the point, three exponent digits at least.
std::string Exponent(double v, int decimals, char letter) {
    // Infinities and NaN print without an exponent, so the search for 'e' below would find
    // nothing.
    if (!std::isfinite(v)) return FormatDouble(v);
    // The caller passes at most 99 decimals, so the longest text is 107 characters.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
    std::string s = buf;
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    // Reads the sign as well; 1234.5 with two decimals prints as "1.23e+03", gives 3 here and ends
    // as "1.23E+003".
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string digits = std::to_string(std::abs(exp));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return mantissa + letter + (exp < 0 ? "-" : "+") + digits;
}

// Custom pattern: literal text, then 0 and # with an optional "," and ".",
// then literal text; "%" anywhere multiplies by 100.
std::optional<std::string> Custom(double v, std::string_view rule, std::string& error) {
    std::size_t first = rule.find_first_of("0#");
    if (first == std::string_view::npos) return std::string(rule);
    // The body runs to the last placeholder, so a literal 0 further on is drawn into it: "0 of 10"
    // fails the check below on its space.
    std::size_t last = rule.find_last_of("0#");
    std::string_view body = rule.substr(first, last - first + 1);
    std::string prefix(rule.substr(0, first));
    std::string suffix(rule.substr(last + 1));
    if (rule.find('%') != std::string_view::npos) v *= 100;
    const std::size_t point = body.find('.');
    std::string_view whole = body.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    for (char c : whole)
        if (c != '0' && c != '#' && c != ',') {
            error = kBadFormat;
            return std::nullopt;
        }
    // A second point lands in this part and is refused, as in "0.0.0".
    for (char c : frac)
        if (c != '0' && c != '#') {
            error = kBadFormat;
            return std::nullopt;
        }
    const bool group = whole.find(',') != std::string_view::npos;
    int minWhole = 0;
    // Zeros set the least number of whole digits: "000.0" gives 3, so 7.25 comes out as "007.3".
    for (std::size_t i = whole.find('0'); i != std::string_view::npos && i < whole.size(); ++i)
        if (whole[i] == '0') ++minWhole;
    int minFrac = 0;
    while (minFrac < static_cast<int>(frac.size()) && frac[minFrac] == '0') ++minFrac;
    const int maxFrac = static_cast<int>(frac.size());

    // The sign is left out here and decided once the rounded digits are known.
    std::string fixed = FormatFixed(std::fabs(v), maxFrac, false);
    std::string intPart = fixed.substr(0, fixed.find('.'));
    std::string fracPart = fixed.find('.') == std::string::npos ? std::string() : fixed.substr(fixed.find('.') + 1);
    while (static_cast<int>(fracPart.size()) > minFrac && fracPart.back() == '0') fracPart.pop_back();
    // With no 0 before the point, a zero whole part vanishes: 0.5 under "#.##" is ".5".
    if (intPart == "0" && minWhole == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(intPart.begin(), '0');
    // Grouping follows the padding so that the added zeros are grouped too: 7 under "0,000" is
    // "0,007".
    if (group) intPart = Grouped(intPart);
    // A value that rounds to zero loses its sign: -0.4 under "0" is "0". Otherwise the minus
    // stands before the prefix, so -5 under "$0" is "-$5".
    const bool negative = v < 0 && (intPart.find_first_not_of("0,") != std::string::npos ||
                                    fracPart.find_first_not_of('0') != std::string::npos);
    std::string out = (negative ? "-" : "") + prefix + intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out + suffix;
}

}  // namespace

std::optional<std::string> FormatByRule(const Variant& value, std::string_view rule, std::string& error) {
    if (rule.find('{') != std::string_view::npos || rule.find('}') != std::string_view::npos) {
        error = kBadFormat;
        return std::nullopt;
    }
    const int32_t* asInt = value.Get<int32_t>();
    const int64_t* asLong = value.Get<int64_t>();
    const float* asFloat = value.Get<float>();
    const double* asDouble = value.Get<double>();
    const bool integral = asInt || asLong;
    if (rule.empty() || !(integral || asFloat || asDouble)) return value.IsNone() ? std::string() : value.ToText();

    // Kept beside the double because a double cannot hold every 64-bit integer exactly; D, X and
    // plain G work from this one.
    const int64_t i = asInt ? *asInt : asLong ? *asLong : 0;
    const double v = asInt ? *asInt : asLong ? static_cast<double>(*asLong) : asFloat ? WidenAsWritten(*asFloat) : *asDouble;

    // A standard rule: one letter and up to two precision digits.
    const char letter = rule[0];
    std::optional<int> precision;
    bool standard = std::isalpha(static_cast<unsigned char>(letter)) && rule.size() <= 3;
    if (standard && rule.size() > 1) {
        int p = 0;
        for (char c : rule.substr(1)) {
            // A non-digit sends the rule to the custom patterns, where the half-built precision is
            // not used.
            if (c < '0' || c > '9') standard = false;
            p = p * 10 + (c - '0');
        }
        precision = p;
    }
    if (!standard) return Custom(v, rule, error);

    switch (letter) {
        case 'F': case 'f': return FormatFixed(v, precision.value_or(integral ? 0 : 2), false);
        case 'N': case 'n': return FormatFixed(v, precision.value_or(2), true);
        case 'P': case 'p': return FormatFixed(v * 100, precision.value_or(2), true) + " %";
        case 'E': case 'e': return Exponent(v, precision.value_or(6), letter);
        case 'G': case 'g':
            if (!precision || *precision == 0) return integral ? FormatInt(i) : value.ToText();
            // An integer that fits the precision is written whole; 1234 under "G2" does not fit
            // and becomes "1.2E+3".
            if (integral && std::to_string(std::llabs(i)).size() <= static_cast<std::size_t>(*precision))
                return FormatInt(i);
            {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*G", *precision, v);
                std::string s = buf;
                // The general form writes its exponent with at least two digits.
                const std::size_t e = s.find('E');
                if (e != std::string::npos && s.size() - e == 4 && s[e + 2] == '0') s.erase(e + 2, 1);
                return s;
            }
        case 'D': case 'd': {
            if (!integral) break;
            // Adding one before negating keeps the smallest 64-bit value from overflowing. For -5
            // this is 4 + 1, and "D3" then gives "-005", the sign not counting toward the width.
            const uint64_t magnitude = i < 0 ? static_cast<uint64_t>(-(i + 1)) + 1 : static_cast<uint64_t>(i);
            std::string digits = std::to_string(magnitude);
            while (static_cast<int>(digits.size()) < precision.value_or(0)) digits.insert(digits.begin(), '0');
            return (i < 0 ? "-" : "") + digits;
        }
        case 'X': case 'x': {
            if (!integral) break;
            char buf[32];
            // A 32-bit value goes through its own unsigned type, so -1 gives eight F digits rather
            // than sixteen.
            const unsigned long long bits = asInt ? static_cast<uint32_t>(*asInt) : static_cast<uint64_t>(i);
            std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx", bits);
            std::string digits = buf;
            while (static_cast<int>(digits.size()) < precision.value_or(0)) digits.insert(digits.begin(), '0');
            return digits;
        }
        default: break;
    }
    // Reached by an unknown letter, and by D or X on a value that is not an integer.
    error = kBadSpecifier;
    return std::nullopt;
}

}  // namespace platform
