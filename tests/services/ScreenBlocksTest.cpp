// The screen blocks in a live program on "Obj" (state "Idle", event "Go"),
// driving the screen manager of the fixture's global object.

#include <gtest/gtest.h>

#include "cirq/ValueHolders.h"
#include "platform/render/Texture2D.h"
#include "services/ScreenBlocks.h"
#include "tests/services/ScreenTestUtil.h"

namespace servicestest {
namespace {

using namespace nyxCirqKit;
using platform::LogLevel;

// The text the blocks log when they run before the screen manager can serve them.
constexpr const char* kNotReady = "The screen system is not yet ready. You are making calls too early.";

// Lets a test put blocks into one event, link some of them into a chain and run it on a scripted
// object. A test adds its blocks, calls Build, and then uses Go for the chain or Run for a single
// block, linked or not.
class ScreenBlocksTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The event exists before the scripted object does, so that tests can add blocks to it
        // first and attach it with Build.
        evt = std::make_shared<CustomEvent>();
        evt->name = "Go";
        evt->uniqueIdent = EventIdent::Custom;
    }

    // The world with custom screens "Menu" (an edit, a toggle with a sound and
    // an event, a button) and "Other", and load screens "One" and "Two".
    void StartScreens(bool ready = true) {
        // The world has to run first, since the screens go straight into its manager. Readiness is
        // set last, and a test can pass false to see how blocks answer before it.
        StartWorld();
        EndStartupLoad();
        auto menu = Screen("Menu", 1);
        auto name = Element<ImmUIEdit>("Name", UIAnchor::UpperLeft, 10, 10, 200, 30);
        name->initText = "Aria";
        auto music = Element<ImmUIToggle>("Music", UIAnchor::UpperLeft, 10, 50, 200, 30);
        music->eventName = "OnOption";
        menu->editEles = {name};
        menu->toggleEles = {music};
        menu->buttonEles = {Button("Start", 10, 90, 200, 30, "OnStart")};
        AddCustom(*menu);
        AddCustom(*Screen("Other", 2));
        AddLoad(*Screen("One"));
        AddLoad(*Screen("Two"));
        manager->screensSystemReady = ready;
    }

    // Adds a block to the event and hands back a plain pointer. The block is in no chain yet; only
    // Build links it.
    template <class T> T* Add() { return evt->AddBlock<T>(); }
    static ScreenName Name(const std::string& n) {
        auto s = std::make_shared<ScreenDefNameTextData>();
        s->name = n;
        return s;
    }
    // Makes a value holder in the same event and fills it. V has to be named by the caller, while
    // T follows from the argument, which is why text is passed as a std::string.
    template <class V, class T> V* Value(T v) {
        auto* b = Add<V>();
        b->value = v;
        return b;
    }
    // Links the blocks in the given order, both ways, and makes the first one the start of the
    // event. An empty chain still attaches the event to its object, which suits tests that run
    // their blocks one by one.
    void Build(const std::vector<nyxBlock*>& chain) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i]->prev = i ? chain[i - 1] : nullptr;
            chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        }
        evt->firstBlock = chain.empty() ? nullptr : chain.front();
        auto state = std::make_shared<nyxState>("Idle");
        state->AddEvent(evt, nullptr);
        // The component gets its state before it is attached, because attaching already checks the
        // blocks. Fields whose absence is an error must therefore be set before Build, and
        // validation results can be read right after it without Go.
        auto c = std::make_unique<nyxCirq>();
        c->states = {state};
        cirq = static_cast<nyxCirq*>(engine->CreateObject("Obj")->Attach(std::move(c), true));
    }
    void Go() { cirq->RunEvent(evt.get()); }
    // Builds the full log text of a block. Line("Get Text", "x") gives "[GUI/Screens (nyxGame)/Get
    // Text] in [Obj/Idle/Go]: x". The last three names must match the object and state made in
    // Build and the event named in SetUp.
    static std::string Line(const std::string& block, const std::string& message) {
        return "[GUI/Screens (nyxGame)/" + block + "] in [Obj/Idle/Go]: " + message;
    }
    // Asks the manager anew on each call, so the checks look at the live element and not at the
    // one the test passed in. The Menu screen must exist.
    std::shared_ptr<ImmUIElement> MenuElement(const std::string& n) { return manager->GetScreen("Menu")->GetElement(n); }

    std::shared_ptr<nyxEvent> evt;
    nyxCirq* cirq = nullptr;
};

