#pragma once
// A button with a caption and an optional image; a click plays the sound,
// then fires the callback.

#include <string>

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUIButton : public ImmUIElement {
    NYX_CLASS(ImmUIButton, ImmUIElement)
public:
    ImmUIButton() {
        type = UIElementType::Button;
        styleName = "button";
    }

    std::string label;
    platform::Ref<platform::Texture2D> image;

    // Run time: what the button shows, built from label and image.
    platform::gui::GuiContent content;

    static void Describe(platform::ClassBuilder<ImmUIButton>& b);
    void CopyTo(ImmUIElement& target) const override;
    void InitGUICache(platform::gui::GuiSkin& skin) override;
    void Draw() override;
    void EdDraw(platform::Rect r) override;
    void SetText(std::string_view value) override;
    const std::string* TranslatableText() const override { return &label; }
    void SetImage(platform::Texture2D* value) override;


private:
    void BuildContent();
};

}  // namespace nyxGame
