// The appearance customizer on a small character: "Hero" with the renderers
// "Hair" (two slots), "HairLong" and "Body" (one slot each), a grandchild
// "Hair" below "Body", and four helmets without renderers. Every renderer
// starts with the shared material "Base". Then the customizer blocks in a
// program on the character itself (state "Idle", event "Go").
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "cirq/CommonEvents.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Texture2D.h"
#include "rpg/actors/CustomizerBlocks.h"
#include "rpg/actors/SimpleCustomizer.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using platform::Color;
using platform::LogLevel;
using platform::Material;
using platform::MeshRenderer;
using platform::SceneObject;

namespace {

using Rec = std::tuple<int32_t, int32_t, int32_t>;  // type, group, idx

// Positions 0 and 1 of the colour group, so a record with index 1 means green.
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);

// Fixture for both suites. The assets are made anew for each test, while characters are built on
// demand, because a test decides what happens before a character starts by what it calls before
// Frames(1).
class CustomizerTest : public actorstest::ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        // A slot that still equals this pointer was not touched. A slot that got its own copy
        // differs from it and has "(Instance)" in its material's name.
        base = engine->AddAsset<Material>("Base");
        red = engine->AddAsset<Material>("Red");
        blue = engine->AddAsset<Material>("Blue");
        freckles = engine->AddAsset<platform::Texture2D>("Freckles");
        scars = engine->AddAsset<platform::Texture2D>("Scars");
    }

    // Raw pointers into one character. The helms are in the same order as the group's objects, so
    // position n here is object index n in the customizer.
    struct Look {
        SceneObject* root = nullptr;
        SimpleCustomizer* cust = nullptr;
        MeshRenderer* hair = nullptr;
        MeshRenderer* hairLong = nullptr;
        MeshRenderer* body = nullptr;
        MeshRenderer* bodyHair = nullptr;
        std::vector<SceneObject*> helms;
    };

    // Root, parts and helmets all come through here with the same flag, so a character is a
    // blueprint as a whole or not at all.
    SceneObject* Make(const std::string& name, bool blueprint) {
        return blueprint ? engine->CreateBlueprint(name) : engine->CreateObject(name);
    }
    // The slot count matters to the tests: a material index of 1 fits "Hair" but not the renderers
    // with one slot.
    MeshRenderer* Part(SceneObject* parent, const std::string& name, int slots, bool blueprint) {
        SceneObject* o = Make(name, blueprint);
        o->SetParent(parent);
        auto* r = o->AddComponent<MeshRenderer>();
        for (int i = 0; i < slots; ++i) r->sharedMaterials.emplace_back(base);
        return r;
    }

    // The character with one group of each kind: objects "Helmets" (the four
    // helmets), materials "Hair" (Red, Blue, none), textures "Hair"
    // (Freckles, none) and colours "Hair" (red, green); all into slot 0.
    Look MakeLook(const std::string& name, bool blueprint = false) {
        Look l;
        l.root = Make(name, blueprint);
        l.cust = l.root->AddComponent<SimpleCustomizer>();
        l.hair = Part(l.root, "Hair", 2, blueprint);
        l.hairLong = Part(l.root, "HairLong", 1, blueprint);
        l.body = Part(l.root, "Body", 1, blueprint);
        // This one sits two levels below the root, the other three one level, so a group's depth
        // decides whether it is reached.
        l.bodyHair = Part(&l.body->gameObject(), "Hair", 1, blueprint);
        auto helmets = std::make_shared<SimpleCustomizer_ObjectGroup>();
        helmets->name = "Helmets";
        for (int i = 0; i < 4; ++i) {
            SceneObject* h = Make("Helm" + std::to_string(i), blueprint);
            h->SetParent(l.root);
            l.helms.push_back(h);
            helmets->objects.emplace_back(h);
        }
        l.cust->objGroups = {helmets};
        auto mats = std::make_shared<SimpleCustomizer_Materials>();
        mats->name = "Hair";
        // The null entry is in range yet cannot be applied, which gives the tests a failure other
        // than a bad index. The second texture below serves the same end.
        mats->materials = {red, blue, nullptr};
        l.cust->matGroups = {mats};
        auto texs = std::make_shared<SimpleCustomizer_Textures>();
        texs->name = "Hair";
        texs->textures = {freckles, nullptr};
        l.cust->texGroups = {texs};
        auto cols = std::make_shared<SimpleCustomizer_Colors>();
        cols->name = "Hair";
        cols->colors = {kRed, kGreen};
        l.cust->colGroups = {cols};
        return l;
    }

    // Flattens the shared records to plain values, so that a comparison checks content and list
    // order rather than pointers.
    static std::vector<Rec> Records(const SimpleCustomizer& c) {
        std::vector<Rec> out;
        for (const auto& s : c.settings) out.emplace_back(s->type, s->group, s->idx);
        return out;
    }
    // Reads the helmet's own flag, which is what choosing an object switches.
    static std::vector<bool> Shown(const Look& l) {
        std::vector<bool> out;
        for (SceneObject* h : l.helms) out.push_back(h->activeSelf());
        return out;
    }
    // Returns what the slot holds now, so after a texture or colour change this is the renderer's
    // own copy and no longer the shared material.
    static Material* Slot(const MeshRenderer* r, std::size_t i) { return r->sharedMaterials[i].Get(); }

    Material* base = nullptr;
    Material* red = nullptr;
    Material* blue = nullptr;
    platform::Texture2D* freckles = nullptr;
    platform::Texture2D* scars = nullptr;
};

