/*
 * Turns the JSON text of the languages asset and of a strings table into objects, and hands out
 * new string ids. Both readers take the same path: the text is parsed, checked to be an object,
 * and its members are copied into a fresh asset. What is wrong with the text goes into the
 * caller's problem list, not the log, and a null result means the text as a whole was refused.
 */
#include "foundation/LanguagesAsset.h"

#include <exception>
#include <limits>

#include "platform/content/ContentJson.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCommon {

using platform::Json;

// With the counter at 12, an id of 0 gets 12 and the counter moves to 13; an id of 5 comes back as
// 5 and the counter stays.
int32_t LanguagesAsset::GetStringId(int32_t currentId) {
    if (currentId > 0) return currentId;
    const int32_t id = nextStringId;
    // The counter cannot pass the largest id; handing it out twice beats
    // wrapping round to ids that mean "no id".
    if (nextStringId < std::numeric_limits<int32_t>::max()) {
        ++nextStringId;
    } else {
        platform::Log::Error("The languages asset has handed out every string id.");
    }
    return id;
}

namespace {

// Unsigned numbers are tested first because is_number_integer is true for them too:
// 18446744073709551615 read as int64_t would turn into -1 and pass the range check. A number
// written as 12.0 is refused, and out changes on success alone.
bool ReadInt32(const Json& j, int32_t& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

std::string Index(const char* list, std::size_t i) {
    return std::string(list) + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
}

// Parses the text and checks it is a JSON object; null with the problem otherwise.
bool ParseObject(const std::string& text, const std::string& file, Json& out, std::vector<std::string>& problems) {
    std::string error;
    if (!platform::ParseJson(text, file, out, error)) {
        problems.push_back(error);
        return false;
    }
    if (!out.is_object()) {
        problems.push_back(file + ": expected an object");
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<LanguagesAsset> ReadLanguagesAsset(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& problems) {
    // An exception inside, from the JSON library for instance, becomes one more problem and a null
    // result instead of reaching the caller.
    try {
        Json j;
        if (!ParseObject(text, file, j, problems)) return nullptr;
        auto asset = std::make_unique<LanguagesAsset>();
        asset->SetName("languages");
        // A missing list is accepted and leaves languages empty; a member that is not an array
        // rejects the whole asset.
        if (auto it = j.find("languages"); it != j.end()) {
            if (!it->is_array()) {
                problems.push_back(file + ": languages: expected an array of language names");
                return nullptr;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& name = (*it)[i];
                // The type test must stay in front: get_ref throws on a value that is not a
                // string, and that would lose the whole asset instead of one entry.
                if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                    problems.push_back(file + ": " + Index("languages", i) + ": expected a language name");
                    continue;
                }
                asset->languages.push_back(name.get<std::string>());
            }
        }
        if (auto it = j.find("nextStringId"); it != j.end()) {
            int32_t next = 0;
            // Ids start at 1, so a counter below that is refused. The asset is still returned,
            // with its initial counter of 1.
            if (!ReadInt32(*it, next) || next < 1) {
                problems.push_back(file + ": nextStringId: expected a whole number from 1 to 2147483647");
            } else {
                asset->nextStringId = next;
            }
        }
        return asset;
    } catch (const std::exception& e) {
        problems.push_back(file + ": " + e.what());
        return nullptr;
    }
}

// Here the array is required, unlike the list of languages. Entries that share an id are all kept,
// in file order, and Languages::GetString answers with the first.
std::unique_ptr<StringsAsset> ReadStringsAsset(const std::string& text, const std::string& file,
                                               std::vector<std::string>& problems) {
    try {
        Json j;
        if (!ParseObject(text, file, j, problems)) return nullptr;
        auto it = j.find("strings");
        if (it == j.end() || !it->is_array()) {
            problems.push_back(file + ": strings: expected an array of {\"id\", \"str\"} entries");
            return nullptr;
        }
        auto asset = std::make_unique<StringsAsset>();
        asset->SetName("strings");
        asset->strings.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string where = file + ": " + Index("strings", i);
            if (!e.is_object()) {
                problems.push_back(where + ": expected an object with \"id\" and \"str\"");
                continue;
            }
            auto entry = std::make_shared<LanguageString>();
            auto id = e.find("id");
            // Zero and negative ids pass this check, though Languages::GetString gives the empty
            // text for them.
            if (id == e.end() || !ReadInt32(*id, entry->id)) {
                problems.push_back(where + ": id: expected a whole number in the 32-bit range");
                continue;
            }
            // An entry without str is kept with an empty text.
            if (auto str = e.find("str"); str != e.end()) {
                if (!str->is_string()) {
                    problems.push_back(where + ": str: expected a text");
                    continue;
                }
                entry->str = str->get<std::string>();
            }
            asset->strings.push_back(std::move(entry));
        }
        return asset;
    } catch (const std::exception& e) {
        problems.push_back(file + ": " + e.what());
        return nullptr;
    }
}

}  // namespace nyxCommon
