/*
 * Lays out and draws one screen of interface elements. The elements sit in typed lists, one per
 * kind, and uiElements() gathers them once into a single drawing list that lookup, initialisation
 * and drawing share, so adding or removing an element has to update both. Init sorts and
 * initialises an instance; DrawElements then fills the skin cache and the element frames, each
 * behind a flag that makes it run again only when set.
 */
#include "services/GUIScreen.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/ImmUIElement.h"

namespace nyxGame {

namespace gui = platform::gui;
using platform::Rect;

GUIScreen::GUIScreen() = default;
GUIScreen::~GUIScreen() = default;

namespace {

void EraseFrom(std::vector<std::shared_ptr<ImmUIElement>>& list, const ImmUIElement* e) {
    std::erase_if(list, [e](const auto& x) { return x.get() == e; });
}

platform::Vector2 CurrentScreenSize() {
    if (const platform::Engine* engine = platform::Engine::Current()) return platform::ScreenSize(*engine);
    return gui::Ctx().screenSize();
}

platform::GuiService* CurrentGuiService() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->GetService<platform::GuiService>() : nullptr;
}

}  // namespace

// The optional tells a list not yet built from an empty one, so a screen without elements is
// gathered only once too.
const std::vector<std::shared_ptr<ImmUIElement>>& GUIScreen::uiElements() {
    if (!uiEles_) {
        std::vector<std::shared_ptr<ImmUIElement>> all;
        immui::AppendElements(*this, all);
        uiEles_ = std::move(all);
    }
    return *uiEles_;
}

// Only authored values are copied. The run-time flags keep their defaults, so the copy must still
// be initialised, cached and laid out, whatever state the source is in.
std::shared_ptr<GUIScreen> GUIScreen::CreateInstance(const GUIScreen& data) {
    auto s = std::make_shared<GUIScreen>();
    s->id = data.id;
    s->name = data.name;
    s->skin = data.skin;
    s->doClearBack = data.doClearBack;
    s->backgroundColor = data.backgroundColor;
    s->designWidth = data.designWidth;
    s->designHeight = data.designHeight;
    s->nextUIEleId = data.nextUIEleId;
    std::vector<std::shared_ptr<ImmUIElement>> all;
    immui::CopyElements(data, *s, all);
    s->uiEles_ = std::move(all);
    return s;
}

void GUIScreen::Init() {
    if (inited) return;
    // Set first, so a call that comes back here from an element's Init returns at once.
    inited = true;
    SortElements();
    for (const auto& e : uiElements()) e->Init();
}

// The flag changes before the elements are told, so their handlers already see the new state.
// DrawElements does not look at it.
void GUIScreen::OnVisibleChange(bool becomeVisible) {
    visible = becomeVisible;
    for (const auto& e : uiElements()) e->OnScreenVisibleChange(becomeVisible);
}

std::shared_ptr<ImmUIElement> GUIScreen::GetElement(int32_t elementId) {
    if (elementId < 0) return nullptr;
    for (const auto& e : uiElements()) {
        if (e->id == elementId) return e;
    }
    return nullptr;
}

// Names need not be unique: the first match in the drawing list wins.
std::shared_ptr<ImmUIElement> GUIScreen::GetElement(std::string_view elementName) {
    if (!elementName.empty()) {
        for (const auto& e : uiElements()) {
            if (e->name == elementName) return e;
        }
    }
    platform::Log::Error("[GUIScreen] Error: The Element [" + std::string(elementName) + "] was not found on the Screen [" +
                         name + "]");
    return nullptr;
}

void GUIScreen::SetElementVisible(std::string_view elementName, bool on) {
    if (auto e = GetElement(elementName)) e->visible = on;
}

void GUIScreen::SetElementEnabled(std::string_view elementName, bool on) {
    if (auto e = GetElement(elementName)) e->enabled = on;
}

void GUIScreen::AddElement(const std::shared_ptr<ImmUIElement>& e) {
    if (!e) return;
    // Builds the drawing list before the kind list grows; gathered afterwards, it would hold the
    // new element twice. The element stays last in drawing order until SortElements runs.
    uiElements();
    uiEles_->push_back(e);
    immui::AddToKindList(*this, e);
}

void GUIScreen::RemoveElement(const ImmUIElement* e) {
    if (!e) return;
    uiElements();
    EraseFrom(*uiEles_, e);
    immui::RemoveFromKindList(*this, e);
}

// Later elements paint over earlier ones, so the lowest zdepth ends on top: depths 1, 5, 3 are
// drawn as 5, 3, 1.
void GUIScreen::SortElements() {
    uiElements();
    // Stable, so that elements of one depth are drawn in the order they were authored.
    std::stable_sort(uiEles_->begin(), uiEles_->end(),
                     [](const auto& a, const auto& b) { return a->zdepth > b->zdepth; });
}

