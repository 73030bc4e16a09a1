/*
 * Lists the distinct class names a record mentions and empties its ten lists so the record can be
 * refilled.
 */
#include "foundation/nyxSerializedData.h"

#include <algorithm>

namespace nyxCommon {

std::vector<std::string> nyxSerializedData::GetUsedTypes() const {
    std::vector<std::string> out;
    for (const auto& n : objTypes) {
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

// Leaves fieldsAdded as it is; Serialize zeroes that separately.
void nyxSerializedData::Cleanup() {
    objTypes = {};
    objDataIdx = {};
    objDataCnt = {};
    objData = {};
    worldObjects = {};
    assetObjects = {};
    arrayData = {};
    arrayDataNfo = {};
    customData = {};
    customDataNfo = {};
}

}  // namespace nyxCommon
