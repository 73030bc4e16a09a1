// The stored form of block programs: writer and reader against each other and
// against records written out by hand, damaged records, and the class checks.
#include <climits>
#include <cstdint>
#include <functional>

#include "cirq/nyxCirqData.h"
#include "cirq/nyxCirqDataJson.h"
#include "foundation/nyxConversionUtil.h"
#include "platform/content/ContentJson.h"
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

using platform::LogLevel;
using Bytes = std::vector<uint8_t>;

enum class TestMood : int32_t { Calm = 0, Angry = 3 };

// A plain record stored as custom data.
class TestPoint : public platform::Reflected {
    NYX_CLASS(TestPoint, platform::Reflected)
public:
    int32_t x = 0;
    std::string label;
    std::vector<int32_t> tags;
    std::shared_ptr<TestPoint> inner;
};

// Registered without fields: nothing of it can be stored.
class TestEmptyRecord : public platform::Reflected {
    NYX_CLASS(TestEmptyRecord, platform::Reflected)
public:
    int32_t hidden = 1;
};

// One stored field of every kind the format has.
class StoreBlock : public nyxBlock {
    NYX_CLASS(StoreBlock, nyxBlock)
public:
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
    Int_Value* count = nullptr;
    std::vector<int32_t> numbers{42};
    std::vector<std::string> words;
    std::vector<Int_Value*> holders;
    std::vector<std::shared_ptr<TestPoint>> points;
    std::shared_ptr<TestPoint> point;
    std::shared_ptr<TestEmptyRecord> empty;
    int32_t notStored = 5;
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

const char* kPointType = "nyxCirqKit.Test_Point, nyxCirq, Version=1.0.0.0, Culture=neutral";

void RegisterStoredProgramTypes() {
    auto& r = platform::Registry::Instance();
    r.Enum<TestMood>("nyxCirqKit.Test_Mood", "nyxCirq", {{"Calm", 0}, {"Angry", 3}});
    r.Class<TestPoint>("nyxCirqKit.Test_Point", "nyxCirq")
        .Field("x", &TestPoint::x)
        .Field("label", &TestPoint::label)
        .Field("tags", &TestPoint::tags)
        .Field("inner", &TestPoint::inner);
    r.Class<TestEmptyRecord>("nyxCirqKit.Test_EmptyRecord", "nyxCirq");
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
    r.Class<PackBlock>("nyxCirqKit.Test_PackBlock", "nyxCirq")
        .Attribute(nyxBlockAttribute("Test", "Store", "Pack", BlockType::Action))
        .Field("amount", &PackBlock::amount).FieldAttribute(label("amount"))
        .Field("mood", &PackBlock::mood).FieldAttribute(label("mood"))
        .Field("spot", &PackBlock::spot).FieldAttribute(label("spot"))
        .Field("numbers", &PackBlock::numbers).FieldAttribute(label("numbers"))
        .Field("point", &PackBlock::point).FieldAttribute(label("point"));
}

FieldData F(FieldDataType type, std::string name, Bytes data = {}) {
    FieldData f;
    f.type = type;
    f.name = std::move(name);
    f.data = std::move(data);
    return f;
}

BlockLinks Links(int32_t event, int32_t next = -1, int32_t prev = -1, int32_t owner = -1, int32_t child = -1) {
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
    std::shared_ptr<nyxCirqData> d = std::make_shared<nyxCirqData>();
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
        d->blockDataIdx.push_back(static_cast<int32_t>(d->blockData.size()));
        d->blockDataCnt.push_back(static_cast<int32_t>(fields.size()));
        for (auto& f : fields) d->blockData.push_back(std::move(f));
        d->blockActive.push_back(active);
    }
};

