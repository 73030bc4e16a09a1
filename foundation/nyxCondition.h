#pragma once
// A comparison of operand A with operand B, each a literal metadata value or
// a provider value, chained into AND/OR lists by its combine mode.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/nyxDataObject.h"
#include "foundation/nyxMetaData.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxCondition : public platform::Reflected {
    NYX_CLASS(nyxCondition, platform::Reflected)
public:
    int32_t aType = 1;    // 0: A is aVal; otherwise A comes from aVar
    int32_t bType = 1;    // the same for B
    int32_t combine = 0;  // 0 AND, 1 OR with the previous result; other values keep it
    int32_t op = 0;       // 0 ==, 1 !=, 2 <, 3 <=, 4 >, 5 >=
    std::shared_ptr<nyxMetaData> aVal = std::make_shared<nyxMetaData>();
    std::shared_ptr<nyxMetaData> bVal = std::make_shared<nyxMetaData>();
    std::shared_ptr<nyxDataObject> aVar = std::make_shared<nyxDataObject>();
    std::shared_ptr<nyxDataObject> bVar = std::make_shared<nyxDataObject>();

    // The new running result, given the previous one.
    bool Run(bool previous);
    // The comparison's truth for two values that are not none.
    bool Compare(const platform::Variant& a, const platform::Variant& b) const;
    // Deep: the operands are copied too.
    std::shared_ptr<nyxCondition> Copy() const;

    // Runs the list in order from true, each condition combining with the
    // result so far (no precedence, no short cut: every operand is read).
    // Empty entries keep the result.
    static bool RunList(const std::vector<std::shared_ptr<nyxCondition>>& conditions);
};

using nyxConditionPtr = std::shared_ptr<nyxCondition>;

}  // namespace nyxCommon
