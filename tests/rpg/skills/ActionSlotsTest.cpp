// The player's action bar: slot operations and their messages, the default
// bindings, keys pressed through the scripted input queuing skills and using
// items, and the stored form with its round trip. The bag and the item
// database are stand-ins here; tests/rpg/items uses the real ones.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "rpg/actors/ActorBag.h"
#include "rpg/actors/ItemCatalogue.h"
#include "rpg/skills/ActionSlots.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {

// A bag holding one entry of one definition, noting every use asked of it.
class NotingBag : public nyxGame::ActorBag {
    NYX_CLASS(NotingBag, nyxGame::ActorBag)
public:
    // Ids compare by value, so a copy of the potion's id matches. With the empty id here the bag
    // holds nothing.
    nyxCommon::UniqueIDPtr holds = nyxCommon::UniqueID::Empty();
    std::vector<nyxCommon::UniqueIDPtr> used;
    bool UseItem(const nyxCommon::UniqueIDPtr& id) override {
        // The request is noted before the answer is worked out, so uses that the bag refuses are
        // listed as well.
        used.push_back(id);
        return holds == id;
    }
    platform::Variant FindItemEntry(const nyxCommon::UniqueIDPtr& id) const override {
        // The text "entry" stands in for a real bag entry; an empty variant means the bag does not
        // hold the item.
        return holds == id ? platform::Variant("entry") : platform::Variant();
    }
};

// The item database as the bar reads it: definitions on blueprints.
class ListedItems : public nyxGame::ItemCatalogue {
    NYX_CLASS(ListedItems, nyxGame::ItemCatalogue)
public:
    std::vector<platform::Ref<nyxGame::ActorItem>> items;
    nyxGame::ActorItem* FindItem(const nyxCommon::UniqueIDPtr& id) override {
        for (const auto& it : items) {
            // A reference whose component is gone is skipped, and the empty id never matches, not
            // even a definition that has no id.
            if (it && !nyxGame::IsNoId(id) && it->blueprintId == id) return it.Get();
        }
        return nullptr;
    }
};

// Steps the bar every frame, as the player's controller does.
class BarDriver : public platform::Component {
    NYX_CLASS(BarDriver, platform::Component)
public:
    // The driver does not own the bar. A test that hands over a local bar must not run frames
    // after it has gone out of scope.
    nyxGame::ActionSlots* bar = nullptr;
    void FrameStep() override {
        if (bar) bar->Update();
    }
};

namespace {

using nyxGame::ActionSlots;
using SlotType = ActionSlots::SlotType;
using nyxCommon::UniqueID;
using nyxCommon::UniqueIDPtr;

// The hero starts with Slash learned and Parry merely defined, and without a bag. Tests that need
// one call GiveBag, before or after the bar's Init depending on what they check.
class ActionBar : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        // The three classes of this file are registered first, ahead of the asset and the
        // components made from them.
        platform::Registry& r = platform::Registry::Instance();
        r.Class<NotingBag>("SkillsTest.NotingBag", "SkillsTest");
        r.Class<ListedItems>("SkillsTest.ListedItems", "SkillsTest");
        r.Class<BarDriver>("SkillsTest.BarDriver", "SkillsTest");
        input = &engine->AddService<platform::Input>(*engine);

        // Action1 to Action11 on the keys 1 to 9, 0 and minus; Action9 is
        // left out, and Player/Extra is a further binding on e.
        auto defs = engine->AddAsset<nyxGame::InputDefAsset>("Input");
        using K = platform::KeyCode;
        // The index is the action's number, so element 0 is unused: keys[1] is the key 1 and
        // keys[10] is the key 0. Element 9 is None because the loop skips that action.
        const K keys[] = {K::None,   K::Alpha1, K::Alpha2, K::Alpha3, K::Alpha4, K::Alpha5,
                          K::Alpha6, K::Alpha7, K::Alpha8, K::None,   K::Alpha0, K::Minus};
        for (int n = 1; n <= 11; ++n) {
            if (n == 9) continue;
            defs->inputDefs.push_back(Button("Action", "Action" + std::to_string(n), keys[n]));
        }
        // Extra is added after the actions, so it does not shift their indices, which the default
        // bindings are compared with.
        defs->inputDefs.push_back(Button("Player", "Extra", K::E));
        nyxInput::Init(global, defs);

