// The stored form of block programs: writer and reader against each other,
// against records written out by hand, and the content form.
#include <functional>

#include "tests/cirq/StoredProgramFixture.h"

namespace cirqtest {
namespace {

// ---- round trips ----

TEST_F(StoredProgramTest, WrittenProgramRebuildsWithEveryFieldKindAndWritesBackTheSame) {
    // Objects outside the program: the blocks only refer to them, so the rebuilt fields must lead
    // to these same instances.
    platform::SceneObject* place = engine->CreateObject("Place");
    nyxCirq* other = MakeCirq("Other", {});

    auto tick = MakeEvent<UpdateEvent>("Tick", EventIdent::Update);
    // The order of the AddBlock calls fixes the indices: loop 0, times 1, store 2, held 3, inArray
    // 4, setState 5 and stateName 6. The checks below rely on it.
    auto* loop = tick->AddBlock<RepeatCountLoop_nyxBlock>();
    auto* times = tick->AddBlock<Int_Value>();
    times->value = 3;
    // A value holder is linked from both sides, by its owner and by the field that holds it.
    times->owner = loop;
    loop->count = times;
    loop->counterName = "i";
    auto* store = tick->AddBlock<StoreBlock>();
    SetChildren(*loop, {store});
    store->flag = true;
    // A letter outside ASCII, and in the text below its two-byte UTF-8 form, to show that neither
    // is cut down to a single byte.
    store->letter = u'\u00e9';
    store->number = -12345;
    // The fractions used here, such as 1.5 and 0.25, are exact in binary, so the later comparisons
    // need no tolerance.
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
    // The empty second word must come back as an element and not shorten the list.
    store->words = {"a", ""};
    auto* held = tick->AddBlock<Int_Value>();
    held->value = -9;
    held->owner = store;
    store->count = held;
    auto* inArray = tick->AddBlock<Int_Value>();
    inArray->value = 11;
    inArray->owner = store;
    // A null among the elements has to keep its position, here and in points.
    store->holders = {inArray, nullptr};
    auto one = std::make_shared<TestPoint>();
    one->x = 1;
    one->label = "one";
    store->points = {one, nullptr};
    store->point = std::make_shared<TestPoint>();
    store->point->x = 4;
    store->point->label = "p";
    store->point->tags = {9, 8};
    // A record within a record; its own inner stays null, which ends the nesting.
    store->point->inner = std::make_shared<TestPoint>();
    store->point->inner->x = 5;
    // Differs from the constructor's 5, so a stored value would show up after rebuilding.
    store->notStored = 99;
    auto* setState = tick->AddBlock<SetState_nyxBlock>();
    setState->active = false;
    auto* stateName = tick->AddBlock<String_Value>();
    // The constructor gives this class the text ABC, so reading "" back proves that the empty text
    // was really stored.
    stateName->value = "";
    stateName->owner = setState;
    setState->newState = stateName;
    SetChain(*tick, {loop, setState});
    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    // An inactive event without blocks, to check that the flag and the missing first block
    // survive.
    go->active = false;

    std::shared_ptr<nyxCirqData> data = nyxCirqData::Serialize({tick, go});
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_EQ(data->blockTypes.size(), 7u);
    EXPECT_EQ(data->blockTypes[2], "nyxCirqKit.Test_StoreBlock");
    // Reading empties the record, so a copy is kept for the comparison at the end.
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
    // The rebuilt blocks stand in the order in which they were written, so each original has its
    // counterpart at the same index.
    auto* loop2 = dynamic_cast<RepeatCountLoop_nyxBlock*>(t.blocks[0].get());
    auto* times2 = dynamic_cast<Int_Value*>(t.blocks[1].get());
    auto* store2 = dynamic_cast<StoreBlock*>(t.blocks[2].get());
    auto* held2 = dynamic_cast<Int_Value*>(t.blocks[3].get());
    auto* inArray2 = dynamic_cast<Int_Value*>(t.blocks[4].get());
    auto* setState2 = dynamic_cast<SetState_nyxBlock*>(t.blocks[5].get());
    auto* stateName2 = dynamic_cast<String_Value*>(t.blocks[6].get());
    // Checked together before use, as the lines below follow these pointers without testing them
    // again.
    ASSERT_TRUE(loop2 && times2 && store2 && held2 && inArray2 && setState2 && stateName2);

    // Links are restored as pointers between the new blocks. Each connection is checked from both
    // ends where it has two: next against prev, child against owner.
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
    // Every block also needs its way back to the event, the state and the component.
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
    // The elements must be the rebuilt holder and the null, in that order, not the original block.
    EXPECT_EQ(store2->holders, (std::vector<Int_Value*>{inArray2, nullptr}));
    EXPECT_EQ(inArray2->value, 11);
    ASSERT_EQ(store2->points.size(), 2u);
    ASSERT_TRUE(store2->points[0]);
    EXPECT_EQ(store2->points[0]->x, 1);
    EXPECT_EQ(store2->points[0]->label, "one");
    EXPECT_EQ(store2->points[1], nullptr);
    ASSERT_TRUE(store2->point);
    // The record is a new object with equal content; sharing the original would let one program
    // change the other.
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

    // Writing the rebuilt events must give the first record again, entry by entry, so reading has
    // neither lost nor reordered anything.
    ExpectSameRecord(*written, *nyxCirqData::Serialize(events));
}

TEST_F(StoredProgramTest, VariableHolderKeepsItsVariableAsACustomRecord) {
    platform::SceneObject* place = engine->CreateObject("Place");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* after = e->AddBlock<RunAfter_nyxBlock>();
    auto* holder = e->AddBlock<nyxVar_Value>();
    holder->owner = after;
    // As with other holders, the owner link and the owner's field are both set.
    after->theVar = holder;
    e->firstBlock = after;
    holder->value = std::make_shared<nyxVar>("wait");
    // Setting a float makes the variable's type Float. The object set next is another field, which
    // must be stored even though the type does not select it.
    holder->value->SetValue(platform::Variant(2.5f));
    holder->value->goValue = place;
    holder->value->persist = false;

    auto data = nyxCirqData::Serialize({e});
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    // The variable is the only custom value of the program, so the table has exactly one entry,
    // with the class in its long form.
    ASSERT_EQ(data->customDataNfo.size(), 1u);
    EXPECT_EQ(data->customDataNfo[0].typeName, "nyxCirqKit.nyxVar, nyxCirq, Version=1.0.0.0, Culture=neutral");

    nyxCirq* c = FromRecord(data);
    auto* after2 = dynamic_cast<RunAfter_nyxBlock*>(EventsOf(c)[0]->firstBlock);
    ASSERT_TRUE(after2 && after2->theVar && after2->theVar->value);
    const nyxVar& v = *after2->theVar->value;
    // The rebuilt holder must have a variable of its own and not share the one that was written.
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
    // Block 0 has block 2 as its child and takes its count from block 1, which is a held value and
    // not part of the chain.
    r.Block("nyxCirqKit.RepeatCountLoop_nyxBlock", Links(0, -1, -1, -1, 2),
            {F(FieldDataType::nyxBlock, "count", {1, 0, 0, 0}), F(FieldDataType::String, "counterName", {'k'})});
    r.Block("nyxCirqKit.Int_Value", Links(0, -1, -1, 0), {F(FieldDataType::Int, "value", {2, 0, 0, 0})});
    // Floats are four bytes, lowest first: 00 00 80 3F is 1, 00 00 00 40 is 2 and 00 00 40 40 is
    // 3. The vector is therefore 1, 2, 3 in twelve bytes, and the enum is stored as the number 3.
    r.Block("nyxCirqKit.Test_PackBlock", Links(0, -1, -1, 0),
            {F(FieldDataType::Float, "amount", {0x00, 0x00, 0x80, 0x3F}), F(FieldDataType::Enum, "mood", {3, 0, 0, 0}),
             F(FieldDataType::Vector3, "spot", {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40}),
             F(FieldDataType::Array, "numbers", {0, 0, 0, 0}), F(FieldDataType::Custom, "point", {0, 0, 0, 0})});
    // FE FF FF FF is -2 in two's complement.
    r.d->arrayData = {F(FieldDataType::Int, "0", {1, 0, 0, 0}), F(FieldDataType::Int, "1", {0xFE, 0xFF, 0xFF, 0xFF})};
    // Array 0 is numbers with two elements. Array 1 is the empty tags of the point; its start is
    // 2, the end of the element list at that moment, and its size 0.
    r.d->arrayDataNfo = {ArrayNfo{0, 2}, ArrayNfo{2, 0}};
    // 2A is 42, and C3 A9 is one letter in UTF-8. The inner record is null and so has no entry,
    // which leaves three fields in the run.
    r.d->customData = {F(FieldDataType::Int, "x", {0x2A, 0, 0, 0}), F(FieldDataType::String, "label", {0xC3, 0xA9}),
                       F(FieldDataType::Array, "tags", {1, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{kPointType, 0, 3}};
    return r.d;
}

TEST_F(StoredProgramTest, WriterProducesTheHandWrittenBytes) {
    auto go = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    // Blocks are added in the order of the hand-written record, since their positions become the
    // stored indices.
    auto* loop = go->AddBlock<RepeatCountLoop_nyxBlock>();
    auto* times = go->AddBlock<Int_Value>();
    times->value = 2;
    times->owner = loop;
    loop->count = times;
    loop->counterName = "k";
    auto* pack = go->AddBlock<PackBlock>();
    SetChildren(*loop, {pack});
    // The loop stands alone in its chain, so setting it as the first block is enough.
    go->firstBlock = loop;
    pack->amount = 1.0f;
    pack->mood = TestMood::Angry;
    pack->spot = platform::Vector3(1, 2, 3);
    pack->numbers = {1, -2};
    pack->point = std::make_shared<TestPoint>();
    pack->point->x = 42;
    pack->point->label = "\xc3\xa9";

    // Values could round-trip through a writer and a reader that share one mistake. Comparing with
    // fixed bytes ties the writer to the format itself.
    ExpectSameRecord(*HandWrittenPackRecord(), *nyxCirqData::Serialize({go}));
}

TEST_F(StoredProgramTest, HandWrittenBytesRebuildAndRun) {
    // The reader gets the same fixed bytes, so it is checked independently of the writer.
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
    // An array of size 0 is read as an empty list.
    EXPECT_TRUE(pack->point->tags.empty());
    // The event has run although the call gives false, as the two runs counted next show; its
    // count holder is 2.
    EXPECT_TRUE(c->RunEvent("Go") == false);
    EXPECT_EQ(pack->ran, 2);
    EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0u);
}

TEST_F(StoredProgramTest, ContentFormRoundTripsAndNamesTheBadEntry) {
    const auto d = HandWrittenPackRecord();
    // Each damage case starts from this valid form, so a refusal can only come from the one entry
    // that was changed.
    const platform::Json j = CirqDataToJson(*d);
    nyxCirqData back;
    std::string err;
    ASSERT_TRUE(CirqDataFromJson(j, back, err)) << err;
    ExpectSameRecord(*d, back);

    // The expected error is compared whole, including the list name and, where given, the index of
    // the bad entry.
    struct Case {
        const char* what;
        std::function<void(platform::Json&)> damage;
        std::string error;
    };
    // The numbers are chosen so that a careless narrowing would hide them: 4294967303 is 2^32 + 7
    // and would become 7 in 32 bits, and UINT64_MAX would become -1. Links need five numbers, so
    // four are refused, and a flag of 1 is not taken for true.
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
        // A copy, because the damage changes the document in place.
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
    // These replace the full lists the builder made. Each now has one entry for two items, so the
    // second event and the second block have no flag and count as active.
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
    // The condition is block 1, whose class does not exist, and the chain continues at block 2.
    r.Block("nyxCirqKit.WhileLoop_nyxBlock", Links(0, 2), {F(FieldDataType::nyxBlock, "val", {1, 0, 0, 0})});
    r.Block("nyxCirqKit.Test_GoneCondition", Links(0, -1, -1, 0), {});
    r.Block("nyxCirqKit.SetState_nyxBlock", Links(0, -1, 0), {F(FieldDataType::nyxBlock, "newState", {3, 0, 0, 0})});
    r.Block("nyxCirqKit.String_Value", Links(0, -1, -1, 2), {F(FieldDataType::String, "value", {'B'})});
    nyxCirq* c = FromRecord(r.d);

    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The Block Type could not be found: nyxCirqKit.Test_GoneCondition. It was used in Cirq on: Obj (SceneObject)"));
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    // Three of four blocks are built, but stored indices still count the missing one: newState
    // refers to index 3 and must find the string holder, which is now third in the list.
    ASSERT_EQ(events[0]->blocks.size(), 3u);
    auto* loop = dynamic_cast<WhileLoop_nyxBlock*>(events[0]->firstBlock);
    ASSERT_NE(loop, nullptr);
    // The reference to the missing block is null, so the loop reports itself as not valid; the
    // blocks after it stay linked.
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
    // The arguments are event 0, next 1, prev 9, owner 1 and child 2. With three blocks only prev
    // 9 is out of range, and in the next block only next 5.
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, 1, 9, 1, 2), {});
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, 5, -1, 0, -1), {});
    r.Block("nyxCirqKit.Test_ContainerBlock", Links(0, -1, -1, 0, -1), {});
    nyxCirq* c = FromRecord(r.d);
    const auto& blocks = EventsOf(c)[0]->blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0]->prev, nullptr);
    EXPECT_EQ(blocks[0]->next, blocks[1].get());
    // Owner links are restored as stored, even though blocks 0 and 1 name each other as owner.
    EXPECT_EQ(blocks[0]->owner, blocks[1].get());
    EXPECT_EQ(blocks[0]->child, blocks[2].get());
    EXPECT_EQ(blocks[1]->next, nullptr);
    EXPECT_EQ(blocks[1]->owner, blocks[0].get());
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. [c01]"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. [c02]"));
    // One warning for each of the two bad links, and none for the valid ones.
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
    // When b0 leads to b1 and b1 back to b0, the second link is cut, so each runs once. Containers
    // record nothing themselves: one that is its own child loses that link and only b1 after it
    // shows up, and two that contain each other leave the list empty.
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
            // Only a container runs children, so a block with a child link is built as one. Each
            // other block gets a tag from its index, b0, b1 and so on.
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
        // The sink points to a vector that lives for one turn of the loop, so it is taken back
        // right after the run; a later block would otherwise write to a destroyed vector.
        RecordBlock::sink = &runs;
        c->RunEvent(EventsOf(c)[0].get());
        RecordBlock::sink = nullptr;
        // A recorded entry has the form "b0<0". Only the tag in front of the sign is compared
        // here.
        for (auto& run : runs) run = run.substr(0, run.find('<'));
        EXPECT_EQ(runs, lc.runs);
        // Removed so that the next case can build its component under the same object name.
        engine->DestroyNow(&c->gameObject());
    }
}

