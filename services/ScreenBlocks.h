#pragma once
// The screen blocks (menu "GUI" / "Screens (nyxGame)"): show and hide custom
// screens and the load display, ask whether a screen is visible, reach the
// screen manager's scripted component, compute an element frame, announce a
// resolution change, and read or change single elements of a screen.
//
// Until the global object and its screen manager exist, and until the
// manager's screens are added, the system is not ready: the blocks then
// warn (or answer false) and change nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "services/GUIScreen.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class ImmUIElement;
class ImmUIEdit;
class ImmUIToggle;

// The block field that names a screen.
class ScreenDefNameTextData : public platform::Reflected {
    NYX_CLASS(ScreenDefNameTextData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? "-invalid-" : name; }
    std::shared_ptr<ScreenDefNameTextData> Copy() const {
        auto c = std::make_shared<ScreenDefNameTextData>();
        c->name = name;
        return c;
    }
};

enum class nyxEnabledState : int32_t { Enabled = 0, Disabled = 1 };
enum class nyxVisibleState : int32_t { Visible = 0, Hidden = 1 };

using ScreenName = std::shared_ptr<ScreenDefNameTextData>;

class ShowCustomScreen_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ShowCustomScreen_nyxBlock, nyxCirqKit::nyxBlock)
public:
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    bool additive = true;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class HideCustomScreen_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(HideCustomScreen_nyxBlock, nyxCirqKit::nyxBlock)
public:
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class HideAllScreens_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(HideAllScreens_nyxBlock, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class ShowLoadScreen_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ShowLoadScreen_nyxBlock, nyxCirqKit::nyxBlock)
public:
    // A load screen index or name; none shows a random one.
    nyxCirqKit::nyxValue_Block* screen = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class HideLoadScreen_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(HideLoadScreen_nyxBlock, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class ScreenIsVisible_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(ScreenIsVisible_nyxBlock, nyxCirqKit::Bool_Value)
public:
    ScreenName screenName = std::make_shared<ScreenDefNameTextData>();
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<GUIScreen> screen_;
};

class Screens_GetCirq_nyxBlock : public nyxCirqKit::nyxCirq_Value {
    NYX_CLASS(Screens_GetCirq_nyxBlock, nyxCirqKit::nyxCirq_Value)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class EleFrame_nyxBlock : public nyxCirqKit::Rect_Value {
    NYX_CLASS(EleFrame_nyxBlock, nyxCirqKit::Rect_Value)
public:
    UIAnchor anchor = UIAnchor::MiddleCenter;
    UIScale scaling = UIScale::None;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 100;
    int32_t height = 100;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class InformScreensOfResChange_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(InformScreensOfResChange_nyxBlock, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class ScreensEle_GetText_nyxBlock : public nyxCirqKit::String_Value {
    NYX_CLASS(ScreensEle_GetText_nyxBlock, nyxCirqKit::String_Value)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<ImmUIEdit> ele_;
};

class ScreensEle_GetToggle_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(ScreensEle_GetToggle_nyxBlock, nyxCirqKit::Bool_Value)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<ImmUIToggle> ele_;
};

class ScreensEle_SetEnabled_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetEnabled_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string ele;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxEnabledState state = nyxEnabledState::Enabled;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<GUIScreen> scr_;
};

class ScreensEle_SetVisible_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetVisible_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string ele;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxVisibleState state = nyxVisibleState::Visible;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<GUIScreen> scr_;
};

class ScreensEle_SetImage_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetImage_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxCirqKit::AssetObject_Value* img = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<ImmUIElement> ele_;
};

class ScreensEle_SetStyle_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetStyle_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxCirqKit::String_Value* styleName = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<GUIScreen> scr_;
    std::weak_ptr<ImmUIElement> ele_;
};

class ScreensEle_SetText_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetText_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxCirqKit::String_Value* text = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<ImmUIElement> ele_;
};

class ScreensEle_SetToggle_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ScreensEle_SetToggle_nyxBlock, nyxCirqKit::nyxBlock)
public:
    std::string eleName;
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();
    nyxCirqKit::Bool_Value* state = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;

private:
    std::weak_ptr<ImmUIToggle> ele_;
};

// Registers the screen blocks, their field data and enumerations.
void registerScreenBlocks(platform::Registry& registry);

}  // namespace nyxGame
