/*
 * Builds each block from small templates that carry the shared fields and the access to a service.
 * PrefKeyBlock, PrefGetBlock and PrefSetBlock hold the key, the default and the value for the
 * preference store; DisplayBlock finds the display, and DisplayReading makes a complete Run out of
 * a plain function that reads it. A block then adds a Describe for its menu entry and fields, and
 * a Created where a field is required. Run evaluates the fields and calls the service: display
 * blocks end with Error when there is no display, while store blocks return OK once their call has
 * come back.
 */
#pragma once
// Thin blocks over four engine services a program may use directly: the
// preference store (straight to the device's store, not the profile and slot
// keys of the game, so nothing here is part of a save slot), the screen and
// its supported resolutions, the graphics quality levels and the cursor.

#include <cstdint>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/render/Display.h"
#include "platform/store/PreferenceStore.h"

namespace nyxCirqKit {

// Chooses which side of a listed resolution Screen_resGet_nyxBlock returns.
enum class nyxSizeValues : int32_t { Width = 0, Height = 1 };
enum class nyxVisibleState2 : int32_t { Show = 0, Hide = 1 };

NYX_BLOCK_FAMILY(EngineServiceFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace engineservice {

// Each group is called like a function in Describe. It takes the entry name, the block type, a
// number and the help text, and for blocks that yield a value also the type of that value and a
// label for it.
inline const BlockMenuGroup kPrefStore{"IO", "PrefStore"};
inline const BlockMenuGroup kScreen{"Render", "Screen"};
inline const BlockMenuGroup kQuality{"Render", "GFX Quality"};
inline const BlockMenuGroup kCursor{"Render", "Cursor"};

inline constexpr char kKeyUnset[] = "The Key must be set.";
inline constexpr char kBothUnset[] = "Both fields must be set.";

// `after` is the text shown behind the field; left out, it is empty and nothing follows.
nyxBlockFieldAttribute Label(const char* label, const char* typeHint, const char* help, const char* after = "");
// A Boolean field that reads as false while it is empty.
nyxBlockFieldAttribute FalseWhenEmpty(const char* label);
// A menu entry that the program shows under another name.
nyxBlockAttribute Shown(nyxBlockAttribute menu, const char* showName);

// A block on a key of the store; the key is a text value block.
template <class Holder> class PrefKeyBlock : public Holder {
public:
    using Super = Holder;
    // Required in every block that derives from this one, and itself a block, so the key can be
    // worked out anew at each run.
    String_Value* key = nullptr;
    // Asks only for the key. PrefGetBlock keeps this check, which is what makes its default
    // optional, while PrefSetBlock replaces it with one that also asks for the value.
    void Created() override { RequireFields(*this, key != nullptr, kKeyUnset); }

protected:
    // The store is reached without the engine and comes back as a reference, so there is no
    // missing service to test for as there is with the display.
    static platform::PreferenceStore& Store() { return platform::PreferenceStore::Shared(); }
    // Every call runs the key's block again and hands back a reference to its text, not a copy.
    const std::string& Key() { return key->RunAndReadString(); }
};

// The value under the key, or `def` (or the type's empty value) when absent.
template <class Holder> class PrefGetBlock : public PrefKeyBlock<Holder> {
public:
    using Super = PrefKeyBlock<Holder>;
    // Optional, and of the same type as the result: an Integer getter takes an Integer block as
    // its default.
    Holder* def = nullptr;
};

// Writes `val` under the key.
template <class Value> class PrefSetBlock : public PrefKeyBlock<nyxBlock> {
public:
    using Super = PrefKeyBlock<nyxBlock>;
    // The type parameter describes the field and not the block, which derives from plain nyxBlock
    // and so yields no value of its own.
    Value* val = nullptr;
    // `key` can be written without `this->` because the base, PrefKeyBlock<nyxBlock>, does not
    // depend on the template parameter. In a template whose base depends on Holder the plain name
    // would not be found.
    void Created() override { RequireFields(*this, key && val, kBothUnset); }
};

// A block on the screen, its resolutions, quality levels or cursor: the
// display service of the running engine; none is logged.
platform::Display* DisplayFor(nyxBlock& self);

// The base for everything that touches the display. Holder is a value holder for blocks that yield
// something and nyxBlock for those that only act.
template <class Holder> class DisplayBlock : public Holder {
public:
    using Super = Holder;

protected:
    // Passes the block itself, so that a missing display is logged through the block that asked.
    // The result may be null and must be tested before use.
    platform::Display* Screen() { return DisplayFor(*this); }
};

// A reading of the display into the holder's value.
template <class Holder, auto Read> class DisplayReading : public DisplayBlock<Holder> {
public:
    using Super = DisplayBlock<Holder>;
    // Read is a function fixed at compile time whose result must convert to the type of the
    // holder's value. Without a display the run ends with Error, and `value` keeps the last
    // reading.
    BlockReturn Run(BlockReturn) override {
        platform::Display* d = this->Screen();
        if (!d) return BlockReturn::Error;
        this->value = Read(*d);
        return BlockReturn::OK;
    }
};

// The readings of the display that blocks hand out.
inline int32_t Width(const platform::Display& d) { return d.width(); }
// Like the other readings it takes a const display, so a block built on DisplayReading cannot
// change the screen through it.
inline int32_t Height(const platform::Display& d) { return d.height(); }
inline bool FullScreen(const platform::Display& d) { return d.fullScreen(); }
// The list counts in std::size_t; the cast brings the count to the type that Int_Value holds.
inline int32_t ResolutionCount(const platform::Display& d) { return static_cast<int32_t>(d.resolutions().size()); }
inline int32_t QualityLevel(const platform::Display& d) { return d.qualityLevel(); }
// Confined to the window is not locked.
inline bool CursorLocked(const platform::Display& d) { return d.cursorLock() == platform::CursorLockMode::Locked; }
inline bool CursorVisible(const platform::Display& d) { return d.cursorVisible(); }

}  // namespace engineservice

// ---- preferences ----

NYX_BLOCK(EngineServiceFamily, PrefStore_GetInt_nyxBlock, engineservice::PrefGetBlock<Int_Value>) {
public:
    // Each Field call ties a text name to a member and adds its label. Read in order, the labels
    // and the texts after them form a sentence: Get, the key, from PrefStore, defaulting to, the
    // default, if failed.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Get Int", BlockType::Variable, 10,
                                         "Returns the Integer stored under the key, or the default (0 when not set) "
                                         "when the key does not exist.",
                                         &platform::TypeOf<int32_t>(), "Return - Int"))
            .Field("key", &Self::key, engineservice::Label("Get", "Key Name - String", "The key to read.", "from PrefStore,"))
            .Field("def", &Self::def,
                   engineservice::Label("defaulting to", "Default - Integer", "The value when the key does not exist.",
                                        "if failed"));
    }
    BlockReturn Run(BlockReturn) override {
        const std::string& k = Key();
        // For a key that does not exist, a default block yielding 5 gives 5, and an empty default
        // field gives 0.
        value = Store().GetInt(k, def ? def->RunAndGetInt() : 0);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_GetFloat_nyxBlock, engineservice::PrefGetBlock<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Get Float", BlockType::Variable, 10,
                                         "Returns the Float stored under the key, or the default (0 when not set) "
                                         "when the key does not exist.",
                                         &platform::TypeOf<float>(), "Return - Float"))
            .Field("key", &Self::key, engineservice::Label("Get", "Key Name - String", "The key to read.", "from PrefStore,"))
            .Field("def", &Self::def,
                   engineservice::Label("defaulting to", "Default - Float", "The value when the key does not exist.",
                                        "if failed"));
    }
    BlockReturn Run(BlockReturn) override {
        const std::string& k = Key();
        // An empty default field counts as 0.0f; it is no error, since only the key is required.
        value = Store().GetFloat(k, def ? def->RunAndGetFloat() : 0.0f);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_GetString_nyxBlock, engineservice::PrefGetBlock<String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Get String", BlockType::Variable, 10,
                                         "Returns the String stored under the key, or the default (empty when not "
                                         "set) when the key does not exist.",
                                         &platform::TypeOf<std::string>(), "Return - String"))
            .Field("key", &Self::key, engineservice::Label("Get", "Key Name - String", "The key to read.", "from PrefStore,"))
            .Field("def", &Self::def,
                   engineservice::Label("defaulting to", "Default - String", "The value when the key does not exist.",
                                        "if failed"));
    }
    BlockReturn Run(BlockReturn) override {
        // The key is copied because running the default block next may run other text blocks, and
        // Key() gives only a reference to text held elsewhere.
        const std::string k = Key();
        // The default is an argument of the call, so its block runs before the store is asked,
        // even when the key exists. A default block with side effects has them on every run.
        value = Store().GetString(k, def ? def->RunAndGetString() : std::string());
        return BlockReturn::OK;
    }
};

