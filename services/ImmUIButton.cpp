/*
 * Draws from a content object built ahead from label and image. InitGUICache and both setters
 * rebuild it, so a direct write to either field shows only after the next rebuild.
 */
#include "services/ImmUIButton.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIButton::Describe(platform::ClassBuilder<ImmUIButton>& b) {
    b.Field("label", &ImmUIButton::label).Field("image", &ImmUIButton::image);
}

// Takes the authored fields only; the target's content stays as it was until its own InitGUICache
// or a setter runs.
void ImmUIButton::CopyTo(ImmUIElement& target) const {
    ImmUIElement::CopyTo(target);
    if (auto* t = dynamic_cast<ImmUIButton*>(&target)) {
        t->label = label;
        t->image = image;
    }
}

void ImmUIButton::BuildContent() {
    // Without an image the content gets an empty handle and the caption alone.
    platform::Texture2D* tex = image.Get();
    content = gui::GuiContent(label, tex ? tex->handle() : platform::TextureHandle());
}

void ImmUIButton::InitGUICache(gui::GuiSkin& skin) {
    ImmUIElement::InitGUICache(skin);
    BuildContent();
}

void ImmUIButton::Draw() {
    if (gui::Button(frame, content, &DrawStyle())) {
        PlaySound();
        Fire();
    }
}

void ImmUIButton::EdDraw(platform::Rect r) { gui::Box(r, content, &DrawStyle()); }

void ImmUIButton::SetText(std::string_view value) {
    label = value;
    BuildContent();
}

void ImmUIButton::SetImage(platform::Texture2D* value) {
    image = value;
    BuildContent();
}

}  // namespace nyxGame