void ExpectSameRecord(const nyxCirqData& a, const nyxCirqData& b) {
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
        auto s = State("S");
        s->data = std::move(data);
        return MakeCirq(objectName, {s});
    }
    const std::vector<nyxEventPtr>& EventsOf(nyxCirq* c) { return c->states.front()->Events(c); }
    bool Logged(LogLevel level, const std::string& prefix) const {
        for (const auto& e : log->Entries()) {
            if (e.level == level && e.message.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    std::string Where(const std::string& blockClass) const {
        return "[" + blockClass + "] and State: [S] of Cirq on [Obj]";
    }
};

// ---- round trips ----

TEST_F(StoredProgramTest, WrittenProgramRebuildsWithEveryFieldKindAndWritesBackTheSame) {
    platform::SceneObject* place = engine->CreateObject("Place");
    nyxCirq* other = MakeCirq("Other", {});

    auto tick = MakeEvent<UpdateEvent>("Tick", EventIdent::Update);
    auto* loop = tick->AddBlock<RepeatCountLoop_nyxBlock>();
    auto* times = tick->AddBlock<Int_Value>();
    times->value = 3;
    times->owner = loop;
    loop->count = times;
    loop->counterName = "i";
    auto* store = tick->AddBlock<StoreBlock>();
    SetChildren(*loop, {store});
    store->flag = true;
    store->letter = u'\u00e9';
    store->number = -12345;
    store->amount = 1.5f;
    store->text = "h\xc3\xa9llo";
    store->area = platform::Rect(1, 2, 3, 4);
    store->offset = platform::Vector2(5, 6);
    store->spot = platform::Vector3(7, 8, 9);
    store->tint = platform::Color(0.5f, 0.25f, 1, 0);
    store->mood = TestMood::Angry;
    store->place = place;
    store->thing = other;
    store->numbers = {1, -2, 3};
    store->words = {"a", ""};
    auto* held = tick->AddBlock<Int_Value>();
    held->value = -9;
    held->owner = store;
    store->count = held;
    auto* inArray = tick->AddBlock<Int_Value>();
    inArray->value = 11;
    inArray->owner = store;
    store->holders = {inArray, nullptr};
    auto one = std::make_shared<TestPoint>();
    one->x = 1;
    one->label = "one";
    store->points = {one, nullptr};
    store->point = std::make_shared<TestPoint>();
    store->point->x = 4;
    store->point->label = "p";
    store->point->tags = {9, 8};
    store->point->inner = std::make_shared<TestPoint>();
    store->point->inner->x = 5;
    store->notStored = 99;
    auto* setState = tick->AddBlock<SetState_nyxBlock>();
    setState->active = false;
    auto* stateName = tick->AddBlock<String_Value>();
    stateName->value = "";
    stateName->owner = setState;
    setState->newState = stateName;
    SetChain(*tick, {loop, setState});
    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    go->active = false;

    std::shared_ptr<nyxCirqData> data = nyxCirqData::Serialize({tick, go});
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_EQ(data->blockTypes.size(), 7u);
    EXPECT_EQ(data->blockTypes[2], "nyxCirqKit.Test_StoreBlock");
    std::shared_ptr<nyxCirqData> written = data->Copy();

    nyxCirq* c = FromRecord(data);
    EXPECT_TRUE(data->empty()) << "the stored form is emptied once built";
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 2u);
    nyxEvent& t = *events[0];
    EXPECT_NE(dynamic_cast<UpdateEvent*>(&t), nullptr);
    EXPECT_EQ(t.name, "Tick");
    EXPECT_EQ(t.uniqueIdent, "On Update");
    EXPECT_TRUE(t.active);
    ASSERT_EQ(t.blocks.size(), 7u);
    auto* loop2 = dynamic_cast<RepeatCountLoop_nyxBlock*>(t.blocks[0].get());
    auto* times2 = dynamic_cast<Int_Value*>(t.blocks[1].get());
    auto* store2 = dynamic_cast<StoreBlock*>(t.blocks[2].get());
    auto* held2 = dynamic_cast<Int_Value*>(t.blocks[3].get());
    auto* inArray2 = dynamic_cast<Int_Value*>(t.blocks[4].get());
    auto* setState2 = dynamic_cast<SetState_nyxBlock*>(t.blocks[5].get());
    auto* stateName2 = dynamic_cast<String_Value*>(t.blocks[6].get());
    ASSERT_TRUE(loop2 && times2 && store2 && held2 && inArray2 && setState2 && stateName2);

    EXPECT_EQ(t.firstBlock, loop2);
    EXPECT_EQ(loop2->next, setState2);
    EXPECT_EQ(setState2->prev, loop2);
    EXPECT_EQ(loop2->child, store2);
    EXPECT_EQ(store2->owner, loop2);
    EXPECT_EQ(times2->owner, loop2);
    EXPECT_EQ(loop2->count, times2);
    EXPECT_EQ(times2->value, 3);
    EXPECT_EQ(loop2->counterName, "i");
    EXPECT_FALSE(setState2->active);
    EXPECT_EQ(setState2->newState, stateName2);
    EXPECT_EQ(stateName2->value, "");
    for (const auto& b : t.blocks) {
        EXPECT_EQ(b->owningEvent, &t);
        EXPECT_EQ(b->owningCirq, c);
        EXPECT_EQ(b->owningState, c->states.front().get());
    }

    EXPECT_TRUE(store2->flag);
    EXPECT_EQ(store2->letter, u'\u00e9');
    EXPECT_EQ(store2->number, -12345);
    EXPECT_EQ(store2->amount, 1.5f);
    EXPECT_EQ(store2->text, "h\xc3\xa9llo");
    EXPECT_EQ(store2->area, platform::Rect(1, 2, 3, 4));
    EXPECT_EQ(store2->offset, platform::Vector2(5, 6));
    EXPECT_EQ(store2->spot, platform::Vector3(7, 8, 9));
    EXPECT_EQ(store2->tint, platform::Color(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(store2->mood, TestMood::Angry);
    EXPECT_EQ(store2->place.Get(), place);
    EXPECT_EQ(store2->thing.Get(), other);
    EXPECT_EQ(store2->count, held2);
    EXPECT_EQ(held2->value, -9);
    EXPECT_EQ(store2->numbers, (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(store2->words, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(store2->holders, (std::vector<Int_Value*>{inArray2, nullptr}));
    EXPECT_EQ(inArray2->value, 11);
    ASSERT_EQ(store2->points.size(), 2u);
    ASSERT_TRUE(store2->points[0]);
    EXPECT_EQ(store2->points[0]->x, 1);
    EXPECT_EQ(store2->points[0]->label, "one");
    EXPECT_EQ(store2->points[1], nullptr);
    ASSERT_TRUE(store2->point);
    EXPECT_NE(store2->point, store->point);
    EXPECT_EQ(store2->point->x, 4);
    EXPECT_EQ(store2->point->tags, (std::vector<int32_t>{9, 8}));
    ASSERT_TRUE(store2->point->inner);
    EXPECT_EQ(store2->point->inner->x, 5);
    EXPECT_EQ(store2->point->inner->inner, nullptr);
    EXPECT_EQ(store2->empty, nullptr);
    EXPECT_EQ(store2->notStored, 5) << "a field without a label is not stored";

    nyxEvent& g = *events[1];
    EXPECT_NE(dynamic_cast<CustomEvent*>(&g), nullptr);
    EXPECT_EQ(g.name, "Go");
    EXPECT_FALSE(g.active);
    EXPECT_TRUE(g.blocks.empty());
    EXPECT_EQ(g.firstBlock, nullptr);

    // The rebuilt program runs: the loop finds its count and its child.
    c->RunEvent(&t);
    EXPECT_TRUE(loop2->blockIsValid);
    EXPECT_EQ(store2->ran, 3);

    ExpectSameRecord(*written, *nyxCirqData::Serialize(events));
}

TEST_F(StoredProgramTest, VariableHolderKeepsItsVariableAsACustomRecord) {
    platform::SceneObject* place = engine->CreateObject("Place");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* after = e->AddBlock<RunAfter_nyxBlock>();
    auto* holder = e->AddBlock<nyxVar_Value>();
    holder->owner = after;
    after->theVar = holder;
    e->firstBlock = after;
    holder->value = std::make_shared<nyxVar>("wait");
    holder->value->SetValue(platform::Variant(2.5f));
    holder->value->goValue = place;
    holder->value->persist = false;

    auto data = nyxCirqData::Serialize({e});
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_EQ(data->customDataNfo.size(), 1u);
    EXPECT_EQ(data->customDataNfo[0].typeName, "nyxCirqKit.nyxVar, nyxCirq, Version=1.0.0.0, Culture=neutral");

    nyxCirq* c = FromRecord(data);
    auto* after2 = dynamic_cast<RunAfter_nyxBlock*>(EventsOf(c)[0]->firstBlock);
    ASSERT_TRUE(after2 && after2->theVar && after2->theVar->value);
    const nyxVar& v = *after2->theVar->value;
    EXPECT_NE(&v, holder->value.get());
    EXPECT_EQ(v.name, "wait");
    EXPECT_EQ(v.type, VariableType::Float);
    EXPECT_EQ(v.floatValue, 2.5f);
    EXPECT_EQ(v.goValue.Get(), place);
    EXPECT_FALSE(v.persist);
}

// The record of a loop with its count holder and a packed block, byte by byte.
std::shared_ptr<nyxCirqData> HandWrittenPackRecord() {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Go", "Custom", 0);
    r.Block("nyxCirqKit.RepeatCountLoop_nyxBlock", Links(0, -1, -1, -1, 2),
            {F(FieldDataType::nyxBlock, "count", {1, 0, 0, 0}), F(FieldDataType::String, "counterName", {'k'})});
    r.Block("nyxCirqKit.Int_Value", Links(0, -1, -1, 0), {F(FieldDataType::Int, "value", {2, 0, 0, 0})});
    r.Block("nyxCirqKit.Test_PackBlock", Links(0, -1, -1, 0),
            {F(FieldDataType::Float, "amount", {0x00, 0x00, 0x80, 0x3F}), F(FieldDataType::Enum, "mood", {3, 0, 0, 0}),
             F(FieldDataType::Vector3, "spot", {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40}),
             F(FieldDataType::Array, "numbers", {0, 0, 0, 0}), F(FieldDataType::Custom, "point", {0, 0, 0, 0})});
    r.d->arrayData = {F(FieldDataType::Int, "0", {1, 0, 0, 0}), F(FieldDataType::Int, "1", {0xFE, 0xFF, 0xFF, 0xFF})};
    r.d->arrayDataNfo = {ArrayNfo{0, 2}, ArrayNfo{2, 0}};
    r.d->customData = {F(FieldDataType::Int, "x", {0x2A, 0, 0, 0}), F(FieldDataType::String, "label", {0xC3, 0xA9}),
                       F(FieldDataType::Array, "tags", {1, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{kPointType, 0, 3}};
    return r.d;
}

TEST_F(StoredProgramTest, WriterProducesTheHandWrittenBytes) {
    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* loop = go->AddBlock<RepeatCountLoop_nyxBlock>();
    auto* times = go->AddBlock<Int_Value>();
    times->value = 2;
    times->owner = loop;
    loop->count = times;
    loop->counterName = "k";
    auto* pack = go->AddBlock<PackBlock>();
    SetChildren(*loop, {pack});
    go->firstBlock = loop;
    pack->amount = 1.0f;
    pack->mood = TestMood::Angry;
    pack->spot = platform::Vector3(1, 2, 3);
    pack->numbers = {1, -2};
    pack->point = std::make_shared<TestPoint>();
    pack->point->x = 42;
    pack->point->label = "\xc3\xa9";

    ExpectSameRecord(*HandWrittenPackRecord(), *nyxCirqData::Serialize({go}));
}

TEST_F(StoredProgramTest, HandWrittenBytesRebuildAndRun) {
    nyxCirq* c = FromRecord(HandWrittenPackRecord());
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0]->blocks.size(), 3u);
    auto* loop = dynamic_cast<RepeatCountLoop_nyxBlock*>(events[0]->firstBlock);
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(loop->count, nullptr);
    EXPECT_EQ(loop->count->value, 2);
    EXPECT_EQ(loop->counterName, "k");
    auto* pack = dynamic_cast<PackBlock*>(loop->child);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->amount, 1.0f);
    EXPECT_EQ(pack->mood, TestMood::Angry);
    EXPECT_EQ(pack->spot, platform::Vector3(1, 2, 3));
    EXPECT_EQ(pack->numbers, (std::vector<int32_t>{1, -2}));
    ASSERT_TRUE(pack->point);
    EXPECT_EQ(pack->point->x, 42);
    EXPECT_EQ(pack->point->label, "\xc3\xa9");
    EXPECT_TRUE(pack->point->tags.empty());
    EXPECT_TRUE(c->RunEvent("Go") == false);
    EXPECT_EQ(pack->ran, 2);
    EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0u);
}

TEST_F(StoredProgramTest, ContentFormRoundTripsAndNamesTheBadEntry) {
    const auto d = HandWrittenPackRecord();
    const platform::Json j = CirqDataToJson(*d);
    nyxCirqData back;
    std::string err;
    ASSERT_TRUE(CirqDataFromJson(j, back, err)) << err;
    ExpectSameRecord(*d, back);

    struct Case {
        const char* what;
        std::function<void(platform::Json&)> damage;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"type beyond 32 bits", [](platform::Json& x) { x["blockData"][0]["type"] = 4294967303LL; },
         "blockData[0]: expected a record with an integer \"type\""},
        {"index beyond 64 signed bits", [](platform::Json& x) { x["blockDataIdx"][0] = UINT64_MAX; },
         "blockDataIdx[0]: wrong kind of value"},
        {"link of four", [](platform::Json& x) { x["blockLinks"][0] = platform::Json::array({-1, -1, -1, -1}); },
         "blockLinks[0]: wrong kind of value"},
        {"custom entry without a class", [](platform::Json& x) { x["customDataNfo"][0].erase("typeName"); },
         "customDataNfo[0]: wrong kind of value"},
        {"flag not a bool", [](platform::Json& x) { x["blockActive"][0] = 1; }, "blockActive: expected true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Json bad = j;
        c.damage(bad);
        nyxCirqData out;
        std::string e;
        EXPECT_FALSE(CirqDataFromJson(bad, out, e));
        EXPECT_EQ(e, c.error);
    }
}

// ---- reading edge cases ----

TEST_F(StoredProgramTest, ShorterActiveListsMeanActive) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "A", "Custom", -1);
    r.Event("nyxCirqKit.CustomEvent", "B", "Custom", -1);
    r.Block("nyxCirqKit.Int_Value", Links(1), {});
    r.Block("nyxCirqKit.Int_Value", Links(1), {});
    r.d->eventActive = {false};
    r.d->blockActive = {false};
    nyxCirq* c = FromRecord(r.d);
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0]->active);
    EXPECT_TRUE(events[1]->active);
    ASSERT_EQ(events[1]->blocks.size(), 2u);
    EXPECT_FALSE(events[1]->blocks[0]->active);
    EXPECT_TRUE(events[1]->blocks[1]->active);
}

