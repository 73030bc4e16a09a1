#pragma once
// Screen texts in the active language. An element with a string id (a label,
// a button or a toggle) shows the text of that id in the active language's
// strings table, or its authored wording where the table has none. The
// global object keeps one of these for the screens it hands out and refreshes
// it whenever the language changes.

#include <memory>
#include <string>
#include <vector>

namespace nyxGame {

class GUIScreen;
class ImmUIElement;

class ScreenTexts {
public:
    // Remembers the authored wording of the screen's elements that carry a
    // string id, then shows them in the active language. An element already
    // tracked keeps the wording it was first seen with.
    void Track(GUIScreen& screen);
    // Every tracked element that still exists, in the active language; the
    // ones that are gone are forgotten.
    void Refresh();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<ImmUIElement> element;
        std::string authored;
    };
    static void Show(ImmUIElement& element, const std::string& authored);

    std::vector<Entry> entries_;
};

}  // namespace nyxGame
