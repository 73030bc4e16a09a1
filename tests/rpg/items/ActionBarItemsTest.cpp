// The action bar over the player's real bag and item database: a key press
// uses the item from the bag, the slot answers with the bag's entry and the
// database's definition, and the bar's keys go through a stored slot and back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "rpg/skills/ActionSlots.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;

namespace {

// Runs a two-slot action bar against a real bag, with a scripted keyboard and a text store behind
// the saves. SetUp has to go in order: the input definitions first, since the default binds refer
// to them, then the player with three potions, then the bar, which finds the bag through the
// hero's actor. The bar is a plain member and not a component, so a test calls bar.Update itself
// after a frame. BarKeys reads back what has been flushed to the provider.
class ActionBarItems : public itemstest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        input = &engine->AddService<platform::Input>(*engine);
        auto defs = engine->AddAsset<InputDefAsset>("Input");
        auto d = std::make_shared<InputDefinition>();
        d->category = "Action";
        d->name = "Action1";
        auto b = std::make_shared<InputBind>();
        b->key1 = platform::KeyCode::Alpha1;
        d->binds.push_back(b);
        defs->inputDefs.push_back(d);
        nyxInput::Init(global, defs);

        potion = Define("Potion", 5);
        potion->consumeOnUse = true;
        hero = MakePlayer();
        hero.bag->AddItemToBag(potion, 3, -1);
        bar.Init(2, hero.actor);
        bar.InitDefaultBinds();
    }

    std::map<std::string, std::string> BarKeys() const {
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : provider->texts) {
            if (k.find(".hero.actslots.") != std::string::npos) out[k] = v;
        }
        return out;
    }
    void Save() {
        bar.Save("hero");
        Flush();
        // With the pending keys emptied after the flush, a later Load has to take the bar from the
        // stored texts.
        global->PendingKeys().ClearData();
    }

    platform::Input* input = nullptr;
    Item* potion = nullptr;
    Hero hero;
    ActionSlots bar;
};

TEST_F(ActionBarItems, AKeyPressUsesTheItemFromTheBag) {
    ASSERT_EQ(bar.ownerBag.Get(), hero.bag);
    ASSERT_TRUE(bar.EquipItem(0, potion->blueprintId));
    ItemInBagPtr held = hero.bag->FindItem(potion->blueprintId);
    ASSERT_TRUE(held);
    // The comparison is by pointer, so the slot has to answer with the very entry in the bag and
    // not with a copy.
    EXPECT_EQ(bar.GetEquipped(0).AsPlain<ItemInBag>(), held);
    EXPECT_EQ(bar.GetEquippedNfo(0).AsObject(), potion);

    platform::InputScript script;
    std::vector<std::string> errors;
    // The player's start took some frames: the press comes in the third frame from here.
    const std::string frame = std::to_string(engine->time().frameCount + 3);
    ASSERT_TRUE(platform::ReadInputScript(R"({"events": [{"frame": )" + frame + R"(, "type": "keyDown", "key": "1"}]})",
                                          "t.json", script, errors));
    input->SetScript(std::move(script));
    // Two frames without the press must leave the count at 3, and the third takes it to 2, so the
    // use comes from the key and not from Update itself.
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        bar.Update();
    }
    EXPECT_EQ(hero.bag->ItemCount(potion), 3);
    Frames(1);
    bar.Update();
    EXPECT_EQ(hero.bag->ItemCount(potion), 2);
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
}

TEST_F(ActionBarItems, TheBarsKeysGoThroughTheSlotAndBack) {
    bar.EquipItem(0, potion->blueprintId);
    bar.BindToInput(1, "Action/Action1");
    Save();
    const auto saved = BarKeys();
    EXPECT_EQ(saved, (std::map<std::string, std::string>{
                         {"0.1.hero.actslots.0", potion->blueprintId->KeyText() + "@2"},
                         {"0.1.hero.actslots.1.bind", "Action/Action1"},
                     }));

    ActionSlots back;
    // This bar gets no InitDefaultBinds, so the bind on slot 1 can come from the load alone; it is
    // stored as a name and turned back into an index.
    back.Init(2, hero.actor);
    back.Load("hero");
    EXPECT_EQ(back.slots[0]->type, ActionSlots::SlotType::Item);
    EXPECT_TRUE(back.slots[0]->id == potion->blueprintId);
    EXPECT_EQ(back.slots[1]->keyBind, nyxInput::GetInputIdx("Action/Action1"));
    back.Save("hero");
    Flush();
    EXPECT_EQ(BarKeys(), saved);

    back.DeleteSaveData("hero");
    Flush();
    EXPECT_TRUE(BarKeys().empty());
}

}  // namespace