TEST_F(StoredProgramTest, MissingBlockClassLeavesAGapAndTheRestInPlace) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", 0);
    r.Block("nyxCirqKit.WhileLoop_nyxBlock", Links(0, 2), {F(FieldDataType::nyxBlock, "val", {1, 0, 0, 0})});
    r.Block("nyxCirqKit.Test_GoneCondition", Links(0, -1, -1, 0), {});
    r.Block("nyxCirqKit.SetState_nyxBlock", Links(0, -1, 0), {F(FieldDataType::nyxBlock, "newState", {3, 0, 0, 0})});
    r.Block("nyxCirqKit.String_Value", Links(0, -1, -1, 2), {F(FieldDataType::String, "value", {'B'})});
    nyxCirq* c = FromRecord(r.d);

    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The Block Type could not be found: nyxCirqKit.Test_GoneCondition. It was used in Cirq on: Obj (SceneObject)"));
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0]->blocks.size(), 3u);
    auto* loop = dynamic_cast<WhileLoop_nyxBlock*>(events[0]->firstBlock);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->val, nullptr);
    EXPECT_FALSE(loop->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Flow/Loop/While] in [Obj/S/Tick]: All variables must be set."));
    auto* setState = dynamic_cast<SetState_nyxBlock*>(loop->next);
    ASSERT_NE(setState, nullptr);
    EXPECT_EQ(setState->prev, loop);
    ASSERT_NE(setState->newState, nullptr);
    EXPECT_EQ(setState->newState->value, "B");
}

