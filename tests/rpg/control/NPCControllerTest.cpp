// The non-player character's controller on a generated floor, as a table of
// scenes and frame steps: each idle mode, detection of the player and of
// other characters (distance, cone, line of sight, status, essential and
// dead characters), engaging the closest, the engaged distance band, the
// think step and its event, retaliation, and each way of disengaging.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/items/WaypointPath.h"
#include "tests/rpg/control/NPCTestUtil.h"

using namespace nyxGame;
using platform::Vector3;

namespace {

// Hears what a detection pass tells the character's object.
class DetectEars : public platform::Component {
    NYX_CLASS(DetectEars, platform::Component)
public:
    // One entry per message received, holding the number of characters in its list, so the size of
    // counts tells how many detection passes were announced.
    std::vector<int> counts;
    void Heard(platform::Variant list) {
        // The cast gives null for anything but an array. Recording -1 then, and not dropping the
        // message, makes an unexpected payload fail the comparison of counts.
        auto* array = dynamic_cast<platform::VariantArray*>(list.AsPlainRaw());
        counts.push_back(array ? static_cast<int>(array->items.size()) : -1);
    }
};

// Step and Case hold callbacks taking a Scene, while Scene takes Case as its parameter, so one of
// them has to be declared ahead.
class Scene;

// Either callback may be left empty, as the runner tests it before calling. A step of zero seconds
// just changes something, or leaves it to its check to run the frames.
struct Step {
    float seconds = 0;
    std::function<void(Scene&)> act;    // before the frames, when given
    std::function<void(Scene&)> check;  // after them
};

// The steps run in order on one Scene, so each finds what the earlier ones left behind. Cases are
// copied around and run long after the function that built them has returned: callbacks have to
// capture by value and keep what they collect in the Scene.
struct Case {
    const char* name;
    std::function<void(Scene&)> build;  // before the first frame
    std::vector<Step> steps;
};

// googletest finds this by its name and signature when it prints a parameter. Without it a case
// would appear in failure messages as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Fixture and shared memory of a case in one: the callbacks have no locals that last from one step
// to the next, so what they need later goes into the members, which are public for that reason.
// googletest makes a new Scene for each case.
class Scene : public npctest::NPCFixture, public ::testing::WithParamInterface<Case> {
public:
    void SetUp() override {
        NPCFixture::SetUp();
        // Registered after the base setup and before a case's build adds the component. The
        // receiver's name ties Heard to the "OnDetectCharacters" message.
        platform::Registry::Instance()
            .Class<DetectEars>("NPCTest.DetectEars", "ActorsTest")
            .Receiver("OnDetectCharacters", &DetectEars::Heard);
    }

    // The character under test at the origin facing +z, with ears below it.
    void Main(Vector3 at = {}, Vector3 facing = {0, 0, 1}) {
        npc = MakeNpc("Skeleton", at, facing);
        platform::SceneObject* o = engine->CreateObject("Skeleton Ears");
        // The ears sit on a child object, so a count also shows that the message reaches below the
        // character's own object.
        o->SetParent(npc.object);
        ears = o->AddComponent<DetectEars>();
    }
    // The reference points into a vector and may dangle after the next call of Other. Steps that
    // need a character later use others[i], numbered in the order of creation.
    Npc& Other(const std::string& name, Vector3 at) { return others.emplace_back(MakeNpc(name, at)); }
    // C, M and Selected dereference the pointers in npc without a test, so Main or a case's own
    // build has to fill them first.
    NPCController& C() { return *npc.ctl; }
    NPCMoveSimple& M() { return *npc.mover; }
    Targetable* Selected() { return C().selectedTarget.Get(); }
    // The level point the mover walks to.
    Vector3 Goal() { return {M().destinition.x, 0, M().destinition.z}; }
    // Both steps are dereferenced unchecked, so this fits only an actor whose class has an HP
    // attribute.
    ActorAttribute& Health(Actor* a) { return *a->actorClass()->HP(); }

