/*
 * Exercises the identifier type through the forms in which its text can arrive: given to the
 * constructor, put straight into the stored field as a loaded asset would have it, or written
 * through the type registry. Constructed identifiers are normalised at once to 32 lower-case hex
 * digits, while stored text keeps its spelling until a use parses it, so several tests depend on
 * the order of their calls. An identifier counts as empty whether its text is missing, refused or
 * all zeros, yet these cases differ in the text they show. Tests on logging open a capture before
 * the calls whose messages matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/FoundationTypes.h"
#include "foundation/UniqueID.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using nyxCommon::UniqueID;
using nyxCommon::UniqueIDPtr;
using platform::LogCapture;
using platform::LogLevel;

namespace {

constexpr const char* kZeros = "00000000000000000000000000000000";
constexpr const char* kDigits = "0123456789abcdef0123456789abcdef";

// The text goes through the parsing constructor, so a refused text is already dropped when the
// object is returned.
UniqueIDPtr Id(std::string_view text) { return std::make_shared<UniqueID>(text); }

// An identifier as an asset loads it: the stored text only, not yet parsed.
UniqueIDPtr Stored(std::string text) {
    // The default constructor followed by a direct field write bypasses parsing, which leaves the
    // spelling untouched until the first use.
    auto id = std::make_shared<UniqueID>();
    id->savedIdent = std::move(text);
    return id;
}

struct ParseCase {
    const char* label;
    const char* text;
    // Expected ToString() result. The zero text is different from an empty one: it was accepted,
    // though the identifier still counts as empty.
    const char* normalised;  // empty: refused
};

TEST(UniqueIDTest, AcceptedAndRefusedTexts) {
    // Accepted spellings come first, refused ones after. Short constants are padded to the width
    // of their group: 0x1, 0x2, 0x3 give 00000001, 0002, 0003, and the eight bytes 0x4 to 0xB give
    // 0405060708090a0b. The misplaced hyphen row still has the correct 36 characters, so it checks
    // positions and not just length.
    const ParseCase cases[] = {
        {"bare lower", "0123456789abcdef0123456789abcdef", kDigits},
        {"bare upper", "0123456789ABCDEF0123456789ABCDEF", kDigits},
        {"hyphenated", "01234567-89ab-cdef-0123-456789abcdef", kDigits},
        {"braced upper", "{01234567-89AB-CDEF-0123-456789ABCDEF}", kDigits},
        {"parenthesised", "(01234567-89ab-cdef-0123-456789abcdef)", kDigits},
        {"surrounding white space", " \t{01234567-89ab-cdef-0123-456789abcdef}\r\n", kDigits},
        {"constants", "{0x01234567,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", kDigits},
        {"short constants", "{0x1,0x2,0x3,{0x4,0x5,0x6,0x7,0x8,0x9,0xa,0xB}}", "00000001000200030405060708090a0b"},
        {"upper 0X", "{0X01234567,0X89AB,0XCDEF,{0X01,0X23,0X45,0X67,0X89,0XAB,0XCD,0XEF}}", kDigits},
        {"zeros", kZeros, kZeros},

        {"not a guid", "not a guid", ""},
        {"31 digits", "0123456789abcdef0123456789abcde", ""},
        {"33 digits", "0123456789abcdef0123456789abcdef0", ""},
        {"non-hex digit", "0123456789abcdef0123456789abcdeg", ""},
        {"hyphen misplaced", "0123456-789ab-cdef-0123-456789abcdef", ""},
        {"hyphens in bare length", "0123456789ab-cdef-0123-456789abcde", ""},
        {"mismatched brackets", "{01234567-89ab-cdef-0123-456789abcdef)", ""},
        {"braces around bare digits", "{0123456789abcdef0123456789abcdef}", ""},
        {"inner white space", "01234567-89ab-cdef-0123- 456789abcdef", ""},
        {"signed group", "+1234567-89ab-cdef-0123-456789abcdef", ""},
        {"constant too long", "{0x123456789,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", ""},
        {"byte too long", "{0x01234567,0x89ab,0xcdef,{0x001,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", ""},
        {"constant without 0x", "{01234567,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", ""},
        {"constant without digits", "{0x,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}", ""},
        {"seven bytes", "{0x01234567,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd}}", ""},
        {"nine bytes", "{0x01234567,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef,0x00}}", ""},
        {"trailing junk", "{0x01234567,0x89ab,0xcdef,{0x01,0x23,0x45,0x67,0x89,0xab,0xcd,0xef}}x", ""},
        {"open braces only", "{", ""},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto id = Id(c.text);
        // Read before IsEmpty(), so the normalised text seen here comes from construction and not
        // from a later use.
        EXPECT_EQ(id->ToString(), c.normalised);
        bool refused = std::string_view(c.normalised).empty();
        bool zero = std::string_view(c.normalised) == kZeros;
        // Refused text and the zero GUID both report empty; only the text compared above tells
        // them apart.
        EXPECT_EQ(id->IsEmpty(), refused || zero);
    }
    EXPECT_TRUE(log.Entries().empty()) << "an unparsable text is no error";
}

TEST(UniqueIDTest, EmptyIdentifiers) {
    auto none = std::make_shared<UniqueID>();
    auto fromEmptyText = Id("");
    auto refused = Id("not a guid");
    EXPECT_EQ(none->ToString(), "");
    EXPECT_EQ(fromEmptyText->ToString(), kZeros);
    EXPECT_EQ(refused->ToString(), "");
    for (const auto& id : {none, fromEmptyText, refused}) {
        EXPECT_TRUE(id->IsEmpty());
        // Comparing two UniqueIDPtr compares GUIDs, not addresses. Empty() returns a new object,
        // so a plain pointer comparison would fail here.
        EXPECT_TRUE(id == UniqueID::Empty());
    }
    EXPECT_TRUE(none == fromEmptyText);
    // The zero text parses to the zero GUID, so it stays as it is.
    EXPECT_EQ(fromEmptyText->ToString(), kZeros);
}

TEST(UniqueIDTest, EmptyIsANewObjectEveryTime) {
    auto a = UniqueID::Empty();
    auto b = UniqueID::Empty();
    EXPECT_NE(a.get(), b.get());
    // Writes through one result to show that nothing is shared. With a common instance, this would
    // turn every holder's empty identifier into a real one.
    a->SetValue(Id(kDigits)->Value());
    EXPECT_TRUE(b->IsEmpty());
    EXPECT_TRUE(UniqueID::Empty()->IsEmpty());
}

TEST(UniqueIDTest, SpellingsOfOneIdentifierAreEqual) {
    auto braced = Id("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    auto bare = Id(kDigits);
    EXPECT_EQ(braced->ToString(), kDigits);
    EXPECT_TRUE(braced == bare);
    EXPECT_FALSE(braced != bare);
    EXPECT_TRUE(braced->Equals(bare));
    EXPECT_TRUE(braced->Equals(*bare));
    // Equal identifiers need equal hashes, or a hashed lookup could miss an entry stored under
    // another spelling.
    EXPECT_EQ(braced->GetHashCode(), bare->GetHashCode());
    EXPECT_FALSE(braced == Id("11111111111111111111111111111111"));
}

// Each of these uses parses the stored text; until one happens the text stays as stored.
TEST(UniqueIDTest, StoredTextIsNormalisedOnFirstUse) {
    const char* hyphenated = "01234567-89AB-cdef-0123-456789abcdef";
    // Each entry performs exactly one use, so a use that failed to parse could not hide behind
    // another. The lambdas capture nothing and therefore convert to plain function pointers.
    const std::pair<const char*, void (*)(const UniqueIDPtr&)> uses[] = {
        {"IsEmpty", [](const UniqueIDPtr& id) { (void)id->IsEmpty(); }},
        {"Value", [](const UniqueIDPtr& id) { (void)id->Value(); }},
        {"==", [](const UniqueIDPtr& id) { (void)(id == Id(kDigits)); }},
        {"Equals", [](const UniqueIDPtr& id) { (void)id->Equals(Id(kDigits)); }},
        {"GetHashCode", [](const UniqueIDPtr& id) { (void)id->GetHashCode(); }},
        {"Copy", [](const UniqueIDPtr& id) { (void)id->Copy(); }},
        {"KeyText", [](const UniqueIDPtr& id) { (void)id->KeyText(); }},
    };
    for (const auto& [label, use] : uses) {
        SCOPED_TRACE(label);
        // A fresh object is needed for each use, because the first one rewrites the stored text.
        auto id = Stored(hyphenated);
        // ToString() is not a parsing use: it hands back the stored spelling, hyphens and mixed
        // case included.
        EXPECT_EQ(id->ToString(), hyphenated);
        use(id);
        EXPECT_EQ(id->ToString(), kDigits);
        // The normalised text is written back into the field itself, so saving after a use stores
        // the bare digits.
        EXPECT_EQ(id->savedIdent, kDigits);
    }
}

TEST(UniqueIDTest, StoredTextThatDoesNotParseBecomesEmpty) {
    auto id = Stored("garbage");
    EXPECT_EQ(id->ToString(), "garbage");
    // This call parses and so discards the text; the same ToString() gives "garbage" before it and
    // "" after it.
    EXPECT_TRUE(id->IsEmpty());
    EXPECT_EQ(id->ToString(), "");
    EXPECT_TRUE(id == UniqueID::Empty());
}

TEST(UniqueIDTest, SetValueRegeneratesTheText) {
    auto id = Stored("garbage");
    id->SetValue(Id("{0x1,0x2,0x3,{0x4,0x5,0x6,0x7,0x8,0x9,0xa,0xb}}")->Value());
    EXPECT_EQ(id->ToString(), "00000001000200030405060708090a0b");
    EXPECT_FALSE(id->IsEmpty());
    // A zero GUID set explicitly yields the zero text, not the empty text that a refused spelling
    // leaves behind.
    id->SetValue(UniqueID::Guid{});
    EXPECT_EQ(id->ToString(), kZeros);
    EXPECT_TRUE(id->IsEmpty());
}

TEST(UniqueIDTest, CreateMakesVersionFourIdentifiers) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        auto id = UniqueID::Create();
        const std::string text = id->ToString();
        // Fatal on failure, since the checks below index into the text.
        ASSERT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
        // Index 12 is the first digit of the third group (8 + 4 digits precede it) and holds the
        // version.
        EXPECT_EQ(text[12], '4') << text;
        // Index 16 opens the fourth group. Its top two bits are fixed at binary 10, which leaves
        // 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(text[16]), std::string::npos) << text;
        EXPECT_FALSE(id->IsEmpty());
        seen.insert(text);
    }
    // The set drops duplicates, so a size of 64 means no identifier was repeated.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(UniqueIDTest, CreateFillsInOnlyAMissingIdentifier) {
    auto fresh = UniqueID::Create(nullptr);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->IsEmpty());

    auto empty = Id("");
    auto filled = UniqueID::Create(empty);
    // An empty identifier is filled in place and the same object returned, so everyone already
    // holding the pointer sees the new value.
    EXPECT_EQ(filled.get(), empty.get());
    EXPECT_FALSE(empty->IsEmpty());
    EXPECT_EQ(empty->ToString().size(), 32u);
    EXPECT_NE(empty->ToString(), kZeros);

    auto set = Id(kDigits);
    EXPECT_EQ(UniqueID::Create(set).get(), set.get());
    EXPECT_EQ(set->ToString(), kDigits);
}

TEST(UniqueIDTest, CopyIsIndependent) {
    auto original = Stored("{01234567-89ab-cdef-0123-456789abcdef}");
    auto copy = original->Copy();
    EXPECT_NE(copy.get(), original.get());
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy->ToString(), kDigits);
    // Changing the copy must leave the original's GUID and text alone.
    copy->SetValue(UniqueID::Create()->Value());
    EXPECT_EQ(original->ToString(), kDigits);
    EXPECT_FALSE(copy == original);

    // The copy of an identifier without text gets the zero text.
    EXPECT_EQ(std::make_shared<UniqueID>()->Copy()->ToString(), kZeros);
}

TEST(UniqueIDTest, EqualityWithNone) {
    UniqueIDPtr none;
    UniqueIDPtr alsoNone;
    auto empty = UniqueID::Empty();
    EXPECT_TRUE(none == alsoNone);
    // A null pointer and an empty identifier are different things: null equals only null, on
    // either side of the operator.
    EXPECT_FALSE(empty == none);
    EXPECT_FALSE(none == empty);
    EXPECT_TRUE(empty != none);
    EXPECT_TRUE(none == nullptr) << "comparing with nullptr still tests for none";
    EXPECT_FALSE(empty == nullptr);
    EXPECT_FALSE(empty->Equals(none));
    auto same = Id(kDigits);
    EXPECT_TRUE(same == same);
}

TEST(UniqueIDTest, EqualsWithAnyObject) {
    auto id = Id(kDigits);
    EXPECT_TRUE(id->Equals(platform::Variant(Id(kDigits))));
    EXPECT_FALSE(id->Equals(platform::Variant()));
    // The type matters as well as the content: a string with the same digits is not an equal
    // identifier.
    EXPECT_FALSE(id->Equals(platform::Variant(std::string(kDigits))));
    EXPECT_FALSE(id->Equals(platform::Variant(std::make_shared<platform::VariantList>())));
    auto other = Id(kDigits);
    // The cast selects the overload for a general reflected object, which has to find out for
    // itself whether the argument is an identifier.
    EXPECT_TRUE(id->Equals(static_cast<const platform::Reflected&>(*other)));
    EXPECT_FALSE(id->Equals(static_cast<const platform::Reflected&>(platform::VariantList())));
}

// The first eight hex digits are read as a signed 32-bit number, so 0000000f gives 15 and ffffffff
// gives -1. The two rows giving 15 differ in all later digits, which shows that those do not
// contribute.
TEST(UniqueIDTest, HashIsTheFirstGroup) {
    const std::pair<const char*, int32_t> cases[] = {
        {"0000000f-0000-0000-0000-000000000000", 15},
        {"0000000fffffffffffffffffffffffff", 15},
        {"7fffffff000000000000000000000000", 2147483647},
        {"ffffffff000000000000000000000000", -1},
        {"", 0},
        {"garbage", 0},
    };
    for (const auto& [text, hash] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Id(text)->GetHashCode(), hash);
    }
}

TEST(UniqueIDTest, ListContains) {
    EXPECT_FALSE(UniqueID::ListContains({}, Id(kDigits)));
    EXPECT_FALSE(UniqueID::ListContains({}, nullptr));
    std::vector<UniqueIDPtr> list{Id("11111111111111111111111111111111"), nullptr,
                                  Id("{01234567-89ab-cdef-0123-456789abcdef}")};
    EXPECT_TRUE(UniqueID::ListContains(list, Id(kDigits))) << "a different object with the same GUID";
    // Null is found only when the list itself holds a null entry; an empty identifier would not
    // match it.
    EXPECT_TRUE(UniqueID::ListContains(list, nullptr));
    EXPECT_FALSE(UniqueID::ListContains(list, Id("22222222222222222222222222222222")));
    EXPECT_FALSE(UniqueID::ListContains({Id(kDigits)}, nullptr));
}

TEST(UniqueIDTest, KeyTextIsOneFamilyPerIdentifier) {
    LogCapture log;
    EXPECT_EQ(Stored("{01234567-89AB-CDEF-0123-456789ABCDEF}")->KeyText(), kDigits);
    EXPECT_EQ(Stored("01234567-89ab-cdef-0123-456789abcdef")->KeyText(), kDigits);
    EXPECT_EQ(Stored(kDigits)->KeyText(), kDigits);
    // The two spellings of the empty identifier share one text as well.
    EXPECT_EQ(std::make_shared<UniqueID>()->KeyText(), kZeros);
    EXPECT_EQ(Id("")->KeyText(), kZeros);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(UniqueIDTest, KeyTextOfAnUnparsableIdentifierIsLogged) {
    // The message quotes the text as it was before being refused, even when ToString() already
    // returns an empty string.
    const std::string expected = "The unique identifier [nope] is not valid and cannot be used for a save key.";
    {
        LogCapture log;
        EXPECT_EQ(Stored("nope")->KeyText(), "");
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{expected});
    }
    {
        // Also after an earlier use has already emptied the text.
        auto id = Id("nope");
        EXPECT_TRUE(id->IsEmpty());
        // Opened after IsEmpty(), so the error found below can only come from KeyText().
        LogCapture log;
        EXPECT_EQ(id->KeyText(), "");
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected));
    }
    {
        // A valid value assigned later makes it usable.
        auto id = Id("nope");
        // Setting a value also clears the earlier refusal; otherwise KeyText() would go on
        // reporting the old text.
        id->SetValue(Id(kDigits)->Value());
        LogCapture log;
        EXPECT_EQ(id->KeyText(), kDigits);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(UniqueIDTest, StoredFieldThroughTheRegistry) {
    // Registration has to come before the lookup by name, which relies on it.
    nyxCommon::registerFoundationTypes(platform::Registry::Instance());
    const platform::TypeInfo* type = nyxCommon::nyxReflectionUtil::FindType("nyxCommon.UniqueID");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->createPlain);
    auto id = std::dynamic_pointer_cast<UniqueID>(type->createPlain());
    ASSERT_TRUE(id);
    // Fatal on failure, because the next line reads the first element.
    ASSERT_EQ(type->PublicFields().size(), 1u);
    EXPECT_EQ(type->PublicFields()[0]->name, "savedIdent");
    EXPECT_TRUE(platform::Registry::SetField(*id, "savedIdent", std::string("{01234567-89ab-cdef-0123-456789abcdef}")));
    EXPECT_TRUE(id == Id(kDigits));
    // Read after the comparison, which is a parsing use, so the registry returns the bare digits
    // and not the braced spelling that was set.
    EXPECT_EQ(platform::Registry::GetField(*id, "savedIdent").ToText(), kDigits);
}

}  // namespace
