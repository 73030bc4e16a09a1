// Rows of the block case table for the preference, screen, quality and
// cursor blocks, each on the engine service of its own fixture.
#include <unistd.h>

#include <filesystem>

#include "blocks/EngineServiceBlocks.h"
#include "platform/core/Engine.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

namespace fs = std::filesystem;
using platform::Display;
using platform::PreferenceStore;

// The preference store of the rows lives in a folder of its own, emptied
// before each row and removed when the tests end.
struct PrefDir {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path path = fs::temp_directory_path() / ("nyx-pref-blocks-" + std::to_string(::getpid()));
    // Runs during static destruction, where an exception would end the process, so the removal
    // reports through an error_code that is then ignored.
    ~PrefDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
const fs::path& PrefPath() {
    // A function-local static is built on the first call and destroyed at normal exit. Every row
    // therefore sees one path, and the folder is removed once, after the tests.
    static PrefDir dir;
    return dir.path;
}

// The store is one object for the whole process, unlike the engine services, which belong to a
// fixture. That is why rows that touch it open it with Store and close it again in their check.
PreferenceStore& Prefs() { return PreferenceStore::Shared(); }

// Opens an empty store for the row, with the keys given.
auto Store(std::vector<std::pair<std::string, Variant>> keys = {}) {
    // The keys are copied into the closure because the row runs long after the call to Store has
    // returned its set-up.
    return [keys](BlockFixture&, nyxBlock&) {
        std::error_code ec;
        // Emptying comes before the store is pointed at the folder, so nothing written by an
        // earlier row, such as SaveReachesTheDevice, can be read back here. A folder that does not
        // exist yet is no error for remove_all.
        fs::remove_all(PrefPath(), ec);
        // This overload throws on failure, so a row that cannot get its folder fails at once
        // instead of running against a missing one.
        fs::create_directories(PrefPath());
        PreferenceStore::SetDataDirectory(PrefPath().string());
        for (const auto& [key, value] : keys) {
            // The type held by the Variant selects the setter, and at most one of the three tests
            // matches. A key given with another type, such as a bool, would be skipped without a
            // message, so rows must spell out int32_t, float or std::string.
            if (const auto* i = value.Get<int32_t>()) Prefs().SetInt(key, *i);
            if (const auto* f = value.Get<float>()) Prefs().SetFloat(key, *f);
            if (const auto* s = value.Get<std::string>()) Prefs().SetString(key, *s);
        }
    };
}
// Checks the store, then closes it unsaved.
auto Stored(std::function<void()> check) {
    return [check](BlockFixture&, nyxBlock&) {
        // The check needs the store still open on the row's folder, so it has to run before the
        // directory is changed.
        check();
        PreferenceStore::SetDataDirectory("");
    };
}
// For rows whose result is already covered by the expected value and that need nothing from the
// store but to have it closed. It must be defined above the table that uses it.
auto CloseStore = Stored([] {});

// The display of the engine: 1280 x 720 of 1280 x 720, 1600 x 900 and
// 1920 x 1080, quality "High" of "Low", "Medium", "High".
auto Screen(std::function<void(Display&)> setUp = nullptr) {
    // setUp is held by value for the same reason as the keys in Store: the closure outlives the
    // call.
    return [setUp](BlockFixture& f, nyxBlock&) {
        // The service is added to the engine of the row's own fixture, so a mode, quality level or
        // cursor state changed by one row does not carry over to the next.
        Display& d = f.TheEngine().AddService<Display>(f.TheEngine());
        // A plain Screen() leaves setUp empty, and calling an empty std::function would throw
        // std::bad_function_call.
        if (setUp) setUp(d);
    };
}
// The service pointer is dereferenced without a test, so this may be used only in rows whose
// set-up is Screen().
Display& TheDisplay(BlockFixture& f) { return *f.TheEngine().GetService<Display>(); }
auto Shows(std::function<void(Display&)> check) {
    // The display is looked up when the check runs, after the block has acted, so the check sees
    // the state the block left behind.
    return [check](BlockFixture& f, nyxBlock&) { check(TheDisplay(f)); };
}

// Rows that leave out a required field have no Store() or Screen(), so the field message has to
// come before any complaint about a missing service. Index rows probe the edges of the three
// resolutions: 2 is the last valid index, while 3 and -1 fail. In Screen_resGet, `get` 1 reads the
// height, so index 1 gives 900; left unset it reads the width, so index 2 gives 1920. Quality
// starts at 2: mode 1 lowers it to 1, and an unset mode raises it but stops at 2.
NYX_BLOCK_CASES(EngineServices, {
    // Preferences.
    {"GetIntOfAbsentKey", "nyxCirqKit.PrefStore_GetInt_nyxBlock", {{"key", "k"}}, BlockReturn::OK, int32_t{0}, {},
     Store(), CloseStore},
    {"GetIntOfAbsentKeyGivesTheDefault", "nyxCirqKit.PrefStore_GetInt_nyxBlock", {{"key", "k"}, {"def", int32_t{4}}},
     BlockReturn::OK, int32_t{4}, {}, Store(), CloseStore},
    {"GetInt", "nyxCirqKit.PrefStore_GetInt_nyxBlock", {{"key", "k"}, {"def", int32_t{4}}}, BlockReturn::OK,
     int32_t{9}, {}, Store({{"k", int32_t{9}}}), CloseStore},
    {"GetIntWithoutKey", "nyxCirqKit.PrefStore_GetInt_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The Key must be set.")},
    {"GetFloat", "nyxCirqKit.PrefStore_GetFloat_nyxBlock", {{"key", "k"}}, BlockReturn::OK, 2.5f, {},
     Store({{"k", 2.5f}}), CloseStore},
    {"GetFloatOfAbsentKeyGivesTheDefault", "nyxCirqKit.PrefStore_GetFloat_nyxBlock", {{"key", "k"}, {"def", 0.5f}},
     BlockReturn::OK, 0.5f, {}, Store(), CloseStore},
    {"GetStringOfAbsentKey", "nyxCirqKit.PrefStore_GetString_nyxBlock", {{"key", "k"}}, BlockReturn::OK,
     std::string(), {}, Store(), CloseStore},
    {"GetString", "nyxCirqKit.PrefStore_GetString_nyxBlock", {{"key", "k"}, {"def", "d"}}, BlockReturn::OK,
     std::string("kept"), {}, Store({{"k", std::string("kept")}}), CloseStore},
    {"HasKey", "nyxCirqKit.PrefStore_HasKey_nyxBlock", {{"key", "k"}}, BlockReturn::OK, true, {},
     Store({{"k", int32_t{1}}}), CloseStore},
    {"HasNoKey", "nyxCirqKit.PrefStore_HasKey_nyxBlock", {{"key", "k"}}, BlockReturn::OK, false, {}, Store(),
     CloseStore},
    {"SetInt", "nyxCirqKit.PrefStore_SetInt_nyxBlock", {{"key", "k"}, {"val", int32_t{3}}}, BlockReturn::OK, {}, {},
     Store(), Stored([] { EXPECT_EQ(Prefs().GetInt("k"), 3); })},
    {"SetIntWithoutValue", "nyxCirqKit.PrefStore_SetInt_nyxBlock", {{"key", "k"}}, BlockReturn::Error, {},
     Logged::Error("Both fields must be set.")},
    {"SetFloat", "nyxCirqKit.PrefStore_SetFloat_nyxBlock", {{"key", "k"}, {"val", 1.25f}}, BlockReturn::OK, {}, {},
     Store(), Stored([] { EXPECT_EQ(Prefs().GetFloat("k"), 1.25f); })},
    {"SetString", "nyxCirqKit.PrefStore_SetString_nyxBlock", {{"key", "k"}, {"val", "v"}}, BlockReturn::OK, {}, {},
     Store(), Stored([] { EXPECT_EQ(Prefs().GetString("k"), "v"); })},
    {"SetStringWithoutKey", "nyxCirqKit.PrefStore_SetString_nyxBlock", {{"val", "v"}}, BlockReturn::Error, {},
     Logged::Error("Both fields must be set.")},
    {"DeleteKey", "nyxCirqKit.PrefStore_DeleteKey_nyxBlock", {{"key", "k"}}, BlockReturn::OK, {}, {},
     Store({{"k", int32_t{1}}, {"j", int32_t{2}}}), Stored([] {
         // Two keys are stored so that the row can tell deleting one key from emptying the store:
         // k must go and j must stay.
         EXPECT_FALSE(Prefs().HasKey("k"));
         EXPECT_TRUE(Prefs().HasKey("j"));
     })},
    {"DeleteKeyWithoutKey", "nyxCirqKit.PrefStore_DeleteKey_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The Key must be set.")},
    {"DeleteAllEmptiesTheWholeStore", "nyxCirqKit.PrefStore_DeleteAll_nyxBlock", {}, BlockReturn::OK, {}, {},
     Store({{"k", int32_t{1}}, {"0.1.slot", std::string("x")}}), Stored([] { EXPECT_EQ(Prefs().Count(), 0u); })},
    {"SaveReachesTheDevice", "nyxCirqKit.PrefStore_Save_nyxBlock", {}, BlockReturn::OK, {}, {},
     Store({{"k", int32_t{6}}}), [](BlockFixture&, nyxBlock&) {
         // The set-up put k into the open store, and the block under test is what saves it.
         // Opening the directory again before reading means the 6 has to come from the saved file
         // and not from memory.
         PreferenceStore::SetDataDirectory(PrefPath().string());  // reopened as after a restart
         EXPECT_EQ(Prefs().GetInt("k"), 6);
         // This row has its own check instead of Stored, so it must close the store itself;
         // otherwise the shared store would stay on this folder for whatever runs next.
         PreferenceStore::SetDataDirectory("");
     }},