TEST_F(ScreenBlocksTest, ShowCustomScreenAdditiveOrAlone) {
    StartScreens();
    auto* alone = Add<ShowCustomScreen_nyxBlock>();
    alone->screen = Name("Menu");
    alone->additive = false;
    auto* beside = Add<ShowCustomScreen_nyxBlock>();
    beside->screen = Name("Other");
    auto* hide = Add<HideCustomScreen_nyxBlock>();
    hide->screen = Name("Menu");
    // The order matters: the block that shows its screen alone comes last, so it hides "Other" and
    // leaves only "Menu".
    Build({beside, alone});
    EXPECT_FALSE(alone->stopAllOnError);

    manager->ShowAdditive("Other", true);
    Go();  // "Other" again (already visible), then "Menu" alone
    EXPECT_FALSE(manager->IsVisible("Other"));
    EXPECT_TRUE(manager->IsVisible("Menu"));
    // Run directly this time, after the chain. The additive setting was left at its default, which
    // keeps "Menu" visible beside the new screen.
    EXPECT_EQ(BlockReturn::OK, beside->Run(BlockReturn::OK));
    EXPECT_TRUE(manager->IsVisible("Other"));
    EXPECT_TRUE(manager->IsVisible("Menu"));
    EXPECT_EQ(BlockReturn::OK, hide->Run(BlockReturn::OK));
    EXPECT_FALSE(manager->IsVisible("Menu"));
}

TEST_F(ScreenBlocksTest, ShowLoadScreenByIndexNameOrAtRandom) {
    StartScreens();
    auto* byIndex = Add<ShowLoadScreen_nyxBlock>();
    // Load screens count from 0 in the order they were added, so 1 is "Two".
    byIndex->screen = Value<Int_Value>(1);
    auto* byName = Add<ShowLoadScreen_nyxBlock>();
    byName->screen = Value<String_Value>(std::string("One"));
    auto* byFloat = Add<ShowLoadScreen_nyxBlock>();
    // A float is refused even when it is a whole number. The block warns and shows a random load
    // screen instead of taking 1.0 as an index.
    byFloat->screen = Value<Float_Value>(1.0f);
    auto* random = Add<ShowLoadScreen_nyxBlock>();
    auto* hide = Add<HideLoadScreen_nyxBlock>();
    Build({});
    const std::string wrongType =
        "The provided type is not an Integer or String. Screen Name or Index should be provided. Now showing random "
        "loading screen.";

    byIndex->Run(BlockReturn::OK);
    EXPECT_EQ("Two", manager->showLoadScreen->name);
    byName->Run(BlockReturn::OK);
    EXPECT_EQ("One", manager->showLoadScreen->name);
    // Cleared so that the count below covers only the block without a screen, which picks one at
    // random and has nothing to warn about.
    log->Clear();
    random->Run(BlockReturn::OK);
    EXPECT_NE(nullptr, manager->showLoadScreen);
    EXPECT_EQ(0u, log->Count(LogLevel::Warning));
    byFloat->Run(BlockReturn::OK);
    EXPECT_NE(nullptr, manager->showLoadScreen);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, Line("Show Load Screen", wrongType)));

    // With a minimum time set, hiding is only a request: the screen stays right after the call and
    // is gone once the frames have passed that time.
    manager->minLoadTime = 0.15f;
    hide->Run(BlockReturn::OK);
    EXPECT_NE(nullptr, manager->showLoadScreen);
    Frames(2);
    EXPECT_EQ(nullptr, manager->showLoadScreen);
}

