/*
 * Checks the nyxUtil and nyxExtensions helpers for scene loading, angles and ranges, points, pixel
 * arrays, lists, hex colours, sorting and layer masks. Pure functions run as plain tests over
 * tables of cases, while helpers that need objects, scenes or the engine's log run on a fixture
 * derived from EngineFixture. The scene tests write a small content folder, open it, request loads
 * and then step frames by hand, because a requested load finishes only when a frame runs. They
 * share the list behind nyxUtil::loadingLevels(), which is not tied to one engine and so is
 * cleared around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "foundation/nyxExtensions.h"
#include "foundation/nyxUtil.h"
#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
namespace nyxUtil = nyxCommon::nyxUtil;
namespace nyxExtensions = nyxCommon::nyxExtensions;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

// NaN is neither less than, greater than nor equal to any number, itself included, so it reaches
// branches that ordinary values cannot.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares axis by axis and strictly, so a difference of exactly eps fails. A NaN in either vector
// also gives false.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Tells whether a scene load was still pending while its component was removed.
class RemovalWitness : public platform::Component {
    NYX_CLASS(RemovalWitness, platform::Component)
public:
    // Points at a flag owned by the test, which must outlive the component. While it is null
    // nothing is recorded.
    bool* loadingSeen = nullptr;
    void OnRemoved() override {
        // isLoadingLevel drops finished loads as it reads, so the flag becomes true only if the
        // operation is not yet done at this moment.
        if (loadingSeen) *loadingSeen = nyxUtil::isLoadingLevel();
    }
};

using UtilEngineTest = testsupport::EngineFixture;

// Adds a content folder with three scenes and the services needed to load them. The order in
// content.json sets the build indexes: Boot is 0, Town 1 and Cave 2.
class UtilSceneTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Entries left by an earlier test in the same process would spoil the size checks.
        nyxUtil::loadingLevels().clear();
        // The test's name in the path keeps two tests of this fixture out of each other's folder,
        // even when they run in parallel processes.
        dir = fs::temp_directory_path() /
              ("nyx-util-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run may have left the folder behind. remove_all accepts a path that does
        // not exist.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("content.json", R"({"scenes": ["Boot.json", "Town.json", "Cave.json"]})");
        Write("Boot.json", R"({"objects": [{"name": "BootThing"}]})");
        Write("Town.json", R"({"objects": [{"name": "TownThing"}]})");
        Write("Cave.json", R"({"objects": [{"name": "CaveThing"}]})");
        content = &engine->AddService<platform::Content>(*engine);
        std::string error;
        // A failure here leaves SetUp before the loader is added, and gtest then skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(content->Open(dir.string(), error)) << error;
        engine->AddService<platform::SceneLoader>(*engine, *content);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Cleared after the base teardown, so that anything recorded up to that point goes too.
        nyxUtil::loadingLevels().clear();
        std::error_code ec;
        // This overload reports a failure through ec instead of throwing, so a file that cannot be
        // deleted does not fail the test.
        fs::remove_all(dir, ec);
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before Open reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path dir;
    platform::Content* content = nullptr;
};

TEST_F(UtilSceneTest, PendingLoadStaysRecordedUntilAReadSeesItDone) {
    auto op = nyxUtil::LoadLevel("Town");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(nyxUtil::loadingLevels().size(), 1u);
    EXPECT_TRUE(nyxUtil::isLoadingLevel());

    Frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_NE(engine->Find("TownThing"), nullptr);
    // Nothing but a read removes the entry.
    EXPECT_EQ(nyxUtil::loadingLevels().size(), 1u);
    // This read is what drops the finished operation, so it has to come before the check for an
    // empty list.
    EXPECT_FALSE(nyxUtil::isLoadingLevel());
    EXPECT_TRUE(nyxUtil::loadingLevels().empty());
    EXPECT_EQ(nyxUtil::loadedLevel(), 1);
    EXPECT_EQ(nyxUtil::levelCount(), 3);
}

TEST_F(UtilSceneTest, OnlyFinishedLoadsAreDropped) {
    auto first = nyxUtil::LoadLevelAdditive("Cave");
    // Cave gets a frame and Boot, requested afterwards, does not, so one operation is done and the
    // other pending when the list is read.
    Frames(1);
    auto second = nyxUtil::LoadLevel(0);
    ASSERT_TRUE(first->isDone());
    ASSERT_FALSE(second->isDone());
    EXPECT_TRUE(nyxUtil::isLoadingLevel());
    ASSERT_EQ(nyxUtil::loadingLevels().size(), 1u);
    EXPECT_EQ(nyxUtil::loadingLevels()[0], second);
    // The additive load kept the fixture's scene active.
    EXPECT_EQ(engine->activeScene(), scene);
    EXPECT_NE(engine->Find("CaveThing"), nullptr);

    // Boot is not loaded additively, so finishing it replaces the open scenes, and CaveThing,
    // present just above, goes with them.
    Frames(1);
    EXPECT_FALSE(nyxUtil::isLoadingLevel());
    EXPECT_EQ(nyxUtil::loadedLevel(), 0);
    EXPECT_EQ(engine->Find("CaveThing"), nullptr);
}

// Components removed with the old scenes must be able to tell an unload from
// a destruction during play.
TEST_F(UtilSceneTest, LoadIsStillPendingWhileTheOldScenesAreRemoved) {
    bool loadingSeen = false;
    engine->CreateObject("Old")->AddComponent<RemovalWitness>()->loadingSeen = &loadingSeen;
    nyxUtil::LoadLevel("Town");
    // Old is removed inside this frame, before the Town load counts as done. The witness writes
    // the flag then, and the later read finds nothing pending.
    Frames(1);
    EXPECT_TRUE(loadingSeen);
    EXPECT_FALSE(nyxUtil::isLoadingLevel());
}

TEST_F(UtilSceneTest, ASceneThatCannotLoadIsNotRecorded) {
    EXPECT_EQ(nyxUtil::LoadLevel("Nowhere"), nullptr);
    // With three scenes the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(nyxUtil::LoadLevel(3), nullptr);
    EXPECT_EQ(nyxUtil::LoadLevelAdditive(""), nullptr);
    EXPECT_TRUE(nyxUtil::loadingLevels().empty());
    EXPECT_FALSE(nyxUtil::isLoadingLevel());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "The scene \"Nowhere\" cannot be loaded: it is not in the content's scene list."));
    // Each of the three refused requests logs exactly one error.
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 3u);
}

// This fixture adds neither content nor loader. A request then gives null and an error, and the
// scene count falls back to 0.
TEST_F(UtilEngineTest, SceneLoadingWithoutALoaderIsReported) {
    EXPECT_EQ(nyxUtil::LoadLevel("Town"), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Scenes cannot be loaded: the engine has no scene loader."));
    EXPECT_EQ(nyxUtil::levelCount(), 0);
    EXPECT_EQ(nyxUtil::loadedLevel(), 0);  // the fixture's scene has build index 0
}

// The third argument is the axis that decides the sign: around Up, turning from +Z to +X is
// positive. Lengths do not matter, so {0, 0, 2} to {-3, 0, 3} is -45. Exactly opposite vectors
// give 180, not -180.
TEST(NyxUtilAngles, AngleSignedIsPositiveTowardsTheRight) {
    struct Case {
        Vector3 from, to;
        float expected;
    } const cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},   {{0, 0, 1}, {-1, 0, 0}, -90}, {{0, 0, 1}, {0, 0, -1}, 180},
        {{0, 0, 1}, {0, 0, 5}, 0},    {{0, 0, 1}, {1, 0, 1}, 45},   {{0, 0, 2}, {-3, 0, 3}, -45},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(nyxUtil::AngleSigned(c.from, c.to, Vector3::Up()), c.expected, 1e-4f)
            << c.to.x << "," << c.to.z;
    }
}

// At most one turn of 360 is added or removed before the limits apply. -400 becomes -40, 725
// becomes 365 and is held at 360, and -800 becomes -440, which shows that no second turn is added.
// 400 within -360 to 360 gives 40, where clamping alone would give 360.
TEST(NyxUtilAngles, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } const cases[] = {
        {-400, -180, 180, -40}, {725, 0, 360, 360}, {30, 0, 90, 30},
        {-30, 0, 90, 0},        {-800, -1000, 1000, -440}, {400, -360, 360, 40},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(nyxUtil::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

// The tables below give positions relative to a new object that stands at the origin and faces +Z.
class NyxUtilNodeTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = &engine->CreateObject("Node")->transform();
    }
    platform::Transform* node = nullptr;
};

// A point at `degrees` to the right of +Z (negative: to the left), `distance` away.
Vector3 At(double degrees, double distance, float height = 0) {
    // Sine goes to x and cosine to z, so 0 degrees is +Z and 90 is +X: At(30, 4) is about {2, 0,
    // 3.46}. Working in double until the final cast keeps points close to a limit accurate.
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r) * distance), height, static_cast<float>(std::cos(r) * distance)};
}

// The angle is the whole width of the cone: 90 allows 45 to each side, and 45 allows 22 but not
// 23. With 0, 360 or a negative angle the direction is not tested at all. The distance limit is
// inclusive, so 10 away passes a limit of 10.
TEST_F(NyxUtilNodeTest, IsInRangeTestsTheHalfAngleThenTheDistance) {
    struct Case {
        const char* label;
        Vector3 pos;
        float distance;
        int angle;
        // When forceY is true, height is left out of both tests: {0, 10, 0} then counts as
        // distance 0 and passes a limit of 1.
        bool forceY, expected;
    } const cases[] = {
        {"45 right within 90", {3, 0, 3}, 10, 90, false, true},
        {"45 left within 90", {-3, 0, 3}, 10, 90, false, true},
        {"46 right outside 90", At(46, 5), 10, 90, false, false},
        {"46 left outside 90", At(-46, 5), 10, 90, false, false},
        {"half of 45 is 22", At(22, 5), 10, 45, false, true},
        {"23 outside 45", At(23, 5), 10, 45, false, false},
        {"angle 1 only straight ahead", At(1, 5), 10, 1, false, false},
        {"angle 0 ignores direction", {0, 0, -5}, 10, 0, false, true},
        {"angle 360 ignores direction", {0, 0, -5}, 10, 360, false, true},
        {"negative angle ignores direction", {0, 0, -5}, 10, -5, false, true},
        {"too far", {0, 0, 11}, 10, 0, false, false},
        {"exactly at the distance", {0, 0, 10}, 10, 90, false, true},
        {"above, height counted", {0, 10, 0}, 1, 0, false, false},
        {"above, height ignored", {0, 10, 0}, 1, 0, true, true},
        {"above and ahead, angle tested flat", {0, 10, 0.5f}, 1, 90, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nyxUtil::IsInRange(*node, c.pos, c.distance, c.angle, c.forceY), c.expected) << c.label;
    }
}

TEST_F(NyxUtilNodeTest, RangeAndFacingFollowTheNodesPose) {
    node->SetPosition({10, 0, 10});
    node->SetEulerAngles({0, 90, 0});  // facing +X
    EXPECT_TRUE(nyxUtil::IsInRange(*node, {15, 0, 10}, 6, 10, false));
    // Also 5 away, but 90 degrees to the left, so only the direction can reject it.
    EXPECT_FALSE(nyxUtil::IsInRange(*node, {10, 0, 15}, 6, 10, false));
    // The point is 3 higher. Counting height, the dot product would be 5 / 5.83, about 0.86, so
    // passing 0.96 shows that height is ignored.
    EXPECT_TRUE(nyxUtil::FacingInRange(*node, {15, 3, 10}, 0.96f));
    EXPECT_FALSE(nyxUtil::FacingInRange(*node, {10, 0, 15}, 0.96f));
    // The argument's type picks the overload: an int is a limit in degrees, a float a limit on the
    // dot product. Written as 46.0f, this would compare a cosine with 46 and fail.
    EXPECT_TRUE(nyxUtil::FacingInRange(*node, {15, 0, 15}, 46));
    EXPECT_FALSE(nyxUtil::FacingInRange(*node, {15, 0, 15}, 44));
}

// The dot product has to reach the range or exceed it. 45 degrees off gives about 0.707, which
// fails 0.96 and passes 0.7. On the same spot the direction is zero and so is the dot product,
// which passes 0 but not 0.96.
TEST_F(NyxUtilNodeTest, FacingInRangeByDotAndByAngle) {
    struct Case {
        const char* label;
        Vector3 pos;
        float range;
        bool expected;
    } const dotCases[] = {
        {"straight ahead", {0, 0, 4}, 0.96f, true},
        {"ahead and far above", {0, 50, 4}, 0.96f, true},
        {"45 off", {3, 0, 3}, 0.96f, false},
        {"45 off, wide range", {3, 0, 3}, 0.7f, true},
        {"behind", {0, 0, -4}, -0.5f, false},
        {"same spot gives a zero direction", {0, 0, 0}, 0.0f, true},
        {"same spot against a positive range", {0, 0, 0}, 0.96f, false},
    };
    for (const auto& c : dotCases) EXPECT_EQ(nyxUtil::FacingInRange(*node, c.pos, c.range), c.expected) << c.label;

    // Here the angle is the limit to each side, not the whole width as in IsInRange: 30 off passes
    // 31 and fails 29. The same spot passes even a limit of 0.
    struct AngleCase {
        const char* label;
        Vector3 pos;
        int angle;
        bool expected;
    } const angleCases[] = {
        {"30 off within 31", At(30, 4), 31, true},
        {"30 off outside 29", At(-30, 4), 29, false},
        {"behind within 180", {0, 0, -4}, 180, true},
        {"same spot", {0, 0, 0}, 0, true},
    };
    for (const auto& c : angleCases) {
        EXPECT_EQ(nyxUtil::FacingInRange(*node, c.pos, c.angle), c.expected) << c.label;
    }
}

// The size is full width along x and full depth along z, so {4, 2} around {1, 0, 1} reaches 2 and
// 1 from the centre. Corners start at low x and high z and run clockwise seen from above.
TEST(NyxUtilPoints, RotatedRectangleCornersInOrder) {
    auto flat = nyxUtil::RotatedRectangle({1, 0, 1}, {4, 2}, 0);
    const Vector3 flatExpected[] = {{-1, 0, 2}, {3, 0, 2}, {3, 0, 0}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(flat[i], flatExpected[i])) << i;

    // A quarter turn takes +Z to +X and +X to -Z.
    auto turned = nyxUtil::RotatedRectangle({0, 5, 0}, {4, 2}, 90);
    // The first corner lies at {-2, 0, 1} from the centre, turns to {1, 0, 2} and lands on {1, 5,
    // 2}. Corners keep their place in the order and are not sorted again after the turn.
    const Vector3 turnedExpected[] = {{1, 5, 2}, {1, 5, -2}, {-1, 5, -2}, {-1, 5, 2}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(turned[i], turnedExpected[i])) << i;
}

TEST_F(UtilEngineTest, RandomPointsStayInsideTheirShapes) {
    // Tracks the largest radius, so that a picker which stays near the centre fails too. With
    // points spread evenly over the disc, about 6.6% lie beyond 2.9, so 2000 draws will
    // practically always include one.
    float farthest = 0;
    for (int i = 0; i < 2000; ++i) {
        Vector3 c = nyxUtil::PickPointInCircle(3);
        EXPECT_EQ(c.y, 0.0f);
        EXPECT_LE(c.Magnitude(), 3.0f + 1e-4f);
        farthest = std::max(farthest, c.Magnitude());

        Vector3 r = nyxUtil::PickPointInRectanle({4, 2});
        EXPECT_TRUE(r.y == 0 && std::fabs(r.x) <= 2 && std::fabs(r.z) <= 1) << r.x << "," << r.z;

        // A quarter turn swaps the extents.
        Vector3 t = nyxUtil::PointInRotatedRectangle({4, 2}, 90);
        EXPECT_TRUE(std::fabs(t.y) < 1e-5f && std::fabs(t.x) <= 1 + 1e-4f && std::fabs(t.z) <= 2 + 1e-4f)
            << t.x << "," << t.z;
    }
    EXPECT_GT(farthest, 2.9f);
}

// Stores each id in the red channel, so a pixel can be followed to its new place. Small whole
// numbers are exact in float, which makes the comparison with == reliable.
std::vector<Color> Pixels(std::initializer_list<int> ids) {
    std::vector<Color> out;
    for (int id : ids) out.push_back(Color(static_cast<float>(id), 0, 0, 1));
    return out;
}

// FlipHorizontal reverses each row, FlipVertical reverses the order of rows, and TurnUpsideDown
// does both, which reverses the whole array. A quarter turn to the right makes [1 2 3; 4 5 6] into
// [4 1; 5 2; 6 3], so its result is 2 wide and 3 high.
TEST(NyxUtilPixels, FlipsAndTurns) {
    using Op = std::vector<Color> (*)(const std::vector<Color>&, int32_t, int32_t);
    struct Case {
        const char* label;
        Op op;
        int width, height;
        std::vector<Color> in, expected;
    };
    // 2 x 2 is [a b; c d]; 3 x 2 is [a b c; d e f].
    const Case cases[] = {
        {"2x2 upside down", nyxUtil::TurnUpsideDown, 2, 2, Pixels({1, 2, 3, 4}), Pixels({4, 3, 2, 1})},
        {"2x2 horizontal", nyxUtil::FlipHorizontal, 2, 2, Pixels({1, 2, 3, 4}), Pixels({2, 1, 4, 3})},
        {"2x2 vertical", nyxUtil::FlipVertical, 2, 2, Pixels({1, 2, 3, 4}), Pixels({3, 4, 1, 2})},
        {"3x2 horizontal", nyxUtil::FlipHorizontal, 3, 2, Pixels({1, 2, 3, 4, 5, 6}), Pixels({3, 2, 1, 6, 5, 4})},
        {"3x2 vertical", nyxUtil::FlipVertical, 3, 2, Pixels({1, 2, 3, 4, 5, 6}), Pixels({4, 5, 6, 1, 2, 3})},
        {"3x2 right", nyxUtil::RotateRight, 3, 2, Pixels({1, 2, 3, 4, 5, 6}), Pixels({4, 1, 5, 2, 6, 3})},
        {"3x2 left", nyxUtil::RotateLeft, 3, 2, Pixels({1, 2, 3, 4, 5, 6}), Pixels({3, 6, 2, 5, 1, 4})},
        {"empty", nyxUtil::RotateRight, 0, 0, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.in, c.width, c.height), c.expected) << c.label;

    auto once = nyxUtil::RotateRight(Pixels({1, 2, 3, 4, 5, 6}), 3, 2);
    // The sizes passed are those of the turned picture, hence 2 x 3 instead of 3 x 2.
    EXPECT_EQ(nyxUtil::RotateLeft(once, 2, 3), Pixels({1, 2, 3, 4, 5, 6}));
}

TEST(NyxUtilPixels, SizeThatDoesNotFitIsReported) {
    platform::LogCapture log;
    EXPECT_TRUE(nyxUtil::FlipHorizontal(Pixels({1, 2, 3}), 2, 2).empty());
    // -1 times -2 is 2, the length of the array, so a check of the product alone would accept
    // this. Negative sizes have to be refused on their own.
    EXPECT_TRUE(nyxUtil::RotateLeft(Pixels({1, 2}), -1, -2).empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "FlipHorizontal: the pixel array holds 3 entries, not 2 x 2."));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

class Switchable : public platform::Component {
    NYX_CLASS(Switchable, platform::Component)
};

// The result tells whether there was a component to switch, not its new state: switching off
// returns true as well.
TEST_F(UtilEngineTest, EnDisableComponentSwitchesAndRejectsNone) {
    auto* c = engine->CreateObject("O")->AddComponent<Switchable>();
    EXPECT_TRUE(nyxUtil::EnDisableComponent(c, false));
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(nyxUtil::EnDisableComponent(c, true));
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(nyxUtil::EnDisableComponent(nullptr, true));
}

TEST_F(UtilEngineTest, CleanupListDropsNoneAndDestroyedEntries) {
    auto* a = engine->CreateObject("A");
    auto* gone = engine->CreateObject("Gone");
    auto* b = engine->CreateObject("B");
    auto* marked = engine->CreateObject("Marked");
    std::vector<platform::Ref<platform::SceneObject>> refs{a, nullptr, gone, b, marked, nullptr};
    // A Variant is dropped when it is empty or its object is destroyed. The number 3 refers to no
    // object and has to stay.
    std::vector<platform::Variant> values{platform::Variant(a), platform::Variant(), platform::Variant(gone),
                                          platform::Variant(int32_t{3}), platform::Variant(b)};
    // DestroyNow takes effect at once, so references to this object count as none below. The
    // object passed to Destroy is still alive during the clean-up and must be kept.
    engine->DestroyNow(gone);
    engine->Destroy(marked);  // removed only at the end of the frame

    // The list is changed in place and returned by reference, with the remaining entries in their
    // old order.
    auto& same = nyxUtil::CleanupList(refs);
    EXPECT_EQ(&same, &refs);
    EXPECT_EQ(refs, (std::vector<platform::Ref<platform::SceneObject>>{a, b, marked}));

    nyxUtil::CleanupList(values);
    EXPECT_EQ(values,
              (std::vector<platform::Variant>{platform::Variant(a), platform::Variant(int32_t{3}), platform::Variant(b)}));
}

// The comparer and Sort look only at the distance. The id shows where each entry ended up, also
// among equal distances.
struct Hit {
    float distance;
    char id;
};

// NaN ranks below the numbers and equal to itself. std::sort needs such a consistent order, which
// a plain < does not give once a NaN is among the values.
TEST(NyxUtilRayHits, ComparerOrdersByDistance) {
    struct Case {
        float x, y;
        int expected;
    } const cases[] = {{1, 2, -1}, {2, 1, 1}, {2, 2, 0}, {kNaN, 1, -1}, {1, kNaN, 1}, {kNaN, kNaN, 0}};
    nyxUtil::RayHitComparer cmp;
    for (const auto& c : cases) EXPECT_EQ(cmp.Compare(Hit{c.x, 'x'}, Hit{c.y, 'y'}), c.expected) << c.x << " " << c.y;

    std::vector<Hit> hits{{5, 'a'}, {kNaN, 'n'}, {1, 'b'}, {3, 'c'}};
    std::sort(hits.begin(), hits.end(), cmp);
    std::string order;
    for (const auto& h : hits) order += h.id;
    EXPECT_EQ(order, "nbca");
}

TEST(NyxExtensionsHex, DigitsAndTheirValues) {
    const Color any;
    EXPECT_EQ(nyxExtensions::GetHex(any, 0), "0");
    EXPECT_EQ(nyxExtensions::GetHex(any, 9), "9");
    EXPECT_EQ(nyxExtensions::GetHex(any, 10), "A");
    EXPECT_EQ(nyxExtensions::GetHex(any, 15), "F");
    EXPECT_EQ(nyxExtensions::GetHex(any, 16), "");
    EXPECT_EQ(nyxExtensions::GetHex(any, -1), "");

    // Zero is a valid digit value, so -1 marks a character that is no hex digit. U+0660 is a digit
    // in Unicode but not an ASCII one, and must be refused.
    struct Case {
        char16_t c;
        int expected;
    } const cases[] = {{u'0', 0}, {u'9', 9}, {u'A', 10}, {u'F', 15}, {u'a', 10}, {u'f', 15},
                       {u'G', -1}, {u'g', -1}, {u'#', -1}, {u' ', -1}, {u'\u0660', -1}};
    for (const auto& c : cases) EXPECT_EQ(nyxExtensions::HexToInt(any, c.c), c.expected) << static_cast<int>(c.c);
}

// Channels are held to 0 to 1, scaled by 255 and rounded, with halves going to the even number:
// 0.5 gives 127.5, then 128, which is 80 in hex. NaN comes out as 00.
TEST(NyxExtensionsHex, ColourToText) {
    struct Case {
        const char* label;
        Color c;
        const char* expected;
    } const cases[] = {
        {"half rounds to even 128", {1, 0.5f, 0, 1}, "FF8000"},
        {"16/255 is 10", {16.0f / 255.0f, 0, 1, 0}, "1000FF"},
        {"2.5 and 3.5 both round to even", {2.5f / 255.0f, 3.5f / 255.0f, 0, 1}, "020400"},
        {"black, alpha ignored", {0, 0, 0, 0.3f}, "000000"},
        {"grey", {0.2f, 0.4f, 0.6f, 1}, "336699"},
        {"outside 0 to 1 held at the ends", {2, -1, kNaN, 1}, "FF0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(nyxExtensions::RGBToHex(c.c), c.expected) << c.label;
}

TEST(NyxExtensionsHex, TextToColour) {
    // Uses 0.3 in all channels, so a value taken from this argument instead of the text would show
    // up in the result.
    const Color any(0.3f, 0.3f, 0.3f, 0.3f);
    const Color orange(1, 128.0f / 255.0f, 0, 1);
    EXPECT_EQ(nyxExtensions::HexToRGB(any, "FF8000"), orange);
    EXPECT_EQ(nyxExtensions::HexToRGB(any, "ff8000"), orange);
    // Digits after the sixth are ignored: alpha stays 1 and does not become AA.
    EXPECT_EQ(nyxExtensions::HexToRGB(any, "FF8000AA"), orange);
    EXPECT_EQ(nyxExtensions::HexToRGB(any, "336699"), Color(0.2f, 0.4f, 0.6f, 1));
    // Dividing a byte by 255 and scaling it back must return the same byte. RGBToHex writes
    // capitals, so the input is raised to upper case before the comparison.
    for (const char* text : {"000000", "FFFFFF", "1A2B3C", "a0b0c0"}) {
        std::string upper(text);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
        EXPECT_EQ(nyxExtensions::RGBToHex(nyxExtensions::HexToRGB(any, text)), upper) << text;
    }

    // Created after the valid texts, so the count covers only the text that is too short, which
    // gives opaque black.
    platform::LogCapture log;
    EXPECT_EQ(nyxExtensions::HexToRGB(any, "FF80"), Color(0, 0, 0, 1));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

TEST(NyxExtensionsSort, NeighbourSwapsKeepEqualDistancesInOrder) {
    // The cast is required because a bare nullptr gives the template no element type to deduce.
    EXPECT_EQ(nyxExtensions::Sort(static_cast<std::vector<Hit>*>(nullptr)), nullptr);
    std::vector<Hit> one{{7, 'a'}};
    EXPECT_EQ(nyxExtensions::Sort(&one), &one);
    EXPECT_EQ(one[0].id, 'a');

    // Two pairs tie, a with c at 3 and b with e at 1. Both must keep their order, which std::sort
    // would not promise.
    std::vector<Hit> hits{{3, 'a'}, {1, 'b'}, {3, 'c'}, {0.5f, 'd'}, {1, 'e'}};
    EXPECT_EQ(nyxExtensions::Sort(&hits), &hits);
    std::string order;
    for (const auto& h : hits) order += h.id;
    EXPECT_EQ(order, "dbeac");
}

// Layer numbers wrap at 32, so 37 and -27 both mean 5, and 32 means 0. Bit 31 is the sign bit,
// which is why a mask holding only that bit is written as the smallest int32_t.
TEST(NyxExtensionsLayers, MaskBits) {
    const int32_t five = 1 << 5;
    struct Case {
        const char* label;
        bool actual, expected;
    } const has[] = {
        {"set bit", nyxExtensions::HasLayer(five, 5), true},
        {"other bit", nyxExtensions::HasLayer(five, 4), false},
        {"layer 37 is 5", nyxExtensions::HasLayer(five, 37), true},
        {"layer -27 is 5", nyxExtensions::HasLayer(five, -27), true},
        {"bit 31", nyxExtensions::HasLayer(std::numeric_limits<int32_t>::min(), 31), true},
    };
    for (const auto& c : has) EXPECT_EQ(c.actual, c.expected) << c.label;

    // GetFirstSetLayer gives 0 for an empty mask and also when bit 0 is set, so a caller that must
    // tell them apart has to test the mask itself.
    struct IntCase {
        const char* label;
        int32_t actual, expected;
    } const ints[] = {
        {"first of empty", nyxExtensions::GetFirstSetLayer(0), 0},
        {"first of bit 0", nyxExtensions::GetFirstSetLayer(1), 0},
        {"first of bits 3 and 6", nyxExtensions::GetFirstSetLayer(0b1001000), 3},
        {"first of bit 31", nyxExtensions::GetFirstSetLayer(std::numeric_limits<int32_t>::min()), 31},
        {"include", nyxExtensions::IncludeLayer(five, 0), five | 1},
        {"include present", nyxExtensions::IncludeLayer(five, 5), five},
        {"include 31", nyxExtensions::IncludeLayer(0, 31), std::numeric_limits<int32_t>::min()},
        {"include 32 is 0", nyxExtensions::IncludeLayer(0, 32), 1},
        {"remove", nyxExtensions::RemoveLayer(five | 1, 5), 1},
        {"remove absent", nyxExtensions::RemoveLayer(1, 5), 1},
        {"toggle on", nyxExtensions::ToggleLayer(1, 5), five | 1},
        {"toggle off", nyxExtensions::ToggleLayer(five | 1, 5), 1},
    };
    for (const auto& c : ints) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// Deep sits three levels down under First, yet is found before Second, a direct child, because a
// branch is searched to its end before the next sibling. The root carries the tag too but is not
// returned.
TEST_F(UtilEngineTest, FirstChildWithTagSearchesDepthFirst) {
    auto make = [&](const char* name, platform::SceneObject* parent, const char* tag) {
        auto* o = engine->CreateObject(name);
        if (parent) o->SetParent(parent);
        if (tag) o->SetTag(tag);
        return o;
    };
    auto* root = make("Root", nullptr, "Slot");
    auto* first = make("First", root, nullptr);
    make("Deep", make("Middle", first, nullptr), "Slot");
    make("Second", root, "Slot");
    auto* hidden = make("Hidden", root, "Other");
    // Inactive objects take part in the search as well.
    hidden->SetActive(false);

    auto* found = nyxExtensions::GetFirstChildWithTag(root->transform(), "Slot");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name(), "Deep");
    auto* inactive = nyxExtensions::GetFirstChildWithTag(root->transform(), "Other");
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->gameObject().name(), "Hidden");
    // Tags are compared with regard to case. The next check shows that the search stays below the
    // given node, since Hidden is a sibling of First.
    EXPECT_EQ(nyxExtensions::GetFirstChildWithTag(root->transform(), "slot"), nullptr);
    EXPECT_EQ(nyxExtensions::GetFirstChildWithTag(first->transform(), "Other"), nullptr);
}

}  // namespace