// Lets a program tell a stored 0 or empty String from a key that is absent, which the getters
// cannot show because they answer both cases with a plain value.
NYX_BLOCK(EngineServiceFamily, PrefStore_HasKey_nyxBlock, engineservice::PrefKeyBlock<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Has Key", BlockType::Condition, 10, "Returns True when the key exists.",
                                         &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("key", &Self::key, engineservice::Label("Has", "Key Name - String", "The key to look for.", "in PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // An absent key is an ordinary answer: `value` becomes false and the run ends with OK.
        value = Store().HasKey(Key());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_SetInt_nyxBlock, engineservice::PrefSetBlock<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Set Int", BlockType::Action, 10, "Stores the Integer under the key."))
            .Field("key", &Self::key, engineservice::Label("Set", "Key Name - String", "The key to write."))
            .Field("val", &Self::val, engineservice::Label("to", "Value - Integer", "The value to store.", "in PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // The key is copied before `val` runs. That block may change the text behind the reference
        // from Key(), and the write has to go to the key that was read first.
        const std::string k = Key();
        // The block does not call Save itself; a program that wants the change on the device at a
        // certain point runs the Save block after it.
        Store().SetInt(k, val->RunAndGetInt());
        return BlockReturn::OK;
    }
};

// Differs from Set Int only in the type of `val` and in the store method. Created comes from
// PrefSetBlock, so both fields are required here too.
NYX_BLOCK(EngineServiceFamily, PrefStore_SetFloat_nyxBlock, engineservice::PrefSetBlock<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Set Float", BlockType::Action, 10, "Stores the Float under the key."))
            .Field("key", &Self::key, engineservice::Label("Set", "Key Name - String", "The key to write."))
            .Field("val", &Self::val, engineservice::Label("to", "Value - Float", "The value to store.", "in PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // Copied for the same reason as in Set Int: the value block runs between reading the key
        // and using it.
        const std::string k = Key();
        Store().SetFloat(k, val->RunAndGetFloat());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_SetString_nyxBlock, engineservice::PrefSetBlock<String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Set String", BlockType::Action, 10, "Stores the String under the key."))
            .Field("key", &Self::key, engineservice::Label("Set", "Key Name - String", "The key to write."))
            .Field("val", &Self::val, engineservice::Label("to", "Value - String", "The value to store.", "in PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        const std::string k = Key();
        // The text of `val` is passed straight to the store, with no other block run in between,
        // so it needs no copy. The key does need one, since `key` and `val` may even be the same
        // block.
        Store().SetString(k, val->RunAndReadString());
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_DeleteKey_nyxBlock, engineservice::PrefKeyBlock<nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kPrefStore("Delete Key", BlockType::Action, 10, "Removes the key and its value."))
            .Field("key", &Self::key,
                   engineservice::Label("Delete", "Key Name - String", "The key to remove.", "from PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // There is no test that the key exists; the request goes to the store as it is, and the
        // run ends with OK either way.
        Store().DeleteKey(Key());
        return BlockReturn::OK;
    }
};

// Has no key field and so derives from nyxBlock directly, which is why Run asks for the shared
// store itself: Store() belongs to PrefKeyBlock.
NYX_BLOCK(EngineServiceFamily, PrefStore_DeleteAll_nyxBlock, nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::Shown(engineservice::kPrefStore("Delete All", BlockType::Action, 10,
                                                              "Removes every key and value of the PrefStore."),
                                    "Delete All PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // Clears the whole shared store and not just the keys this program wrote through the
        // blocks. It runs at once, without asking for confirmation.
        platform::PreferenceStore::Shared().DeleteAll();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, PrefStore_Save_nyxBlock, nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::Shown(engineservice::kPrefStore("Save", BlockType::Action, 10,
                                                              "Writes the changes of the PrefStore to the device."),
                                    "Save PrefStore"));
    }
    BlockReturn Run(BlockReturn) override {
        // A store that cannot reach the disk has said so; the changes stay for the next save.
        platform::PreferenceStore::Shared().Save();
        // OK means that the save was asked for, not that it reached the disk.
        return BlockReturn::OK;
    }
};

// ---- screen ----

NYX_BLOCK(EngineServiceFamily, Screen_width_nyxBlock,
          engineservice::DisplayReading<Int_Value, &engineservice::Width>) {
public:
    // Describe is all this block has to add: Run comes from DisplayReading with Width as its
    // reading, and with no field to fill there is nothing for Created to check.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Screen Width", BlockType::Variable, 30,
                                      "Returns the current width of the screen in pixels.",
                                      &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

// Width and height are separate blocks, each asking the display anew, so a program that runs both
// gets two readings taken at different moments.
NYX_BLOCK(EngineServiceFamily, Screen_height_nyxBlock,
          engineservice::DisplayReading<Int_Value, &engineservice::Height>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Screen Height", BlockType::Variable, 30,
                                      "Returns the current height of the screen in pixels.",
                                      &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

// Readings with a Boolean holder are listed as conditions, those with an Integer holder as
// variables.
NYX_BLOCK(EngineServiceFamily, Screen_isFullscreen_nyxBlock,
          engineservice::DisplayReading<Bool_Value, &engineservice::FullScreen>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("is Fullscreen", BlockType::Condition, 30,
                                      "Returns True when the screen is in full-screen mode.", &platform::TypeOf<bool>(),
                                      "Return - Boolean"));
    }
};

NYX_BLOCK(EngineServiceFamily, Screen_setFullscreen_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    Bool_Value* fullscreen = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Set Mode", BlockType::Action, 30,
                                      "Switches full-screen mode on or off; off when the field is not set."))
            .Field("fullscreen", &Self::fullscreen, engineservice::FalseWhenEmpty("Set Fullscreen"));
    }
    BlockReturn Run(BlockReturn) override {
        platform::Display* screen = Screen();
        if (!screen) return BlockReturn::Error;
        // The pointer is tested first, so an empty field is not run and counts as false. The block
        // with nothing filled in therefore switches full-screen mode off.
        screen->SetFullScreen(fullscreen && fullscreen->RunAndGetBool());
        return BlockReturn::OK;
    }
};

// The indexes that Resolutions Get accepts run from 0 to one less than this count: a count of 3
// allows 0, 1 and 2.
NYX_BLOCK(EngineServiceFamily, Screen_resCount_nyxBlock,
          engineservice::DisplayReading<Int_Value, &engineservice::ResolutionCount>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Resolutions Count", BlockType::Variable, 30,
                                      "Returns the number of resolutions the screen supports.",
                                      &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

NYX_BLOCK(EngineServiceFamily, Screen_resGet_nyxBlock, engineservice::DisplayBlock<Int_Value>) {
public:
    // For a listed resolution of 1920 x 1080, Width gives 1920 and Height gives 1080. A block left
    // as it was created gives the width.
    nyxSizeValues get = nyxSizeValues::Width;
    Int_Value* resIdx = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Resolutions Get", BlockType::Variable, 30,
                                      "Returns the width or the height of a supported resolution, by its index "
                                      "from 0.",
                                      &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("get", &Self::get, engineservice::Label("Get", "Width or Height", "What to return."))
            .Field("resIdx", &Self::resIdx,
                   engineservice::Label("of Resolution", "Index - Integer", "The index of the resolution."));
    }
    // Only the presence of the field can be checked here. Whether its number fits is decided in
    // Run, once the field has been evaluated and the list is at hand.
    void Created() override { RequireFields(*this, resIdx != nullptr, "The Index should be set."); }
    BlockReturn Run(BlockReturn) override;
};

// Error is a possible outcome even with a working display: a window whose size is not among the
// supported resolutions has no index. `value` then keeps what it held before.
NYX_BLOCK(EngineServiceFamily, Screen_CurrResIdx_nyxBlock, engineservice::DisplayBlock<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kScreen("Current Resolution Index", BlockType::Variable, 30,
                                      "Returns the index of the current screen size in the supported resolutions.",
                                      &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(EngineServiceFamily, Screen_resSet_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    Int_Value* w = nullptr;
    Int_Value* h = nullptr;
    // Left out of the check in Created, so the block is complete with just a width and a height.
    Bool_Value* fullscreen = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::Shown(engineservice::kScreen("Set Resolution", BlockType::Action, 30,
                                                           "Sets the screen to the width and height, in full-screen "
                                                           "mode when asked."),
                                    "Set Resolution to"))
            .Field("w", &Self::w, engineservice::Label("Width", "Width - Integer", "The width in pixels.", "x"))
            .Field("h", &Self::h, engineservice::Label("Height", "Height - Integer", "The height in pixels.", ":"))
            .Field("fullscreen", &Self::fullscreen, engineservice::FalseWhenEmpty("Fullscreen"));
    }
    void Created() override { RequireFields(*this, w && h, "The Width and Height must be specified."); }
    BlockReturn Run(BlockReturn) override {
        platform::Display* screen = Screen();
        if (!screen) return BlockReturn::Error;
        // Width and height are taken in statements of their own, which fixes the order in which
        // their blocks run. As arguments of one call they could run in either order. The
        // fullscreen field runs after both.
        const int32_t width = w->RunAndGetInt();
        const int32_t height = h->RunAndGetInt();
        // The display refuses a size that is no screen size, and says so.
        screen->SetResolution(width, height, fullscreen && fullscreen->RunAndGetBool());
        // Also reached when the display refuses the size. A program that must know the outcome can
        // read the width and height back with the blocks above.
        return BlockReturn::OK;
    }
};

// Takes an index in place of a free size, so the size it sets always comes from the list of
// supported resolutions.
NYX_BLOCK(EngineServiceFamily, Screen_resSet2_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    Int_Value* idx = nullptr;
    Bool_Value* fullscreen = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        // Both ways of setting the resolution are shown as "Set Resolution to"; the entry name
        // with "(index)" is what tells them apart in the menu.
        d.Menu(engineservice::Shown(engineservice::kScreen("Set Resolution (index)", BlockType::Action, 30,
                                                           "Sets the screen to a supported resolution, by its index "
                                                           "from 0, in full-screen mode when asked."),
                                    "Set Resolution to"))
            .Field("idx", &Self::idx, engineservice::Label("#", "Index - Integer", "The index of the resolution."))
            .Field("fullscreen", &Self::fullscreen, engineservice::FalseWhenEmpty("Fullscreen"));
    }
    void Created() override { RequireFields(*this, idx != nullptr, "The Index must be specified."); }
    // An index outside the list changes nothing: the run logs the allowed range and ends with
    // Error before the display is touched or the fullscreen field is run.
    BlockReturn Run(BlockReturn) override;
};

// ---- quality ----

NYX_BLOCK(EngineServiceFamily, CurrentGFXQuality_nyxBlock,
          engineservice::DisplayReading<Int_Value, &engineservice::QualityLevel>) {
public:
    // The result counts from 0 in the list of quality names, so it can be fed straight into the
    // level field of GFXQualityName_nyxBlock.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kQuality("Current Quality Level", BlockType::Variable, 40,
                                       "Returns the index of the current graphics quality level.",
                                       &platform::TypeOf<int32_t>(), "Return - Integer"));
    }
};

