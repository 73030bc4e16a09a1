#pragma once
// Texts are UTF-8 in memory; where the system counts, cuts or indexes
// characters it counts UTF-16 code units, so a stored index means the same
// character on every platform.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Number of UTF-16 code units of a UTF-8 text (invalid bytes count as one
// replacement character each).
std::size_t Utf16Length(std::string_view utf8);
// Substring by UTF-16 code-unit positions; clamps to the text. A cut inside a
// surrogate pair keeps the whole character.
std::string Utf16Substring(std::string_view utf8, std::size_t start, std::size_t count = std::string::npos);
// Code unit at a UTF-16 index, 0 when out of range.
char16_t Utf16At(std::string_view utf8, std::size_t index);
// Position (UTF-16 units) of a needle, npos when not found.
std::size_t Utf16IndexOf(std::string_view haystack, std::string_view needle, std::size_t startUnits = 0);

std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);
// Replaces invalid byte sequences with U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
// UTF-8 of one code unit or code point.
std::string CodePointToUtf8(char32_t cp);

// Invariant simple case folding (ASCII and Latin-1/Latin Extended-A/Greek/Cyrillic).
std::string ToLowerInvariant(std::string_view utf8);
std::string ToUpperInvariant(std::string_view utf8);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Culture-like text order: letters compare without regard to case first, and
// case only breaks a tie, lower case first ("a" < "B" < "b"). -1, 0 or 1.
int CompareCultureText(std::string_view a, std::string_view b);

}  // namespace platform
