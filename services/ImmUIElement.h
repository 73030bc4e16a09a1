#pragma once
// Base of the screen elements: the authored layout values, a style name
// looked up in the screen's skin, a sound, and an event with three texts.
// At run time an element caches its frame and style, draws itself in the
// immediate-mode passes, and (buttons and toggles) fires its callback.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "platform/audio/Audio.h"
#include "platform/gui/Gui.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture2D.h"
#include "services/GUIScreen.h"
#include "services/ImmUIElementKinds.h"

namespace nyxGame {

class ImmUIElement : public platform::Reflected {
    NYX_CLASS(ImmUIElement, platform::Reflected)
public:
    ImmUIElement() = default;
    ~ImmUIElement() override = default;

    int32_t id = -1;
    std::string name;
    UIElementType type = UIElementType::None;
    int32_t zdepth = 0;
    UIAnchor anchor = UIAnchor::MiddleCenter;
    UIScale scaling = UIScale::None;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 100;
    int32_t height = 100;
    bool visible = true;
    bool enabled = true;
    std::string styleName;
    platform::Ref<platform::AudioClip> soundClip;
    std::string eventName;
    std::string eventParam1;
    std::string eventParam2;
    std::string eventParam3;
    // String id of the element's text (a label's text, a button's or a
    // toggle's caption) in the active language; 0: the authored text only.
    int32_t stringId = 0;
    bool langEdTouched = false;

    // Run time.
    platform::Rect frame;
    std::shared_ptr<platform::gui::GuiStyle> style;
    nyxCommon::GeneralCallback onEvent;
    nyxCommon::CallbackArgs args;

    // The stored fields (each kind's class adds its own).
    static void Describe(platform::ClassBuilder<ImmUIElement>& b);

    // A new element of the same kind with the stored values of this one.
    std::shared_ptr<ImmUIElement> Copy() const;
    virtual void CopyTo(ImmUIElement& target) const;
    virtual void InitGUICache(platform::gui::GuiSkin& skin);
    virtual void Init() {}
    virtual void OnScreenVisibleChange(bool /*becomeVisible*/) {}
    virtual void Draw() {}
    // The authoring preview inside the given rectangle.
    virtual void EdDraw(platform::Rect /*r*/) {}
    // None selects the skin in force.
    virtual void SetStyle(platform::gui::GuiSkin* skin, std::string_view newStyleName);
    virtual void SetText(std::string_view /*text*/) {}
    virtual void SetImage(platform::Texture2D* /*texture*/) {}
    // The values of "param1" to "param3" when the element's event runs.
    virtual std::array<std::string, 3> EventParams() const { return {eventParam1, eventParam2, eventParam3}; }
    // The authored text that a string id translates (a label's text, a
    // button's or a toggle's caption); none for kinds without one.
    virtual const std::string* TranslatableText() const { return nullptr; }

    void SetCallback(nyxCommon::GeneralCallback callback, nyxCommon::CallbackArgs callbackArgs);
    void RemoveCallback();
    void RecalcFrame();
    void PlaySound();
    // As InitGUICache, but a custom style of the skin wins over a built-in one of the same name.
    void InitGUICacheEd(platform::gui::GuiSkin& skin);

    std::string ToString() const override { return name; }

protected:
    // The style to draw with; a default one until the screen prepares the element.
    platform::gui::GuiStyle& DrawStyle();
    // Runs the callback with this element as the sender.
    void Fire();
    // The content that shows the text, rebuilt only when the text changed:
    // an element drawn in every pass then copies no text.
    const platform::gui::GuiContent& TextContent(const std::string& text);

private:
    platform::gui::GuiContent textContent_;
};

}  // namespace nyxGame