NYX_BLOCK(EngineServiceFamily, GFXQualityName_nyxBlock, engineservice::DisplayBlock<String_Value>) {
public:
    Int_Value* level = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::Shown(engineservice::kQuality("Quality Level Name", BlockType::Variable, 40,
                                                            "Returns the name of the graphics quality level.",
                                                            &platform::TypeOf<std::string>(), "Return - String"),
                                    "Name of"))
            .Field("level", &Self::level,
                   engineservice::Label("Quality Level", "Level - Integer", "The index of the quality level."));
    }
    void Created() override { RequireFields(*this, level != nullptr, "The quality level must be specified"); }
    // An index outside the list of names ends with Error, and `value` keeps the name from the last
    // successful run.
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(EngineServiceFamily, ChangeGFXQuality_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    // Run tests only for Decrease, so any other setting raises the level.
    enum class Do : int32_t { Increase = 0, Decrease = 1 };
    Do mode = Do::Increase;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kQuality("Change Quality", BlockType::Action, 40,
                                       "Raises or lowers the graphics quality by one level."))
            .Field("mode", &Self::mode,
                   engineservice::Label("Do", "Increase or Decrease", "Which way to change.", "GFX Quality"));
    }
    // Reads the present level from the display at each run and keeps no count of its own, so a
    // level changed elsewhere is the one it steps from.
    BlockReturn Run(BlockReturn) override;
};

