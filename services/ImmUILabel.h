#pragma once
// A text, optionally with a drop shadow and an outline.

#include <string>

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUILabel : public ImmUIElement {
    NYX_CLASS(ImmUILabel, ImmUIElement)
public:
    ImmUILabel() {
        type = UIElementType::Label;
        styleName = "label";
    }

    std::string text;
    bool showOutline = false;
    bool showShadow = false;
    platform::Color outlineColor = platform::Color::Black();
    platform::Color shadowColor = platform::Color::Black();
    float outlineThickness = 2;
    platform::Vector2 shadowOffset{1, 1};

    static void Describe(platform::ClassBuilder<ImmUILabel>& b);
    void CopyTo(ImmUIElement& target) const override;
    // Shadow, the four outline copies, then the text, each in the style's
    // normal state with the colour swapped in for the copy and put back.
    void Draw() override;
    void EdDraw(platform::Rect r) override;
    void SetText(std::string_view value) override { text = value; }
    const std::string* TranslatableText() const override { return &text; }


private:
    void DrawAt(platform::Rect r);
};

}  // namespace nyxGame
