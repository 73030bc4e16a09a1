#pragma once
// A toggle; a change by the player plays the sound, then fires the callback
// with "param2" telling the new state ("on" or "off").

#include <string>

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUIToggle : public ImmUIElement {
    NYX_CLASS(ImmUIToggle, ImmUIElement)
public:
    ImmUIToggle() {
        type = UIElementType::Toggle;
        styleName = "toggle";
    }

    std::string label;
    bool initState = false;
    // Run time. Setting it from code fires nothing.
    bool state = false;

    static void Describe(platform::ClassBuilder<ImmUIToggle>& b);
    void CopyTo(ImmUIElement& target) const override;
    void Init() override { state = initState; }
    void Draw() override;
    void EdDraw(platform::Rect r) override;
    void SetText(std::string_view value) override { label = value; }
    const std::string* TranslatableText() const override { return &label; }
    // The state goes out as "param2"; the authored eventParam2 is left as it is.
    std::array<std::string, 3> EventParams() const override;
};

}  // namespace nyxGame
