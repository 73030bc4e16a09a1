/*
 * Changes the look of an object by showing one member of an object group or by putting a chosen
 * material, texture or colour on renderers, and records the choices for replay. The group-based
 * changes check their indices, apply the change unless isBlueprintInstance is set, then store the
 * choice through UpdateSetting. Materials, textures and colours share ChangeFamily, which reaches
 * renderers through a target object or by walking the children. OnStarted clears the flag and
 * replays the records, so its type numbers must agree with those the changes write.
 */
#include "rpg/actors/SimpleCustomizer.h"

#include <cstddef>
#include <functional>

#include "foundation/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "rpg/actors/CustomizerBlocks.h"

namespace nyxGame {

using platform::Color;
using platform::Material;
using platform::RendererComponent;
using platform::SceneObject;
using platform::Texture2D;

namespace {

using SlotChange = std::function<void(RendererComponent&, std::size_t slot)>;

std::string Num(int32_t v) { return platform::FormatInt(v); }

// The sign is tested before the cast, so the unsigned comparison only sees values from 0 up. With
// a count of 3, indices 0 to 2 are inside; with a count of 0, every index is outside.
bool Outside(int32_t i, std::size_t count) { return i < 0 || static_cast<std::size_t>(i) >= count; }

// The one bounds check for all three kinds of change: the change functions index the slot without
// a test of their own, so they have to be run through here.
bool ChangeSlot(RendererComponent& r, int32_t slot, const SlotChange& change, const platform::Object* context) {
    if (Outside(slot, r.sharedMaterials.size())) {
        platform::Log::Error("The renderer [" + r.ToString() + "] does not contain a material at index: " + Num(slot),
                             context);
        return false;
    }
    change(r, static_cast<std::size_t>(slot));
    return true;
}

// Applies the change to renderers below node whose object name starts with name; node itself is
// not tested. Depth counts from 0 at the direct children, so maxDepth 1 covers children only and 2
// adds grandchildren. Finding no match counts as success: false means that at least one matching
// renderer lacked the slot.
bool Walk(const std::string& name, int32_t slot, const SceneObject& node, int32_t maxDepth, int32_t currDepth,
          const SlotChange& change, const platform::Object* context) {
    bool ok = true;
    // A copy: a change may run engine callbacks that reparent objects.
    const std::vector<platform::Ref<SceneObject>> children(node.children().begin(), node.children().end());
    for (const auto& child : children) {
        if (!child) continue;
        auto* r = child->GetComponent<RendererComponent>();
        // The call stands to the left of && so that it runs even after an earlier failure. With ok
        // first, one renderer without the slot would leave all later ones unchanged.
        if (r && child->name().starts_with(name)) ok = ChangeSlot(*r, slot, change, context) && ok;
        // Descends whether or not the child itself matched, so a renderer below a differently
        // named parent is still found. With maxDepth 2, 0 + 1 < 2 goes down once and 1 + 1 < 2
        // then stops.
        if (currDepth + 1 < maxDepth) ok = Walk(name, slot, *child, maxDepth, currDepth + 1, change, context) && ok;
    }
    return ok;
}

// Puts the given material itself into the slot. The lambda holds a plain pointer and keeps nothing
// alive, so it is meant to run within the call that built it.
SlotChange SwapMaterial(Material* m) {
    return [m](RendererComponent& r, std::size_t slot) { r.sharedMaterials[slot] = m; };
}
// Textures and colours go on the renderer's own copy, not the shared asset.
SlotChange SetTexture(Texture2D* t) {
    // The material refers to the texture by name rather than by pointer.
    return [t](RendererComponent& r, std::size_t slot) { r.materialAt(slot)->mainTextureName = t->name(); };
}
SlotChange SetColor(Color c) {
    return [c](RendererComponent& r, std::size_t slot) { r.materialAt(slot)->color = c; };
}

// Each kind supplies what differs between the three families: the group type, the record number,
// the word for messages, the list of alternatives and how one becomes a slot change. The type
// number ends up in the settings records, so changing it would make existing records replay as
// another kind.
struct MaterialKind {
    using Group = SimpleCustomizer_Materials;
    static constexpr int32_t type = 1;
    static constexpr const char* word = "material";
    static const auto& Alternatives(const Group& g) { return g.materials; }
    static SlotChange Change(const platform::Ref<Material>& m) { return SwapMaterial(m.Get()); }
    static bool IsNone(const platform::Ref<Material>& m) { return !m; }
};

struct TextureKind {
    using Group = SimpleCustomizer_Textures;
    static constexpr int32_t type = 2;
    static constexpr const char* word = "texture";
    static const auto& Alternatives(const Group& g) { return g.textures; }
    static SlotChange Change(const platform::Ref<Texture2D>& t) { return SetTexture(t.Get()); }
    static bool IsNone(const platform::Ref<Texture2D>& t) { return !t; }
};

struct ColorKind {
    using Group = SimpleCustomizer_Colors;
    static constexpr int32_t type = 3;
    static constexpr const char* word = "colour";
    static const auto& Alternatives(const Group& g) { return g.colors; }
    static SlotChange Change(const Color& c) { return SetColor(c); }
    // A colour is a plain value without a null state, so every listed one can be chosen.
    static bool IsNone(const Color&) { return false; }
};

// Checks the group, then the alternative, then applies and records. A failed check returns with
// nothing changed or recorded, whereas a failure while applying returns false with the choice
// recorded all the same.
template <class K>
bool ChangeFamily(SimpleCustomizer& self, const std::vector<std::shared_ptr<typename K::Group>>& groups, int32_t group,
                  int32_t idx) {
    const std::string word = K::word;
    if (Outside(group, groups.size()) || !groups[static_cast<std::size_t>(group)]) {
        platform::Log::Error("[SimpleCustomizer] The " + word + " group index is invalid: " + Num(group), &self);
        return false;
    }
    // Held while engine callbacks run: they may change the group list.
    const std::shared_ptr<typename K::Group> g = groups[static_cast<std::size_t>(group)];
    const auto& alternatives = K::Alternatives(*g);
    if (Outside(idx, alternatives.size())) {
        platform::Log::Error(
            "[SimpleCustomizer] The " + word + " index is invalid: " + Num(idx) + ", for group: " + Num(group), &self);
        return false;
    }
    const auto& chosen = alternatives[static_cast<std::size_t>(idx)];
    if (K::IsNone(chosen)) {
        platform::Log::Error(
            "[SimpleCustomizer] The " + word + " at " + Num(idx) + ", for group: " + Num(group) + ", is null.", &self);
        return false;
    }
    bool applied = true;
    // While the flag is set the choice is only recorded; OnStarted applies it later.
    if (!self.isBlueprintInstance) {
        // Written back to the group: a depth of 0 or less becomes 1, the direct children.
        if (g->depth < 1) g->depth = 1;
        // matIdx is indexed by the alternative, not by the group, and a list that is too short
        // means slot 0. With matIdx {2, 0}, alternative 0 goes to slot 2, alternative 1 to slot 0
        // and alternative 4 also to slot 0.
        const int32_t slot = Outside(idx, g->matIdx.size()) ? 0 : g->matIdx[static_cast<std::size_t>(idx)];
        // Built before anything is applied: it captures the pointer or colour by value, so
        // callbacks that alter the list of alternatives do not affect the change under way.
        const SlotChange change = K::Change(chosen);
        // A target object takes precedence over the search by name: only its own renderer is
        // changed, and the group's name and depth play no part.
        if (SceneObject* target = g->targetObj.Get()) {
            if (auto* r = target->GetComponent<RendererComponent>()) {
                applied = ChangeSlot(*r, slot, change, &self);
            } else {
                platform::Log::Error("The TargetObject has no Renderer.", &self);
                applied = false;
            }
        } else {
            applied = Walk(g->name, slot, self.gameObject(), g->depth, 0, change, &self);
        }
    }
    self.UpdateSetting(K::type, group, idx);
    return applied;
}

// Returns the first group with exactly this name, so a later duplicate cannot be reached by name.
// Null entries are skipped. The -1 for no match can be passed on to a change method, which rejects
// it as an invalid group.
template <class G> int32_t FindGroup(const std::vector<std::shared_ptr<G>>& groups, std::string_view name) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] && groups[i]->name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void SimpleCustomizer::OnStarted() {
    // Has to come before the replay, since with the flag set the change methods would record the
    // choices again without applying them.
    isBlueprintInstance = false;
    // Each replay records its choice again; the snapshot keeps the walk
    // independent of that.
    const std::vector<SettingsPtr> records = settings;
    for (const SettingsPtr& s : records) {
        if (!s) continue;
        // The snapshot copies pointers, not records, so the values are read out before a change
        // that may write to the same record.
        const int32_t group = s->group;
        const int32_t idx = s->idx;
        switch (s->type) {
            case 0: ChangeObject(group, idx); break;
            case 1: ChangeMaterial(group, idx); break;
            case 2: ChangeTexture(group, idx); break;
            case 3: ChangeColor(group, idx); break;
            // A record of an unknown type is passed over but stays in the settings.
            default: break;
        }
    }
}

// Activates the chosen object and deactivates the others in its group. Unlike the material and
// texture families it accepts a null entry: choosing it hides the rest and shows nothing.
bool SimpleCustomizer::ChangeObject(int32_t group, int32_t idx) {
    if (Outside(group, objGroups.size()) || !objGroups[static_cast<std::size_t>(group)]) {
        platform::Log::Error("[SimpleCustomizer] The object group index is invalid: " + Num(group), this);
        return false;
    }
    const std::shared_ptr<SimpleCustomizer_ObjectGroup> g = objGroups[static_cast<std::size_t>(group)];
    if (Outside(idx, g->objects.size())) {
        platform::Log::Error(
            "[SimpleCustomizer] The object index is invalid: " + Num(idx) + ", for group: " + Num(group), this);
        return false;
    }
    if (!isBlueprintInstance) {
        // Copied because switching objects on and off can run callbacks that alter the group's
        // list during the loop.
        const std::vector<platform::Ref<SceneObject>> objects = g->objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]) objects[i]->SetActive(i == static_cast<std::size_t>(idx));
        }
    }
    UpdateSetting(0, group, idx);
    return true;
}

