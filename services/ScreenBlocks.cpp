#include "services/ScreenBlocks.h"

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "platform/render/Texture2D.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"
#include "services/ImmUIEdit.h"
#include "services/ImmUIElement.h"
#include "services/ImmUIToggle.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;
using platform::LogType;

namespace {

constexpr const char* kNotReady = "The screen system is not yet ready. You are making calls too early.";

// The screen manager of the global object; none before the global object
// and its manager exist.
GUIManager* Manager() {
    GameGlobal* g = GameGlobal::Instance.Get();
    return g ? g->uiManager.Get() : nullptr;
}

GUIManager* ReadyManager() {
    GUIManager* m = Manager();
    return m && m->screensSystemReady ? m : nullptr;
}

const std::string& NameOf(const ScreenName& s) {
    static const std::string none;
    return s ? s->name : none;
}

// The screen name, then the element name; false at the first that is missing.
bool CheckNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName) {
    if (NameOf(screen).empty()) {
        b.Log(LogType::Error, "Screen name must be set.");
        return false;
    }
    if (eleName.empty()) {
        b.Log(LogType::Error, "Element name must be set.");
        return false;
    }
    return true;
}

// Both names, each reported; false when either is missing.
bool CheckBothNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName) {
    bool ok = true;
    if (NameOf(screen).empty()) {
        b.Log(LogType::Error, "Screen name must be set.");
        ok = false;
    }
    if (eleName.empty()) {
        b.Log(LogType::Error, "Element name must be set.");
        ok = false;
    }
    return ok;
}

// The named custom screen; none after the not-found error.
std::shared_ptr<GUIScreen> FindScreen(nyxBlock& b, const GUIManager& m, const ScreenName& screen, BlockReturn& ret) {
    auto s = m.GetScreen(NameOf(screen));
    if (!s) {
        b.Log(LogType::Error, "The screen [" + NameOf(screen) + "] was not found.");
        ret = BlockReturn::Error;
    }
    return s;
}

// The ready manager; none after the not-ready warning, with `ret` OK.
GUIManager* ReadyManagerOrWarn(nyxBlock& b, BlockReturn& ret) {
    GUIManager* m = ReadyManager();
    if (!m) {
        b.Log(LogType::Warning, kNotReady);
        ret = BlockReturn::OK;
    }
    return m;
}

// The custom screen an element block works on, cached; none with `ret` set:
// OK after the not-ready warning, Error after the not-found error.
std::shared_ptr<GUIScreen> ScreenTarget(nyxBlock& b, std::weak_ptr<GUIScreen>& cache, const ScreenName& screen,
                                        BlockReturn& ret) {
    GUIManager* m = ReadyManagerOrWarn(b, ret);
    if (!m) return nullptr;
    if (auto s = cache.lock()) return s;
    auto s = FindScreen(b, *m, screen, ret);
    cache = s;
    return s;
}

std::shared_ptr<ImmUIElement> FindElement(nyxBlock& b, GUIScreen& s, const std::string& eleName, BlockReturn& ret) {
    auto e = s.GetElement(eleName);
    if (!e) {
        b.Log(LogType::Error, "The element [" + eleName + "] was not found.");
        ret = BlockReturn::Error;
    }
    return e;
}

// The element an element block works on, cached, of kind T.
template <class T>
std::shared_ptr<T> ElementTarget(nyxBlock& b, std::weak_ptr<T>& cache, const ScreenName& screen,
                                 const std::string& eleName, const char* wrongKind, BlockReturn& ret) {
    GUIManager* m = ReadyManagerOrWarn(b, ret);
    if (!m) return nullptr;
    if (auto e = cache.lock()) return e;
    auto s = FindScreen(b, *m, screen, ret);
    if (!s) return nullptr;
    auto e = FindElement(b, *s, eleName, ret);
    if (!e) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(e);
    if (!t) {
        b.Log(LogType::Error, wrongKind ? wrongKind : "The element is not of the needed type.");
        ret = BlockReturn::Error;
        return nullptr;
    }
    cache = t;
    return t;
}

}  // namespace

// ---- screens ----

void ShowCustomScreen_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    if (NameOf(screen).empty()) Log(LogType::Error, "Screen Name must be set.");
}

