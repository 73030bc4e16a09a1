/*
 * Parses, formats, creates and compares 128-bit identifiers. The text in savedIdent is turned into
 * the GUID in _ident on demand: Value, IsEmpty and the key text methods call Parse first, and the
 * comparisons, the hash and Copy go through Value. A successful parse rewrites the text in normal
 * form, while a failed one moves it to rejectedText_ and sets unparsable_, which the key text
 * methods consult. SetValue replaces GUID and text together and clears that failure state.
 */
#include "foundation/UniqueID.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"

namespace nyxCommon {

namespace {

using Guid = UniqueID::Guid;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the digits at text[pos], exactly count of them.
bool ReadFixedHex(std::string_view text, std::size_t pos, std::size_t count, uint64_t& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int v = HexValue(text[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

// Stores the low bytes of value with the highest first, so 0x1234 in two bytes becomes 12 then 34,
// the same order as the digits in the text.
void PutBigEndian(Guid& g, std::size_t at, uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        g.bytes[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

// 32 digits with hyphens after the 8th, 12th, 16th and 20th when hyphenated.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphenated) {
    // The exact length is settled here, so the reads of text[pos] below stay inside the text. The
    // groups add up to 32 digits, which fill the 16 bytes.
    if (text.size() != (hyphenated ? 36u : 32u)) return std::nullopt;
    Guid g;
    std::size_t pos = 0;
    std::size_t byte = 0;
    // Each group has an even number of digits, so no byte spans a hyphen. In the hyphenated form
    // the hyphens fall at indexes 8, 13, 18 and 23.
    for (std::size_t group : {8u, 4u, 4u, 4u, 12u}) {
        if (hyphenated && pos > 0) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        for (std::size_t i = 0; i < group; i += 2) {
            uint64_t v = 0;
            if (!ReadFixedHex(text, pos, 2, v)) return std::nullopt;
            g.bytes[byte++] = static_cast<uint8_t>(v);
            pos += 2;
        }
    }
    return g;
}

// The hexadecimal-constant form: {0xaaaaaaaa,0xbbbb,0xcccc,{0xdd,...,0xdd}},
// each constant with one to its full number of digits.
class ConstantReader {
public:
    explicit ConstantReader(std::string_view text) : text_(text) {}

    bool Expect(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Reads 0x and then as many hex digits as follow, stopping at the first other character, which
    // the next Expect has to match. With maxDigits 4, 0xab gives 171, while 0x alone and 0x12345
    // both fail.
    bool Constant(std::size_t maxDigits, uint64_t& out) {
        if (pos_ + 2 > text_.size() || text_[pos_] != '0' || (text_[pos_ + 1] != 'x' && text_[pos_ + 1] != 'X')) {
            return false;
        }
        pos_ += 2;
        std::size_t digits = 0;
        out = 0;
        while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
            if (++digits > maxDigits) return false;
            out = (out << 4) | static_cast<uint64_t>(HexValue(text_[pos_]));
            ++pos_;
        }
        return digits > 0;
    }
    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<Guid> ParseConstants(std::string_view text) {
    ConstantReader r(text);
    Guid g;
    uint64_t v = 0;
    if (!r.Expect('{') || !r.Constant(8, v)) return std::nullopt;
    // A constant with fewer digits is padded on the left: 0xab here fills the four bytes as 00 00
    // 00 ab.
    PutBigEndian(g, 0, v, 4);
    if (!r.Expect(',') || !r.Constant(4, v)) return std::nullopt;
    PutBigEndian(g, 4, v, 2);
    if (!r.Expect(',') || !r.Constant(4, v)) return std::nullopt;
    PutBigEndian(g, 6, v, 2);
    if (!r.Expect(',') || !r.Expect('{')) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i) {
        if (i > 0 && !r.Expect(',')) return std::nullopt;
        if (!r.Constant(2, v)) return std::nullopt;
        g.bytes[8 + i] = static_cast<uint8_t>(v);
    }
    // Both braces must close and nothing may follow them.
    if (!r.Expect('}') || !r.Expect('}') || !r.AtEnd()) return std::nullopt;
    return g;
}

std::optional<Guid> ParseGuid(std::string_view raw) {
    std::string_view text = platform::TrimWhite(raw);
    if (text.size() == 32) return ParseDigits(text, false);
    if (text.size() == 36) return ParseDigits(text, true);
    // Only a matching pair of braces or parentheses is stripped. 38 characters are the 36 of the
    // hyphenated form plus the pair.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        return ParseDigits(text.substr(1, 36), true);
    }
    // The shortest constant form is longer than any of the digit forms.
    if (!text.empty() && text.front() == '{') return ParseConstants(text);
    return std::nullopt;
}

std::string FormatGuid(const Guid& g) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        out[2 * i] = kDigits[g.bytes[i] >> 4];
        out[2 * i + 1] = kDigits[g.bytes[i] & 0x0F];
    }
    return out;
}

// False when the platform could not give random bytes; the GUID is then untouched.
bool FreshGuid(Guid& out) {
    Guid g;
    if (!platform::CryptoRandomBytes(g.bytes.data(), g.bytes.size())) {
        platform::Log::Error("Could not get random bytes for a new unique identifier.");
        return false;
    }
    // Fixes the version and variant bits: a random 0xB7 in byte 6 becomes 0x47, and 0xFF in byte 8
    // becomes 0xBF. These set bits also mean that a fresh GUID can never be all zero and so be
    // taken for empty.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);
    out = g;
    return true;
}

}  // namespace

bool UniqueID::Guid::IsZero() const {
    for (uint8_t b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

UniqueID::UniqueID(std::string_view text) {
    if (text.empty()) {
        // _ident is still zero here, so the text becomes 32 zeros, unlike a default-constructed
        // identifier, whose text stays empty.
        savedIdent = FormatGuid(_ident);
        return;
    }
    savedIdent = std::string(text);
    Parse();
}

void UniqueID::Parse() const {
    // A non-zero GUID is final for parsing: a later change to savedIdent alone is not read, so a
    // new value has to go through SetValue.
    if (!_ident.IsZero()) return;
    if (savedIdent.empty()) return;
    if (auto g = ParseGuid(savedIdent)) {
        _ident = *g;
        savedIdent = FormatGuid(_ident);
        unparsable_ = false;
        rejectedText_.clear();
    } else {
        // The explicit clear is needed because a moved-from string has no specified content. With
        // the text empty, later calls return early and unparsable_ keeps its value.
        rejectedText_ = std::move(savedIdent);
        savedIdent.clear();
        unparsable_ = true;
    }
}

UniqueID::Guid UniqueID::Value() const {
    Parse();
    return _ident;
}

void UniqueID::SetValue(const Guid& value) {
    _ident = value;
    savedIdent = FormatGuid(_ident);
    unparsable_ = false;
    rejectedText_.clear();
}

// Also true for an identifier whose text did not parse, since its GUID stays zero.
bool UniqueID::IsEmpty() const {
    Parse();
    return _ident.IsZero();
}

std::shared_ptr<UniqueID> UniqueID::Empty() { return std::make_shared<UniqueID>(); }

std::shared_ptr<UniqueID> UniqueID::Create() {
    auto id = std::make_shared<UniqueID>();
    Guid g;
    // Without random bytes the caller still gets an identifier, but an empty one, so the result is
    // non-null either way.
    if (FreshGuid(g)) id->SetValue(g);
    return id;
}

std::shared_ptr<UniqueID> UniqueID::Create(const std::shared_ptr<UniqueID>& id) {
    if (!id) return Create();
    if (id->IsEmpty()) {
        Guid g;
        // Filled in place, so everyone holding this pointer sees the new GUID. An identifier with
        // rejected text counts as empty and is filled too.
        if (FreshGuid(g)) id->SetValue(g);
    }
    return id;
}

std::shared_ptr<UniqueID> UniqueID::Copy() const {
    auto copy = std::make_shared<UniqueID>();
    // Only the GUID is carried over, so the copy of an empty identifier has the text of 32 zeros,
    // whatever the source's text was.
    copy->SetValue(Value());
    return copy;
}

bool UniqueID::Equals(const platform::Variant& obj) const {
    auto other = obj.AsPlain<UniqueID>();
    return other && Value() == other->Value();
}

bool UniqueID::Equals(const Reflected& other) const {
    const auto* id = dynamic_cast<const UniqueID*>(&other);
    return id && Value() == id->Value();
}

bool UniqueID::Equals(const std::shared_ptr<UniqueID>& other) const { return other && Value() == other->Value(); }

// Equal GUIDs hash alike whatever their spelling. Bytes 12 34 56 78 give 0x12345678; they are
// widened to unsigned first so that the shift by 24 cannot overflow a signed int.
int32_t UniqueID::GetHashCode() const {
    const Guid g = Value();
    uint32_t first = (uint32_t{g.bytes[0]} << 24) | (uint32_t{g.bytes[1]} << 16) | (uint32_t{g.bytes[2]} << 8) |
                     uint32_t{g.bytes[3]};
    return static_cast<int32_t>(first);
}

std::string UniqueID::ToString() const { return savedIdent; }

// An empty identifier that was never rejected gives 32 zeros, so an empty result means that the
// text did not parse.
std::string UniqueID::KeyText() const {
    Parse();
    if (unparsable_) {
        platform::Log::Error("The unique identifier [" + rejectedText_ + "] is not valid and cannot be used for a save key.");
        return {};
    }
    return FormatGuid(_ident);
}

// The refusal is tested before the first push_back, which leaves out unchanged on failure.
bool UniqueID::AppendKeyText(std::string& out) const {
    Parse();
    if (unparsable_) {
        KeyText();  // logs the refusal
        return false;
    }
    static const char* hex = "0123456789abcdef";
    for (uint8_t b : _ident.bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return true;
}

bool UniqueID::ListContains(const std::vector<std::shared_ptr<UniqueID>>& list, const std::shared_ptr<UniqueID>& id) {
    for (const auto& entry : list) {
        // This is the identifier operator== defined below, so a different object with the same
        // GUID matches, and a null id matches a null entry.
        if (entry == id) return true;
    }
    return false;
}

bool operator==(const std::shared_ptr<UniqueID>& a, const std::shared_ptr<UniqueID>& b) {
    // Compares the raw pointers through get(), because a == b here would call this same operator
    // again.
    if (a.get() == b.get()) return true;
    if (!a || !b) return false;
    return a->Value() == b->Value();
}

}  // namespace nyxCommon
