/*
 * Supplies the stored-program tests with reflected classes to store, helpers that build a record
 * by hand, and a fixture that turns a record into a live component. A record is a group of
 * parallel lists in which events, blocks, arrays and custom values refer to each other by index,
 * and fields lie in flat lists as runs of a start and a count. Tests either lay out such a record
 * or serialize live events, hand it to the fixture and inspect the rebuilt blocks and the log. The
 * classes must be registered before a record is read, because it names them only by text.
 */
#pragma once
// Shared by the stored-program tests: small record and block classes with
// every field kind, a builder that lays records out as they are stored, and
// a fixture that rebuilds a component from one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cirq/nyxCirqData.h"
#include "cirq/nyxCirqDataJson.h"
#include "foundation/nyxConversionUtil.h"
#include "platform/content/ContentJson.h"
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {

using platform::LogLevel;
using Bytes = std::vector<uint8_t>;

// The gap makes the stored number visible: Angry is written as 3, while its position in the list
// would be 1.
enum class TestMood : int32_t { Calm = 0, Angry = 3 };

// A plain record stored as custom data.
class TestPoint : public platform::Reflected {
    NYX_CLASS(TestPoint, platform::Reflected)
public:
    int32_t x = 0;
    std::string label;
    // An array inside a record, so that a custom value in turn refers to the array table.
    std::vector<int32_t> tags;
    // Records can nest through this field, which the tests also use for values that contain
    // themselves or share others.
    std::shared_ptr<TestPoint> inner;
};

// Registered without fields: nothing of it can be stored.
class TestEmptyRecord : public platform::Reflected {
    NYX_CLASS(TestEmptyRecord, platform::Reflected)
public:
    // Not registered, so the writer has no way to see it.
    int32_t hidden = 1;
};

// One stored field of every kind the format has.
class StoreBlock : public nyxBlock {
    NYX_CLASS(StoreBlock, nyxBlock)
public:
    // The starting values matter: number 7, text "init" and numbers {42} let a test tell an
    // untouched field from one that was read as zero or empty.
    bool flag = false;
    char16_t letter = u'a';
    int32_t number = 7;
    float amount = 0;
    std::string text = "init";
    platform::Rect area;
    platform::Vector2 offset;
    platform::Vector3 spot;
    platform::Color tint;
    TestMood mood = TestMood::Calm;
    platform::Ref<platform::SceneObject> place;
    platform::Ref<platform::Object> thing;
    // A plain reference to another block, which the event's block list owns. It is stored as that
    // block's index in the record, as are the elements of holders.
    Int_Value* count = nullptr;
    std::vector<int32_t> numbers{42};
    std::vector<std::string> words;
    std::vector<Int_Value*> holders;
    std::vector<std::shared_ptr<TestPoint>> points;
    std::shared_ptr<TestPoint> point;
    std::shared_ptr<TestEmptyRecord> empty;
    // Registered but given no label, so it must keep 5 after a round trip.
    int32_t notStored = 5;
    // Not registered at all; it only counts how often the block ran.
    int ran = 0;
    BlockReturn Run(BlockReturn) override {
        ++ran;
        return BlockReturn::OK;
    }
};

// A smaller block whose whole record is written out by hand below.
class PackBlock : public nyxBlock {
    NYX_CLASS(PackBlock, nyxBlock)
public:
    float amount = 0;
    TestMood mood = TestMood::Calm;
    platform::Vector3 spot;
    std::vector<int32_t> numbers;
    std::shared_ptr<TestPoint> point;
    int ran = 0;
    BlockReturn Run(BlockReturn) override {
        ++ran;
        return BlockReturn::OK;
    }
};

// Custom values name their class in this long form, while events and blocks use the bare class
// name. The writer must produce the same text, since records are compared exactly.
inline constexpr const char* kPointType = "nyxCirqKit.Test_Point, nyxCirq, Version=1.0.0.0, Culture=neutral";

// Runs before each stored-program test on the one shared registry, so the same classes are
// registered repeatedly.
inline void RegisterStoredProgramTypes() {
    auto& r = platform::Registry::Instance();
    r.Enum<TestMood>("nyxCirqKit.Test_Mood", "nyxCirq", {{"Calm", 0}, {"Angry", 3}});
    // Fields of a plain record are stored without a label; only block fields need one.
    r.Class<TestPoint>("nyxCirqKit.Test_Point", "nyxCirq")
        .Field("x", &TestPoint::x)
        .Field("label", &TestPoint::label)
        .Field("tags", &TestPoint::tags)
        .Field("inner", &TestPoint::inner);
    r.Class<TestEmptyRecord>("nyxCirqKit.Test_EmptyRecord", "nyxCirq");
    // The label is what marks a block field as stored.
    auto label = [](const char* n) { return nyxBlockFieldAttribute(n); };
    r.Class<StoreBlock>("nyxCirqKit.Test_StoreBlock", "nyxCirq")
        .Attribute(nyxBlockAttribute("Test", "Store", "Store all", BlockType::Action))
        .Field("flag", &StoreBlock::flag).FieldAttribute(label("flag"))
        .Field("letter", &StoreBlock::letter).FieldAttribute(label("letter"))
        .Field("number", &StoreBlock::number).FieldAttribute(label("number"))
        .Field("amount", &StoreBlock::amount).FieldAttribute(label("amount"))
        .Field("text", &StoreBlock::text).FieldAttribute(label("text"))
        .Field("area", &StoreBlock::area).FieldAttribute(label("area"))
        .Field("offset", &StoreBlock::offset).FieldAttribute(label("offset"))
        .Field("spot", &StoreBlock::spot).FieldAttribute(label("spot"))
        .Field("tint", &StoreBlock::tint).FieldAttribute(label("tint"))
        .Field("mood", &StoreBlock::mood).FieldAttribute(label("mood"))
        .Field("place", &StoreBlock::place).FieldAttribute(label("place"))
        .Field("thing", &StoreBlock::thing).FieldAttribute(label("thing"))
        .Field("count", &StoreBlock::count).FieldAttribute(label("count"))
        .Field("numbers", &StoreBlock::numbers).FieldAttribute(label("numbers"))
        .Field("words", &StoreBlock::words).FieldAttribute(label("words"))
        .Field("holders", &StoreBlock::holders).FieldAttribute(label("holders"))
        .Field("points", &StoreBlock::points).FieldAttribute(label("points"))
        .Field("point", &StoreBlock::point).FieldAttribute(label("point"))
        .Field("empty", &StoreBlock::empty).FieldAttribute(label("empty"))
        .Field("notStored", &StoreBlock::notStored);
    // Fields are written in the order they are registered. The hand-written record lists amount,
    // mood, spot, numbers and point in this order, so a change here makes the comparison fail.
    r.Class<PackBlock>("nyxCirqKit.Test_PackBlock", "nyxCirq")
        .Attribute(nyxBlockAttribute("Test", "Store", "Pack", BlockType::Action))
        .Field("amount", &PackBlock::amount).FieldAttribute(label("amount"))
        .Field("mood", &PackBlock::mood).FieldAttribute(label("mood"))
        .Field("spot", &PackBlock::spot).FieldAttribute(label("spot"))
        .Field("numbers", &PackBlock::numbers).FieldAttribute(label("numbers"))
        .Field("point", &PackBlock::point).FieldAttribute(label("point"));
}

// The bytes are taken as given, numbers with the lowest byte first: the int 42 is {0x2A, 0, 0, 0}.
// Elements of an array carry their position as the name, "0", "1" and so on.
inline FieldData F(FieldDataType type, std::string name, Bytes data = {}) {
    FieldData f;
    f.type = type;
    f.name = std::move(name);
    f.data = std::move(data);
    return f;
}

// The event comes first here because it has no default; -1 stands for no link. Links(0, -1, 0) is
// a block of event 0 that follows block 0 and has nothing after it.
inline BlockLinks Links(int32_t event, int32_t next = -1, int32_t prev = -1, int32_t owner = -1, int32_t child = -1) {
    BlockLinks l;
    l.nextIdx = next;
    l.prevIdx = prev;
    l.ownerIdx = owner;
    l.childIdx = child;
    l.eventIdx = event;
    return l;
}

// Appends to the parallel lists the way a stored record lays them out.
struct RecordBuilder {
    // Public, so that tests can add array and custom tables or damage what was built.
    std::shared_ptr<nyxCirqData> d = std::make_shared<nyxCirqData>();
    // The first block is an index into the blocks of the whole record, not a position within the
    // event; -1 means none.
    void Event(std::string type, std::string name, std::string ident, int32_t first, bool active = true) {
        d->eventTypes.push_back(std::move(type));
        d->eventNames.push_back(std::move(name));
        d->eventIdents.push_back(std::move(ident));
        d->eventFirstBlock.push_back(first);
        d->eventActive.push_back(active);
    }
    void Block(std::string type, BlockLinks links, std::vector<FieldData> fields, bool active = true) {
        d->blockTypes.push_back(std::move(type));
        d->blockLinks.push_back(links);
        // The start must be taken before the fields are appended. A first block with five fields
        // gets start 0 and count 5, and the next one starts at 5.
        d->blockDataIdx.push_back(static_cast<int32_t>(d->blockData.size()));
        d->blockDataCnt.push_back(static_cast<int32_t>(fields.size()));
        for (auto& f : fields) d->blockData.push_back(std::move(f));
        d->blockActive.push_back(active);
    }
};

// Each list is compared separately, so a failure shows which one differs.
inline void ExpectSameRecord(const nyxCirqData& a, const nyxCirqData& b) {
    EXPECT_EQ(a.eventTypes, b.eventTypes);
    EXPECT_EQ(a.eventNames, b.eventNames);
    EXPECT_EQ(a.eventIdents, b.eventIdents);
    EXPECT_EQ(a.eventFirstBlock, b.eventFirstBlock);
    EXPECT_EQ(a.blockTypes, b.blockTypes);
    EXPECT_EQ(a.blockLinks, b.blockLinks);
    EXPECT_EQ(a.blockDataIdx, b.blockDataIdx);
    EXPECT_EQ(a.blockDataCnt, b.blockDataCnt);
    EXPECT_EQ(a.blockData, b.blockData);
    EXPECT_EQ(a.arrayData, b.arrayData);
    EXPECT_EQ(a.arrayDataNfo, b.arrayDataNfo);
    EXPECT_EQ(a.customData, b.customData);
    EXPECT_EQ(a.customDataNfo, b.customDataNfo);
    EXPECT_EQ(a.eventActive, b.eventActive);
    EXPECT_EQ(a.blockActive, b.blockActive);
    // The sizes must agree before the loop indexes both lists. A fatal failure here leaves only
    // this helper, not the calling test. Objects are compared by identity.
    ASSERT_EQ(a.worldObjects.size(), b.worldObjects.size());
    for (std::size_t i = 0; i < a.worldObjects.size(); ++i) EXPECT_EQ(a.worldObjects[i].Get(), b.worldObjects[i].Get());
    ASSERT_EQ(a.assetObjects.size(), b.assetObjects.size());
    for (std::size_t i = 0; i < a.assetObjects.size(); ++i) EXPECT_EQ(a.assetObjects[i].Get(), b.assetObjects[i].Get());
}

class StoredProgramTest : public CirqFixture {
protected:
    void SetUp() override {
        CirqFixture::SetUp();
        RegisterStoredProgramTypes();
    }
    // Creates a component whose one state "S" is rebuilt from the record.
    nyxCirq* FromRecord(std::shared_ptr<nyxCirqData> data, const std::string& objectName = "Obj") {
        // The state shares the record with the caller, and building empties it, so a test that
        // needs the record afterwards has to copy it first. State "S" and the default object name
        // "Obj" also appear in the expected messages.
        auto s = State("S");
        s->data = std::move(data);
        return MakeCirq(objectName, {s});
    }
    // Gives a reference to the state's own list, so it must not be used after the component is
    // destroyed.
    const std::vector<nyxEventPtr>& EventsOf(nyxCirq* c) { return c->states.front()->Events(c); }
    bool Logged(LogLevel level, const std::string& prefix) const {
        for (const auto& e : log->Entries()) {
            // Searching backwards from position 0 can only match at the start of the message,
            // which makes this a prefix test.
            if (e.level == level && e.message.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    // Fits only components built with the default object name.
    std::string Where(const std::string& blockClass) const {
        return "[" + blockClass + "] and State: [S] of Cirq on [Obj]";
    }
};

}  // namespace cirqtest
