#pragma once
// Live programs for the role-playing event handlers: events of a registered
// kind made as a stored program would make them, blocks that note what an
// event saw, answer for it or call back into the test, and checks of the
// temporary variables an event saw.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockTypes.h"
#include "blocks/FlowControlBlocks.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxState.h"
#include "cirq/nyxVar.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

namespace rpgeventstest {

using nyxCirqKit::nyxBlock;
using nyxCirqKit::nyxCirq;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::nyxState;
using nyxCirqKit::VariableType;
using platform::Variant;
using platform::Vector3;

// What an event saw of its temporary variables when it ran.
struct Seen {
    std::string event;
    std::map<std::string, std::pair<VariableType, Variant>> vars;
};

class SnapshotBlock : public nyxBlock {
    NYX_CLASS(SnapshotBlock, nyxBlock)
public:
    std::vector<Seen>* sink = nullptr;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override {
        Seen s;
        s.event = owningEvent->name;
        for (const auto& v : owningEvent->tempVars.ordered()) s.vars[v->name] = {v->type, v->GetValue()};
        sink->push_back(std::move(s));
        return nyxCirqKit::BlockReturn::OK;
    }
};

// Runs a test's function as a block.
class CallBlock : public nyxBlock {
    NYX_CLASS(CallBlock, nyxBlock)
public:
    std::function<void(nyxEvent&)> fn;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override {
        if (fn) fn(*owningEvent);
        return nyxCirqKit::BlockReturn::OK;
    }
};

using ValueCheck = std::function<bool(const Variant&)>;

struct VarCheck {
    std::string name;
    VariableType type;
    ValueCheck value;
};

inline ValueCheck IsInt(int32_t want) {
    return [want](const Variant& v) { return v.Is<int32_t>() && *v.Get<int32_t>() == want; };
}
inline ValueCheck IsFloat(float want) {
    return [want](const Variant& v) { return v.Is<float>() && *v.Get<float>() == want; };
}
inline ValueCheck IsBool(bool want) {
    return [want](const Variant& v) { return v.Is<bool>() && *v.Get<bool>() == want; };
}
inline ValueCheck IsText(std::string want) {
    return [want](const Variant& v) { return v.Is<std::string>() && *v.Get<std::string>() == want; };
}
inline ValueCheck IsVector(Vector3 want) {
    return [want](const Variant& v) {
        const Vector3* p = v.Get<Vector3>();
        return p && p->x == want.x && p->y == want.y && p->z == want.z;
    };
}
// The very object (a scene object or a component).
inline ValueCheck Is(const platform::Object* want) {
    return [want](const Variant& v) { return want && v.AsObject() == want; };
}
// The very plain object.
inline ValueCheck IsPlain(const platform::Reflected* want) {
    return [want](const Variant& v) { return want && v.AsPlainRaw() == want; };
}
inline ValueCheck IsNone() {
    return [](const Variant& v) { return v.IsNone(); };
}

// Compares what one run saw with the checks: exactly these variables.
inline void ExpectVars(const Seen& seen, const std::vector<VarCheck>& want) {
    EXPECT_EQ(seen.vars.size(), want.size()) << "only the kind's own variables";
    for (const VarCheck& v : want) {
        auto it = seen.vars.find(v.name);
        ASSERT_NE(it, seen.vars.end()) << v.name;
        EXPECT_EQ(it->second.first, v.type) << v.name;
        EXPECT_TRUE(v.value(it->second.second)) << v.name << " = " << it->second.second.ToText();
    }
}

// The kind carries its ident and menu group and, like its handler, belongs
// to the role-playing module.
inline void ExpectKind(const nyxEvent& evt, const char* ident, const char* group, const char* handler) {
    const platform::TypeInfo& type = evt.GetType();
    EXPECT_EQ(evt.uniqueIdent, ident);
    EXPECT_EQ(type.Attribute<nyxCirqKit::nyxEventAttribute>()->Group, group);
    ASSERT_TRUE(type.module);
    EXPECT_EQ(type.module->name, "nyxRPG");
    ASSERT_TRUE(evt.HandlerType());
    EXPECT_EQ(evt.HandlerType()->fullName, std::string("nyxGame.") + handler);
    ASSERT_TRUE(evt.HandlerType()->module);
    EXPECT_EQ(evt.HandlerType()->module->name, "nyxRPG");
}

inline void RegisterEventTestBlocks() {
    auto& r = platform::Registry::Instance();
    // The state switch the events end with is a block of the library.
    nyxCirqKit::registerBlockTypes(r);
    r.Class<SnapshotBlock>("RpgEventsTest.SnapshotBlock", "ActorsTest");
    r.Class<CallBlock>("RpgEventsTest.CallBlock", "ActorsTest");
}

class RpgEventsFixture : public actorstest::ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        RegisterEventTestBlocks();
    }

    // An event of a registered kind, named as the test likes, carrying the
    // kind's ident as a stored program does.
    std::shared_ptr<nyxEvent> Kind(const std::string& cls, const std::string& name) {
        const platform::TypeInfo* t = platform::Registry::Instance().FindAnywhere("nyxGame." + cls);
        if (!t || !t->createPlain) return nullptr;
        auto e = std::dynamic_pointer_cast<nyxEvent>(t->createPlain());
        const auto* attr = t->Attribute<nyxCirqKit::nyxEventAttribute>();
        if (!e || !attr) return nullptr;
        e->name = name;
        e->uniqueIdent = attr->Name;
        return e;
    }

    // The event runs `before` (when given), notes what it saw, then switches
    // to `switchTo` (when given).
    nyxEvent* Add(nyxState& s, std::shared_ptr<nyxEvent> e, std::function<void(nyxEvent&)> before = {},
                  const std::string& switchTo = "") {
        std::vector<nyxBlock*> chain;
        if (before) {
            auto* call = e->AddBlock<CallBlock>();
            call->fn = std::move(before);
            chain.push_back(call);
        }
        auto* snap = e->AddBlock<SnapshotBlock>();
        snap->sink = &seen;
        chain.push_back(snap);
        if (!switchTo.empty()) {
            auto* b = e->AddBlock<nyxCirqKit::SetState_nyxBlock>();
            b->newState = e->AddBlock<nyxCirqKit::String_Value>();
            b->newState->value = switchTo;
            chain.push_back(b);
        }
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i]->prev = i > 0 ? chain[i - 1] : nullptr;
            chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        }
        e->firstBlock = chain.front();
        nyxEvent* raw = e.get();
        s.AddEvent(std::move(e), nullptr);
        return raw;
    }
    nyxEvent* Add(nyxState& s, const std::string& cls, const std::string& name,
                  std::function<void(nyxEvent&)> before = {}, const std::string& switchTo = "") {
        auto e = Kind(cls, name);
        EXPECT_TRUE(e) << cls << " is not registered";
        if (!e) return nullptr;
        return Add(s, std::move(e), std::move(before), switchTo);
    }

    std::shared_ptr<nyxState> State(const std::string& name) { return std::make_shared<nyxState>(name); }

    nyxCirq* Script(platform::SceneObject* o, std::vector<std::shared_ptr<nyxState>> states) {
        auto c = std::make_unique<nyxCirq>();
        c->states = std::move(states);
        return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.event);
        return out;
    }
    std::vector<Seen> Of(const std::string& event) const {
        std::vector<Seen> out;
        for (const auto& s : seen) {
            if (s.event == event) out.push_back(s);
        }
        return out;
    }

    std::vector<Seen> seen;
};

}  // namespace rpgeventstest