    Npc npc;
    std::vector<Npc> others;
    Hero hero;
    DetectEars* ears = nullptr;
    // One spare object whose role the case decides: the patrol path, the leader to follow or a
    // trap.
    platform::SceneObject* thing = nullptr;
    // goals and points are filled by the checks while they run frames: the walks set off on and
    // the patrol points taken, each in the order met.
    std::vector<Vector3> goals;
    std::vector<int> points;
};

// Compares x and z only, so the height of the floor or of a body's centre does not matter.
void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Every walk the mover set off on during `seconds`, as its level goal.
void CollectGoals(Scene& s, float seconds) {
    bool was = false;
    // The division is cut to whole frames, so a remainder shorter than a frame is not run.
    for (int i = 0; i < static_cast<int>(seconds / Scene::kDt); ++i) {
        s.Frames(1);
        // A walk is new when the mover has just started moving, or when it kept moving but its
        // goal shifted from the last one recorded. Two walks to the same point therefore count
        // twice if it stood still between them. The test for empty has to come before back().
        if (s.M().moving && (!was || s.goals.empty() || Scene::Level(s.goals.back(), s.Goal()) > 1e-4f)) {
            s.goals.push_back(s.Goal());
        }
        was = s.M().moving;
    }
}

// ---- idle ----

WaypointPath* MakePath(Scene& s, Vector3 at, std::initializer_list<Vector3> points) {
    // The path takes the scene's one spare slot, so a case that patrols cannot keep a second
    // object in thing.
    s.thing = s.engine->CreateObject("Path");
    s.thing->transform().SetPosition(at);
    auto* path = s.thing->AddComponent<WaypointPath>();
    for (Vector3 p : points) path->points.push_back(std::make_shared<Waypoint>(p));
    return path;
}

// Patrolling from where it stands, 1.5 units from the first point, unable to walk.
Case PatrolArrival(const char* name, float arrival, int expectedPoint) {
    return {name,
            [=](Scene& s) {
                s.Main();
                s.C().idleMode = NPCController::IdleMode::Patrol;
                s.C().SetPatrolPath(MakePath(s, {}, {{1.5f, 0, 0}, {1.5f, 0, 8}}), 0);
                // Both rows agree with a comparison of squared distances: 1.5 * 1.5 = 2.25 is
                // above 1, so the first point stays current, and below 4, so the patrol moves on
                // to point 1.
                s.C().pathWaypointDistance = arrival;
                // Unable to walk, it stays 1.5 units from the first point. The index can then
                // advance only if that distance already counts as arrival.
                s.M().canMove = false;
            },
            {{0.2f, {}, [=](Scene& s) { EXPECT_EQ(s.C().currPatrolPoint, expectedPoint); }}}};
}

std::vector<Case> IdleCases() {
    return {
        {"StayStandsStill",
         [](Scene& s) { s.Main(); },
         {{2, {}, [](Scene& s) {
               EXPECT_FALSE(s.M().moving);
               EXPECT_LT(Scene::Level(s.npc.at(), {}), 0.05f);
               EXPECT_EQ(s.npc.object->layer(), 19) << "every non-player character is on its layer";
           }}}},
        {"WanderCircularPicksPointsInTheCircleWithPauses",
         [](Scene& s) {
             // Starting away from the origin tells a circle around home from one around the origin
             // of the world.
             s.Main({2, 0, 1});
             s.C().idleMode = NPCController::IdleMode::Wander;
             s.C().wanderRadius = 4;
             s.C().wanderDelayMin = 0.2f;
             s.C().wanderDelayMax = 0.4f;
         },
         {{0, {}, [](Scene& s) {
               // The goals have to be sampled frame by frame, so the check runs the 10 seconds
               // itself and the step has none.
               CollectGoals(s, 10);
               ASSERT_GE(s.goals.size(), 3u) << "walks again after each pause";
               for (Vector3 g : s.goals) EXPECT_LE(Scene::Level(g, {2, 0, 1}), 4.0f + 1e-3f) << "around home";
           }}}},
        {"WanderRectangularTurnsTheRectangle",
         [](Scene& s) {
             s.Main();
             s.C().idleMode = NPCController::IdleMode::Wander;
             s.C().wanderArea = NPCController::WanderArea::Rectangular;
             s.C().wanderWH = {6, 1};
             s.C().wanderRadius = 90;  // degrees: the 6-wide side lies along z
             s.C().wanderDelayMin = s.C().wanderDelayMax = 0.1f;
         },
         {{0, {}, [](Scene& s) {
               CollectGoals(s, 12);
               // Goals vary, so several are needed before the check of the widest one means much:
               // a single goal could well lie near the middle.
               ASSERT_GE(s.goals.size(), 4u);
               float widest = 0;
               for (Vector3 g : s.goals) {
                   // Turned by 90 degrees, the 6 by 1 area reaches 0.5 to each side in x and 3 in
                   // z. Unturned it would be the other way round.
                   EXPECT_LE(std::abs(g.x), 0.5f + 1e-3f);
                   EXPECT_LE(std::abs(g.z), 3.0f + 1e-3f);
                   widest = std::max(widest, std::abs(g.z));
               }
               // An unturned area reaches only 0.5 in z, so one goal beyond that is proof of the
               // turn.
               EXPECT_GT(widest, 0.5f) << "the rectangle was turned";
           }}}},
        {"PatrolWalksThePathAndStartsAgain",
         [](Scene& s) {
             s.Main();
             s.C().idleMode = NPCController::IdleMode::Patrol;
             s.C().SetPatrolPath(MakePath(s, {1, 0, 1}, {{3, 0, 0}, {3, 0, 4}, {0, 0, 4}}), 0);
         },
         {{0, {}, [](Scene& s) {
               // The limit of 300 frames ends the loop when the patrol gets stuck; the comparison
               // below then fails on a list that is too short.
               for (int i = 0; i < 300 && s.points.size() < 5; ++i) {
                   s.Frames(1);
                   // An index is recorded only when it changes, so 0, 1, 2, 0, 1 shows the patrol
                   // going back to the first point after the last.
                   if (s.points.empty() || s.points.back() != s.C().currPatrolPoint) {
                       s.points.push_back(s.C().currPatrolPoint);
                   }
               }
               EXPECT_EQ(s.points, (std::vector<int>{0, 1, 2, 0, 1}));
               EXPECT_EQ(s.M().moveSpeed, s.C().moveSpeed);
           }}}},
        // Standing 1.5 units from the first point: within reach for 4 (2 units), not for 1.
        PatrolArrival("PatrolArrivalOfOneIsOneUnit", 1, 0),
        PatrolArrival("PatrolArrivalOfFourIsTwoUnits", 4, 1),
        {"PatrolWithoutPathRevertsToStay",
         [](Scene& s) {
             s.Main();
             s.C().idleMode = NPCController::IdleMode::Patrol;
         },
         {{0.2f, {}, [](Scene& s) {
               EXPECT_TRUE(s.log->Contains(platform::LogLevel::Error,
                                           "[NPCController] NPC set to patrol but no path specified."));
               EXPECT_EQ(s.C().idleMode, NPCController::IdleMode::Stay);
           }}}},
        {"FollowFromFarRunsToTheBandsNearEdge",
         [](Scene& s) {
             s.Main();
             s.thing = s.engine->CreateObject("Leader");
             s.thing->transform().SetPosition({0, 0, 15});
             s.C().idleMode = NPCController::IdleMode::Follow;
             s.C().followObject = s.thing;
         },
         {{0.1f, {}, [](Scene& s) {
               ASSERT_TRUE(s.M().moving);
               // Beyond the band it runs, whereas stepping back from a leader who is too close is
               // done at moveSpeed. The goal is 15 - 5 = 10 along z.
               EXPECT_EQ(s.M().moveSpeed, s.C().runSpeed);
               ExpectNear(s.Goal(), {0, 0, 10}, 0.05f, "minFollowDistance before the leader");
           }}}},
        {"FollowTooCloseWalksBackOut",
         [](Scene& s) {
             s.Main();
             s.thing = s.engine->CreateObject("Leader");
             s.thing->transform().SetPosition({0, 0, 2});
             s.C().idleMode = NPCController::IdleMode::Follow;
             s.C().followObject = s.thing;
         },
         {{0.1f, {}, [](Scene& s) {
               ASSERT_TRUE(s.M().moving);
               EXPECT_EQ(s.M().moveSpeed, s.C().moveSpeed);
               // The retreat leads straight away from the leader at 2 until the distance is 5
               // again: 2 - 5 = -3.
               ExpectNear(s.Goal(), {0, 0, -3}, 0.05f, "back to 5 units");
           }}}},
        {"FollowWithinTheBandStands",
         [](Scene& s) {
             s.Main();
             s.thing = s.engine->CreateObject("Leader");
             // 7 units lie inside the band, whose near edge is at 5, so there is nothing to
             // correct for the whole second.
             s.thing->transform().SetPosition({0, 0, 7});
             s.C().idleMode = NPCController::IdleMode::Follow;
             s.C().followObject = s.thing;
         },
         {{1, {}, [](Scene& s) { EXPECT_FALSE(s.M().moving); }}}},
        {"FollowWithoutObjectRevertsToStay",
         [](Scene& s) {
             s.Main();
             s.C().idleMode = NPCController::IdleMode::Follow;
         },
         {{0.1f, {}, [](Scene& s) {
               // Logged as information, while a patrol without a path is logged as an error. Both
               // end in Stay.
               EXPECT_TRUE(s.log->Contains(platform::LogLevel::Info,
                                           "[NPCController] NPC set to follow but no object to follow was specified. "
                                           "Reverting to Stay mode."));
               EXPECT_EQ(s.C().idleMode, NPCController::IdleMode::Stay);
           }}}},
    };
}

// ---- detection ----

// The player at `heroAt` with the character at the origin facing +z; a wall
// on `wallLayer` (0: none) halfway between them.
Case SeePlayer(const char* name, Vector3 heroAt, int wallLayer, bool seen) {
    return {name,
            [=](Scene& s) {
                s.Main();
                s.hero = s.MakePlayer(heroAt);
                // Only z is handed on, so a row with a wall needs its player straight ahead or
                // straight behind.
                if (wallLayer != 0) s.WallAt(heroAt.z / 2, wallLayer);
                s.C().canDetectPlayer = true;
                s.C().detectionTimeout = 0.1f;
            },
            {{0.3f, {}, [=](Scene& s) {
                  EXPECT_EQ(s.C().LastDetectedTotal(), seen ? 1 : 0);
                  EXPECT_EQ(s.Selected(), seen ? static_cast<Targetable*>(s.hero.ctl) : nullptr);
                  if (seen) {
                      EXPECT_EQ(s.C().GetDetected(0), s.hero.ctl);
                      EXPECT_NEAR(s.C().GetDetectedDistance(0), Vector3::Distance(heroAt, {}), 0.05f);
                      // Several timeouts of 0.1 s fit into the 0.3 s, yet one message arrives: the
                      // first pass engages the player, and skipIfEngaged, left at its default,
                      // holds back the others.
                      EXPECT_EQ(s.ears->counts, std::vector<int>{1}) << "told once, then engaged";
                  }
                  // Asking beyond the end of the list is allowed and answers null and -1. Index 1
                  // is beyond it in each row, as at most one character is found.
                  EXPECT_EQ(s.C().GetDetected(1), nullptr);
                  EXPECT_EQ(s.C().GetDetectedDistance(1), -1);
              }}}};
}

std::vector<Case> DetectionCases() {
    const int floor = GameGlobal::LayerMapping::Floor;
    const int wall = GameGlobal::LayerMapping::Wall;
    // About 2.18, which puts the player some 6.4 units away. That is out of the radius, so the
    // angle of the cone alone decides the row.
    const float off = 6 * std::tan(20 * 3.14159265f / 180);  // 20 degrees off the axis at 6 ahead
    // The radius reaches a player 4 units behind but not 6, and the cone one 6 units ahead but not
    // 8.5. At 4 ahead both could see the player, at 6 ahead only the cone. A wall on the floor
    // layer stops both, one on the wall layer just the cone, hence the different results for it at
    // 4 and at 6.
    std::vector<Case> cases = {
        SeePlayer("AheadInTheCone", {0, 0, 6}, 0, true),
        SeePlayer("BehindBeyondTheRadius", {0, 0, -6}, 0, false),
        SeePlayer("BehindWithinTheRadius", {0, 0, -4}, 0, true),
        SeePlayer("AheadOutsideTheConesAngle", {off, 0, 6}, 0, false),
        SeePlayer("BeyondTheCone", {0, 0, 8.5f}, 0, false),
        SeePlayer("FloorLayerWallAheadBlocksBoth", {0, 0, 4}, floor, false),
        SeePlayer("FloorLayerWallBehindBlocksTheRadius", {0, 0, -4}, floor, false),
        SeePlayer("WallLayerAheadIsSeenRoundByTheRadius", {0, 0, 4}, wall, true),
        SeePlayer("WallLayerBlocksTheCone", {0, 0, 6}, wall, false),
    };
    // The player stands 3 ahead, within the radius and the cone, so with no change it would be
    // found. change runs last and can override the settings made before it; seen says whether the
    // player still counts.
    auto hostileButNot = [](const char* name, std::function<void(Scene&)> change, bool seen) {
        return Case{name,
                    [change](Scene& s) {
                        s.Main();
                        s.hero = s.MakePlayer({0, 0, 3});
                        s.C().canDetectPlayer = true;
                        s.C().detectionTimeout = 0.1f;
                        change(s);
                    },
                    {{0.3f, {}, [seen](Scene& s) { EXPECT_EQ(s.C().LastDetectedTotal(), seen ? 1 : 0); }}}};
    };
    cases.push_back(hostileButNot("FriendlyPlayerIsNotCounted", [](Scene& s) { s.npc.actor->overwriteStatus = false; },
                                  false));
    // Being counted depends on a match between the actor's status towards the player and the
    // status asked for, so both are set to Neutral here.
    cases.push_back(hostileButNot("NeutralCountsWhenNeutralIsAsked",
                                  [](Scene& s) {
                                      s.npc.actor->statusTowardsPlayer = StatusTowardsOther::Neutral;
                                      s.C().whenStatusTowardsPlayer = StatusTowardsOther::Neutral;
                                  },
                                  true));
    cases.push_back(hostileButNot("EssentialPlayerIsIgnored", [](Scene& s) { s.hero.actor->essential = true; }, false));
    cases.push_back(hostileButNot("EssentialPlayerCountsWhenNotIgnored",
                                  [](Scene& s) {
                                      s.hero.actor->essential = true;
                                      s.C().ignoreEssentialActor = false;
                                  },
                                  true));
    cases.push_back(hostileButNot("PlayerNotReadyIsNotSearched", [](Scene&) { Player::IsReady = false; }, false));
    cases.push_back(hostileButNot("PausedGameDetectsNothing", [](Scene&) { GameGlobal::Paused = true; }, false));
    cases.push_back(hostileButNot("ControlOffDetectsNothing", [](Scene& s) { s.C().controlEnabled = false; }, false));

    // The player is killed in a step and not in build, because the actors start in the one frame
    // the runner puts between the two.
    cases.push_back(
        {"DeadPlayerIsNotCounted",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({0, 0, 3});
             s.C().canDetectPlayer = true;
             s.C().detectionTimeout = 0.1f;
         },
         {{0, [](Scene& s) { s.hero.actor->Kill(); }, {}},
          {0.3f, {}, [](Scene& s) { EXPECT_EQ(s.C().LastDetectedTotal(), 0); }}}});

