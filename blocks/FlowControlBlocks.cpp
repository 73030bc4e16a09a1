/*
 * Holds the menu helpers, the predecessor test and the registration function of the flow control
 * blocks.
 */
#include "blocks/FlowControlBlocks.h"

#include "platform/core/Registry.h"

namespace nyxCirqKit {

namespace detail {

nyxBlockAttribute FlowMenu(const char* main, const char* sub, const char* name, BlockType type, const char* help,
                           const char* showName) {
    nyxBlockAttribute a = BlockMenu(main, sub, name, type, 0, help);
    a.ShowName = showName;
    return a;
}

nyxBlockAttribute AfterIf(nyxBlockAttribute menu) {
    menu.FollowOnly = {&IfCondition_nyxBlock::StaticType(), &ElseIfCondition_nyxBlock::StaticType()};
    return menu;
}

// Compares exact types, as AfterIf's list does, so a class derived from If would not count. A
// block with no predecessor gives false.
bool FollowsIfOrElseIf(const nyxBlock* prev) {
    if (!prev) return false;
    const platform::TypeInfo* t = &prev->GetType();
    return t == &IfCondition_nyxBlock::StaticType() || t == &ElseIfCondition_nyxBlock::StaticType();
}

}  // namespace detail

void registerFlowControlBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(FlowControlFamily, r); }

}  // namespace nyxCirqKit