    // Screen.
    {"ScreenWidth", "nyxCirqKit.Screen_width_nyxBlock", {}, BlockReturn::OK, int32_t{1280}, {}, Screen()},
    {"ScreenHeight", "nyxCirqKit.Screen_height_nyxBlock", {}, BlockReturn::OK, int32_t{720}, {}, Screen()},
    {"ScreenWithoutDisplay", "nyxCirqKit.Screen_width_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("There is no display service.")},
    {"IsFullscreen", "nyxCirqKit.Screen_isFullscreen_nyxBlock", {}, BlockReturn::OK, true, {},
     Screen([](Display& d) { d.SetFullScreen(true); })},
    {"SetModeOn", "nyxCirqKit.Screen_setFullscreen_nyxBlock", {{"fullscreen", true}}, BlockReturn::OK, {}, {},
     Screen(), Shows([](Display& d) { EXPECT_TRUE(d.fullScreen()); })},
    {"SetModeUnsetIsOff", "nyxCirqKit.Screen_setFullscreen_nyxBlock", {}, BlockReturn::OK, {}, {},
     Screen([](Display& d) { d.SetFullScreen(true); }), Shows([](Display& d) { EXPECT_FALSE(d.fullScreen()); })},
    {"ResolutionsCount", "nyxCirqKit.Screen_resCount_nyxBlock", {}, BlockReturn::OK, int32_t{3}, {}, Screen()},
    {"ResolutionHeight", "nyxCirqKit.Screen_resGet_nyxBlock", {{"get", int32_t{1}}, {"resIdx", int32_t{1}}},
     BlockReturn::OK, int32_t{900}, {}, Screen()},
    {"ResolutionWidth", "nyxCirqKit.Screen_resGet_nyxBlock", {{"resIdx", int32_t{2}}}, BlockReturn::OK,
     int32_t{1920}, {}, Screen()},
    {"ResolutionAtTheCount", "nyxCirqKit.Screen_resGet_nyxBlock", {{"resIdx", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error("The index [3] is invalid. There are only [3] resolutions in the list."), Screen()},
    {"ResolutionWithoutIndex", "nyxCirqKit.Screen_resGet_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The Index should be set.")},
    {"CurrentResolutionIndex", "nyxCirqKit.Screen_CurrResIdx_nyxBlock", {}, BlockReturn::OK, int32_t{1}, {},
     Screen([](Display& d) { d.SetResolution(1600, 900, false); })},
    {"CurrentResolutionNotListed", "nyxCirqKit.Screen_CurrResIdx_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The current resolution could not be found in the list of supported resolutions."),
     Screen([](Display& d) { d.SetResolution(1000, 700, false); })},
    {"SetResolution", "nyxCirqKit.Screen_resSet_nyxBlock",
     {{"w", int32_t{1600}}, {"h", int32_t{900}}, {"fullscreen", true}}, BlockReturn::OK, {}, {}, Screen(),
     Shows([](Display& d) {
         // All three properties are compared because the block sets them in one call; the display
         // starts at 1280 x 720, so both sizes must really have changed.
         EXPECT_EQ(d.width(), 1600);
         EXPECT_EQ(d.height(), 900);
         EXPECT_TRUE(d.fullScreen());
     })},
    {"SetResolutionWithoutHeight", "nyxCirqKit.Screen_resSet_nyxBlock", {{"w", int32_t{1600}}}, BlockReturn::Error,
     {}, Logged::Error("The Width and Height must be specified.")},
    {"SetResolutionByIndex", "nyxCirqKit.Screen_resSet2_nyxBlock", {{"idx", int32_t{2}}}, BlockReturn::OK, {}, {},
     Screen([](Display& d) { d.SetFullScreen(true); }), Shows([](Display& d) {
         EXPECT_EQ(d.width(), 1920);
         EXPECT_EQ(d.height(), 1080);
         // The set-up turned full screen on and the row leaves the block's full-screen field
         // unset, so false here shows that an unset field switches it off and does not keep the
         // current mode.
         EXPECT_FALSE(d.fullScreen());
     })},
    {"SetResolutionByIndexAtTheCount", "nyxCirqKit.Screen_resSet2_nyxBlock", {{"idx", int32_t{3}}},
     BlockReturn::Error, {}, Logged::Error("The index [3] is invalid. It should be from 0 to 2"), Screen()},
    {"SetResolutionByNegativeIndex", "nyxCirqKit.Screen_resSet2_nyxBlock", {{"idx", int32_t{-1}}},
     BlockReturn::Error, {}, Logged::Error("The index [-1] is invalid. It should be from 0 to 2"), Screen()},
    {"SetResolutionWithoutIndex", "nyxCirqKit.Screen_resSet2_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The Index must be specified.")},

