// The player's base controller: the registry and the ready countdown, the
// shared skill cooldown, the next-target walk forwards and back, the
// interaction search and button, selection and interaction by click through
// the player camera, the selection rings, and the action slots saved with
// the controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/control/PlayerSelectorsAsset.h"
#include "rpg/items/Marker.h"
#include "rpg/items/MarkersAsset.h"
#include "rpg/skills/Skill.h"
#include "services/FollowTargetObject.h"
#include "tests/rpg/control/PlayerTestUtil.h"

using namespace nyxGame;
using controltest::PlayerFixture;
using controltest::WalkingController;
using controltest::WalkingPlayer;
using platform::Vector3;
using Status = StatusTowardsOther;

namespace {

// A null target reads as "-", so an expected string can state that nothing is selected or queued,
// and a failed check prints names instead of pointers.
std::string NameOf(const Targetable* t) { return t ? t->objectName() : "-"; }

// The tests assign player themselves, since neither MakePlayer nor StartedPlayer sets it.
// Selected() reads through it without a null check, so it needs the assignment first.
class PlayerControl : public PlayerFixture {
protected:
    void TearDown() override {
        // The cooldown is a static of Skill and would outlive the fixture, so a value set by one
        // test could carry over into the next one run in the same process.
        Skill::GlobalCooldown = 0;
        PlayerFixture::TearDown();
    }
    // The player started, with its bindings, and ready.
    WalkingPlayer* StartedPlayer(Vector3 at = {0, 0, 0}) {
        // Input is started before the player is created, so the bindings are there when the player
        // starts. The two frames afterwards are what the ready countdown takes: after one frame
        // Player::IsReady is still false.
        StartInput();
        WalkingPlayer* p = MakePlayer(at);
        Frames(2);
        return p;
    }
    std::string Selected() const { return NameOf(player->selectedTarget.Get()); }

    WalkingPlayer* player = nullptr;
};

// ---- the registry, the countdown and the cooldown ----

TEST_F(PlayerControl, ThePlayerIsRegisteredAtCreationAndReadyOnItsSecondFrameStepAlsoWhilePaused) {
    // Both passes run in the same scene. Destroying the player at the end of a pass empties the
    // registry and drops the ready flag, which is the state that the next pass expects to begin
    // from.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        // Set before the player is created, so that in the second pass the whole countdown runs
        // under pause.
        GameGlobal::Paused = paused;
        WalkingPlayer* p = MakePlayer();
        EXPECT_EQ(Player::Instance.Get(), p);
        EXPECT_EQ(p->gameObject().layer(), Layers::Player);
        EXPECT_TRUE(playerActor->isPlayer());
        EXPECT_TRUE(p->IsPlayer());
        EXPECT_FALSE(Player::IsReady);
        Frames(1);
        EXPECT_FALSE(Player::IsReady);
        Frames(1);
        EXPECT_TRUE(Player::IsReady);
        engine->DestroyNow(&p->gameObject());
        EXPECT_EQ(Player::Instance.Get(), nullptr);
        EXPECT_FALSE(Player::IsReady);
    }
}

// The countdowns overlap by one frame. The older player uses its first frame alone, the second
// frame is the older one's last and the newer one's first, and the third makes the newer one
// ready. A countdown that set the flag without checking who is registered would fail after the
// second frame.
TEST_F(PlayerControl, RemovingAnOlderPlayerLeavesTheNewerRegistrationAndItsCountdownAlone) {
    WalkingPlayer* older = MakePlayer({0, 0, 0}, "Older");
    Frames(1);
    WalkingPlayer* newer = MakePlayer({3, 0, 0}, "Newer");
    EXPECT_EQ(Player::Instance.Get(), newer);
    // The older one's countdown ends first; the newer one is not ready yet.
    Frames(1);
    EXPECT_FALSE(Player::IsReady);
    // The object destroyed here is not the registered player, so its removal must leave both
    // Player::Instance and the newer player's remaining frame untouched.
    engine->DestroyNow(&older->gameObject());
    EXPECT_EQ(Player::Instance.Get(), newer);
    Frames(1);
    EXPECT_TRUE(Player::IsReady);
    engine->DestroyNow(&newer->gameObject());
    EXPECT_EQ(Player::Instance.Get(), nullptr);
    EXPECT_FALSE(Player::IsReady);
}

