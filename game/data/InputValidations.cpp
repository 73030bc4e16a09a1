/*
 * Passes a typed character through a chain of filters and supplies the name filter, which raises
 * lower case to upper.
 */
#include "game/data/InputValidations.h"

namespace murkhall::data {

char32_t CharacterCheck::Apply(std::string_view text, int32_t index, char32_t added) const {
    for (const Filter& f : filters_) {
        // A refused character ends the chain, so no later filter can bring it back.
        if (added == 0) break;
        added = f(text, index, added);
    }
    return added;
}

void InputValidations::OnStarted() {
    if (!inputField) return;
    inputField->Add([](std::string_view, int32_t, char32_t c) { return nameValidation(c); });
}

char32_t InputValidations::nameValidation(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c;
    // For 'c' the offset from 'a' is 2, which gives 'C'.
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if ((c >= U'0' && c <= U'9') || c == U'_' || c == U' ') return c;
    return 0;
}

}  // namespace murkhall::data