TEST_F(CirqFixture, ChildrenNestedPastTheLimitAreNotRun) {
    auto s = State("A");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    std::vector<ContainerBlock*> nest;
    // The container at depth 256 would run a 258th level.
    for (int i = 0; i <= kMaxChildNesting + 1; ++i) nest.push_back(e->AddBlock<ContainerBlock>());
    // Each container holds the next one, which makes 258 levels, nest[0] to nest[257]. Testing i +
    // 1 against the size leaves the innermost without a child.
    for (std::size_t i = 0; i + 1 < nest.size(); ++i) SetChildren(*nest[i], {nest[i + 1]});
    SetChain(*e, {nest[0]});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    nyxCirq* c = MakeCirq("Obj", {s});
    c->RunEvent(evt);
    // With the limit at 256, nest[255] may still run nest[256]. That one may not run nest[257] and
    // gets Error, and the error goes no further up, as nest[255] still sees OK.
    EXPECT_EQ(nest[kMaxChildNesting - 1]->childResult, BlockReturn::OK);
    EXPECT_EQ(nest[kMaxChildNesting]->childResult, BlockReturn::Error);
    // The message is logged under the container that was refused its children, not under the block
    // that did not run.
    EXPECT_TRUE(log->Contains(LogLevel::Error, nest[kMaxChildNesting]->FormatLogLine(
                                                   "Blocks are nested more than 256 levels deep; the deeper blocks are "
                                                   "not run.")));
}

