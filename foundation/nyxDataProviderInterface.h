#pragma once
// A component that answers get, set and callback requests addressed by a
// path of texts. What the path means is each provider's own affair.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxDataProviderInterface {
    NYX_INTERFACE(nyxDataProviderInterface)
public:
    virtual ~nyxDataProviderInterface() = default;

    // The value the path names, or none.
    virtual platform::Variant DataProvider_GetValue(const std::vector<std::string>& nfo) = 0;
    // Stores the value under the path.
    virtual void DataProvider_SetValue(const std::vector<std::string>& nfo, const platform::Variant& value) = 0;
    // Performs the action the path names.
    virtual void DataProvider_Callback(const std::vector<std::string>& nfo) = 0;
};

}  // namespace nyxCommon
