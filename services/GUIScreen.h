#pragma once
// One authored screen: named, positioned elements with a skin and a
// background, and the layout rule that places an element for the current
// screen size. Definitions live in the screen assets and are never drawn;
// the screen manager and the bootstrap draw instances made by CreateInstance.
//
// Screens are authored inside the screen assets' content files, one list per
// element kind, for example:
//
//   {"type": "nyxGame.CustomScreensAsset", "name": "CustomScreens",
//    "fields": {"nextScreenId": 1, "screens": [
//      {"id": 0, "name": "MainMenu", "skin": {"asset": "MenuSkin"},
//       "doClearBack": true, "backgroundColor": [0.1, 0.1, 0.2, 1],
//       "labelEles": [{"id": 0, "name": "Title", "anchor": "UpperCenter", "offsetY": 40,
//                      "width": 300, "height": 40, "text": "Murkhall"}],
//       "buttonEles": [{"id": 1, "name": "Start", "width": 200, "height": 40,
//                       "label": "Start", "eventName": "OnStart", "eventParam1": "new"}]}]}}

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "services/ImmUIElementKinds.h"

namespace nyxGame {

enum class UIAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class UIScale : int32_t {
    None = 0,
    ScaleAndCrop = 1,
    ScaleToFit = 2,
    StretchBoth = 3,
    StretchWidth = 4,
    StretchHeight = 5,
};

class GUIScreen : public platform::Reflected {
    NYX_CLASS(GUIScreen, platform::Reflected)
public:
    GUIScreen();
    ~GUIScreen() override;

    // Stored with the asset.
    int32_t id = -1;
    std::string name;
    platform::Ref<platform::gui::GuiSkin> skin;
    bool doClearBack = true;
    platform::Color backgroundColor{0.2040441f, 0.2380515f, 0.2720588f, 1};
    int32_t designWidth = 1024;
    int32_t designHeight = 768;
    // One list per element kind (labelEles, imageEles, buttonEles, ...), as
    // the kinds' table names them.
#define NYX_IMMUI_KIND_LIST(Kind, number, Type, list) std::vector<std::shared_ptr<Type>> list;
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_LIST)
#undef NYX_IMMUI_KIND_LIST
    int32_t nextUIEleId = 0;

    // Run time.
    bool needRecalcFrames = true;
    bool needGUICacheInit = true;
    bool visible = false;
    bool inited = false;

    // Every element in draw order; built from the kind lists on first use.
    const std::vector<std::shared_ptr<ImmUIElement>>& uiElements();

    // A run-time copy of a definition: its own copies of the elements.
    static std::shared_ptr<GUIScreen> CreateInstance(const GUIScreen& data);
    // Once per instance: sort the elements, then initialise each.
    void Init();
    void OnAddedToManager() { Init(); }
    void OnVisibleChange(bool becomeVisible);

    // A negative id, or no match, gives none without a message.
    std::shared_ptr<ImmUIElement> GetElement(int32_t elementId);
    // An empty name, or no match, logs the not-found error and gives none.
    std::shared_ptr<ImmUIElement> GetElement(std::string_view elementName);
    void SetElementVisible(std::string_view elementName, bool on);
    void SetElementEnabled(std::string_view elementName, bool on);
    void AddElement(const std::shared_ptr<ImmUIElement>& e);
    void RemoveElement(const ImmUIElement* e);
    // Highest depth first; elements of equal depth keep their authored order.
    void SortElements();
    void InitGUICache();
    // The draw pass, run in every immediate-mode pass.
    void DrawElements();

    // The layout rule, on the current screen size.
    static platform::Rect GetElementFrame(const ImmUIElement& e);
    static platform::Rect GetElementFrame(UIAnchor anchor, UIScale scaling, int32_t offsetX, int32_t offsetY,
                                          int32_t width, int32_t height);
    // The current screen size in whole pixels, as the engine gives it (the
    // display, else the gui service); outside an engine the interface context's.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    // The skin in force: the running pass's, else the gui service's default.
    static platform::gui::GuiSkin& CurrentSkin();

    // Hands out the next element id while authoring.
    int32_t NextUIElementId() { return nextUIEleId++; }
    std::string ToString() const override { return name; }

private:
    std::optional<std::vector<std::shared_ptr<ImmUIElement>>> uiEles_;
};

}  // namespace nyxGame
