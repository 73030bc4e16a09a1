/*
 * Implements what the general nodes do when a walk reaches them. Enter answers with a link index,
 * with Continue to be asked again through FrameStep, or with Stop, and the walk in nyxGraphManager
 * acts on that answer. OnAddedToGraph sets the node's rectangle after the base class has had its
 * turn, and CopyTo copies the base part first and then the fields of its own kind. Targets and
 * values are looked up when a node is entered, not when it is added or copied.
 */
#include "foundation/nyxGraphNodes.h"

#include "foundation/nyxGraph.h"
#include "foundation/nyxGraphManager.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace nyxCommon {

using platform::Variant;

void nyxNode_Start::OnAddedToGraph() {
    nyxNode::OnAddedToGraph();
    __rect = platform::Rect(50, 100, 50, 40);
}

// A node of another kind receives only the base fields. The old list is emptied first, so copying
// twice does not double the conditions, and null entries are kept as null so that positions match.
void nyxNode_Cond::CopyTo(nyxNode& n) const {
    nyxNode::CopyTo(n);
    auto* to = dynamic_cast<nyxNode_Cond*>(&n);
    if (!to) return;
    to->conditions.clear();
    for (const auto& c : conditions) to->conditions.push_back(c ? c->Copy() : nullptr);
}

// Each condition is handed the result so far and returns the new one, so their order matters and a
// false does not end the loop. The start value is true, so an empty list takes link 0.
int32_t nyxNode_Cond::Enter() {
    bool result = true;
    for (const auto& c : conditions) {
        // An entry the record could not rebuild is no condition at all.
        if (c) result = c->Run(result);
    }
    return result ? 0 : 1;
}

void nyxNode_Wait::CopyTo(nyxNode& n) const {
    nyxNode::CopyTo(n);
    if (auto* to = dynamic_cast<nyxNode_Wait*>(&n)) to->waitTime = waitTime;
}

// Answers Continue even for a wait of zero; only FrameStep lets the walk go on.
int32_t nyxNode_Wait::Enter() {
    timer = waitTime;
    return Continue;
}

int32_t nyxNode_Wait::FrameStep() {
    const platform::Engine* engine = platform::Engine::Current();
    // With a waitTime of 1 and frames of 0.4 seconds the timer goes 0.6, 0.2, -0.2, and the third
    // step answers link 0. Without an engine nothing is subtracted, so a timer above zero stays
    // where it is.
    timer -= engine ? static_cast<float>(engine->time().deltaTime) : 0.0f;
    return timer <= 0 ? 0 : Continue;
}

void nyxNode_Dbg::OnAddedToGraph() {
    nyxNode::OnAddedToGraph();
    __rect.width = 200;
}

void nyxNode_Dbg::CopyTo(nyxNode& n) const {
    nyxNode::CopyTo(n);
    auto* to = dynamic_cast<nyxNode_Dbg*>(&n);
    if (!to) return;
    to->msgLabel = msgLabel;
    to->val = val ? val->Copy() : nullptr;
}

// The value is appended only when a component is named and yields something; otherwise the label
// is logged alone.
int32_t nyxNode_Dbg::Enter() {
    std::string text = msgLabel;
    if (val && !val->componentName.empty()) {
        const Variant v = val->GetValue();
        if (!v.IsNone()) text = msgLabel + v.ToText();
    }
    platform::Log::Info(text);
    return FirstLinkOrStop();
}

void nyxNode_Msg::OnAddedToGraph() {
    nyxNode::OnAddedToGraph();
    __rect.width = 120;
}

// The cached findType is not copied, because it is derived from targetObjTypeData and FindTarget
// can look it up again.
void nyxNode_Msg::CopyTo(nyxNode& n) const {
    nyxNode::CopyTo(n);
    auto* to = dynamic_cast<nyxNode_Msg*>(&n);
    if (!to) return;
    to->targetObjType = targetObjType;
    to->targetObjTypeData = targetObjTypeData;
    to->methodName = methodName;
    to->val = val ? val->Copy() : nullptr;
}

namespace {

const char* TargetKindName(nyxNode_Msg::TargetObjectType t) {
    switch (t) {
        case nyxNode_Msg::TargetObjectType::Name: return "Name";
        case nyxNode_Msg::TargetObjectType::Tag: return "Tag";
        case nyxNode_Msg::TargetObjectType::Type: return "Type";
        case nyxNode_Msg::TargetObjectType::Active: return "Active";
        case nyxNode_Msg::TargetObjectType::Self: return "Self";
    }
    return "Unknown";
}

}  // namespace

platform::SceneObject* nyxNode_Msg::FindTarget() {
    const platform::Engine* engine = platform::Engine::Current();
    switch (targetObjType) {
        case TargetObjectType::Name: return engine ? engine->Find(targetObjTypeData) : nullptr;
        case TargetObjectType::Tag: return engine ? engine->FindWithTag(targetObjTypeData) : nullptr;
        case TargetObjectType::Type: {
            // A name that finds no type is asked again next time.
            if (!findType) findType = nyxReflectionUtil::FindType(targetObjTypeData);
            if (!findType || !engine) return nullptr;
            platform::Component* c = engine->FindObjectOfType(*findType);
            return c ? c->owner() : nullptr;
        }
        case TargetObjectType::Active: return nyxGraph::activeGO.Get();
        // Self is the scene object that carries the graph manager, so it needs a node that is
        // linked to its graph and a graph linked to its manager.
        case TargetObjectType::Self:
            if (owningGraph && owningGraph->owningGraphManager) return owningGraph->owningGraphManager->owner();
            return nullptr;
    }
    return nullptr;
}

// A missing target answers Stop. A target without a receiver is only logged: the message is still
// sent and link 0 is taken.
int32_t nyxNode_Msg::Enter() {
    platform::SceneObject* target = FindTarget();
    if (!target) {
        LogError("Could not find object " + std::string(TargetKindName(targetObjType)) + " :: " + targetObjTypeData);
        return Stop;
    }
    const Variant value = (!val || val->componentName.empty()) ? Variant() : val->GetValue();
    bool received = false;
    for (const auto& c : target->components()) {
        if (c->GetType().FindReceiver(methodName)) received = true;
    }
    // Sending to nobody is an authoring mistake worth reporting here.
    if (!received) {
        platform::Log::Error("The message " + methodName + " has no receiver on " + target->name() + ".", target);
    }
    target->SendMessage(methodName, value);
    return 0;
}

void nyxNode_SetVar::OnAddedToGraph() {
    nyxNode::OnAddedToGraph();
    // The entry may be null by now, and the next line writes through it.
    if (!value) value = std::make_shared<nyxMetaData>();
    value->name = "value";
    __rect.width = 120;
}

void nyxNode_SetVar::CopyTo(nyxNode& n) const {
    nyxNode::CopyTo(n);
    auto* to = dynamic_cast<nyxNode_SetVar*>(&n);
    if (!to) return;
    to->targetData = targetData ? targetData->Copy() : nullptr;
    to->value = value ? value->Copy() : nullptr;
}

int32_t nyxNode_SetVar::Enter() {
    // Without a value entry an empty Variant is written; without a target nothing is written. Link
    // 0 is taken either way.
    if (targetData) targetData->SetValue(value ? value->GetValue() : Variant());
    return 0;
}

}  // namespace nyxCommon