    // At 1.5, 2 and 3 units the order by distance is player, Rat, Ghoul. They are created as
    // player, Ghoul, Rat, so a list in order of creation would not pass; that is also why
    // others[1] is expected before others[0].
    cases.push_back(
        {"EveryoneListedOnceNearestFirstAndTheClosestEngaged",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({1.5f, 0, 0});
             // Used only until the next call of Other, which may move the vector's elements.
             Scene::Npc& far = s.Other("Ghoul", {0, 0, 3});
             // A second volume below it: still one character.
             platform::SceneObject* arm = s.engine->CreateObject("Ghoul Arm");
             arm->SetParent(far.object);
             arm->SetLayer(GameGlobal::LayerMapping::NPC);
             arm->transform().SetLocalPosition({0, 1, 0.5f});
             arm->AddComponent<platform::SphereCollider>()->radius = 0.4f;
             s.Other("Rat", {0, 0, -2});
             s.Other("Bat", {0, 0, 12});  // out of reach
             s.C().canDetectPlayer = true;
             s.C().canDetectNPCs = true;
             // The characters made here are friendly to one another, so Friendly has to be asked
             // for. The next case keeps the default and finds nobody.
             s.C().whenStatusTowardNPC = StatusTowardsOther::Friendly;
             s.C().detectionTimeout = 0.1f;
         },
         {{0.15f, {}, [](Scene& s) {
               ASSERT_EQ(s.C().LastDetectedTotal(), 3);
               EXPECT_EQ(s.C().GetDetected(0), s.hero.ctl);
               EXPECT_EQ(s.C().GetDetected(1), s.others[1].ctl);
               EXPECT_EQ(s.C().GetDetected(2), s.others[0].ctl);
               EXPECT_LE(s.C().GetDetectedDistance(0), s.C().GetDetectedDistance(1));
               EXPECT_LE(s.C().GetDetectedDistance(1), s.C().GetDetectedDistance(2));
               EXPECT_EQ(s.Selected(), s.hero.ctl);
               EXPECT_EQ(s.ears->counts, std::vector<int>{3});
           }}}});

    // The Rat is 2 units away, well inside the radius. Only the status asked for, left at its
    // default, keeps it off the list.
    cases.push_back({"OtherCharactersCountOnlyAtTheStatusAsked",
                     [](Scene& s) {
                         s.Main();
                         s.Other("Rat", {0, 0, 2});
                         s.C().canDetectNPCs = true;
                         s.C().detectionTimeout = 0.1f;
                     },
                     {{0.3f, {}, [](Scene& s) { EXPECT_EQ(s.C().LastDetectedTotal(), 0); }}}});

    cases.push_back({"WithoutAutoEngageNobodyIsSelected",
                     [](Scene& s) {
                         s.Main();
                         s.hero = s.MakePlayer({0, 0, 3});
                         s.C().canDetectPlayer = true;
                         s.C().autoEngageClosest = false;
                         s.C().detectionTimeout = 0.2f;
                     },
                     {{0.5f, {}, [](Scene& s) {
                           EXPECT_EQ(s.C().LastDetectedTotal(), 1);
                           EXPECT_EQ(s.Selected(), nullptr);
                           // Two whole timeouts of 0.2 s fit into 0.5 s, and with nobody engaged
                           // no pass is skipped, so there are two messages of one character each.
                           EXPECT_EQ(s.ears->counts, (std::vector<int>{1, 1})) << "a pass every timeout";
                       }}}});

    cases.push_back({"AnEmptyPassKeepsTheSelection",
                     [](Scene& s) {
                         s.Main();
                         // At 9 units the player is out of reach of both the radius and the cone,
                         // so each pass comes back empty.
                         s.hero = s.MakePlayer({0, 0, 9});
                         s.C().canDetectPlayer = true;
                         // Without this no pass would run while a target is selected, and keeping
                         // the selection would show nothing about empty passes.
                         s.C().skipIfEngaged = false;
                         // Keeps the think step out of the run. It drops targets by rules of its
                         // own, which would blur what the detection pass does to the selection.
                         s.C().thinkInterval = 100;
                         s.C().detectionTimeout = 0.1f;
                     },
                     {{0.05f,
                       [](Scene& s) {
                           s.M().canMove = false;  // the chase would bring it into view
                           s.C().SelectTarget(s.hero.ctl);
                       },
                       {}},
                      {0.3f, {}, [](Scene& s) {
                           EXPECT_EQ(s.C().LastDetectedTotal(), 0);
                           EXPECT_EQ(s.Selected(), s.hero.ctl);
                       }}}});

    cases.push_back({"APassThatFindsSomeoneSwitchesToTheClosest",
                     [](Scene& s) {
                         s.Main();
                         s.hero = s.MakePlayer({0, 0, 2});
                         // Out of reach, so the pass finds the player alone, and the switch goes
                         // from a target it cannot see to one it can.
                         s.Other("Rat", {0, 0, -12});
                         s.C().canDetectPlayer = true;
                         s.C().skipIfEngaged = false;
                         s.C().thinkInterval = 100;
                         s.C().detectionTimeout = 0.1f;
                     },
                     {{0.05f, [](Scene& s) { s.C().SelectTarget(s.others[0].ctl); }, {}},
                      {0.2f, {}, [](Scene& s) { EXPECT_EQ(s.Selected(), s.hero.ctl); }}}});

    // The same scene as in the case before, but with skipIfEngaged at its default: no pass runs,
    // so the Rat stays selected although the player is closer, and the ears hear nothing.
    cases.push_back({"SkippedWhileEngaged",
                     [](Scene& s) {
                         s.Main();
                         s.hero = s.MakePlayer({0, 0, 2});
                         s.Other("Rat", {0, 0, -12});
                         s.C().canDetectPlayer = true;
                         s.C().thinkInterval = 100;
                         s.C().detectionTimeout = 0.1f;
                     },
                     {{0.05f, [](Scene& s) { s.C().SelectTarget(s.others[0].ctl); }, {}},
                      {0.3f, {}, [](Scene& s) {
                           EXPECT_EQ(s.Selected(), s.others[0].ctl);
                           EXPECT_TRUE(s.ears->counts.empty());
                       }}}});
    return cases;
}

