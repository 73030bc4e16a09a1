#pragma once
// What the screen blocks share: reaching the screen manager, the screen
// name field, and the bases of the blocks that act on a custom screen or on
// one element of it. A base finds its screen and element by name on the
// first run that needs them and keeps them, so later runs look nothing up.

#include <cstdint>
#include <memory>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/GameBlockSetup.h"
#include "services/ImmUIElement.h"

namespace nyxGame {

// The block vocabulary the screen blocks are written in.
using nyxCirqKit::BlockDescription;
using nyxCirqKit::BlockMenuGroup;
using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

// The block field that names a screen.
class ScreenDefNameTextData : public platform::Reflected {
    NYX_CLASS(ScreenDefNameTextData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? "-invalid-" : name; }
    std::shared_ptr<ScreenDefNameTextData> Copy() const {
        auto c = std::make_shared<ScreenDefNameTextData>();
        c->name = name;
        return c;
    }
};

enum class nyxEnabledState : int32_t { Enabled = 0, Disabled = 1 };
enum class nyxVisibleState : int32_t { Visible = 0, Hidden = 1 };

using ScreenName = std::shared_ptr<ScreenDefNameTextData>;

namespace screenblocks {

using nyxCirqKit::nyxBlock;

inline constexpr const char* kNotReady = "The screen system is not yet ready. You are making calls too early.";

// Makes sure the global object will exist (its screen manager comes with it).
void EnsureGlobal();
// The screen manager of the global object; none before the global object
// and its manager exist.
GUIManager* Manager();
// The manager once its screens are added; none before.
GUIManager* ReadyManager();
// The ready manager; none after the not-ready warning, with `ret` OK.
GUIManager* ReadyManagerOrWarn(nyxBlock& b, BlockReturn& ret);

const std::string& NameOf(const ScreenName& s);
// The screen name, then the element name; false at the first that is missing.
bool CheckNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName);
// Both names, each reported; false when either is missing.
bool CheckBothNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName);
// The named custom screen; none after the not-found error, with `ret` Error.
std::shared_ptr<GUIScreen> FindScreen(nyxBlock& b, const GUIManager& m, const ScreenName& screen, BlockReturn& ret);
// The named element of the screen; none after the not-found error, with `ret` Error.
std::shared_ptr<ImmUIElement> FindElement(nyxBlock& b, GUIScreen& s, const std::string& eleName, BlockReturn& ret);
// The wrong-kind error, with `ret` Error.
void WrongKind(nyxBlock& b, const char* message, BlockReturn& ret);

}  // namespace screenblocks

// The labels of the screen-name and element-name fields.
nyxCirqKit::nyxBlockFieldAttribute ScreenNameLabel(const char* name);
nyxCirqKit::nyxBlockFieldAttribute ElementNameLabel(const char* name);

// A block acting on a custom screen named by its `screen` field (stored
// under the name its Describe gives).
template <class Base> class ScreenBlock : public Base {
public:
    using Super = Base;  // the run-time type's base
    ScreenName screen = std::make_shared<ScreenDefNameTextData>();

protected:
    // Creation of a block that needs the screen named: the global object will
    // exist, an error does not stop the program, a missing name is reported.
    void CreatedNamingScreen() {
        screenblocks::EnsureGlobal();
        this->stopAllOnError = false;
        if (screenblocks::NameOf(screen).empty()) this->Log(platform::LogType::Error, "Screen Name must be set.");
    }
    // The screen, kept after the first find; none with `ret` set: OK after
    // the not-ready warning, Error after the not-found error.
    std::shared_ptr<GUIScreen> TargetScreen(BlockReturn& ret) {
        GUIManager* m = screenblocks::ReadyManagerOrWarn(*this, ret);
        if (!m) return nullptr;
        if (auto s = screen_.lock()) return s;
        auto s = screenblocks::FindScreen(*this, *m, screen, ret);
        screen_ = s;
        return s;
    }

private:
    std::weak_ptr<GUIScreen> screen_;
};

// A block acting on the element `eleName` of the custom screen `screen`, of
// class Element; the element is kept after the first find.
template <class Base, class Element = ImmUIElement> class ScreenElementBlock : public ScreenBlock<Base> {
public:
    using Super = ScreenBlock<Base>;
    std::string eleName;

protected:
    // None with `ret` set: OK after the not-ready warning, Error after a
    // not-found error or `wrongKind` (an element of another class).
    std::shared_ptr<Element> TargetElement(BlockReturn& ret, const char* wrongKind = nullptr) {
        GUIManager* m = screenblocks::ReadyManagerOrWarn(*this, ret);
        if (!m) return nullptr;
        if (auto e = element_.lock()) return e;
        auto s = screenblocks::FindScreen(*this, *m, this->screen, ret);
        if (!s) return nullptr;
        return KeptElementOn(*s, ret, wrongKind);
    }
    // The element on a screen already found: the kept one, else found on it.
    std::shared_ptr<Element> KeptElementOn(GUIScreen& s, BlockReturn& ret, const char* wrongKind = nullptr) {
        if (auto e = element_.lock()) return e;
        auto e = screenblocks::FindElement(*this, s, eleName, ret);
        if (!e) return nullptr;
        auto t = std::dynamic_pointer_cast<Element>(e);
        if (!t) {
            screenblocks::WrongKind(*this, wrongKind, ret);
            return nullptr;
        }
        element_ = t;
        return t;
    }
    bool NamesSet() { return screenblocks::CheckNames(*this, this->screen, eleName); }
    // Creation of a block that changes the element from its value field
    // `value`: an error does not stop the program; the names, then the value
    // field (when `missing` is given), are reported when unset.
    template <class Field> void CreatedChanging(const Field* value, const char* missing = nullptr) {
        screenblocks::EnsureGlobal();
        this->stopAllOnError = false;
        if (!NamesSet()) return;
        if (missing && !value) this->Log(platform::LogType::Error, missing);
    }

private:
    std::weak_ptr<Element> element_;
};

// A value block whose value is the `member` of the element `eleName` of the
// custom screen `screen`, an element of class Element (the getter half of an
// element's property); another class is the `wrongKind` error.
template <class Holder, class Element, auto member, const char* wrongKind>
class ElementReading : public ScreenElementBlock<Holder, Element> {
public:
    using Super = ScreenElementBlock<Holder, Element>;

    void Created() override {
        SetupGameBlock(*this);
        this->NamesSet();
    }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        auto e = this->TargetElement(ret, wrongKind);
        if (!e) return ret;
        this->value = (*e).*member;
        return BlockReturn::OK;
    }
};

// Sets a flag of the element `ele` of the custom screen `screen` from the
// `state` field: the flag is on exactly for the `on` state. The element is
// found by name on every run (the screen is kept).
template <class State, State on, bool ImmUIElement::*flag>
class ElementFlagBlock : public ScreenBlock<nyxCirqKit::nyxBlock> {
public:
    using Super = ScreenBlock<nyxCirqKit::nyxBlock>;
    std::string ele;
    State state = on;

    void Created() override {
        screenblocks::EnsureGlobal();
        screenblocks::CheckBothNames(*this, screen, ele);
    }
    BlockReturn Run(BlockReturn) override {
        BlockReturn ret = BlockReturn::OK;
        auto s = TargetScreen(ret);
        if (!s) return ret;
        // A name that matches nothing fails like the other element blocks.
        auto e = screenblocks::FindElement(*this, *s, ele, ret);
        if (!e) return ret;
        (*e).*flag = state == on;
        return BlockReturn::OK;
    }
};

}  // namespace nyxGame
