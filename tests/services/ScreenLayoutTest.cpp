// Screens and their elements: the layout rule for every anchor and scale
// mode, draw order, instancing, element lookup, label drawing, and screens
// read from content files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "platform/content/Content.h"
#include "services/CustomScreensAsset.h"
#include "services/ImmUIImage.h"
#include "services/LoadScreensAsset.h"
#include "tests/services/ScreenTestUtil.h"

namespace servicestest {
namespace {

using platform::LogLevel;
using platform::Rect;

// Fixture for tests that need the gui service but no running world: elements and screens are built
// in code and asked for their frames, order or draw commands directly. Rendering is off, so the
// draw tests read the recorded command list instead of pixels.
class ScreenLayoutTest : public ScreenFixture {
protected:
    // The base set-up has to run first because the service is added to the engine it leaves
    // behind. The pointer in gui refers to the service that the engine returns by reference.
    void SetUp() override {
        ScreenFixture::SetUp();
        platform::GuiServiceSettings gs;
        gs.render = false;
        gs.fixedTextMetrics = true;
        gui = &engine->AddService<platform::GuiService>(gs);
    }
};

// One row of the layout table. Scaling sets the size before the anchor places it: 200 x 100 with
// ScaleToFit on 1023 x 767 becomes 1023 x 511.5, and MiddleCenter then gives y = 383 - 255.75 =
// 127.25. The inputs are whole numbers, but the expected frame can hold fractions.
struct LayoutCase {
    int screenW, screenH;
    UIAnchor anchor;
    UIScale scale;
    int x, y, w, h;  // authored offsets and size
    Rect expected;
};

// Hand-computed: Center adds (W / 2 in whole pixels) - width / 2, Middle the
// same with H; Right adds W - width, Lower H - height. On 1023 x 767 the
// halves are 511 and 383; on the portrait 720 x 1280 they are 360 and 640.
const LayoutCase kLayout[] = {
    // Every anchor, no scaling, offsets (10, -20), 100 x 50.
    {1023, 767, UIAnchor::UpperLeft, UIScale::None, 10, -20, 100, 50, {10, -20, 100, 50}},
    {1023, 767, UIAnchor::UpperCenter, UIScale::None, 10, -20, 100, 50, {471, -20, 100, 50}},
    {1023, 767, UIAnchor::UpperRight, UIScale::None, 10, -20, 100, 50, {933, -20, 100, 50}},
    {1023, 767, UIAnchor::MiddleLeft, UIScale::None, 10, -20, 100, 50, {10, 338, 100, 50}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::None, 10, -20, 100, 50, {471, 338, 100, 50}},
    {1023, 767, UIAnchor::MiddleRight, UIScale::None, 10, -20, 100, 50, {933, 338, 100, 50}},
    {1023, 767, UIAnchor::LowerLeft, UIScale::None, 10, -20, 100, 50, {10, 697, 100, 50}},
    {1023, 767, UIAnchor::LowerCenter, UIScale::None, 10, -20, 100, 50, {471, 697, 100, 50}},
    {1023, 767, UIAnchor::LowerRight, UIScale::None, 10, -20, 100, 50, {933, 697, 100, 50}},
    {720, 1280, UIAnchor::UpperLeft, UIScale::None, 10, -20, 100, 50, {10, -20, 100, 50}},
    {720, 1280, UIAnchor::UpperCenter, UIScale::None, 10, -20, 100, 50, {320, -20, 100, 50}},
    {720, 1280, UIAnchor::UpperRight, UIScale::None, 10, -20, 100, 50, {630, -20, 100, 50}},
    {720, 1280, UIAnchor::MiddleLeft, UIScale::None, 10, -20, 100, 50, {10, 595, 100, 50}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::None, 10, -20, 100, 50, {320, 595, 100, 50}},
    {720, 1280, UIAnchor::MiddleRight, UIScale::None, 10, -20, 100, 50, {630, 595, 100, 50}},
    {720, 1280, UIAnchor::LowerLeft, UIScale::None, 10, -20, 100, 50, {10, 1210, 100, 50}},
    {720, 1280, UIAnchor::LowerCenter, UIScale::None, 10, -20, 100, 50, {320, 1210, 100, 50}},
    {720, 1280, UIAnchor::LowerRight, UIScale::None, 10, -20, 100, 50, {630, 1210, 100, 50}},
    // Every scale mode, centred, on a wide element (aspect 2, wider than both screens).
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleAndCrop, 0, 0, 200, 100, {-256, -0.5f, 1534, 767}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleToFit, 0, 0, 200, 100, {-0.5f, 127.25f, 1023, 511.5f}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::StretchBoth, 0, 0, 200, 100, {-0.5f, -0.5f, 1023, 767}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::StretchWidth, 0, 0, 200, 100, {-0.5f, 333, 1023, 100}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::StretchHeight, 0, 0, 200, 100, {411, -0.5f, 200, 767}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::ScaleAndCrop, 0, 0, 200, 100, {-920, 0, 2560, 1280}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::ScaleToFit, 0, 0, 200, 100, {0, 460, 720, 360}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::StretchBoth, 0, 0, 200, 100, {0, 0, 720, 1280}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::StretchWidth, 0, 0, 200, 100, {0, 590, 720, 100}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::StretchHeight, 0, 0, 200, 100, {260, 0, 200, 1280}},
    // A tall element (aspect 0.5, narrower than both screens) takes the other branch.
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleAndCrop, 0, 0, 100, 200, {-0.5f, -640, 1023, 2046}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleToFit, 0, 0, 100, 200, {319.25f, -0.5f, 383.5f, 767}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::ScaleAndCrop, 0, 0, 100, 200, {0, -80, 720, 1440}},
    {720, 1280, UIAnchor::MiddleCenter, UIScale::ScaleToFit, 0, 0, 100, 200, {40, 0, 640, 1280}},
    // Without area there is no aspect to keep: the size stays, nothing divides by zero.
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleToFit, 0, 0, 100, 0, {461, 383, 100, 0}},
    {1023, 767, UIAnchor::MiddleCenter, UIScale::ScaleAndCrop, 0, 0, 100, 0, {461, 383, 100, 0}},
    {720, 1280, UIAnchor::LowerRight, UIScale::ScaleAndCrop, 0, 0, 0, 0, {720, 1280, 0, 0}},
    {720, 1280, UIAnchor::UpperLeft, UIScale::StretchBoth, 0, 0, 0, 0, {0, 0, 720, 1280}},
};

