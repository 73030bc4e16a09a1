// A screen drawn off-screen by the gui service and saved as a PNG: the
// picture has the screen's size, its background colour, and the button's and
// the label's colours inside the rectangles that the layout gives them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/render/Renderer.h"
#include "tests/services/ScreenTestUtil.h"

namespace servicestest {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Expects a channel from 0 to 1. Rounding instead of cutting off keeps a product just under a
// whole number from ending one too low; 0.4 gives 102 and 0.6 gives 153.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(v * 255)); }
// Alpha is fixed at 255 whatever the colour holds, because the saved picture is compared as fully
// opaque.
Pixel Opaque(platform::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), 255}; }

class ScreenRenderTest : public ScreenFixture {};

TEST_F(ScreenRenderTest, AScreenRendersWhereTheLayoutPutsItsElements) {
    // The small size keeps the expected rectangles easy to work out, and rendering must be on for
    // there to be pixels to save.
    ScreenWorldOptions o;
    o.width = 320;
    o.height = 200;
    o.render = true;
    StartWorld(o);
    ASSERT_NE(nullptr, gui->renderer()) << "the off-screen renderer needs no display";
    EndStartupLoad();

    auto* skin = engine->AddAsset<platform::gui::GuiSkin>("MenuSkin");
    // The label gets a filled background so that its whole rectangle can be found in the picture,
    // not just its letters.
    skin->label->normal.background = platform::Color(0, 0.6f, 0);
    const platform::Color background(0, 0, 0.4f);
    auto def = Screen("Menu");
    def->skin = skin;
    def->backgroundColor = background;
    auto title = Element<ImmUILabel>("Title", UIAnchor::UpperRight, -10, 10, 80, 30);
    title->text = "Hi";
    def->labelEles = {title};
    auto start = Element<ImmUIButton>("Start", UIAnchor::MiddleCenter, 0, 20, 100, 40);
    start->label = "Go";
    def->buttonEles = {start};
    auto s = AddCustom(*def);
    manager->ShowAdditive("Menu", true);
    // A frame has to run after the screen is shown, since both the rectangles and the captured
    // picture come from it.
    Frames(1);

    const platform::Rect label = s->GetElement("Title")->frame;
    const platform::Rect button = s->GetElement("Start")->frame;
    // UpperRight gives x = 320 - 80 - 10 = 230. For the button, x = 160 - 50 = 110 and y = 100 -
    // 20 + 20 = 100.
    EXPECT_EQ(platform::Rect(230, 10, 80, 30), label);
    EXPECT_EQ(platform::Rect(110, 100, 100, 40), button);

    TempDir tmp;
    const std::string file = (std::filesystem::path(tmp.path()) / "menu.png").string();
    ASSERT_TRUE(gui->Capture(file));
    std::optional<platform::Image> img = platform::ReadPng(file);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(320, img->width);
    EXPECT_EQ(200, img->height);

    auto at = [&](float x, float y) { return img->At(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_EQ(Opaque(background), at(5, 5)) << "the screen clears with its background colour";
    // Corners inside each rectangle, away from the captions and the button's border.
    const Pixel green = Opaque(platform::Color(0, 0.6f, 0));
    // The samples are (231, 11) and (308, 38), inside opposite corners; the two background
    // samples, (228, 11) and (231, 41), lie just past the left and lower edges. Together they
    // catch a label that is shifted or has the wrong size.
    EXPECT_EQ(green, at(label.x + 1, label.y + 1));
    EXPECT_EQ(green, at(label.xMax() - 2, label.yMax() - 2));
    EXPECT_EQ(Opaque(background), at(label.x - 2, label.y + 1));
    EXPECT_EQ(Opaque(background), at(label.x + 1, label.yMax() + 1));
    // The expected colour is read from the skin, so a change to its default button does not break
    // the test.
    const Pixel grey = Opaque(skin->button->normal.background);
    EXPECT_EQ(grey, at(button.x + 3, button.y + 3));
    EXPECT_EQ(grey, at(button.xMax() - 4, button.yMax() - 4));
    EXPECT_EQ(Opaque(background), at(button.x - 2, button.y + 3));
    EXPECT_EQ(Opaque(background), at(button.x + 3, button.yMax() + 1));
}

}  // namespace
}  // namespace servicestest
