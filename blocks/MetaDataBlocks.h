/*
 * Reads named metadata entries from a target object and offers them as typed block values.
 * MetaBlock holds the entry name and target; MetaGetter adds the common run: find the carrier,
 * find the entry, convert it, and log the step that failed. What differs by type sits in small
 * policy structs (Typed, Reference, AsText, AsObject), which supply the conversion, the failure
 * value and the wording. A concrete getter is thus mostly a choice of holder and policy plus its
 * menu text. GetMeta_nyxBlock and MetaDefined_nyxBlock skip MetaGetter and run their own code.
 */
#pragma once
// Value blocks that read the named metadata entries of an object that carries
// them (graphs and their nodes, quests and their conditions and rewards).

#include <exception>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "foundation/nyxMetaData.h"

namespace nyxCirqKit {

NYX_BLOCK_FAMILY(MetaDataFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace meta {

using nyxCommon::nyxMetaData;

inline constexpr char kUnset[] = "The name and target must be set.";
inline constexpr char kTargetInvalid[] = "The Target is invalid";

// The words of a getter's messages: "variable" for most, "data" for some.
struct Words {
    // Both texts end in an open bracket; the caller appends the entry name and the closing
    // bracket.
    const char* notFound;
    const char* notConvertible;
};
// These objects are passed to the policies as reference template arguments, which requires static
// storage, so they must stay at namespace scope.
inline constexpr Words kVariableWords{"The variable could not be found [", "The variable value can't be converted ["};
inline constexpr Words kDataWords{"The data could not be found [", "The data value can't be converted ["};

const char* TypeName(nyxMetaData::DataType type);

nyxBlockAttribute Menu(const char* name, const char* help, const char* returns,
                       BlockType type = BlockType::Variable);
nyxBlockFieldAttribute NameLabel(const char* label, const char* help);
nyxBlockFieldAttribute TargetLabel(const char* after);

// The object the target yields, when it carries metadata.
nyxCommon::nyxMetaDataInterface* Carrier(SystemObject_Value* target);

// Fields and checks every block of the family shares.
template <class Holder> class MetaBlock : public Holder {
public:
    using Super = Holder;
    // A plain string, not a block to evaluate, so the name is fixed when the block is set up.
    std::string varName = "var";
    SystemObject_Value* target = nullptr;

    // The this-> is needed because the base depends on a template parameter and its members are
    // not found by plain lookup.
    void Created() override {
        this->blockIsValid = true;
        if (varName.empty() || !target) this->Log(platform::LogType::Error, kUnset);
    }

protected:
    // Adds the two shared fields in display order; after is the text shown behind the target, such
    // as "as Int".
    template <class D> static void Fields(D& d, const char* after) {
        d.Field("varName", &MetaBlock::varName, NameLabel("Get", "Name of a metaData entry."))
            .Field("target", &MetaBlock::target, TargetLabel(after));
    }
};

// A typed getter: `Get::Read(entry, out)` converts the entry (false: it
// cannot), `Get::kWords` words the messages, `Get::kNamedTarget` adds the
// entry's name to the target message.
template <class Holder, class Get> class MetaGetter : public MetaBlock<Holder> {
public:
    using Super = MetaBlock<Holder>;

    // Each failing path leaves the policy's failure value in place, so a reader of value never
    // sees a result from an earlier run.
    BlockReturn Run(BlockReturn) override {
        try {
            // Reset inside the try and before the target is evaluated, as that evaluation can run
            // other blocks.
            this->value = Get::Failure();
            nyxCommon::nyxMetaDataInterface* carrier = Carrier(this->target);
            if (!carrier) {
                // With kNamedTarget and an entry called weapon the message is "The Target is
                // invalid [weapon]"; otherwise it has no suffix.
                this->Log(platform::LogType::Error,
                          Get::kNamedTarget ? std::string(kTargetInvalid) + " [" + this->varName + "]"
                                            : std::string(kTargetInvalid));
                return BlockReturn::Error;
            }
            // The shared pointer type is kept in a local so that the entry can be used for both
            // the conversion and the message below.
            const nyxCommon::nyxMetaDataPtr entry = carrier->GetMetaData(this->varName);
            if (!entry) {
                this->Log(platform::LogType::Error, std::string(Get::kWords.notFound) + this->varName + "]");
                return BlockReturn::Error;
            }
            if (Get::Read(*entry, this->value)) return BlockReturn::OK;
            // Read may have written to value before it reported false, so the failure value is put
            // back.
            this->value = Get::Failure();
            // For a String entry hp that will not convert, the text is "The variable value can't
            // be converted [hp] [String]".
            this->Log(platform::LogType::Error, std::string(Get::kWords.notConvertible) + this->varName + "] [" +
                                                    TypeName(entry->dataType) + "]");
            return BlockReturn::Error;
        } catch (const std::exception& e) {
            // Only exceptions derived from std::exception are turned into a block result; others
            // pass through to the caller.
            this->value = Get::Failure();
            return this->LogCaught(e);
        }
    }
};

// Policy for plain values. TryGet is the member function that converts the entry. The failure
// value comes from a function, because a function pointer can be a template argument even where a
// value of type T cannot.
template <class T, bool (nyxMetaData::*TryGet)(T&) const, auto kFailure, const Words& kW = kVariableWords>
struct Typed {
    static constexpr const Words& kWords = kW;
    static constexpr bool kNamedTarget = false;
    static T Failure() { return kFailure(); }
    // Writes straight into the holder's value; MetaGetter cleans up when the conversion fails.
    static bool Read(const nyxMetaData& e, T& out) { return (e.*TryGet)(out); }
};

// References come out as pointers and go into the holder's handle.
template <class T, bool (nyxMetaData::*TryGet)(T*&) const, const Words& kW = kVariableWords, bool kNamed = false>
struct Reference {
    static constexpr const Words& kWords = kW;
    static constexpr bool kNamedTarget = kNamed;
    static platform::Ref<T> Failure() { return {}; }
    // The getter wants a raw pointer reference, which the holder's Ref cannot bind to, so a local
    // pointer stands between them. It starts as null, so a getter that leaves it alone produces an
    // empty reference.
    static bool Read(const nyxMetaData& e, platform::Ref<T>& out) {
        T* p = nullptr;
        const bool ok = (e.*TryGet)(p);
        out = p;
        return ok;
    }
};

// Text policy: an entry of whatever type is rendered by its ToString.
struct AsText {
    static constexpr const Words& kWords = kVariableWords;
    static constexpr bool kNamedTarget = false;
    static std::string Failure() { return {}; }
    static bool Read(const nyxMetaData& e, std::string& out) {
        out = e.ToString();
        // Never false, so a String getter cannot end in the conversion message; a missing entry
        // still fails earlier.
        return true;
    }
};

// Hands over the entry's value unconverted, in a Variant, and like AsText never reports a failed
// conversion.
struct AsObject {
    static constexpr const Words& kWords = kVariableWords;
    static constexpr bool kNamedTarget = false;
    static platform::Variant Failure() { return {}; }
    static bool Read(const nyxMetaData& e, platform::Variant& out) {
        out = e.GetValue();
        return true;
    }
};

// Failure values for Typed, passed as function pointers. Their return types must match the T of
// the policy.
inline bool False() { return false; }
inline int32_t Zero() { return 0; }
inline float ZeroF() { return 0.0f; }
inline platform::Rect ZeroRect() { return {}; }
// Sets the last component to 1 explicitly, where the other struct types are simply
// value-initialised.
inline platform::Color Black() { return platform::Color(0, 0, 0, 1); }
inline platform::Vector2 ZeroV2() { return {}; }
inline platform::Vector3 ZeroV3() { return {}; }

}  // namespace meta

// The template arguments set the holder, the entry's getter, the value on failure and the wording;
// Run itself is inherited unchanged.
NYX_BLOCK(MetaDataFamily, GetMeta_asBool_nyxBlock,
          meta::MetaGetter<Bool_Value, meta::Typed<bool, &nyxCommon::nyxMetaData::TryGetBool, &meta::False,
                                                   meta::kDataWords>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Bool", "Gets the named metaData entry of the Target as a Boolean.", "Return - Boolean"));
        Fields(d, "as Boolean");
    }
};

// Leaves out the last argument, so its messages use the default "variable" wording.
NYX_BLOCK(MetaDataFamily, GetMeta_asInt_nyxBlock,
          meta::MetaGetter<Int_Value, meta::Typed<int32_t, &nyxCommon::nyxMetaData::TryGetInt, &meta::Zero>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Int", "Gets the named metaData entry of the Target as an Integer.", "Return - Integer"));
        Fields(d, "as Int");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asFloat_nyxBlock,
          meta::MetaGetter<Float_Value, meta::Typed<float, &nyxCommon::nyxMetaData::TryGetFloat, &meta::ZeroF>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Float", "Gets the named metaData entry of the Target as a Float.", "Return - Float"));
        Fields(d, "as Float");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asString_nyxBlock, meta::MetaGetter<String_Value, meta::AsText>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get String", "Gets the named metaData entry of the Target as its text.", "Return - String"));
        Fields(d, "as String");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asRect_nyxBlock,
          meta::MetaGetter<Rect_Value,
                           meta::Typed<platform::Rect, &nyxCommon::nyxMetaData::TryGetRect, &meta::ZeroRect>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Rect", "Gets the named metaData entry of the Target as a Rect.", "Return - Rectangle"));
        Fields(d, "as Rect");
    }
};

