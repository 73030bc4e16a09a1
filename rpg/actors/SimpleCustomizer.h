#pragma once
// Changes the look of a character (or any object) by named groups of
// alternatives: a material swapped into a renderer slot, a texture or colour
// set on the material of a slot, or exactly one object of a set shown. Every
// choice is recorded, and the records are replayed when the component starts,
// so a blueprint (or a customizer handed another one's records) gets its look
// on start.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RenderComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace platform {
class Registry;
}

namespace nyxGame {

// Entry i of `materials` goes into slot matIdx[i] (slot 0 without an entry i)
// of the renderer of targetObj, or, without a target, of the renderers of the
// customizer's descendants whose names begin with `name`, `depth` levels down.
class SimpleCustomizer_Materials : public platform::Reflected {
    NYX_CLASS(SimpleCustomizer_Materials, platform::Reflected)
public:
    std::string name;
    platform::Ref<platform::SceneObject> targetObj;
    std::vector<platform::Ref<platform::Material>> materials;
    std::vector<int32_t> matIdx;
    int32_t depth = 1;
};

class SimpleCustomizer_Colors : public platform::Reflected {
    NYX_CLASS(SimpleCustomizer_Colors, platform::Reflected)
public:
    std::string name;
    platform::Ref<platform::SceneObject> targetObj;
    std::vector<platform::Color> colors;
    std::vector<int32_t> matIdx;
    int32_t depth = 1;
};

class SimpleCustomizer_Textures : public platform::Reflected {
    NYX_CLASS(SimpleCustomizer_Textures, platform::Reflected)
public:
    std::string name;
    platform::Ref<platform::SceneObject> targetObj;
    std::vector<platform::Ref<platform::Texture2D>> textures;
    std::vector<int32_t> matIdx;
    int32_t depth = 1;
};

class SimpleCustomizer_ObjectGroup : public platform::Reflected {
    NYX_CLASS(SimpleCustomizer_ObjectGroup, platform::Reflected)
public:
    std::string name;
    std::vector<platform::Ref<platform::SceneObject>> objects;
};

class SimpleCustomizer : public platform::Component {
    NYX_CLASS(SimpleCustomizer, platform::Component)
public:
    // One recorded choice.
    class Settings : public platform::Reflected {
        NYX_CLASS(Settings, platform::Reflected)
    public:
        int32_t type = 0;  // 0 object, 1 material, 2 texture, 3 colour
        int32_t group = 0;
        int32_t idx = 0;
    };
    using SettingsPtr = std::shared_ptr<Settings>;

    std::vector<std::shared_ptr<SimpleCustomizer_Materials>> matGroups;
    std::vector<std::shared_ptr<SimpleCustomizer_Colors>> colGroups;
    std::vector<std::shared_ptr<SimpleCustomizer_Textures>> texGroups;
    std::vector<std::shared_ptr<SimpleCustomizer_ObjectGroup>> objGroups;
    // At most one record per kind and group.
    std::vector<SettingsPtr> settings;
    // Until start, choices are only checked and recorded.
    bool isBlueprintInstance = true;

    void OnStarted() override;

    // False when an index is invalid, the chosen material or texture is none,
    // or (after start) a renderer is missing or lacks the slot; in the last
    // two cases the choice is still recorded, as the other renderers took it.
    bool ChangeObject(int32_t group, int32_t idx);
    bool ChangeMaterial(int32_t group, int32_t idx);
    bool ChangeTexture(int32_t group, int32_t idx);
    bool ChangeColor(int32_t group, int32_t idx);

    // Index of the first group of the kind with exactly that name, or -1.
    int32_t GetObjectGroup(std::string_view name) const;
    int32_t GetMaterialGroup(std::string_view name) const;
    int32_t GetTextureGroup(std::string_view name) const;
    int32_t GetColorGroup(std::string_view name) const;

    // The list itself, not a copy.
    std::vector<SettingsPtr>& GetSettings() { return settings; }
    // Takes copies of the records, so the two customizers never change each
    // other's choices. Nothing is applied before start.
    void UseSettings(const std::vector<SettingsPtr>& list);
    void UpdateSetting(int32_t type, int32_t group, int32_t idx);

    // The descendant walks below `node`; false when a matching renderer lacks the slot.
    bool ChangeMatReq(const std::string& name, platform::Material* material, int32_t slot, platform::SceneObject& node,
                      int32_t maxDepth, int32_t currDepth = 0);
    bool ChangeTex(const std::string& name, platform::Texture2D* texture, int32_t slot, platform::SceneObject& node,
                   int32_t maxDepth, int32_t currDepth = 0);
    bool ChangeCol(const std::string& name, platform::Color color, int32_t slot, platform::SceneObject& node,
                   int32_t maxDepth, int32_t currDepth = 0);
};

// Registers the customizer, its groups and records, and the customizer blocks.
void registerCustomizerTypes(platform::Registry& registry);

}  // namespace nyxGame
