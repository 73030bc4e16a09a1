// Persistable scene objects: what they save, how they come back, and how
// their removal is told apart (unloaded with their scene, or destroyed).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cirq/nyxCirq.h"
#include "foundation/UniqueID.h"
#include "services/PersistableObject.h"
#include "tests/services/SessionTestUtil.h"

using namespace nyxGame;
using platform::LogLevel;
using platform::Vector3;
using servicestest::json;
using servicestest::kBarrelId;
using servicestest::kCrateId;
using servicestest::kLampId;
using servicestest::PersistedPart;

namespace {

// Compares axis by axis with a strict limit of 0.001. Saved vectors keep three decimals, which
// moves a value by about 0.0005 at most, so a saved and restored vector still passes. A NaN on
// either side fails, as a comparison with NaN is false.
bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

class PersistableSceneTest : public servicestest::SessionFixture {
protected:
    // Gives -1 when the variable doesn't hold an int32_t, so a lost or retyped value can't be
    // mistaken for the 0 or 5 the test stores. The Crate must exist with its scripted component,
    // because the result of CirqOf is used without a check.
    int32_t CrateCoins() {
        const platform::Variant v = CirqOf("Crate")->GetLocalVarValue("coins");
        return v.Get<int32_t>() ? *v.Get<int32_t>() : -1;
    }
    // A variable of another type reads as false here, so only a true result says anything about
    // the variable.
    bool CrateFlag(const char* name) {
        const platform::Variant v = CirqOf("Crate")->GetLocalVarValue(name);
        return v.Get<bool>() && *v.Get<bool>();
    }
};

TEST_F(PersistableSceneTest, TransformActiveStateVariablesAndPartsAreSavedAndRestored) {
    // The part has to be in the scene description before Start, since the objects are built from
    // it. The entry at index 1 is the Barrel, where the part is looked up below.
    scenes["02-level"][1]["components"].push_back({{"type", "ServicesTest.PersistedPart"}});
    Start();
    Go(2);
    platform::SceneObject* crate = Object("Crate");
    crate->transform().SetPosition(Vector3(1, 2, 3));
    crate->transform().SetEulerAngles(Vector3(0, 90, 0));
    crate->transform().SetLocalScale(Vector3(2, 3, 4));
    CirqOf("Crate")->SetLocalVarValue("coins", platform::Variant(5));
    Object("Barrel")->GetComponent<PersistedPart>()->charge = 8;
    // The crate is switched off before the save, so this also shows that an inactive object is
    // saved and that its script still gets the call that sets afterSave.
    crate->SetActive(false);
    Run("Save1");
    EXPECT_TRUE(CrateFlag("afterSave"));

    // Active state, position and coins are changed after the save, so the old values seen for them
    // below can only have come from the load.
    crate->SetActive(true);
    crate->transform().SetPosition(Vector3(0, 0, 0));
    CirqOf("Crate")->SetLocalVarValue("coins", platform::Variant(0));
    Run("Load1");
    Settle();

    // Looked up again, because the load may have replaced the object and the earlier pointer must
    // not be used after it.
    crate = Object("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(Near(crate->transform().position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(crate->transform().eulerAngles(), Vector3(0, 90, 0)));
    EXPECT_TRUE(Near(crate->transform().localScale(), Vector3(2, 3, 4)));
    EXPECT_EQ(CrateCoins(), 5);
    EXPECT_TRUE(CrateFlag("afterLoad"));
    EXPECT_EQ(Object("Barrel")->GetComponent<PersistedPart>()->charge, 8);
}

TEST_F(PersistableSceneTest, AnObjectDestroyedDuringPlayStaysDestroyed) {
    Start();
    Go(2);
    engine->Destroy(Object("Barrel"));
    // Destroy takes effect with the frame, so one has to pass before the record can be read.
    Frames(1);
    // The record is already readable through the global object here, before any save has run.
    EXPECT_TRUE(GameGlobal::GetBoolKey(kBarrelId + ".destroyed", false));
    Run("Save1");
    // The store key is the profile, the slot and then the object's own key, so profile 0 and slot
    // 1 give the "0.1." in front. The flag is stored as the text 1.
    EXPECT_EQ(Store().texts["0.1." + kBarrelId + ".destroyed"], "1");
    EXPECT_FALSE(Store().texts.count("0.1." + kBarrelId + ".pos"));

    Run("Load1");
    Settle();
    // The scene still describes a Barrel, so it is the stored record that keeps it away. Finding
    // the Crate shows that the level did load and the Barrel isn't missing for want of a scene.
    EXPECT_EQ(Object("Barrel"), nullptr);
    EXPECT_NE(Object("Crate"), nullptr);
}

TEST_F(PersistableSceneTest, AnObjectUnloadedWithItsSceneKeepsItsStateWithoutASave) {
    Start();
    Go(2);
    Object("Barrel")->transform().SetPosition(Vector3(5, 0, 5));
    // Leaving the level removes the Barrel together with its scene. No save runs in this test, so
    // the position found on return comes from what was recorded at the unload.
    Go(3);
    EXPECT_FALSE(GameGlobal::GetBoolKey(kBarrelId + ".destroyed", false));
    Go(2);
    ASSERT_NE(Object("Barrel"), nullptr);
    EXPECT_TRUE(Near(Object("Barrel")->transform().position(), Vector3(5, 0, 5)));
}

TEST_F(PersistableSceneTest, OnlyAnUnloadOfTheObjectsOwnSceneCountsAsGoingWithIt) {
    Start();
    Go(2);
    // Destroyed while another scene loads beside it: destroyed for good.
    nyxCommon::nyxUtil::LoadLevelAdditive("03-other");
    // The load of the other scene has begun but is only settled further down. A load in progress
    // must not make this removal look like an unload.
    engine->Destroy(Object("Barrel"));
    Frames(1);
    EXPECT_TRUE(GameGlobal::GetBoolKey(kBarrelId + ".destroyed", false));
    Settle();

    // The added scene goes alone: only its objects record their state.
    Object("Lamp")->transform().SetPosition(Vector3(4, 4, 4));
    ASSERT_TRUE(loader->UnloadScene(std::string_view("03-other")));
    // The default is the zero vector, so a position that was not recorded would fail the
    // comparison.
    EXPECT_TRUE(Near(GameGlobal::GetVector3Key(kLampId + ".pos", Vector3()), Vector3(4, 4, 4)));
    EXPECT_FALSE(GameGlobal::GetBoolKey(kLampId + ".destroyed", false));
    // The Crate's scene stays loaded, so the unload beside it must leave no pending position for
    // it.
    EXPECT_FALSE(Global().PendingKeys().vector3Keys.count(kCrateId + ".pos"));
}

// The same component without a scene around it, over a memory provider.
class PersistableObjectTest : public servicestest::KeyStoreFixture {
protected:
    // Slot 1 gives the "0.1." prefix used for the texts put into the provider. The id is set by
    // hand after the component is added, and the tests then call Load and Save themselves.
    void SetUp() override {
        KeyStoreFixture::SetUp();
        UseSlot(1);
        object = engine->CreateObject("Thing");
        po = object->AddComponent<PersistableObject>();
        po->id = std::make_shared<nyxCommon::UniqueID>(kId);
    }
    static inline const std::string kId = "44444444444444444444444444444444";
    platform::SceneObject* object = nullptr;
    PersistableObject* po = nullptr;
};

TEST_F(PersistableObjectTest, LoadPlacesTheObjectFromTheStoredPosition) {
    // One load: the text in the store, where the object stands before it, where it must stand
    // after it, and whether a warning is due.
    struct Case {
        bool useOffset;
        const char* stored;  // null: nothing stored
        Vector3 start;
        Vector3 expected;
        bool warned;
    };
    // The offset adds 0.1 to y, so a stored 2 becomes 2.1, and it applies with nothing stored too,
    // where 0 becomes 0.1. A text with a bad or missing part is refused whole:
    // "1.000|Infinity|3.000" leaves x at 7 instead of moving it to 1. An empty stored text warns,
    // while an absent one does not.
    const Case cases[] = {
        {false, "1.000|2.000|3.000", {0, 0, 0}, {1, 2, 3}, false},
        {true, "1.000|2.000|3.000", {0, 0, 0}, {1, 2.1f, 3}, false},
        {true, nullptr, {7, 0, 7}, {7, 0.1f, 7}, false},
        {false, "NaN|2.000|3.000", {7, 7, 7}, {7, 7, 7}, true},
        {false, "1.000|Infinity|3.000", {7, 7, 7}, {7, 7, 7}, true},
        {false, "1.000|2.000", {7, 7, 7}, {7, 7, 7}, true},
        {false, "", {7, 7, 7}, {7, 7, 7}, true},
    };
    for (const Case& c : cases) {
        provider->texts.clear();
        if (c.stored) provider->texts["0.1." + kId + ".pos"] = c.stored;
        object->transform().SetPosition(c.start);
        po->useOffset = c.useOffset;
        // Cleared for each case, so that the count below covers a single load.
        log->Clear();
        po->Load();
        const std::string what = c.stored ? c.stored : "(nothing)";
        EXPECT_TRUE(Near(object->transform().position(), c.expected)) << what;
        EXPECT_EQ(log->Count(LogLevel::Warning), c.warned ? 1u : 0u) << what;
    }
}

TEST_F(PersistableObjectTest, ACustomKeyReplacesTheIdentifierInEveryKey) {
    po->persistScale = true;
    po->UseCustomKey("chest");
    po->Save(platform::Variant(), {});
    EXPECT_TRUE(global->PendingKeys().vector3Keys.count("chest.pos"));
    EXPECT_TRUE(global->PendingKeys().vector3Keys.count("chest.scale"));
    // An empty custom key switches back to the identifier.
    po->UseCustomKey("");
    po->Save(platform::Variant(), {});
    EXPECT_TRUE(global->PendingKeys().vector3Keys.count(kId + ".pos"));
}

TEST_F(PersistableObjectTest, WithoutAnIdOrCustomKeyNothingIsKept) {
    po->id = nullptr;
    po->Load();
    po->Save(platform::Variant(), {});
    EXPECT_TRUE(global->PendingKeys().IsEmpty());
    EXPECT_TRUE(global->LS_SaveEventListeners.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "The PersistableObject on [Thing] has neither an id nor a custom key; its state is not "
                              "kept."));
}

TEST_F(PersistableObjectTest, LocalVariablesAreKeptPerScriptedComponent) {
    auto* cirq = object->AddComponent<nyxCirqKit::nyxCirq>();
    // This number becomes the "b2" in the key, which keeps the variables of several scripted
    // components on one object apart.
    cirq->uniqueIdOnObject = 2;
    cirq->SetLocalVarValue("coins", platform::Variant(5), true);
    cirq->SetLocalVarValue("scratch", platform::Variant(1), false);
    const std::string key = kId + ".b2.lvar";
    po->Save(platform::Variant(), {});
    // A record is the name, a 1 and the value, split by 0x1E and closed by 0x1F. "scratch" was set
    // as not persistent and is left out. The literals are split because a hex escape takes in
    // every hex digit after it, so the 1 would become part of the escape.
    EXPECT_EQ(global->PendingKeys().stringKeys.at(key), "coins\x1E" "1\x1E" "5\x1F");

    // A bad record is skipped, the rest loads.
    Flush();
    // The value "many" is no number, so the hp record is dropped, while the record after it still
    // takes coins from 5 to 9.
    provider->texts["0.1." + key] = "hp\x1E" "1\x1E" "many\x1F" "coins\x1E" "1\x1E" "9\x1F";
    po->Load();
    EXPECT_EQ(*cirq->GetLocalVarValue("coins").Get<int32_t>(), 9);

    // Nothing persistent left: the key is deleted at the next save.
    cirq->GetLocalVariable("coins")->persist = false;
    po->Save(platform::Variant(), {});
    EXPECT_TRUE(global->PendingKeys().IsDeletePending(key));
}

TEST_F(PersistableObjectTest, AStoredDestroyedRecordRemovesTheObjectWithoutListening) {
    provider->texts["0.1." + kId + ".destroyed"] = "1";
    po->Load();
    // Load switches the object off at once, and the object itself is gone after the next frame.
    // Nothing new becomes pending, as the record that caused the removal is already stored.
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(global->LS_SaveEventListeners.empty());
    Frames(1);
    EXPECT_EQ(engine->Find("Thing", true), nullptr);
    EXPECT_TRUE(global->PendingKeys().IsEmpty());
}

TEST_F(PersistableObjectTest, DisablingPersistenceRemovesTheComponentWithoutARecord) {
    auto* part = object->AddComponent<PersistedPart>();
    po->Load();
    PersistableObject::DisablePersistenceOn(object);
    // The other part on the object is told during the call, whereas the component itself goes with
    // the next frame. Its removal must not be taken for the destruction of the object, hence the
    // check for a missing destroyed key.
    EXPECT_TRUE(part->disabled);
    Frames(1);
    EXPECT_EQ(object->GetComponent<PersistableObject>(), nullptr);
    EXPECT_FALSE(global->PendingKeys().boolKeys.count(kId + ".destroyed"));
    EXPECT_TRUE(global->LS_SaveEventListeners.empty());
}

}  // namespace