TEST_F(StoredProgramTest, LinkBeyondTheBlocksIsNoneAndTheOtherLinksStay) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", 0);
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, 1, 9, 1, 2), {});
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, 5, -1, 0, -1), {});
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, -1, -1, 0, -1), {});
    nyxCirq* c = FromRecord(r.d);
    const auto& blocks = EventsOf(c)[0]->blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0]->prev, nullptr);
    EXPECT_EQ(blocks[0]->next, blocks[1].get());
    EXPECT_EQ(blocks[0]->owner, blocks[1].get());
    EXPECT_EQ(blocks[0]->child, blocks[2].get());
    EXPECT_EQ(blocks[1]->next, nullptr);
    EXPECT_EQ(blocks[1]->owner, blocks[0].get());
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. [c01]"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. [c02]"));
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
}

struct LoopingLinks {
    const char* what;
    std::vector<BlockLinks> links;  // of Test_RecordBlock blocks; the event starts at block 0
    std::vector<std::string> runs;  // what one run of the event records
};

// A next or child link back to a block already reached is cut where it loops,
// reported, and the rest of the program runs (it hung or overflowed the stack).
TEST_F(StoredProgramTest, LinksThatLoopAreCutAndTheRestRuns) {
    const std::vector<LoopingLinks> cases = {
        {"next is itself", {Links(0, 0)}, {"b0"}},
        {"next back to an earlier block", {Links(0, 1), Links(0, 0, 0)}, {"b0", "b1"}},
        {"container is its own first child", {Links(0, 1, -1, -1, 0), Links(0, -1, 0)}, {"b1"}},
        {"child's next is its parent", {Links(0, -1, -1, -1, 1), Links(0, 0, -1, 0)}, {"b1"}},
        {"two containers each other's child", {Links(0, -1, -1, 1, 1), Links(0, -1, -1, 0, 0)}, {}},
    };
    for (const auto& lc : cases) {
        SCOPED_TRACE(lc.what);
        log->Clear();
        RecordBuilder r;
        r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", 0);
        for (std::size_t i = 0; i < lc.links.size(); ++i) {
            const bool container = lc.links[i].childIdx >= 0;
            r.Block(container ? "nyxCirqKit.Test_ContainerBlock" : "nyxCirqKit.Test_RecordBlock", lc.links[i],
                    container ? std::vector<FieldData>{}
                              : std::vector<FieldData>{F(FieldDataType::String, "tag",
                                                         {'b', static_cast<uint8_t>('0' + i)})});
        }
        nyxCirq* c = FromRecord(r.d);
        EXPECT_TRUE(Logged(LogLevel::Warning,
                           "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. [c10]"));
        EXPECT_TRUE(Logged(LogLevel::Error, "A block link of Event: [Tick] and State: [S] of Cirq on [Obj]"));
        std::vector<std::string> runs;
        RecordBlock::sink = &runs;
        c->RunEvent(EventsOf(c)[0].get());
        RecordBlock::sink = nullptr;
        for (auto& run : runs) run = run.substr(0, run.find('<'));
        EXPECT_EQ(runs, lc.runs);
        engine->DestroyNow(&c->gameObject());
    }
}

