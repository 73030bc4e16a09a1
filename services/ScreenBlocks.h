/*
 * Defines the blocks through which a script drives the custom screens, the load display and single
 * screen elements. Describe gives a block its menu entry and fields, Created checks the setup and
 * reports unset names, and Run does the work through the screen manager. Blocks that look up
 * custom screens or their elements need the manager's screens to be added, while the load screen,
 * hide-all and resolution blocks need just the manager. Screens and elements are kept as weak
 * pointers after the first find, so a run looks them up again once they are gone. Value blocks
 * leave their answer in `value` for the block that reads it.
 */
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
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/render/Texture2D.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/GameBlockSetup.h"
#include "services/ImmUIEdit.h"
#include "services/ImmUIElement.h"
#include "services/ImmUIToggle.h"
#include "services/ScreenBlockShapes.h"

namespace platform {
class Registry;
}

namespace nyxGame {

// Ties the blocks below together: each names ScreenFamily in its NYX_BLOCK line, and
// registerScreenBlocks hands the same family to NYX_REGISTER_BLOCKS.
NYX_BLOCK_FAMILY(ScreenFamily, "nyxGame", nyxCommon::kGameModule)

inline constexpr BlockMenuGroup kScreenMenu{"GUI", "Screens (nyxGame)"};
// A named array rather than a literal at the point of use, because it is a template argument of
// ElementReading and a string literal can't be one.
inline constexpr char kNotAnEdit[] = "The element is not an Edit type.";
inline constexpr char kNotAToggle[] = "The element is not a Toggle type.";

// ---- screens ----

NYX_BLOCK(ScreenFamily, ShowCustomScreen_nyxBlock, ScreenBlock<nyxCirqKit::nyxBlock>) {
public:
    // On by default, so a new block leaves the other screens as they are.
    bool additive = true;

    static void Describe(BlockDescription<Self>& d) {
        // The first string of a Field is the name the value is stored under and the label is what
        // the editor shows. They may differ, as "screen" and "Show" do here, so a label can be
        // reworded without touching the stored name.
        d.Menu(kScreenMenu("Show Custom Screen", BlockType::Action, 0,
                           "Show a custom screen. When additive is off every other visible screen is hidden first."))
            .Field("screen", &Self::screen, ScreenNameLabel("Show"))
            .Field("additive", &Self::additive,
                   FieldLabel("additive", "Additive - Boolean", "Keep the other visible screens."));
    }
    void Created() override { CreatedNamingScreen(); }
    // Hands the name straight to the manager instead of using TargetScreen, so this block logs no
    // not-found error and answers OK whether or not the name matches a screen.
    BlockReturn Run(BlockReturn) override {
        GUIManager* m = screenblocks::ReadyManager();
        if (!m) {
            Log(platform::LogType::Warning, screenblocks::kNotReady);
            return BlockReturn::OK;
        }
        if (additive) m->ShowAdditive(screenblocks::NameOf(screen), true);
        else m->Show(screenblocks::NameOf(screen), true);
        return BlockReturn::OK;
    }
};

// The counterpart of ShowCustomScreen_nyxBlock: the same manager call with false hides the one
// named screen and leaves the others alone.
NYX_BLOCK(ScreenFamily, HideCustomScreen_nyxBlock, ScreenBlock<nyxCirqKit::nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Hide Custom Screen", BlockType::Action, 1, "Hide a custom screen."))
            .Field("screen", &Self::screen, ScreenNameLabel("Hide"));
    }
    void Created() override { CreatedNamingScreen(); }
    BlockReturn Run(BlockReturn) override {
        // Too early a call passes without a warning here, unlike in the show block.
        if (GUIManager* m = screenblocks::ReadyManager()) m->ShowAdditive(screenblocks::NameOf(screen), false);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, HideAllScreens_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Hide All Screens", BlockType::Action, 2,
                           "Hide every visible screen. A load screen stays until its normal hide condition holds."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        // Asks for Manager() and not ReadyManager(), so the call goes through as soon as the
        // manager exists, even before its screens are added.
        if (GUIManager* m = screenblocks::Manager()) m->HideAllScreens(false);
        else Log(platform::LogType::Warning, screenblocks::kNotReady);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, ShowLoadScreen_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    // A load screen index or name; none shows a random one.
    nyxCirqKit::nyxValue_Block* screen = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Show Load Screen", BlockType::Action, 3,
                           "Show a load screen by index or name, or a random one when none is given."))
            .Field("screen", &Self::screen,
                   FieldLabel("Show", "Screen Index or Name - Integer or String", "The load screen to show."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        // The ready flag is not asked for, so a load screen can be requested while the custom
        // screens are still being added.
        GUIManager* m = screenblocks::Manager();
        if (!m) {
            Log(platform::LogType::Warning, screenblocks::kNotReady);
            return BlockReturn::OK;
        }
        // An unset field is a valid choice and means a random load screen, so Created reports
        // nothing about it.
        if (!screen) {
            m->ShowLoadScreen();
            return BlockReturn::OK;
        }
        // Run once and kept, since running the value block again for the second type test could
        // repeat its effects or give another answer.
        const platform::Variant v = screen->RunAndGetValue();
        // The type decides, not the content: the integer 2 is an index, the string "2" is a name,
        // and a float 2.0 ends in the warning and a random screen.
        if (const int32_t* index = v.Get<int32_t>()) {
            m->ShowLoadScreen(*index);
        } else if (const std::string* name = v.Get<std::string>()) {
            // The view points into `v`, which lives until Run returns, so it is good for the whole
            // call.
            m->ShowLoadScreen(std::string_view(*name));
        } else {
            Log(platform::LogType::Warning,
                "The provided type is not an Integer or String. Screen Name or Index should be provided. Now showing "
                "random loading screen.");
            m->ShowLoadScreen();
        }
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, HideLoadScreen_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Hide Load Screen", BlockType::Action, 4,
                           "Hide the load screen once its minimum time has passed (or a key is pressed)."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        // A request more than an order: the load screen may stay up after this returns, and the
        // next block must not count on it being gone.
        if (GUIManager* m = screenblocks::Manager()) m->HideLoadScreen(false);
        else Log(platform::LogType::Warning, screenblocks::kNotReady);
        return BlockReturn::OK;
    }
};

