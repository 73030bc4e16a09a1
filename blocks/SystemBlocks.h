#pragma once
// System blocks: an event's return value, the current state of a scripted
// component, named messages to a scene object (itself, up to its ancestors
// or down to its descendants), the two "self" values, scene loads and the
// question whether one is pending, and quitting the game.

#include <memory>
#include <string>
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "foundation/Modules.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

// The stored name of a scene that a block loads.
class SceneNameTextData : public platform::Reflected {
    NYX_CLASS(SceneNameTextData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? "-invalid-" : name; }
    std::shared_ptr<SceneNameTextData> Copy() const {
        auto c = std::make_shared<SceneNameTextData>();
        c->name = name;
        return c;
    }
};

NYX_BLOCK_FAMILY(SystemFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace systemblocks {

inline const BlockMenuGroup kSystem{"Flow", "System"};
inline constexpr char kTargetInvalid[] = "The Target is invalid.";

// The scripted component a block reads: the target's, or its own.
inline nyxCirq* CirqOf(nyxBlock& self, nyxCirq_Value* target) {
    nyxCirq* c = target ? target->RunAndGetnyxCirq() : self.owningCirq;
    if (!c) self.Log(platform::LogType::Error, kTargetInvalid);
    return c;
}

// How a message travels from its scene object.
enum class Delivery { Self, Up, Down };

// A named message with an optional value to the target scene object, or to
// the one carrying this block's component; a missing receiver is no error.
template <Delivery How> class MessageBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    std::string method = "methodName";
    WorldObject_Value* target = nullptr;
    nyxValue_Block* val = nullptr;

    void Created() override { RequireFields(*this, !method.empty(), "Method Name must be set."); }
    BlockReturn Run(BlockReturn) override {
        try {
            platform::SceneObject* o = target ? target->RunAndGetWorldObject() : OwnObject();
            if (!o) {
                Log(platform::LogType::Error, "The Target is not a valid WorldObject.");
                return BlockReturn::Error;
            }
            if (val) {
                const platform::Variant arg = val->RunAndGetValue();
                Send(*o, &arg);
            } else {
                Send(*o, nullptr);
            }
            return BlockReturn::OK;
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }

protected:
    template <class Self> static void DescribeMessage(BlockDescription<Self>& d, const char* name, const char* help) {
        d.Menu(kSystem(name, BlockType::Action, 0, help))
            .Field("method", &Self::method,
                   VariableNameLabel("Call", "Method Name - String", "Name of the method to call."))
            .Field("target", &Self::target,
                   SelfTargetLabel("in", "Target - WorldObject",
                                   "The object to send the message to. Leave it unset for the object of this "
                                   "nyxCirq."))
            .Field("val", &Self::val,
                   FieldLabel("with param", "Param - Any", "The optional value to call the method with."));
    }

private:
    platform::SceneObject* OwnObject() const { return owningCirq ? owningCirq->owner() : nullptr; }
    void Send(platform::SceneObject& o, const platform::Variant* arg) const {
        switch (How) {
            case Delivery::Self: arg ? o.SendMessage(method, *arg) : o.SendMessage(method); break;
            case Delivery::Up: arg ? o.SendMessageUpwards(method, *arg) : o.SendMessageUpwards(method); break;
            case Delivery::Down: arg ? o.BroadcastMessage(method, *arg) : o.BroadcastMessage(method); break;
        }
    }
};

// A scene load by the stored name.
class LevelBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    std::shared_ptr<SceneNameTextData> level = std::make_shared<SceneNameTextData>();
    void Created() override { RequireFields(*this, level && !level->name.empty(), "Level Name must be set."); }
};

nyxBlockFieldAttribute LevelLabel(const char* after);

}  // namespace systemblocks

// ---- messages ----

NYX_BLOCK(SystemFamily, SendMessage_nyxBlock, systemblocks::MessageBlock<systemblocks::Delivery::Self>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        DescribeMessage(d, "Send Message",
                        "Calls the named method on every component of the target object that has it, with the "
                        "optional parameter. Inactive objects get no message.");
    }
};

NYX_BLOCK(SystemFamily, SendMessageUp_nyxBlock, systemblocks::MessageBlock<systemblocks::Delivery::Up>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        DescribeMessage(d, "Send Message Up",
                        "Calls the named method on every component of the target object and of each of its "
                        "ancestors that has it, with the optional parameter.");
    }
};

NYX_BLOCK(SystemFamily, BroadcastMessage_nyxBlock, systemblocks::MessageBlock<systemblocks::Delivery::Down>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        DescribeMessage(d, "Broadcast Message",
                        "Calls the named method on every component of the target object and of all objects below "
                        "it that has it, with the optional parameter.");
    }
};