TEST_F(CirqFixture, ChildrenNestedPastTheLimitAreNotRun) {
    auto s = State("A");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    std::vector<ContainerBlock*> nest;
    // The container at depth 256 would run a 258th level.
    for (int i = 0; i <= kMaxChildNesting + 1; ++i) nest.push_back(e->AddBlock<ContainerBlock>());
    for (std::size_t i = 0; i + 1 < nest.size(); ++i) SetChildren(*nest[i], {nest[i + 1]});
    SetChain(*e, {nest[0]});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    nyxCirq* c = MakeCirq("Obj", {s});
    c->RunEvent(evt);
    EXPECT_EQ(nest[kMaxChildNesting - 1]->childResult, BlockReturn::OK);
    EXPECT_EQ(nest[kMaxChildNesting]->childResult, BlockReturn::Error);
    EXPECT_TRUE(log->Contains(LogLevel::Error, nest[kMaxChildNesting]->FormatLogLine(
                                                   "Blocks are nested more than 256 levels deep; the deeper blocks are "
                                                   "not run.")));
}

TEST_F(StoredProgramTest, FieldsReadByNameAndKind) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    r.Block("nyxCirqKit.String_Value", Links(0), {F(FieldDataType::String, "value", {})});
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0),
            {F(FieldDataType::Int, "renamedLongAgo", {1, 0, 0, 0}), F(FieldDataType::String, "number", {'1', '2'}),
             F(FieldDataType::Int, "amount", {1, 0, 0, 0}), F(FieldDataType::Float, "flag", {0, 0, 0x80, 0x3F})});
    nyxCirq* c = FromRecord(r.d);
    const auto& blocks = EventsOf(c)[0]->blocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(static_cast<String_Value&>(*blocks[0]).value, "") << "empty text, not the constructor's ABC";
    auto& store = static_cast<StoreBlock&>(*blocks[1]);
    EXPECT_EQ(store.number, 7);
    EXPECT_EQ(store.amount, 0.0f);
    EXPECT_FALSE(store.flag);
    const std::string changed = "The type of Field: [number] in Block: " + Where("nyxCirqKit.Test_StoreBlock") +
                                " has changed. Please check and update the block. Message: ";
    EXPECT_TRUE(Logged(LogLevel::Error, changed));
    EXPECT_TRUE(Logged(LogLevel::Error, "The type of Field: [amount] in Block: "));
    EXPECT_TRUE(Logged(LogLevel::Error, "The type of Field: [flag] in Block: "));
    EXPECT_EQ(log->Count(LogLevel::Error), 3u) << "the renamed field is ignored silently";
}