TEST_F(CustomizerTest, ObjectChoiceIsRecordedBeforeStartAndShownFromStartOn) {
    Look l = MakeLook("Hero");
    // The flag is set on a fresh customizer and cleared by the first frame. Until then a choice
    // goes into the records and no helmet changes.
    EXPECT_TRUE(l.cust->isBlueprintInstance);
    EXPECT_TRUE(l.cust->ChangeObject(0, 2));
    EXPECT_EQ(Shown(l), (std::vector<bool>{true, true, true, true})) << "before start only recorded";
    EXPECT_EQ(Records(*l.cust), (std::vector<Rec>{{0, 0, 2}}));

    Frames(1);
    EXPECT_FALSE(l.cust->isBlueprintInstance);
    EXPECT_EQ(Shown(l), (std::vector<bool>{false, false, true, false}));

    l.helms[3]->SetActive(false);
    // Moving from 2 to 3 switches Helm2 off and Helm3 on, and rewrites the index of the existing
    // record instead of adding a second one.
    EXPECT_TRUE(l.cust->ChangeObject(0, 3));
    EXPECT_EQ(Shown(l), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Records(*l.cust), (std::vector<Rec>{{0, 0, 3}})) << "one record per kind and group, the last index";
}

TEST_F(CustomizerTest, RecordsAreKeptPerKindAndGroup) {
    Look l = MakeLook("Hero");
    auto second = std::make_shared<SimpleCustomizer_ObjectGroup>();
    // The second group reuses two helmets of the first. Records are told apart by kind and group
    // number, not by the objects involved.
    second->objects = {l.helms[0], l.helms[1]};
    l.cust->objGroups.push_back(second);
    Frames(1);
    EXPECT_TRUE(l.cust->ChangeObject(0, 1));
    EXPECT_TRUE(l.cust->ChangeColor(0, 1));
    EXPECT_TRUE(l.cust->ChangeObject(1, 0));
    EXPECT_TRUE(l.cust->ChangeMaterial(0, 0));
    EXPECT_TRUE(l.cust->ChangeTexture(0, 0));
    EXPECT_TRUE(l.cust->ChangeColor(0, 0));
    EXPECT_TRUE(l.cust->ChangeObject(0, 3));
    // The kinds are 0 object, 1 material, 2 texture and 3 colour. A record keeps the place of its
    // first choice: object group 0 was written first with index 1, and the last call turns that
    // into 3 without moving it. Colour likewise goes from 1 to 0 in second place.
    EXPECT_EQ(Records(*l.cust), (std::vector<Rec>{{0, 0, 3}, {3, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}}));
}