bool SimpleCustomizer::ChangeMaterial(int32_t group, int32_t idx) {
    return ChangeFamily<MaterialKind>(*this, matGroups, group, idx);
}

bool SimpleCustomizer::ChangeTexture(int32_t group, int32_t idx) {
    return ChangeFamily<TextureKind>(*this, texGroups, group, idx);
}

bool SimpleCustomizer::ChangeColor(int32_t group, int32_t idx) {
    return ChangeFamily<ColorKind>(*this, colGroups, group, idx);
}

int32_t SimpleCustomizer::GetObjectGroup(std::string_view name) const { return FindGroup(objGroups, name); }
int32_t SimpleCustomizer::GetMaterialGroup(std::string_view name) const { return FindGroup(matGroups, name); }
int32_t SimpleCustomizer::GetTextureGroup(std::string_view name) const { return FindGroup(texGroups, name); }
int32_t SimpleCustomizer::GetColorGroup(std::string_view name) const { return FindGroup(colGroups, name); }

// Copies the records themselves, so later changes here do not write into the caller's. The new
// list is complete before it replaces the old one, so passing this customizer's own settings works
// too. Nothing is applied at this point; OnStarted does that.
void SimpleCustomizer::UseSettings(const std::vector<SettingsPtr>& list) {
    std::vector<SettingsPtr> copies;
    copies.reserve(list.size());
    for (const SettingsPtr& s : list) {
        if (s) copies.push_back(std::make_shared<Settings>(*s));
    }
    settings = std::move(copies);
}