TEST_F(ScreenLayoutTest, EveryAnchorAndScaleModeAtTwoResolutions) {
    for (const LayoutCase& c : kLayout) {
        // GetElementFrame is static and takes no screen size, so the size must be set before each
        // call. A row evaluated under the previous row's size would be measured against the wrong
        // edges.
        gui->SetScreenSize(c.screenW, c.screenH);
        Rect r = GUIScreen::GetElementFrame(c.anchor, c.scale, c.x, c.y, c.w, c.h);
        // The trace stays active to the end of the loop body, so a failed check below names its
        // row. The size is part of it because some rows differ in nothing else, such as the wide
        // and tall elements under ScaleToFit.
        SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " anchor " << static_cast<int>(c.anchor)
                                          << " scale " << static_cast<int>(c.scale) << " size " << c.w << "x" << c.h);
        // The table holds quarter and half pixels, such as 127.25 and 319.25. The tolerance
        // absorbs float error yet still catches a frame that was rounded to whole pixels.
        EXPECT_NEAR(c.expected.x, r.x, 1e-3);
        EXPECT_NEAR(c.expected.y, r.y, 1e-3);
        EXPECT_NEAR(c.expected.width, r.width, 1e-3);
        EXPECT_NEAR(c.expected.height, r.height, 1e-3);
    }
    // The element form reads the same six values.
    gui->SetScreenSize(800, 600);
    // With negative offsets a LowerRight element moves inwards from the corner: x = 800 - 100 - 10
    // = 690 and y = 600 - 50 - 10 = 540.
    auto e = Element<ImmUIBox>("b", UIAnchor::LowerRight, -10, -10, 100, 50);
    EXPECT_EQ(Rect(690, 540, 100, 50), GUIScreen::GetElementFrame(*e));
}