TEST_F(CustomizerTest, MaterialGroupReachesRenderersByNameDownToItsDepth) {
    struct Case {
        int32_t depth;
        bool grandchild;
    };
    // Depth 1 stops at the root's children; depth 2 also takes in the "Hair" below "Body".
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.depth);
        // Both passes run in the same engine, so the first character still exists in the second
        // pass. The checks look at the new one through its own pointers.
        Look l = MakeLook("Hero");
        l.cust->matGroups[0]->depth = c.depth;
        Frames(1);
        EXPECT_TRUE(l.cust->ChangeMaterial(0, 0));
        EXPECT_EQ(Slot(l.hair, 0), red);
        EXPECT_EQ(Slot(l.hair, 1), base);
        // A renderer's name need not equal the group's name: "HairLong" also belongs to the group
        // "Hair", while "Body" does not.
        EXPECT_EQ(Slot(l.hairLong, 0), red);
        EXPECT_EQ(Slot(l.body, 0), base);
        EXPECT_EQ(Slot(l.bodyHair, 0), c.grandchild ? red : base);
    }
}

TEST_F(CustomizerTest, MaterialGoesIntoTheSlotOfItsEntry) {
    Look l = MakeLook("Hero");
    // Runs parallel to the materials: entry 0 (Red) goes to slot 0 and entry 1 (Blue) to slot 1.
    l.cust->matGroups[0]->matIdx = {0, 1};
    auto onBody = std::make_shared<SimpleCustomizer_Materials>();
    onBody->name = "Hair";  // the target wins over the name
    onBody->targetObj = &l.body->gameObject();
    onBody->materials = {blue};
    l.cust->matGroups.push_back(onBody);
    Frames(1);

    // The answer is not checked here because "HairLong" has no slot 1, which makes the call answer
    // false even though "Hair" takes the material.
    l.cust->ChangeMaterial(0, 1);
    EXPECT_EQ(Slot(l.hair, 0), base);
    EXPECT_EQ(Slot(l.hair, 1), blue);
    // The group is named "Hair" but its target is the body, so the body changes and slot 0 of both
    // hair renderers stays as it was.
    EXPECT_TRUE(l.cust->ChangeMaterial(1, 0));
    EXPECT_EQ(Slot(l.body, 0), blue);
    EXPECT_EQ(Slot(l.hair, 0), base);
    EXPECT_EQ(Slot(l.hairLong, 0), base);
}

TEST_F(CustomizerTest, TexturesAndColoursGoOnTheRenderersOwnCopies) {
    Look l = MakeLook("Hero");
    // Crossed on purpose: colour 0 goes to slot 1 and colour 1 to slot 0. Choosing green must
    // therefore land in the slot that already has the texture.
    l.cust->colGroups[0]->matIdx = {1, 0};
    Frames(1);
    EXPECT_TRUE(l.cust->ChangeTexture(0, 0));
    EXPECT_TRUE(l.cust->ChangeColor(0, 1));  // green into slot 0

    // Texture and colour were set by two calls, yet one copy carries both: the second change
    // builds on the copy the first one made.
    Material* own = Slot(l.hair, 0);
    ASSERT_NE(own, base);
    EXPECT_EQ(own->name(), "Base (Instance)");
    EXPECT_EQ(own->mainTextureName, "Freckles");
    EXPECT_EQ(own->color, kGreen);
    EXPECT_EQ(Slot(l.hair, 1), base);
    EXPECT_NE(Slot(l.hairLong, 0), own) << "each renderer its own copy";
    EXPECT_EQ(Slot(l.hairLong, 0)->mainTextureName, "Freckles");
    // "Body" and slot 1 of "Hair" still use the shared material, so writing to it would change
    // parts that were not chosen.
    EXPECT_EQ(base->mainTextureName, "");
    EXPECT_EQ(base->color, Color::White());
    EXPECT_EQ(Slot(l.body, 0), base);
}

TEST_F(CustomizerTest, ColourDepthBelowOneIsCorrectedOnFirstUseAfterStart) {
    Look l = MakeLook("Hero");
    // A depth of zero would reach no child. The customizer raises it to 1 and stores that in the
    // group, but not before the group is applied.
    l.cust->colGroups[0]->depth = 0;
    EXPECT_TRUE(l.cust->ChangeColor(0, 1));
    EXPECT_EQ(l.cust->colGroups[0]->depth, 0) << "nothing is applied before start";
    Frames(1);  // the replay is the first use
    EXPECT_EQ(l.cust->colGroups[0]->depth, 1);
    EXPECT_EQ(Slot(l.hair, 0)->color, kGreen);
    // The corrected depth is exactly 1, so the grandchild stays out of reach.
    EXPECT_EQ(Slot(l.bodyHair, 0), base);
}