TEST_F(PlayerControl, TheSharedCooldownCountsDownByTheFrameTimeToZeroAndStopsWhilePaused) {
    // The expected rest is 0.25 less a tenth for every unpaused frame: one frame leaves 0.15,
    // while three would give -0.05 and are held at zero. Under pause the full 0.25 stays.
    struct Case {
        const char* label;
        bool paused;
        bool control;
        int frames;
        float left;
    };
    // Frames are a tenth of a second.
    const Case cases[] = {
        {"one frame", false, true, 1, 0.15f},
        {"floored at zero", false, true, 3, 0},
        {"also without control", false, false, 1, 0.15f},
        {"paused", true, true, 3, 0.25f},
    };
    player = MakePlayer();
    Frames(2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        GameGlobal::Paused = k.paused;
        player->controlEnabled = k.control;
        // Set afresh for every case, so that no case depends on what the one before it left over.
        Skill::GlobalCooldown = 0.25f;
        Frames(k.frames);
        EXPECT_NEAR(Skill::GlobalCooldown, k.left, 1e-5f);
        // The tolerance above would let a rest slightly below zero pass; this check does not.
        EXPECT_GE(Skill::GlobalCooldown, 0.0f);
    }
}

TEST_F(PlayerControl, MovementIsAllowedWhileInteractingOnlyWhenMovementMayStopIt) {
    struct Case {
        // Movement is allowed when control is on, doNotMove is off, and the player is either not
        // interacting or may stop the interaction by moving. In the first row canStop is false but
        // has no effect, because nothing is being interacted with.
        bool control, doNotMove, interacting, canStop, allowed;
    };
    const Case cases[] = {
        {true, false, false, false, true}, {true, false, true, true, true},  {true, false, true, false, false},
        {false, false, false, true, false}, {true, true, false, true, false},
    };
    // No frame runs before the checks, so the answer has to come from the four flags alone and not
    // from the player being ready.
    player = MakePlayer();
    for (const Case& k : cases) {
        player->controlEnabled = k.control;
        player->hint_DoNotMove = k.doNotMove;
        player->interactActive = k.interacting;
        player->movementCanStopInteraction = k.canStop;
        EXPECT_EQ(player->MovementControlAllowed(), k.allowed)
            << k.control << k.doNotMove << k.interacting << k.canStop;
    }
}

// ---- the next-target button ----

class NextTarget : public PlayerControl {
protected:
    // A, B and C ahead of the player, nearest first; D behind it, within
    // the radius but outside the cone.
    void Build(bool onlyA) {
        // From the player at the origin, A is about 2.06 away, B 4.03 and C 6. D is 3 away, nearer
        // than B, so it would turn up in the walks if distance alone decided.
        player = StartedPlayer();
        Npc("A", {0.5f, 0, 2});
        if (onlyA) return;
        Npc("B", {-0.5f, 0, 4});
        Npc("C", {0, 0, 6});
        Npc("D", {0, 0, -3});
    }
    // n: next, p: previous, c: clear. The selection after each, by name.
    std::string Run(const std::string& ops) {
        // The result holds one name per operation, separated by spaces, so a whole walk can be
        // compared at once. Any letter other than c and p counts as a step forwards.
        std::string out;
        for (const char op : ops) {
            if (op == 'c') player->ClearTarget();
            else player->HandleButtonSelect(true, op == 'p');
            if (!out.empty()) out += " ";
            out += Selected();
        }
        return out;
    }
};

// ops is written in the letters of Run, and want holds one entry for every letter, with "-" where
// the selection is empty.
struct WalkCase {
    const char* label;
    bool onlyA;
    const char* ops;
    const char* want;
};

class NextTargetWalk : public NextTarget, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(NextTargetWalk, TheButtonWalksTheCandidatesForwardsAndBackThroughItsHistory) {
    const WalkCase& k = GetParam();
    SCOPED_TRACE(k.label);
    Build(k.onlyA);
    EXPECT_EQ(Run(k.ops), k.want);
}

