/*
 * Draws small frames without a window and checks single pixels, either read straight from the
 * renderer or after a round trip through a PNG file. A test fills a DrawList, hands it to Render
 * with a background colour, and then calls ReadPixels or SavePng; the service test does the same
 * through GuiService and Capture. The fixture gives each test its own temporary folder for
 * pictures. Expected colours are the float channels times 255, and sample points are chosen next
 * to edges where a shift of one pixel would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/gui/DrawList.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Renderer.h"
#include "tests/platform/GuiProbe.h"

using namespace platform;
using platformtest::GuiFixture;

namespace {

using Pixel = std::array<uint8_t, 4>;

Pixel Opaque(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

class RendererTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("nyx_renderer_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears the folder before use too, so that a picture left by an interrupted run cannot
        // pass for this run's result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        GuiFixture::TearDown();
    }
    std::string File(const char* name) const { return (dir / name).string(); }

    // The result can be null, so each test asserts on it before drawing.
    static std::unique_ptr<Renderer> Make(int w = 64, int h = 48) {
        RendererSettings s;
        s.width = w;
        s.height = h;
        return Renderer::Create(s);
    }

    std::filesystem::path dir;
};

TEST_F(RendererTest, OffScreenFrameSavesAsPngAndReadsBack) {
    auto r = Make(64, 48);
    ASSERT_NE(nullptr, r);
    EXPECT_FALSE(r->hasWindow());

    DrawList list;
    list.FillRect(Rect(10, 10, 20, 10), Color(1, 0, 0));
    // The outline grows inwards: with a width of 2 the left side covers columns 40 and 41, and
    // column 42 is background again.
    list.RectOutline(Rect(40, 5, 20, 20), Color(0, 1, 0), 2);
    // The clip covers x 0 to 32 and y 30 to 48, the next fill x 20 to 50 and y 25 to 45. What
    // remains is x 20 to 32 and y 30 to 45.
    list.PushClip(Rect(0, 30, 32, 18));
    list.FillRect(Rect(20, 25, 30, 20), Color(0, 0, 1));  // only the part inside the clip shows
    list.PopClip();
    list.FillRect(Rect(2, 40, 8, 4), Color(1, 1, 1, 0.5f));  // half white over the grey background
    r->Render(list, Color(0.2f, 0.2f, 0.2f));
    ASSERT_TRUE(r->SavePng(File("frame.png")));
    // The temporary name must be gone after a successful save, leaving the picture under its final
    // name.
    EXPECT_FALSE(std::filesystem::exists(File("frame.png.tmp")));

    std::optional<Image> img = ReadPng(File("frame.png"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(64, img->width);
    EXPECT_EQ(48, img->height);
    // 0.2 * 255 = 51, the background passed to Render.
    const Pixel grey = Opaque(51, 51, 51);
    struct Probe {
        int x, y;
        Pixel expected;
    };
    // Rectangles include their first pixel and exclude their end: x 10 with width 20 covers
    // columns 10 to 29, and y 10 with height 10 covers rows 10 to 19. So 29, 19 is red and 30, 20
    // is grey.
    const Probe probes[] = {
        {15, 15, Opaque(255, 0, 0)},    // inside the filled rectangle
        {29, 19, Opaque(255, 0, 0)},    // its last pixel
        {30, 20, grey},                 // just outside
        {41, 15, Opaque(0, 255, 0)},    // the outline's left side, 2 wide
        {42, 15, grey},
        {50, 15, grey},                 // outlines are not filled
        {25, 35, Opaque(0, 0, 255)},    // the clipped fill inside its clip
        {40, 35, grey},                 // ... and cut off right of it
        {25, 27, grey},                 // ... and above it
        {4, 41, Opaque(153, 153, 153)}, // blended: (255 + 51) / 2
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(p.expected, img->At(p.x, p.y)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(RendererTest, LowerDepthsAreDrawnInFront) {
    auto r = Make(16, 16);
    ASSERT_NE(nullptr, r);
    DrawList list;
    // A depth holds for the commands added after it. Both fills cover the whole target, so the
    // pixel shows which one was drawn last: depth 5 goes first and depth -1 over it.
    list.SetDepth(-1);
    list.FillRect(Rect(0, 0, 16, 16), Color(1, 0, 0));  // added first, but in front
    list.SetDepth(5);
    list.FillRect(Rect(0, 0, 16, 16), Color(0, 0, 1));
    r->Render(list, Color::Black());
    std::optional<Image> img = r->ReadPixels();
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(Opaque(255, 0, 0), img->At(8, 8));
}

TEST_F(RendererTest, TexturesLoadFromPngAndDrawWithTheirUvRect) {
    auto r = Make(4, 2);
    ASSERT_NE(nullptr, r);
    // The picture is made by the renderer itself: columns 0 and 1 are red, columns 2 and 3 green.
    DrawList halves;
    halves.FillRect(Rect(0, 0, 2, 2), Color(1, 0, 0));
    halves.FillRect(Rect(2, 0, 2, 2), Color(0, 1, 0));
    r->Render(halves, Color::Black());
    ASSERT_TRUE(r->SavePng(File("halves.png")));

    // The PNG file is the link between the two renderers; the texture handle belongs to target and
    // is used in its list alone.
    auto target = Make(20, 10);
    ASSERT_NE(nullptr, target);
    TextureHandle tex = target->LoadTexture(File("halves.png"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(Vector2(4, 2), target->TextureSize(tex));

    DrawList list;
    // The UV rectangle is x, y, width and height as fractions of the texture. Starting at 0.5 and
    // 0.5 wide, it picks columns 2 and 3 of 4 and stretches them over ten pixels, so both x 2 and
    // x 8 come out green.
    list.TexturedQuad(Rect(0, 0, 10, 10), tex, Rect(0.5f, 0, 0.5f, 1));  // the green half only
    list.TexturedQuad(Rect(10, 0, 10, 10), tex, Rect(0, 0, 1, 1), Color(1, 1, 1, 1));
    target->Render(list, Color::Black());
    std::optional<Image> img = target->ReadPixels();
    ASSERT_TRUE(img.has_value());
    // The sample points keep away from x 15, where red and green meet in the second quad.
    EXPECT_EQ(Opaque(0, 255, 0), img->At(2, 5));
    EXPECT_EQ(Opaque(0, 255, 0), img->At(8, 5));
    EXPECT_EQ(Opaque(255, 0, 0), img->At(12, 5));
    EXPECT_EQ(Opaque(0, 255, 0), img->At(18, 5));

    target->UnloadTexture(tex);
    // A handle that has been unloaded reports a size of zero.
    EXPECT_EQ(Vector2(0, 0), target->TextureSize(tex));
}

TEST_F(RendererTest, FailuresAreReportedNotThrown) {
    auto r = Make();
    ASSERT_NE(nullptr, r);
    EXPECT_FALSE(r->LoadTexture(File("missing.png")));
    EXPECT_FALSE(r->SavePng((dir / "no-such-folder" / "frame.png").string()));
    EXPECT_FALSE(ReadPng(File("missing.png")).has_value());
    {
        // The inner block closes the stream, so the bytes are on disk before LoadTexture opens the
        // file.
        std::ofstream junk(File("junk.png"), std::ios::binary);
        junk << "not a picture";
    }
    EXPECT_FALSE(r->LoadTexture(File("junk.png")));
    // Four calls failed above, two texture loads, one save and one read, and the log holds four
    // errors in total.
    EXPECT_EQ(4u, log->Count(LogLevel::Error));

    // A missing font leaves a working renderer that measures with the fixed metrics.
    RendererSettings s;
    s.width = 8;
    s.height = 8;
    s.fontPath = File("no-font.ttf");
    // Emptied before Create, so the count of 1 below belongs to the font alone.
    log->Clear();
    auto fontless = Renderer::Create(s);
    ASSERT_NE(nullptr, fontless);
    EXPECT_FALSE(fontless->fontLoaded());
    EXPECT_EQ(FixedMetrics().TextWidth("abc", 14), fontless->TextWidth("abc", 14));
    EXPECT_EQ(1u, log->Count(LogLevel::Error));
    DrawList list;
    list.Text(Rect(0, 0, 8, 8), "abc", 14, Color::White());
    fontless->Render(list, Color::Black());
    EXPECT_EQ(1u, log->Count(LogLevel::Error));  // said once, not once per text
}

// The bounding box of the pixels that differ from the background.
Rect LitArea(const Image& img, Rect within, Pixel background) {
    // The minimums start above any coordinate used here and the maximums below zero, so the first
    // differing pixel sets all four. If x1 is still -1 after the loops, no pixel differed and the
    // result is an empty rectangle.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    // The area must lie inside the image, since the coordinates go to At without a bounds check
    // here.
    for (int y = static_cast<int>(within.y); y < static_cast<int>(within.yMax()); ++y) {
        for (int x = static_cast<int>(within.x); x < static_cast<int>(within.xMax()); ++x) {
            if (img.At(x, y) != background) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return Rect();
    // The maximums are the last lit pixels themselves, hence the + 1: columns 10 to 12 make a
    // width of 3.
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1));
}

TEST_F(RendererTest, TextIsDrawnAsMeasuredAndCached) {
    auto r = Make(200, 40);
    ASSERT_NE(nullptr, r);
    // Without a font the renderer would fall back to the fixed metrics, and the comparison of ink
    // with measured width would mean nothing.
    ASSERT_TRUE(r->fontLoaded());
    const std::string text = "Murkhall 123";
    float measured = r->TextWidth(text, 20);
    EXPECT_GT(measured, 60);
    EXPECT_GT(r->LineHeight(20), 20);

    DrawList list;
    // The rectangle has no size, so it gives a position and does not cut the text off.
    list.Text(Rect(10, 5, 0, 0), text, 20, Color::White());
    r->Render(list, Color::Black());
    std::optional<Image> img = r->ReadPixels();
    ASSERT_TRUE(img.has_value());
    Rect lit = LitArea(*img, Rect(0, 0, 200, 40), Opaque(0, 0, 0));
    EXPECT_NEAR(10, lit.x, 3);
    // Glyph ink sits inside the advance widths the layout measured.
    EXPECT_LE(lit.xMax(), 10 + measured + 1);
    // Together with the check above, this allows five pixels of play at the right edge. With a
    // measured width of 100, the ink must end between 106 and 111.
    EXPECT_GE(lit.xMax(), 10 + measured - 4);

    std::size_t cached = r->cachedTextCount();
    EXPECT_EQ(1u, cached);
    // Drawing the same text at the same size again must reuse the cached entry: the count stays at
    // 1 and the pixels stay identical.
    r->Render(list, Color::Black());
    EXPECT_EQ(cached, r->cachedTextCount());
    std::optional<Image> again = r->ReadPixels();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(img->rgba, again->rgba);

    // A second renderer draws the same bytes: headless frames are reproducible.
    auto other = Make(200, 40);
    ASSERT_NE(nullptr, other);
    other->Render(list, Color::Black());
    std::optional<Image> third = other->ReadPixels();
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(img->rgba, third->rgba);
}

TEST_F(RendererTest, ServiceCapturesTheFrameItDrew) {
    GuiServiceSettings s;
    s.width = 320;
    s.height = 200;
    s.clearColor = Color(0, 0, 0.2f);
    Start(s);
    ASSERT_NE(nullptr, service->renderer());
    EXPECT_FALSE(service->Capture(File("early.png")));  // nothing drawn yet

    int clicks = 0;
    gui::GuiStyle panel;
    // 0.5 * 255 is 127.5, which the renderer rounds up to the 128 expected below.
    panel.normal.background = Color(0, 0.5f, 0);
    // The handler captures panel and clicks by reference and runs inside Frames, so both must live
    // until the last frame of the test.
    OnGui([&] {
        gui::Box(Rect(20, 20, 100, 60), "", &panel);
        if (gui::Button(Rect(150, 40, 120, 40), "Start")) ++clicks;
    });
    Frames(1);
    ASSERT_TRUE(service->Capture(File("menu.png")));
    std::optional<Image> img = ReadPng(File("menu.png"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(320, img->width);
    EXPECT_EQ(200, img->height);
    EXPECT_EQ(Opaque(0, 0, 51), img->At(5, 5));            // the clear colour
    EXPECT_EQ(Opaque(0, 128, 0), img->At(60, 50));         // inside the box
    // Reads the red channel and uses it for all three below, which holds as long as the skin's
    // button colour is a grey.
    const float g = service->context().defaultSkin().button->normal.background.r;
    const uint8_t b = static_cast<uint8_t>(std::lround(g * 255));
    EXPECT_EQ(Opaque(b, b, b), img->At(155, 45));          // the button's own colour
    // The search area is the button, 150 to 270 by 40 to 80, shrunk by 2 on each side, so that
    // pixels at its border are not taken for the caption.
    Rect label = LitArea(*img, Rect(152, 42, 116, 36), Opaque(b, b, b));
    EXPECT_GT(label.width, 20) << "the caption is drawn";
    // The button starts at 150 and is 120 wide, so its middle is at 210.
    EXPECT_NEAR(210, label.x + label.width / 2, 3) << "and centred";

    // Hovered, the button takes its hover colour.
    service->SetPointerPosition({155, 45});
    // The new pointer position shows in the picture after another frame has been drawn.
    Frames(1);
    ASSERT_TRUE(service->Capture(File("hover.png")));
    img = ReadPng(File("hover.png"));
    ASSERT_TRUE(img.has_value());
    const float h = service->context().defaultSkin().button->hover.background.r;
    const uint8_t hb = static_cast<uint8_t>(std::lround(h * 255));
    EXPECT_EQ(Opaque(hb, hb, hb), img->At(155, 45));
    // The pointer rested on the button without a press, so no click may be counted.
    EXPECT_EQ(0, clicks);
}

}  // namespace
