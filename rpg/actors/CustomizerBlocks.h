/*
 * Applies an index to one group of a SimpleCustomizer from a script block. CustomizeBlock does the
 * running: it finds the component, turns the group value into an index and logs failures. The
 * concrete blocks pass themselves in as Self, so their static Find and Change are bound at compile
 * time and decide which kind of group is touched. The component reference outlives a run only when
 * caching is on.
 */
#pragma once
// The customizer blocks (menu "Render" / "Customizer (nyxRPG)"): pick the
// object, material, texture or colour of a group of the SimpleCustomizer on
// the target object. The group is given by name or by index.

#include <cstdint>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "rpg/actors/SimpleCustomizer.h"
#include "services/GameBlockSetup.h"

namespace platform {
class Registry;
}

namespace nyxGame {

NYX_BLOCK_FAMILY(CustomizerFamily, "nyxGame", nyxCommon::kRpgModule)

// One change of the target's customizer: Self finds a group by name with
// `Find` and applies an index to a group with `Change`.
template <class Self> class CustomizeBlock : public TargetObjectBlock<nyxCirqKit::nyxBlock> {
public:
    using Super = TargetObjectBlock<nyxCirqKit::nyxBlock>;
    // Required, as is `group`; Run refuses to start without both.
    nyxCirqKit::Int_Value* idx = nullptr;
    nyxCirqKit::nyxValue_Block* group = nullptr;
    // When true, later runs skip the target lookup as long as `cust` still resolves, so a changed
    // target goes unnoticed.
    bool cacheTarget = false;
    platform::Ref<SimpleCustomizer> cust;  // kept between runs only while caching

    void Created() override {
        // The program's own object does not change, so it is always kept.
        if (!target) cacheTarget = true;
        SetupGameBlock(*this, idx && group, kFieldsNotSet);
    }
    // Finds the customizer first, so with no usable target neither `group` nor `idx` is run.
    // `group` runs next, and `idx` just when the group value had a usable type.
    BlockReturn Run(BlockReturn) override {
        if (!idx || !group) {
            Log(platform::LogType::Error, kFieldsNotSet);
            return BlockReturn::Error;
        }
        BlockReturn result = BlockReturn::Error;
        if (SimpleCustomizer* c = Customizer()) {
            const platform::Variant v = group->RunAndGetValue();
            // An integer is taken as the index as it is, and a string goes through Self::Find. The
            // group value 2 with an `idx` of 5 ends in Self::Change(c, 2, 5).
            int32_t groupIndex = -1;
            // Tells a value of the wrong type apart from an index that Change refuses, as the two
            // get different messages.
            bool known = true;
            if (const int32_t* i = v.Get<int32_t>()) groupIndex = *i;
            else if (const std::string* name = v.Get<std::string>()) groupIndex = Self::Find(*c, *name);
            else known = false;
            if (!known) {
                Log(platform::LogType::Error,
                    "The group field must contain either an Integer (index) or String (name) value.");
            } else if (!Self::Change(*c, groupIndex, idx->RunAndGetInt())) {
                Log(platform::LogType::Error, "Something went wrong. You might have passed an invalid index.");
            } else {
                result = BlockReturn::OK;
            }
        }
        // Reached after a failed lookup or change too, so without caching the next run looks the
        // target up afresh.
        if (!cacheTarget) cust = nullptr;
        return result;
    }
    // Compares by identity with the three block fields. A null `b` is refused first, as it would
    // otherwise match an unset field.
    bool HasField(const nyxCirqKit::nyxBlock* b) const override {
        return b && (b == idx || b == group || b == target);
    }

protected:
    // Shared by the Describe of the concrete blocks, which differ in name, order and help text.
    template <class D> static void CustomizeFields(D& d, const char* name, int32_t order, const char* description) {
        d.Menu(nyxCirqKit::BlockMenu("Render", "Customizer (nyxRPG)", name, BlockType::Action, order, description))
            .Field("idx", &CustomizeBlock::idx, FieldLabel("to", "", "The index to apply.", "-invalid-"))
            .Field("group", &CustomizeBlock::group,
                   FieldLabel("on", "", "The group name (string) or index (integer) to affect.", "-invalid-"))
            .Field("target", &CustomizeBlock::target,
                   nyxCirqKit::SelfTargetLabel("of", "",
                                               "The target WorldObject that has a SimpleCustomizer component on it."))
            .Field("cacheTarget", &CustomizeBlock::cacheTarget,
                   FieldLabel("Cache target", "",
                              "Tell nyxCirq if it can cache a reference to the Target Object, if you know it will "
                              "not change, improving performance a little. This is done either way when the target "
                              "is -self-"));
    }

private:
    static constexpr const char* kFieldsNotSet = "The index and group fields must be set.";

    // Tries the kept reference before the target. `cust` is filled even without caching; Run
    // clears it at the end.
    SimpleCustomizer* Customizer() {
        if (SimpleCustomizer* kept = cust.Get()) return kept;
        platform::SceneObject* obj = TargetObject();
        if (!obj) {
            Log(platform::LogType::Error, "The Target is invalid.");
            return nullptr;
        }
        // A target without the component leaves `cust` null, so the next run searches again.
        cust = obj->GetComponent<SimpleCustomizer>();
        if (!cust) Log(platform::LogType::Error, "The Target is invalid. It has no SimpleCustomizer component.");
        return cust.Get();
    }
};

NYX_BLOCK(CustomizerFamily, Customize_ChangeCol_nyxBlock, CustomizeBlock<Customize_ChangeCol_nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        CustomizeFields(d, "Change Color", 3, "Change the active colour of a group in target Simple Customizer.");
    }
    // Find and Change must address the same kind of group, since the index found by name is handed
    // straight to Change.
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetColorGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeColor(g, i); }
};

NYX_BLOCK(CustomizerFamily, Customize_ChangeMat_nyxBlock, CustomizeBlock<Customize_ChangeMat_nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        CustomizeFields(d, "Change Material", 4, "Change the active material of a group in target Simple Customizer.");
    }
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetMaterialGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeMaterial(g, i); }
};

NYX_BLOCK(CustomizerFamily, Customize_ChangeObj_nyxBlock, CustomizeBlock<Customize_ChangeObj_nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        CustomizeFields(d, "Change Object", 5, "Change the active object of a group in target Simple Customizer.");
    }
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetObjectGroup(n); }
    // A false answer here becomes the error message and result of CustomizeBlock::Run.
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeObject(g, i); }
};

NYX_BLOCK(CustomizerFamily, Customize_ChangeTex_nyxBlock, CustomizeBlock<Customize_ChangeTex_nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        CustomizeFields(d, "Change Texture", 6, "Change the active texture of a group in target Simple Customizer.");
    }
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetTextureGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeTexture(g, i); }
};

void registerCustomizerBlocks(platform::Registry& registry);

}  // namespace nyxGame
