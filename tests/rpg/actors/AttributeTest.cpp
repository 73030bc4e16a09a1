/*
 * Checks how an attribute derives its value and consumable value, and how it reports changes and
 * saves itself. Tests build a class on a bare actor, mostly through helpers that run Init and then
 * clear the recorder, so later expectations see only the step under test. The settings record
 * stays shared between test and attribute, which is why a new base value can be read from the
 * test's own pointer. Saved values reach the provider only after Flush.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberText.h"

#include <limits>

#include "rpg/actors/ActorAttribute.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;

namespace {

class AttributeTest : public ActorsFixture {
protected:
    // A set-up class with health (base 20), experience and a strength whose
    // settings the test gives.
    ActorAttributePtr Strength(ActorAttributeDataPtr data, int32_t level = 1) {
        cls = MakeClass({Settings(health, 20), data});
        cls->Init(actor, level);
        recorder->entries.clear();
        // This is the attribute the class made, not the definition held in strength. It is found
        // by id, so the record passed in must carry the strength id.
        return cls->GetAttribute(strength->id);
    }
    ActorAttributePtr Health() {
        cls = MakeClass({Settings(health, 20)});
        cls->Init(actor, 1);
        recorder->entries.clear();
        return cls->HP();
    }
    // Leaves the id unset. The caller copies in the id of the attribute it wants before handing
    // the record to a class or an attribute.
    static ActorAttributeDataPtr Growing(std::shared_ptr<nyxCommon::nyxCurve> curve, int32_t base = 7) {
        auto d = std::make_shared<ActorAttributeData>();
        d->baseValue = base;
        d->canGrow = true;
        d->growthCurve = std::move(curve);
        return d;
    }
    ActorClass* cls = nullptr;
};

// One row of a growth table: the level and the base value expected there.
struct GrowthCase {
    int32_t level;
    int32_t base;
};

// Linear growth 10, 20, 30, 40, 50 over levels 1 to 5.
const GrowthCase kLinearGrowth[] = {
    {1, 10}, {2, 20}, {3, 30}, {5, 50},
    // Past the curve's end the last point holds: a level-up never drops the attribute to 0.
    {6, 50}, {50, 50},
};

// The quadratic table 0, 6, 25, 56, 100.
const GrowthCase kQuadraticGrowth[] = {{1, 0}, {2, 6}, {3, 25}, {4, 56}, {5, 100}, {9, 100}};

// Squares the position along the curve: the five points lie at 0, 0.25, 0.5, 0.75 and 1, so the
// third is 0.25 * 100 = 25 and the second 6.25, cut to 6.
std::shared_ptr<nyxCommon::nyxCurve> Quadratic() {
    auto c = std::make_shared<nyxCommon::nyxCurve>(5, 0, 100);
    c->easingType = nyxCommon::nyxUtil::EasingType::Quadratic;
    // Recomputes the points after the easing type has changed; without it they would still be the
    // linear ones from the constructor.
    c->Reset();
    return c;
}

TEST_F(AttributeTest, GrowthTablesGiveTheBaseValueAtInitAndAtEveryLevelChange) {
    // The unary plus turns each lambda into a plain function pointer. Otherwise the two tuples
    // would have different types and could not stand in one list.
    for (const auto& [name, curveOf, table] :
         {std::tuple{"linear", +[] { return std::make_shared<nyxCommon::nyxCurve>(5, 10, 50); },
                     std::vector<GrowthCase>(std::begin(kLinearGrowth), std::end(kLinearGrowth))},
          std::tuple{"quadratic", +[] { return Quadratic(); },
                     std::vector<GrowthCase>(std::begin(kQuadraticGrowth), std::end(kQuadraticGrowth))}}) {
        for (const GrowthCase& c : table) {
            SCOPED_TRACE(std::string(name) + " level " + platform::FormatInt(c.level));
            // A new record for each row, since growth overwrites the base value, which starts at 7
            // and so differs from every expected number.
            auto data = Growing(curveOf());
            data->id = strength->id->Copy();
            ActorAttributePtr a = Strength(data, c.level);
            ASSERT_TRUE(a);
            EXPECT_EQ(data->baseValue, c.base);
            EXPECT_EQ(a->Value(), static_cast<float>(c.base));
            EXPECT_EQ(a->ConsumableValue(), a->Value());

            // Goes to level 1 first so that the second call has to work the value out again. For
            // level 5 the linear base goes from 50 to 10 and back to 50.
            a->LevelChanged(1);
            a->LevelChanged(c.level);
            EXPECT_EQ(data->baseValue, c.base);
        }
    }
    // Levels 6, 9 and 50 lie past the curves, yet holding the last point does not count as out of
    // range.
    EXPECT_FALSE(log->Contains("[nyxCurve] The xValue is out of range."));
}

TEST_F(AttributeTest, LevelUpPastTheGrowthCurveKeepsHealthFullNotZero) {
    auto data = Growing(std::make_shared<nyxCommon::nyxCurve>(5, 10, 50));
    data->id = health->id->Copy();
    cls = MakeClass({data});
    cls->Init(actor, 5);
    ActorAttributePtr hp = cls->HP();
    // Lowers health to 12 of 50 first. Value is 50 before and after the level change, so only the
    // refill can show that it took place.
    hp->SetConsumableValue(12, nullptr);

    hp->LevelChanged(12);
    EXPECT_EQ(hp->Value(), 50);
    EXPECT_EQ(hp->ConsumableValue(), 50);  // refilled, as alsoUpdateConsumable asks
}

TEST_F(AttributeTest, GrowthOnAnEmptyCurveLogsAndKeepsTheBaseValue) {
    auto data = Growing(std::make_shared<nyxCommon::nyxCurve>(0, 0, 100), 8);
    data->id = strength->id->Copy();
    ActorAttributePtr a = Strength(data, 3);
    EXPECT_EQ(a->Value(), 8);
    // Drops whatever Init logged at level 3, so the line found below comes from LevelChanged.
    log->Clear();
    a->LevelChanged(4);
    EXPECT_EQ(a->Value(), 8);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "[nyxCurve] The xValue is out of range."));
}

TEST_F(AttributeTest, InitAtLevelZeroLeavesAGrowingBaseAsAuthored) {
    auto data = Growing(std::make_shared<nyxCommon::nyxCurve>(5, 10, 50), 7);
    data->id = strength->id->Copy();
    auto a = strength->Copy();
    a->SetData(data);
    // Level 0 lies before the first point of the curve, so the base stays 7 instead of becoming
    // 10. The attribute is initialised here without an owner.
    a->Init(nullptr, 0);
    EXPECT_EQ(a->Value(), 7);
}

TEST_F(AttributeTest, ConsumableValueStaysBetweenZeroAndValue) {
    ActorAttributePtr hp = Health();
    platform::SceneObject* attacker = engine->CreateObject("Wolf");

    hp->SetConsumableValue(-5, attacker);
    EXPECT_EQ(hp->ConsumableValue(), 0);
    EXPECT_EQ(hp->lastConsumableValue(), 20);
    EXPECT_EQ(hp->lastInfluence(), attacker);
    hp->SetConsumableValue(hp->Value() + 10, nullptr);
    EXPECT_EQ(hp->ConsumableValue(), 20);
    // Every ordered comparison with NaN is false, so a simple range check could let it through. It
    // has to end as 0.
    hp->SetConsumableValue(std::numeric_limits<float>::quiet_NaN(), nullptr);
    EXPECT_EQ(hp->ConsumableValue(), 0);
    // The changes are 20 to 0, 0 to 20 and 20 to 0, and each sends OnAttributeChange and
    // OnHPChanged.
    EXPECT_EQ(recorder->Names().size(), 6u);  // three changes, each with its health message
}

TEST_F(AttributeTest, SettingTheSameConsumableValueAnnouncesNothingButRecordsTheInfluence) {
    ActorAttributePtr hp = Health();
    hp->SetConsumableValue(15, nullptr);
    recorder->entries.clear();
    platform::SceneObject* healer = engine->CreateObject("Healer");

    hp->SetConsumableValue(15, healer);
    EXPECT_TRUE(recorder->entries.empty());
    EXPECT_EQ(hp->lastInfluence(), healer);
    // The first call left 20 as the last value. The repeated one moves it to 15, so the record is
    // updated even though nothing is announced.
    EXPECT_EQ(hp->lastConsumableValue(), 15);
}

TEST_F(AttributeTest, BonusSourcesAddUpWithTheSimpleBonus) {
    auto data = Settings(strength, 10);
    ActorAttributePtr a = Strength(data);
    // Only the addresses of these two matter: they tell the bonus sources apart.
    int owner1 = 0, owner2 = 0;
    a->RegisterBonusCalculator(nyxCommon::ResultCallback(
        &owner1, "sword", [](const platform::Variant&, const nyxCommon::CallbackArgs&) { return platform::Variant(3.0f); }));
    a->RegisterBonusCalculator(nyxCommon::ResultCallback(
        &owner2, "ring", [](const platform::Variant&, const nyxCommon::CallbackArgs&) { return platform::Variant(4.5f); }));
    a->SetSimpleBonus(2);
    // 3 + 4.5 from the sources and 2 from the simple bonus make 9.5, on a base of 10.
    EXPECT_EQ(a->BonusValue(), 9.5f);
    EXPECT_EQ(a->Value(), 19.5f);

    // Removal names the source by its owner and operation.
    a->RemoveBonusCalculator(nyxCommon::ResultCallback(
        &owner1, "sword", [](const platform::Variant&, const nyxCommon::CallbackArgs&) { return platform::Variant(); }));
    a->ChangeSimpleBonus(-1);
    // The ring's 4.5 and the simple bonus, now 2 - 1 = 1, remain.
    EXPECT_EQ(a->BonusValue(), 5.5f);
    EXPECT_EQ(a->Value(), 15.5f);
}

TEST_F(AttributeTest, ABonusThatLowersValueLowersTheConsumableAndAnnouncesOnce) {
    ActorAttributePtr a = Strength(Settings(strength, 10));
    // Value falls from 10 to 6 and pulls the full consumable value down with it. One message
    // covers both changes.
    a->SetSimpleBonus(-4);
    EXPECT_EQ(a->Value(), 6);
    EXPECT_EQ(a->ConsumableValue(), 6);
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"OnAttributeChange"});

    a->SetSimpleBonus(-30);  // base + bonus below 0
    EXPECT_EQ(a->Value(), 0);
    EXPECT_EQ(a->ConsumableValue(), 0);

    recorder->entries.clear();
    a->SetSimpleBonus(10);  // a rise of Value never refills
    // SetSimpleBonus replaces the bonus instead of adding to it: 10 + 10 = 20, with nothing left
    // of the earlier -30.
    EXPECT_EQ(a->Value(), 20);
    EXPECT_EQ(a->ConsumableValue(), 0);
    EXPECT_EQ(recorder->entries.size(), 1u);
}

TEST_F(AttributeTest, BaseValueNeverGoesBelowZeroAndAZeroChangeDoesNothing) {
    auto data = Settings(strength, 10);
    ActorAttributePtr a = Strength(data);
    a->SetBaseValue(-3);
    EXPECT_EQ(data->baseValue, 0);
    EXPECT_EQ(a->Value(), 0);

    recorder->entries.clear();
    a->ChangeBaseValueBy(0);
    EXPECT_TRUE(recorder->entries.empty());

    a->ChangeBaseValueBy(5);
    // 5 - 9 would be -4, and the base stops at 0.
    a->ChangeBaseValueBy(-9);
    EXPECT_EQ(data->baseValue, 0);
}

TEST_F(AttributeTest, HugeExperienceRewardsSaturateInsteadOfWrapping) {
    auto data = Settings(strength, std::numeric_limits<int32_t>::max() - 5);
    ActorAttributePtr a = Strength(data);
    // The sum would pass the int32_t maximum by 95, and signed overflow is undefined in C++, so
    // the result has to stop at the maximum.
    a->ChangeBaseValueBy(100);
    EXPECT_EQ(data->baseValue, std::numeric_limits<int32_t>::max());
    EXPECT_GT(a->Value(), 0);
}

TEST_F(AttributeTest, MaxValueDoesNotLimitValue) {
    auto data = Settings(strength, 5000);
    ActorAttributePtr a = Strength(data);
    // Settings never sets this, so 999 is the record's default. It is stored with the attribute
    // but does not cap Value.
    EXPECT_EQ(data->maxValue, 999);
    EXPECT_EQ(a->Value(), 5000);
}

TEST_F(AttributeTest, ExperienceChangeIsAnnouncedByNameThenToTheListeners) {
    // Only health gets settings here, yet XP() must still return an attribute, which starts from
    // 0.
    cls = MakeClass({Settings(health, 20)});
    cls->Init(actor, 1);
    recorder->entries.clear();
    ActorAttributePtr xp = cls->XP();

    std::vector<std::string> order;
    std::vector<float> heard;
    int owner = 0;
    xp->RegisterChangeListener(nyxCommon::GeneralCallback(
        &owner, "watch", [&](const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
            // Notes how many messages had arrived when the listener ran; 2 shows that both were
            // sent before it.
            order.push_back("listener after " + platform::FormatInt(recorder->entries.size()) + " messages");
            EXPECT_EQ(sender.AsPlainRaw(), xp.get());
            for (const auto& v : args) heard.push_back(*v.Get<float>());
        }));
    xp->ChangeBaseValueBy(150);

    // An assertion that stops the test, because the lines below index the first two entries. More
    // messages may follow them.
    ASSERT_GE(recorder->entries.size(), 2u);
    EXPECT_EQ(recorder->entries[0].message, "OnAttributeChange");
    EXPECT_EQ(recorder->entries[1].message, "OnXPChanged");
    EXPECT_EQ(recorder->entries[0].arg.AsPlainRaw(), xp.get());
    EXPECT_EQ(order, std::vector<std::string>{"listener after 2 messages"});
    // Raising the base lifts Value to 150 but does not fill the consumable value, which stays 0.
    EXPECT_EQ(heard, (std::vector<float>{150, 0}));  // Value, consumable value
}

TEST_F(AttributeTest, HealthDamageSendsTheHealthMessage) {
    ActorAttributePtr hp = Health();
    hp->SetConsumableValue(4, nullptr);
    // The general message comes first, then the one for health.
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"OnAttributeChange", "OnHPChanged"}));
}

TEST_F(AttributeTest, LevelChangeRefillsHealthWithoutAnnouncing) {
    auto data = Growing(std::make_shared<nyxCommon::nyxCurve>(5, 10, 50));
    data->id = health->id->Copy();
    cls = MakeClass({data});
    cls->Init(actor, 1);
    ActorAttributePtr hp = cls->HP();
    hp->SetConsumableValue(3, nullptr);
    recorder->entries.clear();

    hp->LevelChanged(3);
    EXPECT_EQ(hp->Value(), 30);
    EXPECT_EQ(hp->ConsumableValue(), 30);
    // A level change alters both values silently, so code that shows health cannot rely on these
    // messages after one.
    EXPECT_TRUE(recorder->entries.empty());

    // With the refill off, level 4 still raises Value to 40 while the consumable value stays where
    // damage left it.
    data->alsoUpdateConsumable = false;
    hp->SetConsumableValue(3, nullptr);
    hp->LevelChanged(4);
    EXPECT_EQ(hp->Value(), 40);
    EXPECT_EQ(hp->ConsumableValue(), 3);
}

TEST_F(AttributeTest, SaveWritesBaseMaxAndConsumableUnderTheAttributeKeys) {
    auto fixed = Settings(strength, 12);
    fixed->maxValue = 40;
    ActorAttributePtr a = Strength(fixed);
    a->SetConsumableValue(7.5f, nullptr);
    // Save writes to the pending store only; the provider's texts appear with Flush.
    a->Save("hero.act.att");
    Flush();

    const std::string k = "0.1.hero.act.att." + strength->id->KeyText();
    EXPECT_EQ(provider->texts[k + ".b"], "12");
    EXPECT_EQ(provider->texts[k + ".m"], "40");
    EXPECT_EQ(provider->texts[k + ".c"], "7.5");

    // Spoils the record, so the values checked after Load can only come from the store.
    fixed->baseValue = 1;
    fixed->maxValue = 2;
    a->Load("hero.act.att");
    EXPECT_EQ(fixed->baseValue, 12);
    EXPECT_EQ(fixed->maxValue, 40);
    EXPECT_EQ(a->ConsumableValue(), 7.5f);
    // Load sets the last value along with the current one, so the loaded amount does not look like
    // a change from an earlier one.
    EXPECT_EQ(a->lastConsumableValue(), 7.5f);

    a->DeleteSaveData("hero.act.att");
    // Deletion is pending as well until it is flushed.
    Flush();
    EXPECT_EQ(provider->texts.count(k + ".b"), 0u);
    EXPECT_EQ(provider->texts.count(k + ".m"), 0u);
    EXPECT_EQ(provider->texts.count(k + ".c"), 0u);
}

TEST_F(AttributeTest, AGrowingAttributeSavesOnlyItsConsumableValue) {
    auto data = Growing(std::make_shared<nyxCommon::nyxCurve>(5, 10, 50));
    data->id = strength->id->Copy();
    ActorAttributePtr a = Strength(data, 2);
    a->SetConsumableValue(5, nullptr);
    a->Save("hero.act.att");
    Flush();

    const std::string k = "0.1.hero.act.att." + strength->id->KeyText();
    EXPECT_EQ(provider->texts.count(k + ".b"), 0u);
    EXPECT_EQ(provider->texts.count(k + ".m"), 0u);
    EXPECT_EQ(provider->texts[k + ".c"], "5");

    // Level 4 sets the base to 40 and refills the consumable value, so the 5 found after Load was
    // read back from the store.
    a->LevelChanged(4);
    a->Load("hero.act.att");
    EXPECT_EQ(data->baseValue, 40);  // left to the level
    EXPECT_EQ(a->ConsumableValue(), 5);
}

TEST_F(AttributeTest, CopyTakesIdentityAndRecordOnly) {
    strength->def->images[0] = engine->AddAsset<platform::Texture2D>("icon");
    auto copy = strength->Copy();
    EXPECT_TRUE(copy->id == strength->id);
    // The ids are equal by value but are separate objects, as are the definitions, so editing one
    // side leaves the other alone. The icon itself is shared.
    EXPECT_NE(copy->id.get(), strength->id.get());
    EXPECT_NE(copy->def.get(), strength->def.get());
    EXPECT_EQ(copy->ToString(), "Strength");
    EXPECT_EQ(copy->def->images[0], strength->def->images[0]);
    // Settings and owner are not carried over, so a copy needs SetData and Init before it has
    // values of its own.
    EXPECT_EQ(copy->data(), nullptr);
    EXPECT_EQ(copy->owner(), nullptr);
}

}  // namespace
