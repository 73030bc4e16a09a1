/*
 * Empties, duplicates and scans the lists of a stored program, working on their text and numbers
 * alone and creating no event or block from them.
 */
#include "cirq/nyxCirqData.h"

#include <algorithm>

#include "cirq/nyxEvent.h"

namespace nyxCirqKit {

void nyxCirqData::Cleanup() {
    eventTypes = {};
    eventNames = {};
    eventIdents = {};
    eventFirstBlock = {};
    blockTypes = {};
    blockLinks = {};
    blockDataIdx = {};
    blockDataCnt = {};
    blockData = {};
    worldObjects = {};
    assetObjects = {};
    arrayData = {};
    arrayDataNfo = {};
    customData = {};
    customDataNfo = {};
    eventActive = {};
    blockActive = {};
}

std::shared_ptr<nyxCirqData> nyxCirqData::Copy() const { return std::make_shared<nyxCirqData>(*this); }

// A linear search of the result keeps first-seen order without a second container: events A, B and
// blocks B, C, A give A, B, C.
std::vector<std::string> nyxCirqData::GetUsedTypes() const {
    std::vector<std::string> out;
    auto add = [&](const std::string& n) {
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (const auto& n : eventTypes) add(n);
    for (const auto& n : blockTypes) add(n);
    return out;
}

}  // namespace nyxCirqKit
