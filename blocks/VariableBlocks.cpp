/*
 * Finds a variable by name in a local, global or temporary scope and converts it to the type a
 * getter block holds. The three public read functions all lead to one Read, which picks the
 * Resolve overload from the scope arguments, then the Convert overload from the value type. Lookup
 * objects passed in by the block keep the variable found, so later runs can skip the search by
 * name. A failure on the way is logged on the block and leaves the type's empty value.
 */
#include "blocks/VariableBlocks.h"

#include <exception>

#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;

// Name is used only when Kept has nothing to offer, so one lookup object must serve one variable
// name. After a search, the host and its epoch are stored beside the variable to record where and
// when it was found.
nyxVar* LocalVarLookup::Find(nyxCirq& host, const nyxCirq* own, std::string_view name) {
    if (nyxVar* v = Kept(host)) return v;
    var_ = host.GetLocalVariableShared(name);
    host_ = &host;
    epoch_ = host.LocalVarsEpoch();
    // Set only when the host is the block's own nyxCirq. It is a plain pointer that owns nothing
    // and relies on var_ to keep the variable alive.
    ownVar_ = &host == own ? var_.get() : nullptr;
    return var_.get();
}

nyxVar* GlobalVarLookup::Find(nyxCirqGlobal& store, std::string_view name) {
    // A kept variable counts only for the store it came from. A failed search leaves var_ null, so
    // the next run searches again and can find a variable added since then.
    if (var_ && store_.Get() == &store) return var_.get();
    var_ = store.GetVariableShared(name);
    store_ = &store;
    return var_.get();
}

namespace detail {

namespace {

// A type outside the enumeration is shown as the last one.
const char* TypeName(VariableType type) {
    // The caller joins the name to a std::string, and joining a null pointer is undefined
    // behaviour, so null must not leave this function.
    const char* name = VariableTypeName(type);
    return name ? name : "SystemObject";
}

// The variable's own conversions, with its own type read in line. The text
// form and the raw value take any variable.
bool Convert(const nyxVar& v, bool& out) { return TakeTyped(v, out) || v.TryGetBool(out); }
// The direct read comes first, and the general conversion runs only when it declines.
bool Convert(const nyxVar& v, int32_t& out) { return TakeTyped(v, out) || v.TryGetInt(out); }
bool Convert(const nyxVar& v, float& out) { return TakeTyped(v, out) || v.TryGetFloat(out); }
bool Convert(const nyxVar& v, std::string& out) {
    out = v.ToString();
    return true;
}
bool Convert(const nyxVar& v, platform::Rect& out) { return v.TryGetRect(out); }
bool Convert(const nyxVar& v, platform::Color& out) { return v.TryGetColor(out); }
bool Convert(const nyxVar& v, platform::Vector2& out) { return v.TryGetVector2(out); }
bool Convert(const nyxVar& v, platform::Vector3& out) { return v.TryGetVector3(out); }
bool Convert(const nyxVar& v, platform::Variant& out) {
    out = v.GetValue();
    return true;
}
// The getters fill a plain pointer, so the result passes through raw before out takes it. Raw is
// deduced from the getter, which lets one template serve the four reference types below. On
// failure out is still assigned, so callers must go by the returned flag.
template <class T, class Raw> bool ConvertRef(const nyxVar& v, platform::Ref<T>& out, bool (nyxVar::*tryGet)(Raw*&) const) {
    Raw* raw = nullptr;
    const bool ok = (v.*tryGet)(raw);
    out = raw;
    return ok;
}
bool Convert(const nyxVar& v, platform::Ref<platform::SceneObject>& out) {
    return ConvertRef(v, out, &nyxVar::TryGetWorldObject);
}
bool Convert(const nyxVar& v, platform::Ref<platform::Object>& out) {
    return ConvertRef(v, out, &nyxVar::TryGetAssetObject);
}
bool Convert(const nyxVar& v, platform::Ref<platform::Component>& out) {
    return ConvertRef(v, out, &nyxVar::TryGetComponent);
}
bool Convert(const nyxVar& v, platform::Ref<nyxCirq>& out) { return ConvertRef(v, out, &nyxVar::TryGetCirq); }

// The variable of the block's scope (null when missing); `failed` when there
// is no host or store to look in, which is logged here.
nyxVar* Resolve(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                bool& failed) {
    // LocalHost may run the target block, so the host can differ from run to run; the lookup
    // therefore gets it anew each time.
    nyxCirq* host = LocalHost(self, name, target);
    if (!host) {
        failed = true;
        return nullptr;
    }
    return lookup.Find(*host, self.owningCirq, name);
}

nyxVar* Resolve(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, bool& failed) {
    nyxCirqGlobal* store = GlobalStore(self, name);
    // The store is fetched before the lookup is asked, so a kept variable isn't used when there is
    // no store.
    if (!store) {
        failed = true;
        return nullptr;
    }
    return lookup.Find(*store, name);
}

// The flag stays untouched, as no host or store is needed here; a null result is reported by Read
// as a variable not found.
nyxVar* Resolve(nyxBlock& self, const std::string& name, TempVarLookup& lookup, bool&) {
    return lookup.Find(self.owningEvent, name);
}

template <class T, class... Scope>
[[gnu::noinline]] BlockReturn Read(nyxBlock& self, const std::string& name, T& value, Scope&... scope) {
    // The type's own empty value is each holder's failure value (black for a colour).
    value = T{};
    try {
        bool failed = false;
        nyxVar* v = Resolve(self, name, scope..., failed);
        // Resolve has already logged why, so returning here avoids a second, misleading "could not
        // be found" message.
        if (failed) return BlockReturn::Error;
        if (!v) {
            self.Log(LogType::Error, "The variable could not be found [" + name + "]");
            return BlockReturn::Error;
        }
        // Conversion goes into a separate object, so a half-filled result of a failed conversion
        // never reaches value.
        T out{};
        if (Convert(*v, out)) {
            value = std::move(out);
            return BlockReturn::OK;
        }
        self.Log(LogType::Error, "The variable value can't be converted [" + name + "] [" + TypeName(v->type) + "]");
        return BlockReturn::Error;
    } catch (const std::exception& e) {
        // Emptied again in case the exception came while value was being assigned.
        value = T{};
        self.Log(LogType::Error, e.what());
        return BlockReturn::Error;
    }
}

}  // namespace

// Only an unset target means the block's own nyxCirq; a target that runs and gives null is an
// error. The message is logged here, so callers just need to test for null.
nyxCirq* LocalHost(nyxBlock& self, const std::string& name, nyxCirq_Value* target) {
    nyxCirq* host = target ? target->RunAndGetnyxCirq() : self.owningCirq;
    if (!host) self.Log(LogType::Error, "The Target is invalid [" + name + "]");
    return host;
}

// A block without an owning nyxCirq is treated like a missing store: the same message and a null
// result.
nyxCirqGlobal* GlobalStore(nyxBlock& self, const std::string& name) {
    nyxCirqGlobal* store = self.owningCirq ? self.owningCirq->CirqGlobal() : nullptr;
    if (!store) self.Log(LogType::Error, "The nyxCirqGlobal object was not found [" + name + "]");
    return store;
}

// These three wrappers differ only in the scope arguments at the end, whose types and order must
// match one of the Resolve overloads.
template <class T> BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, T& value) {
    return Read(self, name, value, lookup);
}
template <class T>
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      T& value) {
    return Read(self, name, value, target, lookup);
}
template <class T> BlockReturn ReadTemp(nyxBlock& self, const std::string& name, TempVarLookup& lookup, T& value) {
    return Read(self, name, value, lookup);
}

