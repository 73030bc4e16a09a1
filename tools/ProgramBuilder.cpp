#include "tools/ProgramBuilder.h"

#include "cirq/ValueHolders.h"
#include "cirq/nyxCirqDataJson.h"
#include "cirq/nyxEvent.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxtools {

using nlohmann::json;
using namespace nyxCirqKit;

namespace {

// "where[i]": the place of a list entry in messages.
std::string At(const std::string& where, std::size_t i) {
    return where + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
}

class Builder {
public:
    Builder(BuildReport& report) : report_(report) {}

    std::shared_ptr<nyxEvent> Event(const json& j, const std::string& where) {
        const platform::TypeInfo* t = ClassOf(j, "event", "an event", nyxEvent::StaticType(), where);
        if (!t) return nullptr;
        auto e = std::static_pointer_cast<nyxEvent>(t->createPlain());
        const auto* attr = t->Attribute<nyxEventAttribute>();
        e->uniqueIdent = j.value("ident", attr ? attr->Name : std::string());
        e->name = j.value("name", e->uniqueIdent);
        e->active = j.value("active", true);
        event_ = e.get();
        if (j.contains("blocks")) e->firstBlock = Chain(j["blocks"], nullptr, where + ".blocks");
        return e;
    }

private:
    void Error(const std::string& where, const std::string& what) { report_.errors.push_back(where + ": " + what); }

    // The class j[key] names when it is a creatable `base`; else none, with
    // the problem reported. noun: "an event", "a block".
    const platform::TypeInfo* ClassOf(const json& j, const char* key, const std::string& noun,
                                      const platform::TypeInfo& base, const std::string& where) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_string()) {
            Error(where, "expected " + noun + " with an \"" + key + "\" class name");
            return nullptr;
        }
        const std::string& name = j[key].get_ref<const std::string&>();
        const platform::TypeInfo* t = platform::Registry::Instance().FindAnywhere(name);
        if (!t || !t->IsSubclassOf(base) || !t->createPlain) {
            Error(where + "." + key, name + " is not " + noun + " class");
            return nullptr;
        }
        return t;
    }

    nyxBlock* Chain(const json& list, nyxBlock* owner, const std::string& where) {
        if (!list.is_array()) {
            Error(where, "expected an array of blocks");
            return nullptr;
        }
        nyxBlock* first = nullptr;
        nyxBlock* prev = nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            nyxBlock* b = Block(list[i], owner, At(where, i));
            if (!b) continue;
            b->prev = prev;
            if (prev) prev->next = b;
            else first = b;
            prev = b;
        }
        return first;
    }

    nyxBlock* Make(const platform::TypeInfo& t, nyxBlock* owner) {
        auto b = std::static_pointer_cast<nyxBlock>(t.createPlain());
        b->owner = owner;
        b->owningEvent = event_;
        nyxBlock* raw = b.get();
        event_->blocks.push_back(std::move(b));
        return raw;
    }

    nyxBlock* Block(const json& j, nyxBlock* owner, const std::string& where) {
        const platform::TypeInfo* t = ClassOf(j, "block", "a block", nyxBlock::StaticType(), where);
        if (!t) return nullptr;
        nyxBlock* b = Make(*t, owner);
        if (j.contains("active")) b->active = j["active"].get<bool>();
        if (j.contains("stopAllOnError")) b->stopAllOnError = j["stopAllOnError"].get<bool>();
        if (j.contains("fields")) Fields(j["fields"], *b, where + ".fields");
        if (j.contains("children")) b->child = Chain(j["children"], b, where + ".children");
        return b;
    }

    // A literal in a block field becomes the holder of the field's type.
    const platform::TypeInfo* HolderFor(const platform::TypeInfo& declared, const json& v) {
        if (!declared.isAbstract && declared.createPlain && &declared != &nyxValue_Block::StaticType() &&
            &declared != &nyxBlock::StaticType())
            return &declared;
        if (v.is_boolean()) return &Bool_Value::StaticType();
        if (v.is_number_integer()) return &Int_Value::StaticType();
        if (v.is_number()) return &Float_Value::StaticType();
        if (v.is_string()) return &String_Value::StaticType();
        if (v.is_array() && v.size() == 2) return &Vector2_Value::StaticType();
        if (v.is_array() && v.size() == 3) return &Vector3_Value::StaticType();
        return nullptr;
    }

    void Fields(const json& fields, nyxBlock& b, const std::string& where) {
        if (!fields.is_object()) {
            Error(where, "expected an object of field names");
            return;
        }
        const platform::TypeInfo& t = b.GetType();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            std::string fw = where + "." + it.key();
            const platform::FieldInfo* f = t.FindField(it.key());
            if (!f) {
                Error(fw, "no field " + it.key() + " in " + t.fullName);
                continue;
            }
            platform::Variant value;
            if (f->type->IsSubclassOf(nyxBlock::StaticType())) {
                const json& v = it.value();
                if (v.is_null()) {
                    value = platform::Variant();
                } else if (v.is_object() && v.contains("block")) {
                    nyxBlock* vb = Block(v, &b, fw);
                    if (!vb) continue;
                    if (!vb->GetType().IsSubclassOf(*f->type)) {
                        Error(fw, vb->GetType().fullName + " does not fit a field of " + f->type->fullName);
                        continue;
                    }
                    value = platform::Variant(vb->shared_from_this());
                } else {
                    const platform::TypeInfo* ht = HolderFor(*f->type, v);
                    if (!ht) {
                        Error(fw, "a literal cannot fill a field of " + f->type->fullName + "; give a block");
                        continue;
                    }
                    nyxBlock* holder = Make(*ht, &b);
                    const platform::FieldInfo* vf = ht->FindField("value");
                    platform::ContentReader reader(*platform::Engine::Current(), "");
                    platform::Variant lit;
                    if (!vf || !reader.ReadValue(v, *vf->type, lit, fw)) {
                        for (const auto& e : reader.errors()) report_.errors.push_back(e);
                        if (!vf) Error(fw, ht->fullName + " has no value field");
                        continue;
                    }
                    std::string err;
                    vf->set(*holder, lit, err);
                    value = platform::Variant(holder->shared_from_this());
                }
            } else {
                platform::ContentReader reader(*platform::Engine::Current(), "");
                if (!reader.ReadValue(it.value(), *f->type, value, fw)) {
                    for (const auto& e : reader.errors()) report_.errors.push_back(e);
                    continue;
                }
            }
            std::string err;
            if (!f->set(b, value, err)) Error(fw, err);
        }
    }

    BuildReport& report_;
    nyxEvent* event_ = nullptr;
};

}  // namespace