// ---- events and states ----

NYX_BLOCK(SystemFamily, EventReturnGet_nyxBlock, SystemObject_Value) {
public:
    String_Value* eventName = nullptr;
    nyxCirq_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Get Event Return", BlockType::Variable, 0,
                                     "Returns the return value of the named event of the current state of the "
                                     "target nyxCirq, or of the event running this block when no name is set.",
                                     &platform::TypeOf<platform::Variant>(), "Return - SystemObject"))
            .Field("eventName", &Self::eventName,
                   FieldLabel("of", "Event Name - String", "The event to read. Leave it unset for this event.",
                              "-this-event-"))
            .Field("target", &Self::target,
                   SelfTargetLabel("in", "Target - nyxCirq Object",
                                   "The nyxCirq whose event is read. Leave it unset for this nyxCirq."));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(SystemFamily, EventReturnSet_nyxBlock, nyxBlock) {
public:
    nyxValue_Block* val = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Set Event Return", BlockType::Action, 0,
                                     "Sets the return value of the event running this block; none when no value is "
                                     "set."))
            .Field("val", &Self::val, FieldLabel("to", "Value - Any", "The value to return.", "-null-"));
    }
    BlockReturn Run(BlockReturn) override {
        if (owningEvent) owningEvent->returnValue = val ? val->RunAndGetValue() : platform::Variant();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(SystemFamily, GetState_nyxBlock, String_Value) {
public:
    nyxCirq_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Get State", BlockType::Variable, 0,
                                     "Returns the name of the current state of the target nyxCirq.",
                                     &platform::TypeOf<std::string>(), "Return - String"))
            .Field("target", &Self::target,
                   SelfTargetLabel("State of", "Target - nyxCirq Object",
                                   "The nyxCirq whose state is read. Leave it unset for this nyxCirq."));
    }
    BlockReturn Run(BlockReturn) override {
        nyxCirq* c = systemblocks::CirqOf(*this, target);
        if (!c) return BlockReturn::Error;
        const nyxState* s = c->CurrentState();
        value = s ? s->name : std::string();
        return BlockReturn::OK;
    }
};

// ---- self ----

NYX_BLOCK(SystemFamily, GetSelfCirq_Block, nyxCirq_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute a = BlockMenu("Common", "Values", "Self (nyxCirq)", BlockType::Variable, 5,
                                        "Returns the nyxCirq running this block.", &nyxCirq::StaticType(),
                                        "Return - nyxCirq Object");
        a.ShowIcon = "object";
        d.Menu(std::move(a));
    }
    // Fixed once the program is created.
    void Created() override {
        blockIsValid = true;
        value = owningCirq;
    }
    BlockReturn Run(BlockReturn) override { return BlockReturn::OK; }
};

NYX_BLOCK(SystemFamily, GetSelfWorldObject_Block, WorldObject_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute a = BlockMenu("Common", "Values", "Self (WorldObject)", BlockType::Variable, 5,
                                        "Returns the object of the nyxCirq running this block.",
                                        &platform::SceneObject::StaticType(), "Return - WorldObject");
        a.ShowIcon = "object";
        d.Menu(std::move(a));
    }
    void Created() override {
        blockIsValid = true;
        value = owningCirq ? owningCirq->owner() : nullptr;
    }
    BlockReturn Run(BlockReturn) override { return BlockReturn::OK; }
};

// ---- scenes and the game ----

NYX_BLOCK(SystemFamily, LoadLevel_nyxBlock, systemblocks::LevelBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Load Level", BlockType::Action, 0,
                                     "Loads the named scene in place of the current scenes. The scene must be one of "
                                     "the scenes built into the game."))
            .Field("level", &Self::level, systemblocks::LevelLabel(""));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(SystemFamily, LoadLevelAdd_nyxBlock, systemblocks::LevelBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Load Level Additive", BlockType::Action, 0,
                                     "Loads the named scene beside the current scenes. The scene must be one of the "
                                     "scenes built into the game."))
            .Field("level", &Self::level, systemblocks::LevelLabel("additive"));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(SystemFamily, IsLoadingScene_nyxBlock, Bool_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute a = systemblocks::kSystem("Is Loading", BlockType::Condition, 0,
                                                    "Returns True while a scene started by a Load Level block is "
                                                    "still loading.",
                                                    &platform::TypeOf<bool>(), "Return - Boolean");
        a.ShowIcon = "alert";
        d.Menu(std::move(a));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(SystemFamily, App_Exit_nyxBlock, nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(systemblocks::kSystem("Exit Game", BlockType::Action, 0,
                                     "Quits the game. The blocks after it do not run."));
    }
    BlockReturn Run(BlockReturn) override;
};

void registerSystemBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