// A failed read gives Black, not a value-initialised Color.
NYX_BLOCK(MetaDataFamily, GetMeta_asColor_nyxBlock,
          meta::MetaGetter<Color_Value, meta::Typed<platform::Color, &nyxCommon::nyxMetaData::TryGetColor,
                                                    &meta::Black, meta::kDataWords>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Color", "Gets the named metaData entry of the Target as a Color.", "Return - Color"));
        Fields(d, "as Color");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asVector2_nyxBlock,
          meta::MetaGetter<Vector2_Value,
                           meta::Typed<platform::Vector2, &nyxCommon::nyxMetaData::TryGetVector2, &meta::ZeroV2>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Vector2", "Gets the named metaData entry of the Target as a Vector2.", "Return - Vector2"));
        Fields(d, "as Vector2");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asVector3_nyxBlock,
          meta::MetaGetter<Vector3_Value,
                           meta::Typed<platform::Vector3, &nyxCommon::nyxMetaData::TryGetVector3, &meta::ZeroV3>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Vector3", "Gets the named metaData entry of the Target as a Vector3.", "Return - Vector3"));
        Fields(d, "as Vector3");
    }
};

// Uses Reference because the entry yields a pointer; on failure the holder's reference is empty.
NYX_BLOCK(MetaDataFamily, GetMeta_asWorldObject_nyxBlock,
          meta::MetaGetter<WorldObject_Value,
                           meta::Reference<platform::SceneObject, &nyxCommon::nyxMetaData::TryGetWorldObject>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get WorldObject", "Gets the named metaData entry of the Target as a WorldObject.",
                          "Return - WorldObject"));
        Fields(d, "as WorldObject");
    }
};