// Derives from Bool_Value and not from ScreenBlock, so it brings its own name field and its own
// kept screen.
NYX_BLOCK(ScreenFamily, ScreenIsVisible_nyxBlock, nyxCirqKit::Bool_Value) {
public:
    ScreenName screenName = std::make_shared<ScreenDefNameTextData>();

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Screen is Visible", BlockType::Condition, 5, "Return True if the custom screen is visible.",
                           &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("screenName", &Self::screenName, ScreenNameLabel("Screen"));
    }
    void Created() override {
        SetupGameBlock(*this, !screenblocks::NameOf(screenName).empty(), "Screen Name must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        GUIManager* m = screenblocks::ReadyManager();
        if (!m) {
            // Before the screens are added nothing can be visible, so the answer is a plain false
            // with OK and no warning.
            value = false;
            return BlockReturn::OK;
        }
        std::shared_ptr<GUIScreen> s = screen_.lock();
        // Reached on the first run and again whenever the kept screen has been destroyed.
        if (!s) {
            s = m->GetScreen(screenblocks::NameOf(screenName));
            if (!s) {
                Log(platform::LogType::Error, "The screen is not defined: " + screenblocks::NameOf(screenName));
                // `value` is not written on this path, so a caller has to look at the result
                // before using it.
                return BlockReturn::Error;
            }
            // While this screen lives, a later change of `screenName` has no effect on the block.
            screen_ = s;
        }
        // Read anew on each run; what is kept is the screen, not its state.
        value = s->visible;
        return BlockReturn::OK;
    }

private:
    // Weak, so the block doesn't keep a screen alive that its manager has dropped.
    std::weak_ptr<GUIScreen> screen_;
};