// In the first walk A, B and C are new and come in order of distance. After that the nearest
// candidate other than the current one is taken, so C leads to A, A to B, and B back to A. In
// "nnnpn" the step back lands on B and the next step forwards gives A, not C, because C has
// already been visited. In "nncnn" the clearing forgets A and B; with the old history the walk
// would go on to C.
INSTANTIATE_TEST_SUITE_P(Walks, NextTargetWalk,
                         ::testing::Values(WalkCase{"each once, then the nearest other in turn", false, "nnnnnnn",
                                                    "A B C A B A B"},
                                           WalkCase{"back to the entry before the current one", false, "nnnpp",
                                                    "A B C B A"},
                                           WalkCase{"back stays at the first entry", false, "nnppp", "A B A A A"},
                                           WalkCase{"forwards again after going back", false, "nnnpn", "A B C B A"},
                                           WalkCase{"back with nothing selected goes forwards", false, "p", "A"},
                                           WalkCase{"clearing starts a new history", false, "nncnn", "A B - A B"},
                                           WalkCase{"the only candidate is selected again", true, "nnn", "A A A"}));

TEST_F(NextTarget, GoingBackSelectsOnlyThePreviousEntry) {
    Build(false);
    Run("nnn");
    // Drops the events of the three steps forwards, so that what is heard next comes from the
    // single step back from C to B.
    heard.clear();
    Run("p");
    // One change of selection, no stops in between.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Hero Ears: OnTargetCleared", "Hero Ears: OnTargetSelected"}));
    EXPECT_EQ(NameOf(static_cast<const Targetable*>(heard.back().arg)), "B");
}

TEST_F(NextTarget, NoCandidateLeavesTheSelectionAndOutOfConeCandidatesAreNeverPicked) {
    player = StartedPlayer();
    // Two different outcomes are checked. At 14 the target is beyond the search radius, so the
    // button finds nothing around the player and leaves the selection alone. Once Behind stands
    // within the radius but outside the cone, the search has something to reject, and the
    // selection is cleared.
    auto* far = Npc("Far", {0, 0, 14});
    player->SelectTarget(far);
    player->HandleButtonSelect(true, false);
    EXPECT_EQ(Selected(), "Far");
    Npc("Behind", {0, 0, -3});
    player->HandleButtonSelect(true, false);
    EXPECT_EQ(Selected(), "-");
}

TEST_F(NextTarget, TheBoundButtonsSelectClearAndInteractOnlyWhileTheyMay) {
    player = StartedPlayer();
    Npc("Foe", {0, 0, 2}, Status::Hostile);
    Npc("Friend", {0, 0, 3}, Status::Friendly);
    Press(K::Tab);
    EXPECT_EQ(Selected(), "Foe");
    Press(K::Escape);
    EXPECT_EQ(Selected(), "-");
    // The interact button passes over the foe: the default filter allows no hostile character.
    Press(K::F);
    EXPECT_EQ(Selected(), "Friend");
    EXPECT_EQ(NameOf(player->queuedInteract.Get()), "Friend");

    // Selection starts out empty here, so the one check at the end covers all three presses: had
    // any of them worked, a name would stand in place of "-".
    player->ClearTarget();
    player->canButtonSelect = false;
    Press(K::Tab);
    Press(K::F);
    // Switched back on so that the last press is held back by controlEnabled alone.
    player->canButtonSelect = true;
    player->controlEnabled = false;
    Press(K::Tab);
    EXPECT_EQ(Selected(), "-");
}

// ---- interaction search and button ----