TEST_F(StoredProgramTest, FieldsReadByNameAndKind) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    // A String field with no bytes is empty text, not a missing value.
    r.Block("nyxCirqKit.String_Value", Links(0), {F(FieldDataType::String, "value", {})});
    // Field kinds are not converted: the text "12" does not become the number 12, nor the int 1
    // the float 1. Such a field keeps its constructor value and is reported. A name the class does
    // not have is passed over.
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
    // One error each for number, amount and flag.
    EXPECT_EQ(log->Count(LogLevel::Error), 3u) << "the renamed field is ignored silently";
}

TEST_F(StoredProgramTest, ArrayIndexMinusOneIsNoneAndABadElementFailsAlone) {
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    // The field numbers has the index -1, words uses array 0 and points uses array 1.
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0),
            {F(FieldDataType::Array, "numbers", {0xFF, 0xFF, 0xFF, 0xFF}), F(FieldDataType::Array, "words", {0, 0, 0, 0}),
             F(FieldDataType::Array, "points", {1, 0, 0, 0})});
    // Array 0 covers elements 0 to 2 and array 1 elements 3 to 5 of the flat list below.
    r.d->arrayDataNfo = {ArrayNfo{0, 3}, ArrayNfo{3, 3}};
    // In words the middle element is an int among strings. In points the second refers to custom
    // value 9, of which there is only one, and the third has no known kind.
    r.d->arrayData = {F(FieldDataType::String, "0", {'a'}), F(FieldDataType::Int, "1", {1, 0, 0, 0}),
                      F(FieldDataType::String, "2", {'c'}), F(FieldDataType::Custom, "0", {0, 0, 0, 0}),
                      F(FieldDataType::Custom, "1", {9, 0, 0, 0}), F(FieldDataType::Unknown, "2")};
    r.d->customData = {F(FieldDataType::Int, "x", {3, 0, 0, 0})};
    r.d->customDataNfo = {CustomDataNfo{kPointType, 0, 1}};
    nyxCirq* c = FromRecord(r.d);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    // An index of -1 is a valid stored none and replaces the constructor's 42, unlike an index
    // beyond the table, which leaves the field as it was.
    EXPECT_TRUE(store.numbers.empty()) << "index -1 makes the field none";
    // A bad element keeps its place as an empty value, so the elements after it do not move up.
    EXPECT_EQ(store.words, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(store.points.size(), 3u);
    ASSERT_TRUE(store.points[0]);
    EXPECT_EQ(store.points[0]->x, 3);
    EXPECT_EQ(store.points[1], nullptr);
    EXPECT_EQ(store.points[2], nullptr);
    const std::string prefix =
        "Error while DeserializeField for an Array in Block: " + Where("nyxCirqKit.Test_StoreBlock") + ". Message: ";
    std::size_t arrayErrors = 0;
    // Each comparison adds 0 or 1, so this counts the lines with the prefix. Three elements are
    // bad, but two lines carry it.
    for (const auto& m : log->Messages(LogLevel::Error)) arrayErrors += m.rfind(prefix, 0) == 0;
    EXPECT_EQ(arrayErrors, 2u);
}