TEST_F(StoredProgramTest, ArrayIndexMinusOneIsNoneAndABadElementFailsAlone) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0),
            {F(FieldDataType::Array, "numbers", {0xFF, 0xFF, 0xFF, 0xFF}), F(FieldDataType::Array, "words", {0, 0, 0, 0}),
             F(FieldDataType::Array, "points", {1, 0, 0, 0})});
    r.d->arrayDataNfo = {ArrayNfo{0, 3}, ArrayNfo{3, 3}};
    r.d->arrayData = {F(FieldDataType::String, "0", {'a'}), F(FieldDataType::Int, "1", {1, 0, 0, 0}),
                      F(FieldDataType::String, "2", {'c'}), F(FieldDataType::Custom, "0", {0, 0, 0, 0}),
                      F(FieldDataType::Custom, "1", {9, 0, 0, 0}), F(FieldDataType::Unknown, "2")};
    r.d->customData = {F(FieldDataType::Int, "x", {3, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{kPointType, 0, 1}};
    nyxCirq* c = FromRecord(r.d);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    EXPECT_TRUE(store.numbers.empty()) << "index -1 makes the field none";
    EXPECT_EQ(store.words, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(store.points.size(), 3u);
    ASSERT_TRUE(store.points[0]);
    EXPECT_EQ(store.points[0]->x, 3);
    EXPECT_EQ(store.points[1], nullptr);
    EXPECT_EQ(store.points[2], nullptr);
    const std::string prefix =
        "Error while DeserializeField for an Array in Block: " + Where("nyxCirqKit.Test_StoreBlock") + ". Message: ";
    std::size_t arrayErrors = 0;
    for (const auto& m : log->Messages(LogLevel::Error)) arrayErrors += m.rfind(prefix, 0) == 0;
    EXPECT_EQ(arrayErrors, 2u);
}

TEST_F(StoredProgramTest, UsedTypesListEventsThenBlocksOnce) {
    RecordBuilder r;
    r.Event("nyxCirqKit.UpdateEvent", "a", "On Update", -1);
    r.Event("nyxCirqKit.CustomEvent", "b", "Custom", -1);
    r.Event("nyxCirqKit.UpdateEvent", "c", "On Update", -1);
    r.Block("nyxCirqKit.Int_Value", Links(0), {});
    r.Block("nyxCirqKit.WhileLoop_nyxBlock", Links(0), {});
    r.Block("nyxCirqKit.Int_Value", Links(0), {});
    r.Block("", Links(0), {});
    EXPECT_EQ(r.d->GetUsedTypes(), (std::vector<std::string>{"nyxCirqKit.UpdateEvent", "nyxCirqKit.CustomEvent",
                                                              "nyxCirqKit.Int_Value", "nyxCirqKit.WhileLoop_nyxBlock"}));
}

TEST_F(StoredProgramTest, MissingEventClassKeepsBlocksWithTheirOwnEvent) {
    RecordBuilder r;
    r.Event("nyxCirqKit.Test_GoneEvent", "Lost", "Custom", 0);
    r.Event("nyxCirqKit.CustomEvent", "Kept", "Custom", 1);
    r.Block("nyxCirqKit.Test_RecordBlock", Links(0, 1), {F(FieldDataType::String, "tag", {'x'})});
    r.Block("nyxCirqKit.Test_RecordBlock", Links(1, 0, 0), {F(FieldDataType::String, "tag", {'k'})});
    nyxCirq* c = FromRecord(r.d);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The Event Type could not be found: nyxCirqKit.Test_GoneEvent"));
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->name, "Kept");
    ASSERT_EQ(events[0]->blocks.size(), 1u);
    nyxBlock* kept = events[0]->blocks[0].get();
    EXPECT_EQ(events[0]->firstBlock, kept);
    EXPECT_EQ(kept->next, nullptr) << "the lost event's block went with it";
    EXPECT_EQ(kept->prev, nullptr);
    c->RunEvent("Kept");
    EXPECT_EQ(runs, std::vector<std::string>{"k<0"});
}

// ---- which classes a record may name ----

TEST_F(StoredProgramTest, RecordMayOnlyNameClassesOfTheExpectedKind) {
    EXPECT_NE(nyxCirqData::GetBlockType("nyxCirqKit.WhileLoop_nyxBlock"), nullptr);
    EXPECT_NE(nyxCirqData::GetEventType("nyxCirqKit.UpdateEvent"), nullptr);
    for (const char* name : {"nyxCirqKit.nyxState", "nyxCirqKit.CustomEvent", "nyxCirqKit.nyxCirq", "System.Int32",
                             "nyxCirqKit.Test_Point", "nyxCirqKit.nyxValue_Block_Missing"}) {
        EXPECT_EQ(nyxCirqData::GetBlockType(name), nullptr) << name;
    }
    EXPECT_EQ(nyxCirqData::GetEventType("nyxCirqKit.Int_Value"), nullptr);
    EXPECT_EQ(nyxCirqData::GetEventType("nyxCirqKit.nyxState"), nullptr);

    RecordBuilder r;
    r.Event("nyxCirqKit.Int_Value", "Fake", "Custom", -1);
    r.Event("nyxCirqKit.CustomEvent", "Real", "Custom", -1);
    r.Block("nyxCirqKit.nyxState", Links(1), {F(FieldDataType::String, "name", {'x'})});
    r.Block("nyxCirqKit.Test_StoreBlock", Links(1),
            {F(FieldDataType::nyxBlock, "count", {0, 0, 0, 0}), F(FieldDataType::Custom, "point", {0, 0, 0, 0})});
    r.d->customData = {F(FieldDataType::Int, "value", {1, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{"nyxCirqKit.Int_Value, nyxCirq", 0, 1}};
    nyxCirq* c = FromRecord(r.d);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The Event Type could not be found: nyxCirqKit.Int_Value"));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The Block Type could not be found: nyxCirqKit.nyxState. It was used in Cirq on: Obj (SceneObject)"));
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0]->blocks.size(), 1u);
    auto& store = static_cast<StoreBlock&>(*events[0]->blocks[0]);
    EXPECT_EQ(store.count, nullptr);
    EXPECT_EQ(store.point, nullptr) << "a block class is no custom record";
}

// ---- damaged records ----