TEST_F(ScreenLayoutTest, EqualDepthsKeepAuthoredOrderAndLowerDepthsDrawLast) {
    auto def = Screen("S");
    auto a = Element<ImmUILabel>("A", UIAnchor::UpperLeft, 0, 0, 10, 10);
    auto b = Element<ImmUILabel>("B", UIAnchor::UpperLeft, 0, 0, 10, 10);
    auto c = Element<ImmUILabel>("C", UIAnchor::UpperLeft, 0, 0, 10, 10);
    auto d = Element<ImmUIBox>("D", UIAnchor::UpperLeft, 0, 0, 10, 10);
    // The depths cut across the two lists: A and D share 5 although one is a label and the other a
    // box, while B and C share 1 within the label list. This covers ties inside one list as well
    // as ties between lists.
    a->zdepth = 5;
    d->zdepth = 5;
    b->zdepth = 1;
    c->zdepth = 1;
    def->labelEles = {a, b, c};
    def->boxEles = {d};
    auto s = GUIScreen::CreateInstance(*def);
    s->Init();
    std::vector<std::string> order;
    for (const auto& e : s->uiElements()) order.push_back(e->name);
    // Higher depths come first, so the elements at depth 1 end up on top. Among equals the label
    // list goes before the box list, which puts A ahead of D, and B stays ahead of C as authored.
    // A sort that did not keep the order of equals could swap either pair.
    EXPECT_EQ((std::vector<std::string>{"A", "D", "B", "C"}), order);
}

TEST_F(ScreenLayoutTest, InstancesOwnTheirElements) {
    auto def = Screen("Menu", 7);
    auto label = Element<ImmUILabel>("Title", UIAnchor::UpperCenter, 0, 5, 200, 30);
    label->text = "Hello";
    label->id = 3;
    // Set on the definition so that the check on the copy means something: the flag belongs to the
    // authored element and must come out false in the instance.
    label->langEdTouched = true;
    auto toggle = Element<ImmUIToggle>("Music", UIAnchor::MiddleCenter, 0, 0, 100, 20);
    toggle->initState = true;
    def->labelEles = {label};
    def->toggleEles = {toggle};

    auto s = GUIScreen::CreateInstance(*def);
    ASSERT_EQ(2u, s->uiElements().size());
    // The lookup by id returns the base type. The cast gives null if the id is not found or if the
    // copy lost its label class, so the assertion below covers both before the pointer is used.
    auto copy = std::dynamic_pointer_cast<ImmUILabel>(s->GetElement(3));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(label.get(), copy.get());
    EXPECT_EQ("Title", copy->name);
    EXPECT_EQ(UIAnchor::UpperCenter, copy->anchor);
    EXPECT_EQ(200, copy->width);
    EXPECT_FALSE(copy->langEdTouched);
    // Authored values are copied, but what belongs to a live screen starts empty: no style, no
    // event handler and a default frame.
    EXPECT_EQ(nullptr, copy->style);
    EXPECT_FALSE(static_cast<bool>(copy->onEvent));
    EXPECT_EQ(Rect(), copy->frame);

    // The copy is changed once directly and once through the screen. The definition must show
    // neither change, or a second instance made from it would start with the first one's state.
    copy->SetText("Changed");
    s->SetElementVisible("Title", false);
    EXPECT_EQ("Hello", label->text);
    EXPECT_TRUE(label->visible);

    // The toggle's current state is taken from initState, so it is read after Init.
    s->Init();
    EXPECT_TRUE(std::dynamic_pointer_cast<ImmUIToggle>(s->GetElement("Music"))->state);
}

TEST_F(ScreenLayoutTest, ElementLookupMessages) {
    auto def = Screen("Menu");
    def->boxEles = {Element<ImmUIBox>("Panel", UIAnchor::UpperLeft, 0, 0, 10, 10)};
    auto s = GUIScreen::CreateInstance(*def);
    // Clearing the log drops whatever the set-up wrote, which lets the check below count entries
    // instead of searching for one message.
    log->Clear();
    // An id of -1 finds nothing and is silent, while an empty name is treated as a failed lookup
    // and reported. The empty brackets in the message are that name.
    EXPECT_EQ(nullptr, s->GetElement(-1));
    EXPECT_EQ(0u, log->Entries().size());
    EXPECT_EQ(nullptr, s->GetElement(""));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[GUIScreen] Error: The Element [] was not found on the Screen [Menu]"));
    // Changing an element by name reports a missing one with the same message as GetElement, and
    // the call returns normally.
    s->SetElementEnabled("Nope", false);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[GUIScreen] Error: The Element [Nope] was not found on the Screen [Menu]"));
}

