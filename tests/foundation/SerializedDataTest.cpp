// Object records: writer and reader against each other and against records
// written out by hand, per-field problems, and damaged or hostile records.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxSerializedData.h"
#include "foundation/nyxSerializedDataJson.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using nyxCommon::nyxSerializedData;
using platform::LogLevel;
using platform::Variant;
using Bytes = std::vector<uint8_t>;
using FieldData = nyxSerializedData::FieldData;
using FDT = nyxSerializedData::FieldDataType;
using ArrayNfo = nyxSerializedData::ArrayNfo;
using CustomDataNfo = nyxSerializedData::CustomDataNfo;

// The gap between 0 and 3 separates a member's number from its position: Angry must be stored as
// 3, not as 1.
enum class SdMood : int32_t { Calm = 0, Angry = 3 };

// The common base the tests ask Deserialize for. A stored object of a registered class outside
// this base ends the read.
class SdBase : public platform::Reflected {
    NYX_CLASS(SdBase, platform::Reflected)
};

// Holds an array and a further point, so the tests can build arrays inside nested objects as well
// as chains and cycles. A new point has no inner one, which ends the nesting.
class SdPoint : public platform::Reflected {
    NYX_CLASS(SdPoint, platform::Reflected)
public:
    int32_t x = 0;
    std::string label;
    std::vector<int32_t> tags;
    std::shared_ptr<SdPoint> inner;
};

// Adds no fields of its own; a stored record for x must still reach it through the registration of
// its base.
class SdFancyPoint : public SdPoint {
    NYX_CLASS(SdFancyPoint, SdPoint)
};

// Shares the field x with SdPoint, so only its place in the class hierarchy can be the reason for
// refusing it.
class SdStranger : public platform::Reflected {
    NYX_CLASS(SdStranger, platform::Reflected)
public:
    // Counts constructions, which lets tests prove that a refused class was not even created. The
    // counter is static and outlives a test, so SetUp resets it.
    static inline int made = 0;
    SdStranger() { ++made; }
    int32_t x = 0;
};

// One field of every kind the format stores.
class SdRecord : public SdBase {
    NYX_CLASS(SdRecord, SdBase)
public:
    bool flag = false;
    char16_t letter = u'a';
    uint8_t small = 0;
    // The starting values here and below differ from zero or empty where it matters. A field
    // without a record can then be told from one whose record stored 0.
    int32_t number = 7;
    float amount = 0;
    std::string text = "init";
    platform::Vector2 v2;
    platform::Vector3 v3;
    platform::Vector4 v4;
    platform::Color tint;
    platform::Rect area;
    SdMood mood = SdMood::Calm;
    platform::Ref<platform::SceneObject> place;
    platform::Ref<platform::SceneObject> again;
    platform::Ref<platform::Object> thing;
    // The initial 42 must disappear on reading, which shows that a stored array replaces the old
    // content and is not appended to it.
    std::vector<int32_t> numbers{42};
    std::vector<std::string> words;
    std::vector<std::shared_ptr<SdPoint>> points;
    // Starts non-null, so a skipped record (the point survives) differs from a stored none (the
    // point becomes null).
    std::shared_ptr<SdPoint> point = std::make_shared<SdPoint>();
    int32_t notStored = 5;
};

// The record written out byte by byte below.
class SdSmall : public SdBase {
    NYX_CLASS(SdSmall, SdBase)
public:
    float amount = 0;
    SdMood mood = SdMood::Calm;
    std::vector<int32_t> numbers;
    std::shared_ptr<SdPoint> point;
};

// Gives an object with a name but no records, the case in which its record count is 0.
class SdEmpty : public SdBase {
    NYX_CLASS(SdEmpty, SdBase)
public:
    int32_t hidden = 1;  // not registered: the class has no public fields
};

// Kinds the format cannot store.
class SdOdd : public platform::Reflected {
    NYX_CLASS(SdOdd, platform::Reflected)
public:
    // A double is no stored kind, so this field produces no record.
    double wide = 1;
    // The outer array can be stored, but its element is itself an array and cannot.
    std::vector<std::vector<int32_t>> grid{{1}};
};

// Nested classes are stored with class and module name, followed by details such as a version.
// Top-level objects use the bare class name.
const char* kPointType = "nyxCommon.Sd_Point, nyxCommon, Version=1.0.0.0, Culture=neutral";

// Lowest byte first, as the format stores integers: I32(3) is 03 00 00 00 and I32(-1) is FF FF FF
// FF. The cast to unsigned makes the shifts work on the plain bit pattern of negative numbers.
Bytes I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// Without data the record has zero bytes, which is how an empty string is stored.
FieldData F(FDT type, std::string name, Bytes data = {}) { return FieldData{type, std::move(name), std::move(data)}; }