NYX_BLOCK(ScreenFamily, Screens_GetCirq_nyxBlock, nyxCirqKit::nyxCirq_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Get Cirq", BlockType::Variable, 6, "The nyxCirq of the screen manager.",
                           &platform::TypeOf<nyxCirqKit::nyxCirq>(), "Return - nyxCirq"));
    }
    void Created() override { screenblocks::EnsureGlobal(); }
    BlockReturn Run(BlockReturn) override {
        // Goes to the manager's own instance instead of through the global object, and doesn't
        // wait for the screens, since the component is wanted and not a screen.
        GUIManager* m = GUIManager::Instance.Get();
        if (!m) {
            Log(platform::LogType::Warning, screenblocks::kNotReady);
            // Clears the answer of an earlier run, so a reader gets null and not the component of
            // a manager that is gone.
            value = nullptr;
            return BlockReturn::OK;
        }
        value = m->cirqObject();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, EleFrame_nyxBlock, nyxCirqKit::Rect_Value) {
public:
    // The defaults describe a 100 by 100 frame, unscaled and without offset, anchored at the
    // middle of the screen.
    UIAnchor anchor = UIAnchor::MiddleCenter;
    UIScale scaling = UIScale::None;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 100;
    int32_t height = 100;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Element Frame", BlockType::Variable, 7,
                           "The frame in screen pixels that an element with these layout values gets.",
                           &platform::TypeOf<platform::Rect>(), "Return - Rect"))
            .Field("anchor", &Self::anchor,
                   FieldLabel("anchor", "Anchor", "The point of the screen the element is placed from."))
            .Field("scaling", &Self::scaling,
                   FieldLabel("scaling", "Scaling", "How the element is scaled to the screen."))
            .Field("offsetX", &Self::offsetX,
                   FieldLabel("offsetX", "Offset X - Integer", "Offset from the anchor point, pixels."))
            .Field("offsetY", &Self::offsetY,
                   FieldLabel("offsetY", "Offset Y - Integer", "Offset from the anchor point, pixels."))
            .Field("width", &Self::width, FieldLabel("width", "Width - Integer", "Width before scaling, pixels."))
            .Field("height", &Self::height, FieldLabel("height", "Height - Integer", "Height before scaling, pixels."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        // A static calculation on the six fields, so it needs no manager and works before the
        // screen system is ready. No element is looked up or changed.
        value = GUIScreen::GetElementFrame(anchor, scaling, offsetX, offsetY, width, height);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, InformScreensOfResChange_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Screen Resolution Changed", BlockType::Action, 8,
                           "Tell the screens that the resolution changed so that they lay their elements out again."));
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        // Works from the moment the manager exists; the ready flag is not asked for.
        if (GUIManager* m = screenblocks::Manager()) m->ScreenResolutionChanged();
        else Log(platform::LogType::Warning, screenblocks::kNotReady);
        return BlockReturn::OK;
    }
};

// ---- elements ----

NYX_BLOCK(ScreenFamily, ScreensEle_GetText_nyxBlock,
          ElementReading<nyxCirqKit::String_Value, ImmUIEdit, &ImmUIEdit::text, kNotAnEdit>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Get Text", BlockType::Variable, 20, "The text of a text field element.",
                           &platform::TypeOf<std::string>(), "Return - String"))
            .Field("eleName", &Self::eleName, ElementNameLabel("of"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"));
    }
    // Gives readers an empty text until a run has succeeded. The base must still be called, as it
    // does the block setup and reports missing names.
    void Created() override {
        value = "";
        Super::Created();
    }
};

// Created and Run come from ElementReading, which finds the element, checks that it is an
// ImmUIToggle and copies its `state` into `value`. An element of another class ends in Error with
// the kNotAToggle message.
NYX_BLOCK(ScreenFamily, ScreensEle_GetToggle_nyxBlock,
          ElementReading<nyxCirqKit::Bool_Value, ImmUIToggle, &ImmUIToggle::state, kNotAToggle>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Get Toggle State", BlockType::Condition, 21, "The state of a toggle element.",
                           &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("eleName", &Self::eleName, ElementNameLabel("of"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"));
    }
};

// The base compares the chosen state with the Enabled argument and stores the outcome: Enabled
// sets `enabled` to true, Disabled sets it to false. The element's name is in `ele` here, not in
// `eleName` as in the blocks built on ScreenElementBlock.
NYX_BLOCK(ScreenFamily, ScreensEle_SetEnabled_nyxBlock,
          ElementFlagBlock<nyxEnabledState, nyxEnabledState::Enabled, &ImmUIElement::enabled>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Enabled", BlockType::Action, 22,
                           "Enable or disable an element. A disabled element is drawn greyed and takes no input."))
            .Field("ele", &Self::ele, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("state", &Self::state, FieldLabel("to", "State", "Enabled or Disabled."));
    }
};

// Works like ScreensEle_SetEnabled_nyxBlock on the `visible` flag: Visible stores true and Hidden
// stores false. It touches the one element and not the visibility of its screen.
NYX_BLOCK(ScreenFamily, ScreensEle_SetVisible_nyxBlock,
          ElementFlagBlock<nyxVisibleState, nyxVisibleState::Visible, &ImmUIElement::visible>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Visible", BlockType::Action, 23, "Show or hide an element."))
            .Field("ele", &Self::ele, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("state", &Self::state, FieldLabel("to", "State", "Visible or Hidden."));
    }
};

