#include "rpg/actors/CustomizerBlocks.h"

#include <string>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

namespace {

using nyxCirqKit::BlockReturn;
using platform::LogType;

constexpr const char* kFieldsNotSet = "The index and group fields must be set.";
constexpr const char* kTargetInvalid = "The Target is invalid.";
constexpr const char* kNoCustomizer = "The Target is invalid. It has no SimpleCustomizer component.";
constexpr const char* kGroupType = "The group field must contain either an Integer (index) or String (name) value.";
constexpr const char* kChangeFailed = "Something went wrong. You might have passed an invalid index.";

struct ColorOps {
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetColorGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeColor(g, i); }
};
struct MaterialOps {
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetMaterialGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeMaterial(g, i); }
};
struct ObjectOps {
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetObjectGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeObject(g, i); }
};
struct TextureOps {
    static int32_t Find(const SimpleCustomizer& c, const std::string& n) { return c.GetTextureGroup(n); }
    static bool Change(SimpleCustomizer& c, int32_t g, int32_t i) { return c.ChangeTexture(g, i); }
};

template <class B> void CreatedCustomize(B& b) {
    // The program's own object does not change, so it is always kept.
    if (!b.target) b.cacheTarget = true;
    SetupGameBlock(b, b.idx && b.group, kFieldsNotSet);
}

template <class B> SimpleCustomizer* ResolveCustomizer(B& b) {
    if (SimpleCustomizer* kept = b.cust.Get()) return kept;
    platform::SceneObject* obj = nullptr;
    if (b.target) obj = b.target->RunAndGetWorldObject();
    else if (b.owningCirq && b.owningCirq->owner()) obj = &b.owningCirq->gameObject();
    if (!obj) {
        b.Log(LogType::Error, kTargetInvalid);
        return nullptr;
    }
    b.cust = obj->template GetComponent<SimpleCustomizer>();
    if (!b.cust) b.Log(LogType::Error, kNoCustomizer);
    return b.cust.Get();
}

template <class Ops, class B> BlockReturn RunCustomize(B& b) {
    if (!b.idx || !b.group) {
        b.Log(LogType::Error, kFieldsNotSet);
        return BlockReturn::Error;
    }
    BlockReturn result = BlockReturn::Error;
    if (SimpleCustomizer* c = ResolveCustomizer(b)) {
        const platform::Variant v = b.group->RunAndGetValue();
        int32_t groupIndex = -1;
        bool known = true;
        if (const int32_t* i = v.Get<int32_t>()) groupIndex = *i;
        else if (const std::string* name = v.Get<std::string>()) groupIndex = Ops::Find(*c, *name);
        else known = false;
        if (!known) b.Log(LogType::Error, kGroupType);
        else if (!Ops::Change(*c, groupIndex, b.idx->RunAndGetInt())) b.Log(LogType::Error, kChangeFailed);
        else result = BlockReturn::OK;
    }
    if (!b.cacheTarget) b.cust = nullptr;
    return result;
}

}  // namespace

void Customize_ChangeCol_nyxBlock::Created() { CreatedCustomize(*this); }
BlockReturn Customize_ChangeCol_nyxBlock::Run(BlockReturn) { return RunCustomize<ColorOps>(*this); }

void Customize_ChangeMat_nyxBlock::Created() { CreatedCustomize(*this); }
BlockReturn Customize_ChangeMat_nyxBlock::Run(BlockReturn) { return RunCustomize<MaterialOps>(*this); }

void Customize_ChangeObj_nyxBlock::Created() { CreatedCustomize(*this); }
BlockReturn Customize_ChangeObj_nyxBlock::Run(BlockReturn) { return RunCustomize<ObjectOps>(*this); }

void Customize_ChangeTex_nyxBlock::Created() { CreatedCustomize(*this); }
BlockReturn Customize_ChangeTex_nyxBlock::Run(BlockReturn) { return RunCustomize<TextureOps>(*this); }

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Attr{"Render", "Customizer (nyxRPG)"};

template <class B> void Register(platform::Registry& r, const char* cls, const char* name, int32_t order,
                                 const char* description) {
    r.Class<B>(std::string("nyxGame.") + cls, nyxCommon::kRpgModule)
        .Attribute(Attr(name, BlockType::Action, order, description))
        .Field("idx", &B::idx)
        .FieldAttribute(FieldLabel("to", "", "The index to apply.", "-invalid-"))
        .Field("group", &B::group)
        .FieldAttribute(FieldLabel("on", "", "The group name (string) or index (integer) to affect.", "-invalid-"))
        .Field("target", &B::target)
        .FieldAttribute(nyxCirqKit::SelfTargetLabel(
            "of", "", "The target WorldObject that has a SimpleCustomizer component on it."))
        .Field("cacheTarget", &B::cacheTarget)
        .FieldAttribute(FieldLabel("Cache target", "",
                                   "Tell nyxCirq if it can cache a reference to the Target Object, if you know it "
                                   "will not change, improving performance a little. This is done either way when "
                                   "the target is -self-"));
}

}  // namespace

void registerCustomizerBlocks(platform::Registry& r) {
    Register<Customize_ChangeCol_nyxBlock>(r, "Customize_ChangeCol_nyxBlock", "Change Color", 3,
                                           "Change the active colour of a group in target Simple Customizer.");
    Register<Customize_ChangeMat_nyxBlock>(r, "Customize_ChangeMat_nyxBlock", "Change Material", 4,
                                           "Change the active material of a group in target Simple Customizer.");
    Register<Customize_ChangeObj_nyxBlock>(r, "Customize_ChangeObj_nyxBlock", "Change Object", 5,
                                           "Change the active object of a group in target Simple Customizer.");
    Register<Customize_ChangeTex_nyxBlock>(r, "Customize_ChangeTex_nyxBlock", "Change Texture", 6,
                                           "Change the active texture of a group in target Simple Customizer.");
}

}  // namespace nyxGame
