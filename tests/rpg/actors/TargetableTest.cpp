/*
 * Checks what a Targetable derives from its object and how physics queries lead back to it. Size
 * and centre offset are taken from the collider when the component is added, so the tests attach
 * colliders first. The cast test puts objects on layers, syncs their transforms into the physics
 * world and turns each hit into its Targetable through TargetOf. Another test follows onDestroy
 * from registration to the frame in which the object goes.
 */
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Targetable.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "services/GameGlobal.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using platform::Vector3;
using Layers = nyxGame::GameGlobal::LayerMapping;

namespace {

class TargetableTest : public actorstest::ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        physics = &engine->AddService<platform::PhysicsWorld>(*engine);
    }

    // The scale is set before the caller adds components, because a Targetable measures itself as
    // it is added.
    platform::SceneObject* At(const char* name, Vector3 position, Vector3 scale = {1, 1, 1}) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        return o;
    }

    // The targetable on the object a query hit, or none.
    static Targetable* TargetOf(const std::optional<platform::RaycastHit>& hit) {
        // Null stands for a miss and also for a hit on something without a Targetable, such as the
        // wall in the cast test.
        if (!hit || !hit->gameObject()) return nullptr;
        return hit->gameObject()->GetComponent<Targetable>();
    }

    platform::PhysicsWorld* physics = nullptr;
};

TEST_F(TargetableTest, SizeAndCentreComeFromTheColliderAtCreation) {
    struct Case {
        const char* name;
        std::function<void(platform::SceneObject&)> build;
        Vector3 scale;
        float zRadius;
        Vector3 centre;
    };
    // The expected radius is measured along z: half the depth for a box, the radius for the round
    // shapes, times the z scale.
    const Case cases[] = {
        {"no collider", [](platform::SceneObject&) {}, {1, 1, 1}, 0, {}},
        {"box 2 deep scaled 3", [](platform::SceneObject& o) {
             auto* b = o.AddComponent<platform::BoxCollider>();
             // Half of 2, times the z scale 3, is 3.
             b->size = {1, 1, 2};
             b->center = {0, 0.5f, 0};
         }, {1, 1, 3}, 3, {0, 0.5f, 0}},
        {"sphere", [](platform::SceneObject& o) {
             auto* s = o.AddComponent<platform::SphereCollider>();
             // 0.75 times the z scale 2 is 1.5.
             s->radius = 0.75f;
             s->center = {1, 0, 0};
         }, {1, 1, 2}, 1.5f, {1, 0, 0}},
        {"capsule", [](platform::SceneObject& o) {
             auto* c = o.AddComponent<platform::CapsuleCollider>();
             c->radius = 0.4f;
             c->center = {0, 1, 0};
         }, {1, 1, 1}, 0.4f, {0, 1, 0}},
        {"character capsule wins over a box", [](platform::SceneObject& o) {
             // The box would give 4 / 2 * 2 = 4; the expected 0.3 * 2 = 0.6 shows that the
             // controller is preferred.
             o.AddComponent<platform::BoxCollider>()->size = {4, 4, 4};
             auto* cc = o.AddComponent<platform::CharacterController>();
             cc->radius = 0.3f;
             cc->center = {0, 0.9f, 0};
         }, {1, 1, 2}, 0.6f, {0, 0.9f, 0}},
        {"mesh", [](platform::SceneObject& o) {
             // A mesh gives no size, so the radius stays 0 even with a z scale of 5.
             o.AddComponent<platform::MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
         }, {1, 1, 5}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SceneObject* o = At(c.name, {}, c.scale);
        // The collider must be on the object before the Targetable, or the radius would be 0 as in
        // the first row.
        c.build(*o);
        auto* t = o->AddComponent<Targetable>();
        EXPECT_FLOAT_EQ(t->zRadius, c.zRadius);
        EXPECT_EQ(t->centerOffs, c.centre);
        // Computed once: a later change of the collider is not seen.
        if (auto* box = o->GetComponent<platform::BoxCollider>()) box->size = {9, 9, 9};
        // For the scaled box a new measurement would give 9 / 2 * 3 = 13.5 instead of 3.
        EXPECT_FLOAT_EQ(t->zRadius, c.zRadius);
    }
}

TEST_F(TargetableTest, AnswersOfTheBaseAndTheMarkers) {
    auto* plain = At("plain", {})->AddComponent<Targetable>();
    auto* obj = At("chest", {})->AddComponent<nyxObject>();
    auto* item = At("coin", {})->AddComponent<nyxItem>();

    EXPECT_EQ(plain->TargetableType(), Targetable::Type::Unknown);
    EXPECT_EQ(static_cast<int32_t>(Targetable::Type::Unknown), 1024);
    EXPECT_EQ(obj->TargetableType(), Targetable::Type::Object);
    EXPECT_EQ(item->TargetableType(), Targetable::Type::Item);
    EXPECT_TRUE(plain->MustFaceToInteract());
    EXPECT_TRUE(item->MustFaceToInteract());
    EXPECT_EQ(plain->DataObject().AsObject(), plain);
    EXPECT_EQ(item->DataObject().AsObject(), item);
    // Adding the component moves the object to the layer of its kind, which the masks in the cast
    // test rely on; a plain Targetable leaves the layer at 0.
    EXPECT_EQ(obj->gameObject().layer(), Layers::nyxObject);
    EXPECT_EQ(item->gameObject().layer(), Layers::nyxItem);
    EXPECT_EQ(plain->gameObject().layer(), 0);
}

TEST_F(TargetableTest, DestructionTellsEveryListenerInOrderWithItselfAsSender) {
    auto* t = At("barrel", {})->AddComponent<nyxObject>();
    std::vector<std::string> told;
    int a = 0, b = 0, c = 0;
    auto listener = [&](const char* who) {
        return [&told, who, t](const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
            // The sender still resolves to the component, so the listeners run before it is gone.
            EXPECT_EQ(sender.AsObject(), t);
            EXPECT_TRUE(args.empty());
            told.push_back(who);
        };
    };
    t->onDestroy.Add(nyxCommon::GeneralCallback(&a, "first", listener("first")));
    t->onDestroy.Add(nyxCommon::GeneralCallback(&b, "second", listener("second")));
    t->onDestroy.Add(nyxCommon::GeneralCallback(&c, "gone", listener("gone")));
    // Removal matches on owner and name: the function passed here is a new one and plays no part
    // in finding the entry.
    t->onDestroy.Remove(nyxCommon::GeneralCallback(&c, "gone", listener("unused")));

    // Destroy only schedules the end of the object; the listeners hear of it when the next frame
    // carries it out.
    engine->Destroy(&t->gameObject());
    EXPECT_TRUE(told.empty());
    Frames(1);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));

    auto* lonely = At("lonely", {})->AddComponent<Targetable>();
    engine->DestroyNow(&lonely->gameObject());  // no listeners: nothing to do
}

