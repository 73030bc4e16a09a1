// Finding by name, tag and id goes through indexes; these tests hold them to
// what a walk over the scene in creation order answers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class FindingIndexTest : public testsupport::EngineFixture {
protected:
    // The answers of a plain walk over the live objects.
    SceneObject* WalkFind(std::string_view name, bool includeInactive) const {
        // The live objects come in creation order, so the first match is the oldest. That is the
        // tie-break the index has to reproduce.
        for (SceneObject* o : engine->liveObjects()) {
            if (o->name() == name && (includeInactive || o->activeInHierarchy())) return o;
        }
        return nullptr;
    }
    // Inactive objects are left out, as tag searches have no option to include them.
    std::vector<SceneObject*> WalkTag(std::string_view tag) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine->liveObjects()) {
            if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
        }
        return out;
    }
    // Each key is tried both as a name and as a tag, so one list serves for both indexes.
    void ExpectSameAsWalk(const std::vector<std::string>& keys, const std::string& when) const {
        for (const std::string& k : keys) {
            EXPECT_EQ(engine->Find(k), WalkFind(k, false)) << when << " name " << k;
            EXPECT_EQ(engine->Find(k, true), WalkFind(k, true)) << when << " name " << k;
            const std::vector<SceneObject*> all = WalkTag(k);
            EXPECT_EQ(engine->FindAllWithTag(k), all) << when << " tag " << k;
            // front() on an empty vector is undefined, hence the test for empty first.
            EXPECT_EQ(engine->FindWithTag(k), all.empty() ? nullptr : all.front()) << when << " tag " << k;
        }
    }
};

TEST_F(FindingIndexTest, RenamedAndRetaggedObjectsKeepTheirCreationOrder) {
    SceneObject* first = engine->CreateObject("First");
    SceneObject* second = engine->CreateObject("Guard");
    SceneObject* third = engine->CreateObject("Guard");
    // Tagged in the reverse of creation order. An index that simply appended would answer third,
    // second, first.
    third->SetTag("Enemy");
    second->SetTag("Enemy");
    first->SetTag("Enemy");
    EXPECT_EQ(engine->FindAllWithTag("Enemy"), (std::vector<SceneObject*>{first, second, third}));
    EXPECT_EQ(engine->Find("Guard"), second);
    // Taking the name of a later object puts the older one first.
    first->SetName("Guard");
    EXPECT_EQ(engine->Find("Guard"), first);
    // Inactive objects are included here to prove that the old name is gone, not just hidden.
    EXPECT_EQ(engine->Find("First", true), nullptr);
    second->SetTag("Untagged");
    EXPECT_EQ(engine->FindAllWithTag("Enemy"), (std::vector<SceneObject*>{first, third}));
    // New objects start with this tag, but the other two now carry "Enemy", which leaves second as
    // the only match.
    EXPECT_EQ(engine->FindWithTag("Untagged"), second);
}