        items = engine->AddAsset<ListedItems>("Item Catalogue");
        settings->AddAsset(items);

        slashFab = SkillFab("Slash");
        parryFab = SkillFab("Parry");
        // Slash is the instance the hero knows, slashFab the definition. GetEquipped and
        // GetEquippedNfo are told apart by these two.
        slash = heroActor->LearnSkill(slashFab->id, true, false);
        potion = ItemFab("Potion");
    }

    using nyxInput = nyxGame::nyxInput;

    static std::shared_ptr<nyxGame::InputDefinition> Button(const std::string& category, const std::string& name,
                                                            platform::KeyCode key) {
        auto d = std::make_shared<nyxGame::InputDefinition>();
        d->type = nyxGame::InputDefinition::InputType::Button;
        d->category = category;
        d->name = name;
        auto b = std::make_shared<nyxGame::InputBind>();
        b->key1 = key;
        d->binds.push_back(b);
        return d;
    }

    Skill* SkillFab(const std::string& name) {
        SceneObject* fab = engine->CreateBlueprint(name);
        Skill* s = fab->AddComponent<Skill>();
        s->def->screenName = name;
        catalogue->skillFabs.emplace_back(fab);
        return s;
    }

    nyxGame::ActorItem* ItemFab(const std::string& name) {
        SceneObject* fab = engine->CreateBlueprint(name);
        auto* it = fab->AddComponent<nyxGame::ActorItem>();
        it->blueprintId = UniqueID::Create();
        it->def->screenName = name;
        items->items.emplace_back(it);
        return it;
    }

    NotingBag* GiveBag() {
        bag = hero->AddComponent<NotingBag>();
        // The bag gets its own copy of the id, so a match has to come from the value and not from
        // a shared pointer.
        bag->holds = potion->blueprintId->Copy();
        return bag;
    }

    void Script(const std::string& events) {
        platform::InputScript script;
        std::vector<std::string> errors;
        // A failed ASSERT leaves this helper alone; the test that called it goes on, then without
        // a script.
        ASSERT_TRUE(platform::ReadInputScript("{\"events\": [" + events + "]}", "test.json", script, errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        input->SetScript(std::move(script));
    }

    // What a slot holds, written out.
    static std::string Show(const ActionSlots::Slot& s) {
        // The names are picked by the numeric value of SlotType, so they must stay in the order
        // None, Skill, Item.
        const char* kinds[] = {"none", "skill", "item"};
        std::string out = kinds[static_cast<int>(s.type)];
        if (!nyxGame::IsNoId(s.id)) out += ":" + s.id->KeyText();
        // A slot with an item and no key reads "item:<id> bind -1", an empty one "none bind -1".
        return out + " bind " + std::to_string(s.keyBind);
    }
    std::vector<std::string> Show(const ActionSlots& bar) const {
        std::vector<std::string> out;
        for (const auto& s : bar.slots) out.push_back(Show(*s));
        return out;
    }
    static std::string Text(const UniqueIDPtr& id) { return id->KeyText(); }
    std::vector<std::string> Errors() const { return log->Messages(platform::LogLevel::Error); }

    platform::Input* input = nullptr;
    ListedItems* items = nullptr;
    NotingBag* bag = nullptr;
    Skill* slashFab = nullptr;
    Skill* parryFab = nullptr;
    nyxGame::ActorSkill* slash = nullptr;
    nyxGame::ActorItem* potion = nullptr;
};

TEST_F(ActionBar, InitMakesNumberedEmptySlotsAndTheDefaultBindingsReachTenSlots) {
    ActionSlots bar;
    // A negative count gives no slots but still sets the owner. No bag has been given yet, so
    // ownerBag stays empty.
    bar.Init(-3, heroActor);
    EXPECT_TRUE(bar.slots.empty());
    EXPECT_EQ(bar.owner.Get(), heroActor);
    EXPECT_FALSE(bar.ownerBag);

    GiveBag();
    // A second Init on the same bar looks for the bag again and replaces the slots, here from none
    // to 12.
    bar.Init(12, heroActor);
    EXPECT_EQ(bar.ownerBag.Get(), bag);
    ASSERT_EQ(bar.slots.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(bar.slots[i]->idx, i);
        EXPECT_EQ(bar.slots[i]->type, SlotType::None);
        EXPECT_TRUE(bar.slots[i]->id->IsEmpty());
        EXPECT_EQ(bar.slots[i]->keyBind, -1);
    }
    bar.InitDefaultBinds();
    std::vector<int> binds;
    for (const auto& s : bar.slots) binds.push_back(s->keyBind);
    // Action1 to Action8 were defined one after the other, so their indices run from a1 to a1 + 7.
    // Action10 is looked up by name because the action before it is left out.
    const int a1 = nyxInput::GetInputIdx("Action/Action1");
    // Slot 8's name is not defined; slots 10 and 11 get none although
    // "Action/Action11" exists.
    EXPECT_EQ(binds, (std::vector<int>{a1, a1 + 1, a1 + 2, a1 + 3, a1 + 4, a1 + 5, a1 + 6, a1 + 7, -1,
                                       nyxInput::GetInputIdx("Action/Action10"), -1, -1}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActionBar, SlotOperationsAnswerAndReportAsTheyShould) {
    GiveBag();
    ActionSlots bar;
    bar.Init(12, heroActor);
    const UniqueIDPtr none = UniqueID::Empty();
    const int extra = nyxInput::GetInputIdx("Player/Extra");
    ASSERT_GE(extra, 0);
    const std::string skillText = "skill:" + Text(slashFab->id);
    const std::string itemText = "item:" + Text(potion->blueprintId);

    // answer is an int so that one column can hold both a success (1 or 0) and a slot type (0
    // none, 1 skill, 2 item).
    struct Row {
        const char* what;
        std::function<int()> op;
        int answer;
        std::string error;  // empty: nothing logged
        int slot;           // the slot to look at afterwards
        std::string after;
    };
    // The rows share one bar and run in order, so each starts from what the earlier ones left.
    // Slot 0 goes from skill to item, is bound, cleared and unbound again. Moving or removing a
    // row changes what later rows expect.
    const std::vector<Row> rows = {
        {"equip a skill", [&] { return bar.EquipSkill(0, slashFab->id); }, 1, "", 0, skillText + " bind -1"},
        {"equip no skill", [&] { return bar.EquipSkill(0, none); }, 0, "No valid skill specified.", 0,
         skillText + " bind -1"},
        {"no skill before a bad index", [&] { return bar.EquipSkill(40, nullptr); }, 0, "No valid skill specified.",
         0, skillText + " bind -1"},
        {"skill past the end", [&] { return bar.EquipSkill(12, slashFab->id); }, 0, "The slot index is invalid: 12",
         11, "none bind -1"},
        {"skill below 0", [&] { return bar.EquipSkill(-1, slashFab->id); }, 0, "The slot index is invalid: -1", 0,
         skillText + " bind -1"},
        {"an item replaces the skill", [&] { return bar.EquipItem(0, potion->blueprintId); }, 1, "", 0,
         itemText + " bind -1"},
        {"equip no item", [&] { return bar.EquipItem(1, none); }, 0, "No valid item specified.", 1, "none bind -1"},
        {"item past the end", [&] { return bar.EquipItem(12, potion->blueprintId); }, 0,
         "The slot index is invalid: 12", 11, "none bind -1"},
        {"bind by name", [&] { return bar.BindToInput(0, "Player/Extra"); }, 1, "", 0,
         itemText + " bind " + std::to_string(extra)},
        {"clearing keeps the binding", [&] { return bar.ClearSlot(0); }, 1, "", 0,
         "none bind " + std::to_string(extra)},
        {"clear past the end", [&] { return bar.ClearSlot(12); }, 0, "The slot index is invalid: 12", 0,
         "none bind " + std::to_string(extra)},
        {"an unknown name unbinds", [&] { return bar.BindToInput(0, "Player/Nothing"); }, 0,
         "Input bind name is invalid: Player/Nothing", 0, "none bind -1"},
        {"bind again", [&] { return bar.BindToInput(0, "Player/Extra"); }, 1, "", 0,
         "none bind " + std::to_string(extra)},
        {"an empty name unbinds", [&] { return bar.BindToInput(0, ""); }, 1, "", 0, "none bind -1"},
        {"bind past the end", [&] { return bar.BindToInput(12, "Player/Extra"); }, 0,
         "The slot index is invalid: 12", 11, "none bind -1"},
        {"trigger an empty slot", [&] { return bar.TriggerSlot(3); }, 1, "", 3, "none bind -1"},
        {"trigger past the end", [&] { return bar.TriggerSlot(12); }, 0, "The slot index is invalid: 12", 3,
         "none bind -1"},
        {"type of a bad slot", [&] { return bar.EquippedType(-2); }, 0, "The slot index is invalid: -2", 0,
         "none bind -1"},
        {"type of an item slot",
         [&] {
             // This row equips slot 5 itself before asking for its type. The item stays there and
             // is used again after the loop.
             bar.EquipItem(5, potion->blueprintId);
             return bar.EquippedType(5);
         },
         2, "", 5, itemText + " bind -1"},
        {"type of a skill slot",
         [&] {
             bar.EquipSkill(6, parryFab->id);
             return bar.EquippedType(6);
         },
         1, "", 6, "skill:" + Text(parryFab->id) + " bind -1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The log is emptied for each row, so an expected message cannot come from an earlier one,
        // and a row without an error text proves that nothing was logged.
        log->Clear();
        EXPECT_EQ(r.op(), r.answer);
        EXPECT_EQ(Errors(), r.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.error});
        EXPECT_EQ(Show(*bar.slots[r.slot]), r.after);
    }
    // The slot keeps its own copy of the id.
    EXPECT_NE(bar.slots[5]->id.get(), potion->blueprintId.get());
}

TEST_F(ActionBar, WithoutABagItemsAreRefusedAndNothingIsUsed) {
    ActionSlots bar;
    bar.Init(2, heroActor);
    EXPECT_FALSE(bar.EquipItem(0, potion->blueprintId));
    EXPECT_FALSE(bar.EquipItem(9, UniqueID::Empty())) << "the bag is asked for first";
    // Both calls give the same message. For the second one neither the bad index 9 nor the empty
    // id is reported, because the bag is checked before them.
    EXPECT_EQ(Errors(), std::vector<std::string>(2, "The player does not have a ItemBag component on it."));
    EXPECT_EQ(bar.slots[0]->type, SlotType::None);
    EXPECT_TRUE(bar.GetEquipped(0).IsNone());

    // A bag that arrives later is found.
    GiveBag();
    // The bar was set up when there was no bag, so the item operations have to look for it again
    // instead of trusting what Init found.
    EXPECT_TRUE(bar.EquipItem(0, potion->blueprintId));
    EXPECT_TRUE(bar.TriggerSlot(0));
    ASSERT_EQ(bag->used.size(), 1u);
    EXPECT_TRUE(bag->used[0] == potion->blueprintId);
}

TEST_F(ActionBar, WhatASlotHoldsAndItsDefinition) {
    GiveBag();
    ActionSlots bar;
    bar.Init(4, heroActor);
    bar.EquipSkill(0, slashFab->id);
    bar.EquipSkill(1, parryFab->id);  // not known to the hero
    bar.EquipItem(2, potion->blueprintId);

    // GetEquipped answers with what the hero or the bag has now, GetEquippedNfo with the
    // definition. For Parry, which the hero does not know, the first is empty and the second is
    // still found.
    EXPECT_EQ(bar.GetEquipped(0).AsObject(), slash);
    EXPECT_EQ(bar.GetEquippedNfo(0).AsObject(), slashFab);
    EXPECT_TRUE(bar.GetEquipped(1).IsNone());
    EXPECT_EQ(bar.GetEquippedNfo(1).AsObject(), parryFab);
    ASSERT_NE(bar.GetEquipped(2).Get<std::string>(), nullptr);
    EXPECT_EQ(*bar.GetEquipped(2).Get<std::string>(), "entry");
    EXPECT_EQ(bar.GetEquippedNfo(2).AsObject(), potion);
    EXPECT_TRUE(bar.GetEquipped(3).IsNone());
    EXPECT_TRUE(bar.GetEquippedNfo(3).IsNone());
    EXPECT_TRUE(Errors().empty());

    // Emptying the bag leaves the slot as it is, but the lookup goes to the bag each time and now
    // finds nothing.
    bag->holds = UniqueID::Empty();
    EXPECT_TRUE(bar.GetEquipped(2).IsNone()) << "the bag no longer holds it";
    EXPECT_TRUE(bar.GetEquipped(4).IsNone());
    EXPECT_TRUE(bar.GetEquippedNfo(-1).IsNone());
    // Two messages, for the two bad indices. An item that is no longer in the bag is an ordinary
    // answer and logs nothing.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"The slot index is invalid: 4", "The slot index is invalid: -1"}));
}

TEST_F(ActionBar, PressingABoundKeyQueuesTheSkillOrUsesTheItemOncePerPress) {
    GiveBag();
    ActionSlots bar;
    bar.Init(12, heroActor);
    bar.InitDefaultBinds();
    bar.EquipSkill(0, slashFab->id);         // key 1
    bar.EquipItem(1, potion->blueprintId);   // key 2
    bar.EquipSkill(2, parryFab->id);         // key 3: not known
    ASSERT_TRUE(bar.BindToInput(3, "Player/Extra"));
    bar.EquipItem(3, potion->blueprintId);   // key e
    // From here on each frame updates the bar, which lives on this test's stack.
    hero->AddComponent<BarDriver>()->bar = &bar;

    // The frame numbers match the Frames calls below: 1 for the unknown skill, 2 for Slash, 3 with
    // the key still held, 4 to 6 for one held press of key 2, and 7 for its second press together
    // with e.
    Script(R"({"frame": 1, "type": "keyDown", "key": "3"},
              {"frame": 2, "type": "keyDown", "key": "1"},
              {"frame": 4, "type": "keyDown", "key": "2"},
              {"frame": 6, "type": "keyUp", "key": "2"},
              {"frame": 7, "type": "keyDown", "key": "2"},
              {"frame": 7, "type": "keyDown", "key": "e"})");
    Frames(1);
    EXPECT_EQ(heroActor->queuedSkill(), nullptr) << "an unknown skill is not learned";
    EXPECT_EQ(heroActor->knownSkills().size(), 1u);
    Frames(1);
    EXPECT_EQ(heroActor->queuedSkill(), slash);
    // With the queue emptied, a skill found there after the next frame could just come from the
    // held key firing again.
    heroActor->ClearQueuedSkill();
    Frames(1);
    EXPECT_EQ(heroActor->queuedSkill(), nullptr) << "a held key is one press";
    Frames(3);
    EXPECT_EQ(bag->used.size(), 1u) << "held through frame 6";
    Frames(1);
    // One use from frame 4 and two from frame 7, where key 2 and e are bound to different slots
    // with the same potion.
    ASSERT_EQ(bag->used.size(), 3u);
    for (const auto& id : bag->used) EXPECT_TRUE(id == potion->blueprintId);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActionBar, SaveAndLoadBringBackEverySlotKindAndTheChosenBindings) {
    GiveBag();
    ActionSlots bar;
    bar.Init(6, heroActor);
    bar.InitDefaultBinds();
    bar.EquipSkill(0, slashFab->id);
    bar.EquipItem(1, potion->blueprintId);
    bar.EquipSkill(3, parryFab->id);
    bar.BindToInput(2, "Player/Extra");
    bar.BindToInput(4, "");  // unbound on purpose
    bar.Save("hero");

    // This default is a single zero byte, a text that none of the stored entries has. Getting it
    // back therefore means that the key does not exist.
    const std::string none(1, '\0');
    auto stored = [&](const std::string& k) { return nyxGame::GameGlobal::GetStringKey("hero.actslots." + k, none); };
    // An entry is the id, an @ and the kind, with 1 for a skill and 2 for an item. A slot's
    // binding has a key of its own, so slot 2 has a binding stored without an entry.
    EXPECT_EQ(stored("0"), Text(slashFab->id) + "@1");
    EXPECT_EQ(stored("1"), Text(potion->blueprintId) + "@2");
    EXPECT_EQ(stored("2"), none);
    EXPECT_EQ(stored("2.bind"), "Player/Extra");
    EXPECT_EQ(stored("4.bind"), "");
    EXPECT_EQ(stored("0.bind"), none) << "default bindings are given anew, not saved";

    ActionSlots back;
    back.Init(6, heroActor);
    // The default bindings have to be given before Load, because a save leaves them out and stores
    // just the ones that were changed. Without this call slots 0, 1 and 3 would come back unbound.
    back.InitDefaultBinds();
    back.Load("hero");
    // Comparing the written-out slots covers kind, id and binding for all six at once.
    EXPECT_EQ(Show(back), Show(bar));

    // A slot cleared since the last save loses its entry; a later save of
    // a shorter bar still reaches the entries of the longer one.
    bar.ClearSlot(3);
    bar.Save("hero");
    EXPECT_EQ(stored("3"), none);
    // Init replaces the six slots by one empty slot, while the keys of the old slots 1 and 2 are
    // still stored. The save that follows has to delete them although the bar no longer has such
    // slots.
    bar.Init(1, heroActor);
    bar.Save("hero");
    EXPECT_EQ(stored("1"), none);
    EXPECT_EQ(stored("2.bind"), none);
    // Slot 0 is filled and saved again first, so that DeleteSaveData has an entry to remove.
    bar.EquipSkill(0, slashFab->id);
    bar.Save("hero");
    bar.DeleteSaveData("hero");
    EXPECT_EQ(stored("0"), none);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActionBar, LoadReadsEachStoredFormAndRefusesUnknownKinds) {
    const std::string skillId = Text(slashFab->id);
    const std::string itemId = Text(potion->blueprintId);
    struct Row {
        std::string stored;
        std::string after;  // slot 0 held a skill of parry before
        bool warned;
    };
    const std::string before = "skill:" + Text(parryFab->id) + " bind -1";
    // An unknown kind after a readable id is refused with a warning, while an entry without a
    // readable id is passed over silently. In both cases the slot keeps Parry.
    const std::vector<Row> rows = {
        {skillId + "@1", "skill:" + skillId + " bind -1", false},
        {itemId + "@2", "item:" + itemId + " bind -1", false},
        {skillId, "skill:" + skillId + " bind -1", false},  // a bare id is a skill
        {skillId + "@3", before, true},
        {skillId + "@", before, true},
        {"@1", before, false},
        {"not an id@1", before, false},
        {"", before, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stored " + r.stored);
        log->Clear();
        // Each row gets a new bar, so a slot loaded by one row cannot pass for the result of the
        // next. The stored key is simply overwritten.
        ActionSlots bar;
        bar.Init(2, heroActor);  // no bag: an item entry is kept all the same
        bar.EquipSkill(0, parryFab->id);
        // Slot 1 has no stored entry in any row and shows that Load changes just the slots it
        // finds entries for.
        bar.EquipSkill(1, parryFab->id);
        nyxGame::GameGlobal::SetStringKey("k.actslots.0", r.stored);
        bar.Load("k");
        EXPECT_EQ(Show(*bar.slots[0]), r.after);
        EXPECT_EQ(Show(*bar.slots[1]), before) << "a slot without an entry keeps what it holds";
        EXPECT_EQ(log->Count(platform::LogLevel::Warning), r.warned ? 1u : 0u);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(ActionBar, AnItemLoadedBeforeTheBagExistsIsUsedOnceTheBagIsThere) {
    nyxGame::GameGlobal::SetStringKey("k.actslots.0", Text(potion->blueprintId) + "@2");
    ActionSlots bar;
    bar.Init(1, heroActor);
    bar.Load("k");
    // Load takes the item without asking for a bag, whereas EquipItem refuses it when there is
    // none. The order in which bag and bar are set up therefore does not lose a saved item.
    ASSERT_EQ(bar.slots[0]->type, SlotType::Item);
    EXPECT_TRUE(bar.TriggerSlot(0)) << "nothing to use it from yet";
    GiveBag();
    EXPECT_TRUE(bar.TriggerSlot(0));
    // One use, from the second trigger. The first one was not kept for later, although it also
    // returned true.
    EXPECT_EQ(bag->used.size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActionBar, AStoredBindingWhoseNameIsGoneLeavesTheSlotUnbound) {
    nyxGame::GameGlobal::SetStringKey("k.actslots.0.bind", "Player/Removed");
    ActionSlots bar;
    bar.Init(1, heroActor);
    bar.InitDefaultBinds();
    // The slot must have its default binding first; otherwise the -1 after the load would prove
    // nothing.
    ASSERT_GE(bar.slots[0]->keyBind, 0);
    bar.Load("k");
    // A stored name that cannot be resolved removes the binding. The slot does not fall back to
    // the default it had before the load.
    EXPECT_EQ(bar.slots[0]->keyBind, -1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Input bind name is invalid: Player/Removed"});
}

}  // namespace
}  // namespace skillstest
