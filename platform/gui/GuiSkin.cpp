// The default skin, its styles, and finding a style by name.

#include "platform/gui/Gui.h"

namespace platform::gui {

// A style does no measuring itself; both methods pass it to the context that Ctx() returns.
Vector2 GuiStyle::CalcSize(const GuiContent& content) const { return Ctx().CalcSize(*this, content); }
float GuiStyle::CalcHeight(const GuiContent& content, float width) const {
    return Ctx().CalcHeight(*this, content, width);
}

namespace {

Color Grey(float v, float a = 1) { return {v, v, v, a}; }

std::shared_ptr<GuiStyle> MakeStyle(std::string name) { return std::make_shared<GuiStyle>(std::move(name)); }

// Gives all eight states, the four plain ones and their "on" twins, the same text colour.
// Backgrounds and borders are left alone, so a state that a style does not fill in below keeps the
// GuiStyleState defaults for them.
void SetAll(GuiStyle& st, Color text) {
    for (GuiStyleState* s : {&st.normal, &st.hover, &st.active, &st.focused, &st.onNormal, &st.onHover, &st.onActive,
                             &st.onFocused}) {
        s->textColor = text;
    }
}

}  // namespace

// Builds the styles in an order that matters in two places: toggle starts as a copy of button and
// textArea as a copy of textField, so the source must be finished first. The copies are by value,
// so later changes to button do not reach toggle.
GuiSkin::GuiSkin() {
    const Color text = Grey(0.92f);
    const Color edge = Grey(0.42f);
    const Color accent{0.25f, 0.47f, 0.78f, 1};

    label = MakeStyle("label");
    SetAll(*label, text);
    label->padding = {2, 2, 1, 1};
    label->margin = {4, 4, 4, 4};
    label->wordWrap = true;

    box = MakeStyle("box");
    SetAll(*box, text);
    box->normal.background = Grey(0.12f, 0.9f);
    box->normal.borderColor = edge;
    box->border = {1, 1, 1, 1};
    box->alignment = TextAnchor::UpperCenter;
    box->padding = {4, 4, 4, 4};
    box->margin = {4, 4, 4, 4};

    button = MakeStyle("button");
    SetAll(*button, text);
    button->normal.background = Grey(0.26f);
    button->hover.background = Grey(0.34f);
    button->active.background = Grey(0.18f);
    button->focused.background = Grey(0.26f);
    button->onNormal.background = accent;
    button->onHover.background = {0.32f, 0.55f, 0.86f, 1};
    button->onActive.background = {0.18f, 0.36f, 0.62f, 1};
    button->onFocused.background = accent;
    for (GuiStyleState* s : {&button->normal, &button->hover, &button->active, &button->focused, &button->onNormal,
                             &button->onHover, &button->onActive, &button->onFocused}) {
        s->borderColor = edge;
    }
    // Must follow SetAll, which would overwrite it. onHover is not changed, so a button that is on
    // keeps the ordinary 0.92 grey text under the pointer.
    button->hover.textColor = Color::White();
    button->border = {1, 1, 1, 1};
    button->alignment = TextAnchor::MiddleCenter;
    button->padding = {6, 6, 3, 3};
    button->margin = {4, 4, 4, 4};

    toggle = MakeStyle("toggle");
    *toggle = *button;
    // The copy above also replaced the name with "button". Without this line FindStyle("toggle")
    // would find nothing among the built-in styles. The accent colours of the "on" states are kept
    // from button, and they are what marks a toggle as on.
    toggle->name = "toggle";
    toggle->normal.background = Grey(0.2f);
    toggle->focused.background = Grey(0.2f);
    toggle->alignment = TextAnchor::MiddleLeft;
    toggle->padding = {8, 6, 3, 3};

    textField = MakeStyle("textfield");
    SetAll(*textField, text);
    textField->normal.background = Grey(0.08f);
    textField->hover.background = Grey(0.1f);
    textField->active.background = Grey(0.1f);
    textField->focused.background = Grey(0.1f);
    textField->normal.borderColor = edge;
    textField->hover.borderColor = Grey(0.55f);
    textField->active.borderColor = accent;
    textField->focused.borderColor = accent;
    textField->border = {1, 1, 1, 1};
    textField->alignment = TextAnchor::MiddleLeft;
    textField->padding = {4, 4, 3, 3};
    textField->margin = {4, 4, 4, 4};
    textField->clipping = TextClipping::Clip;

    textArea = MakeStyle("textarea");
    *textArea = *textField;
    // Same as for toggle: the copy brought the name "textfield" with it, so it is set again.
    textArea->name = "textarea";
    textArea->alignment = TextAnchor::UpperLeft;

    window = MakeStyle("window");
    SetAll(*window, Grey(0.96f));
    window->normal.background = {0.15f, 0.15f, 0.18f, 0.96f};
    // Of the window's states only normal and onNormal get a background and a border, and both look
    // the same.
    window->onNormal.background = window->normal.background;
    window->normal.borderColor = edge;
    window->onNormal.borderColor = edge;
    window->border = {1, 1, 1, 1};
    window->alignment = TextAnchor::UpperCenter;
    window->padding = {8, 8, 24, 8};
    window->stretchHeight = true;

    // Shared base of slider tracks and scroll bars. The thickness is pinned to 12 across the bar:
    // a vertical one fixes its width and stretches in height, a horizontal one fixes its height
    // and leaves the stretch flags at their defaults. Text colours are not set.
    auto trackStyle = [&](const char* name, bool vertical) {
        auto st = MakeStyle(name);
        st->normal.background = Grey(0.1f);
        st->hover.background = Grey(0.12f);
        st->active.background = Grey(0.12f);
        st->normal.borderColor = edge;
        st->hover.borderColor = edge;
        st->active.borderColor = edge;
        st->border = {1, 1, 1, 1};
        st->margin = {4, 4, 4, 4};
        if (vertical) {
            st->fixedWidth = 12;
            st->stretchWidth = false;
            st->stretchHeight = true;
        } else {
            st->fixedHeight = 12;
        }
        return st;
    };
    // Thumbs have three greys that brighten from normal to hover to active, and no border. Slider
    // thumbs are 12 by 12, while scroll bar thumbs pass 12 along the bar and 0 across it.
    auto thumbStyle = [&](const char* name, float w, float h) {
        auto st = MakeStyle(name);
        st->normal.background = Grey(0.55f);
        st->hover.background = Grey(0.7f);
        st->active.background = Grey(0.85f);
        st->fixedWidth = w;
        st->fixedHeight = h;
        return st;
    };
    horizontalSlider = trackStyle("horizontalslider", false);
    horizontalSliderThumb = thumbStyle("horizontalsliderthumb", 12, 12);
    verticalSlider = trackStyle("verticalslider", true);
    verticalSliderThumb = thumbStyle("verticalsliderthumb", 12, 12);
    horizontalScrollbar = trackStyle("horizontalscrollbar", false);
    // Drops the margin of 4 that trackStyle gave; sliders keep theirs.
    horizontalScrollbar->margin = {};
    horizontalScrollbarThumb = thumbStyle("horizontalscrollbarthumb", 12, 0);
    verticalScrollbar = trackStyle("verticalscrollbar", true);
    verticalScrollbar->margin = {};
    verticalScrollbarThumb = thumbStyle("verticalscrollbarthumb", 0, 12);
    scrollView = MakeStyle("scrollview");
    scrollView->stretchHeight = true;
}

// Compares the name stored in each style, not the member it sits in, so a built-in style that is
// renamed is found under its new name only. The match is exact and case-sensitive: "textfield" is
// found, "textField" is not. The result shares ownership with the skin, so a change made through
// it shows wherever the skin is used.
std::shared_ptr<GuiStyle> GuiSkin::FindStyle(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto* st : {&box, &button, &toggle, &label, &textField, &textArea, &window, &horizontalSlider,
                           &horizontalSliderThumb, &verticalSlider, &verticalSliderThumb, &horizontalScrollbar,
                           &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &scrollView}) {
        if (*st && (*st)->name == name) return *st;
    }
    // Custom styles come second, so one named "button" is hidden as long as a built-in style has
    // that name. Among custom styles with equal names the first wins, and null entries are
    // skipped.
    for (const auto& st : customStyles) {
        if (st && st->name == name) return st;
    }
    return nullptr;
}

}  // namespace platform::gui