// The value types of the holders the getters are made for.
#define NYX_VARIABLE_READS(T)                                                                          \
    template BlockReturn ReadGlobal<T>(nyxBlock&, const std::string&, GlobalVarLookup&, T&);          \
    template BlockReturn ReadLocal<T>(nyxBlock&, const std::string&, nyxCirq_Value*, LocalVarLookup&, \
                                      T&);                                                             \
    template BlockReturn ReadTemp<T>(nyxBlock&, const std::string&, TempVarLookup&, T&);
// The templates are defined in a source file, so other files can link only to the types listed
// here. A getter for a new value type needs a line here and a Convert overload; without the
// overload this line doesn't compile, since a reference can't bind to a different type.
NYX_VARIABLE_READS(bool)
NYX_VARIABLE_READS(int32_t)
NYX_VARIABLE_READS(float)
NYX_VARIABLE_READS(std::string)
NYX_VARIABLE_READS(platform::Rect)
NYX_VARIABLE_READS(platform::Color)
NYX_VARIABLE_READS(platform::Vector2)
NYX_VARIABLE_READS(platform::Vector3)
NYX_VARIABLE_READS(platform::Ref<platform::SceneObject>)
NYX_VARIABLE_READS(platform::Ref<platform::Object>)
NYX_VARIABLE_READS(platform::Variant)
NYX_VARIABLE_READS(platform::Ref<platform::Component>)
NYX_VARIABLE_READS(platform::Ref<nyxCirq>)
#undef NYX_VARIABLE_READS

nyxBlockAttribute VariableMenu(const char* sub, std::string name, BlockType type, int32_t order, const char* icon,
                               std::string help, const platform::TypeInfo* returns, std::string returnText) {
    nyxBlockAttribute a =
        BlockMenu("Variables", sub, std::move(name), type, order, std::move(help), returns, std::move(returnText));
    // The icon isn't among BlockMenu's arguments, so it is set on the finished entry.
    a.ShowIcon = icon;
    return a;
}

// The help and the text after the field come from the caller, so getters of different scopes can
// share the "Get" label.
nyxBlockFieldAttribute GetterNameLabel(const char* help, const char* after) {
    nyxBlockFieldAttribute f = VariableNameLabel("Get", "Variable Name - String", help);
    f.ShowAfterField = after;
    return f;
}

// The help text promises the block's own nyxCirq for an unset target; LocalHost keeps that
// promise, so change the two together.
nyxBlockFieldAttribute GetterTargetLabel(const char* after) {
    nyxBlockFieldAttribute f =
        SelfTargetLabel("in", "Target - nyxCirq Object",
                        "The nyxCirq Object to read the variable from. Leave it unset to read a local variable of the "
                        "current Cirq object (Self nyxCirq).");
    f.ShowAfterField = after;
    return f;
}

// Like GetterNameLabel, but the label reads "Name" instead of "Get".
nyxBlockFieldAttribute ReferenceNameLabel(const char* help, const char* after) {
    nyxBlockFieldAttribute f = VariableNameLabel("Name", "Variable Name - String", help);
    f.ShowAfterField = after;
    return f;
}

}  // namespace detail

// Adds the blocks of VariableFamily to the given registry.
void registerVariableBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(VariableFamily, r); }

}  // namespace nyxCirqKit
