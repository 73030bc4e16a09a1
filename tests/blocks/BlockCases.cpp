/*
 * Collects rows of block cases and plays them through one parameterized test. Adders in the family
 * files append to the shared list while static objects are being built, and GoogleTest later makes
 * one test per row. Runs creates the block, sets its fields, builds the program around it, runs it
 * and compares the answer, the value and the log with the row. Blocks made on the way belong to
 * the fixture's event, which keeps the raw pointers valid.
 */
#include "tests/blocks/BlockCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace blocktest {

// The list is a local static so that it exists by the first call: adders in other files run during
// static initialization, whose order across files is not fixed.
std::vector<BlockCaseRow>& AllBlockCases() {
    static std::vector<BlockCaseRow> rows;
    return rows;
}

BlockCaseAdder::BlockCaseAdder(const char* family, std::vector<BlockCase> rows) {
    for (auto& r : rows) AllBlockCases().push_back({family, std::move(r)});
}

// GoogleTest finds this by argument lookup and prints a failing row by name instead of as raw
// bytes.
void PrintTo(const BlockCaseRow& r, std::ostream* os) { *os << r.family << "/" << r.c.name; }

namespace {

const platform::TypeInfo* StoredType(const std::string& storedName) {
    return platform::Registry::Instance().FindAnywhere(storedName);
}

// Floats are compared to the seven digits their text keeps; everything else
// must be equal, of the same kind.
bool SameResult(const Variant& expected, const Variant& actual) {
    const float* e = expected.Get<float>();
    const float* a = actual.Get<float>();
    if (e && a) {
        // NaN equals nothing, itself included, so an expected NaN needs its own test.
        if (std::isnan(*e)) return std::isnan(*a);
        // The tolerance is 1e-6 up to a size of 1 and grows with the expected value beyond that:
        // 0.001 for 1000.
        return *e == *a || std::fabs(*e - *a) <= 1e-6f * std::max(1.0f, std::fabs(*e));
    }
    return expected.Type() == actual.Type() && expected == actual;
}

class BlockCaseTable : public BlockFixture, public ::testing::WithParamInterface<BlockCaseRow> {
protected:
    // The cast is unchecked, so the type must be a block class that can be created.
    nyxBlock* Make(const platform::TypeInfo& type) {
        auto made = std::static_pointer_cast<nyxBlock>(type.createPlain());
        nyxBlock* raw = made.get();
        raw->owningEvent = evt.get();
        evt->blocks.push_back(std::move(made));
        return raw;
    }

    // A constant holder of the field's kind that answers the value.
    ::testing::AssertionResult Holder(const platform::TypeInfo& fieldType, const Variant& value, Variant& out) {
        // An abstract field type, or one without a "value" field, cannot hold the constant itself,
        // so the general object holder stands in for it.
        const bool holds = !fieldType.isAbstract && fieldType.createPlain && fieldType.FindField("value");
        const platform::TypeInfo* holderType = holds ? &fieldType : &SystemObject_Value::StaticType();
        nyxBlock* holder = Make(*holderType);
        const platform::FieldInfo* v = holderType->FindField("value");
        if (!v) return ::testing::AssertionFailure() << holderType->fullName << " holds no value";
        std::string error;
        if (!v->set(*holder, value, error)) return ::testing::AssertionFailure() << error;
        out = platform::VariantTraits<nyxBlock*>::To(holder);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(BlockCaseTable, Runs) {
    const BlockCase& c = GetParam().c;
    const platform::TypeInfo* type = StoredType(c.block);
    ASSERT_TRUE(type && type->createPlain) << c.block << " is not a registered block";
    nyxBlock* block = Make(*type);
    for (const CaseField& f : c.fields) {
        const platform::FieldInfo* field = type->FindField(f.name);
        ASSERT_TRUE(field) << c.block << " has no field " << f.name;
        Variant value = f.value;
        // A block reference cannot take the plain constant, so the holder replaces it as the value
        // to set.
        if (field->byReference && IsBlockClass(field->type)) {
            ASSERT_TRUE(Holder(*field->type, f.value, value));
        }
        std::string error;
        ASSERT_TRUE(field->set(*block, value, error)) << f.name << ": " << error;
    }
    // The hook sees the fields already set and can still change them, since the program is built
    // afterwards.
    if (c.before) c.before(*this, *block);
    Build({block});
    if (c.ready) c.ready(*this, *block);

    // As the chain runner does: a block its creation left invalid is not run,
    // and a throw is logged and answers Error.
    BlockReturn r = BlockReturn::Error;
    if (block->blockIsValid) {
        try {
            r = block->Run(BlockReturn::OK);
        } catch (const std::exception& e) {
            block->Log(platform::LogType::Error, e.what());
        }
    }
    EXPECT_EQ(r, c.returns);
    if (!c.result.IsNone()) {
        // Reads the field after the run, so the row checks what the block left there.
        const platform::FieldInfo* v = type->FindField("value");
        ASSERT_TRUE(v) << c.block << " holds no value";
        const Variant actual = v->get(*block);
        EXPECT_TRUE(SameResult(c.result, actual)) << "expected " << c.result.ToText() << ", got " << actual.ToText();
    }
    if (c.log.level == LogLevel::Info) {
        EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0u);
    } else {
        // The log line starts with the block's menu path, which is put together from the attribute
        // as main group, subgroup and name.
        const auto* menu = type->Attribute<nyxBlockAttribute>();
        ASSERT_TRUE(menu);
        const std::string path = menu->MainGroup + "/" + menu->SubGroup + "/" + menu->Name;
        const std::string line = c.log.ofBlock ? Line(path, c.log.text) : c.log.text;
        EXPECT_TRUE(log->Contains(c.log.level, line))
            << "expected " << line << "\nlogged:\n"
            << [&] {
                   // The streamed part is evaluated only when the expectation fails, so passing
                   // rows do not gather the log.
                   std::string all;
                   for (const auto& m : log->Messages()) all += "  " + m + "\n";
                   return all;
               }();
    }
    // A failed ASSERT returns before this hook, while a failed EXPECT still reaches it.
    if (c.after) c.after(*this, *block);
}

// Test names must be unique and hold only letters, digits and underscores, so family and row names
// must too: "Vectors" and "AddsTwo" give "Vectors_AddsTwo".
std::string RowName(const ::testing::TestParamInfo<BlockCaseRow>& info) {
    return info.param.family + "_" + info.param.c.name;
}

// GoogleTest evaluates the list when it is initialized in main, not at this line, so rows from
// files whose static objects are built later are included.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockCaseTable, ::testing::ValuesIn(AllBlockCases()), RowName);

}  // namespace
}  // namespace blocktest
