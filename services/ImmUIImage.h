#pragma once
// A texture stretched over the element's frame.

#include "services/ImmUIElement.h"

namespace nyxGame {

class ImmUIImage : public ImmUIElement {
    NYX_CLASS(ImmUIImage, ImmUIElement)
public:
    ImmUIImage() { type = UIElementType::Image; }

    platform::Ref<platform::Texture2D> texture;

    static void Describe(platform::ClassBuilder<ImmUIImage>& b);
    void CopyTo(ImmUIElement& target) const override;
    // Nothing without a texture.
    void Draw() override;
    void EdDraw(platform::Rect r) override;
    void SetImage(platform::Texture2D* value) override { texture = value; }


private:
    void DrawAt(platform::Rect r);
};

}  // namespace nyxGame