TEST_F(ScreenLayoutTest, LabelDrawsShadowOutlineAndTextAndRestoresItsColour) {
    auto label = Element<ImmUILabel>("L", UIAnchor::UpperLeft, 20, 20, 100, 30);
    label->text = "Hi";
    label->showShadow = true;
    label->showOutline = true;
    label->shadowColor = platform::Color(1, 0, 0);
    label->outlineColor = platform::Color(0, 1, 0);
    auto& ctx = gui->context();
    // This gives the label its style, so it must come before the text colour is read through that
    // pointer and before the label draws.
    label->InitGUICache(ctx.defaultSkin());
    const platform::Color before = label->style->normal.textColor;

    platform::gui::Event repaint;
    repaint.type = platform::gui::EventType::Repaint;
    // Draw records its commands into the current pass, so it has to run between BeginPass and
    // EndPass. The list is read once the pass has ended.
    ctx.BeginPass(repaint);
    label->Draw();
    ctx.EndPass();

    // Keeping just the text commands makes the indices below independent of any other kind of
    // command in the pass.
    std::vector<platform::DrawCommand> texts;
    for (const auto& cmd : ctx.drawList().commands()) {
        if (cmd.kind == platform::DrawKind::Text) texts.push_back(cmd);
    }
    // One shadow, four outline copies and the text itself make six. The check is an assertion
    // because the lines below index up to 5.
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ(platform::Color(1, 0, 0), texts[0].color);  // the shadow first
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(platform::Color(0, 1, 0), texts[static_cast<std::size_t>(i)].color);
    EXPECT_EQ(before, texts[5].color);
    EXPECT_EQ(texts[5].rect.x + 1, texts[0].rect.x);       // shadow offset (1, 1)
    EXPECT_EQ(texts[5].rect.x - 2, texts[1].rect.x);       // outline thickness 2
    // Drawing uses other text colours for the shadow and outline, and the style must come back
    // unchanged. A style can be the skin's own object, as the box in the style test shows, so a
    // leftover colour could spread to other elements.
    EXPECT_EQ(before, label->style->normal.textColor);
}

// Labels and toggles keep what they show between passes: a text changed
// between two passes, through the field or through SetText, must be the one
// drawn in the next.
TEST_F(ScreenLayoutTest, ATextChangedBetweenPassesIsTheOneDrawn) {
    auto label = Element<ImmUILabel>("L", UIAnchor::UpperLeft, 0, 0, 600, 30);
    auto toggle = Element<ImmUIToggle>("T", UIAnchor::UpperLeft, 0, 40, 600, 30);
    auto& ctx = gui->context();
    label->InitGUICache(ctx.defaultSkin());
    toggle->InitGUICache(ctx.defaultSkin());
    // Runs one repaint pass over both elements and returns the drawn captions in draw order. It
    // captures by reference, so each call sees the texts as they are at that moment. Each expected
    // list holds one pass alone, so commands from an earlier pass must not remain in the list.
    auto drawnTexts = [&] {
        platform::gui::Event repaint;
        repaint.type = platform::gui::EventType::Repaint;
        ctx.BeginPass(repaint);
        label->Draw();
        toggle->Draw();
        ctx.EndPass();
        std::vector<std::string> texts;
        for (const auto& cmd : ctx.drawList().commands()) {
            if (cmd.kind == platform::DrawKind::Text) texts.push_back(cmd.text);
        }
        return texts;
    };
    label->text = "A rather long first caption";
    toggle->label = "Music on";
    EXPECT_EQ((std::vector<std::string>{"A rather long first caption", "Music on"}), drawnTexts());
    // The label is changed through its field, which gives it no call in which to drop what it
    // kept, and the toggle through SetText. Both routes must reach the next pass.
    label->text = "Another long caption, second";
    toggle->SetText("Music off");
    EXPECT_EQ((std::vector<std::string>{"Another long caption, second", "Music off"}), drawnTexts());
    // An empty text produces no text command at all, rather than one with an empty string, so the
    // toggle's caption is the sole entry.
    label->SetText("");
    EXPECT_EQ((std::vector<std::string>{"Music off"}), drawnTexts());
}