// Repeated names are listed once, at their first place, and the empty name of the last block is
// left out. The record is asked directly, without building a component.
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
    // The chain crosses from event 0 to event 1. Event 0 cannot be built, so its block goes too,
    // and the links to that block must not survive in the other event.
    r.Block("nyxCirqKit.Test_RecordBlock", Links(0, 1), {F(FieldDataType::String, "tag", {'x'})});
    r.Block("nyxCirqKit.Test_RecordBlock", Links(1, 0, 0), {F(FieldDataType::String, "tag", {'k'})});
    nyxCirq* c = FromRecord(r.d);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The Event Type could not be found: nyxCirqKit.Test_GoneEvent"));
    const auto& events = EventsOf(c);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->name, "Kept");
    ASSERT_EQ(events[0]->blocks.size(), 1u);
    nyxBlock* kept = events[0]->blocks[0].get();
    // The stored first block is index 1, while the block now stands at position 0 of its event;
    // the index has to be resolved by stored position.
    EXPECT_EQ(events[0]->firstBlock, kept);
    EXPECT_EQ(kept->next, nullptr) << "the lost event's block went with it";
    EXPECT_EQ(kept->prev, nullptr);
    // Running shows that the remaining event works on its own: only the block tagged k leaves a
    // record.
    c->RunEvent("Kept");
    EXPECT_EQ(runs, std::vector<std::string>{"k<0"});
}

}  // namespace
}  // namespace cirqtest
