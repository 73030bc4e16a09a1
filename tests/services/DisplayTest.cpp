/*
 * Checks that screen settings pass correctly between a key store, the global object's selected
 * resolution and the display, and that the pause blocks share one static flag. A test fills the
 * store or sets the display directly, calls the global object or a block, and then looks at
 * selection, display and store separately, because a selected resolution changes the screen only
 * when it is applied or loaded. The display is added through a virtual hook during set-up, so
 * derived fixtures reuse the same path with an empty resolution list or with no display service.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Display.h"
#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "services/DisplayBlocks.h"
#include "services/GameGlobal.h"
#include "tests/services/ServicesTestUtil.h"

using namespace nyxGame;
using nyxCirqKit::BlockReturn;
using platform::LogLevel;

namespace {

using Res = std::array<int32_t, 2>;

class ScreenSettingsTest : public servicestest::KeyStoreFixture {
protected:
    void SetUp() override {
        KeyStoreFixture::SetUp();
        // When DisplayFor gives nothing, the pointer stays null, so tests on such a fixture must
        // not call Screen() or touch the display.
        if (auto settings = DisplayFor()) display = &engine->AddService<platform::Display>(*engine, *settings);
    }
    // The display the engine gets; none for an engine without one.
    virtual std::optional<platform::DisplaySettings> DisplayFor() const { return platform::DisplaySettings{}; }
    // Nothing else creates a block here, so Created is called by hand. Fields that a test sets on
    // the result, such as mode or state, are therefore set after Created has run.
    template <class B> std::shared_ptr<B> Block() {
        auto b = std::make_shared<B>();
        b->Created();
        return b;
    }
    // Writes texts under the profile's prefix: profile 1 and ".res.w" give the key "1.res.w". A
    // null argument writes nothing and leaves an older value of that key in place, while "" stores
    // an empty text; the two lead to different results on loading.
    void Store(const char* fullScreen, const char* w, const char* h, const char* gfx, int profile = 0) {
        const std::string p = std::to_string(profile);
        auto put = [&](const char* key, const char* v) {
            if (v) provider->texts[p + key] = v;
        };
        put(".fullscr", fullScreen);
        put(".res.w", w);
        put(".res.h", h);
        put(".gfx", gfx);
    }
    Res Screen() const { return {display->width(), display->height()}; }

    platform::Display* display = nullptr;
};

// ---- stored settings ----

TEST_F(ScreenSettingsTest, StoredSettingsOfTheActiveProfileAreApplied) {
    Store("1", "1600", "900", "0");
    // Profile 1 differs from profile 0 in each value, so reading the wrong profile shows up in
    // every check.
    Store("0", "1920", "1080", "1", 1);
    global->LoadGFXSettings();
    EXPECT_EQ(global->selectedRes, (Res{1600, 900}));
    EXPECT_EQ(Screen(), (Res{1600, 900}));
    EXPECT_TRUE(display->fullScreen());
    EXPECT_EQ(display->qualityLevel(), 0);

    // The index is read when loading starts; changing it alone applies nothing.
    global->loadSaveProfileIdx = 1;
    global->LoadGFXSettings();
    EXPECT_EQ(Screen(), (Res{1920, 1080}));
    EXPECT_FALSE(display->fullScreen());
    EXPECT_EQ(display->qualityLevel(), 1);
}

TEST_F(ScreenSettingsTest, MissingOrUnreadableValuesFallBackToTheCurrentScreen) {
    display->SetResolution(1600, 900, true);
    display->SetQualityLevel(1);
    // Each row is loaded over a 1600x900 full-screen display at quality 1, so a value that falls
    // back shows as one of these. Width and height fall back on their own: "abc" with "720" gives
    // 1600x720. A missing full-screen text keeps the current mode, but a text other than "1", even
    // "true", means windowed. Quality "7" and "-1" are refused and leave 1, while "2" is taken.
    const struct {
        const char *fullScreen, *w, *h, *gfx;
        bool expectFull;
        Res expectRes;
        int32_t expectGfx;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true, {1600, 900}, 1},
        {"", "", "", "", false, {1600, 900}, 1},
        {"yes", "abc", "720", "x", false, {1600, 720}, 1},
        {"true", "1280", "1.5", "2.0", false, {1280, 900}, 1},
        {"1", "1920", nullptr, "7", true, {1920, 900}, 1},
        {"0", nullptr, "1080", "-1", false, {1600, 1080}, 1},
        {"1", "1280", "720", "2", true, {1280, 720}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.w ? c.w : "-") + "x" + (c.h ? c.h : "-"));
        // Store skips null values, so without this a row would still see the texts of the row
        // before it.
        provider->texts.clear();
        // The previous row's load changed the display, and the fallback values come from it.
        display->SetResolution(1600, 900, true);
        display->SetQualityLevel(1);
        Store(c.fullScreen, c.w, c.h, c.gfx);
        global->LoadGFXSettings();
        EXPECT_EQ(display->fullScreen(), c.expectFull);
        EXPECT_EQ(global->selectedRes, c.expectRes);
        EXPECT_EQ(Screen(), c.expectRes);
        EXPECT_EQ(display->qualityLevel(), c.expectGfx);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);  // falling back is silent
}

TEST_F(ScreenSettingsTest, StoredSizeThatIsNotPositiveKeepsTheCurrentResolution) {
    display->SetResolution(1600, 900, false);
    // One number that is not positive rejects the pair as a whole: 1920 by -1080 leaves 1600x900,
    // not 1920x900. This differs from unreadable text, where only the affected side falls back.
    for (const auto& [w, h] : {std::pair{"0", "0"}, {"0", "1080"}, {"1920", "-1080"}, {"-5", "-5"}}) {
        SCOPED_TRACE(std::string(w) + "x" + h);
        Store("1", w, h, "0");
        global->LoadGFXSettings();
        EXPECT_EQ(global->selectedRes, (Res{1600, 900}));
        EXPECT_EQ(Screen(), (Res{1600, 900}));
        EXPECT_TRUE(display->fullScreen());  // the rest of the settings still apply
        // Switched off again so that the next pass proves the stored "1" was applied and not left
        // over.
        display->SetFullScreen(false);
    }
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

TEST_F(ScreenSettingsTest, SaveStoresTheChoiceEvenWhenItWasNeverApplied) {
    display->SetResolution(1280, 720, true);
    display->SetQualityLevel(1);
    global->loadSaveProfileIdx = 3;
    // Saving takes the size from this selection but the full-screen mode and the quality from the
    // display, so 1920x1080 is stored while the screen stays at 1280x720.
    global->selectedRes = {1920, 1080};
    EXPECT_EQ(Block<SaveScreenSettings_nyxBlock>()->Run(BlockReturn::OK), BlockReturn::OK);
    const std::map<std::string, std::string, std::less<>> expected = {
        {"3.fullscr", "1"}, {"3.res.w", "1920"}, {"3.res.h", "1080"}, {"3.gfx", "1"}};
    EXPECT_EQ(provider->texts, expected);
    EXPECT_EQ(Screen(), (Res{1280, 720}));
    // Saving only sets the texts in the provider; it does not ask the provider to write them out.
    EXPECT_EQ(provider->saves, 0);

    display->SetFullScreen(false);
    global->SafeGFXSettings();
    EXPECT_EQ(provider->texts["3.fullscr"], "0");
}

TEST_F(ScreenSettingsTest, SavedBeforeAnyChoiceReadsBackAsTheCurrentScreen) {
    global->SafeGFXSettings();  // nothing chosen: the width and height are stored as 0
    EXPECT_EQ(provider->texts["0.res.w"], "0");
    // The stored 0 by 0 is not a positive size, so loading takes the size the display has at that
    // moment, 1600x900, and not the one it had when saving.
    display->SetResolution(1600, 900, false);
    global->LoadGFXSettings();
    EXPECT_EQ(Screen(), (Res{1600, 900}));
}

// ---- choosing and applying ----

TEST_F(ScreenSettingsTest, ChangingStepsThroughTheListAndStopsAtItsEnds) {
    // The expected values follow a list of 1280x720, 1600x900 and 1920x1080. An unlisted 1000x500
    // counts as index 0, so a step up gives index 1, 1600x900, and a step down stays at index 0.
    // With 0x0 the step starts from the screen's own 1280x720.
    const struct {
        Res from;
        bool increase;
        Res to;
    } cases[] = {
        {{1000, 500}, true, {1600, 900}},   // not listed: counts as the first
        {{1000, 500}, false, {1280, 720}},
        {{1280, 720}, true, {1600, 900}},
        {{1600, 900}, false, {1280, 720}},
        {{1920, 1080}, true, {1920, 1080}},  // stays at the last
        {{1280, 720}, false, {1280, 720}},   // stays at the first
        {{0, 0}, true, {1600, 900}},         // nothing chosen: the current screen
    };
    for (const auto& c : cases) {
        global->selectedRes = c.from;
        global->ChangeSelectedResolution(c.increase);
        EXPECT_EQ(global->selectedRes, c.to) << c.from[0] << "x" << c.from[1] << (c.increase ? " up" : " down");
    }
    EXPECT_EQ(Screen(), (Res{1280, 720}));  // nothing applied
}

// Has a display but no resolutions to step through; the default settings contain some, so they are
// cleared.
class EmptyListTest : public ScreenSettingsTest {
protected:
    std::optional<platform::DisplaySettings> DisplayFor() const override {
        platform::DisplaySettings s;
        s.resolutions.clear();
        return s;
    }
};

TEST_F(EmptyListTest, ChangeBlockWithNoListedResolutionDoesNothing) {
    auto change = Block<ChangeResolution_nyxBlock>();
    change->mode = ChangeResolution_nyxBlock::Do::Decrease;
    EXPECT_EQ(change->Run(BlockReturn::OK), BlockReturn::OK);
    // There is no entry to move to, and the current screen is not taken as the choice either.
    EXPECT_EQ(global->selectedRes, (Res{0, 0}));
}

TEST_F(ScreenSettingsTest, SelectedResolutionTextAndApplyKeepTheFullScreenMode) {
    display->SetResolution(1600, 900, true);
    // Asking for the text also fills an empty selection from the current screen. The increase
    // below relies on this: it starts at 1600x900 and reaches 1920x1080.
    EXPECT_EQ(Block<SelectedResolution_nyxBlock>()->RunAndGetString(), "1600x900");
    EXPECT_EQ(global->selectedRes, (Res{1600, 900}));

    auto change = Block<ChangeResolution_nyxBlock>();
    EXPECT_EQ(change->mode, ChangeResolution_nyxBlock::Do::Increase);
    change->Run(BlockReturn::OK);
    EXPECT_EQ(global->GetSelectedResolution(), "1920x1080");
    EXPECT_EQ(Screen(), (Res{1600, 900}));
    EXPECT_EQ(Block<ApplyResolution_nyxBlock>()->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(Screen(), (Res{1920, 1080}));
    EXPECT_TRUE(display->fullScreen());
}

TEST_F(ScreenSettingsTest, AppliedResolutionReachesTheGuiScreen) {
    platform::GuiServiceSettings gs;
    // Only the size of the interface is of interest, so nothing needs to be drawn.
    gs.render = false;
    platform::GuiService& gui = engine->AddService<platform::GuiService>(gs);
    Store("0", "1920", "1080", nullptr);
    global->LoadGFXSettings();
    // Loading sets the size on the display, and the interface service has to follow without being
    // told by the test.
    EXPECT_EQ(gui.width(), 1920);
    EXPECT_EQ(gui.height(), 1080);
}

class NoDisplayTest : public ScreenSettingsTest {
protected:
    std::optional<platform::DisplaySettings> DisplayFor() const override { return std::nullopt; }
};

// Loading, saving, stepping and asking for the text must all cope with a missing display: nothing
// is selected, so the text is "0x0", and a warning is logged.
TEST_F(NoDisplayTest, WithoutADisplayTheSettingsAreLeftAloneAndReported) {
    Store("1", "1920", "1080", "0");
    global->LoadGFXSettings();
    global->SafeGFXSettings();
    global->ChangeSelectedResolution(true);
    EXPECT_EQ(global->GetSelectedResolution(), "0x0");
    EXPECT_EQ(provider->texts.size(), 4u);  // only what was stored before
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "There is no display service; the screen settings cannot be used."));
}

// ---- pause ----

TEST_F(ScreenSettingsTest, PauseBlocksSetAndReadTheGameWideFlag) {
    auto isPaused = Block<nyxGame_IsPaused_nyxBlock>();
    EXPECT_FALSE(isPaused->RunAndGetBool());
    auto pause = Block<nyxGame_Pause_nyxBlock>();
    // A new block pauses by default; continuing has to be chosen, as the resume block does below.
    EXPECT_EQ(pause->state, nyxGame_Pause_nyxBlock::State::Pause);
    EXPECT_EQ(pause->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_TRUE(GameGlobal::Paused);
    EXPECT_TRUE(isPaused->RunAndGetBool());
    Frames(2);  // the flag stops no engine clock
    EXPECT_EQ(engine->time().timeScale, 1.0);

    auto resume = Block<nyxGame_Pause_nyxBlock>();
    resume->state = nyxGame_Pause_nyxBlock::State::Continue;
    resume->Run(BlockReturn::OK);
    EXPECT_FALSE(GameGlobal::Paused);
    EXPECT_FALSE(isPaused->RunAndGetBool());

    // The flag is static: it is kept without a global object too.
    GameGlobal::Instance = nullptr;
    // Neither block may reach for the global instance, which is null at this point.
    pause->Run(BlockReturn::OK);
    EXPECT_TRUE(isPaused->RunAndGetBool());
}

}  // namespace
