/*
 * Decodes, measures, cuts, searches and case-folds UTF-8 text while counting positions in UTF-16
 * code units. The functions that read UTF-8 walk it through DecodeAt, advancing by the length it
 * reports, so they agree on where characters begin and on how invalid bytes count. Output goes
 * through AppendUtf8 or AppendUtf16, and the case functions plug a per-character mapping into
 * MapText. There is no shared state, and each position lookup scans from the start of the text, so
 * its cost grows with the index.
 */
#include "platform/core/Utf16.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A bad byte and a genuine U+FFFD in the text carry the same cp; only valid tells them apart, and
// EqualsIgnoreCase relies on that.
struct Decoded {
    char32_t cp;
    std::size_t length;  // bytes used
    bool valid;
};

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// One code point at byte i. Anything that is not a complete, shortest,
// non-surrogate sequence is one invalid byte, so every bad byte stands for
// exactly one replacement character.
Decoded DecodeAt(std::string_view s, std::size_t i) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    const Decoded bad{kReplacement, 1, false};
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t cp = 0;
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so neither
    // may lead a sequence; they fall through to bad, as does F5 and above.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return bad;
    }
    // The lead byte needs `need` more bytes after it. E2 82 at the end of a text leaves 2 bytes
    // with need 2, so E2 is bad, and 82 is then decoded on its own and is bad too.
    if (s.size() - i <= need) return bad;
    const unsigned char b1 = static_cast<unsigned char>(s[i + 1]);
    // lo and hi never reach outside 80 to BF, so this also proves b1 is a continuation byte; the
    // loop below can start at the third byte.
    if (b1 < lo || b1 > hi) return bad;
    cp = (cp << 6) | (b1 & 0x3F);
    for (std::size_t k = 2; k <= need; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) return bad;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

std::size_t Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Keeps the output well-formed whatever the caller passes: surrogates and values past U+10FFFF
    // have no UTF-8 form. FromUtf16 relies on this for unpaired units.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2, 82, AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Removing 0x10000 leaves 20 bits, ten for each half. U+1F600 becomes 0xF600, whose top
        // bits 0x3D give D83D and low bits 0x200 give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool IsEven(char32_t c) {
    return (c & 1) == 0;
}

// Simple one-to-one mappings only, so a text keeps its length. Nothing
// outside ASCII maps into ASCII (no dotted or dotless I, no long s), so the
// folding of ASCII keys never depends on other letters.
char32_t UpperOf(char32_t c) {
    if (c < 0x80) return InRange(c, 'a', 'z') ? c - 0x20 : c;
    if (c <= 0xFF) {
        // F7 is the division sign, which sits among the letters but has no case; LowerOf skips the
        // multiplication sign D7 likewise.
        if (InRange(c, 0xE0, 0xFE) && c != 0xF7) return c - 0x20;
        if (c == 0xFF) return 0x178;
        // One-way mapping: the micro sign uppercases to Greek capital mu, whose lower case is
        // 0x3BC, not 0xB5. EqualsIgnoreCase therefore matches 0xB5 with 0x3BC, while
        // ToLowerInvariant keeps them apart.
        if (c == 0xB5) return 0x39C;
        return c;
    }
    if (c <= 0x17F) {
        // Here capitals are even and the small letter follows, so 0x101 gives 0x100. In the ranges
        // of the next test capitals are odd, so 0x13A gives 0x139. Swapping the two parities would
        // map letters to the wrong neighbour.
        if (InRange(c, 0x100, 0x12F) || InRange(c, 0x132, 0x137) || InRange(c, 0x14A, 0x177))
            return IsEven(c) ? c : c - 1;
        if (InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E)) return IsEven(c) ? c - 1 : c;
        return c;
    }
    if (InRange(c, 0x380, 0x3FF)) {
        // Must come before the range below, which would turn 0x3C2 into 0x3A2, a code with no
        // letter.
        if (c == 0x3C2) return 0x3A3;  // final sigma
        if (InRange(c, 0x3B1, 0x3CB)) return c - 0x20;
        if (c == 0x3AC) return 0x386;
        if (InRange(c, 0x3AD, 0x3AF)) return c - 0x25;
        if (c == 0x3CC) return 0x38C;
        if (InRange(c, 0x3CD, 0x3CE)) return c - 0x3F;
        return c;
    }
    if (InRange(c, 0x400, 0x52F)) {
        if (InRange(c, 0x430, 0x44F)) return c - 0x20;
        if (InRange(c, 0x450, 0x45F)) return c - 0x50;
        // Capitals are even in these ranges but odd in 0x4C1 to 0x4CE, because 0x4C0 pairs with
        // 0x4CF at the far end and shifts the pairs between them by one.
        if (InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F))
            return IsEven(c) ? c : c - 1;
        if (c == 0x4CF) return 0x4C0;
        if (InRange(c, 0x4C1, 0x4CE)) return IsEven(c) ? c - 1 : c;
        return c;
    }
    return c;
}