BlockReturn ShowCustomScreen_nyxBlock::Run(BlockReturn) {
    GUIManager* m = ReadyManager();
    if (!m) {
        Log(LogType::Warning, kNotReady);
        return BlockReturn::OK;
    }
    if (additive) m->ShowAdditive(NameOf(screen), true);
    else m->Show(NameOf(screen), true);
    return BlockReturn::OK;
}

void HideCustomScreen_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    if (NameOf(screen).empty()) Log(LogType::Error, "Screen Name must be set.");
}

BlockReturn HideCustomScreen_nyxBlock::Run(BlockReturn) {
    if (GUIManager* m = ReadyManager()) m->ShowAdditive(NameOf(screen), false);
    return BlockReturn::OK;
}

void HideAllScreens_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn HideAllScreens_nyxBlock::Run(BlockReturn) {
    if (GUIManager* m = Manager()) m->HideAllScreens(false);
    else Log(LogType::Warning, kNotReady);
    return BlockReturn::OK;
}

void ShowLoadScreen_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn ShowLoadScreen_nyxBlock::Run(BlockReturn) {
    GUIManager* m = Manager();
    if (!m) {
        Log(LogType::Warning, kNotReady);
        return BlockReturn::OK;
    }
    if (!screen) {
        m->ShowLoadScreen();
        return BlockReturn::OK;
    }
    const platform::Variant v = screen->RunAndGetValue();
    if (const int32_t* index = v.Get<int32_t>()) {
        m->ShowLoadScreen(*index);
    } else if (const std::string* name = v.Get<std::string>()) {
        m->ShowLoadScreen(std::string_view(*name));
    } else {
        Log(LogType::Warning,
            "The provided type is not an Integer or String. Screen Name or Index should be provided. Now showing "
            "random loading screen.");
        m->ShowLoadScreen();
    }
    return BlockReturn::OK;
}

void HideLoadScreen_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn HideLoadScreen_nyxBlock::Run(BlockReturn) {
    if (GUIManager* m = Manager()) m->HideLoadScreen(false);
    else Log(LogType::Warning, kNotReady);
    return BlockReturn::OK;
}

void ScreenIsVisible_nyxBlock::Created() {
    SetupGameBlock(*this, !NameOf(screenName).empty(), "Screen Name must be set.");
}

BlockReturn ScreenIsVisible_nyxBlock::Run(BlockReturn) {
    GUIManager* m = ReadyManager();
    if (!m) {
        value = false;
        return BlockReturn::OK;
    }
    std::shared_ptr<GUIScreen> s = screen_.lock();
    if (!s) {
        s = m->GetScreen(NameOf(screenName));
        if (!s) {
            Log(LogType::Error, "The screen is not defined: " + NameOf(screenName));
            return BlockReturn::Error;
        }
        screen_ = s;
    }
    value = s->visible;
    return BlockReturn::OK;
}

void Screens_GetCirq_nyxBlock::Created() { GameGlobal::Create(); }

BlockReturn Screens_GetCirq_nyxBlock::Run(BlockReturn) {
    GUIManager* m = GUIManager::Instance.Get();
    if (!m) {
        Log(LogType::Warning, kNotReady);
        value = nullptr;
        return BlockReturn::OK;
    }
    value = m->cirqObject();
    return BlockReturn::OK;
}

void EleFrame_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn EleFrame_nyxBlock::Run(BlockReturn) {
    value = GUIScreen::GetElementFrame(anchor, scaling, offsetX, offsetY, width, height);
    return BlockReturn::OK;
}

void InformScreensOfResChange_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn InformScreensOfResChange_nyxBlock::Run(BlockReturn) {
    if (GUIManager* m = Manager()) m->ScreenResolutionChanged();
    else Log(LogType::Warning, kNotReady);
    return BlockReturn::OK;
}

// ---- elements ----

void ScreensEle_GetText_nyxBlock::Created() {
    SetupGameBlock(*this);
    value = "";
    CheckNames(*this, screen, eleName);
}

BlockReturn ScreensEle_GetText_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto e = ElementTarget(*this, ele_, screen, eleName, "The element is not an Edit type.", ret);
    if (!e) return ret;
    value = e->text;
    return BlockReturn::OK;
}

void ScreensEle_GetToggle_nyxBlock::Created() {
    SetupGameBlock(*this);
    CheckNames(*this, screen, eleName);
}

