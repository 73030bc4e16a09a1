// Walks every block class the game registers and checks what the editor, the
// stored form and the runtime rely on.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cirq/nyxBlock.h"
#include "game/GameTypes.h"
#include "platform/core/Registry.h"

namespace {

using namespace nyxCirqKit;

std::vector<const platform::TypeInfo*> RegisteredBlocks() {
    auto& r = platform::Registry::Instance();
    murkhall::registerAllTypes(r);
    std::vector<const platform::TypeInfo*> out;
    for (const platform::TypeInfo* t : r.Published())
        if (IsBlockClass(t) && !t->isAbstract && t->Attribute<nyxBlockAttribute>()) out.push_back(t);
    return out;
}

TEST(BlockRegistryTest, EveryBlockIsComplete) {
    const auto blocks = RegisteredBlocks();
    ASSERT_GT(blocks.size(), 100u);
    std::set<std::string> names;
    for (const platform::TypeInfo* t : blocks) {
        SCOPED_TRACE(t->fullName);
        EXPECT_TRUE(names.insert(t->fullName).second) << "stored name registered twice";
        const auto* menu = t->Attribute<nyxBlockAttribute>();
        EXPECT_FALSE(menu->Name.empty()) << "no label";
        EXPECT_FALSE(menu->MainGroup.empty()) << "no menu path";
        EXPECT_FALSE(menu->Description.empty()) << "no help text";

        ASSERT_TRUE(t->createPlain) << "not constructible";
        auto block = t->createPlain();
        ASSERT_TRUE(block);
        EXPECT_EQ(&block->GetType(), t) << "makes another class";

        std::set<std::string> fields;
        for (const platform::FieldInfo* f : t->PublicFields()) {
            SCOPED_TRACE(f->name);
            EXPECT_TRUE(fields.insert(f->name).second) << "field declared twice";
            ASSERT_TRUE(f->get && f->set);
            // A fresh value read back in place proves the member and its type agree.
            std::string error;
            EXPECT_TRUE(f->set(*block, f->get(*block), error)) << error;
        }
    }
}

}  // namespace