// Appends an object and its records the way the lists lay them out.
void AddObject(nyxSerializedData& d, std::string type, std::vector<FieldData> fields) {
    d.objTypes.push_back(std::move(type));
    // The start must be taken before the fields are appended. After an object with four records,
    // the next one starts at 4, even if it has none itself.
    d.objDataIdx.push_back(static_cast<int32_t>(d.objData.size()));
    d.objDataCnt.push_back(static_cast<int32_t>(fields.size()));
    for (auto& f : fields) d.objData.push_back(std::move(f));
}

// References are compared by the object they lead to. The size assertions guard the indexing, and
// because ASSERT only leaves this helper, the calling test carries on after a mismatch.
void ExpectSameRecord(const nyxSerializedData& a, const nyxSerializedData& b) {
    EXPECT_EQ(a.objTypes, b.objTypes);
    EXPECT_EQ(a.objDataIdx, b.objDataIdx);
    EXPECT_EQ(a.objDataCnt, b.objDataCnt);
    EXPECT_EQ(a.objData, b.objData);
    EXPECT_EQ(a.arrayData, b.arrayData);
    EXPECT_EQ(a.arrayDataNfo, b.arrayDataNfo);
    EXPECT_EQ(a.customData, b.customData);
    EXPECT_EQ(a.customDataNfo, b.customDataNfo);
    ASSERT_EQ(a.worldObjects.size(), b.worldObjects.size());
    for (std::size_t i = 0; i < a.worldObjects.size(); ++i) EXPECT_EQ(a.worldObjects[i].Get(), b.worldObjects[i].Get());
    ASSERT_EQ(a.assetObjects.size(), b.assetObjects.size());
    for (std::size_t i = 0; i < a.assetObjects.size(); ++i) EXPECT_EQ(a.assetObjects[i].Get(), b.assetObjects[i].Get());
}

class SerializedDataTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since it prepares the engine and log the tests rely on.
        EngineFixture::SetUp();
        auto& r = platform::Registry::Instance();
        nyxCommon::registerFoundationTypes(r);
        const char* M = "nyxCommon";
        r.Enum<SdMood>("nyxCommon.Sd_Mood", M, {{"Calm", 0}, {"Angry", 3}});
        r.Class<SdBase>("nyxCommon.Sd_Base", M);
        r.Class<SdPoint>("nyxCommon.Sd_Point", M)
            .Field("x", &SdPoint::x)
            .Field("label", &SdPoint::label)
            .Field("tags", &SdPoint::tags)
            .Field("inner", &SdPoint::inner);
        r.Class<SdFancyPoint>("nyxCommon.Sd_FancyPoint", M);
        r.Class<SdStranger>("nyxCommon.Sd_Stranger", M).Field("x", &SdStranger::x);
        // The order of the Field calls is the order in which records are written. NotSerialized at
        // the end of the chain affects the field named just before it, so 19 of the 20 fields are
        // stored.
        r.Class<SdRecord>("nyxCommon.Sd_Record", M)
            .Field("flag", &SdRecord::flag)
            .Field("letter", &SdRecord::letter)
            .Field("small", &SdRecord::small)
            .Field("number", &SdRecord::number)
            .Field("amount", &SdRecord::amount)
            .Field("text", &SdRecord::text)
            .Field("v2", &SdRecord::v2)
            .Field("v3", &SdRecord::v3)
            .Field("v4", &SdRecord::v4)
            .Field("tint", &SdRecord::tint)
            .Field("area", &SdRecord::area)
            .Field("mood", &SdRecord::mood)
            .Field("place", &SdRecord::place)
            .Field("again", &SdRecord::again)
            .Field("thing", &SdRecord::thing)
            .Field("numbers", &SdRecord::numbers)
            .Field("words", &SdRecord::words)
            .Field("points", &SdRecord::points)
            .Field("point", &SdRecord::point)
            .Field("notStored", &SdRecord::notStored)
            .NotSerialized();
        r.Class<SdSmall>("nyxCommon.Sd_Small", M)
            .Field("amount", &SdSmall::amount)
            .Field("mood", &SdSmall::mood)
            .Field("numbers", &SdSmall::numbers)
            .Field("point", &SdSmall::point);
        r.Class<SdEmpty>("nyxCommon.Sd_Empty", M);
        SdStranger::made = 0;
    }

    // Deserialize gives no list when the structure is damaged, while problems in single fields
    // still give one. Returning an empty list after a failure lets the caller fail on its own size
    // check instead of dereferencing nothing.
    std::vector<std::shared_ptr<SdBase>> Read(const nyxSerializedData& d) {
        auto list = d.Deserialize<SdBase>();
        EXPECT_TRUE(list.has_value());
        return list ? *list : std::vector<std::shared_ptr<SdBase>>{};
    }
    // Reads one Sd_Record object from the given records.
    std::shared_ptr<SdRecord> ReadRecord(nyxSerializedData& d, std::vector<FieldData> fields) {
        AddObject(d, "nyxCommon.Sd_Record", std::move(fields));
        auto list = Read(d);
        // Expects exactly one object, so the given data must not already contain any, and a class
        // that was left out shows as nullptr.
        if (list.size() != 1) return nullptr;
        return std::dynamic_pointer_cast<SdRecord>(list[0]);
    }
    bool Logged(LogLevel level, const std::string& text) const { return log->Contains(level, text); }
    bool LoggedPrefix(const std::string& prefix) const {
        for (const auto& m : log->Messages()) {
            // Searching backwards from position 0 can only match at the start, so this tests the
            // prefix without scanning the whole message.
            if (m.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(SerializedDataTest, EveryKindRoundTrips) {
    platform::SceneObject* a = engine->CreateObject("A");
    platform::SceneObject* b = engine->CreateObject("B");
    auto rec = std::make_shared<SdRecord>();
    rec->flag = true;
    rec->letter = u'\u00e9';
    // Above 127, so a byte read as signed would come back negative.
    rec->small = 200;
    rec->number = -12345;
    rec->amount = 2.5f;
    rec->text = "h\u00e9llo";
    rec->v2 = {1, 2};
    rec->v3 = {1, 2, 3};
    rec->v4 = {1, 2, 3, 4};
    rec->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    rec->area = {5, 6, 7, 8};
    rec->mood = SdMood::Angry;
    rec->place = a;
    rec->again = a;
    // A scene object in a field declared as plain Object goes to the asset table: the declared
    // type of the field decides, not the object it holds.
    rec->thing = b;
    rec->numbers = {1, 2, 3};
    // The empty word in the middle must keep its place, or "z" would move up.
    rec->words = {"x", "", "z"};
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_shared<SdPoint>();
        p->x = i;
        p->tags = {i, i + 1};
        rec->points.push_back(p);
    }
    rec->point->label = "p";
    rec->point->inner = std::make_shared<SdPoint>();
    rec->point->inner->x = 9;
    rec->notStored = 99;

    nyxSerializedData d;
    d.Serialize(std::vector<std::shared_ptr<SdBase>>{rec, std::make_shared<SdEmpty>()});
    // One table entry per scene object, shared by both fields that refer to it.
    ASSERT_EQ(d.worldObjects.size(), 1u);
    EXPECT_EQ(d.assetObjects.size(), 1u);
    // Three nested points in the array: three Custom records, each with its own info.
    int customInArrays = 0;
    for (const auto& f : d.arrayData) customInArrays += f.type == FDT::Custom;
    EXPECT_EQ(customInArrays, 3);
    // Three points in the array, the point field itself and its inner point.
    EXPECT_EQ(d.customDataNfo.size(), 5u);
    // SdRecord writes one record per stored field; the second object has no fields and counts 0.
    EXPECT_EQ(d.objDataCnt, (std::vector<int32_t>{19, 0}));

    auto list = Read(d);
    ASSERT_EQ(list.size(), 2u);
    auto back = std::dynamic_pointer_cast<SdRecord>(list[0]);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::dynamic_pointer_cast<SdEmpty>(list[1]));
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->letter, u'\u00e9');
    EXPECT_EQ(back->small, 200);
    EXPECT_EQ(back->number, -12345);
    EXPECT_EQ(back->amount, 2.5f);
    EXPECT_EQ(back->text, "h\u00e9llo");
    EXPECT_EQ(back->v2, platform::Vector2(1, 2));
    EXPECT_EQ(back->v3, platform::Vector3(1, 2, 3));
    EXPECT_EQ(back->v4, platform::Vector4(1, 2, 3, 4));
    EXPECT_EQ(back->tint, platform::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(back->area, platform::Rect(5, 6, 7, 8));
    EXPECT_EQ(back->mood, SdMood::Angry);
    EXPECT_EQ(back->place.Get(), a);
    EXPECT_EQ(back->again.Get(), a);
    EXPECT_EQ(back->thing.Get(), b);
    EXPECT_EQ(back->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(back->words, (std::vector<std::string>{"x", "", "z"}));
    ASSERT_EQ(back->points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(back->points[i]);
        // The points are rebuilt as new instances and do not share memory with the originals.
        EXPECT_NE(back->points[i], rec->points[i]);
        EXPECT_EQ(back->points[i]->x, i);
        EXPECT_EQ(back->points[i]->tags, (std::vector<int32_t>{i, i + 1}));
    }
    EXPECT_EQ(back->point->label, "p");
    ASSERT_TRUE(back->point->inner);
    EXPECT_EQ(back->point->inner->x, 9);
    // The written object held 99, so 5 shows that the field was neither stored nor touched on
    // reading.
    EXPECT_EQ(back->notStored, 5);

    // Written again, the rebuilt objects give the same record.
    nyxSerializedData again;
    // Table positions are part of the comparison, so the writer has to number arrays, nested
    // objects and references in the same order each time.
    again.Serialize(list);
    ExpectSameRecord(d, again);
    EXPECT_FALSE(log->Count(LogLevel::Error));
}

TEST_F(SerializedDataTest, WritesAndReadsTheStoredLayoutByteForByte) {
    nyxSerializedData want;
    // The bytes 00 00 C0 3F are the float 0x3FC00000, which is 1.5. For Array and Custom the four
    // bytes are no value but a position in arrayDataNfo or customDataNfo, here 0 in both.
    AddObject(want, "nyxCommon.Sd_Small",
              {F(FDT::Float, "amount", {0x00, 0x00, 0xC0, 0x3F}),  // 1.5
               F(FDT::Enum, "mood", {0x03, 0x00, 0x00, 0x00}),
               F(FDT::Array, "numbers", {0x00, 0x00, 0x00, 0x00}),
               F(FDT::Custom, "point", {0x00, 0x00, 0x00, 0x00})});
    AddObject(want, "nyxCommon.Sd_Empty", {});
    // Elements are named by their index in the array, and the values are 7 and -1.
    want.arrayData = {F(FDT::Int, "0", {0x07, 0x00, 0x00, 0x00}), F(FDT::Int, "1", {0xFF, 0xFF, 0xFF, 0xFF})};
    // Each pair is a start and a length. The empty tags of the nested point still get an entry,
    // starting at 2 behind the two numbers, and the tags record below names it as position 1.
    want.arrayDataNfo = {ArrayNfo{0, 2}, ArrayNfo{2, 0}};
    want.customData = {F(FDT::Int, "x", {0x02, 0x00, 0x00, 0x00}), F(FDT::String, "label", {'h', 'i'}),
                       F(FDT::Array, "tags", {0x01, 0x00, 0x00, 0x00})};
    // The run covers three records and not four, because inner is null and a null object writes no
    // record.
    want.customDataNfo = {CustomDataNfo{kPointType, 0, 3}};

    auto small = std::make_shared<SdSmall>();
    small->amount = 1.5f;
    small->mood = SdMood::Angry;
    small->numbers = {7, -1};
    small->point = std::make_shared<SdPoint>();
    small->point->x = 2;
    small->point->label = "hi";
    nyxSerializedData got;
    got.Serialize(std::vector<std::shared_ptr<SdBase>>{small, std::make_shared<SdEmpty>()});
    ExpectSameRecord(want, got);
    EXPECT_EQ(got.fieldsAdded, 0);
    EXPECT_TRUE(got.worldObjects.empty());

    // Reads the handmade record, not the written one, so an error shared by writer and reader
    // cannot cancel itself out.
    auto list = Read(want);
    ASSERT_EQ(list.size(), 2u);
    auto back = std::dynamic_pointer_cast<SdSmall>(list[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->amount, 1.5f);
    EXPECT_EQ(back->mood, SdMood::Angry);
    EXPECT_EQ(back->numbers, (std::vector<int32_t>{7, -1}));
    ASSERT_TRUE(back->point);
    EXPECT_EQ(back->point->x, 2);
    EXPECT_EQ(back->point->label, "hi");
    EXPECT_TRUE(back->point->tags.empty());
    EXPECT_FALSE(back->point->inner);
}

TEST_F(SerializedDataTest, PlainRecordsReadByHand) {
    platform::SceneObject* a = engine->CreateObject("A");
    nyxSerializedData d;
    d.worldObjects = {a};
    // Each record is built by hand to pin one reading rule. The byte value needs only the first of
    // its two bytes, the v3 bytes are the floats 1, 2 and 3, and position -1 stands for none in
    // references, arrays and nested objects.
    auto rec = ReadRecord(d, {F(FDT::Byte, "small", {7, 0}),
                              F(FDT::Char, "letter", {0x41, 0x00}),
                              F(FDT::Int, "mood", I32(3)),  // an Int record fills an enumeration field
                              F(FDT::Enum, "number", I32(-4)),  // and an Enum record an int field
                              F(FDT::Vector3, "v3", {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40}),
                              F(FDT::WorldObject, "place", I32(0)),
                              F(FDT::WorldObject, "again", I32(-1)),
                              F(FDT::String, "text", {}),
                              F(FDT::Array, "numbers", I32(-1)),
                              F(FDT::Custom, "point", I32(-1)),
                              F(FDT::Int, "gone", I32(1))});  // no such field any more: ignored
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->small, 7);
    EXPECT_EQ(rec->letter, u'A');
    EXPECT_EQ(rec->mood, SdMood::Angry);
    EXPECT_EQ(rec->number, -4);
    EXPECT_EQ(rec->v3, platform::Vector3(1, 2, 3));
    EXPECT_EQ(rec->place.Get(), a);
    EXPECT_FALSE(rec->again);
    EXPECT_EQ(rec->text, "");
    // Position -1 empties the array, and likewise sets point to null below; in both cases the
    // constructor's value is replaced.
    EXPECT_TRUE(rec->numbers.empty());
    EXPECT_FALSE(rec->point);
    EXPECT_EQ(rec->amount, 0.0f);  // no record: constructor value
    EXPECT_FALSE(log->Count(LogLevel::Error));
}

TEST_F(SerializedDataTest, NoneValuesAndUsedTypes) {
    auto rec = std::make_shared<SdRecord>();
    // Empty text and an empty array do write a record and so override "init" and 42 on reading. A
    // null object writes none.
    rec->text.clear();
    rec->numbers.clear();
    rec->point = nullptr;
    nyxSerializedData d;
    d.Serialize(std::vector<std::shared_ptr<SdBase>>{rec});
    // at(0) throws if the read gave no object, which ends the test before an invalid access.
    auto back = std::dynamic_pointer_cast<SdRecord>(Read(d).at(0));
    EXPECT_EQ(back->text, "");
    EXPECT_TRUE(back->numbers.empty());
    ASSERT_TRUE(back->point);  // none wrote nothing: constructor value
    EXPECT_FALSE(back->place);

    d.objTypes = {"A", "B", "A", "", "B"};
    // Names come in order of first use, repeated ones once and empty ones not at all.
    EXPECT_EQ(d.GetUsedTypes(), (std::vector<std::string>{"A", "B"}));
    d.Cleanup();
    EXPECT_TRUE(d.objTypes.empty());
    EXPECT_TRUE(d.objData.empty());
}

TEST_F(SerializedDataTest, MissingClassIsLeftOutAndLaterObjectsKeepTheirOrder) {
    nyxSerializedData d;
    AddObject(d, "nyxCommon.Sd_Small", {F(FDT::Float, "amount", {0, 0, 0x80, 0x3F})});
    AddObject(d, "nyxCommon.Sd_Gone", {F(FDT::Int, "x", I32(1))});
    AddObject(d, "nyxCommon.Sd_Empty", {});
    auto list = Read(d);
    // The missing class leaves no null entry, so the third stored object becomes the second in the
    // list. Its records are still found, because each object has its own start position.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SdSmall>(list[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SdEmpty>(list[1]));
    EXPECT_TRUE(Logged(LogLevel::Error, "The Object Type could not be found: nyxCommon.Sd_Gone"));
}

// Per-field problems: logged, and the field keeps its constructor value.
TEST_F(SerializedDataTest, FieldProblemsAreLoggedAndSkipped) {
    // The message names only the class, so the same text is expected for whichever field has
    // changed.
    const std::string changed = "The Type of Fields in nyxCommon.Sd_Record has changed and differs from serialized data.";
    struct Case {
        const char* what;
        FieldData rec;
        std::string message;
    };
    // Each case stores one faulty record. The read must still give an object, and the fields
    // checked below must hold their constructor values no matter which of them the record named.
    const std::vector<Case> cases = {
        {"bool stored as Int", F(FDT::Int, "flag", I32(1)), changed},
        {"text stored as Float", F(FDT::Float, "text", {0, 0, 0, 0}), changed},
        {"truncated Int", F(FDT::Int, "number", {1, 2}), "The stored Int value of number needs 4 bytes but has 2."},
        {"truncated Vector3", F(FDT::Vector3, "v3", {1, 2, 3}),
         "The stored Vector3 value of v3 needs 12 bytes but has 3."},
        {"unknown kind", F(static_cast<FDT>(99), "number", I32(1)),
         "The stored record number has the unknown type code 99."},
        {"object beyond its table", F(FDT::WorldObject, "place", I32(3)),
         "The scene object position 3 is outside the 0 stored entries."},
        {"Unknown record", F(FDT::Unknown, "number"), "Object field type was Unknown. This should not happen."},
        {"nested position beyond", F(FDT::Custom, "point", I32(5)),
         "The nested object position 5 is outside the 0 stored entries."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log->Clear();
        nyxSerializedData d;
        auto rec = ReadRecord(d, {c.rec});
        ASSERT_TRUE(rec);
        EXPECT_FALSE(rec->flag);
        EXPECT_EQ(rec->text, "init");
        EXPECT_EQ(rec->number, 7);
        EXPECT_EQ(rec->v3, platform::Vector3());
        EXPECT_TRUE(rec->point);
        EXPECT_TRUE(Logged(LogLevel::Error, c.message)) << ::testing::PrintToString(log->Messages());
    }
}

TEST_F(SerializedDataTest, BadArrayElementsFailAlone) {
    nyxSerializedData d;
    // Elements 0 and 4 are sound. Between them stand a string, an int with one byte instead of
    // four, and an array inside an array.
    d.arrayData = {F(FDT::Int, "0", I32(4)), F(FDT::String, "1", {'x'}), F(FDT::Int, "2", {9}),
                   F(FDT::Array, "3", I32(0)), F(FDT::Int, "4", I32(8))};
    d.arrayDataNfo = {ArrayNfo{0, 5}};
    auto rec = ReadRecord(d, {F(FDT::Array, "numbers", I32(0))});
    ASSERT_TRUE(rec);
    // A bad element stays in the list as 0, so the 8 keeps its index 4 and the length still
    // matches the stored one.
    EXPECT_EQ(rec->numbers, (std::vector<int32_t>{4, 0, 0, 0, 8}));
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

// The nested class must be registered and be the field's class or derive from it.
TEST_F(SerializedDataTest, NestedClassesResolveOnlyToTheFieldsKind) {
    struct Case {
        std::string typeName;
        bool accepted;
        std::string message;
    };
    // A derived class is accepted. A class outside the hierarchy, the right class name with
    // another module, and an unregistered name are refused. The first refusal logs the bare class
    // name, the others repeat the stored text in full.
    const std::vector<Case> cases = {
        {"nyxCommon.Sd_FancyPoint, nyxCommon", true, ""},
        {"nyxCommon.Sd_Stranger, nyxCommon, Version=1.0.0.0", false,
         "The stored class nyxCommon.Sd_Stranger of point is not a nyxCommon.Sd_Point."},
        {"nyxCommon.Sd_Point, Elsewhere", false, "The Object Type could not be found: nyxCommon.Sd_Point, Elsewhere"},
        {"System.Diagnostics.Process, System", false,
         "The Object Type could not be found: System.Diagnostics.Process, System"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        log->Clear();
        nyxSerializedData d;
        d.customData = {F(FDT::Int, "x", I32(3))};
        d.customDataNfo = {CustomDataNfo{c.typeName, 0, 1}};
        auto rec = ReadRecord(d, {F(FDT::Custom, "point", I32(0))});
        ASSERT_TRUE(rec);
        if (c.accepted) {
            EXPECT_TRUE(std::dynamic_pointer_cast<SdFancyPoint>(rec->point));
            EXPECT_EQ(rec->point->x, 3);
        } else {
            // After a refusal the field keeps the constructor's point, and the stored x of 3 is
            // not applied to it.
            ASSERT_TRUE(rec->point);
            EXPECT_EQ(rec->point->x, 0);
            EXPECT_TRUE(Logged(LogLevel::Error, c.message)) << ::testing::PrintToString(log->Messages());
        }
    }
    // The class check comes before construction, so not one object of the wrong class was made in
    // any case.
    EXPECT_EQ(SdStranger::made, 0);
}

TEST_F(SerializedDataTest, NestedCyclesAndDeepNestingAreRefused) {
    {
        nyxSerializedData d;
        // The only nested object has an inner record with position 0, which is the object itself.
        d.customData = {F(FDT::Int, "x", I32(1)), F(FDT::Custom, "inner", I32(0))};
        d.customDataNfo = {CustomDataNfo{kPointType, 0, 2}};
        auto rec = ReadRecord(d, {F(FDT::Custom, "point", I32(0))});
        ASSERT_TRUE(rec);
        // The record x = 1 stands before the faulty one and is intact, yet x is still 0: a nested
        // object with a cycle is dropped whole, not kept half filled.
        EXPECT_EQ(rec->point->x, 0);
        EXPECT_TRUE(Logged(LogLevel::Error, "The nested object 0 contains itself."));
    }
    {
        // A chain of 40 nested points, each pointing at the next.
        nyxSerializedData d;
        for (int32_t i = 0; i < 40; ++i) {
            // Object i owns record i and points to i + 1, and the last one stores -1. The chain
            // ends properly, so its length alone causes the refusal.
            d.customData.push_back(F(FDT::Custom, "inner", I32(i + 1 < 40 ? i + 1 : -1)));
            d.customDataNfo.push_back(CustomDataNfo{kPointType, i, 1});
        }
        auto rec = ReadRecord(d, {F(FDT::Custom, "point", I32(0))});
        ASSERT_TRUE(rec);
        // A chain merely cut off at the limit would leave inner set here. It is null, so the
        // stored chain is not kept in part.
        EXPECT_FALSE(rec->point->inner);
        EXPECT_TRUE(Logged(LogLevel::Error, "The nested objects of inner are nested too deeply."));
    }
}

TEST_F(SerializedDataTest, SharedRunsCannotMultiplyTheWork) {
    // Every nested point names the next one in two records, so a naive read
    // would do 2^30 reads.
    nyxSerializedData d;
    const int32_t levels = 30;
    for (int32_t i = 0; i < levels; ++i) {
        // The start is taken before the two records are added, so level i begins at 2 * i.
        d.customDataNfo.push_back(CustomDataNfo{kPointType, static_cast<int32_t>(d.customData.size()), 2});
        // The last level stores -1, so there is no cycle. Only 60 records exist, but their number
        // of visits would double from level to level.
        const int32_t next = i + 1 < levels ? i + 1 : -1;
        d.customData.push_back(F(FDT::Custom, "inner", I32(next)));
        d.customData.push_back(F(FDT::Custom, "inner", I32(next)));
    }
    auto rec = ReadRecord(d, {F(FDT::Custom, "point", I32(0))});
    ASSERT_TRUE(rec);
    // The read stops at a limit on total work, since neither the cycle check nor a modest depth
    // would catch this shape.
    EXPECT_TRUE(Logged(LogLevel::Error, "The stored values are shared or nested too often to be read."));
}

// Damage to the structure ends the whole read: no list, one error.
TEST_F(SerializedDataTest, StructuralDamageEndsTheRead) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise valid record, so the error can only come from that
        // change.
        std::function<void(nyxSerializedData&)> damage;
        std::string message;
    };
    const std::string prefix = "The serialized data is damaged: ";
    // An array position outside its table ends the read here, while a nested object or reference
    // outside its table costs only the field. A start and length of INT32_MAX would overflow a
    // 32-bit sum, so the range check must cope with that. An unknown top-level class is left out,
    // but a registered one of another kind counts as damage.
    const std::vector<Case> cases = {
        {"short index list", [](nyxSerializedData& d) { d.objDataIdx.clear(); },
         prefix + "objDataIdx or objDataCnt is shorter than objTypes."},
        {"short count list", [](nyxSerializedData& d) { d.objDataCnt.clear(); },
         prefix + "objDataIdx or objDataCnt is shorter than objTypes."},
        {"records beyond objData", [](nyxSerializedData& d) { d.objDataCnt[0] = INT32_MAX; },
         prefix + "the records of object 0 lie outside the 1 stored records."},
        {"negative record position", [](nyxSerializedData& d) { d.objDataIdx[0] = -1; },
         prefix + "the records of object 0 lie outside the 1 stored records."},
        {"short Array record", [](nyxSerializedData& d) { d.objData[0].data = {0}; },
         prefix + "the Array record of numbers needs 4 bytes but has 1."},
        {"array beyond its table", [](nyxSerializedData& d) { d.objData[0].data = I32(1); },
         prefix + "The array position 1 is outside the 1 stored entries."},
        {"element run beyond", [](nyxSerializedData& d) { d.arrayDataNfo[0] = ArrayNfo{INT32_MAX, INT32_MAX}; },
         prefix + "the array 0 refers to elements outside the 1 stored."},
        {"negative array size", [](nyxSerializedData& d) { d.arrayDataNfo[0] = ArrayNfo{0, -5}; },
         prefix + "the array 0 refers to elements outside the 1 stored."},
        {"Array record on a plain field", [](nyxSerializedData& d) { d.objData[0].name = "number"; },
         prefix + "the field number of nyxCommon.Sd_Record holds an Array record but is not an array."},
        {"object of another kind", [](nyxSerializedData& d) { d.objTypes[0] = "nyxCommon.Sd_Stranger"; },
         prefix + "the object type nyxCommon.Sd_Stranger is not a nyxCommon.Sd_Base."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log->Clear();
        nyxSerializedData d;
        // The sound starting point is one object with one array of one element, which is why the
        // messages speak of 1 stored entry.
        AddObject(d, "nyxCommon.Sd_Record", {F(FDT::Array, "numbers", I32(0))});
        d.arrayData = {F(FDT::Int, "0", I32(1))};
        d.arrayDataNfo = {ArrayNfo{0, 1}};
        c.damage(d);
        EXPECT_FALSE(d.Deserialize<SdBase>().has_value());
        EXPECT_TRUE(Logged(LogLevel::Error, c.message)) << ::testing::PrintToString(log->Messages());
    }
    // The object of the wrong kind was refused before it was constructed.
    EXPECT_EQ(SdStranger::made, 0);
}

TEST_F(SerializedDataTest, UnsupportedFieldsAreLoggedAndNotWritten) {
    // Registered here and not in SetUp, since only this test uses the class.
    platform::Registry::Instance()
        .Class<SdOdd>("nyxCommon.Sd_Odd", "nyxCommon")
        .Field("wide", &SdOdd::wide)
        .Field("grid", &SdOdd::grid);
    nyxSerializedData d;
    d.Serialize(std::vector<std::shared_ptr<SdOdd>>{std::make_shared<SdOdd>()});
    // Only the start of the message is fixed, because the part in brackets depends on how the type
    // is described.
    EXPECT_TRUE(LoggedPrefix("Unsupported field type ("));
    // The array itself is stored; its one element could not be and reads back as none.
    ASSERT_EQ(d.objData.size(), 1u);
    EXPECT_EQ(d.objData[0].type, FDT::Array);
    ASSERT_EQ(d.arrayData.size(), 1u);
    // The element keeps its slot with the kind Unknown, so the stored length stays 1 and later
    // elements would not shift.
    EXPECT_EQ(d.arrayData[0].type, FDT::Unknown);
}

TEST_F(SerializedDataTest, ContentFormRoundTripsAndRejectsBadEntries) {
    platform::SceneObject* a = engine->CreateObject("Anchor");
    auto rec = std::make_shared<SdRecord>();
    rec->place = a;
    rec->points = {std::make_shared<SdPoint>()};
    nyxSerializedData d;
    d.Serialize(std::vector<std::shared_ptr<SdBase>>{rec});
    // The JSON form is checked twice, directly and through the content reader, and both paths must
    // give the same record.
    const platform::Json j = nyxCommon::SerializedDataToJson(d);
    nyxSerializedData back;
    std::string err;
    ASSERT_TRUE(nyxCommon::SerializedDataFromJson(j, back, err)) << err;
    ExpectSameRecord(d, back);

    // Read through the content reader, as a graph's "data" field is.
    platform::ContentReader reader(*engine, "test.json");
    Variant v;
    ASSERT_TRUE(reader.ReadValue(j, nyxSerializedData::StaticType(), v, "data"));
    auto viaReader = v.AsPlain<nyxSerializedData>();
    ASSERT_TRUE(viaReader);
    ExpectSameRecord(d, *viaReader);

    struct Case {
        const char* what;
        // Gets a private copy of the good JSON and spoils one entry in it.
        std::function<void(platform::Json&)> damage;
        std::string error;
    };
    // The error names the list, the index and, for a record's bytes, the member. 4294967296 is
    // 2^32 and would turn into 0, a valid position, if it were cut to 32 bits, so it has to be
    // refused.
    const std::vector<Case> cases = {
        {"not base64", [](platform::Json& x) { x["objData"][0]["data"] = "***"; }, "objData[0].data: expected base64 text"},
        {"index too large", [](platform::Json& x) { x["objDataIdx"][0] = 4294967296LL; },
         "objDataIdx[0]: wrong kind of value"},
        {"type not a number", [](platform::Json& x) { x["arrayData"][0]["type"] = "Int"; },
         "arrayData[0]: expected a record with an integer \"type\""},
        {"list not an array", [](platform::Json& x) { x["objTypes"] = 5; }, "objTypes: expected an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one damage from leaking into the next.
        platform::Json bad = j;
        c.damage(bad);
        nyxSerializedData out;
        std::string e;
        EXPECT_FALSE(nyxCommon::SerializedDataFromJson(bad, out, e));
        EXPECT_EQ(e, c.error);
    }
}

}  // namespace