// Overwrites the record of the same type and group, or appends one. Choosing material 2 and then 3
// in group 0 leaves a single record with idx 3 at its first position, so the replay follows the
// order in which groups were first chosen.
void SimpleCustomizer::UpdateSetting(int32_t type, int32_t group, int32_t idx) {
    for (const SettingsPtr& s : settings) {
        if (s && s->type == type && s->group == group) {
            s->idx = idx;
            return;
        }
    }
    auto s = std::make_shared<Settings>();
    s->type = type;
    s->group = group;
    s->idx = idx;
    settings.push_back(std::move(s));
}

// Works on any node by name prefix, without a group, and makes no record, so the change is not
// replayed at start. A caller begins with currDepth 0; a higher start shortens the walk.
bool SimpleCustomizer::ChangeMatReq(const std::string& name, Material* material, int32_t slot, SceneObject& node,
                                    int32_t maxDepth, int32_t currDepth) {
    if (!material) return false;
    return Walk(name, slot, node, maxDepth, currDepth, SwapMaterial(material), this);
}

bool SimpleCustomizer::ChangeTex(const std::string& name, Texture2D* texture, int32_t slot, SceneObject& node,
                                 int32_t maxDepth, int32_t currDepth) {
    if (!texture) return false;
    return Walk(name, slot, node, maxDepth, currDepth, SetTexture(texture), this);
}

