/*
 * Checks that Display holds the screen's size, full-screen state, quality level and frame rate
 * target, and that GuiService follows its size. Changes reach a gui that is already there at once,
 * while a gui added later catches up when a frame runs. Refused values must leave all state as it
 * was and log a warning, whereas bad start-up settings are replaced by listed ones.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/render/Display.h"
#include "platform/gui/GuiService.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class DisplayServiceTest : public testsupport::EngineFixture {
protected:
    // Tests pass 400x300, a size no display here uses, so a gui that reports the display's size
    // must have taken it from there.
    static GuiServiceSettings Gui(int width, int height, bool render = false) {
        GuiServiceSettings s;
        s.width = width;
        s.height = height;
        s.render = render;
        return s;
    }
};

TEST_F(DisplayServiceTest, HeadlessDefaultsAreFixed) {
    Display& d = engine->AddService<Display>(*engine);
    EXPECT_EQ(d.width(), 1280);
    EXPECT_EQ(d.height(), 720);
    EXPECT_FALSE(d.fullScreen());
    EXPECT_EQ(d.resolutions(), (std::vector<Resolution>{{1280, 720}, {1600, 900}, {1920, 1080}}));
    EXPECT_EQ(d.qualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // Levels are indexes into the names, so 2 is "High", the last of three.
    EXPECT_EQ(d.qualityLevel(), 2);
    EXPECT_TRUE(d.cursorVisible());
    EXPECT_EQ(d.cursorLock(), CursorLockMode::None);
}

TEST_F(DisplayServiceTest, ResolutionAndFullScreenSwitchTogetherAndReachTheGui) {
    GuiService& gui = engine->AddService<GuiService>(Gui(400, 300, true));  // off-screen renderer
    // Adding the display is enough to resize the gui; no frame has run before the checks below.
    Display& d = engine->AddService<Display>(*engine);
    // The display is the source of the size from the start.
    EXPECT_EQ(gui.width(), 1280);
    EXPECT_EQ(gui.height(), 720);

    EXPECT_TRUE(d.SetResolution(1600, 900, true));
    EXPECT_EQ(d.width(), 1600);
    EXPECT_EQ(d.height(), 900);
    EXPECT_TRUE(d.fullScreen());
    EXPECT_EQ(gui.width(), 1600);
    EXPECT_EQ(gui.height(), 900);
    EXPECT_EQ(gui.context().screenSize(), Vector2(1600, 900));
    // Stops here if there is no renderer, since the next lines go through the pointer.
    ASSERT_NE(gui.renderer(), nullptr);
    EXPECT_EQ(gui.renderer()->width(), 1600);
    EXPECT_EQ(gui.renderer()->height(), 900);

    // A size off the list is a windowed size like any other.
    EXPECT_TRUE(d.SetResolution(1000, 500, false));
    EXPECT_FALSE(d.fullScreen());
    EXPECT_EQ(gui.width(), 1000);
    // Changes only the mode; the size set before, 1000 wide, must remain.
    EXPECT_TRUE(d.SetFullScreen(true));
    EXPECT_TRUE(d.fullScreen());
    EXPECT_EQ(d.width(), 1000);
}

TEST_F(DisplayServiceTest, SizesThatAreNotPositiveAreRefused) {
    GuiService& gui = engine->AddService<GuiService>(Gui(400, 300));
    Display& d = engine->AddService<Display>(*engine);
    // Gives the refusals a known state to keep, which the warning text also names.
    ASSERT_TRUE(d.SetResolution(1600, 900, false));
    const struct {
        int32_t w, h;
        const char* text;
    } cases[] = {
        {0, 900, "0x900"},
        {1600, 0, "1600x0"},
        {-1280, -720, "-1280x-720"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the warning found must come from this call.
        log->Clear();
        // Asks for full screen as well: the request must be refused as a whole, so the flag
        // checked below stays false.
        EXPECT_FALSE(d.SetResolution(c.w, c.h, true)) << c.text;
        EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("Display: the resolution ") + c.text +
                                                         " is not a screen size; the screen stays at 1600x900."))
            << c.text;
        EXPECT_EQ(d.width(), 1600);
        EXPECT_EQ(d.height(), 900);
        EXPECT_FALSE(d.fullScreen());
        EXPECT_EQ(gui.width(), 1600);
    }
}

TEST_F(DisplayServiceTest, GuiAddedLaterTakesTheSizeAtTheNextFrame) {
    Display& d = engine->AddService<Display>(*engine);
    d.SetResolution(1920, 1080, false);
    GuiService& gui = engine->AddService<GuiService>(Gui(400, 300));
    // The frame is what brings the sizes together here, because the gui wasn't there when the
    // resolution was set.
    Frames(1);
    EXPECT_EQ(gui.width(), 1920);
    EXPECT_EQ(gui.height(), 1080);
}

TEST_F(DisplayServiceTest, QualityLevelOutsideTheListIsRefused) {
    Display& d = engine->AddService<Display>(*engine);
    // Moves off the default of 2 first, so that staying at 0 can't be confused with falling back
    // to the default.
    EXPECT_TRUE(d.SetQualityLevel(0));
    EXPECT_EQ(d.qualityLevel(), 0);
    // With three names the valid levels are 0 to 2, so -1 and 3 are the nearest values outside.
    for (int32_t bad : {-1, 3, 1000}) {
        EXPECT_FALSE(d.SetQualityLevel(bad));
        EXPECT_EQ(d.qualityLevel(), 0);
    }
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Display: there is no graphics quality level 3; it stays at 0."));
}

TEST_F(DisplayServiceTest, BadSettingsFallBackToTheFirstResolutionAndAListedLevel) {
    DisplaySettings s;
    s.resolutions = {{800, 600}, {1024, 768}};
    // A width of 0 spoils the pair even though the height of 768 is listed, so both numbers come
    // from the first entry, 800x600. Level 7 becomes 1, the last index of two names.
    s.width = 0;
    s.height = 768;
    s.qualityNames = {"Fast", "Fancy"};
    s.qualityLevel = 7;
    Display& d = engine->AddService<Display>(*engine, s);
    EXPECT_EQ(d.width(), 800);
    EXPECT_EQ(d.height(), 600);
    EXPECT_EQ(d.qualityLevel(), 1);
}

TEST_F(DisplayServiceTest, FixedClockRunIsNeverHeldToTheTargetFrameRate) {
    Display& d = engine->AddService<Display>(*engine);
    // At one frame per second, three held frames would take seconds, far over the 900 ms limit.
    // The target must still be stored, as the last check shows.
    d.SetTargetFrameRate(1);
    const auto start = std::chrono::steady_clock::now();
    Frames(3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(d.targetFrameRate(), 1);
}

}  // namespace