// A small valid record; each case below damages one thing in it.
std::shared_ptr<nyxCirqData> SoundRecord() {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", 0);
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0, 1),
            {F(FieldDataType::nyxBlock, "count", {2, 0, 0, 0}), F(FieldDataType::Array, "numbers", {0, 0, 0, 0}),
             F(FieldDataType::Custom, "point", {0, 0, 0, 0}), F(FieldDataType::Vector3, "spot", Bytes(12, 0)),
             F(FieldDataType::WorldObject, "place", {0xFF, 0xFF, 0xFF, 0xFF})});
    r.Block("nyxCirqKit.Test_RecordBlock", Links(0, -1, 0), {F(FieldDataType::String, "tag", {'r'})});
    r.Block("nyxCirqKit.Int_Value", Links(0, -1, -1, 0), {F(FieldDataType::Int, "value", {4, 0, 0, 0})});
    r.d->arrayData = {F(FieldDataType::Int, "0", {1, 0, 0, 0})};
    r.d->arrayDataNfo = {ArrayNfo{0, 1}};
    r.d->customData = {F(FieldDataType::Int, "x", {1, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{kPointType, 0, 1}};
    return r.d;
}

struct DamageCase {
    const char* what;
    std::function<void(nyxCirqData&)> damage;
    LogLevel level;
    std::string expected;  // start of the line the damage must produce
};

TEST_F(StoredProgramTest, DamagedRecordsAreReportedAndNeverReadPast) {
    const std::string field = "Error while DeserializeField in Block: [nyxCirqKit.Test_StoreBlock] and State: [S] of Cirq on [Obj]. Message: ";
    const std::string corrupt = "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. ";
    const std::vector<DamageCase> cases = {
        {"short int", [](nyxCirqData& d) { d.blockData[6].data = {4, 0}; }, LogLevel::Error,
         "Error while DeserializeField in Block: [nyxCirqKit.Int_Value] and State: [S] of Cirq on [Obj]. Message: The stored Int value needs 4 bytes but has 2."},
        {"short vector", [](nyxCirqData& d) { d.blockData[3].data.resize(8); }, LogLevel::Error,
         field + "The stored Vector3 value needs 12 bytes but has 8."},
        {"short index", [](nyxCirqData& d) { d.blockData[0].data.clear(); }, LogLevel::Error, field},
        {"huge block index", [](nyxCirqData& d) { d.blockData[0].data = {0xFF, 0xFF, 0xFF, 0x7F}; }, LogLevel::Error, field},
        {"huge scene object index", [](nyxCirqData& d) { d.blockData[4].data = {0, 0, 0, 0x40}; }, LogLevel::Error, field},
        {"huge array index", [](nyxCirqData& d) { d.blockData[1].data = {0xE8, 3, 0, 0}; }, LogLevel::Error, field},
        {"array run past the end", [](nyxCirqData& d) { d.arrayDataNfo[0] = ArrayNfo{INT_MAX, INT_MAX}; },
         LogLevel::Error, field},
        {"negative array size", [](nyxCirqData& d) { d.arrayDataNfo[0] = ArrayNfo{0, -5}; }, LogLevel::Error, field},
        {"custom run past the end", [](nyxCirqData& d) { d.customDataNfo[0].size = INT_MAX; }, LogLevel::Error, field},
        {"custom run before the start", [](nyxCirqData& d) { d.customDataNfo[0].idx = -3; }, LogLevel::Error, field},
        {"custom containing itself",
         [](nyxCirqData& d) { d.customData[0] = F(FieldDataType::Custom, "inner", {0, 0, 0, 0}); }, LogLevel::Error,
         field + "The custom value 0 contains itself."},
        {"field run past the end",
         [](nyxCirqData& d) {
             d.blockDataIdx[0] = INT_MAX;
             d.blockDataCnt[0] = INT_MAX;
         },
         LogLevel::Warning, corrupt + "[c07]"},
        {"negative field run", [](nyxCirqData& d) { d.blockDataIdx[0] = -1; }, LogLevel::Warning, corrupt + "[c07]"},
        {"huge links",
         [](nyxCirqData& d) {
             d.blockLinks[1] = BlockLinks{INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0};
         },
         LogLevel::Warning, corrupt + "[c04]"},
        {"event index beyond the events", [](nyxCirqData& d) { d.blockLinks[1].eventIdx = 7; }, LogLevel::Warning,
         corrupt + "[c08]"},
        {"first block beyond the blocks", [](nyxCirqData& d) { d.eventFirstBlock[0] = INT_MAX; }, LogLevel::Warning,
         corrupt + "[c09]"},
        {"first block of another event",
         [](nyxCirqData& d) {
             d.eventTypes.push_back("nyxCirqKit.CustomEvent");
             d.eventNames.push_back("Other");
             d.eventIdents.push_back("Custom");
             d.eventFirstBlock.push_back(0);
         },
         LogLevel::Warning, corrupt + "[c09]"},
        {"short event lists",
         [](nyxCirqData& d) {
             d.eventNames.clear();
             d.eventFirstBlock.clear();
         },
         LogLevel::Warning, corrupt + "[c05]"},
        {"short block lists",
         [](nyxCirqData& d) {
             d.blockLinks.pop_back();
             d.blockDataCnt.clear();
         },
         LogLevel::Warning, corrupt + "[c06]"},
        {"unknown record", [](nyxCirqData& d) { d.blockData[3].type = FieldDataType::Unknown; }, LogLevel::Error,
         "Block field type was Unknown. This should not happen."},
        {"type code outside the table", [](nyxCirqData& d) { d.blockData[3].type = static_cast<FieldDataType>(99); },
         LogLevel::Error, "The type of Field: [spot] in Block: [nyxCirqKit.Test_StoreBlock]"},
        {"block record in a loosely typed field",
         [](nyxCirqData& d) {
             d.blockTypes[2] = "nyxCirqKit.SystemObject_Value";
             d.blockData[6] = F(FieldDataType::nyxBlock, "value", {0, 0, 0, 0});
         },
         LogLevel::Error, "The type of Field: [value] in Block: [nyxCirqKit.SystemObject_Value]"},
    };
    for (const auto& dc : cases) {
        SCOPED_TRACE(dc.what);
        log->Clear();
        auto data = SoundRecord();
        dc.damage(*data);
        nyxCirq* c = FromRecord(data);
        EXPECT_TRUE(Logged(dc.level, dc.expected));
        const auto& events = EventsOf(c);
        ASSERT_FALSE(events.empty());
        for (const auto& b : events[0]->blocks) EXPECT_EQ(b->owningEvent, events[0].get());
        engine->DestroyNow(&c->gameObject());
    }
}

TEST_F(StoredProgramTest, UntouchedFieldsKeepConstructorValuesWhenAReadFails) {
    auto data = SoundRecord();
    data->blockData[1].data = {9, 0, 0, 0};  // array index beyond the table
    data->blockData[2].data = {9, 0, 0, 0};  // custom index beyond the table
    nyxCirq* c = FromRecord(data);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    EXPECT_EQ(store.numbers, std::vector<int32_t>{42});
    EXPECT_EQ(store.point, nullptr);
    ASSERT_NE(store.count, nullptr) << "the other fields are still read";
    EXPECT_EQ(store.count->value, 4);
}

TEST_F(StoredProgramTest, CustomValuesSharedOverAndOverStopInsteadOfExploding) {
    // Each level holds the next one twice: about 2^30 reads if nothing stopped it.
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0), {F(FieldDataType::Custom, "point", {0, 0, 0, 0})});
    const int32_t levels = 30;
    for (int32_t i = 0; i < levels; ++i) {
        const Bytes next = nyxCommon::nyxConversionUtil::GetBytes(i + 1);
        r.d->customData.push_back(F(FieldDataType::Custom, "inner", next));
        r.d->customData.push_back(F(FieldDataType::Custom, "inner", next));
        r.d->customDataNfo.push_back(CustomDataNfo{kPointType, 2 * i, 2});
    }
    r.d->customDataNfo.push_back(CustomDataNfo{kPointType, 0, 0});
    nyxCirq* c = FromRecord(r.d);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    EXPECT_EQ(store.point, nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Error while DeserializeField in Block: [nyxCirqKit.Test_StoreBlock]"));
}

