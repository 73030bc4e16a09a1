/*
 * Keeps each element's first wording beside a weak reference to it, so that a change of language
 * starts from that wording and not from an earlier translation.
 */
#include "services/ScreenTexts.h"

#include <algorithm>

#include "foundation/Languages.h"
#include "services/GUIScreen.h"
#include "services/ImmUIElement.h"

namespace nyxGame {

void ScreenTexts::Track(GUIScreen& screen) {
    for (const std::shared_ptr<ImmUIElement>& e : screen.uiElements()) {
        if (!e || e->stringId <= 0) continue;
        const std::string* text = e->TranslatableText();
        if (!text) continue;
        const bool known = std::any_of(entries_.begin(), entries_.end(),
                                       [&](const Entry& x) { return x.element.lock() == e; });
        if (known) continue;
        // The wording is copied before Show replaces the element's text, because Show falls back
        // on it whenever the table has no string for the id.
        entries_.push_back(Entry{e, *text});
        Show(*e, entries_.back().authored);
    }
}

void ScreenTexts::Refresh() {
    std::erase_if(entries_, [](const Entry& x) { return x.element.expired(); });
    // Over a copy: a text change must not be able to disturb the walk.
    const std::vector<Entry> entries = entries_;
    for (const Entry& x : entries) {
        // The copied entries hold weak references too, so an element released during the walk is
        // skipped.
        if (std::shared_ptr<ImmUIElement> e = x.element.lock()) Show(*e, x.authored);
    }
}

void ScreenTexts::Show(ImmUIElement& element, const std::string& authored) {
    const std::string translated = nyxCommon::Languages::Instance().GetString(element.stringId);
    element.SetText(translated.empty() ? authored : translated);
}

}  // namespace nyxGame
