/*
 * Supplies what the element kinds share: the stored layout values, copying, the cached frame and
 * style, and firing the callback. InitGUICache turns the authored values into a frame and a style,
 * and the kinds draw from those caches in each pass. A later change to a layout field therefore
 * shows only after RecalcFrame or another InitGUICache.
 */
#include "services/ImmUIElement.h"

#include "platform/core/Registry.h"
#include "services/GUIManager.h"

namespace nyxGame {

namespace gui = platform::gui;

void ImmUIElement::Describe(platform::ClassBuilder<ImmUIElement>& b) {
    // The kind is fixed by the class, so content cannot give an element another one.
    b.Field("id", &ImmUIElement::id)
        .Field("name", &ImmUIElement::name)
        .ReadOnlyProperty("type", [](const ImmUIElement& e) { return e.type; })
        .Field("zdepth", &ImmUIElement::zdepth)
        .Field("anchor", &ImmUIElement::anchor)
        .Field("scaling", &ImmUIElement::scaling)
        .Field("offsetX", &ImmUIElement::offsetX)
        .Field("offsetY", &ImmUIElement::offsetY)
        .Field("width", &ImmUIElement::width)
        .Field("height", &ImmUIElement::height)
        .Field("visible", &ImmUIElement::visible)
        .Field("enabled", &ImmUIElement::enabled)
        .Field("styleName", &ImmUIElement::styleName)
        .Field("soundClip", &ImmUIElement::soundClip)
        .Field("eventName", &ImmUIElement::eventName)
        .Field("eventParam1", &ImmUIElement::eventParam1)
        .Field("eventParam2", &ImmUIElement::eventParam2)
        .Field("eventParam3", &ImmUIElement::eventParam3)
        .Field("stringId", &ImmUIElement::stringId)
        .Field("langEdTouched", &ImmUIElement::langEdTouched);
}

// MakeLike picks the class and the virtual CopyTo then fills in the values, so a kind that adds
// stored fields must override CopyTo and call the base version from it.
std::shared_ptr<ImmUIElement> ImmUIElement::Copy() const {
    std::shared_ptr<ImmUIElement> e = immui::MakeLike(*this);
    CopyTo(*e);
    return e;
}

// Frame, style and callback stay behind: a copy has to be prepared with InitGUICache and given its
// own callback. The id is taken over, so original and copy share it.
void ImmUIElement::CopyTo(ImmUIElement& t) const {
    t.id = id;
    t.name = name;
    t.type = type;
    t.zdepth = zdepth;
    t.anchor = anchor;
    t.scaling = scaling;
    t.offsetX = offsetX;
    t.offsetY = offsetY;
    t.width = width;
    t.height = height;
    t.visible = visible;
    t.enabled = enabled;
    t.styleName = styleName;
    t.soundClip = soundClip;
    t.eventName = eventName;
    t.eventParam1 = eventParam1;
    t.eventParam2 = eventParam2;
    t.eventParam3 = eventParam3;
    t.stringId = stringId;
}

void ImmUIElement::InitGUICache(gui::GuiSkin& skin) {
    frame = GUIScreen::GetElementFrame(*this);
    style = skin.FindStyle(styleName);
    // An unknown style name yields a fresh default style, so style is never null after this call.
    if (!style) style = std::make_shared<gui::GuiStyle>();
}

// The name is stored as well, so a later InitGUICache looks up the same style again.
void ImmUIElement::SetStyle(gui::GuiSkin* skin, std::string_view newStyleName) {
    styleName = newStyleName;
    gui::GuiSkin& s = skin ? *skin : GUIScreen::CurrentSkin();
    style = s.FindStyle(styleName);
    if (!style) style = std::make_shared<gui::GuiStyle>();
}

void ImmUIElement::SetCallback(nyxCommon::GeneralCallback callback, nyxCommon::CallbackArgs callbackArgs) {
    onEvent = std::move(callback);
    args = std::move(callbackArgs);
}

void ImmUIElement::RemoveCallback() {
    onEvent = nullptr;
    args.clear();
}

// Needed after the offsets, size, anchor or scaling change at run time, since drawing reads the
// cached frame.
void ImmUIElement::RecalcFrame() { frame = GUIScreen::GetElementFrame(*this); }

void ImmUIElement::PlaySound() {
    if (!soundClip) return;
    if (GUIManager* m = GUIManager::Instance.Get()) m->PlayGUISound(soundClip.Get());
}

// InitGUICache has to run first: it sets the frame and a fallback style, which the first custom
// style of the same name then replaces. That style object is shared with the skin, so a change
// made to it while drawing must be undone.
void ImmUIElement::InitGUICacheEd(gui::GuiSkin& skin) {
    InitGUICache(skin);
    for (const auto& st : skin.customStyles) {
        if (st && st->name == styleName) {
            style = st;
            break;
        }
    }
}

gui::GuiStyle& ImmUIElement::DrawStyle() {
    if (!style) style = std::make_shared<gui::GuiStyle>();
    return *style;
}

// The reference points at this element's single cached content, so the next call with another text
// changes what an earlier caller still holds.
const gui::GuiContent& ImmUIElement::TextContent(const std::string& text) {
    if (textContent_.text != text) textContent_.text = text;
    return textContent_;
}

void ImmUIElement::Fire() {
    if (!onEvent) return;
    // Copies: the callback may replace this element's callback while it runs.
    const nyxCommon::GeneralCallback callback = onEvent;
    const nyxCommon::CallbackArgs callbackArgs = args;
    // Holding a shared pointer keeps the element alive until the callback returns, even if the
    // callback drops it from its screen. An element not owned by a shared pointer goes out as an
    // empty sender.
    std::shared_ptr<platform::Reflected> self = weak_from_this().lock();
    callback(platform::Variant(self), callbackArgs);
}

}  // namespace nyxGame
