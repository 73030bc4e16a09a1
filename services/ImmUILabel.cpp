/*
 * Draws one text up to six times, from back to front: the shadow, four outline copies and the text
 * itself. Draw and EdDraw share DrawAt and differ only in the rectangle they pass.
 */
#include "services/ImmUILabel.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace gui = platform::gui;
using platform::Rect;

void ImmUILabel::Describe(platform::ClassBuilder<ImmUILabel>& b) {
    b.Field("text", &ImmUILabel::text)
        .Field("showOutline", &ImmUILabel::showOutline)
        .Field("showShadow", &ImmUILabel::showShadow)
        .Field("outlineColor", &ImmUILabel::outlineColor)
        .Field("shadowColor", &ImmUILabel::shadowColor)
        .Field("outlineThickness", &ImmUILabel::outlineThickness)
        .Field("shadowOffset", &ImmUILabel::shadowOffset);
}

void ImmUILabel::CopyTo(ImmUIElement& target) const {
    ImmUIElement::CopyTo(target);
    if (auto* t = dynamic_cast<ImmUILabel*>(&target)) {
        t->text = text;
        t->showOutline = showOutline;
        t->showShadow = showShadow;
        t->outlineColor = outlineColor;
        t->shadowColor = shadowColor;
        t->outlineThickness = outlineThickness;
        t->shadowOffset = shadowOffset;
    }
}

// With a rectangle at (10, 20) and the default settings, the shadow lands at (11, 21), the outline
// copies at (8, 18), (12, 18), (12, 22) and (8, 22), and the text at (10, 20). The size stays the
// same, so each copy is laid out like the text.
void ImmUILabel::DrawAt(Rect r) {
    gui::GuiStyle& st = DrawStyle();
    const gui::GuiContent& content = TextContent(text);
    if (showShadow) {
        // The style object can be shared with the skin, so the colour must go back before anything
        // else draws with it. The outline block also saves the colour afresh and relies on this
        // one having been restored.
        const platform::Color keep = st.normal.textColor;
        st.normal.textColor = shadowColor;
        gui::Label(Rect(r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height), content, &st);
        st.normal.textColor = keep;
    }
    if (showOutline) {
        const platform::Color keep = st.normal.textColor;
        const float t = outlineThickness;
        st.normal.textColor = outlineColor;
        gui::Label(Rect(r.x - t, r.y - t, r.width, r.height), content, &st);
        gui::Label(Rect(r.x + t, r.y - t, r.width, r.height), content, &st);
        gui::Label(Rect(r.x + t, r.y + t, r.width, r.height), content, &st);
        gui::Label(Rect(r.x - t, r.y + t, r.width, r.height), content, &st);
        st.normal.textColor = keep;
    }
    // Comes last so that the text covers the middle of its shadow and outline.
    gui::Label(r, content, &st);
}

void ImmUILabel::Draw() { DrawAt(frame); }

void ImmUILabel::EdDraw(Rect r) { DrawAt(r); }

}  // namespace nyxGame
