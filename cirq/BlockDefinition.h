#pragma once
// One definition per block. A family header opens its family once; each block
// of it is one NYX_BLOCK class whose fields, menu entry, field labels, help
// text and body stand together; the family's registration function finds
// every block of the family, in the order they are written, with no list to
// keep beside them. The stored name is the family's namespace and the class
// name as written ("nyxCirqKit.If_nyxBlock").
//
//   NYX_BLOCK_FAMILY(LanguageFamily, "nyxCirqKit", nyxCommon::kCirqModule)
//
//   NYX_BLOCK(LanguageFamily, SetLang_nyxBlock, nyxBlock) {
//   public:
//       std::shared_ptr<LangNameData> lang = std::make_shared<LangNameData>();
//       static void Describe(BlockDescription<Self>& d) {
//           d.Menu(BlockMenu("Common", "Misc", "Set Language", BlockType::Action, 0, "Makes ... active."))
//               .Field("lang", &Self::lang, FieldLabel("Set Language to"));
//       }
//       BlockReturn Run(BlockReturn) override { ... }
//   };
//
//   // in the family's source file:
//   void registerLanguageBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(LanguageFamily, r); }
//
// Families are found through __COUNTER__ at compile time: nothing registers
// itself from a static initialiser, and a header included by several source
// files registers its blocks only where its family's function is defined.

#include <any>
#include <string>
#include <type_traits>
#include <utility>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxBlock.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

// Gives a block class its run-time type and its base without naming the
// class a second time. `Self` names the block inside its own definition.
template <class SelfT, class Base> class BlockOf : public Base {
public:
    using Super = Base;
    using Self = SelfT;
    using Base::Base;
    static platform::TypeInfo& StaticType() { return platform::TypeOf<SelfT>(); }
    const platform::TypeInfo& GetType() const override { return StaticType(); }
};

// What a block's Describe tells the registry: its menu entry and its stored
// fields with their labels. Only labelled fields are written to the stored form.
template <class T> class BlockDescription {
public:
    explicit BlockDescription(platform::ClassBuilder<T>& b) : b_(b) {}

    BlockDescription& Menu(nyxBlockAttribute menu) {
        b_.Attribute(std::move(menu));
        return *this;
    }
    // A stored field, possibly declared by a shared base of the block.
    template <class V, class C> BlockDescription& Field(std::string name, V C::*member, nyxBlockFieldAttribute label) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
        b_.Field(std::move(name), static_cast<V T::*>(member)).FieldAttribute(std::move(label));
        return *this;
    }
    // A field the registry knows (for reading by name) but the editor does not label.
    template <class V, class C> BlockDescription& Unlabelled(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
        b_.Field(std::move(name), static_cast<V T::*>(member));
        return *this;
    }
    // Everything else the registry can be told of the class.
    platform::ClassBuilder<T>& Class() { return b_; }

private:
    platform::ClassBuilder<T>& b_;
};

namespace blockdef {

// The answer of a family slot: a block class with its name, or nothing.
template <class T> struct Entry {
    const char* name;
};
struct NoEntry {};

template <class Family, class T> void RegisterEntry(platform::Registry& r, Entry<T> e) {
    auto builder = r.Class<T>(std::string(Family::kNamespace) + "." + e.name, Family::kModule);
    BlockDescription<T> d(builder);
    T::Describe(d);
}
template <class Family> void RegisterEntry(platform::Registry&, NoEntry) {}

template <class Family, int First, int... I>
void RegisterRange(platform::Registry& r, std::integer_sequence<int, I...>) {
    // BlockAt is found next to the family (argument-dependent lookup).
    (RegisterEntry<Family>(r, BlockAt(static_cast<Family*>(nullptr), std::integral_constant<int, First + I>{})), ...);
}

}  // namespace blockdef
}  // namespace nyxCirqKit

// Opens a family of blocks: its tag, the namespace of its stored names and
// the module its classes are registered in.
#define NYX_BLOCK_FAMILY(Family, nameSpace, module)                                              \
    namespace {                                                                                  \
    struct Family {                                                                              \
        static constexpr int kFirst = __COUNTER__;                                               \
        static constexpr const char* kNamespace = nameSpace;                                     \
        static constexpr std::string_view kModule = module;                                      \
    };                                                                                           \
    template <int N>                                                                             \
    constexpr ::nyxCirqKit::blockdef::NoEntry BlockAt(Family*, std::integral_constant<int, N>) { \
        return {};                                                                               \
    }                                                                                            \
    }

// Starts a block class of a family; the class body follows in braces. The
// base may be a template with several arguments.
#define NYX_BLOCK(Family, Class, ...) NYX_BLOCK_AT(__COUNTER__, Family, Class, __VA_ARGS__)
#define NYX_BLOCK_AT(N, Family, Class, ...)                                                      \
    class Class;                                                                                 \
    namespace {                                                                                  \
    constexpr ::nyxCirqKit::blockdef::Entry<Class> BlockAt(Family*, std::integral_constant<int, N>) { \
        return {#Class};                                                                         \
    }                                                                                            \
    }                                                                                            \
    class Class : public ::nyxCirqKit::BlockOf<Class, __VA_ARGS__>

// Registers every block of the family written so far in this source file.
#define NYX_REGISTER_BLOCKS(Family, registry)                                                   \
    ::nyxCirqKit::blockdef::RegisterRange<Family, Family::kFirst + 1>(                          \
        registry, std::make_integer_sequence<int, __COUNTER__ - Family::kFirst - 1>{})