// Mirrors the ranges of UpperOf, except for its one-way cases: 0xB5 and final sigma 0x3C2 are
// already small and stay as they are.
char32_t LowerOf(char32_t c) {
    if (c < 0x80) return InRange(c, 'A', 'Z') ? c + 0x20 : c;
    if (c <= 0xFF) {
        if (InRange(c, 0xC0, 0xDE) && c != 0xD7) return c + 0x20;
        return c;
    }
    if (c <= 0x17F) {
        if (InRange(c, 0x100, 0x12F) || InRange(c, 0x132, 0x137) || InRange(c, 0x14A, 0x177))
            return IsEven(c) ? c + 1 : c;
        if (InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E)) return IsEven(c) ? c : c + 1;
        if (c == 0x178) return 0xFF;
        return c;
    }
    if (InRange(c, 0x380, 0x3FF)) {
        if (InRange(c, 0x391, 0x3AB) && c != 0x3A2) return c + 0x20;
        if (c == 0x386) return 0x3AC;
        if (InRange(c, 0x388, 0x38A)) return c + 0x25;
        if (c == 0x38C) return 0x3CC;
        if (InRange(c, 0x38E, 0x38F)) return c + 0x3F;
        return c;
    }
    if (InRange(c, 0x400, 0x52F)) {
        if (InRange(c, 0x410, 0x42F)) return c + 0x20;
        if (InRange(c, 0x400, 0x40F)) return c + 0x50;
        if (InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F))
            return IsEven(c) ? c + 1 : c;
        if (c == 0x4C0) return 0x4CF;
        if (InRange(c, 0x4C1, 0x4CE)) return IsEven(c) ? c : c + 1;
        return c;
    }
    return c;
}

template <typename Map>
std::string MapText(std::string_view utf8, Map map) {
    std::string out;
    // Only a first guess: an invalid byte grows to the three bytes of U+FFFD, so the string may
    // still reallocate.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeAt(utf8, i);
        AppendUtf8(out, map(d.cp));
        i += d.length;
    }
    return out;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeAt(utf8, i);
        units += Units(d.cp);
        i += d.length;
    }
    return units;
}

std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t count) {
    // Saturates instead of wrapping, so the default count of npos with a nonzero start means "to
    // the end".
    const std::size_t end = count > std::string::npos - start ? std::string::npos : start + count;
    std::string out;
    // Without this, a start inside a pair would still return that character, since the overlap
    // test below looks only at start.
    if (count == 0) return out;
    std::size_t unit = 0;
    // With "a", U+1F600, "b", start 2 and count 1, end is 3. The pair covers units 1 and 2,
    // overlaps and is kept whole; unit becomes 3 and the loop stops before "b".
    for (std::size_t i = 0; i < utf8.size() && unit < end;) {
        Decoded d = DecodeAt(utf8, i);
        const std::size_t width = Units(d.cp);
        // Any overlap takes the whole character, so a pair is never split.
        if (unit + width > start) AppendUtf8(out, d.cp);
        unit += width;
        i += d.length;
    }
    return out;
}

char16_t Utf16At(std::string_view utf8, std::size_t index) {
    std::size_t unit = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeAt(utf8, i);
        const std::size_t width = Units(d.cp);
        if (index < unit + width) {
            if (width == 1) return static_cast<char16_t>(d.cp);
            std::u16string pair;
            AppendUtf16(pair, d.cp);
            // index - unit is 0 for the high half and 1 for the low half.
            return pair[index - unit];
        }
        unit += width;
        i += d.length;
    }
    return 0;
}

// Compares code units exactly, with case. An empty needle is found at startUnits as long as that
// is within the text.
std::size_t Utf16IndexOf(std::string_view haystack, std::string_view needle, std::size_t startUnits) {
    const std::u16string h = ToUtf16(haystack);
    const std::u16string n = ToUtf16(needle);
    if (startUnits > h.size()) return std::string::npos;
    const std::size_t found = h.find(n, startUnits);
    return found == std::u16string::npos ? std::string::npos : found;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        Decoded d = DecodeAt(utf8, i);
        AppendUtf16(out, d.cp);
        i += d.length;
    }
    return out;
}

std::string FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t u = utf16[i];
        // Only a high unit directly followed by a low one forms a pair; the size test comes first
        // so the last unit never reads past the end.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
    return MapText(bytes, [](char32_t c) { return c; });
}

std::string CodePointToUtf8(char32_t cp) {
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

std::string ToLowerInvariant(std::string_view utf8) {
    return MapText(utf8, LowerOf);
}

std::string ToUpperInvariant(std::string_view utf8) {
    return MapText(utf8, UpperOf);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    // Both sides are folded to upper case one character at a time, with separate offsets because
    // equal letters may differ in byte length.
    while (i < a.size() && j < b.size()) {
        Decoded da = DecodeAt(a, i);
        Decoded db = DecodeAt(b, j);
        // Invalid bytes compare by their own value, not as the same U+FFFD.
        const char32_t ka = da.valid ? UpperOf(da.cp) : 0x110000 + static_cast<unsigned char>(a[i]);
        // 0x110000 is just past the last code point, so a bad byte can never equal a real
        // character.
        const char32_t kb = db.valid ? UpperOf(db.cp) : 0x110000 + static_cast<unsigned char>(b[j]);
        if (ka != kb) return false;
        i += da.length;
        j += db.length;
    }
    // The loop stops when either text runs out; a mere prefix, "ab" against "abc", is not equal.
    return i == a.size() && j == b.size();
}

int CompareCultureText(std::string_view a, std::string_view b) {
    const std::u16string la = ToUtf16(ToLowerInvariant(a));
    const std::u16string lb = ToUtf16(ToLowerInvariant(b));
    // Order is by UTF-16 code unit of the lower-cased texts, not by any language's alphabet.
    if (const int c = la.compare(lb); c != 0) return c < 0 ? -1 : 1;
    const std::u16string ua = ToUtf16(a);
    const std::u16string ub = ToUtf16(b);
    const std::size_t n = std::min({ua.size(), ub.size(), la.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // The first unit that differs decides, and the side already in lower case sorts first:
        // "ab" against "aB" differs at index 1, where 'b' equals its lowered form, giving -1.
        if (ua[i] != ub[i]) return ua[i] == la[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace platform