TEST_F(PlayerControl, TheInteractionSearchTakesTheNearestTargetThatPassesTheFilterInFront) {
    // With the default filter Foe is nearest but hostile and Chest is behind, which leaves Friend
    // at 3 ahead of Loot at 5. With the filter on objects Friend drops out too, and Loot is found
    // because Chest is still behind.
    player = StartedPlayer();
    Npc("Foe", {0, 0, 2}, Status::Hostile);
    Thing<nyxObject>("Chest", {0, 0, -2});  // behind
    Npc("Friend", {0, 0, 3}, Status::Friendly);
    Thing<nyxItem>("Loot", {0, 0, 5});
    EXPECT_EQ(NameOf(player->FindValidInteract()), "Friend");
    player->validInteractTarget = CharacterControllerBase::ValidInteractTargets::RPGObject;
    // Items always pass.
    EXPECT_EQ(NameOf(player->FindValidInteract()), "Loot");
    player->canButtonSelItem = false;
    // The start step is run again after the flag has changed, so that the search works from a
    // controller started with that setting. With items excluded, the one object that fits the
    // filter is behind the player, hence null.
    player->OnStarted();
    EXPECT_EQ(player->FindValidInteract(), nullptr);
}

struct ReachCase {
    const char* label;
    bool autoMove;
    float z;
    const char* queued;
};

class InteractButton : public PlayerControl, public ::testing::WithParamInterface<ReachCase> {};

// The chest is selected in every case; what varies is whether an interaction is queued. Distances
// 6 and 1.5 lie on either side of the default reach, and with autoMoveToInteract on the distance
// does not matter, as the player walks there first.
TEST_P(InteractButton, WithoutTheWalkTheInteractButtonOnlySelectsATargetOutOfReach) {
    const ReachCase& k = GetParam();
    SCOPED_TRACE(k.label);
    player = StartedPlayer();
    player->autoMoveToInteract = k.autoMove;
    Thing<nyxObject>("Chest", {0, 0, k.z});
    player->HandleButtonInteract(true);
    EXPECT_EQ(Selected(), "Chest");
    EXPECT_EQ(NameOf(player->queuedInteract.Get()), k.queued);
}

INSTANTIATE_TEST_SUITE_P(Reach, InteractButton,
                         ::testing::Values(ReachCase{"walks there", true, 6, "Chest"},
                                           ReachCase{"out of reach", false, 6, "-"},
                                           ReachCase{"within reach", false, 1.5f, "Chest"}));

// Selecting the item is enough to queue the interaction; no interact button is pressed.
TEST_F(PlayerControl, SelectingAnItemWalksThePlayerToItAndStartsThePickup) {
    player = StartedPlayer();
    auto* loot = Thing<nyxItem>("Loot", {0, 0, 5});
    player->SelectTarget(loot);
    EXPECT_EQ(player->queuedInteract.Get(), loot);
    heard.clear();
    // Gives the walk at most 30 frames, three seconds at a tenth each, and stops on the frame in
    // which the interaction begins, so the position checked below is the one where the player came
    // to a halt.
    for (int i = 0; i < 30 && !player->Interacting(); ++i) Frames(1);
    ASSERT_TRUE(player->Interacting());
    EXPECT_LE((player->transform().position() - Vector3{0, 0, 5}).Magnitude(), player->maxInteractDistance + 1e-3f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Hero Ears: OnInteractStarted", "Loot: OnInteract"}));

    // Without the walk, an item out of reach is only selected.
    player->ClearTarget();
    player->autoMoveToInteract = false;
    auto* far = Thing<nyxItem>("Far Loot", {0, 0, 12});
    player->SelectTarget(far);
    EXPECT_EQ(player->selectedTarget.Get(), far);
    EXPECT_EQ(player->queuedInteract.Get(), nullptr);
}

// ---- clicks ----

class Clicks : public PlayerControl {
protected:
    void Build() {
        Floor();
        cam = LookDownOn({0, 0, 0});
        player = StartedPlayer();
        npc = Npc("Npc", {2, 0, 2});
        chest = Thing<nyxObject>("Chest", {-2, 0, 2});
    }
    // Aims half a unit above the target's origin, which lies at floor height, so that the click
    // meets the body and not the floor beneath it.
    Vector3 Top(const Targetable* t) const { return t->transform().position() + Vector3{0, 0.5f, 0}; }

    platform::Camera* cam = nullptr;
    WalkingController* npc = nullptr;
    nyxObject* chest = nullptr;
};

struct ClickCase {
    const char* label;
    bool clearOnFloor;
    bool canSelObject;
    const char* clicked;  // "Npc", "Chest" or "floor"
    float reach;
    const char* want;     // the chest was selected before, when it may be
};

class ClickSelect : public Clicks, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSelect, AClickSelectsWhatItHitsWithinReachAndTheFloorClearsOnlyWhenAsked) {
    const ClickCase& k = GetParam();
    SCOPED_TRACE(k.label);
    Build();
    player->clearSelectedOnFloorClick = k.clearOnFloor;
    player->canMouseSelObject = k.canSelObject;
    player->mouseSelDistance = k.reach;
    // The selection flags are changed on a player that has already started, so the start step is
    // run again to apply them.
    player->OnStarted();
    const std::string clicked = k.clicked;
    // The chest is selected beforehand so that a click that clears can be told from one that does
    // nothing. Where objects may not be selected, the case begins with an empty selection instead.
    if (k.canSelObject) player->SelectTarget(chest);
    // The floor point lies well away from both targets, which stand at z = 2.
    const Vector3 at = clicked == "Npc" ? Top(npc) : clicked == "Chest" ? Top(chest) : Vector3{5, 0, -5};
    ClickOn(at, 0, *cam);
    EXPECT_EQ(Selected(), k.want);
}