NYX_BLOCK(ScreenFamily, ScreensEle_SetImage_nyxBlock, ScreenElementBlock<nyxCirqKit::nyxBlock>) {
public:
    nyxCirqKit::AssetObject_Value* img = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Image", BlockType::Action, 24, "Change the image of an image or button element."))
            .Field("eleName", &Self::eleName, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("img", &Self::img, FieldLabel("to", "Image - Texture2D", "The image to show."));
    }
    // The names are checked first, and a missing image is reported just when both are set. Errors
    // here don't stop the program, so Run must cope with an unset field itself.
    void Created() override { CreatedChanging(img, "Image field must be set."); }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        // Found before the image block is run, so that block has no effects when there is no
        // element to change.
        auto e = TargetElement(ret);
        if (!e) return ret;
        // An unset field, a value block that returns null and an asset of another class all give a
        // null texture and share the one error below.
        auto* texture = dynamic_cast<platform::Texture2D*>(img ? img->RunAndGetAssetObject() : nullptr);
        if (!texture) {
            Log(platform::LogType::Error, "The provided value is not an Image (Texture2D).");
            return BlockReturn::Error;
        }
        e->SetImage(texture);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, ScreensEle_SetStyle_nyxBlock, ScreenElementBlock<nyxCirqKit::nyxBlock>) {
public:
    nyxCirqKit::String_Value* styleName = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Style", BlockType::Action, 25,
                           "Draw an element with another style of its screen's skin."))
            .Field("eleName", &Self::eleName, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("styleName", &Self::styleName,
                   FieldLabel("to", "Style Name - String", "Name of the style in the skin."));
    }
    void Created() override { CreatedChanging(styleName, "Style field must be set."); }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        // The screen is kept too: its skin holds the style.
        auto s = TargetScreen(ret);
        if (!s) return ret;
        // TargetElement would find the element as well but not hand back the screen, whose skin is
        // needed next. The element kept by an earlier run is used first.
        auto e = KeptElementOn(*s, ret);
        if (!e) return ret;
        // An unset field passes an empty style name. The view may refer to a string that ends with
        // this statement, so SetStyle must copy the name if it is to keep it.
        e->SetStyle(s->skin.Get(), styleName ? std::string_view(styleName->RunAndReadString()) : std::string_view());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ScreenFamily, ScreensEle_SetText_nyxBlock, ScreenElementBlock<nyxCirqKit::nyxBlock>) {
public:
    nyxCirqKit::String_Value* text = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Text", BlockType::Action, 26,
                           "Change the text of a label, button, text field or toggle element."))
            .Field("eleName", &Self::eleName, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("text", &Self::text, FieldLabel("to", "Text - String", "The new text."));
    }
    // An unset text is reported at creation, but it doesn't keep Run from going ahead.
    void Created() override { CreatedChanging(text, "Text field must be set."); }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        auto e = TargetElement(ret);
        if (!e) return ret;
        // With the field unset the element is given an empty text, where
        // ScreensEle_SetImage_nyxBlock stops with an error instead. As with the style name, the
        // view is meant for this call alone.
        e->SetText(text ? std::string_view(text->RunAndReadString()) : std::string_view());
        return BlockReturn::OK;
    }
};

// The setter half of the toggle's state, read by ScreensEle_GetToggle_nyxBlock.
NYX_BLOCK(ScreenFamily, ScreensEle_SetToggle_nyxBlock, ScreenElementBlock<nyxCirqKit::nyxBlock, ImmUIToggle>) {
public:
    // The block that supplies the new state, not the state itself; the toggle's own flag is
    // `e->state` in Run.
    nyxCirqKit::Bool_Value* state = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(kScreenMenu("Set Toggle State", BlockType::Action, 27,
                           "Switch a toggle element on or off without playing its sound or running its event."))
            .Field("eleName", &Self::eleName, ElementNameLabel("Set"))
            .Field("screen", &Self::screen, ScreenNameLabel("on"))
            .Field("state", &Self::state, FieldLabel("to", "State - Boolean", "On (True) or off (False)."));
    }
    // A missing state reads as off.
    void Created() override { CreatedChanging(state); }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        // The class argument ImmUIToggle makes this fail with kNotAToggle for a label or any other
        // kind, so `e->state` below does exist.
        auto e = TargetElement(ret, kNotAToggle);
        if (!e) return ret;
        // Assigns the member directly instead of going through a click, which is why no sound or
        // event follows. A script that needs the event has to run it separately.
        e->state = state ? state->RunAndGetBool() : false;
        return BlockReturn::OK;
    }
};

// Registers the screen blocks, their field data and enumerations.
void registerScreenBlocks(platform::Registry& registry);

}  // namespace nyxGame
