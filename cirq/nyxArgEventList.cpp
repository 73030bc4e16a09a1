#include "cirq/nyxArgEventList.h"

#include "cirq/nyxCirq.h"

namespace nyxCirqKit {

template <std::size_t N> void nyxArgEventList<N>::Add(nyxEvent* evt) {
    if (!entries_) entries_ = std::make_shared<Entries>();
    Entry e;
    e.evt = evt;
    entries_->push_back(e);
}

template <std::size_t N> void nyxArgEventList<N>::Trim() {
    if (entries_) entries_->shrink_to_fit();
}

template <std::size_t N>
void nyxArgEventList<N>::Raise(nyxEventHandler& owner, const Names& names, const Values& values) {
    if (empty()) return;
    // Held here: a state switch during a run gives the handler a new list,
    // and the rest of this one still runs.
    const std::shared_ptr<Entries> list = entries_;
    const std::size_t count = list->size();
    const platform::Ref<nyxEventHandler> alive(&owner);
    for (std::size_t i = 0; i < count; ++i) {
        // The events belong to the host's state: once the host is gone they are too.
        nyxCirq* host = owner.cirqObject.Get();
        if (!host) return;
        // Indexed every time: a quiet state switch appends to this list, which
        // may move its entries.
        Entry& entry = (*list)[i];
        nyxEvent* evt = entry.evt;
        if (!evt) continue;
        const auto& table = evt->tempVars.ordered();
        for (std::size_t k = 0; k < N; ++k) {
            nyxVar* var = entry.vars[k];
            if (var && entry.at[k] < table.size() && table[entry.at[k]].get() == var) {
                var->SetValue(values[k]);
                continue;
            }
            var = evt->SetTempVarValue(names[k], values[k]);
            entry.vars[k] = var;
            for (std::size_t t = 0; t < table.size(); ++t) {
                if (table[t].get() == var) {
                    entry.at[k] = t;
                    break;
                }
            }
        }
        host->RunEvent(evt);
        if (!alive) return;  // the run removed this handler
    }
}

template class nyxArgEventList<0>;
template class nyxArgEventList<1>;
template class nyxArgEventList<2>;
template class nyxArgEventList<3>;
template class nyxArgEventList<5>;
template class nyxArgEventList<6>;
template class nyxArgEventList<7>;
template class nyxArgEventList<8>;

void KeepHostObjectActive(nyxEventHandler& handler) {
    if (nyxCirq* host = handler.cirqObject.Get()) host->NeedObjectActive = true;
}

bool RunUntilSwitch(nyxEventHandler& handler, bool& stateChanged, const std::vector<nyxEvent*>& list) {
    stateChanged = false;
    const platform::Ref<nyxEventHandler> alive(&handler);
    // Indexed and re-measured: a run may rebuild the lists (a switch away and back).
    for (std::size_t i = 0; i < list.size(); ++i) {
        nyxCirq* host = handler.cirqObject.Get();
        if (!host) return true;
        const bool switched = host->RunEvent(list[i]);
        if (!alive) return false;
        if (switched) {
            stateChanged = true;
            return true;
        }
    }
    return true;
}

}  // namespace nyxCirqKit
