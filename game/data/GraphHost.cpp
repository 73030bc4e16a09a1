/*
 * Forwards events and variable access to one graph object; without one, calls do nothing and reads
 * give 0 or false.
 */
#include "game/data/GraphHost.h"

namespace murkhall::data {

namespace {

// No conversion is tried: a null from Get becomes 0, so a caller cannot tell an unset variable
// from one that holds 0.
int32_t WholeNumber(const platform::Variant& v) {
    const int32_t* n = v.Get<int32_t>();
    return n ? *n : 0;
}

}  // namespace

void GraphObjectHost::RaiseEvent(std::string_view name, std::optional<int32_t> argument) {
    if (!graph_) return;
    if (argument) {
        // The span below only points at this local, which lives until the raise returns.
        const platform::Variant arg(*argument);
        graph_->RaiseCustomEvent(name, std::span<const platform::Variant>(&arg, 1));
    } else {
        graph_->RaiseCustomEvent(name);
    }
}

int32_t GraphObjectHost::ApplicationInt(std::string_view name) {
    return graph_ ? WholeNumber(graph_->GetVariable(platform::GraphScope::Application, name)) : 0;
}

void GraphObjectHost::SetApplicationInt(std::string_view name, int32_t value) {
    if (graph_) graph_->SetVariable(platform::GraphScope::Application, name, platform::Variant(value));
}

int32_t GraphObjectHost::SceneInt(std::string_view name) {
    return graph_ ? WholeNumber(graph_->GetVariable(platform::GraphScope::Scene, name)) : 0;
}

void GraphObjectHost::SetSceneInt(std::string_view name, int32_t value) {
    if (graph_) graph_->SetVariable(platform::GraphScope::Scene, name, platform::Variant(value));
}

bool GraphObjectHost::SceneBool(std::string_view name) {
    if (!graph_) return false;
    // Kept in a local because the pointer taken next points into it.
    const platform::Variant v = graph_->GetVariable(platform::GraphScope::Scene, name);
    const bool* b = v.Get<bool>();
    return b && *b;
}

void GraphObjectHost::SetApplicationBool(std::string_view name, bool value) {
    if (graph_) graph_->SetVariable(platform::GraphScope::Application, name, platform::Variant(value));
}

}  // namespace murkhall::data