TEST_F(CustomizerTest, StartReplaysTheStoredRecordsInOrder) {
    Look l = MakeLook("Hero");
    // Builds a record by hand, the way a saved look would already be in the list when the
    // character starts.
    auto rec = [](int32_t type, int32_t group, int32_t idx) {
        auto s = std::make_shared<SimpleCustomizer::Settings>();
        s->type = type;
        s->group = group;
        s->idx = idx;
        return s;
    };
    // Kind 7 is unknown: the replay passes over it, goes on with the rest and leaves it in the
    // list. The order matters too, since a material choice puts the shared material into the slot.
    // Coming after texture and colour, it would replace the copy that carries them.
    l.cust->settings = {rec(0, 0, 1), rec(7, 0, 0), rec(1, 0, 1), rec(2, 0, 0), rec(3, 0, 0)};
    Frames(1);
    EXPECT_EQ(Shown(l), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Slot(l.hairLong, 0)->name(), "Blue (Instance)");
    EXPECT_EQ(Slot(l.hairLong, 0)->mainTextureName, "Freckles");
    EXPECT_EQ(Slot(l.hairLong, 0)->color, kRed);
    EXPECT_EQ(blue->mainTextureName, "") << "the texture went on a copy of the swapped material";
    // Replaying neither adds nor reorders records, so the list reads the same afterwards.
    EXPECT_EQ(Records(*l.cust), (std::vector<Rec>{{0, 0, 1}, {7, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}}));
}

TEST_F(CustomizerTest, InvalidChoicesAreRefusedAndChangeNothing) {
    // The message is given without the "[SimpleCustomizer] " prefix, which the loop adds.
    struct Case {
        std::function<bool(SimpleCustomizer&)> call;
        const char* message;
    };
    // The group index is checked first, then the index within the group, then whether the entry is
    // null. With three materials, index 2 is in range and fails as null; with two textures, index
    // 2 is out of range and index 1 is the null one.
    const std::vector<Case> cases = {
        {[](SimpleCustomizer& c) { return c.ChangeObject(1, 0); }, "The object group index is invalid: 1"},  // a none entry
        {[](SimpleCustomizer& c) { return c.ChangeObject(-1, 0); }, "The object group index is invalid: -1"},
        {[](SimpleCustomizer& c) { return c.ChangeObject(0, 4); }, "The object index is invalid: 4, for group: 0"},
        {[](SimpleCustomizer& c) { return c.ChangeMaterial(5, 0); }, "The material group index is invalid: 5"},
        {[](SimpleCustomizer& c) { return c.ChangeMaterial(0, -1); },
         "The material index is invalid: -1, for group: 0"},
        {[](SimpleCustomizer& c) { return c.ChangeMaterial(0, 2); }, "The material at 2, for group: 0, is null."},
        {[](SimpleCustomizer& c) { return c.ChangeTexture(3, 0); }, "The texture group index is invalid: 3"},
        {[](SimpleCustomizer& c) { return c.ChangeTexture(0, 2); }, "The texture index is invalid: 2, for group: 0"},
        {[](SimpleCustomizer& c) { return c.ChangeTexture(0, 1); }, "The texture at 1, for group: 0, is null."},
        {[](SimpleCustomizer& c) { return c.ChangeColor(2, 0); }, "The colour group index is invalid: 2"},
        {[](SimpleCustomizer& c) { return c.ChangeColor(0, 9); }, "The colour index is invalid: 9, for group: 0"},
    };
    Look l = MakeLook("Hero");
    // Puts a none entry at group index 1. It is in range but gets the same message as an index
    // past the end.
    l.cust->objGroups.push_back(nullptr);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each case because the whole list of errors is compared, so a second message
        // would fail the test.
        log->Clear();
        EXPECT_FALSE(c.call(*l.cust));
        EXPECT_EQ(log->Messages(LogLevel::Error),
                  (std::vector<std::string>{std::string("[SimpleCustomizer] ") + c.message}));
        // A refused choice is not recorded either, otherwise a later replay would run into it
        // again.
        EXPECT_TRUE(l.cust->settings.empty());
        EXPECT_EQ(Shown(l), (std::vector<bool>{true, true, true, true}));
        EXPECT_EQ(Slot(l.hair, 0), base);
    }
}

