/*
 * Runs the text blocks: each Run below reads its input fields, works on what they give and leaves
 * the result in the block's own value. Bad input is mostly reported by throwing inside Guarded,
 * which turns the exception into a logged error and a failure value; joining checks its inputs and
 * returns Error by itself. Index, substring and trim work on UTF-16 units, while Replace and the
 * three tests compare the stored text directly, as their results hold no positions.
 */
#include "blocks/TextBlocks.h"

#include <stdexcept>

#include "platform/core/NumberFormat.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf16.h"

namespace nyxCirqKit {
namespace text {

// An empty b is found at position 0, so the test is true for every a; StartsWith and EndsWith
// agree with it on that. These five functions need external linkage, because the header declares
// them and passes their addresses as template arguments.
bool Contains(const std::string& a, const std::string& b) { return a.find(b) != std::string::npos; }
bool StartsWith(const std::string& a, const std::string& b) { return a.starts_with(b); }
bool EndsWith(const std::string& a, const std::string& b) { return a.ends_with(b); }
std::string Lower(const std::string& t) { return platform::ToLowerInvariant(t); }
std::string Upper(const std::string& t) { return platform::ToUpperInvariant(t); }

namespace {

// Builds the error but leaves the throw to the caller: start 7 in a text of 5 units gives "The
// start 7 lies outside the text of 5 units."
std::runtime_error Outside(const char* what, int32_t at, std::size_t length) {
    return std::runtime_error(std::string("The ") + what + " " + platform::FormatInt(at) +
                              " lies outside the text of " + platform::FormatInt(static_cast<int64_t>(length)) +
                              " units.");
}

// Covers the space, tab to carriage return (U+0009 to U+000D), the no-break space and the
// ideographic space. Other Unicode spaces, such as U+2003, are kept by Trim.
bool IsTrimmed(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0 || c == 0x3000; }

}  // namespace
}  // namespace text

BlockReturn StringConcat_nyxBlock::Run(BlockReturn) {
    // Both fields run before either result is checked, so B still runs when A gave no value.
    const platform::Variant x = a->RunAndGetValue();
    const platform::Variant y = b->RunAndGetValue();
    if (x.IsNone() || y.IsNone()) {
        Log(platform::LogType::Error, "Could not process the values.");
        return BlockReturn::Error;
    }
    value = x.ToText() + y.ToText();
    return BlockReturn::OK;
}

BlockReturn StringFormat_nyxBlock::Run(BlockReturn) {
    return Guarded(std::string(), [this] {
        const std::string rule = a->RunAndGetString();
        std::string error;
        std::optional<std::string> out = platform::FormatByRule(b->RunAndGetValue(), rule, error);
        // A rule that can't be applied comes back as an empty optional with its reason in error;
        // throwing hands that reason to Guarded for the log.
        if (!out) throw std::runtime_error(error);
        return *out;
    });
}

BlockReturn StringIndex_nyxBlock::Run(BlockReturn) {
    return Guarded(-1, [this] {
        // Each field's text stays in its own holder until that holder runs again.
        const std::string& in = target->RunAndReadString();
        const std::string& what = val->RunAndReadString();
        const int32_t from = pos ? pos->RunAndGetInt() : 0;
        const std::size_t length = platform::Utf16Length(in);
        // A start equal to the length is allowed and means the end of the text: with 5 units, 5
        // passes and 6 throws.
        if (from < 0 || static_cast<std::size_t>(from) > length) throw text::Outside("start", from, length);
        const std::size_t at = platform::Utf16IndexOf(in, what, static_cast<std::size_t>(from));
        return at == std::string::npos ? -1 : static_cast<int32_t>(at);
    });
}

BlockReturn StringLastIndex_nyxBlock::Run(BlockReturn) {
    return Guarded(-1, [this] {
        const std::u16string in = platform::ToUtf16(target->RunAndReadString());
        const std::u16string what = platform::ToUtf16(val->RunAndReadString());
        // Searching the converted text makes the result a UTF-16 position: "abc" in "abcabc" gives
        // 3. An empty text is found at the very end, so the result is then the length of the
        // target.
        const std::size_t at = in.rfind(what);
        return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
    });
}

BlockReturn StringReplace_nyxBlock::Run(BlockReturn) {
    return Guarded(std::string(), [this] {
        std::string in = target->RunAndGetString();
        const std::string what = val->RunAndGetString();
        const std::string with = val2->RunAndGetString();
        // An empty text would match at from again and again without moving it, and the loop below
        // would never end.
        if (what.empty()) throw std::runtime_error("The text to replace must not be empty.");
        std::string out;
        std::size_t from = 0;
        // Matches are taken from left to right without overlap, and inserted text is never
        // searched again. Replacing "aa" by "b" in "aaa" matches at 0, moves from to 2, finds no
        // more and appends the last "a", giving "ba".
        for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, from)) {
            out.append(in, from, at - from);
            out += with;
            from = at + what.size();
        }
        out.append(in, from, std::string::npos);
        return out;
    });
}

BlockReturn StringSub_nyxBlock::Run(BlockReturn) {
    return Guarded(std::string(), [this] {
        const std::string& in = target->RunAndReadString();
        const std::size_t length = platform::Utf16Length(in);
        const int32_t from = start ? start->RunAndGetInt() : 0;
        if (from < 0 || static_cast<std::size_t>(from) > length) throw text::Outside("start", from, length);
        // An unset length copies the rest; a start at the very end gives an empty text.
        if (!len) return platform::Utf16Substring(in, static_cast<std::size_t>(from));
        const int32_t count = len->RunAndGetInt();
        // The end may touch the length but not pass it: in 5 units, start 3 with count 2 is
        // accepted and count 3 is an error, not a shorter copy.
        if (count < 0 || static_cast<std::size_t>(from) + static_cast<std::size_t>(count) > length)
            throw text::Outside("end", from + count, length);
        return platform::Utf16Substring(in, static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    });
}

BlockReturn StringTrim_nyxBlock::Run(BlockReturn) {
    return Guarded(std::string(), [this] {
        const std::u16string in = platform::ToUtf16(target->RunAndReadString());
        std::size_t first = 0, last = in.size();
        // Both loops stop where first meets last, so a text of white space alone becomes empty and
        // the substring length can't go below zero.
        if (st)
            while (first < last && text::IsTrimmed(in[first])) ++first;
        if (en)
            while (last > first && text::IsTrimmed(in[last - 1])) --last;
        return platform::FromUtf16(std::u16string_view(in).substr(first, last - first));
    });
}

void registerTextBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(TextFamily, r); }

}  // namespace nyxCirqKit