// With a reach of 1 the click on the character hits nothing, and the chest stays selected although
// floor clicks clear: a miss does not count as a click on the floor. In the last case nothing was
// selected before, so "-" means that the click picked nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicked, ClickSelect,
    ::testing::Values(ClickCase{"a character", true, true, "Npc", 100, "Npc"},
                      ClickCase{"an object", true, true, "Chest", 100, "Chest"},
                      ClickCase{"the floor clears", true, true, "floor", 100, "-"},
                      ClickCase{"the floor without clearing", false, true, "floor", 100, "Chest"},
                      ClickCase{"a character without clearing", false, true, "Npc", 100, "Npc"},
                      ClickCase{"beyond the click reach", true, true, "Npc", 1, "Chest"},
                      ClickCase{"a layer that may not be selected", true, false, "Chest", 100, "-"}));

struct ClickReachCase {
    const char* label;
    bool autoMove;
    bool edge;
    float reach;
    const char* queued;
};

class ClickInteract : public Clicks, public ::testing::WithParamInterface<ClickReachCase> {};

// The chest's centre is 2.83 away, its near surface 2.33.
TEST_P(ClickInteract, AClickToInteractWalksThereOrChecksTheReachToTheCentreOrTheEdge) {
    const ClickReachCase& k = GetParam();
    SCOPED_TRACE(k.label);
    Build();
    player->autoMoveToInteract = k.autoMove;
    player->useEdgeToEdge = k.edge;
    player->maxInteractDistance = k.reach;
    // Button 1 asks for interaction, where button 0 in the selection cases only selects.
    ClickOn(Top(chest), 1, *cam);
    EXPECT_EQ(NameOf(player->queuedInteract.Get()), k.queued);
}

// By the centre, 2.83 is beyond a reach of 2.5 but within 3. By the edge, 2.33 is within 2.5 but
// beyond 2. The same reach of 2.5 thus gives opposite results depending on useEdgeToEdge. The
// first case has a reach of 2, too short by either measure, and is queued because the player may
// walk.
INSTANTIATE_TEST_SUITE_P(Reach, ClickInteract,
                         ::testing::Values(ClickReachCase{"walks there", true, false, 2, "Chest"},
                                           ClickReachCase{"centre out of reach", false, false, 2.5f, "-"},
                                           ClickReachCase{"centre within reach", false, false, 3, "Chest"},
                                           ClickReachCase{"edge within reach", false, true, 2.5f, "Chest"},
                                           ClickReachCase{"edge out of reach", false, true, 2, "-"}));

