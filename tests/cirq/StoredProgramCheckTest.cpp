// Stored block programs that cannot be trusted: classes a record may not
// name, damaged records, values shared over and over, and orphaned blocks.
#include <climits>
#include <functional>

#include "tests/cirq/StoredProgramFixture.h"

namespace cirqtest {
namespace {

// ---- which classes a record may name ----

TEST_F(StoredProgramTest, RecordMayOnlyNameClassesOfTheExpectedKind) {
    EXPECT_NE(nyxCirqData::GetBlockType("nyxCirqKit.WhileLoop_nyxBlock"), nullptr);
    EXPECT_NE(nyxCirqData::GetEventType("nyxCirqKit.UpdateEvent"), nullptr);
    // Being registered is not enough, the class must also be a block. CustomEvent and Test_Point
    // are both known classes, but one is an event and the other a plain record, so the lookup
    // gives null.
    for (const char* name : {"nyxCirqKit.nyxState", "nyxCirqKit.CustomEvent", "nyxCirqKit.nyxCirq", "System.Int32",
                             "nyxCirqKit.Test_Point", "nyxCirqKit.nyxValue_Block_Missing"}) {
        EXPECT_EQ(nyxCirqData::GetBlockType(name), nullptr) << name;
    }
    // The same rule the other way round: Int_Value is a real class, but a block and no event.
    EXPECT_EQ(nyxCirqData::GetEventType("nyxCirqKit.Int_Value"), nullptr);
    EXPECT_EQ(nyxCirqData::GetEventType("nyxCirqKit.nyxState"), nullptr);

    RecordBuilder r;
    // Event 0 names a block class and is dropped. Both blocks below belong to event 1, so this
    // also shows that stored event indices still lead to the right event when an earlier one is
    // gone.
    r.Event("nyxCirqKit.Int_Value", "Fake", "Custom", -1);
    r.Event("nyxCirqKit.CustomEvent", "Real", "Custom", -1);
    r.Block("nyxCirqKit.nyxState", Links(1), {F(FieldDataType::String, "name", {'x'})});
    // The count field points to block 0, whose class is refused, and point to custom value 0,
    // whose class is a block. Both fields must end up null while the block itself is still built.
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
    // Damage cases address the flat field list by position: 0 count, 1 numbers, 2 point, 3 spot
    // and 4 place belong to block 0, 5 is the tag of block 1 and 6 the value of block 2. Adding or
    // reordering fields here shifts those indices.
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", 0);
    // Indices are stored as four bytes, lowest first, so {2, 0, 0, 0} makes count refer to block
    // 2. Four 0xFF bytes are -1, which leaves place without an object.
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

// One kind of damage, applied to a fresh valid record, with the level and start of the message it
// must lead to.
struct DamageCase {
    const char* what;
    std::function<void(nyxCirqData&)> damage;
    LogLevel level;
    std::string expected;  // start of the line the damage must produce
};

TEST_F(StoredProgramTest, DamagedRecordsAreReportedAndNeverReadPast) {
    // A value that cannot be read costs one field and is logged as an error. Lists or links that
    // do not fit together are a warning with a code in brackets at its end, which tells the checks
    // apart.
    const std::string field = "Error while DeserializeField in Block: [nyxCirqKit.Test_StoreBlock] and State: [S] of Cirq on [Obj]. Message: ";
    const std::string corrupt = "Detected corrupt data while loading Cirq on: Obj. Open the Cirq for editing to check it. ";
    // The index bytes are picked to be far out of range: FF FF FF 7F is INT_MAX and E8 03 00 00 is
    // 1000. Where start and size are both INT_MAX, their plain 32-bit sum would overflow, so it
    // could not serve as a bounds check.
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
             // Start and count of the field run of block 0 both lie far beyond the seven stored
             // fields.
             d.blockDataIdx[0] = INT_MAX;
             d.blockDataCnt[0] = INT_MAX;
         },
         LogLevel::Warning, corrupt + "[c07]"},
        {"negative field run", [](nyxCirqData& d) { d.blockDataIdx[0] = -1; }, LogLevel::Warning, corrupt + "[c07]"},
        {"huge links",
         [](nyxCirqData& d) {
             // The four links to other blocks are out of range, while the event index stays 0, so
             // the block still belongs to its event.
             d.blockLinks[1] = BlockLinks{INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0};
         },
         LogLevel::Warning, corrupt + "[c04]"},
        {"event index beyond the events", [](nyxCirqData& d) { d.blockLinks[1].eventIdx = 7; }, LogLevel::Warning,
         corrupt + "[c08]"},
        {"first block beyond the blocks", [](nyxCirqData& d) { d.eventFirstBlock[0] = INT_MAX; }, LogLevel::Warning,
         corrupt + "[c09]"},
        {"first block of another event",
         [](nyxCirqData& d) {
             // The added event starts at block 0, but that block's own links place it in event 0.
             // An event may not start with a block of another event.
             d.eventTypes.push_back("nyxCirqKit.CustomEvent");
             d.eventNames.push_back("Other");
             d.eventIdents.push_back("Custom");
             d.eventFirstBlock.push_back(0);
         },
         LogLevel::Warning, corrupt + "[c09]"},
        {"short event lists",
         [](nyxCirqData& d) {
             // The event lists are parallel, so two that end before the type list leave event 0
             // without a name and a first block.
             d.eventNames.clear();
             d.eventFirstBlock.clear();
         },
         LogLevel::Warning, corrupt + "[c05]"},
        {"short block lists",
         [](nyxCirqData& d) {
             // Three block types remain, but only two link entries and no field counts at all.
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
             // The value field of this class accepts more than one kind, so the declared type
             // alone would not refuse a block reference; it must still be reported.
             d.blockTypes[2] = "nyxCirqKit.SystemObject_Value";
             d.blockData[6] = F(FieldDataType::nyxBlock, "value", {0, 0, 0, 0});
         },
         LogLevel::Error, "The type of Field: [value] in Block: [nyxCirqKit.SystemObject_Value]"},
    };
    for (const auto& dc : cases) {
        SCOPED_TRACE(dc.what);
        // Without this a message from an earlier case could satisfy the check. The record is new
        // each time as well, because the case alters it and building a component empties it.
        log->Clear();
        auto data = SoundRecord();
        dc.damage(*data);
        nyxCirq* c = FromRecord(data);
        EXPECT_TRUE(Logged(dc.level, dc.expected));
        const auto& events = EventsOf(c);
        // Whatever the damage, the first event must survive, and each block left in it must point
        // back to it.
        ASSERT_FALSE(events.empty());
        for (const auto& b : events[0]->blocks) EXPECT_EQ(b->owningEvent, events[0].get());
        // The next case builds its component on another object named Obj, so this one is removed
        // first.
        engine->DestroyNow(&c->gameObject());
    }
}