// ---- writing ----

TEST_F(StoredProgramTest, WriterReportsRecordClassesWithoutFieldsAndSkipsNone) {
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* store = e->AddBlock<StoreBlock>();
    e->firstBlock = store;
    store->empty = std::make_shared<TestEmptyRecord>();
    auto data = nyxCirqData::Serialize({e});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Unsupported field type (nyxCirqKit.Test_EmptyRecord)"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u) << "none-valued record fields are skipped silently";
    for (const auto& f : data->blockData) {
        EXPECT_NE(f.name, "empty");
        EXPECT_NE(f.name, "point");
        EXPECT_NE(f.name, "notStored");
    }
    EXPECT_EQ(data->blockDataCnt, std::vector<int32_t>{17});
}

TEST_F(StoredProgramTest, OrphanCleanUpRemovesUnplacedBlocksUntilNoneIsLeft) {
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* a = e->AddBlock<StoreBlock>();
    auto* b = e->AddBlock<StoreBlock>();
    SetChain(*e, {a, b});
    // Claims to follow a, but a goes on to b.
    auto* stray = e->AddBlock<RepeatCountLoop_nyxBlock>();
    stray->prev = a;
    auto* strayCount = e->AddBlock<Int_Value>();
    strayCount->owner = stray;
    stray->count = strayCount;
    // Its owner does not hold it in a value field.
    auto* loop = e->AddBlock<WhileLoop_nyxBlock>();
    b->next = loop;
    loop->prev = b;
    auto* unheld = e->AddBlock<Bool_Value>();
    unheld->owner = loop;
    // A class with no entry in the block-type table.
    auto* unlisted = e->AddBlock<RecordBlock>();
    unlisted->prev = loop;
    loop->next = unlisted;
    a->count = strayCount;

    nyxCirqData::CleanOrphans({e});
    ASSERT_EQ(e->blocks.size(), 3u);
    EXPECT_EQ(e->blocks[0].get(), a);
    EXPECT_EQ(e->blocks[1].get(), b);
    EXPECT_EQ(e->blocks[2].get(), loop);
    EXPECT_EQ(a->count, nullptr) << "no reference to a removed block is left";
    EXPECT_EQ(loop->next, nullptr);

    auto data = nyxCirqData::Serialize({e});
    EXPECT_EQ(data->blockTypes, (std::vector<std::string>{"nyxCirqKit.Test_StoreBlock", "nyxCirqKit.Test_StoreBlock",
                                                          "nyxCirqKit.WhileLoop_nyxBlock"}));
}

TEST_F(StoredProgramTest, OrphanCleanUpSettlesBlocksLinkedAcrossEvents) {
    auto first = MakeEvent<CustomEvent>("A", EventIdent::Custom);
    auto* kept = first->AddBlock<StoreBlock>();
    first->firstBlock = kept;
    auto* adopted = first->AddBlock<StoreBlock>();
    auto second = MakeEvent<CustomEvent>("B", EventIdent::Custom);
    auto* strayLoop = second->AddBlock<WhileLoop_nyxBlock>();  // placed nowhere in its event
    strayLoop->child = adopted;
    adopted->owner = strayLoop;

    nyxCirqData::CleanOrphans({first, second});
    EXPECT_TRUE(second->blocks.empty());
    ASSERT_EQ(first->blocks.size(), 1u) << "losing its owner in a later event unplaces it";
    EXPECT_EQ(first->blocks[0].get(), kept);
}

}  // namespace
}  // namespace cirqtest