TEST_F(Clicks, ClicksWithoutAPlayerCameraOrWithMouseSelectionOffDoNothing) {
    Build();
    player->SelectTarget(chest);
    // The clicks are still aimed through cam, so they land on the character as usual; what is gone
    // is the camera the player works with.
    Player::Camera = nullptr;
    ClickOn(Top(npc), 0, *cam);
    ClickOn(Top(npc), 1, *cam);
    // Put back so that the second pair of clicks is stopped by canMouseSelect alone.
    Player::Camera = cam;
    player->canMouseSelect = false;
    ClickOn(Top(npc), 0, *cam);
    ClickOn(Top(npc), 1, *cam);
    EXPECT_EQ(Selected(), "Chest");
    EXPECT_EQ(player->queuedInteract.Get(), nullptr);
}

// ---- selection rings ----

class Rings : public PlayerControl {
protected:
    // Makes a ring blueprint that can be found by its identifier: the Marker carries a copy of id,
    // and the blueprint joins the list of the markers asset. UpdateCache has to follow once the
    // list is complete.
    platform::SceneObject* RingFab(const std::string& name, const nyxCommon::UniqueIDPtr& id) {
        platform::SceneObject* fab = engine->CreateBlueprint(name);
        fab->AddComponent<Marker>()->id = id->Copy();
        markers->markerFabs.emplace_back(fab);
        return fab;
    }
    void Build() {
        markers = engine->AddAsset<MarkersAsset>("Markers");
        settings->AddAsset(markers);
        const auto red = nyxCommon::UniqueID::Create();
        const auto blue = nyxCommon::UniqueID::Create();
        const auto box = nyxCommon::UniqueID::Create();
        RingFab("Red Ring", red);
        RingFab("Blue Ring", blue);
        RingFab("Box Ring", box);
        markers->UpdateCache();
        auto* selectors = engine->AddAsset<PlayerSelectorsAsset>("Selectors");
        selectors->friendlyNPC = blue->Copy();
        // Neutral and hostile name the same blueprint on purpose, so that the sharing of one ring
        // can be checked.
        selectors->neutralNPC = red->Copy();
        selectors->hostileNPC = red->Copy();
        selectors->interactObject = box->Copy();
        // No item ring: that identifier names no blueprint.
        selectors->item = nyxCommon::UniqueID::Create();
        settings->AddAsset(selectors);
        // The player starts last because it sets up its rings from the settings; both assets must
        // be registered by then.
        player = StartedPlayer();
    }
    static bool Shown(const FollowTargetObject* ring) { return ring && ring->gameObject().activeSelf(); }

    MarkersAsset* markers = nullptr;
};

// The number in a ring's name is the place of its kind, not a count of rings made. Hostile has
// place 2 but reuses the neutral ring, so the object ring is still number 3.
TEST_F(Rings, EachKindGetsItsRingAndKindsOfTheSameBlueprintShareOne) {
    Build();
    ASSERT_TRUE(player->selNPCFriendly && player->selNPCNeutral && player->selObject);
    EXPECT_EQ(player->selNPCFriendly->objectName(), "Player_Selector_0");
    EXPECT_EQ(player->selNPCNeutral->objectName(), "Player_Selector_1");
    EXPECT_EQ(player->selNPCHostile.Get(), player->selNPCNeutral.Get());
    EXPECT_EQ(player->selObject->objectName(), "Player_Selector_3");
    EXPECT_FALSE(player->selItem);
    for (const FollowTargetObject* r : {player->selNPCFriendly.Get(), player->selNPCNeutral.Get(), player->selObject.Get()}) {
        EXPECT_FALSE(Shown(r));
    }
}

