#pragma once
// A faction picked from the faction manager's list while a block program was
// authored: the faction's identifier as text, and its name as shown then.

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace nyxGame {

class FactionFieldData : public platform::Reflected {
    NYX_CLASS(FactionFieldData, platform::Reflected)
public:
    // Empty: no faction chosen.
    std::string id;
    std::string cachedName;

    bool IsValid() const { return !id.empty(); }
    std::string ToString() const override { return cachedName.empty() ? "-invalid-" : cachedName; }
    std::shared_ptr<FactionFieldData> Copy() const;
};

using FactionFieldDataPtr = std::shared_ptr<FactionFieldData>;

}  // namespace nyxGame