TEST_F(ScreenBlocksTest, SetToggleStateIsReadAtOnceWithoutSoundOrEvent) {
    StartScreens();
    auto* set = Add<ScreensEle_SetToggle_nyxBlock>();
    set->eleName = "Music";
    set->screen = Name("Menu");
    set->state = Value<Bool_Value>(true);
    auto* get = Add<ScreensEle_GetToggle_nyxBlock>();
    get->eleName = "Music";
    get->screen = Name("Menu");
    Build({set});
    manager->ShowAdditive("Menu", true);
    // Showing the menu may have left entries, so the list is emptied to hold only what the set
    // block causes.
    runs.clear();
    EXPECT_FALSE(get->RunAndGetBool());
    Go();
    // Read before any frame has passed, as the new state must be there for the next block in the
    // same run.
    EXPECT_TRUE(get->RunAndGetBool());
    // Frames are run before the checks so that an event or sound put off to a later frame would
    // show up too. The toggle has an event name, so there is something that could run.
    Frames(2);
    EXPECT_TRUE(runs.empty()) << "no event ran";
    EXPECT_EQ(nullptr, manager->_audioSource.Get()) << "no sound was played";
}

TEST_F(ScreenBlocksTest, TextBlocksReadAndWriteElements) {
    StartScreens(false);
    auto* get = Add<ScreensEle_GetText_nyxBlock>();
    get->eleName = "Name";
    get->screen = Name("Menu");
    auto* set = Add<ScreensEle_SetText_nyxBlock>();
    set->eleName = "Start";
    set->screen = Name("Menu");
    set->text = Value<String_Value>(std::string("Begin"));
    Build({});

    // Not ready: a warning, and the value it already held ("" after validation).
    EXPECT_EQ("", get->RunAndGetString());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, Line("Get Text", kNotReady)));

    manager->screensSystemReady = true;
    // The edit was not touched, so its initial text is what the block reads.
    EXPECT_EQ("Aria", get->RunAndGetString());
    EXPECT_EQ(BlockReturn::OK, set->Run(BlockReturn::OK));
    EXPECT_EQ("Begin", std::static_pointer_cast<ImmUIButton>(MenuElement("Start"))->label);
    // The button keeps its text twice, as its label and in its content, and the block has to
    // change both.
    EXPECT_EQ("Begin", std::static_pointer_cast<ImmUIButton>(MenuElement("Start"))->content.text);
}

TEST_F(ScreenBlocksTest, AWrongElementNameFailsOnceWithTwoErrorsAndTheChainGoesOn) {
    StartScreens();
    auto* set = Add<ScreensEle_SetText_nyxBlock>();
    set->eleName = "Nope";
    set->screen = Name("Menu");
    set->text = Value<String_Value>(std::string("x"));
    // Linked behind the failing block to show that the chain carries on after the error. It leaves
    // its tag in the list of runs.
    auto* after = Add<WatchBlock>();
    after->tag = "after";
    auto* toggle = Add<ScreensEle_GetToggle_nyxBlock>();
    // "Name" is an edit on the menu, so the element is found but is of the wrong kind.
    toggle->eleName = "Name";
    toggle->screen = Name("Menu");
    auto* text = Add<ScreensEle_GetText_nyxBlock>();
    text->eleName = "Name";
    text->screen = Name("Missing");
    Build({set, after});
    Go();
    // The screen reports the failed lookup first and the block then adds its own error, which
    // names the place in the script.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[GUIScreen] Error: The Element [Nope] was not found on the Screen [Menu]"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Text", "The element [Nope] was not found.")));
    EXPECT_FALSE(set->blockIsValid);
    EXPECT_EQ((std::vector<std::string>{"after:"}), runs);
    log->Clear();
    // The first failure marked the block as invalid, so the second run passes over it and the log
    // stays free of repeated errors.
    Go();
    EXPECT_EQ(0u, log->Count(LogLevel::Error)) << "the invalid block is skipped";

    // A wrong kind and an unknown screen fail the same way.
    EXPECT_EQ(BlockReturn::Error, toggle->Run(BlockReturn::OK));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Get Toggle State", "The element is not a Toggle type.")));
    EXPECT_EQ(BlockReturn::Error, text->Run(BlockReturn::OK));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Get Text", "The screen [Missing] was not found.")));
}