bool SimpleCustomizer::ChangeCol(const std::string& name, Color color, int32_t slot, SceneObject& node,
                                 int32_t maxDepth, int32_t currDepth) {
    return Walk(name, slot, node, maxDepth, currDepth, SetColor(color), this);
}

void registerCustomizerTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;

    // The alternatives and matIdx are separate lists paired by position alone. Inserting an
    // alternative in the middle without a matching matIdx entry shifts the slots of those after
    // it.
    r.Class<SimpleCustomizer_Materials>("nyxGame.SimpleCustomizer_Materials", M)
        .Field("name", &SimpleCustomizer_Materials::name)
        .Field("targetObj", &SimpleCustomizer_Materials::targetObj)
        .Field("materials", &SimpleCustomizer_Materials::materials)
        .Field("matIdx", &SimpleCustomizer_Materials::matIdx)
        .Field("depth", &SimpleCustomizer_Materials::depth);
    r.Class<SimpleCustomizer_Colors>("nyxGame.SimpleCustomizer_Colors", M)
        .Field("name", &SimpleCustomizer_Colors::name)
        .Field("targetObj", &SimpleCustomizer_Colors::targetObj)
        .Field("colors", &SimpleCustomizer_Colors::colors)
        .Field("matIdx", &SimpleCustomizer_Colors::matIdx)
        .Field("depth", &SimpleCustomizer_Colors::depth);
    r.Class<SimpleCustomizer_Textures>("nyxGame.SimpleCustomizer_Textures", M)
        .Field("name", &SimpleCustomizer_Textures::name)
        .Field("targetObj", &SimpleCustomizer_Textures::targetObj)
        .Field("textures", &SimpleCustomizer_Textures::textures)
        .Field("matIdx", &SimpleCustomizer_Textures::matIdx)
        .Field("depth", &SimpleCustomizer_Textures::depth);
    r.Class<SimpleCustomizer_ObjectGroup>("nyxGame.SimpleCustomizer_ObjectGroup", M)
        .Field("name", &SimpleCustomizer_ObjectGroup::name)
        .Field("objects", &SimpleCustomizer_ObjectGroup::objects);
    r.Class<SimpleCustomizer::Settings>("nyxGame.SimpleCustomizer.Settings", M)
        .Field("type", &SimpleCustomizer::Settings::type)
        .Field("group", &SimpleCustomizer::Settings::group)
        .Field("idx", &SimpleCustomizer::Settings::idx)
        .CloneByCopy();
    // A copy of a started customizer starts again: the flag is not copied.
    r.Class<SimpleCustomizer>("nyxGame.SimpleCustomizer", M)
        .Field("matGroups", &SimpleCustomizer::matGroups)
        .Field("colGroups", &SimpleCustomizer::colGroups)
        .Field("texGroups", &SimpleCustomizer::texGroups)
        .Field("objGroups", &SimpleCustomizer::objGroups)
        .Field("settings", &SimpleCustomizer::settings)
        .Field("isBlueprintInstance", &SimpleCustomizer::isBlueprintInstance)
        .NotSerialized();

    // The blocks are registered along with the types, so a single call sets up both.
    registerCustomizerBlocks(r);
}

}  // namespace nyxGame