TEST_F(ScreenLayoutTest, StyleNamesMissingFromTheSkinGiveADefaultStyle) {
    auto& skin = gui->context().defaultSkin();
    auto box = Element<ImmUIBox>("B", UIAnchor::UpperLeft, 0, 0, 10, 10);
    // With no style name set, the box takes the skin's own box style, and the pointers are equal.
    // This is the starting point that the unknown name has to replace.
    box->InitGUICache(skin);
    EXPECT_EQ(skin.box, box->style);
    // An unknown name neither leaves the pointer null nor keeps the former style: the box gets a
    // separate style with a clear background. The requested name is kept in styleName even though
    // the skin has no such entry.
    box->SetStyle(&skin, "no such style");
    ASSERT_NE(nullptr, box->style);
    EXPECT_NE(skin.box, box->style);
    EXPECT_EQ("no such style", box->styleName);
    EXPECT_EQ(platform::Color::Clear(), box->style->normal.background);
}

// Each element kind with the number content stores for it and the screen
// list that holds it: an element added goes to its kind's list, a copy keeps
// its class, and removing takes it out of both lists.
TEST_F(ScreenLayoutTest, EveryElementKindKeepsItsNumberListAndClass) {
    // One row for each element kind. The name serves as the enum member's name, the element's name
    // and the lookup key. listSize takes the screen as a parameter, so the same function measures
    // both the definition and its instance.
    struct Kind {
        std::shared_ptr<ImmUIElement> element;
        const char* name;
        int32_t number;
        std::function<std::size_t(const GUIScreen&)> listSize;
    };
    const std::vector<Kind> kinds = {
        {std::make_shared<ImmUILabel>(), "Label", 1, [](const GUIScreen& s) { return s.labelEles.size(); }},
        {std::make_shared<ImmUIImage>(), "Image", 2, [](const GUIScreen& s) { return s.imageEles.size(); }},
        {std::make_shared<ImmUIButton>(), "Button", 4, [](const GUIScreen& s) { return s.buttonEles.size(); }},
        {std::make_shared<ImmUIEdit>(), "Edit", 5, [](const GUIScreen& s) { return s.editEles.size(); }},
        {std::make_shared<ImmUIToggle>(), "Toggle", 6, [](const GUIScreen& s) { return s.toggleEles.size(); }},
        {std::make_shared<ImmUIBox>(), "Box", 7, [](const GUIScreen& s) { return s.boxEles.size(); }},
    };
    // The names and numbers come from the registered enum, so the loop checks that the pair is
    // known there as well as that the element carries the number. A renumbered member would make
    // stored content mean another kind.
    const auto& members = platform::TypeOf<UIElementType>().enumMembers;
    auto def = Screen("S");
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(static_cast<int32_t>(k.element->type), k.number);
        EXPECT_TRUE(std::any_of(members.begin(), members.end(), [&](const platform::EnumMember& m) {
            return m.name == k.name && m.value == k.number;
        }));
        // The name must be set before the instance is made, since the copies are looked up by it
        // in the second loop.
        k.element->name = k.name;
        def->AddElement(k.element);
        EXPECT_EQ(k.listSize(*def), 1u);
    }
    auto s = GUIScreen::CreateInstance(*def);
    ASSERT_EQ(s->uiElements().size(), kinds.size());
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto copy = s->GetElement(k.name);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, k.element);
        // Comparing the addresses of the type descriptions shows that the copy is of the same
        // registered class, not a base element with the same fields.
        EXPECT_EQ(&copy->GetType(), &k.element->GetType());
        EXPECT_EQ(k.listSize(*s), 1u);
        // The screen is given a raw pointer, while the shared pointer in copy keeps the element
        // alive throughout the removal. The list of its kind is checked here and the common list
        // after the loop.
        s->RemoveElement(copy.get());
        EXPECT_EQ(k.listSize(*s), 0u);
    }
    EXPECT_TRUE(s->uiElements().empty());
}