// ---- engaged ----

// Engaged with the player `distance` units along +x.
Case Band(const char* name, float distance, std::function<void(Scene&)> also, std::function<void(Scene&)> check) {
    // The target lies along +x while the character faces +z, so a turn towards it shows. The check
    // comes 0.05 s after the selection, before a chase has led far from the origin, so distances
    // can be read as coordinates on the x axis.
    return {name,
            [=](Scene& s) {
                s.Main();
                s.hero = s.MakePlayer({distance, 0, 0});
            },
            {{0.05f,
              [also](Scene& s) {
                  s.C().SelectTarget(s.hero.ctl);
                  if (also) also(s);
              },
              check}}};
}

std::vector<Case> EngagedCases() {
    return {
        Band("WithinTheBandOnlyTurns", 3, {},
             [](Scene& s) {
                 EXPECT_FALSE(s.M().moving);
                 EXPECT_TRUE(s.M().turning);
                 // A unit vector: the target 3 units away gives (1, 0, 0), not (3, 0, 0).
                 ExpectNear(s.M().targetDirection, {1, 0, 0}, 1e-3f, "towards the target");
             }),
        Band("FarRunsToTheBandsNearEdge", 7, {},
             [](Scene& s) {
                 ASSERT_TRUE(s.M().moving);
                 EXPECT_EQ(s.M().moveSpeed, s.C().runSpeed);
                 EXPECT_EQ(s.C().activeMoveSpeed, s.C().runSpeed);
                 // 7 - 2 = 5: the chase aims at the near edge of the band, not at the target
                 // itself.
                 ExpectNear(s.Goal(), {5, 0, 0}, 0.05f, "2 units before the target");
                 ExpectNear(s.C().lastCalcedTargetPos, {7, 0, 0}, 1e-3f, "the centre");
             }),
        Band("TooCloseMovesBackOut", 1, {},
             [](Scene& s) {
                 // 1 - 2 = -1, so the goal lies on the other side of the starting point, straight
                 // away from the target.
                 ASSERT_TRUE(s.M().moving);
                 ExpectNear(s.Goal(), {-1, 0, 0}, 0.05f, "back to 2 units");
             }),
        Band("TooCloseWithAReadyQueuedSkillHolds", 1,
             [](Scene& s) { ASSERT_TRUE(s.npc.actor->QueueSkillForExecution(s.SkillFab("Slash"), true)); },
             [](Scene& s) {
                 EXPECT_FALSE(s.M().moving);
                 EXPECT_FALSE(s.M().turning) << "no move and no turn";
             }),
        {"ASkillThatMayNotMoveOnlyTurns",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({7, 0, 0});
         },
         {{0.05f,
           [](Scene& s) {
               s.C().SelectTarget(s.hero.ctl);
               ActorSkill* slash = s.SkillFab("Slash");
               slash->forceStop = true;  // started while the chase is under way
               ASSERT_TRUE(s.npc.actor->QueueSkillForExecution(slash, true));
           },
           {}},
          {0.2f, {}, [](Scene& s) {
               // Standing still shows something only while the skill is executing, so the case
               // ends here if it is not.
               ASSERT_TRUE(s.npc.actor->executingSkill());
               EXPECT_FALSE(s.M().moving);
               EXPECT_TRUE(s.M().turning);
               ExpectNear(s.M().targetDirection, {1, 0, 0}, 1e-3f, "towards the target");
           }}}},
        {"TheChaseCatchesUpAndHoldsTheBand",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({0, 0, 12});
         },
         {{0.05f, [](Scene& s) { s.C().SelectTarget(s.hero.ctl); }, {}},
          {4, {}, [](Scene& s) {
               const float d = Scene::Level(s.npc.at(), s.hero.object->transform().position());
               // The near edge may be undercut by up to 0.6, as the character does not come to a
               // stop exactly on it.
               EXPECT_GE(d, 2 - 0.6f);
               EXPECT_LE(d, 5.0f);
               // 0.96 is the cosine of about 16 degrees, the most it may face away from +z.
               EXPECT_GT(s.npc.object->transform().forward().z, 0.96f) << "faces the target";
           }}}},
    };
}