// A renderer that is missing or lacks the slot is a failure, though the
// choice stays recorded for the renderers that took it.
TEST_F(CustomizerTest, RendererProblemsAnswerFalseAndKeepTheChoice) {
    Look l = MakeLook("Hero");
    l.cust->matGroups[0]->matIdx = {0, 1};
    auto noRenderer = std::make_shared<SimpleCustomizer_Materials>();
    // A helmet has no renderer, so the target exists but there is nothing to put the material on.
    noRenderer->targetObj = l.helms[0];
    noRenderer->materials = {red};
    auto noSlot = std::make_shared<SimpleCustomizer_Colors>();
    noSlot->targetObj = &l.body->gameObject();
    noSlot->colors = {kRed};
    // The body has one slot, so slot 3 does not exist there.
    noSlot->matIdx = {3};
    l.cust->matGroups.push_back(noRenderer);
    l.cust->colGroups.push_back(noSlot);
    Frames(1);

    // One renderer without the slot makes the whole answer false but does not undo or stop the
    // others. There is a single message although the grandchild "Hair" has one slot as well, so it
    // lies beyond the group's default depth.
    EXPECT_FALSE(l.cust->ChangeMaterial(0, 1));
    EXPECT_EQ(Slot(l.hair, 1), blue) << "the renderers that have the slot take it";
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"The renderer [HairLong (Engine.MeshRenderer)] does not contain a material at "
                                        "index: 1"}));
    log->Clear();
    EXPECT_FALSE(l.cust->ChangeMaterial(1, 0));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The TargetObject has no Renderer."));
    log->Clear();
    EXPECT_FALSE(l.cust->ChangeColor(1, 0));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The renderer [Body (Engine.MeshRenderer)] does not contain a material at index: 3"));
    EXPECT_EQ(Slot(l.body, 0), base);
    // All three failed calls left a record, unlike choices with an invalid index, because here the
    // choice itself was valid.
    EXPECT_EQ(Records(*l.cust), (std::vector<Rec>{{1, 0, 1}, {1, 1, 0}, {3, 1, 0}}));
}

TEST_F(CustomizerTest, GroupLookupsMatchTheExactName) {
    Look l = MakeLook("Hero");
    auto again = std::make_shared<SimpleCustomizer_Materials>();
    again->name = "Hair";
    // The list becomes "Hair", none, "Hair", "Beard". The first match wins, so "Hair" gives 0, and
    // the none entry is stepped over but still counted, so "Beard" gives 3.
    l.cust->matGroups.push_back(nullptr);
    l.cust->matGroups.push_back(again);
    auto beard = std::make_shared<SimpleCustomizer_Materials>();
    beard->name = "Beard";
    l.cust->matGroups.push_back(beard);
    EXPECT_EQ(l.cust->GetMaterialGroup("Hair"), 0);
    EXPECT_EQ(l.cust->GetMaterialGroup("Beard"), 3);
    // Group lookup needs the whole name in the same case, stricter than the matching of renderers,
    // where "Hair" also reaches "HairLong".
    EXPECT_EQ(l.cust->GetMaterialGroup("hair"), -1);
    EXPECT_EQ(l.cust->GetMaterialGroup("Hai"), -1);
    EXPECT_EQ(l.cust->GetObjectGroup("Helmets"), 0);
    EXPECT_EQ(l.cust->GetObjectGroup("helmets"), -1);
    EXPECT_EQ(l.cust->GetTextureGroup("Hair"), 0);
    EXPECT_EQ(l.cust->GetColorGroup("Hair"), 0);
    EXPECT_EQ(l.cust->GetColorGroup(""), -1);
}

