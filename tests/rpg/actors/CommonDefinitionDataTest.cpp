/*
 * Tests the descriptive record that definitions carry and the four blocks that read it from some
 * object. Two tests work on records directly, by copying one and by finding one in a list from a
 * text. The other two drive the blocks: a block first gets its target, then Created() checks its
 * setup, and a run reads the record and leaves the result in value. The engine, the log and the
 * sample definitions come from the shared fixture, so log checks cover whatever the test did up to
 * that point.
 */
#include <gtest/gtest.h>

#include "cirq/ValueHolders.h"
#include "platform/render/Texture2D.h"
#include "services/CommonDefinitionData.h"
#include "services/ObjectDataBlocks.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using nyxCirqKit::BlockReturn;

namespace {

class CommonDefinitionDataTest : public actorstest::ActorsFixture {
protected:
    // A value block that hands the given value to the block under test.
    std::shared_ptr<nyxCirqKit::SystemObject_Value> Holding(platform::Variant v) {
        // The blocks receive this through get(), so the caller must keep the returned pointer in a
        // local that outlives the runs.
        auto h = std::make_shared<nyxCirqKit::SystemObject_Value>();
        h->value = std::move(v);
        return h;
    }
};

TEST_F(CommonDefinitionDataTest, ACopyHasItsOwnArraysOfTheSamePictures) {
    CommonDefinitionData d;
    // A fresh record already has three slots in both arrays, so the indexed writes below need no
    // resizing and the push_back makes a fourth sprite.
    EXPECT_EQ(d.images.size(), 3u);
    EXPECT_EQ(d.sprites.size(), 3u);
    auto* icon = engine->AddAsset<platform::Texture2D>("icon");
    auto* portrait = engine->AddAsset<platform::Texture2D>("portrait");
    d.ident = "wolf";
    d.screenName = "Grey Wolf";
    d.shortName = "Wolf";
    d.meta = "beast";
    d.description = "It howls.";
    d.images[0] = icon;
    d.sprites.push_back(engine->AddAsset<platform::Texture2D>("extra"));

    auto copy = d.Copy();
    EXPECT_EQ(copy->ident, "wolf");
    EXPECT_EQ(copy->screenName, "Grey Wolf");
    EXPECT_EQ(copy->shortName, "Wolf");
    EXPECT_EQ(copy->meta, "beast");
    EXPECT_EQ(copy->description, "It howls.");
    EXPECT_EQ(copy->sprites.size(), 4u);
    EXPECT_EQ(copy->images[0].Get(), icon);

    // Slot 0 is changed in the copy and slot 1 in the original, so sharing in either direction
    // would show.
    copy->images[0] = portrait;
    EXPECT_EQ(d.images[0].Get(), icon);
    d.images[1] = portrait;
    EXPECT_EQ(copy->images[1].Get(), nullptr);
}

TEST_F(CommonDefinitionDataTest, LookupTakesTheFirstExactMatchInListOrder) {
    auto first = Define("Wolf", "wolf-grey");
    auto second = Define("Wolf", "wolf-black");
    second->def->meta = "night";
    const auto& list = attributesAsset->attributes;
    auto defOf = [](const ActorAttributePtr& a) { return a->def.get(); };

    // Both entries carry this screen name, so list order decides and the earlier one is returned.
    EXPECT_EQ(FindDefinitionByText(list, "Wolf", nyxGameObjectIdentifyingType::screenName, defOf), first);
    EXPECT_EQ(FindDefinitionByText(list, "wolf-black", nyxGameObjectIdentifyingType::ident, defOf), second);
    EXPECT_EQ(FindDefinitionByText(list, "night", nyxGameObjectIdentifyingType::meta, defOf), second);
    // Case counts: "wolf" does not match "Wolf".
    EXPECT_EQ(FindDefinitionByText(list, "wolf", nyxGameObjectIdentifyingType::screenName, defOf), nullptr);
    EXPECT_EQ(FindDefinitionByText(list, "", nyxGameObjectIdentifyingType::shortName, defOf), nullptr);
    // With the cast value 4 the lookup answers null, although "Wolf" is a screen name in the list.
    EXPECT_EQ(FindDefinitionByText(list, "Wolf", static_cast<nyxGameObjectIdentifyingType>(4), defOf), nullptr);
}

TEST_F(CommonDefinitionDataTest, ObjectDataBlocksReadTheRecordOfAnyObjectWithADefField) {
    ActorClass* cls = MakeClass({});
    cls->def->ident = "warrior";
    cls->def->description = "Swings hard.";
    auto* icon = engine->AddAsset<platform::Texture2D>("icon");
    // Image and sprite go to different positions, so a block reading the wrong array would find
    // null. The block enumerators count from one: Image2 is images[1] and Image3 is sprites[2].
    cls->def->images[1] = icon;
    cls->def->sprites[2] = icon;
    strength->def->screenName = "";  // an empty text is a value, not an error

    auto onClass = Holding(platform::Variant(static_cast<platform::Object*>(cls)));
    Get_ObjectData_nyxBlock name;
    name.target = onClass.get();
    name.Created();
    EXPECT_TRUE(name.blockIsValid);
    EXPECT_EQ(name.RunAndGetString(), "Warrior");
    name.dataType = nyxGameObjectIdentifyingType::ident;
    EXPECT_EQ(name.RunAndGetString(), "warrior");
    // A data type of 9 is no failure: the run answers OK and value keeps the "warrior" of the run
    // before.
    name.dataType = static_cast<nyxGameObjectIdentifyingType>(9);
    EXPECT_EQ(name.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(name.value, "warrior");

    auto onAttribute = Holding(platform::Variant(strength));
    Get_ObjectData_nyxBlock plainName;
    plainName.target = onAttribute.get();
    plainName.Created();
    // The old text proves that the run really writes the empty name and does not just leave value
    // alone.
    plainName.value = "old";
    EXPECT_EQ(plainName.RunAndGetString(), "");

    Get_ObjectDescr_nyxBlock descr;
    descr.target = onClass.get();
    descr.Created();
    EXPECT_EQ(descr.RunAndGetString(), "Swings hard.");

    Get_ObjectImg_nyxBlock img;
    img.target = onClass.get();
    img.imgNum = Get_ObjectImg_nyxBlock::ImageNumber::Image2;
    img.Created();
    EXPECT_EQ(img.RunAndGetAssetObject(), icon);
    // Slot 0 was never filled, and an empty slot gives null without an error, as the empty log
    // below confirms.
    img.imgNum = Get_ObjectImg_nyxBlock::ImageNumber::Image1;
    EXPECT_EQ(img.RunAndGetAssetObject(), nullptr);

    Get_ObjectSprite_nyxBlock sprite;
    sprite.target = onClass.get();
    sprite.imgNum = Get_ObjectSprite_nyxBlock::ImageNumber::Image3;
    sprite.Created();
    EXPECT_EQ(sprite.RunAndGetAssetObject(), icon);
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(CommonDefinitionDataTest, ObjectDataBlocksReportAMissingTargetObjectOrRecord) {
    Get_ObjectData_nyxBlock unset;
    // A missing target is already reported by Created(), before any run, and value then holds the
    // error text.
    unset.Created();
    EXPECT_FALSE(unset.blockIsValid);
    EXPECT_EQ(unset.value, "-error-");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, unset.FormatLogLine("The Target must be set")));

    Get_ObjectImg_nyxBlock unsetImage;
    unsetImage.Created();
    EXPECT_FALSE(unsetImage.blockIsValid);

    platform::SceneObject* rock = engine->CreateObject("Rock");
    // A plain scene object has no record, which shows up when the block runs. The failed run also
    // marks the block invalid.
    auto onRock = Holding(platform::Variant(static_cast<platform::Object*>(rock)));
    Get_ObjectData_nyxBlock noRecord;
    noRecord.target = onRock.get();
    noRecord.Created();
    EXPECT_EQ(noRecord.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(noRecord.value, "-error-");
    EXPECT_FALSE(noRecord.blockIsValid);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              noRecord.FormatLogLine("Could not find Common Definition Data on target.")));

    auto onNothing = Holding(platform::Variant());
    Get_ObjectSprite_nyxBlock noObject;
    noObject.target = onNothing.get();
    noObject.Created();
    // The stale result must be replaced by null when the run fails, so that a reader of value does
    // not pick up an old picture.
    noObject.value = rock;
    EXPECT_EQ(noObject.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(noObject.value.Get(), nullptr);
    EXPECT_TRUE(
        log->Contains(platform::LogLevel::Error, noObject.FormatLogLine("The specified object was null.")));

    // A destroyed object counts as none.
    platform::SceneObject* gone = engine->CreateObject("Gone");
    auto* gonePart = gone->AddComponent<ActorClass>();
    auto onGone = Holding(platform::Variant(static_cast<platform::Object*>(gonePart)));
    // The holder was filled while the component was alive. From here on gone and gonePart must not
    // be used.
    engine->DestroyNow(gone);
    Get_ObjectDescr_nyxBlock descr;
    descr.target = onGone.get();
    descr.Created();
    EXPECT_EQ(descr.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(descr.value, "-error-");
}

}  // namespace