// ---- thinking, retaliation, disengaging ----

// Engaged through detection with the player 3 ahead; thinks every 0.2 s.
void Engaged(Scene& s) {
    // Serves as a complete build or as the first call of one that then changes a setting. The
    // shorter detection timeout lets the player be found before the first think.
    s.Main();
    s.hero = s.MakePlayer({0, 0, 3});
    s.C().canDetectPlayer = true;
    s.C().detectionTimeout = 0.1f;
    s.C().thinkInterval = 0.2f;
}

// 0.15 s lies between the first detection at about 0.1 s and the first think at about 0.2 s, so
// what the next step changes is in place when the character first thinks. The ASSERT ends a case
// that never got engaged.
Step ExpectEngaged() {
    return {0.15f, {}, [](Scene& s) { ASSERT_EQ(s.Selected(), s.hero.ctl); }};
}

std::vector<Case> ThinkCases() {
    return {
        {"ThinkRaisesTheEventEachInterval",
         [](Scene& s) {
             s.Main();
             // 1.6 s hold three whole intervals of 0.5 s, with 0.1 s left over that keeps the
             // count clear of rounding to frames.
             s.C().thinkInterval = 0.5f;
             auto state = s.State("Idle");
             s.Add(*state, "NPCAIThinkEvent", "Think");
             s.Script(s.npc.object, {state});
         },
         {{1.6f, {}, [](Scene& s) {
               EXPECT_EQ(s.Names(), (std::vector<std::string>{"Think", "Think", "Think"}));
           }}}},
        {"DetectionRaisesTheDetectEvent",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({0, 0, 3});
             s.C().canDetectPlayer = true;
             // With automatic engaging on, the first pass would select the player and the second
             // would be skipped, leaving one event where two are expected.
             s.C().autoEngageClosest = false;
             s.C().thinkInterval = 100;
             s.C().detectionTimeout = 0.5f;
             auto state = s.State("Idle");
             s.Add(*state, "NPCDetectEvent", "Detect");
             s.Script(s.npc.object, {state});
         },
         {{1.1f, {}, [](Scene& s) { EXPECT_EQ(s.Names(), (std::vector<std::string>{"Detect", "Detect"})); }}}},
        {"AHealthDropSelectsItsCause",
         [](Scene& s) {
             s.Main();
             // Far off, and canDetectPlayer is not set, so the selection can only come from the
             // hit.
             s.hero = s.MakePlayer({12, 0, 0});
         },
         {{0.05f, [](Scene& s) { s.Health(s.npc.actor).SetConsumableValue(7, s.hero.object); },
           [](Scene& s) { EXPECT_EQ(s.Selected(), s.hero.ctl); }}}},
        {"AHitWithoutCauseOrByItselfSelectsNobody",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({12, 0, 0});
         },
         {{0.05f,
           [](Scene& s) {
               // Both calls lower the value, so each counts as a hit: one with no cause, one
               // caused by the character itself.
               s.Health(s.npc.actor).SetConsumableValue(7, nullptr);
               s.Health(s.npc.actor).SetConsumableValue(6, s.npc.object);
           },
           [](Scene& s) { EXPECT_EQ(s.Selected(), nullptr); }}}},
        {"HealingSelectsNobody",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({12, 0, 0});
         },
         {{0.05f,
           [](Scene& s) {
               // The drop to 5 names no cause and selects nobody; it makes room for the rise to 9.
               // That one names the player, so only the direction of the change keeps him from
               // being selected.
               s.Health(s.npc.actor).SetConsumableValue(5, nullptr);
               s.Health(s.npc.actor).SetConsumableValue(9, s.hero.object);
           },
           [](Scene& s) { EXPECT_EQ(s.Selected(), nullptr); }}}},
        {"WhileEngagedAHitChangesNothing",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({12, 0, 0});
             s.Other("Rat", {0, 0, 3});
         },
         {{0.05f,
           [](Scene& s) {
               s.C().SelectTarget(s.others[0].ctl);
               s.Health(s.npc.actor).SetConsumableValue(7, s.hero.object);
           },
           [](Scene& s) { EXPECT_EQ(s.Selected(), s.others[0].ctl); }}}},
        {"WithoutSkipIfEngagedAHitSwitchesTarget",
         [](Scene& s) {
             s.Main();
             s.hero = s.MakePlayer({12, 0, 0});
             s.Other("Rat", {0, 0, 3});
             // The one difference from the case before. The flag that lets detection run while
             // engaged also lets a hit replace the target.
             s.C().skipIfEngaged = false;
         },
         {{0.05f,
           [](Scene& s) {
               s.C().SelectTarget(s.others[0].ctl);
               s.Health(s.npc.actor).SetConsumableValue(7, s.hero.object);
           },
           [](Scene& s) { EXPECT_EQ(s.Selected(), s.hero.ctl); }}}},
        {"AHitFromSomethingUntargetableKeepsTheTarget",
         [](Scene& s) {
             s.Main();
             s.Other("Rat", {0, 0, 3});
             s.thing = s.engine->CreateObject("Spike Trap");
             // Off, so that the hit is considered at all. What keeps the Rat selected is that the
             // trap has nothing on it that can be targeted.
             s.C().skipIfEngaged = false;
         },
         {{0.05f,
           [](Scene& s) {
               s.C().SelectTarget(s.others[0].ctl);
               s.Health(s.npc.actor).SetConsumableValue(7, s.thing);
           },
           [](Scene& s) { EXPECT_EQ(s.Selected(), s.others[0].ctl); }}}},
        {"ATargetTooFarIsLeftAndHomeIsSought",
         Engaged,
         {ExpectEngaged(),
          {0.25f,
           [](Scene& s) {
               // Home is moved away from where the character stands, or walking back would give no
               // goal to check.
               s.C().spawnLocation = {-4, 0, 0};
               s.hero.object->transform().SetPosition({0, 0, 12});
           },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               ASSERT_TRUE(s.M().moving);
               ExpectNear(s.Goal(), {-4, 0, 0}, 0.05f, "home");
           }}}},
        {"TooFarFromHomeGivesUpAndWalksHome",
         [](Scene& s) {
             Engaged(s);
             s.C().disengageDistanceHome = 10;
         },
         {ExpectEngaged(),
          {0.25f,
           [](Scene& s) {
               // Moving home instead of the character makes the distance to it 12, above the limit
               // of 10, and leaves the 3 units to the player as they were.
               s.C().spawnLocation = {0, 0, -12};
               s.C().detectionTimer = 100;  // the player, still near, is not found again at once
           },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               // No detection pass has run since the timer was put off, so the list that held the
               // player was emptied by disengaging itself.
               EXPECT_EQ(s.C().LastDetectedTotal(), 0);
               ASSERT_TRUE(s.M().moving);
               ExpectNear(s.Goal(), {0, 0, -12}, 0.05f, "home");
           }}}},
        {"AHomeDistanceOfZeroSetsNoLimit",
         [](Scene& s) {
             Engaged(s);
             // Zero means no limit, not a limit of no distance: home moves 200 units away and the
             // thinks within the next 0.6 s still keep the target.
             s.C().disengageDistanceHome = 0;
         },
         {ExpectEngaged(),
          {0.6f, [](Scene& s) { s.C().spawnLocation = {0, 0, -200}; },
           [](Scene& s) { EXPECT_EQ(s.Selected(), s.hero.ctl); }}}},
        {"AHomeDistanceOfZeroStillLetsALostTargetGo",
         [](Scene& s) {
             Engaged(s);
             // Zero lifts the limit from home alone. The player, moved to 12 units, is dropped for
             // the distance to the character.
             s.C().disengageDistanceHome = 0;
         },
         {ExpectEngaged(),
          {0.25f, [](Scene& s) { s.hero.object->transform().SetPosition({0, 0, 12}); },
           [](Scene& s) { EXPECT_EQ(s.Selected(), nullptr); }}}},
        {"ADeadTargetIsDroppedAtTheNextThink",
         Engaged,
         {ExpectEngaged(),
          {0.25f, [](Scene& s) { s.hero.actor->Kill(); },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               EXPECT_EQ(s.C().LastDetectedTotal(), 0) << "the dead are not found again";
           }}}},
        {"ADestroyedTargetIsDropped",
         Engaged,
         {ExpectEngaged(),
          {0.5f, [](Scene& s) { s.engine->Destroy(s.hero.object); },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               // The list of detected characters is checked too, so neither it nor the selection
               // hands out a pointer to the destroyed object.
               EXPECT_EQ(s.C().GetDetected(0), nullptr);
           }}}},
        {"AFriendNowIsLeftAlone",
         Engaged,
         {ExpectEngaged(),
          {0.25f,
           [](Scene& s) {
               s.C().spawnLocation = {-4, 0, 0};
               // This ends the engagement, and it also keeps detection from picking the player
               // again: he is still 3 units ahead but no longer has the status asked for.
               s.npc.actor->statusTowardsPlayer = StatusTowardsOther::Friendly;
           },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               ASSERT_TRUE(s.M().moving);
               ExpectNear(s.Goal(), {-4, 0, 0}, 0.05f, "home");
           }}}},
        {"ALostTargetIsReplacedByTheNextOneFound",
         [](Scene& s) {
             s.Main();
             s.Other("Rat", {0, 0, 2});
             s.Other("Ghoul", {0, 0, 4});
             s.C().canDetectNPCs = true;
             s.C().whenStatusTowardNPC = StatusTowardsOther::Friendly;
             s.C().detectionTimeout = 0.1f;
             s.C().thinkInterval = 0.2f;
         },
         {{0.15f, {}, [](Scene& s) { ASSERT_EQ(s.Selected(), s.others[0].ctl); }},
          {0.25f, [](Scene& s) { s.others[0].actor->Kill(); },
           [](Scene& s) {
               // Both stages fit into the 0.25 s: the next think drops the dead Rat, then a
               // detection pass finds the Ghoul as the only one left.
               EXPECT_EQ(s.Selected(), s.others[1].ctl);
               EXPECT_EQ(s.C().LastDetectedTotal(), 1);
           }}}},
        {"FollowingTooFarFromTheLeaderDisengages",
         [](Scene& s) {
             Engaged(s);
             s.thing = s.engine->CreateObject("Leader");
             s.thing->transform().SetPosition({0, 0, -3});
             s.C().idleMode = NPCController::IdleMode::Follow;
             s.C().followObject = s.thing;
         },
         {ExpectEngaged(),
          {0.25f,
           [](Scene& s) {
               // In Follow mode the distance to the leader counts. Home has not moved, so only the
               // leader, now 14 units away, can end the engagement.
               s.thing->transform().SetPosition({0, 0, -14});
               s.C().detectionTimer = 100;
           },
           [](Scene& s) {
               EXPECT_EQ(s.Selected(), nullptr);
               EXPECT_EQ(s.C().LastDetectedTotal(), 0);
           }}}},
    };
}