TEST_F(ScreenBlocksTest, ValidationNamesWhatIsMissing) {
    StartScreens();
    auto* enabled = Add<ScreensEle_SetEnabled_nyxBlock>();
    enabled->ele = "Start";
    auto* visible = Add<ScreensEle_SetVisible_nyxBlock>();
    auto* image = Add<ScreensEle_SetImage_nyxBlock>();
    image->eleName = "Start";
    image->screen = Name("Menu");
    auto* show = Add<ShowCustomScreen_nyxBlock>();
    auto* frame = Add<EleFrame_nyxBlock>();
    // The blocks lack different things: the first has an element but no screen, the second
    // neither, the third no image, and the fourth no screen name. The frame block can do with its
    // defaults. No Go follows, as Build is enough to get the errors.
    Build({enabled, visible, image, show, frame});
    EXPECT_FALSE(enabled->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Enabled", "Screen name must be set.")));
    EXPECT_FALSE(visible->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Visible", "Screen name must be set.")));
    // Both missing fields are reported, so the check doesn't stop at the first one.
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Visible", "Element name must be set.")));
    EXPECT_FALSE(image->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Image", "Image field must be set.")));
    EXPECT_FALSE(show->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Show Custom Screen", "Screen Name must be set.")));
    EXPECT_TRUE(frame->blockIsValid);
}

// Enabled and Visible look their element up on every run; one that is not
// there is an error like in the other element blocks, not a silent success.
TEST_F(ScreenBlocksTest, SetEnabledAndVisibleFailForAMissingElement) {
    StartScreens();
    auto* enabled = Add<ScreensEle_SetEnabled_nyxBlock>();
    enabled->ele = "Start";
    enabled->screen = Name("Menu");
    enabled->state = nyxEnabledState::Disabled;
    auto* visible = Add<ScreensEle_SetVisible_nyxBlock>();
    // The screen exists and only the element is absent, so the error must come from the element
    // lookup at run time and not from validation.
    visible->ele = "Gone";
    visible->screen = Name("Menu");
    visible->state = nyxVisibleState::Hidden;
    Build({});
    EXPECT_EQ(BlockReturn::OK, enabled->Run(BlockReturn::OK));
    EXPECT_FALSE(MenuElement("Start")->enabled);
    EXPECT_EQ(BlockReturn::Error, visible->Run(BlockReturn::OK));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Visible", "The element [Gone] was not found.")));
}

TEST_F(ScreenBlocksTest, ScreenQueriesFrameCirqAndResolution) {
    StartScreens();
    auto* isVisible = Add<ScreenIsVisible_nyxBlock>();
    isVisible->screenName = Name("Menu");
    auto* unknown = Add<ScreenIsVisible_nyxBlock>();
    unknown->screenName = Name("Nope");
    auto* getCirq = Add<Screens_GetCirq_nyxBlock>();
    auto* frame = Add<EleFrame_nyxBlock>();
    frame->anchor = UIAnchor::LowerRight;
    frame->width = 200;
    frame->height = 50;
    auto* res = Add<InformScreensOfResChange_nyxBlock>();
    Build({});

    // A screen that is defined but not shown is a plain false. One that is not defined at all,
    // checked below, is an error.
    EXPECT_FALSE(isVisible->RunAndGetBool());
    manager->ShowAdditive("Menu", true);
    EXPECT_TRUE(isVisible->RunAndGetBool());
    EXPECT_EQ(BlockReturn::Error, unknown->Run(BlockReturn::OK));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Screen is Visible", "The screen is not defined: Nope")));
    EXPECT_EQ(manager->cirqObject(), getCirq->RunAndGetnyxCirq());
    // The frame is held by its lower right corner: 600 + 200 puts the right edge at 800 and 550 +
    // 50 puts the bottom edge at 600.
    EXPECT_EQ(platform::Rect(600, 550, 200, 50), frame->RunAndGetRect());
    res->Run(BlockReturn::OK);
    EXPECT_EQ(2, manager->needToRecalcFrames);
}

TEST_F(ScreenBlocksTest, StyleAndImageBlocks) {
    StartScreens();
    auto* tex = engine->AddAsset<platform::Texture2D>("logo");
    auto* style = Add<ScreensEle_SetStyle_nyxBlock>();
    style->eleName = "Start";
    style->screen = Name("Menu");
    style->styleName = Value<String_Value>(std::string("box"));
    auto* image = Add<ScreensEle_SetImage_nyxBlock>();
    image->eleName = "Start";
    image->screen = Name("Menu");
    // The holder is there but has no asset in it. That passes validation, which only asks for the
    // field, and fails when the block runs and finds no texture.
    image->img = Add<AssetObject_Value>();
    Build({});

    EXPECT_EQ(BlockReturn::OK, style->Run(BlockReturn::OK));
    EXPECT_EQ("box", MenuElement("Start")->styleName);
    // Both the name and the style object found by it have to change.
    EXPECT_EQ("box", MenuElement("Start")->style->name);

    EXPECT_EQ(BlockReturn::Error, image->Run(BlockReturn::OK));
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Set Image", "The provided value is not an Image (Texture2D).")));
    // The error above marked the block as invalid, so the mark is taken off by hand before the
    // second try with a real texture.
    image->blockIsValid = true;
    image->img->value = tex;
    EXPECT_EQ(BlockReturn::OK, image->Run(BlockReturn::OK));
    EXPECT_EQ(tex, std::static_pointer_cast<ImmUIButton>(MenuElement("Start"))->image.Get());
}

// Blocks may run in a scene started on its own, before the global object
// exists: they answer as not ready instead of reaching for a manager.
TEST_F(ScreenBlocksTest, BlocksBeforeTheGlobalObjectAnswerNotReady) {
    // StartScreens is not called in this test, so the blocks find no global object.
    auto* show = Add<ShowCustomScreen_nyxBlock>();
    show->screen = Name("Menu");
    auto* hideAll = Add<HideAllScreens_nyxBlock>();
    auto* load = Add<ShowLoadScreen_nyxBlock>();
    auto* hideLoad = Add<HideLoadScreen_nyxBlock>();
    auto* res = Add<InformScreensOfResChange_nyxBlock>();
    auto* isVisible = Add<ScreenIsVisible_nyxBlock>();
    isVisible->screenName = Name("Menu");
    // Starts as true, so the false read below shows that the block really sets its answer and
    // doesn't pass on an old one.
    isVisible->value = true;
    auto* text = Add<ScreensEle_GetText_nyxBlock>();
    text->eleName = "Name";
    text->screen = Name("Menu");
    auto* cirqBlock = Add<Screens_GetCirq_nyxBlock>();
    Build({show, hideAll, load, hideLoad, res});
    // Logged while the object is built, before the event has run.
    EXPECT_TRUE(log->Contains(LogLevel::Info, ".. auto loading the nyxGame Global"));

    log->Clear();
    Go();
    // One warning for each of the five linked blocks, which also shows that being not ready
    // doesn't stop the chain.
    EXPECT_EQ(5u, log->Count(LogLevel::Warning));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, Line("Show Custom Screen", kNotReady)));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, Line("Show Load Screen", kNotReady)));
    EXPECT_FALSE(isVisible->RunAndGetBool());
    // Not being ready is no error: the block returns OK, unlike for an unknown screen or element,
    // and nothing goes to the error log.
    EXPECT_EQ(BlockReturn::OK, text->Run(BlockReturn::OK));
    EXPECT_EQ(nullptr, cirqBlock->RunAndGetnyxCirq());
    EXPECT_EQ(0u, log->Count(LogLevel::Error));
}

}  // namespace
}  // namespace servicestest
