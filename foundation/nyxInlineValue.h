#pragma once
// A named provider reference that fills the placeholder "{name}" in texts,
// as dialogue lines and responses use it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/nyxDataObject.h"
#include "platform/core/Object.h"

namespace nyxCommon {

class nyxInlineValue : public platform::Reflected {
    NYX_CLASS(nyxInlineValue, platform::Reflected)
public:
    // Stored; read and written through name().
    std::string _name;
    std::shared_ptr<nyxDataObject> valueDataProvider = std::make_shared<nyxDataObject>();

    const std::string& name() const { return _name; }
    // Stores the text with every blank, "{" and "}" removed.
    void SetName(std::string_view value);

    // The text with its placeholders filled from the sources.
    static std::string ParseText(std::string_view text, const std::vector<std::shared_ptr<nyxInlineValue>>& sources);
    // The text of the named source; "-error-" (logged) when no source has that name.
    static std::string GetValueFrom(std::string_view name, const std::vector<std::shared_ptr<nyxInlineValue>>& sources);

    // A source whose text holds placeholders again could fill forever; after
    // this many replacements the text is returned as it stands.
    static constexpr int kMaxReplacements = 256;
};

using nyxInlineValuePtr = std::shared_ptr<nyxInlineValue>;

}  // namespace nyxCommon
