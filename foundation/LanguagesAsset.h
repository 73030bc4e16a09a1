#pragma once
// The languages asset (the languages the game offers and the string-id
// counter of the editing tool) and the strings tables, with their JSON form:
//
//   languages/languages.json   {"languages": ["French", "German"], "nextStringId": 12}
//   languages/strings.json     {"strings": [{"id": 1, "str": "New game"}, ...]}
//   languages/French/strings.json   the same, for that language

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace nyxCommon {

// One translated text. Ids are positive; 0 and below mean no id.
class LanguageString : public platform::Reflected {
    NYX_CLASS(LanguageString, platform::Reflected)
public:
    LanguageString() = default;
    LanguageString(int32_t id, std::string str) : id(id), str(std::move(str)) {}

    int32_t id = 0;
    std::string str;
};

using LanguageStringPtr = std::shared_ptr<LanguageString>;

class LanguagesAsset : public platform::Asset {
    NYX_CLASS(LanguagesAsset, platform::Asset)
public:
    // In the order the language screen shows them; each is also its folder name.
    std::vector<std::string> languages;
    int32_t nextStringId = 1;

    // The current id when it is above 0; otherwise hands out the next id.
    int32_t GetStringId(int32_t currentId);
};

class StringsAsset : public platform::Asset {
    NYX_CLASS(StringsAsset, platform::Asset)
public:
    std::vector<LanguageStringPtr> strings;
};

// Readers of the JSON forms. `file` names the source in the problems, each
// "<file>: <where>: <what>". A file that is not of the form gives null; a bad
// entry is reported and skipped, the others are kept.
std::unique_ptr<LanguagesAsset> ReadLanguagesAsset(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& problems);
std::unique_ptr<StringsAsset> ReadStringsAsset(const std::string& text, const std::string& file,
                                               std::vector<std::string>& problems);

}  // namespace nyxCommon
