/*
 * Draws the texture as the background of an otherwise empty label, at run time in the cached frame
 * and in the preview in the given rectangle.
 */
#include "services/ImmUIImage.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIImage::Describe(platform::ClassBuilder<ImmUIImage>& b) {
    b.Field("texture", &ImmUIImage::texture);
}

void ImmUIImage::CopyTo(ImmUIElement& target) const {
    ImmUIElement::CopyTo(target);
    if (auto* t = dynamic_cast<ImmUIImage*>(&target)) t->texture = texture;
}

void ImmUIImage::DrawAt(platform::Rect r) {
    platform::Texture2D* tex = texture.Get();
    if (!tex) return;
    const platform::TextureHandle h = tex->handle();
    // A texture can be set and still have no handle; nothing is drawn then either.
    if (!h) return;
    // A background texture without borders is drawn stretched over the whole rectangle.
    gui::GuiStyle st;
    // The style is local to the call, so the element's styleName has no effect on how the image
    // looks.
    st.normal.backgroundTexture = h;
    gui::Label(r, gui::GuiContent(), &st);
}

void ImmUIImage::Draw() { DrawAt(frame); }

void ImmUIImage::EdDraw(platform::Rect r) { DrawAt(r); }

}  // namespace nyxGame