// Screens as content: the assets listed in the manifest, read by their
// registered fields; a bad file or field is reported with its path.
class ScreenContentTest : public ScreenFixture {
protected:
    // Creates the content folder with its screens subfolder before a test writes files, because
    // opening an output file does not create missing folders.
    void SetUp() override {
        ScreenFixture::SetUp();
        dir = std::filesystem::path(tmp.path()) / "content";
        std::filesystem::create_directories(dir / "screens");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it. The path is relative to the content folder.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    TempDir tmp;
    std::filesystem::path dir;
};

TEST_F(ScreenContentTest, ScreenAssetsLoadThroughTheManifestAndReportBadFiles) {
    // The manifest names three files, and each has a different fate: the first is readable with
    // two bad fields, the second is cut off in the middle of its JSON, and the third is not
    // written at all.
    Write("content.json", R"({"assets": ["screens/custom.json", "screens/load.json", "screens/missing.json"]})");
    Write("screens/custom.json", R"({
      "type": "nyxGame.CustomScreensAsset", "name": "CustomScreens",
      "fields": {"nextScreenId": 2, "screens": [
        {"id": 1, "name": "MainMenu", "doClearBack": false, "backgroundColor": [0.5, 0.25, 0, 1],
         "labelEles": [{"id": 0, "name": "Title", "anchor": "UpperCenter", "offsetY": 40, "width": 300,
                        "height": 40, "text": "Murkhall", "showShadow": true}],
         "buttonEles": [{"id": 1, "name": "Start", "width": "wide", "height": 40, "label": "Start",
                         "eventName": "OnStart", "eventParam1": "new", "zdepth": 2}],
         "toggleEles": [{"$type": "nyxGame.ImmUIButton", "name": "Wrong"}]}]}})");
    Write("screens/load.json", R"({"type": "nyxGame.LoadScreensAsset", "fields": {"screens": [ )");

    StartWorld();
    auto& content = engine->AddService<platform::Content>(*engine);
    std::string error;
    // Opening succeeds even though files and fields are bad; those problems are collected in
    // errors(). The string passed in is printed if opening itself fails.
    ASSERT_TRUE(content.Open(dir.string(), error)) << error;

    // The asset is found by the name stored inside the file, CustomScreens, and not by the file
    // name custom.json.
    auto* custom = engine->FindAsset<CustomScreensAsset>("CustomScreens");
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(2, custom->nextScreenId);
    ASSERT_EQ(1u, custom->screens.size());
    const GUIScreen& menu = *custom->screens[0];
    EXPECT_EQ("MainMenu", menu.name);
    EXPECT_FALSE(menu.doClearBack);
    EXPECT_EQ(platform::Color(0.5f, 0.25f, 0, 1), menu.backgroundColor);
    ASSERT_EQ(1u, menu.labelEles.size());
    EXPECT_EQ(UIAnchor::UpperCenter, menu.labelEles[0]->anchor);
    EXPECT_EQ("Murkhall", menu.labelEles[0]->text);
    EXPECT_TRUE(menu.labelEles[0]->showShadow);
    ASSERT_EQ(1u, menu.buttonEles.size());
    EXPECT_EQ(100, menu.buttonEles[0]->width);  // the bad value keeps the default
    // This field follows the bad width in the same element, so its value shows that one bad field
    // does not stop the rest from being read.
    EXPECT_EQ("new", menu.buttonEles[0]->eventParam1);
    EXPECT_TRUE(menu.toggleEles.empty());       // a list holds its own kind only

    const std::string customFile = (dir / "screens/custom.json").string();
    const std::string loadFile = (dir / "screens/load.json").string();
    const std::string missingFile = (dir / "screens/missing.json").string();
    // Searches for a part of a message, so a check can fix the file and field path without fixing
    // the whole wording.
    auto reported = [&](const std::string& part) {
        for (const auto& e : content.errors()) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    };
    // A field error gives the file first and then the route to the value, with list positions
    // counted from 0. For the misplaced button just the route is checked, and for the two
    // unreadable files just the file path.
    EXPECT_TRUE(reported(customFile + ": fields.screens[0].buttonEles[0].width: expected an integer"));
    EXPECT_TRUE(reported(customFile + ": fields.screens[0].toggleEles[0]"));
    EXPECT_TRUE(reported(loadFile));
    EXPECT_TRUE(reported(missingFile));
    // The file that could not be parsed leaves no asset behind.
    EXPECT_EQ(nullptr, engine->FindAsset<LoadScreensAsset>("load"));

    // The authored screen works as an instance; without load screens the
    // load display falls back to the simple label.
    auto s = AddCustom(menu);
    EndStartupLoad();
    manager->ShowAdditive("MainMenu", true);
    // A new instance has an empty frame, so one frame is run before the rectangle is read.
    // UpperCenter then gives x = 400 - 300 / 2 = 250 on a screen 800 wide, and y is the authored
    // offset of 40.
    Frames(1);
    EXPECT_EQ(Rect(250, 40, 300, 40), s->GetElement("Title")->frame);
    manager->ShowLoadScreen();
    EXPECT_TRUE(manager->showSimpleLoad);
    EXPECT_EQ(nullptr, manager->showLoadScreen);
}

}  // namespace
}  // namespace servicestest