void GUIScreen::InitGUICache() {
    if (!needGUICacheInit) return;
    needGUICacheInit = false;
    // Without a skin of its own the screen caches from the skin in force at this moment; a later
    // change goes unnoticed until needGUICacheInit is set again.
    gui::GuiSkin& s = skin ? *skin.Get() : CurrentSkin();
    for (const auto& e : uiElements()) e->InitGUICache(s);
}

void GUIScreen::DrawElements() {
    gui::Context& ctx = gui::Ctx();
    ctx.SetSkin(skin.Get());
    InitGUICache();
    if (needRecalcFrames) {
        // Frames are kept between passes, so a changed anchor, offset, size or resolution takes
        // effect only after this flag is set again.
        needRecalcFrames = false;
        for (const auto& e : uiElements()) e->frame = GetElementFrame(*e);
    }
    // By index, holding the element: an element's event may change this
    // screen's element list while it is drawn.
    for (std::size_t i = 0; i < uiElements().size(); ++i) {
        const std::shared_ptr<ImmUIElement> e = (*uiEles_)[i];
        if (!e->visible) continue;
        ctx.SetEnabled(e->enabled);
        e->Draw();
    }
    // Undoes the last element's state, so a disabled one does not disable whatever is drawn next.
    ctx.SetEnabled(true);
}

Rect GUIScreen::GetElementFrame(const ImmUIElement& e) {
    return GetElementFrame(e.anchor, e.scaling, e.offsetX, e.offsetY, e.width, e.height);
}

Rect GUIScreen::GetElementFrame(UIAnchor anchor, UIScale scaling, int32_t offsetX, int32_t offsetY, int32_t width,
                                int32_t height) {
    const platform::Vector2 size = CurrentScreenSize();
    const int32_t screenW = platform::FloatToInt(size.x);
    const int32_t screenH = platform::FloatToInt(size.y);
    const double W = screenW;
    const double H = screenH;
    double w = width;
    double h = height;

    // The aspect-keeping modes need both aspects; an element or a screen
    // without area has none, and keeps its size.
    const bool aspects = width > 0 && height > 0 && screenW > 0 && screenH > 0;
    const double a = aspects ? w / h : 0;
    const double s = aspects ? W / H : 0;
    switch (scaling) {
        // Covers the whole screen and lets the rest run over the edge. On 1600x800 (s = 2) a
        // 100x100 element (a = 1) becomes 1600x1600, and a 400x100 one (a = 4) becomes 3200x800.
        case UIScale::ScaleAndCrop:
            if (!aspects) break;
            if (a < s) {
                w = W;
                h = (s / a) * H;
            } else {
                w = (a / s) * W;
                h = H;
            }
            break;
        // Stays inside the screen: the same two elements become 800x800 and 1600x400.
        case UIScale::ScaleToFit:
            if (!aspects) break;
            if (a < s) {
                w = (a / s) * W;
                h = H;
            } else {
                w = W;
                h = (s / a) * H;
            }
            break;
        case UIScale::StretchBoth:
            w = W;
            h = H;
            break;
        case UIScale::StretchWidth: w = W; break;
        case UIScale::StretchHeight: h = H; break;
        default: break;
    }

    double x = offsetX;
    double y = offsetY;
    // Integer division: a 1025-pixel width has its centre at 512, not 512.5.
    const double halfW = screenW / 2;
    const double halfH = screenH / 2;
    switch (anchor) {
        case UIAnchor::UpperCenter:
        case UIAnchor::MiddleCenter:
        case UIAnchor::LowerCenter: x += halfW - w * 0.5; break;
        case UIAnchor::UpperRight:
        case UIAnchor::MiddleRight:
        // Offsets are added, not mirrored: to sit 10 pixels in from the right edge an element
        // needs offsetX -10.
        case UIAnchor::LowerRight: x += W - w; break;
        default: break;
    }
    switch (anchor) {
        case UIAnchor::MiddleLeft:
        case UIAnchor::MiddleCenter:
        case UIAnchor::MiddleRight: y += halfH - h * 0.5; break;
        case UIAnchor::LowerLeft:
        case UIAnchor::LowerCenter:
        case UIAnchor::LowerRight: y += H - h; break;
        default: break;
    }
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

int32_t GUIScreen::ScreenWidth() { return platform::FloatToInt(CurrentScreenSize().x); }

int32_t GUIScreen::ScreenHeight() { return platform::FloatToInt(CurrentScreenSize().y); }

gui::GuiSkin& GUIScreen::CurrentSkin() {
    if (gui::Context* c = gui::Context::Current()) return c->skin();
    if (platform::GuiService* g = CurrentGuiService()) return g->context().skin();
    return gui::Ctx().skin();
}

}  // namespace nyxGame
