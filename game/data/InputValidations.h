#pragma once
// The filter of the player-name input field: names are upper-case letters,
// digits, the underscore and spaces, as the built-in items' names are.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace murkhall::data {

// A text input field's character check: its filters run in order, each
// given the text so far, the insertion index and the character the last one
// let through, and returning the character to insert; 0 refuses it.
class CharacterCheck {
public:
    using Filter = std::function<char32_t(std::string_view text, int32_t index, char32_t added)>;
    void Add(Filter filter) { filters_.push_back(std::move(filter)); }
    char32_t Apply(std::string_view text, int32_t index, char32_t added) const;
    std::size_t size() const { return filters_.size(); }

private:
    std::vector<Filter> filters_;
};

class InputValidations {
public:
    // The name field's character check.
    CharacterCheck* inputField = nullptr;

    // Adds the name filter after any filter already there.
    void OnStarted();
    static char32_t nameValidation(char32_t c);
};

}  // namespace murkhall::data