// ---- cursor ----

NYX_BLOCK(EngineServiceFamily, Cursor_Lock_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    enum class Do : int32_t { Lock = 0, Unlock = 1 };
    Do mode = Do::Lock;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kCursor("Lock or Unlock", BlockType::Action, 31, "Locks or unlocks the cursor."))
            .Field("mode", &Self::mode, engineservice::Label("Do", "Lock or Unlock", "Which to do.", "Cursor"));
    }
    BlockReturn Run(BlockReturn) override {
        platform::Display* screen = Screen();
        if (!screen) return BlockReturn::Error;
        // Unlock sets the mode to None, so it also frees a cursor that was confined to the window.
        // This block has no setting that confines one.
        screen->SetCursorLock(mode == Do::Lock ? platform::CursorLockMode::Locked : platform::CursorLockMode::None);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(EngineServiceFamily, Cursor_Show_nyxBlock, engineservice::DisplayBlock<nyxBlock>) {
public:
    nyxVisibleState2 mode = nyxVisibleState2::Show;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kCursor("Show or Hide", BlockType::Action, 31, "Shows or hides the cursor."))
            .Field("mode", &Self::mode, engineservice::Label("Do", "Show or Hide", "Which to do.", "Cursor"));
    }
    BlockReturn Run(BlockReturn) override {
        platform::Display* screen = Screen();
        if (!screen) return BlockReturn::Error;
        // Only visibility is set here; the block makes no call that locks or unlocks, so a program
        // that wants both runs both cursor blocks.
        screen->SetCursorVisible(mode == nyxVisibleState2::Show);
        return BlockReturn::OK;
    }
};

// False covers a cursor confined to the window as well as a free one, so it does not prove that
// the cursor can leave the window.
NYX_BLOCK(EngineServiceFamily, Cursor_isLocked_nyxBlock,
          engineservice::DisplayReading<Bool_Value, &engineservice::CursorLocked>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kCursor("Cursor is Locked", BlockType::Condition, 31,
                                      "Returns True when the cursor is locked.", &platform::TypeOf<bool>(),
                                      "Return - Boolean"));
    }
};

// When the display is missing, `value` still holds the earlier reading, so false means a hidden
// cursor only if the run ended with OK.
NYX_BLOCK(EngineServiceFamily, Cursor_isVisible_nyxBlock,
          engineservice::DisplayReading<Bool_Value, &engineservice::CursorVisible>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(engineservice::kCursor("Cursor is Visible", BlockType::Condition, 31,
                                      "Returns True when the cursor is visible.", &platform::TypeOf<bool>(),
                                      "Return - Boolean"));
    }
};

// Registers the enums of this header together with the blocks, since the `get` and `mode` fields
// are of those types.
void registerEngineServiceBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
