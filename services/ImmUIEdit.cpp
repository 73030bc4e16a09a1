/*
 * Keeps the typed text apart from the authored initText: Init overwrites the former with the
 * latter, so running it again discards what the player typed.
 */
#include "services/ImmUIEdit.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIEdit::Describe(platform::ClassBuilder<ImmUIEdit>& b) {
    b.Field("initText", &ImmUIEdit::initText);
}

void ImmUIEdit::CopyTo(ImmUIElement& target) const {
    ImmUIElement::CopyTo(target);
    if (auto* t = dynamic_cast<ImmUIEdit*>(&target)) t->initText = initText;
}

void ImmUIEdit::Draw() { text = gui::TextField(frame, text, -1, &DrawStyle()); }

// Shows initText, because text is not filled before Init or SetText.
void ImmUIEdit::EdDraw(platform::Rect r) { gui::Box(r, gui::GuiContent(initText), &DrawStyle()); }

}  // namespace nyxGame
