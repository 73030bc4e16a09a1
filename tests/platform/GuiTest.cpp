/*
 * Runs immediate-mode gui code in a headless engine and checks what controls return, where they
 * are laid out and what is drawn. A test starts the service, hands OnGui a callback, queues input
 * and steps frames. The callback runs several times a frame: a layout pass that measures, a pass
 * for each queued event, and a repaint. Values such as text, scroll offsets and window rectangles
 * live in the test's own variables, which the callback passes in and overwrites with the result.
 * Start must come before Queue or Click, which go through the service pointer it sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "tests/platform/GuiProbe.h"

using namespace platform;
using namespace platform::gui;
using platformtest::GuiFixture;

namespace {

class GuiTest : public GuiFixture {};

// A plain cell: 2 pixels of margin, no padding, no stretching.
GuiStyle Cell() {
    GuiStyle st("cell");
    st.margin = {2, 2, 2, 2};
    // Stretching is off so that a cell keeps the size asked for unless the call itself adds
    // ExpandWidth.
    st.stretchWidth = false;
    st.stretchHeight = false;
    return st;
}

TEST_F(GuiTest, NestedGroupsArePlacedAsMeasured) {
    Start(Headless(200, 100));
    GuiStyle cell = Cell();
    std::vector<Rect> rects;
    OnGui([&] {
        std::vector<Rect> r;
        layout::BeginHorizontal();
        r.push_back(layout::GetRect({30, 10}, cell));
        layout::BeginVertical();
        r.push_back(layout::GetRect({40, 10}, cell));
        r.push_back(layout::GetRect({20, 10}, cell, {LayoutOption::ExpandWidth(true)}));
        layout::EndVertical();
        layout::FlexibleSpace();
        // The flexible space takes up what is left of the row, so x is the screen's 200 less the
        // margin of 2 and the width of 25: 173.
        r.push_back(layout::GetRect({25, 15}, cell));
        layout::EndHorizontal();
        // The row is as tall as its column, 2 + 10 + 2 + 10 + 2 = 26, and this cell's own margin
        // puts it at y 28.
        r.push_back(layout::GetRect({0, 10}, cell, {LayoutOption::ExpandWidth(true)}));
        layout::Space(5);
        // The cell above ends at 38; its margin of 2, the space of 5 and this cell's margin of 2
        // give y 47. With a space between them the two margins don't overlap.
        r.push_back(layout::GetRect({50, 10}, cell, {LayoutOption::Width(60), LayoutOption::Height(12)}));
        // The layout pass is still measuring, so the rectangles are taken from the repaint, when
        // they are final.
        if (Ctx().isRepaint()) rects = r;
    });
    Frames(1);

    const std::vector<Rect> expected = {
        {2, 2, 30, 10},    // first in the row
        {36, 2, 40, 10},   // column: as wide as its widest cell
        {36, 14, 40, 10},  // stretches to the column's width; margins between rows overlap
        {173, 2, 25, 15},  // pushed to the right end by the flexible space
        {2, 28, 196, 10},  // expands over the screen width less its margins
        {2, 47, 60, 12},   // after the 5 pixel space; fixed size wins over content
    };
    EXPECT_EQ(expected, rects);
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
}

TEST_F(GuiTest, AreasAndWrappedTextLayOutInsideTheirRectangle) {
    Start(Headless(400, 300));
    GuiStyle text = Cell();
    text.wordWrap = true;
    text.fontSize = 10;  // fixed metrics: 5 pixels a character, 12.5 a line
    GuiStyle cell = Cell();
    Rect after;
    OnGui([&] {
        layout::BeginArea(Rect(100, 50, 64, 200));
        // The area's 64 less two margins of 2 leaves 60. "aaaa bbbb" takes 45 pixels, and with "
        // cccc" it would take 70, so the break falls before the last word.
        layout::Label("aaaa bbbb cccc", &text);  // 60 pixels of room: two lines
        Rect r = layout::GetRect({10, 10}, cell);
        layout::EndArea();
        if (Ctx().isRepaint()) after = r;
    });
    Frames(1);
    // Area-relative: below the 25 pixel label and the overlapping margins.
    EXPECT_EQ(Rect(2, 29, 10, 10), after);

    std::vector<std::pair<std::string, float>> lines;
    for (const auto& c : service->context().drawList().commands()) {
        if (c.kind == DrawKind::Text) lines.emplace_back(c.text, c.rect.y);
    }
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("aaaa bbbb", lines[0].first);
    EXPECT_EQ("cccc", lines[1].first);
    EXPECT_EQ(52.0f, lines[0].second);  // screen: the area's top plus the label's margin
    // Text commands come one per wrapped line, in screen coordinates. The second line would start
    // at 64.5 and is rounded to a whole pixel.
    EXPECT_EQ(std::round(52 + 12.5f), lines[1].second);
}

TEST_F(GuiTest, ButtonClickIsReportedOnceInTheReleasePass) {
    struct Case {
        const char* name;
        Vector2 down, up;
        bool enabled;
        int clicks;
    };
    const Case cases[] = {
        {"press and release on it", {20, 20}, {25, 25}, true, 1},
        {"released elsewhere", {20, 20}, {200, 200}, true, 0},
        {"pressed elsewhere", {200, 200}, {20, 20}, true, 0},
        {"disabled", {20, 20}, {20, 20}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh engine. The former case's probe holds references to that case's
        // counters, which are gone by now, so it must not be drawn again.
        TearDown();
        SetUp();
        Start();
        int clicks = 0;
        std::vector<EventType> clickPasses;
        OnGui([&] {
            Ctx().SetEnabled(c.enabled);
            if (Button(Rect(10, 10, 80, 30), "OK")) {
                ++clicks;
                clickPasses.push_back(Ctx().event().type);
            }
        });
        Queue(Event::MouseDown(c.down));
        Frames(1);
        if (c.enabled && Rect(10, 10, 80, 30).Contains(c.down)) {
            EXPECT_NE(0u, service->context().activeControl());  // held between frames
        }
        Queue(Event::MouseUp(c.up));
        // A second frame would expose a click that is reported again after the release.
        Frames(2);
        EXPECT_EQ(c.clicks, clicks);
        // The release ends the hold wherever it happens, even off the button.
        EXPECT_EQ(0u, service->context().activeControl());
        if (c.clicks) {
            EXPECT_EQ(std::vector<EventType>{EventType::Used}, clickPasses);  // the release, taken by the button
        }
    }
}

TEST_F(GuiTest, RepeatButtonReportsWhileHeld) {
    Start();
    std::vector<EventType> held;
    OnGui([&] {
        // The type is read before the control is called, because a control that takes the event
        // turns it into Used.
        EventType pass = Ctx().event().type;
        if (RepeatButton(Rect(0, 0, 50, 20), "+")) held.push_back(pass);
    });
    Queue(Event::MouseDown({5, 5}));
    Frames(2);
    Queue(Event::MouseUp({5, 5}));
    Frames(1);
    // The frame of the press reports twice, in the event pass and the repaint, and the next frame
    // once, in its repaint. Layout passes report nothing, nor does the frame of the release.
    EXPECT_EQ((std::vector<EventType>{EventType::MouseDown, EventType::Repaint, EventType::Repaint}), held);
}

TEST_F(GuiTest, ToggleFlipsOnEachClickAndMarksTheChange) {
    Start();
    bool on = false;
    int changes = 0;
    OnGui([&] {
        on = Toggle(Rect(10, 10, 100, 20), on, "Sound");
        if (Ctx().changed()) ++changes;
    });
    Click({15, 15});
    Frames(1);
    EXPECT_TRUE(on);
    Click({15, 15});
    Frames(1);
    EXPECT_FALSE(on);
    // An idle frame: were the change flag to linger, the count would go past the two clicks.
    Frames(1);
    EXPECT_EQ(2, changes);
}

TEST_F(GuiTest, TextFieldTakesTypingOnlyWhileFocused) {
    Start();
    std::string name = "ab";
    std::string other = "x";
    OnGui([&] {
        name = TextField(Rect(10, 10, 200, 24), name, 8);
        other = TextField(Rect(10, 50, 200, 24), other);
    });
    // Keys typed without a focus are dropped, not kept for the field that gets it later.
    Type(U"zz");
    Frames(1);
    EXPECT_EQ("ab", name) << "no field has focus yet";

    Click({150, 20});  // right of the text: the caret goes to the end
    Type(U"cé");
    Frames(1);
    EXPECT_EQ("abcé", name);

    // From "abcé": Backspace gives "abc", Home and RightArrow put the caret after the a, "-" gives
    // "a-bc", and Delete removes the b. The caret stays before the c, which is where the digits go
    // next.
    Key(Key::Backspace);
    Key(Key::Home);
    Key(Key::RightArrow);
    Type(U"-");
    Key(Key::Delete);
    Frames(1);
    EXPECT_EQ("a-c", name);

    // Three units are taken, so 1 to 5 fit and the other four digits are dropped; the c after the
    // caret is not pushed out.
    Type(U"123456789");  // the maximum is 8 UTF-16 units
    Frames(1);
    EXPECT_EQ("a-12345c", name);
    EXPECT_EQ("x", other);

    Click({20, 60});  // focus moves to the other field
    Type(U"y");
    Frames(1);
    EXPECT_EQ("a-12345c", name);
    EXPECT_EQ("xy", other);

    Click({300, 200});  // a press on nothing takes the focus away
    Type(U"q");
    Frames(1);
    EXPECT_EQ("xy", other);
    EXPECT_EQ(0u, service->context().keyboardControl());
}

TEST_F(GuiTest, TextAreaAndPasswordField) {
    Start();
    std::string notes = "one";
    std::string secret = "pw";
    OnGui([&] {
        notes = TextArea(Rect(10, 10, 200, 80), notes);
        secret = PasswordField(Rect(10, 100, 200, 24), secret, U'*', 4);
    });
    // The click lands right of "one", so the caret goes to its end. After the second line is
    // typed, UpArrow returns to the same column, 3, of the first line, where the "!" goes.
    Click({150, 15});
    Key(Key::Return);
    Type(U"two");
    Key(Key::UpArrow);
    Type(U"!");
    Frames(1);
    EXPECT_EQ("one!\ntwo", notes);

    Click({150, 110});
    Type(U"xyz");  // one more than the maximum
    Frames(1);
    EXPECT_EQ("pwxy", secret);
    bool masked = false;
    // The draw list is what reaches the screen, so the mask is checked there: four characters in
    // the value, four stars in the text.
    for (const auto& c : service->context().drawList().commands()) {
        if (c.kind == DrawKind::Text) {
            EXPECT_EQ(std::string::npos, c.text.find("pw")) << "the password itself is never drawn";
            masked = masked || c.text == "****";
        }
    }
    EXPECT_TRUE(masked);
}

TEST_F(GuiTest, ControlIdsAreStableAndScopedByTheIdStack) {
    Start();
    std::vector<std::vector<uint32_t>> perPass;
    bool skipFirst = false;
    OnGui([&] {
        Context& c = Ctx();
        std::vector<uint32_t> ids;
        if (skipFirst) c.GetControlId("Button");  // shifts everything outside a scope
        ids.push_back(c.GetControlId("Button"));
        ids.push_back(c.GetControlId("Button"));
        ids.push_back(c.GetControlId("Toggle"));
        c.PushId("inventory");
        ids.push_back(c.GetControlId("Button"));
        c.PushId(3);
        ids.push_back(c.GetControlId("Button"));
        c.PopId();
        c.PopId();
        c.PushId("equipment");
        ids.push_back(c.GetControlId("Button"));
        c.PopId();
        perPass.push_back(ids);
    });
    // The key adds an event pass, so that ids are compared over layout, event and repaint passes
    // alike.
    Queue(Event::KeyDown('a', U'a'));
    Frames(2);

    ASSERT_EQ(5u, perPass.size());  // layout, key, repaint; layout, repaint
    for (const auto& ids : perPass) EXPECT_EQ(perPass.front(), ids);
    std::set<uint32_t> distinct(perPass.front().begin(), perPass.front().end());
    EXPECT_EQ(perPass.front().size(), distinct.size());
    // 0 is what activeControl and keyboardControl give when no control holds them, so it can't
    // serve as an id.
    EXPECT_EQ(0u, distinct.count(0));

    // Outside a scope an id depends on what came before; inside one it does not.
    std::vector<uint32_t> first = perPass.front();
    skipFirst = true;
    perPass.clear();
    Frames(1);
    ASSERT_FALSE(perPass.empty());
    const std::vector<uint32_t>& shifted = perPass.front();
    EXPECT_NE(first[0], shifted[0]);
    // The first three ids were asked for outside a scope; the last three come from inventory, its
    // inner scope 3, and equipment, and must not move.
    EXPECT_EQ(std::vector<uint32_t>(first.begin() + 3, first.end()),
              std::vector<uint32_t>(shifted.begin() + 3, shifted.end()));
}

TEST_F(GuiTest, WindowMovesWhereItIsDragged) {
    Start();
    Rect win(50, 40, 120, 80);
    int pressed = 0;
    OnGui([&] {
        win = Window(1, win, [&](int) {
            if (Button(Rect(10, 30, 60, 20), "Go")) ++pressed;  // window-relative
            // Called after the button, so the button sees a press first and the window drags only
            // on what is left over.
            DragWindow();
        }, "Stats");
    });
    Click({65, 75});  // on the button: taken by it, so the window stays
    Frames(1);
    EXPECT_EQ(1, pressed);
    EXPECT_EQ(Rect(50, 40, 120, 80), win);

    // Window-relative this press is at (10, 5), above the button. The two drags add up to (40,
    // 40), which takes the window from (50, 40) to (90, 80).
    Queue(Event::MouseDown({60, 45}));
    Queue(Event::MouseDrag({90, 65}, {30, 20}));
    Queue(Event::MouseDrag({100, 85}, {10, 20}));
    Queue(Event::MouseUp({100, 85}));
    Frames(1);
    EXPECT_EQ(Rect(90, 80, 120, 80), win);
    Frames(1);
    EXPECT_EQ(Rect(90, 80, 120, 80), win) << "it stays where it was dropped";
}

TEST_F(GuiTest, LaidOutWindowGrowsToItsContents) {
    Start();
    GuiStyle cell = Cell();
    Rect win(10, 10, 50, 20), inner;
    OnGui([&] {
        win = layout::Window(2, win, [&](int) {
            Rect r = layout::GetRect({100, 40}, cell);
            if (Ctx().isRepaint()) inner = r;
        }, "Inventory");
    });
    Frames(1);
    const RectOffset pad = service->context().defaultSkin().window->padding;
    EXPECT_EQ(Rect(pad.left + 2, pad.top + 2, 100, 40), inner);
    // The contents need 100 + 2 + 2 by 40 + 2 + 2 with the cell's margins, plus the window's
    // padding. The position stays as passed in. Padding is read from the skin, so the check holds
    // if the skin changes.
    EXPECT_EQ(Rect(10, 10, 104 + pad.horizontal(), 44 + pad.vertical()), win);
}

TEST_F(GuiTest, SlidersFollowThePointerWithinTheirRange) {
    Start();
    float volume = 2, pitch = 0;
    OnGui([&] {
        volume = HorizontalSlider(Rect(0, 0, 112, 12), volume, 0, 10);
        pitch = VerticalSlider(Rect(200, 0, 12, 112), pitch, 1, -1);  // reversed range: top is 1
    });
    Frames(1);
    EXPECT_EQ(2.0f, volume);
    // The thumb is 12 wide, so the centre travels from 6 to 106.
    Queue(Event::MouseDown({56, 6}));
    // A press on the track moves the thumb there: (56 - 6) / 100 of the range 0 to 10 is 5.
    Frames(1);
    EXPECT_FLOAT_EQ(5, volume);
    // The slider keeps following a held pointer outside its rectangle, and the value stops at the
    // end of the range.
    Queue(Event::MouseDrag({500, 6}, {444, 0}));
    Queue(Event::MouseUp({500, 6}));
    Frames(1);
    EXPECT_FLOAT_EQ(10, volume);

    // The centre at 106 is the far end of the travel, which in the reversed range is -1.
    Queue(Event::MouseDown({206, 106}));
    Queue(Event::MouseUp({206, 106}));
    Frames(1);
    EXPECT_FLOAT_EQ(-1, pitch);
}

TEST_F(GuiTest, ScrollViewClipsAndScrollsItsContent) {
    Start();
    Vector2 scroll;
    std::vector<int> clicked;
    OnGui([&] {
        scroll = BeginScrollView(Rect(0, 0, 100, 100), scroll, Rect(0, 0, 80, 400));
        for (int i = 0; i < 10; ++i) {
            if (Button(Rect(0, static_cast<float>(i) * 40, 80, 40), "Item")) clicked.push_back(i);
        }
        EndScrollView();
    });
    Click({10, 150});  // below the view: item 3 lies there but is clipped away
    Frames(1);
    EXPECT_TRUE(clicked.empty());

    Queue(Event::ScrollWheel({50, 50}, {0, 3}));
    Frames(1);
    // Three wheel units scroll 60 pixels, 20 for each.
    EXPECT_EQ(Vector2(0, 60), scroll);
    Click({10, 50});  // content y 110: item 2
    Frames(1);
    EXPECT_EQ(std::vector<int>{2}, clicked);

    Queue(Event::ScrollWheel({50, 50}, {0, 1000}));
    Frames(1);
    // The content is 400 high and the view 100, so the offset can't exceed 300.
    EXPECT_EQ(Vector2(0, 300), scroll) << "no further than the content's end";
}

TEST_F(GuiTest, GroupsAndTheMatrixMoveWhereControlsReact) {
    Start();
    int inGroup = 0, scaled = 0;
    OnGui([&] {
        BeginGroup(Rect(100, 100, 50, 50));
        if (Button(Rect(10, 10, 100, 20), "Wide")) ++inGroup;  // cut by the group at x 150
        EndGroup();
        Ctx().SetMatrix(GuiMatrix::TRS({0, 200}, {2, 2}));
        if (Button(Rect(10, 10, 20, 10), "Big")) ++scaled;  // on screen: 20..60, 220..240
        Ctx().SetMatrix(GuiMatrix::Identity());
    });
    // On screen the wide button spans x 110 to 210, but the group ends at 150, so 160 misses it
    // and 115 hits.
    Click({160, 115});
    Click({115, 115});
    Click({25, 215});  // where the unscaled button would be
    Click({55, 235});
    Frames(1);
    EXPECT_EQ(1, inGroup);
    EXPECT_EQ(1, scaled);

    const DrawList& dl = service->context().drawList();
    bool sawScaled = false;
    for (const auto& c : dl.commands()) {
        if (c.kind == DrawKind::FillRect && c.rect == Rect(20, 220, 40, 20)) sawScaled = true;
        // x 110 picks out the wide button's background. Its rectangle isn't cut down; the group's
        // bounds travel with the command as its clip.
        if (c.kind == DrawKind::FillRect && c.rect.x == 110) {
            ASSERT_TRUE(c.clipped);
            EXPECT_EQ(Rect(100, 100, 50, 50), c.clip);
        }
    }
    EXPECT_TRUE(sawScaled);
}

TEST_F(GuiTest, GlobalStateTintsAndResetsEachPass) {
    Start();
    std::vector<Color> fills;
    std::string tip;
    GuiStyle plain;
    plain.normal.background = Color(1, 1, 1, 1);
    OnGui([&] {
        Button(Rect(300, 0, 50, 20), GuiContent("?", TextureHandle(), "Help"));
        // Read after the button, since it is the control under the pointer that supplies the
        // tooltip during the pass.
        if (Ctx().isRepaint()) tip = Ctx().tooltip();
        EXPECT_EQ(Color::White(), Ctx().color()) << "every pass starts from the defaults";
        EXPECT_TRUE(Ctx().enabled());
        // Left set on purpose when the callback ends; the checks above then show, in the next
        // pass, that nothing carries over.
        Ctx().SetBackgroundColor(Color(1, 0, 0, 1));
        Ctx().SetColor(Color(1, 1, 1, 0.5f));
        Box(Rect(0, 0, 10, 10), "", &plain);
        Ctx().SetEnabled(false);
        Box(Rect(0, 20, 10, 10), "", &plain);
    });
    Frames(1);
    EXPECT_EQ("", tip);
    service->SetPointerPosition({310, 10});
    Frames(1);
    EXPECT_EQ("Help", tip) << "the tooltip of the control under the pointer";
    for (const auto& c : service->context().drawList().commands()) {
        if (c.kind == DrawKind::FillRect && c.rect.x < 300) fills.push_back(c.color);
    }
    // White background times red, with the alpha of 0.5 from SetColor, gives the first fill. Being
    // disabled halves the alpha again, to 0.25. The x filter leaves out the help button at 300.
    EXPECT_EQ((std::vector<Color>{Color(1, 0, 0, 0.5f), Color(1, 0, 0, 0.25f)}), fills);
}

TEST_F(GuiTest, SelectionGridPicksTheReleasedCell) {
    Start();
    int pick = 0;
    const std::vector<GuiContent> cells = {"A", "B", "C", "D", "E"};
    OnGui([&] { pick = SelectionGrid(Rect(0, 0, 300, 60), pick, cells, 3); });
    // Five cells in three columns make two rows, each cell 100 by 30. This point is column 2 of
    // row 1, index 5, past the last cell; x 150 gives 3 + 1 = 4.
    Click({250, 45});  // row 2 is D, E: x 250 is past E
    Frames(1);
    EXPECT_EQ(0, pick);
    Click({150, 45});
    Frames(1);
    EXPECT_EQ(4, pick);
    Queue(Event::MouseDown({10, 10}));
    Queue(Event::MouseUp({150, 10}));  // released on another cell: no pick
    Frames(1);
    EXPECT_EQ(4, pick);
}

TEST_F(GuiTest, PassesThatDisagreeWithTheLayoutAreReportedOnce) {
    Start();
    bool extra = false;
    OnGui([&] {
        if (layout::Button("Open")) extra = true;
        if (extra) layout::Label("Opened");  // appears mid-frame, after the layout pass
        layout::BeginVertical();             // never ended
    });
    Click({20, 10});
    Frames(1);
    EXPECT_TRUE(extra);
    // The label is unmeasured in both the release pass and the repaint, and the group stays open
    // in every pass, yet each problem is logged once in the frame.
    EXPECT_EQ(2u, log->Count(LogLevel::Error));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "GUI layout: a pass called a different kind of control than the layout pass measured. "
                              "Every pass of a frame must call the same controls."));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "GUI: a pass ended with an id scope, group or layout group still open."));
    log->Clear();
    Frames(1);  // the next frame measures the label too
    // extra is still true, so the layout pass now includes the label and the passes agree.
    EXPECT_EQ(1u, log->Count(LogLevel::Error));  // only the open group
}

TEST_F(GuiTest, ControlsOutsideAPassDoNothing) {
    Start();
    // The service exists but no frame is running, so there is no current context. Controls hand
    // back the value they were given, and the layout calls log no error.
    EXPECT_FALSE(Button(Rect(0, 0, 10, 10), "x"));
    EXPECT_EQ("ab", TextField(Rect(0, 0, 10, 10), "abc", 2));  // cut to the maximum, nothing else
    EXPECT_EQ(3.0f, HorizontalSlider(Rect(0, 0, 10, 10), 3, 0, 10));
    layout::BeginHorizontal();
    layout::EndHorizontal();
    EXPECT_EQ(nullptr, Context::Current());
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
}

}  // namespace