NYX_BLOCK(MetaDataFamily, GetMeta_asAssetObject_nyxBlock,
          meta::MetaGetter<AssetObject_Value, meta::Reference<platform::Object, &nyxCommon::nyxMetaData::TryGetAssetObject,
                                                              meta::kDataWords>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get AssetObject", "Gets the named metaData entry of the Target as an AssetObject.",
                          "Return - AssetObject"));
        Fields(d, "as AssetObject");
    }
};

// The wording is the default one, but has to be spelled out to reach the last argument, which adds
// the entry name to the target message.
NYX_BLOCK(MetaDataFamily, GetMeta_asComponent_nyxBlock,
          meta::MetaGetter<Component_Value, meta::Reference<platform::Component, &nyxCommon::nyxMetaData::TryGetComponent,
                                                            meta::kVariableWords, true>>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Component", "Gets the named metaData entry of the Target as a Component.",
                          "Return - Component"));
        Fields(d, "as Component");
    }
};

// Unlike GetMeta_nyxBlock, which gives the same kind of result, this one logs an error and fails
// when the entry is missing.
NYX_BLOCK(MetaDataFamily, GetMeta_asSystemObject_nyxBlock, meta::MetaGetter<SystemObject_Value, meta::AsObject>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get SystemObject", "Gets the value of the named metaData entry of the Target as an object.",
                          "Return - SystemObject"));
        Fields(d, "as SystemObject");
    }
};

// Built on MetaBlock, not MetaGetter: it does no conversion and needs no failure policy.
NYX_BLOCK(MetaDataFamily, GetMeta_nyxBlock, meta::MetaBlock<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Get Value",
                          "Gets the value of the named metaData entry of the Target, typed as the entry is; none when "
                          "there is no such entry.",
                          "Return - Based on metaData type"));
        // The result has no fixed type, so no text follows the target.
        Fields(d, "");
    }
    BlockReturn Run(BlockReturn) override;
};

// Reports through its boolean value: a missing entry gives false with OK, while an invalid target
// gives false with Error.
NYX_BLOCK(MetaDataFamily, MetaDefined_nyxBlock, meta::MetaBlock<Bool_Value>) {
public:
    // The default name lives in the base, so a different one has to be assigned in the
    // constructor.
    MetaDefined_nyxBlock() { varName = "meta"; }
    // Lists the two fields itself instead of calling Fields, because that helper fixes the label
    // "Get" for the name.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(meta::Menu("Meta Defined", "True when the Target has a metaData entry of that name.", "",
                          BlockType::Condition))
            .Field("varName", &Self::varName, meta::NameLabel("Name", "Name of the metaData."))
            .Field("target", &Self::target, meta::TargetLabel("is Defined"));
    }
    BlockReturn Run(BlockReturn) override;
};

void registerMetaDataBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
