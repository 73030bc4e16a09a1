/*
 * Passes empty content to the box call, so only the style shows.
 */
#include "services/ImmUIBox.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIBox::Draw() { gui::Box(frame, gui::GuiContent(), &DrawStyle()); }

void ImmUIBox::EdDraw(platform::Rect r) { gui::Box(r, gui::GuiContent(), &DrawStyle()); }

}  // namespace nyxGame
