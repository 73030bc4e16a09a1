/*
 * Checks reading, writing and listing of members by reflection, and calling static operations by
 * name, on small record classes registered for the purpose. SetUp describes the classes to the
 * shared registry, tests pick a Member by name and apply it to a Record, and a log capture shows
 * which failures are reported. Empty members and null targets are passed over silently, while a
 * failing getter, a wrong type or a member of another class is logged as an exception and leaves
 * the record as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using nyxCommon::nyxReflectionUtil;
using Member = nyxCommon::nyxReflectionUtil::Member;
using platform::LogLevel;
using platform::Registry;
using platform::TypeOf;
using platform::Variant;

namespace {

// Exists so that Record has an inherited field, which matters for the listing order and for lookup
// by name.
class BaseRecord : public platform::Reflected {
    NYX_CLASS(BaseRecord, platform::Reflected)
public:
    int32_t baseValue = 1;
};

class Record : public BaseRecord {
    NYX_CLASS(Record, BaseRecord)
public:
    std::string label = "a";
    float weight = 2.0f;
    // Receives what is written through the write-only "sink" property, which gives tests a way to
    // see the write.
    int32_t sunk = 0;

    // Static, so it outlives a single test. It has to be cleared before a test relies on it.
    static inline std::string announced;
    // Of the four operations only Announce and Explode fit the static, one-text form. Count takes
    // a number and Poke needs an object, so both must be turned down.
    static void Announce(const std::string& text) { announced = text; }
    static void Explode(const std::string&) { throw std::runtime_error("static failed"); }
    static void Count(int32_t) {}
    void Poke(const std::string&) {}
};

// Shares no registered base with Record below Reflected, so its field must not be applied to a
// Record.
class OtherRecord : public platform::Reflected {
    NYX_CLASS(OtherRecord, platform::Reflected)
public:
    double unrelated = 0;
};

class MemberAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry& r = Registry::Instance();
        nyxCommon::registerFoundationTypes(r);
        // The field is registered on the base alone. Record has to reach it through inheritance.
        r.Class<BaseRecord>("nyxCommon.BaseRecord", "nyxCommon").Field("baseValue", &BaseRecord::baseValue);
        auto b = r.Class<Record>("nyxCommon.Record", "nyxCommon");
        // "scale" reads and writes the same float as the "weight" field, so a write through the
        // property can be checked on the field. "doubled" has no setter, and the getter of
        // "broken" throws.
        b.Field("label", &Record::label)
            .Field("weight", &Record::weight)
            .ReadOnlyProperty("doubled", [](const Record& rec) { return rec.baseValue * 2; })
            .Property(
                "scale", [](const Record& rec) { return rec.weight; }, [](Record& rec, float v) { rec.weight = v; })
            .ReadOnlyProperty("broken", [](const Record&) -> int32_t { throw std::runtime_error("broken getter"); })
            .Method("Announce", &Record::Announce)
            .Method("Explode", &Record::Explode)
            .Method("Count", &Record::Count)
            .Method("Poke", &Record::Poke);
        // A write-only property: the class builder makes none, so it is added by hand.
        platform::PropertyInfo sink;
        sink.name = "sink";
        sink.type = &TypeOf<int32_t>();
        // Stores -1 when the value holds no 32-bit int, so a wrongly typed write would be visible.
        // The cast is unchecked and relies on the caller having matched the object to the class.
        sink.set = [](platform::Reflected& self, const Variant& v, std::string&) {
            static_cast<Record&>(self).sunk = v.Get<int32_t>() ? *v.Get<int32_t>() : -1;
            return true;
        };
        b.info().properties.push_back(std::move(sink));
        r.Class<OtherRecord>("nyxCommon.OtherRecord", "nyxCommon").Field("unrelated", &OtherRecord::unrelated);
    }

    static Member FindMember(const std::string& name) {
        for (const Member& m : nyxReflectionUtil::GetPublicFieldsAndProperties(&TypeOf<Record>())) {
            if (m.Name() == name) return m;
        }
        // ADD_FAILURE marks the test as failed but lets it go on, which a function that returns a
        // value needs. The empty Member returned next is one the reflection calls accept.
        ADD_FAILURE() << "no member " << name;
        return Member();
    }

    // The fixture is built anew for each test, so the capture starts empty and the record starts
    // with its default values.
    platform::LogCapture log;
    Record record;
};

std::vector<std::string> NamesOf(const std::vector<Member>& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.Name());
    return out;
}

TEST_F(MemberAccessTest, MembersListOwnFieldsBeforeInheritedThenProperties) {
    std::vector<std::string> fields;
    for (const auto* f : nyxReflectionUtil::GetPublicFields(&TypeOf<Record>())) fields.push_back(f->name);
    // A class's own fields come first in registration order, followed by those of its base.
    EXPECT_EQ(fields, (std::vector<std::string>{"label", "weight", "baseValue"}));

    std::vector<std::string> props;
    for (const auto* p : nyxReflectionUtil::GetPublicProperties(&TypeOf<Record>())) props.push_back(p->name);
    EXPECT_EQ(props, (std::vector<std::string>{"doubled", "scale", "broken", "sink"}));

    // Fields of all levels come before any property, so the inherited "baseValue" stands ahead of
    // Record's own "doubled".
    EXPECT_EQ(NamesOf(nyxReflectionUtil::GetPublicFieldsAndProperties(&TypeOf<Record>())),
              (std::vector<std::string>{"label", "weight", "baseValue", "doubled", "scale", "broken", "sink"}));
    EXPECT_TRUE(nyxReflectionUtil::GetPublicFieldsAndProperties(nullptr).empty());
}

TEST_F(MemberAccessTest, AccessAndTypeOfEachMemberKind) {
    struct Row {
        const char* name;
        bool canGet;
        bool canSet;
        const platform::TypeInfo* type;
    };
    // Covers each kind of access: fields and a full property allow both ways, "doubled" only
    // reading and "sink" only writing. The write-only property still reports its type.
    const Row rows[] = {
        {"label", true, true, &TypeOf<std::string>()},
        {"baseValue", true, true, &TypeOf<int32_t>()},
        {"doubled", true, false, &TypeOf<int32_t>()},
        {"scale", true, true, &TypeOf<float>()},
        {"sink", false, true, &TypeOf<int32_t>()},
    };
    for (const auto& r : rows) {
        Member m = FindMember(r.name);
        EXPECT_EQ(nyxReflectionUtil::CanGetValue(m), r.canGet) << r.name;
        EXPECT_EQ(nyxReflectionUtil::CanSetValue(m), r.canSet) << r.name;
        EXPECT_EQ(nyxReflectionUtil::GetMemberType(m), r.type) << r.name;
    }
    // An empty Member allows nothing and has no type, so callers can ask without testing it first.
    EXPECT_FALSE(nyxReflectionUtil::CanGetValue(Member()));
    EXPECT_FALSE(nyxReflectionUtil::CanSetValue(Member()));
    EXPECT_EQ(nyxReflectionUtil::GetMemberType(Member()), nullptr);
}

TEST_F(MemberAccessTest, GetMemberValueReadsFieldsAndProperties) {
    // With 21 stored, the computed property must give 42, which shows that the getter ran on this
    // record.
    record.baseValue = 21;
    EXPECT_EQ(nyxReflectionUtil::GetMemberValue(FindMember("label"), &record), Variant("a"));
    EXPECT_EQ(nyxReflectionUtil::GetMemberValue(FindMember("baseValue"), &record), Variant(int32_t{21}));
    EXPECT_EQ(nyxReflectionUtil::GetMemberValue(FindMember("doubled"), &record), Variant(int32_t{42}));
    // No target or no member gives none without a log entry. This is treated as nothing to do, not
    // as a failure.
    EXPECT_TRUE(nyxReflectionUtil::GetMemberValue(FindMember("label"), nullptr).IsNone());
    EXPECT_TRUE(nyxReflectionUtil::GetMemberValue(Member(), &record).IsNone());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(MemberAccessTest, FailingReadsAreLoggedAsExceptionsAndGiveNone) {
    EXPECT_TRUE(nyxReflectionUtil::GetMemberValue(FindMember("broken"), &record).IsNone());
    // The logged text is the message of the exception the getter threw. The exception itself does
    // not reach the caller.
    EXPECT_EQ(log.Messages(LogLevel::Exception), (std::vector<std::string>{"broken getter"}));

    log.Clear();
    EXPECT_TRUE(nyxReflectionUtil::GetMemberValue(FindMember("sink"), &record).IsNone());
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);

    // A member of another class is refused rather than applied to the wrong object.
    log.Clear();
    Member foreign(TypeOf<OtherRecord>().FindField("unrelated"));
    EXPECT_TRUE(nyxReflectionUtil::GetMemberValue(foreign, &record).IsNone());
    nyxReflectionUtil::SetMemberValue(foreign, &record, Variant(1.5));
    // One entry comes from the refused read and one from the refused write.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    EXPECT_EQ(record.label, "a");
    EXPECT_EQ(record.weight, 2.0f);
}

TEST_F(MemberAccessTest, SetMemberValueWritesOrLeavesTheMemberUnchanged) {
    nyxReflectionUtil::SetMemberValue(FindMember("weight"), &record, Variant(3.5f));
    EXPECT_EQ(record.weight, 3.5f);
    // Writes through the property's setter, which changes the weight field from 3.5 to 4.
    nyxReflectionUtil::SetMemberValue(FindMember("scale"), &record, Variant(4.0f));
    EXPECT_EQ(record.weight, 4.0f);
    nyxReflectionUtil::SetMemberValue(FindMember("sink"), &record, Variant(int32_t{8}));
    EXPECT_EQ(record.sunk, 8);
    nyxReflectionUtil::SetMemberValue(FindMember("weight"), nullptr, Variant(1.0f));
    nyxReflectionUtil::SetMemberValue(Member(), &record, Variant(1.0f));
    EXPECT_EQ(log.Entries().size(), 0u);

    // Unlike the loose conversions, a member write does not try to make a fitting value: the text
    // is refused, the 4.0 stays, and the log names the value and the wanted type.
    nyxReflectionUtil::SetMemberValue(FindMember("weight"), &record, Variant("heavy"));
    EXPECT_EQ(record.weight, 4.0f);
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              (std::vector<std::string>{platform::CannotConvertMessage(Variant("heavy"), TypeOf<float>())}));

    log.Clear();
    // Writing a read-only property is logged once, and the field it is computed from keeps its
    // initial 1.
    nyxReflectionUtil::SetMemberValue(FindMember("doubled"), &record, Variant(int32_t{5}));
    EXPECT_EQ(record.baseValue, 1);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
}

TEST_F(MemberAccessTest, GetFieldValueByName) {
    record.label = "found";
    EXPECT_EQ(nyxReflectionUtil::GetFieldValue(&record, "label"), Variant("found"));
    // Lookup by name includes inherited fields. Properties are not searched, and an unknown name
    // gives none without a log entry.
    EXPECT_EQ(nyxReflectionUtil::GetFieldValue(&record, "baseValue"), Variant(int32_t{1}));
    EXPECT_TRUE(nyxReflectionUtil::GetFieldValue(&record, "doubled").IsNone());  // a property, not a field
    EXPECT_TRUE(nyxReflectionUtil::GetFieldValue(&record, "missing").IsNone());
    EXPECT_TRUE(nyxReflectionUtil::GetFieldValue(nullptr, "label").IsNone());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(MemberAccessTest, ExecuteStaticCallsOnlyAStaticOperationTakingOneText) {
    Record::announced.clear();
    EXPECT_TRUE(nyxReflectionUtil::ExecuteStatic(&TypeOf<Record>(), "Announce", "slot.1.item"));
    EXPECT_EQ(Record::announced, "slot.1.item");
    EXPECT_EQ(log.Entries().size(), 0u);

    // Each name fails for its own reason: a parameter of another type, a member that needs an
    // object, no such name, and a difference in case. All four give the same message, which uses
    // the class's short name.
    for (const char* name : {"Count", "Poke", "Missing", "announce"}) {
        log.Clear();
        EXPECT_FALSE(nyxReflectionUtil::ExecuteStatic(&TypeOf<Record>(), name, "x")) << name;
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  (std::vector<std::string>{std::string("Could not find public static method [") + name +
                                            "] (which takes one string argument) in [Record]"}));
    }

    log.Clear();
    // True means that the operation was found and called, not that it succeeded. What it throws is
    // logged and goes no further.
    EXPECT_TRUE(nyxReflectionUtil::ExecuteStatic(&TypeOf<Record>(), "Explode", "x"));
    EXPECT_EQ(log.Messages(LogLevel::Exception), (std::vector<std::string>{"static failed"}));
    EXPECT_FALSE(nyxReflectionUtil::ExecuteStatic(nullptr, "Announce", "x"));
}

}  // namespace