// ---- creation and requests ----

std::vector<Case> LifecycleCases() {
    return {
        {"WithoutAMoverTheControllerSwitchesOff",
         [](Scene& s) {
             // Assembled by hand because MakeNpc supplies a mover. npc.mover stays unset here, so
             // the case must not call M().
             platform::SceneObject* o = s.Body("Statue", {}, {0, 0, 1});
             s.ActorOn(o, "Statue");
             s.npc.object = o;
             s.npc.ctl = o->AddComponent<NPCController>();
         },
         {{0.1f, {}, [](Scene& s) {
               EXPECT_TRUE(s.log->Contains(platform::LogLevel::Error,
                                           "[NPCController] No movement controller found. You need to add one of the "
                                           "components from nyxGame > Character > NPC > Movement."));
               EXPECT_FALSE(s.C().enabled());
           }}}},
        {"MoveRequestsGoThroughTheMoverAndAnswerForIt",
         [](Scene& s) { s.Main({1, 0, 2}); },
         {{0.05f, {}, [](Scene& s) {
               EXPECT_EQ(s.C().spawnLocation, (Vector3{1, 0, 2}));
               // The same point is requested twice, so the last argument alone decides between
               // runSpeed and moveSpeed; the speed follows the latest request.
               EXPECT_TRUE(s.C().RequestMoveTo({5, 0, 5}, true));
               EXPECT_EQ(s.C().activeMoveSpeed, s.C().runSpeed);
               EXPECT_EQ(s.M().moveSpeed, s.C().runSpeed);
               EXPECT_TRUE(s.C().RequestMoveTo({5, 0, 5}, false));
               EXPECT_EQ(s.M().moveSpeed, s.C().moveSpeed);
               s.C().EnableControl(false);
               EXPECT_FALSE(s.M().moving) << "switched off stops";
               s.M().canMove = false;
               EXPECT_FALSE(s.C().RequestMoveTo({5, 0, 5}, false)) << "a walk the mover cannot make";
               // Turning is still accepted, although control is switched off and the mover cannot
               // walk.
               EXPECT_TRUE(s.C().RequestFaceDirection({1, 0, 0}, 3));
               EXPECT_EQ(s.M().targetDirection, (Vector3{1, 0, 0}));
           }}}},
        {"PatrolPausesAndPointsAreClamped",
         [](Scene& s) {
             s.Main();
             s.C().idleMode = NPCController::IdleMode::Patrol;
             // An index outside the path is clamped and not rejected: 7 on a path of two points
             // becomes 1, and -3 further down becomes 0.
             s.C().SetPatrolPath(MakePath(s, {}, {{0, 0, 6}, {6, 0, 6}}), 7);
         },
         {{0.05f, {}, [](Scene& s) {
               EXPECT_EQ(s.C().currPatrolPoint, 1);
               ASSERT_TRUE(s.M().moving);
               s.C().EnablePatrol(false);
               EXPECT_FALSE(s.M().moving);
               // Done while the patrol is paused: the current point changes at once, but the next
               // step shows that no walk begins.
               s.C().SetPatrolPath(s.C().path.Get(), -3);
               EXPECT_EQ(s.C().currPatrolPoint, 0);
           }},
          {0.5f, {}, [](Scene& s) { EXPECT_FALSE(s.M().moving) << "no patrol while paused"; }}}},
    };
}

std::vector<Case> AllCases() {
    // Built when googletest generates its parameters, before a Scene exists, so the case functions
    // may only describe what to do. What needs an engine has to wait inside the callbacks.
    std::vector<Case> all;
    for (auto part : {IdleCases(), DetectionCases(), EngagedCases(), ThinkCases(), LifecycleCases()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST_P(Scene, BehavesAsItsStepsSay) {
    const Case& c = GetParam();
    // build comes before the first frame, so its settings are in place when the components start;
    // act runs on characters that have already started.
    c.build(*this);
    Frames(1);  // everything starts
    for (const Step& step : c.steps) {
        if (step.act) step.act(*this);
        // An ASSERT inside a callback returns from that callback only. Without this test the
        // runner would go on with a scene whose conditions are not met.
        if (HasFatalFailure()) return;
        Run(step.seconds);
        if (step.check) step.check(*this);
        if (HasFatalFailure()) return;
    }
}

// The case names become part of the test names, so they have to be unique across the five lists
// and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(NPC, Scene, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