TEST_F(TargetableTest, RayAndSphereCastsFindTargetablesOnTheirLayers) {
    platform::SceneObject* wall = At("wall", {0, 0, 3});
    wall->SetLayer(Layers::Wall);
    wall->AddComponent<platform::BoxCollider>()->size = {4, 4, 0.5f};

    platform::SceneObject* chestObject = At("chest", {0, 0, 6});
    chestObject->AddComponent<platform::BoxCollider>();
    auto* chest = chestObject->AddComponent<nyxObject>();

    platform::SceneObject* coinObject = At("coin", {1.2f, 0, 9});
    coinObject->AddComponent<platform::SphereCollider>()->radius = 0.5f;
    auto* coin = coinObject->AddComponent<nyxItem>();

    platform::SceneObject* npcObject = At("npc", {-3, 0, 6});
    // A plain Targetable does not choose a layer, so the NPC layer is set by hand.
    npcObject->SetLayer(Layers::NPC);
    auto* cc = npcObject->AddComponent<platform::CharacterController>();
    cc->radius = 0.5f;
    auto* npc = npcObject->AddComponent<Targetable>();
    // No frame runs in this test, so the positions set above are pushed into the physics world by
    // hand before the first query.
    physics->SyncTransforms();

    const platform::Ray forward({0, 0, 0}, {0, 0, 1});
    const int32_t objects = platform::LayerBit(Layers::nyxObject);
    const int32_t items = platform::LayerBit(Layers::nyxItem);

    // The wall stands in the way of an unmasked ray, not of one that looks for objects.
    EXPECT_EQ(TargetOf(physics->Raycast(forward)), nullptr);
    EXPECT_EQ(TargetOf(physics->Raycast(forward, platform::kInfiniteDistance, objects)), chest);
    EXPECT_EQ(TargetOf(physics->Raycast(forward, 5, objects)), nullptr);  // out of reach

    // The coin lies 1.2 to the side: a thin ray passes it, a wide sphere finds it.
    EXPECT_EQ(TargetOf(physics->Raycast(forward, platform::kInfiniteDistance, items)), nullptr);
    // The coin's edge is 1.2 - 0.5 = 0.7 from the ray, within the sphere's radius of 1.
    auto wide = physics->SphereCast(forward, 1.0f, platform::kInfiniteDistance, items);
    ASSERT_EQ(TargetOf(wide), coin);
    EXPECT_EQ(TargetOf(wide)->TargetableType(), Targetable::Type::Item);
    // With both layers allowed the nearer target wins: the chest at 6, not the coin at 9.
    EXPECT_EQ(TargetOf(physics->SphereCast(forward, 1.0f, platform::kInfiniteDistance, objects | items)), chest);

    // Aiming at a character's middle uses its centre offset.
    const Vector3 aim = npc->transform().position() + npc->centerOffs;
    const platform::Ray towardsNpc({0, 0, 0}, aim);
    auto hit = physics->Raycast(towardsNpc, platform::kInfiniteDistance, platform::LayerBit(Layers::NPC));
    ASSERT_EQ(TargetOf(hit), npc);
    // The ray aims at the capsule's axis and stops at its surface, one radius short. For (-3, 0,
    // 6) with a zero centre offset that is 6.71 - 0.5 = 6.21.
    EXPECT_NEAR(hit->distance, aim.Magnitude() - npc->zRadius, 0.05f);
}

}  // namespace
