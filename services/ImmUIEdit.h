#pragma once
// A one-line text field; `text` holds what the player typed.

#include <string>

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUIEdit : public ImmUIElement {
    NYX_CLASS(ImmUIEdit, ImmUIElement)
public:
    ImmUIEdit() {
        type = UIElementType::Edit;
        styleName = "textfield";
    }

    std::string initText;
    // Run time.
    std::string text;

    static void Describe(platform::ClassBuilder<ImmUIEdit>& b);
    void CopyTo(ImmUIElement& target) const override;
    void Init() override { text = initText; }
    void Draw() override;
    void EdDraw(platform::Rect r) override;
    void SetText(std::string_view value) override { text = value; }
};

}  // namespace nyxGame