BlockReturn ScreensEle_GetToggle_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto e = ElementTarget(*this, ele_, screen, eleName, "The element is not a Toggle type.", ret);
    if (!e) return ret;
    value = e->state;
    return BlockReturn::OK;
}

void ScreensEle_SetEnabled_nyxBlock::Created() {
    GameGlobal::Create();
    CheckBothNames(*this, screen, ele);
}

BlockReturn ScreensEle_SetEnabled_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto s = ScreenTarget(*this, scr_, screen, ret);
    if (!s) return ret;
    // Found by name on every run; a name that matches nothing fails like the other element blocks.
    auto e = FindElement(*this, *s, ele, ret);
    if (!e) return ret;
    e->enabled = state == nyxEnabledState::Enabled;
    return BlockReturn::OK;
}

void ScreensEle_SetVisible_nyxBlock::Created() {
    GameGlobal::Create();
    CheckBothNames(*this, screen, ele);
}

BlockReturn ScreensEle_SetVisible_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto s = ScreenTarget(*this, scr_, screen, ret);
    if (!s) return ret;
    auto e = FindElement(*this, *s, ele, ret);
    if (!e) return ret;
    e->visible = state == nyxVisibleState::Visible;
    return BlockReturn::OK;
}

void ScreensEle_SetImage_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    if (!CheckNames(*this, screen, eleName)) return;
    if (!img) Log(LogType::Error, "Image field must be set.");
}

BlockReturn ScreensEle_SetImage_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto e = ElementTarget<ImmUIElement>(*this, ele_, screen, eleName, nullptr, ret);
    if (!e) return ret;
    auto* texture = dynamic_cast<platform::Texture2D*>(img ? img->RunAndGetAssetObject() : nullptr);
    if (!texture) {
        Log(LogType::Error, "The provided value is not an Image (Texture2D).");
        return BlockReturn::Error;
    }
    e->SetImage(texture);
    return BlockReturn::OK;
}

void ScreensEle_SetStyle_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    if (!CheckNames(*this, screen, eleName)) return;
    if (!styleName) Log(LogType::Error, "Style field must be set.");
}

BlockReturn ScreensEle_SetStyle_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto s = ScreenTarget(*this, scr_, screen, ret);
    if (!s) return ret;
    std::shared_ptr<ImmUIElement> e = ele_.lock();
    if (!e) {
        e = FindElement(*this, *s, eleName, ret);
        if (!e) return ret;
        ele_ = e;
    }
    e->SetStyle(s->skin.Get(), styleName ? std::string_view(styleName->RunAndReadString()) : std::string_view());
    return BlockReturn::OK;
}

void ScreensEle_SetText_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    if (!CheckNames(*this, screen, eleName)) return;
    if (!text) Log(LogType::Error, "Text field must be set.");
}

BlockReturn ScreensEle_SetText_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto e = ElementTarget<ImmUIElement>(*this, ele_, screen, eleName, nullptr, ret);
    if (!e) return ret;
    e->SetText(text ? std::string_view(text->RunAndReadString()) : std::string_view());
    return BlockReturn::OK;
}

void ScreensEle_SetToggle_nyxBlock::Created() {
    GameGlobal::Create();
    stopAllOnError = false;
    CheckNames(*this, screen, eleName);
}

BlockReturn ScreensEle_SetToggle_nyxBlock::Run(BlockReturn) {
    BlockReturn ret = BlockReturn::OK;
    auto e = ElementTarget(*this, ele_, screen, eleName, "The element is not a Toggle type.", ret);
    if (!e) return ret;
    e->state = state ? state->RunAndGetBool() : false;
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Attr{"GUI", "Screens (nyxGame)"};

nyxCirqKit::nyxBlockFieldAttribute ScreenLabel(const char* name) {
    return FieldLabel(name, "Screen Name - String", "Name of the custom screen.", "-invalid-");
}

constexpr const char* kEleName = "Name of the element on the screen.";

}  // namespace

void registerScreenBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;

    r.Class<ScreenDefNameTextData>("nyxGame.ScreenDefNameTextData", M)
        .Field("name", &ScreenDefNameTextData::name)
        .CloneByCopy();
    r.Enum<nyxEnabledState>("nyxGame.nyxEnabledState", M, {{"Enabled", 0}, {"Disabled", 1}});
    r.Enum<nyxVisibleState>("nyxGame.nyxVisibleState", M, {{"Visible", 0}, {"Hidden", 1}});

    r.Class<ShowCustomScreen_nyxBlock>("nyxGame.ShowCustomScreen_nyxBlock", M)
        .Attribute(Attr("Show Custom Screen", BlockType::Action, 0,
                        "Show a custom screen. When additive is off every other visible screen is hidden first."))
        .Field("screen", &ShowCustomScreen_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("Show"))
        .Field("additive", &ShowCustomScreen_nyxBlock::additive)
        .FieldAttribute(FieldLabel("additive", "Additive - Boolean", "Keep the other visible screens."));
    r.Class<HideCustomScreen_nyxBlock>("nyxGame.HideCustomScreen_nyxBlock", M)
        .Attribute(Attr("Hide Custom Screen", BlockType::Action, 1, "Hide a custom screen."))
        .Field("screen", &HideCustomScreen_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("Hide"));
    r.Class<HideAllScreens_nyxBlock>("nyxGame.HideAllScreens_nyxBlock", M)
        .Attribute(Attr("Hide All Screens", BlockType::Action, 2,
                        "Hide every visible screen. A load screen stays until its normal hide condition holds."));
    r.Class<ShowLoadScreen_nyxBlock>("nyxGame.ShowLoadScreen_nyxBlock", M)
        .Attribute(Attr("Show Load Screen", BlockType::Action, 3,
                        "Show a load screen by index or name, or a random one when none is given."))
        .Field("screen", &ShowLoadScreen_nyxBlock::screen)
        .FieldAttribute(FieldLabel("Show", "Screen Index or Name - Integer or String", "The load screen to show."));
    r.Class<HideLoadScreen_nyxBlock>("nyxGame.HideLoadScreen_nyxBlock", M)
        .Attribute(Attr("Hide Load Screen", BlockType::Action, 4,
                        "Hide the load screen once its minimum time has passed (or a key is pressed)."));
    r.Class<ScreenIsVisible_nyxBlock>("nyxGame.ScreenIsVisible_nyxBlock", M)
        .Attribute(Attr("Screen is Visible", BlockType::Condition, 5, "Return True if the custom screen is visible.",
                        &TypeOf<bool>(), "Return - Boolean"))
        .Field("screenName", &ScreenIsVisible_nyxBlock::screenName)
        .FieldAttribute(ScreenLabel("Screen"));
    r.Class<Screens_GetCirq_nyxBlock>("nyxGame.Screens_GetCirq_nyxBlock", M)
        .Attribute(Attr("Get Cirq", BlockType::Variable, 6, "The nyxCirq of the screen manager.",
                        &TypeOf<nyxCirqKit::nyxCirq>(), "Return - nyxCirq"));
    r.Class<EleFrame_nyxBlock>("nyxGame.EleFrame_nyxBlock", M)
        .Attribute(Attr("Element Frame", BlockType::Variable, 7,
                        "The frame in screen pixels that an element with these layout values gets.",
                        &TypeOf<platform::Rect>(), "Return - Rect"))
        .Field("anchor", &EleFrame_nyxBlock::anchor)
        .FieldAttribute(FieldLabel("anchor", "Anchor", "The point of the screen the element is placed from."))
        .Field("scaling", &EleFrame_nyxBlock::scaling)
        .FieldAttribute(FieldLabel("scaling", "Scaling", "How the element is scaled to the screen."))
        .Field("offsetX", &EleFrame_nyxBlock::offsetX)
        .FieldAttribute(FieldLabel("offsetX", "Offset X - Integer", "Offset from the anchor point, pixels."))
        .Field("offsetY", &EleFrame_nyxBlock::offsetY)
        .FieldAttribute(FieldLabel("offsetY", "Offset Y - Integer", "Offset from the anchor point, pixels."))
        .Field("width", &EleFrame_nyxBlock::width)
        .FieldAttribute(FieldLabel("width", "Width - Integer", "Width before scaling, pixels."))
        .Field("height", &EleFrame_nyxBlock::height)
        .FieldAttribute(FieldLabel("height", "Height - Integer", "Height before scaling, pixels."));
    r.Class<InformScreensOfResChange_nyxBlock>("nyxGame.InformScreensOfResChange_nyxBlock", M)
        .Attribute(Attr("Screen Resolution Changed", BlockType::Action, 8,
                        "Tell the screens that the resolution changed so that they lay their elements out again."));

    r.Class<ScreensEle_GetText_nyxBlock>("nyxGame.ScreensEle_GetText_nyxBlock", M)
        .Attribute(Attr("Get Text", BlockType::Variable, 20, "The text of a text field element.",
                        &TypeOf<std::string>(), "Return - String"))
        .Field("eleName", &ScreensEle_GetText_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("of", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_GetText_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"));
    r.Class<ScreensEle_GetToggle_nyxBlock>("nyxGame.ScreensEle_GetToggle_nyxBlock", M)
        .Attribute(Attr("Get Toggle State", BlockType::Condition, 21, "The state of a toggle element.",
                        &TypeOf<bool>(), "Return - Boolean"))
        .Field("eleName", &ScreensEle_GetToggle_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("of", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_GetToggle_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"));
    r.Class<ScreensEle_SetEnabled_nyxBlock>("nyxGame.ScreensEle_SetEnabled_nyxBlock", M)
        .Attribute(Attr("Set Enabled", BlockType::Action, 22,
                        "Enable or disable an element. A disabled element is drawn greyed and takes no input."))
        .Field("ele", &ScreensEle_SetEnabled_nyxBlock::ele)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetEnabled_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("state", &ScreensEle_SetEnabled_nyxBlock::state)
        .FieldAttribute(FieldLabel("to", "State", "Enabled or Disabled."));
    r.Class<ScreensEle_SetVisible_nyxBlock>("nyxGame.ScreensEle_SetVisible_nyxBlock", M)
        .Attribute(Attr("Set Visible", BlockType::Action, 23, "Show or hide an element."))
        .Field("ele", &ScreensEle_SetVisible_nyxBlock::ele)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetVisible_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("state", &ScreensEle_SetVisible_nyxBlock::state)
        .FieldAttribute(FieldLabel("to", "State", "Visible or Hidden."));
    r.Class<ScreensEle_SetImage_nyxBlock>("nyxGame.ScreensEle_SetImage_nyxBlock", M)
        .Attribute(Attr("Set Image", BlockType::Action, 24, "Change the image of an image or button element."))
        .Field("eleName", &ScreensEle_SetImage_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetImage_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("img", &ScreensEle_SetImage_nyxBlock::img)
        .FieldAttribute(FieldLabel("to", "Image - Texture2D", "The image to show."));
    r.Class<ScreensEle_SetStyle_nyxBlock>("nyxGame.ScreensEle_SetStyle_nyxBlock", M)
        .Attribute(Attr("Set Style", BlockType::Action, 25, "Draw an element with another style of its screen's skin."))
        .Field("eleName", &ScreensEle_SetStyle_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetStyle_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("styleName", &ScreensEle_SetStyle_nyxBlock::styleName)
        .FieldAttribute(FieldLabel("to", "Style Name - String", "Name of the style in the skin."));
    r.Class<ScreensEle_SetText_nyxBlock>("nyxGame.ScreensEle_SetText_nyxBlock", M)
        .Attribute(Attr("Set Text", BlockType::Action, 26,
                        "Change the text of a label, button, text field or toggle element."))
        .Field("eleName", &ScreensEle_SetText_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetText_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("text", &ScreensEle_SetText_nyxBlock::text)
        .FieldAttribute(FieldLabel("to", "Text - String", "The new text."));
    r.Class<ScreensEle_SetToggle_nyxBlock>("nyxGame.ScreensEle_SetToggle_nyxBlock", M)
        .Attribute(Attr("Set Toggle State", BlockType::Action, 27,
                        "Switch a toggle element on or off without playing its sound or running its event."))
        .Field("eleName", &ScreensEle_SetToggle_nyxBlock::eleName)
        .FieldAttribute(FieldLabel("Set", "Element Name - String", kEleName))
        .Field("screen", &ScreensEle_SetToggle_nyxBlock::screen)
        .FieldAttribute(ScreenLabel("on"))
        .Field("state", &ScreensEle_SetToggle_nyxBlock::state)
        .FieldAttribute(FieldLabel("to", "State - Boolean", "On (True) or off (False)."));
}

}  // namespace nyxGame
