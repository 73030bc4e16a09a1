#pragma once
// A plain box in its style, usually a panel behind other elements.

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUIBox : public ImmUIElement {
    NYX_CLASS(ImmUIBox, ImmUIElement)
public:
    ImmUIBox() {
        type = UIElementType::Box;
        styleName = "box";
    }

    static void Describe(platform::ClassBuilder<ImmUIBox>&) {}
    void Draw() override;
    void EdDraw(platform::Rect r) override;
};

}  // namespace nyxGame