TEST_F(CustomizerTest, UseSettingsCopiesAnotherLookWithoutSharingItsRecords) {
    Look a = MakeLook("Hero");
    Frames(1);
    a.cust->ChangeObject(0, 1);
    a.cust->ChangeMaterial(0, 1);
    a.cust->ChangeColor(0, 1);

    // Built after the frame above, so this character has not started and the settings it receives
    // are just stored.
    Look b = MakeLook("Twin");
    b.cust->UseSettings(a.cust->GetSettings());
    EXPECT_EQ(Shown(b), (std::vector<bool>{true, true, true, true})) << "applied only at start";
    Frames(1);
    EXPECT_EQ(Shown(b), Shown(a));
    // The replay gives the twin Blue and then green, and the colour change makes its own copy of
    // Blue.
    EXPECT_EQ(Slot(b.hair, 0)->name(), "Blue (Instance)");
    EXPECT_EQ(Slot(b.hair, 0)->color, kGreen);

    a.cust->ChangeObject(0, 3);
    // GetSettings hands out the live list, where position 2 is the colour record. Writing to it
    // changes the first character's record, while the twin keeps index 1 because it got records of
    // its own.
    a.cust->GetSettings()[2]->idx = 0;
    EXPECT_EQ(Records(*a.cust), (std::vector<Rec>{{0, 0, 3}, {1, 0, 1}, {3, 0, 0}})) << "the list itself";
    EXPECT_EQ(Records(*b.cust), (std::vector<Rec>{{0, 0, 1}, {1, 0, 1}, {3, 0, 1}}));
    // The same check the other way round: the twin's new material must not reach the record of the
    // character it copied.
    b.cust->ChangeMaterial(0, 0);
    EXPECT_EQ(std::get<2>(Records(*a.cust)[1]), 1);
}

