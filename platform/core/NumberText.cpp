#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace platform {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Decimal digits and exponent of |v| as printed by to_chars in scientific
// form: v = d.ddd x 10^exponent. With precision < 0 the digits are the
// shortest ones that read back to the same value.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits ScientificDigits(double v, int precision) {
    char buf[64];
    std::to_chars_result r = precision < 0
        ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision);
    DecimalDigits out;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (IsDigit(*p)) out.digits.push_back(*p);
    }
    if (p < r.ptr) {
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        int e = 0;
        std::from_chars(p, r.ptr, e);
        out.exponent = negative ? -e : e;
    }
    if (out.digits.empty()) out.digits.push_back('0');
    return out;
}

std::string SpecialText(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// The general form: at most `significant` digits, trailing zeros dropped,
// exponent form for decimal exponents below -4 or from `significant` up.
std::string FormatGeneral(double v, int significant) {
    if (!std::isfinite(v)) return SpecialText(v);
    DecimalDigits d = ScientificDigits(v, significant - 1);
    std::string& digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Zero, negative zero included, is plain "0".
    if (digits == "0") return "0";

    std::string out;
    if (std::signbit(v)) out.push_back('-');
    const int exp = d.exponent;
    if (exp < -4 || exp >= significant) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        out.push_back(exp < 0 ? '-' : '+');
        int magnitude = exp < 0 ? -exp : exp;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    } else if (exp >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exp) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out.push_back('.');
            out.append(digits, intDigits, std::string::npos);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    }
    return out;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    using U = std::make_unsigned_t<T>;
    const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1u
                             : static_cast<U>(std::numeric_limits<T>::max());
    U value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        const U digit = static_cast<U>(c - '0');
        if (value > (limit - digit) / 10u) return std::nullopt;
        value = value * 10u + digit;
    }
    if (negative) {
        // Two's complement negation in the unsigned type keeps the minimum exact.
        return static_cast<T>(static_cast<U>(0u - value));
    }
    return static_cast<T>(value);
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
    std::string_view s = TrimWhite(text);
    if (s == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<T>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<T>::infinity();

    // Check the syntax ourselves and hand from_chars a plain text: it alone
    // would accept "inf", "nan" and hexadecimal forms and reject the "+" sign.
    std::string clean;
    clean.reserve(s.size());
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        if (negative) clean.push_back('-');
        ++i;
    }
    std::size_t intDigits = 0;
    std::size_t intSignificant = 0;  // integer digits from the first non-zero one
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            if (s[i] != '0' || intSignificant > 0) ++intSignificant;
            ++intDigits;
            clean.push_back(s[i]);
        } else if (s[i] == ',' && intDigits > 0) {
            // Group separators, leniently: anywhere after the first digit.
        } else {
            break;
        }
    }
    std::size_t fracDigits = 0;
    std::size_t fracLeadingZeros = 0;
    bool fracNonZeroSeen = false;
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            if (s[i] != '0') fracNonZeroSeen = true;
            if (!fracNonZeroSeen) ++fracLeadingZeros;
            ++fracDigits;
            clean.push_back(s[i]);
        }
    }
    if (intDigits == 0 && fracDigits == 0) return std::nullopt;

    // The decimal exponent, saturated, only to tell an overflow from an underflow.
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            if (expNegative) clean.push_back('-');
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            ++expDigits;
            clean.push_back(s[i]);
            if (exponent < 1000000000LL) exponent = exponent * 10 + (s[i] - '0');
        }
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;

    T value{};
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range is not a failure: too large gives an infinity and too
        // small a zero, each with the sign of the text, as a lenient reader does.
        long long magnitude = intSignificant > 0
            ? static_cast<long long>(intSignificant) + exponent
            : exponent - static_cast<long long>(fracLeadingZeros);
        T result = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
        return negative ? -result : result;
    }
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return value;
}

}  // namespace

std::string_view TrimWhite(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsWhite(s[begin])) ++begin;
    while (end > begin && IsWhite(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

std::string FormatFloat(float v) {
    return FormatGeneral(static_cast<double>(v), 7);
}

std::string FormatDouble(double v) {
    return FormatGeneral(v, 15);
}

std::string FormatInt(int64_t v) {
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatFixed(double v, int decimals, bool groupThousands) {
    if (!std::isfinite(v)) return SpecialText(v);
    // A bound on the decimals keeps a bad argument from building a huge text.
    constexpr int kMaxDecimals = 100;
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;

    // Halves are judged on the shortest decimal text of the value, so 1.005
    // rounds to 1.01 as it reads, not by its binary neighbour 1.00499999...
    DecimalDigits d = ScientificDigits(v, -1);
    std::string digits;
    std::size_t point = 0;  // digits before the decimal point, never 0
    if (d.exponent < 0) {
        digits.assign(static_cast<std::size_t>(-d.exponent), '0');
        digits += d.digits;
        point = 1;
    } else {
        digits = d.digits;
        point = static_cast<std::size_t>(d.exponent) + 1;
    }
    const std::size_t keep = point + static_cast<std::size_t>(decimals);
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t k = keep;
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
                break;
            }
        }
    }

    std::string intPart = digits.substr(0, point);
    std::size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string fracPart = digits.substr(point);

    std::string out;
    // No "-0.00": a value that rounds to zero loses its sign.
    if (std::signbit(v) && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
    if (groupThousands) {
        const std::size_t n = intPart.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0) out.push_back(',');
            out.push_back(intPart[k]);
        }
    } else {
        out += intPart;
    }
    if (decimals > 0) {
        out.push_back('.');
        out += fracPart;
    }
    return out;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = TrimWhite(text);
    auto equalsIgnoringCase = [s](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (std::size_t k = 0; k < s.size(); ++k) {
            if (LowerAscii(s[k]) != word[k]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

int32_t FloatToInt(double v) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    if (std::isnan(v)) return 0;
    // Both infinities give the minimum, as the engine's conversion always has.
    if (std::isinf(v)) return kMin;
    const double t = std::trunc(v);
    if (t >= 2147483648.0) return kMax;
    if (t <= -2147483648.0) return kMin;
    return static_cast<int32_t>(t);
}

double WidenAsWritten(float v) { return ParseDouble(FormatFloat(v)).value_or(v); }

}  // namespace platform
