/*
 * Fills placeholders in a text from a list of named sources. ParseText finds each placeholder and
 * GetValueFrom supplies its text, while SetName strips the characters that delimit or disqualify a
 * placeholder, so that stored names can be matched.
 */
#include "foundation/nyxInlineValue.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCommon {

void nyxInlineValue::SetName(std::string_view value) {
    std::string bare;
    bare.reserve(value.size());
    for (char c : value) {
        if (c != ' ' && c != '{' && c != '}') bare.push_back(c);
    }
    _name = std::move(bare);
}

// With duplicate names the first source wins. A source without a provider, or whose value is not a
// string, gives an empty text and not "-error-".
std::string nyxInlineValue::GetValueFrom(std::string_view name, const std::vector<nyxInlineValuePtr>& sources) {
    for (const nyxInlineValuePtr& source : sources) {
        if (!source || source->_name != name) continue;
        if (!source->valueDataProvider) return {};
        const platform::Variant v = source->valueDataProvider->GetValue();
        const std::string* text = v.Get<std::string>();
        return text ? *text : std::string();
    }
    platform::Log::Error("Inline Value named [" + std::string(name) +
                         "] was not found in the list of defined inline value sources.");
    return "-error-";
}

std::string nyxInlineValue::ParseText(std::string_view text, const std::vector<nyxInlineValuePtr>& sources) {
    std::string result(text);
    for (int replaced = 0;; ++replaced) {
        // The search restarts at the beginning, so filled-in text is scanned too: "Hi {a}" with a
        // giving "{b}" and b giving "Bob" becomes "Hi {b}", then "Hi Bob".
        const std::size_t open = result.find('{');
        if (open == std::string::npos) return result;
        const std::size_t close = result.find('}', open + 1);
        if (close == std::string::npos) return result;
        const std::string name = result.substr(open + 1, close - open - 1);
        // A blank inside means this is no placeholder; the rest stays as written.
        if (name.find(' ') != std::string::npos) return result;
        // Checked only once another placeholder is found, so a text needing exactly
        // kMaxReplacements fills is completed without an error.
        if (replaced == kMaxReplacements) {
            platform::Log::Error("Inline values were filled " + platform::FormatInt(kMaxReplacements) +
                                 " times and the text still holds placeholders; the rest is left unfilled.");
            return result;
        }
        result.replace(open, close - open + 1, GetValueFrom(name, sources));
    }
}

}  // namespace nyxCommon