TEST_F(CustomizerTest, CopiesOfABlueprintEachKeepTheirOwnLookAndRecords) {
    Look fab = MakeLook("Fab", true);
    // On a blueprint the choice is recorded but not shown, and both copies made below inherit that
    // record.
    EXPECT_TRUE(fab.cust->ChangeObject(0, 2));
    SceneObject* one = engine->Instantiate(*fab.root);
    SceneObject* two = engine->Instantiate(*fab.root);
    auto* c1 = one->GetComponent<SimpleCustomizer>();
    auto* c2 = two->GetComponent<SimpleCustomizer>();
    Frames(1);

    // The pointers in the Look belong to the blueprint's helmets, so those of a copy have to be
    // found by name below its own root.
    auto shown = [](SceneObject* root) {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(root->FindChild("Helm" + std::to_string(i))->activeSelf());
        return out;
    };
    EXPECT_EQ(shown(one), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(shown(two), (std::vector<bool>{false, false, true, false}));
    // The frame starts the two copies but not the blueprint, whose helmets all stay on.
    EXPECT_EQ(Shown(fab), (std::vector<bool>{true, true, true, true}));

    // The group inside a copy must refer to that copy's helmets. If it still pointed at shared
    // ones, this choice would show on the other copy or on the blueprint.
    EXPECT_TRUE(c1->ChangeObject(0, 0));
    EXPECT_EQ(shown(one), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(shown(two), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Records(*c1), (std::vector<Rec>{{0, 0, 0}}));
    EXPECT_EQ(Records(*c2), (std::vector<Rec>{{0, 0, 2}}));
    EXPECT_EQ(Records(*fab.cust), (std::vector<Rec>{{0, 0, 2}}));
}

// ---- blocks ----

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;

// Adds a program to the character. Blocks are added to the event first, then Build attaches the
// program and runs a frame that creates them, and after that a test can run them one by one.
class CustomizerBlocksTest : public CustomizerTest {
protected:
    void SetUp() override {
        CustomizerTest::SetUp();
        evt = std::make_shared<nyxCirqKit::CustomEvent>();
        evt->name = "Go";
        evt->uniqueIdent = nyxCirqKit::EventIdent::Custom;
        // Not started yet. The frame in Build starts the customizer together with the program.
        hero = MakeLook("Hero");
    }

    // Picks the value block by the type inside the variant. Pass a string, an int32 or a float and
    // nothing else, since the last branch reads the float without checking.
    nyxCirqKit::nyxValue_Block* Group(platform::Variant v) {
        if (const std::string* s = v.Get<std::string>()) {
            auto* b = evt->AddBlock<nyxCirqKit::String_Value>();
            b->value = *s;
            return b;
        }
        if (const int32_t* i = v.Get<int32_t>()) {
            auto* b = evt->AddBlock<nyxCirqKit::Int_Value>();
            b->value = *i;
            return b;
        }
        auto* b = evt->AddBlock<nyxCirqKit::Float_Value>();
        b->value = *v.Get<float>();
        return b;
    }
    // Wires group and index to value blocks of the same event. Leaving the target null means the
    // block works on the character that runs the program.
    template <class B>
    B* Add(platform::Variant group, int32_t idx, nyxCirqKit::WorldObject_Value* target = nullptr) {
        auto* b = evt->AddBlock<B>();
        b->group = Group(group);
        b->idx = evt->AddBlock<nyxCirqKit::Int_Value>();
        b->idx->value = idx;
        b->target = target;
        return b;
    }
    // With a null object this yields a target that is set but empty, which is a different case
    // from a block without a target.
    nyxCirqKit::WorldObject_Value* Target(SceneObject* o) {
        auto* t = evt->AddBlock<nyxCirqKit::WorldObject_Value>();
        t->value = o;
        return t;
    }
    // Builds the program on the character; its blocks are created.
    void Build() {
        // The names "Idle", "Go" and "Hero" reappear in the log lines that Line() expects, so they
        // must be changed together.
        auto state = std::make_shared<nyxCirqKit::nyxState>("Idle");
        state->AddEvent(evt, nullptr);
        auto c = std::make_unique<nyxCirqKit::nyxCirq>();
        c->states = {state};
        hero.root->Attach(std::move(c), true);
        Frames(1);
    }
    static std::string Line(const std::string& block, const std::string& message) {
        return "[Render/Customizer (nyxRPG)/" + block + "] in [Hero/Idle/Go]: " + message;
    }

    std::shared_ptr<nyxCirqKit::nyxEvent> evt;
    Look hero;
};

TEST_F(CustomizerBlocksTest, EachBlockTakesTheGroupByNameOrIndex) {
    using Maker = std::function<nyxBlock*(platform::Variant, int32_t)>;
    // The menu name is the part of the log line that tells the blocks apart. The applied check
    // looks for entry 1 of the group, which differs from the starting state.
    struct Case {
        const char* menu;
        const char* group;
        Maker make;
        std::function<bool(const Look&)> applied;
    };
    const std::vector<Case> cases = {
        {"Change Color", "Hair",
         [this](platform::Variant g, int32_t i) { return Add<Customize_ChangeCol_nyxBlock>(std::move(g), i); },
         [](const Look& l) { return Slot(l.hairLong, 0)->color == kGreen; }},
        {"Change Material", "Hair",
         [this](platform::Variant g, int32_t i) { return Add<Customize_ChangeMat_nyxBlock>(std::move(g), i); },
         [](const Look& l) { return Slot(l.hairLong, 0)->name().starts_with("Blue"); }},
        {"Change Object", "Helmets",
         [this](platform::Variant g, int32_t i) { return Add<Customize_ChangeObj_nyxBlock>(std::move(g), i); },
         [](const Look& l) {
             return Shown(l) == std::vector<bool>{false, true, false, false};
         }},
        {"Change Texture", "Hair",
         [this](platform::Variant g, int32_t i) { return Add<Customize_ChangeTex_nyxBlock>(std::move(g), i); },
         [](const Look& l) { return Slot(l.hairLong, 0)->mainTextureName == "Scars"; }},
    };
    // Replaces the null second texture, so that index 1 is a valid choice in each of the four
    // groups.
    hero.cust->texGroups[0]->textures = {freckles, scars};
    struct Made {
        nyxBlock* byName;
        nyxBlock* byIndex;
        nyxBlock* unknownName;
        nyxBlock* floatGroup;
        nyxBlock* badIndex;
    };
    // All blocks must exist before Build creates them, so they are collected here first. Name and
    // index 0 mean the same group; the others fail by unknown name, by a float as group, or by
    // index 7, which is past the end of every group.
    std::vector<Made> made;
    for (const Case& c : cases) {
        made.push_back({c.make(platform::Variant(std::string(c.group)), 1), c.make(platform::Variant(int32_t{0}), 1),
                        c.make(platform::Variant(std::string("Nope")), 0), c.make(platform::Variant(0.0f), 0),
                        c.make(platform::Variant(int32_t{0}), 7)});
    }
    Build();

    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.menu);
        for (nyxBlock* b : {made[k].byName, made[k].byIndex}) {
            EXPECT_TRUE(b->blockIsValid);
            // Undoes the previous run, so that one record and the expected look can come only from
            // the block being run. The reset covers the helmets and the "HairLong" slot because
            // the applied checks read just those.
            hero.cust->settings.clear();
            for (SceneObject* h : hero.helms) h->SetActive(true);
            hero.hairLong->sharedMaterials[0] = base;
            EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::OK);
            EXPECT_TRUE(c.applied(hero));
            EXPECT_EQ(hero.cust->settings.size(), 1u);
        }
        log->Clear();
        // An unknown name ends in the same message as a bad index, and the failed run marks the
        // block invalid.
        EXPECT_EQ(made[k].unknownName->Run(BlockReturn::OK), BlockReturn::Error);
        EXPECT_TRUE(log->Contains(LogLevel::Error,
                                  Line(c.menu, "Something went wrong. You might have passed an invalid index.")));
        EXPECT_FALSE(made[k].unknownName->blockIsValid);
        EXPECT_EQ(made[k].badIndex->Run(BlockReturn::OK), BlockReturn::Error);
        EXPECT_TRUE(log->Contains(LogLevel::Error,
                                  Line(c.menu, "Something went wrong. You might have passed an invalid index.")));
        // 0.0 is not taken as index 0: the type of the group value decides, not its number.
        EXPECT_EQ(made[k].floatGroup->Run(BlockReturn::OK), BlockReturn::Error);
        EXPECT_TRUE(log->Contains(
            LogLevel::Error,
            Line(c.menu, "The group field must contain either an Integer (index) or String (name) value.")));
    }
}