TEST_F(Rings, TheRingFollowsTheSelectionAndGoesWithItsDeathOrDestruction) {
    Build();
    WalkingController* foe = Npc("Foe", {1, 0, 3}, Status::Hostile);
    player->SelectTarget(foe);
    EXPECT_EQ(player->activeSelector.Get(), player->selNPCHostile.Get());
    // The target moves after it was selected, so the ring must take up the new position on the
    // next frame and not keep the one from the moment of selection.
    foe->transform().SetPosition({2, 0, 4});
    Frames(1);
    ASSERT_TRUE(Shown(player->selNPCHostile.Get()));
    EXPECT_EQ(player->selNPCHostile->transform().position(), (Vector3{2, 0, 4}));

    foe->OnDeath();
    EXPECT_EQ(Selected(), "-");
    EXPECT_FALSE(Shown(player->selNPCHostile.Get()));
    EXPECT_FALSE(player->activeSelector);

    auto* friendly = Npc("Friend", {0, 0, 2}, Status::Friendly);
    player->SelectTarget(friendly);
    EXPECT_TRUE(Shown(player->selNPCFriendly.Get()));
    auto* chest = Thing<nyxObject>("Chest", {0, 0, 3});
    player->SelectTarget(chest);
    EXPECT_FALSE(Shown(player->selNPCFriendly.Get()));
    EXPECT_TRUE(Shown(player->selObject.Get()));
    engine->DestroyNow(&chest->gameObject());
    EXPECT_EQ(Selected(), "-");
    EXPECT_FALSE(Shown(player->selObject.Get()));

    // A later death of a character no longer selected changes nothing.
    player->SelectTarget(friendly);
    // Foe is brought back so that it can die a second time. If the player still reacted to the
    // death of its earlier selection, Friend would be deselected here.
    foe->OnRestore();
    foe->OnDeath();
    EXPECT_EQ(Selected(), "Friend");
    auto* loot = Thing<nyxItem>("Loot", {0, 0, 9});
    // Keeps the selection from also starting a walk to the item. Friend's ring is showing at this
    // point, so the check below also proves that selecting a kind without a ring puts the previous
    // one away.
    player->itemSelectInteract = false;
    player->SelectTarget(loot);
    EXPECT_EQ(Selected(), "Loot");
    EXPECT_FALSE(player->activeSelector);
}

// A death must clear the selection by itself, without relying on a ring being there to hide.
TEST_F(PlayerControl, WithoutSelectorSettingsSelectionWorksWithoutRings) {
    player = StartedPlayer();
    EXPECT_FALSE(player->selNPCFriendly || player->selNPCNeutral || player->selNPCHostile || player->selObject ||
                 player->selItem);
    auto* foe = Npc("Foe", {0, 0, 2});
    player->SelectTarget(foe);
    EXPECT_EQ(Selected(), "Foe");
    foe->OnDeath();
    EXPECT_EQ(Selected(), "-");
}

// ---- persistence ----

class SlotPersistence : public PlayerControl, public ::testing::WithParamInterface<bool> {};

TEST_P(SlotPersistence, TheActionSlotsAreSavedLoadedAndDeletedWithTheControllerUnlessTurnedOff) {
    const bool kept = GetParam();
    player = StartedPlayer();
    if (!kept) player->DisablePersistence();
    EXPECT_EQ(player->persistActionSlotBinds, kept);
    ActionSlots* bar = player->actionSlots();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->slots.size(), 10u);
    EXPECT_EQ(bar->slots[0]->keyBind, nyxInput::GetInputIdx("Action/Action1"));
    const auto skill = nyxCommon::UniqueID::Create();
    ASSERT_TRUE(bar->EquipSkill(2, skill));
    player->Save("Hero");
    EXPECT_EQ(GameGlobal::GetStringKey("Hero.actslots.2", "none"), kept ? skill->KeyText() + "@1" : "none");

    // Emptied before loading, so that a skill found in the slot afterwards can only have come from
    // the saved data. With persistence off the slot stays empty.
    bar->ClearSlot(2);
    player->Load("Hero");
    EXPECT_EQ(bar->slots[2]->type, kept ? ActionSlots::SlotType::Skill : ActionSlots::SlotType::None);

    // Stored either way, then deleted only when the controller still persists its slots.
    player->persistActionSlotBinds = true;
    // Equipped again because the slot is empty at this point when nothing was loaded.
    bar->EquipSkill(2, skill);
    player->Save("Hero");
    // The flag is forced on for saving and set to the case's value just before deletion, so
    // deletion is tested on its own. When kept, the key is gone and reads "none"; when not, the
    // stored skill must still be there.
    player->persistActionSlotBinds = kept;
    player->DeleteSaveData("Hero");
    EXPECT_EQ(GameGlobal::GetStringKey("Hero.actslots.2", "none") == "none", kept);
}

INSTANTIATE_TEST_SUITE_P(Kept, SlotPersistence, ::testing::Bool());

}  // namespace