TEST_F(StoredProgramTest, UntouchedFieldsKeepConstructorValuesWhenAReadFails) {
    auto data = SoundRecord();
    // Both indices become 9 while each table has a single entry. The reader must leave the field
    // alone: numbers keeps the constructor's 42 and is not emptied, as it would be for the stored
    // index -1.
    data->blockData[1].data = {9, 0, 0, 0};  // array index beyond the table
    data->blockData[2].data = {9, 0, 0, 0};  // custom index beyond the table
    nyxCirq* c = FromRecord(data);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    EXPECT_EQ(store.numbers, std::vector<int32_t>{42});
    EXPECT_EQ(store.point, nullptr);
    ASSERT_NE(store.count, nullptr) << "the other fields are still read";
    // Block 2 still holds 4, so the failed fields before and after count did not stop the reading
    // of the block.
    EXPECT_EQ(store.count->value, 4);
}

TEST_F(StoredProgramTest, CustomValuesSharedOverAndOverStopInsteadOfExploding) {
    // Each level holds the next one twice: about 2^30 reads if nothing stopped it.
    RecordBuilder r;
    r.Event("nyxCirqKit.CustomEvent", "Tick", "Custom", -1);
    r.Block("nyxCirqKit.Test_StoreBlock", Links(0), {F(FieldDataType::Custom, "point", {0, 0, 0, 0})});
    const int32_t levels = 30;
    for (int32_t i = 0; i < levels; ++i) {
        // Level i owns entries 2i and 2i + 1, and both refer to level i + 1. Level 3, for
        // instance, has entries 6 and 7, each pointing to custom value 4.
        const Bytes next = nyxCommon::nyxConversionUtil::GetBytes(i + 1);
        r.d->customData.push_back(F(FieldDataType::Custom, "inner", next));
        r.d->customData.push_back(F(FieldDataType::Custom, "inner", next));
        r.d->customDataNfo.push_back(CustomDataNfo{kPointType, 2 * i, 2});
    }
    // The last level has no fields, so the chain ends. No value contains itself, which means that
    // the check for self-containing values cannot be what stops the reading.
    r.d->customDataNfo.push_back(CustomDataNfo{kPointType, 0, 0});
    nyxCirq* c = FromRecord(r.d);
    auto& store = static_cast<StoreBlock&>(*EventsOf(c)[0]->blocks[0]);
    // The whole field is given up; no partly built value is left in it.
    EXPECT_EQ(store.point, nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Error while DeserializeField in Block: [nyxCirqKit.Test_StoreBlock]"));
}

// ---- writing ----

TEST_F(StoredProgramTest, WriterReportsRecordClassesWithoutFieldsAndSkipsNone) {
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* store = e->AddBlock<StoreBlock>();
    e->firstBlock = store;
    // The record exists but its class has no registered fields, so it is reported. The point field
    // is null and is left out without a message.
    store->empty = std::make_shared<TestEmptyRecord>();
    auto data = nyxCirqData::Serialize({e});
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Unsupported field type (nyxCirqKit.Test_EmptyRecord)"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u) << "none-valued record fields are skipped silently";
    for (const auto& f : data->blockData) {
        EXPECT_NE(f.name, "empty");
        EXPECT_NE(f.name, "point");
        EXPECT_NE(f.name, "notStored");
    }
    // Of the nineteen labelled fields, point is none and empty is unsupported, which leaves 17.
    // The unset block and object references are among those still written.
    EXPECT_EQ(data->blockDataCnt, std::vector<int32_t>{17});
}

// Seven blocks are added and three stay. A block counts as placed only if the link is confirmed
// from the other side, and each removal can leave further blocks without a place.
TEST_F(StoredProgramTest, OrphanCleanUpRemovesUnplacedBlocksUntilNoneIsLeft) {
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* a = e->AddBlock<StoreBlock>();
    auto* b = e->AddBlock<StoreBlock>();
    SetChain(*e, {a, b});
    // Claims to follow a, but a goes on to b.
    auto* stray = e->AddBlock<RepeatCountLoop_nyxBlock>();
    stray->prev = a;
    auto* strayCount = e->AddBlock<Int_Value>();
    // This holder is properly held by stray, so it becomes an orphan only after stray has gone,
    // which takes another round.
    strayCount->owner = stray;
    stray->count = strayCount;
    // Its owner does not hold it in a value field.
    auto* loop = e->AddBlock<WhileLoop_nyxBlock>();
    // Linked from both sides, so loop is placed and stays.
    b->next = loop;
    loop->prev = b;
    auto* unheld = e->AddBlock<Bool_Value>();
    unheld->owner = loop;
    // A class with no entry in the block-type table.
    auto* unlisted = e->AddBlock<RecordBlock>();
    unlisted->prev = loop;
    // The links are right on both sides here; the class alone is the reason for the removal.
    loop->next = unlisted;
    // A kept block refers to one that will be removed. The field must be set to null, or it would
    // point to a destroyed block.
    a->count = strayCount;

    nyxCirqData::CleanOrphans({e});
    ASSERT_EQ(e->blocks.size(), 3u);
    EXPECT_EQ(e->blocks[0].get(), a);
    EXPECT_EQ(e->blocks[1].get(), b);
    EXPECT_EQ(e->blocks[2].get(), loop);
    EXPECT_EQ(a->count, nullptr) << "no reference to a removed block is left";
    EXPECT_EQ(loop->next, nullptr);

    auto data = nyxCirqData::Serialize({e});
    // What remains can be written, and the order of the kept blocks is unchanged.
    EXPECT_EQ(data->blockTypes, (std::vector<std::string>{"nyxCirqKit.Test_StoreBlock", "nyxCirqKit.Test_StoreBlock",
                                                          "nyxCirqKit.WhileLoop_nyxBlock"}));
}

TEST_F(StoredProgramTest, OrphanCleanUpSettlesBlocksLinkedAcrossEvents) {
    auto first = MakeEvent<CustomEvent>("A", EventIdent::Custom);
    auto* kept = first->AddBlock<StoreBlock>();
    first->firstBlock = kept;
    // The links between adopted and strayLoop agree with each other, so adopted looks placed when
    // its own event is examined first.
    auto* adopted = first->AddBlock<StoreBlock>();
    auto second = MakeEvent<CustomEvent>("B", EventIdent::Custom);
    auto* strayLoop = second->AddBlock<WhileLoop_nyxBlock>();  // placed nowhere in its event
    strayLoop->child = adopted;
    adopted->owner = strayLoop;

    // Removing strayLoop from the second event takes the owner from a block in the first. One pass
    // in event order would miss that, so the clean-up has to come back to the first event.
    nyxCirqData::CleanOrphans({first, second});
    EXPECT_TRUE(second->blocks.empty());
    ASSERT_EQ(first->blocks.size(), 1u) << "losing its owner in a later event unplaces it";
    EXPECT_EQ(first->blocks[0].get(), kept);
}

}  // namespace
}  // namespace cirqtest