TEST_F(CustomizerBlocksTest, TargetMustCarryACustomizer) {
    SceneObject* plain = engine->CreateObject("Rock");
    auto* onRock = Add<Customize_ChangeObj_nyxBlock>(int32_t{0}, 1, Target(plain));
    auto* onNothing = Add<Customize_ChangeObj_nyxBlock>(int32_t{0}, 1, Target(nullptr));
    auto* onTwin = Add<Customize_ChangeObj_nyxBlock>(int32_t{0}, 2, nullptr);
    Look twin = MakeLook("Twin");
    // The target can be set after the block was added, as long as that happens before Build.
    onTwin->target = Target(twin.root);
    auto* onSelf = Add<Customize_ChangeObj_nyxBlock>(int32_t{0}, 3);
    // Neither group nor index is set, so this block already fails when Build creates it and is
    // never run.
    auto* unset = evt->AddBlock<Customize_ChangeObj_nyxBlock>();
    Build();

    EXPECT_TRUE(onSelf->cacheTarget) << "-self- is always kept";
    EXPECT_FALSE(onRock->cacheTarget);
    EXPECT_FALSE(unset->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Change Object", "The index and group fields must be set.")));

    // An object without the component and a target without an object are told apart by their
    // messages.
    EXPECT_EQ(onRock->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              Line("Change Object", "The Target is invalid. It has no SimpleCustomizer component.")));
    EXPECT_EQ(onNothing->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Change Object", "The Target is invalid.")));

    EXPECT_EQ(onTwin->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(Shown(twin), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Shown(hero), (std::vector<bool>{true, true, true, true}));
    // With caching off the customizer is not remembered after the run, so the next run can follow
    // a changed target. The block on the character itself does keep it, as checked below.
    EXPECT_FALSE(onTwin->cust) << "not kept without caching";
    EXPECT_EQ(onSelf->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(Shown(hero), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(onSelf->cust.Get(), hero.cust);
}

}  // namespace
