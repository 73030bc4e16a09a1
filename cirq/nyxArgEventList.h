#pragma once
// The event lists of the handler components, and the steps every handler
// shares: filing an event by its ident, trimming, and running a plain list
// until a run switches the host's state.
//
// A list that passes temporary variables resolves each event's variables on
// its first raise and keeps them, so a raise sets them without a look-up by
// name and allocates nothing.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "platform/core/Variant.h"

namespace nyxCirqKit {

// The events of one entry point of a handler that passes N temporary
// variables. A raise runs the list as it was when the raise began, to its
// end, even when a run switches the host's state (which gives the handler
// new lists).
template <std::size_t N> class nyxArgEventList {
public:
    using Names = std::array<std::string_view, N>;
    using Values = std::array<platform::Variant, N>;

    bool empty() const { return !entries_ || entries_->empty(); }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    nyxEvent* operator[](std::size_t i) const { return (*entries_)[i].evt; }

    void Add(nyxEvent* evt);
    // A new empty list; a raise still walking the old one keeps it alive.
    void Reset() { entries_.reset(); }
    void Trim();
    // Sets the values as each event's temporary variables of those names and
    // runs it on the owner's host. Stops only when the owner or its host goes.
    void Raise(nyxEventHandler& owner, const Names& names, const Values& values);

private:
    struct Entry {
        nyxEvent* evt = nullptr;
        // The event's temporary variables and their places in its table, so a
        // variable replaced in the table is noticed and looked up again.
        std::array<nyxVar*, N> vars{};
        std::array<std::size_t, N> at{};
    };
    using Entries = std::vector<Entry>;

    std::shared_ptr<Entries> entries_;
};

// Sizes the handlers use (instantiated in the .cpp).
extern template class nyxArgEventList<0>;
extern template class nyxArgEventList<1>;
extern template class nyxArgEventList<2>;
extern template class nyxArgEventList<3>;
extern template class nyxArgEventList<5>;
extern template class nyxArgEventList<6>;
extern template class nyxArgEventList<7>;
extern template class nyxArgEventList<8>;

// Appends the event to the list when its ident is this one (ordinal).
template <class List> bool FileEvent(nyxEvent* evt, std::string_view ident, List& list) {
    if (evt->uniqueIdent != ident) return false;
    if constexpr (requires { list.push_back(evt); }) list.push_back(evt);
    else list.Add(evt);
    return true;
}

template <class List> void TrimEventList(List& list) {
    if constexpr (requires { list.shrink_to_fit(); }) list.shrink_to_fit();
    else list.Trim();
}

// The engine notifications behind some kinds reach only an active object:
// the handler's host keeps its object active.
void KeepHostObjectActive(nyxEventHandler& handler);

// Runs the events in order until one switches the host's state (then
// `stateChanged` is set); the events of the state that was left are not run
// after that. False when the handler itself went away during a run: the
// caller must not touch it then.
bool RunUntilSwitch(nyxEventHandler& handler, bool& stateChanged, const std::vector<nyxEvent*>& list);

// A scene object or component as the value of a temporary variable.
inline platform::Variant ObjectValue(platform::Object* object) { return platform::Variant(object); }

}  // namespace nyxCirqKit