TEST_F(FindingIndexTest, AnObjectMarkedForDestructionIsFoundUntilTheEndOfTheFrame) {
    SceneObject* doomed = engine->CreateObject("Doomed");
    doomed->SetTag("Enemy");
    SceneObject* child = engine->CreateObject("Child");
    child->SetParent(doomed);
    // Saved now, because the child goes along with its parent at the end of the frame and can't be
    // asked afterwards.
    const uint64_t id = child->instanceId();
    engine->Destroy(doomed);
    EXPECT_EQ(engine->Find("Doomed"), doomed);
    EXPECT_EQ(engine->FindWithTag("Enemy"), doomed);
    EXPECT_EQ(engine->FindObject(id), child);
    Frames(1);
    EXPECT_EQ(engine->Find("Doomed", true), nullptr);
    EXPECT_EQ(engine->Find("Child", true), nullptr);
    EXPECT_EQ(engine->FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(engine->FindObject(id), nullptr);
}

TEST_F(FindingIndexTest, ByIdFindsSceneObjectsOnly) {
    SceneObject* a = engine->CreateObject("A");
    SceneObject* blueprint = engine->CreateBlueprint("Orc");
    SceneObject* b = engine->CreateObject("B");
    // Being inactive must not matter for a search by id.
    b->SetActive(false);
    EXPECT_EQ(engine->FindObject(a->instanceId()), a);
    EXPECT_EQ(engine->FindObject(b->instanceId()), b);
    // A blueprint has an id but is no scene object, so neither its id nor, below, its name may
    // lead to it. Only the copy made from it can be found.
    EXPECT_EQ(engine->FindObject(blueprint->instanceId()), nullptr);
    EXPECT_EQ(engine->FindObject(0), nullptr);
    EXPECT_EQ(engine->FindObject(b->instanceId() + 1000), nullptr);
    SceneObject* copy = engine->Instantiate(*blueprint);
    EXPECT_EQ(engine->Find("Orc (copy)"), copy);
    EXPECT_EQ(engine->FindObject(copy->instanceId()), copy);
    EXPECT_EQ(engine->Find("Orc", true), nullptr);
}

// Random changes of every kind the indexes follow, checked against the walk
// after each step: a wrong node flag or a lost node shows as a difference.
TEST_F(FindingIndexTest, AgreesWithAWalkThroughRandomChanges) {
    const std::vector<std::string> keys = {"Untagged", "Guard", "Enemy", "Door", "Lamp"};
    // The fixed seed repeats the same changes on each run, so a failing step number can be
    // reproduced with the same standard library.
    std::mt19937 rng(7);
    // Gives 0 to n - 1. n must be at least 1, as 0 - 1 would wrap to the largest size.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // Handles rather than plain pointers, since objects are destroyed along the way; Get() then
    // gives null. Dead entries are never removed from the list.
    std::vector<Ref<SceneObject>> made;
    auto anyLive = [&]() -> SceneObject* {
        // The number of tries is limited because the list fills up with dead handles. Null can
        // therefore come back while some objects are still alive, and the loop below then creates
        // a new one.
        for (int tries = 0; tries < 8 && !made.empty(); ++tries) {
            if (SceneObject* o = made[pick(made.size())].Get()) return o;
        }
        return nullptr;
    };
    for (int step = 0; step < 3000; ++step) {
        const std::size_t op = pick(10);
        SceneObject* o = anyLive();
        // Three draws in ten create an object, and so does any draw that found no live one, so o
        // is not null in the branches below.
        if (op < 3 || !o) {
            SceneObject* n = engine->CreateObject(keys[pick(keys.size())]);
            if (o && pick(2) == 0) n->SetParent(o);
            made.emplace_back(n);
        } else if (op == 3) {
            o->SetName(keys[pick(keys.size())]);
        } else if (op == 4) {
            o->SetTag(keys[pick(keys.size())]);
        } else if (op == 5 || op == 6) {
            // Mostly off, so that first-active searches pass long inactive runs.
            o->SetActive(pick(4) == 0);
        } else if (op == 7) {
            // This may turn out to be o itself, something below o, or null, so requests that would
            // close a loop are part of the mix.
            SceneObject* p = anyLive();
            o->SetParent(pick(3) == 0 ? nullptr : p);
        } else if (op == 8) {
            // The object stays findable until a frame runs, and that happens only in the last
            // branch, so many comparisons are made with marked objects still present.
            engine->Destroy(o);
        } else {
            // A copy's name ends in "(copy)" and matches no key until a later step renames it.
            made.emplace_back(engine->Instantiate(*o));
            if (pick(4) == 0) Frames(1);
        }
        ExpectSameAsWalk(keys, "step " + std::to_string(step));
        // One wrong index entry would fail again at each later step, so the run ends at the first
        // step that shows it.
        if (HasFailure()) return;
    }
    // Carries out the destructions still waiting, so that the last comparison sees the indexes
    // after a clean-up.
    Frames(1);
    ExpectSameAsWalk(keys, "at the end");
}

}  // namespace