std::vector<nyxStatePtr> BuildProgram(const json& program, const std::string& where, BuildReport& report) {
    std::vector<nyxStatePtr> states;
    if (!program.is_array()) {
        report.errors.push_back(where + ": expected an array of states");
        return states;
    }
    for (std::size_t i = 0; i < program.size(); ++i) {
        const json& s = program[i];
        std::string sw = At(where, i);
        if (!s.is_object() || !s.contains("state") || !s["state"].is_string()) {
            report.errors.push_back(sw + ": expected a state with a \"state\" name");
            continue;
        }
        auto state = std::make_shared<nyxState>(s["state"].get<std::string>());
        if (s.contains("events")) {
            const json& evs = s["events"];
            for (std::size_t k = 0; k < evs.size(); ++k) {
                const std::string ew = At(sw + ".events", k);
                Builder b(report);
                // A value of the wrong JSON type throws; it is reported like any other problem.
                try {
                    if (auto e = b.Event(evs[k], ew)) state->AddEvent(e, nullptr);
                } catch (const json::exception& ex) {
                    report.errors.push_back(ew + ": " + ex.what());
                }
            }
        }
        states.push_back(state);
    }
    return states;
}

json CompileProgram(const json& program, const std::string& where, BuildReport& report) {
    json out = json::array();
    for (auto& state : BuildProgram(program, where, report)) {
        auto data = nyxCirqData::Serialize(state->Events(nullptr));
        out.push_back(json{{"name", state->name}, {"data", CirqDataToJson(*data)}});
    }
    return out;
}

namespace {
void CompileObject(json& obj, const std::string& where, BuildReport& report) {
    if (!obj.is_object()) return;
    if (obj.contains("components") && obj["components"].is_array()) {
        auto& comps = obj["components"];
        for (std::size_t i = 0; i < comps.size(); ++i) {
            auto& c = comps[i];
            if (!c.is_object() || !c.contains("fields") || !c["fields"].is_object()) continue;
            auto& fields = c["fields"];
            if (!fields.contains("program")) continue;
            std::string cw = At(where + ".components", i) + ".fields.program";
            fields["states"] = CompileProgram(fields["program"], cw, report);
            fields.erase("program");
        }
    }
    if (obj.contains("children") && obj["children"].is_array()) {
        auto& ch = obj["children"];
        for (std::size_t i = 0; i < ch.size(); ++i) CompileObject(ch[i], At(where + ".children", i), report);
    }
}
}  // namespace

json CompileContent(const json& source, const std::string& file, BuildReport& report) {
    json out = source;
    if (out.is_object() && out.contains("objects") && out["objects"].is_array()) {
        auto& objs = out["objects"];
        for (std::size_t i = 0; i < objs.size(); ++i) CompileObject(objs[i], At(file + ": objects", i), report);
    } else {
        CompileObject(out, file + ": blueprint", report);
    }
    return out;
}

}  // namespace nyxtools