    // Quality.
    {"CurrentQuality", "nyxCirqKit.CurrentGFXQuality_nyxBlock", {}, BlockReturn::OK, int32_t{2}, {}, Screen()},
    {"QualityName", "nyxCirqKit.GFXQualityName_nyxBlock", {{"level", int32_t{0}}}, BlockReturn::OK,
     std::string("Low"), {}, Screen()},
    {"QualityNameOutOfRange", "nyxCirqKit.GFXQualityName_nyxBlock", {{"level", int32_t{5}}}, BlockReturn::Error, {},
     Logged::Error("The quality level is not in range of the defined quality levels [5]"), Screen()},
    {"QualityNameWithoutLevel", "nyxCirqKit.GFXQualityName_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The quality level must be specified")},
    {"QualityDown", "nyxCirqKit.ChangeGFXQuality_nyxBlock", {{"mode", int32_t{1}}}, BlockReturn::OK, {}, {}, Screen(),
     Shows([](Display& d) { EXPECT_EQ(d.qualityLevel(), 1); })},
    {"QualityUpAtTheTopStays", "nyxCirqKit.ChangeGFXQuality_nyxBlock", {}, BlockReturn::OK, {}, {}, Screen(),
     Shows([](Display& d) { EXPECT_EQ(d.qualityLevel(), 2); })},
    {"QualityUp", "nyxCirqKit.ChangeGFXQuality_nyxBlock", {}, BlockReturn::OK, {}, {},
     Screen([](Display& d) { d.SetQualityLevel(0); }), Shows([](Display& d) { EXPECT_EQ(d.qualityLevel(), 1); })},

    // Cursor.
    {"LockCursor", "nyxCirqKit.Cursor_Lock_nyxBlock", {}, BlockReturn::OK, {}, {}, Screen(),
     Shows([](Display& d) { EXPECT_EQ(d.cursorLock(), platform::CursorLockMode::Locked); })},
    {"UnlockCursor", "nyxCirqKit.Cursor_Lock_nyxBlock", {{"mode", int32_t{1}}}, BlockReturn::OK, {}, {},
     Screen([](Display& d) { d.SetCursorLock(platform::CursorLockMode::Locked); }),
     Shows([](Display& d) { EXPECT_EQ(d.cursorLock(), platform::CursorLockMode::None); })},
    {"HideCursor", "nyxCirqKit.Cursor_Show_nyxBlock", {{"mode", int32_t{1}}}, BlockReturn::OK, {}, {}, Screen(),
     Shows([](Display& d) { EXPECT_FALSE(d.cursorVisible()); })},
    {"ShowCursor", "nyxCirqKit.Cursor_Show_nyxBlock", {}, BlockReturn::OK, {}, {},
     Screen([](Display& d) { d.SetCursorVisible(false); }), Shows([](Display& d) { EXPECT_TRUE(d.cursorVisible()); })},
    {"CursorIsLocked", "nyxCirqKit.Cursor_isLocked_nyxBlock", {}, BlockReturn::OK, true, {},
     Screen([](Display& d) { d.SetCursorLock(platform::CursorLockMode::Locked); })},
    {"ConfinedCursorIsNotLocked", "nyxCirqKit.Cursor_isLocked_nyxBlock", {}, BlockReturn::OK, false, {},
     Screen([](Display& d) { d.SetCursorLock(platform::CursorLockMode::Confined); })},
    {"CursorIsVisible", "nyxCirqKit.Cursor_isVisible_nyxBlock", {}, BlockReturn::OK, true, {}, Screen()},
});

}  // namespace
}  // namespace blocktest
