/*
 * Carries out what the settings asset asks for at start-up: it copies blueprints, adds components
 * to named objects and sizes the run's collider buffer. CreateAutoObjects makes the copies first
 * and handles the component entries last, so an entry can name an object that was just copied.
 * Without a settings asset nothing is created, while the collider buffer still gets a default
 * size.
 */
#include "services/StartupSettings.h"

#include <string>
#include <vector>

#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "services/GameRun.h"

namespace nyxGame {

// Both arguments are kept as references, so they must outlive this object, and an asset assigned
// to the field later is the one used.
StartupSettings::StartupSettings(platform::Component& host, platform::Ref<DataAsset>& data)
    : dataAsset(data), host_(host) {}

void StartupSettings::RemoveAsset(platform::Asset* asset) {
    if (!asset || !dataAsset) return;
    dataAsset->RemoveAsset(asset);
}

void StartupSettings::CreateAutoObjects() {
    DataAsset* data = dataAsset.Get();
    if (!data) return;
    platform::Engine& eng = host_.engine();
    for (const auto& fab : data->autoCreate) {
        if (!fab) continue;
        if (platform::SceneObject* copy = eng.Instantiate(*fab)) eng.KeepAcrossScenes(*copy);
    }
    for (const auto& fab : data->autoFabs) {
        if (!fab) continue;
        if (platform::SceneObject* copy = eng.Instantiate(*fab)) {
            // Takes the blueprint's own name, so that an autoComponents entry can find the copy by
            // it.
            copy->SetName(fab->name());
            eng.KeepAcrossScenes(*copy);
        }
    }
    // A copy's steps may change the list; entries are taken by value.
    const std::vector<std::string> entries = data->autoComponents;
    for (const std::string& entry : entries) {
        if (!entry.empty()) AddAutoComponent(entry);
    }
}

// Exactly one semicolon is accepted: "Door;Mover" is cut at 4 into "Door" and "Mover", while
// "Door" and "Door;Mover;x" are refused with a warning. Spaces are not trimmed.
void StartupSettings::AddAutoComponent(std::string_view entry) {
    const std::size_t cut = entry.find(';');
    if (cut == std::string_view::npos || entry.find(';', cut + 1) != std::string_view::npos) {
        platform::Log::Warning("[AutoComponent Error] The auto component string was invalid: " + std::string(entry));
        return;
    }
    const std::string objectName(entry.substr(0, cut));
    const std::string typeName(entry.substr(cut + 1));
    platform::SceneObject* object = host_.engine().Find(objectName);
    if (!object) {
        platform::Log::Warning("[AutoComponent Error] The WorldObject could not be found: " + objectName);
        return;
    }
    const platform::TypeInfo* type = nyxCommon::nyxReflectionUtil::FindType(typeName);
    // An unknown type and one that is no component both end as null here and share the warning
    // below.
    platform::Component* added = type && type->IsComponent() ? object->AddComponent(*type) : nullptr;
    if (!added) {
        platform::Log::Warning("[AutoComponent Error] The Component [" + typeName +
                               "] could not be added to the WorldObject [" + objectName + "]");
    }
}

void StartupSettings::SizeColliderBuffer() {
    GameRun* run = GameRun::Current();
    if (!run || !run->state.colliderHits.empty()) return;
    const int32_t size = dataAsset ? dataAsset->sphereCastResultsSize : 5;
    // A negative size becomes 0 before the cast, since -1 as std::size_t would ask for a huge
    // buffer.
    run->state.colliderHits.assign(static_cast<std::size_t>(size > 0 ? size : 0), nullptr);
}

}  // namespace nyxGame
