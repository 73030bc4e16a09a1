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

    void Draw() override;
    void EdDraw(platform::Rect r) override;

protected:
    std::shared_ptr<ImmUIElement> MakeNew() const override { return std::make_shared<ImmUIBox>(); }
};

}  // namespace nyxGame
