/*
 * Turns a JSON description of states, events and blocks into live objects, and can write those
 * objects back out as stored records. CompileContent walks scene objects or a blueprint and hands
 * each component's program to CompileProgram, which builds the states, serialises them and, if
 * asked, runs the blocks' own checks. Building goes through one Builder per event, whose Chain,
 * Block and Fields call each other recursively as the JSON nests. Problems do not stop the work:
 * each becomes a "place: message" line in the shared BuildReport, the faulty part is left out and
 * its neighbours are still built, so callers must look at the report before using the result.
 */
#include "tools/ProgramBuilder.h"

#include <unordered_map>

#include "cirq/ValueHolders.h"
#include "cirq/nyxCirqDataJson.h"
#include "cirq/nyxEvent.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxtools {

using nlohmann::json;
using namespace nyxCirqKit;

namespace {

// "where[i]": the place of a list entry in messages.
std::string At(const std::string& where, std::size_t i) {
    // An empty where leaves only the index, so At("", 2) gives "[2]", while At("x.blocks", 2)
    // gives "x.blocks[2]".
    return where + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]";
}

// Builds one event and all blocks under it. Event must be called first, because Make writes into
// event_ without testing it. The event's blocks list owns the blocks; the pointers passed around
// in here are plain links into that list.
class Builder {
public:
    Builder(BuildReport& report) : report_(report) {}

    // The defaults cascade, so the order of these steps matters: the ident starts as the
    // attribute's name, "ident" may replace it, and the name starts as the resulting ident before
    // "name" may replace that. With attribute name "Start" and only "name": "Go" given,
    // uniqueIdent is "Start" and name is "Go".
    std::shared_ptr<nyxEvent> Event(const json& j, const std::string& where) {
        const platform::TypeInfo* t = ClassOf(j, "event", "an event", nyxEvent::StaticType(), where);
        if (!t) return nullptr;
        auto e = std::static_pointer_cast<nyxEvent>(t->createPlain());
        const auto* attr = t->Attribute<nyxEventAttribute>();
        e->uniqueIdent = attr ? attr->Name : std::string();
        Text(j, "ident", where, e->uniqueIdent);
        e->name = e->uniqueIdent;
        Text(j, "name", where, e->name);
        Flag(j, "active", where, e->active);
        // Must be set before Chain runs, since each block made there is stored in this event and
        // points back to it.
        event_ = e.get();
        // A faulty "blocks" value is reported by Chain, but the event itself is still returned.
        if (j.contains("blocks")) e->firstBlock = Chain(j["blocks"], nullptr, where + ".blocks");
        return e;
    }

    // Every block built, with its place in the description.
    const std::vector<std::pair<const nyxBlock*, std::string>>& places() const { return places_; }

private:
    // CheckRequiredFields looks for a block's place at the start of these lines, followed by ':'
    // or '.', so this layout must not change on its own.
    void Error(const std::string& where, const std::string& what) { report_.errors.push_back(where + ": " + what); }

    // An optional text or flag of the description; a value of another kind
    // is reported and the default kept.
    void Text(const json& j, const char* key, const std::string& where, std::string& out) {
        // The test has to come first: reading a missing key of a const json object with [] is
        // undefined.
        if (!j.contains(key)) return;
        if (j[key].is_string()) out = j[key].get<std::string>();
        else Error(where + "." + key, "expected a text");
    }
    void Flag(const json& j, const char* key, const std::string& where, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean()) out = j[key].get<bool>();
        else Error(where + "." + key, "expected true or false");
    }

    // Where a block class may stand: a statement (in a list of blocks) or a
    // value (in a field of another block). The stored form keeps no other.
    enum class Place { Statement, Value, Neither };
    // The attribute decides when there is one; only classes without it are judged by their base
    // class. Neither equals no place a caller asks for, so Block refuses such a class everywhere.
    static Place PlaceOf(const platform::TypeInfo& t) {
        if (const auto* attr = t.Attribute<nyxBlockAttribute>()) {
            return attr->Type == BlockType::Container || attr->Type == BlockType::Action ? Place::Statement
                                                                                           : Place::Value;
        }
        return t.IsSubclassOf(nyxValue_Block::StaticType()) ? Place::Value : Place::Neither;
    }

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
        // An unknown name, a class of another base and a class that cannot be created all end in
        // the same message. Callers rely on these tests when they cast the created object without
        // checking and call createPlain directly.
        if (!t || !t->IsSubclassOf(base) || !t->createPlain) {
            Error(where + "." + key, name + " is not " + noun + " class");
            return nullptr;
        }
        return t;
    }

    // Links the good entries of a list in both directions and returns the first, or null when
    // there is none. An empty array is not an error. The owner is null for an event's own list and
    // the container block for a list of children.
    nyxBlock* Chain(const json& list, nyxBlock* owner, const std::string& where) {
        if (!list.is_array()) {
            Error(where, "expected an array of blocks");
            return nullptr;
        }
        nyxBlock* first = nullptr;
        nyxBlock* prev = nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            nyxBlock* b = Block(list[i], owner, At(where, i), Place::Statement);
            // A refused entry is bridged, not left as a gap: from [A, bad, C] come A.next = C and
            // C.prev = A. C still reports its place as [2], because places count the entries of
            // the description.
            if (!b) continue;
            b->prev = prev;
            if (prev) prev->next = b;
            else first = b;
            prev = b;
        }
        return first;
    }

    // Creates a block and gives its ownership to the event, so the returned pointer stays good as
    // long as the event keeps its list. Being held by a shared_ptr is also what lets Fields call
    // shared_from_this on it later.
    nyxBlock* Make(const platform::TypeInfo& t, nyxBlock* owner) {
        auto b = std::static_pointer_cast<nyxBlock>(t.createPlain());
        b->owner = owner;
        b->owningEvent = event_;
        // Taken before the move, which leaves b empty.
        nyxBlock* raw = b.get();
        event_->blocks.push_back(std::move(b));
        return raw;
    }

    // Builds one block with its fields and children, or returns null after reporting why not. The
    // class, its place and the depth are all tested before Make, so a block refused here never
    // enters the event's list.
    nyxBlock* Block(const json& j, nyxBlock* owner, const std::string& where, Place wanted) {
        const platform::TypeInfo* t = ClassOf(j, "block", "a block", nyxBlock::StaticType(), where);
        if (!t) return nullptr;
        const std::string& name = t->fullName;
        const Place place = PlaceOf(*t);
        if (place != wanted) {
            // The stored form would drop it without a word.
            Error(where + ".block", place == Place::Value      ? name + " gives a value: it fills a field of a block "
                                                                      "and cannot stand as a statement"
                                    : place == Place::Neither ? name + " has no menu entry and cannot be stored"
                                                              : name + " is a statement and cannot fill a field");
            return nullptr;
        }
        // The game runs nested blocks by recursion and refuses deeper ones.
        if (depth_ >= kMaxChildNesting) {
            Error(where, "blocks are nested more than " + platform::FormatInt(kMaxChildNesting) +
                             " levels deep; deeper blocks are refused");
            return nullptr;
        }
        // Counts value blocks in fields as well as children, since both come back through this
        // method. With a limit of N, the outermost block enters at depth 0 and the last accepted
        // one at N - 1. A json exception skips the decrement below, which does no harm because
        // Build uses a new Builder for the next event.
        ++depth_;
        nyxBlock* b = Make(*t, owner);
        // Recorded before the fields are read, so the block has a place even when its fields turn
        // out to be faulty.
        places_.emplace_back(b, where);
        Flag(j, "active", where, b->active);
        Flag(j, "stopAllOnError", where, b->stopAllOnError);
        if (j.contains("fields")) Fields(j["fields"], *b, where + ".fields");
        if (j.contains("children")) {
            // A value block may have no attribute at all, hence the null test before its type is
            // read.
            const auto* attr = t->Attribute<nyxBlockAttribute>();
            if (!attr || attr->Type != BlockType::Container) Error(where + ".children", name + " takes no children");
            else b->child = Chain(j["children"], b, where + ".children");
        }
        --depth_;
        return b;
    }

    // A literal in a block field becomes the holder of the field's type.
    const platform::TypeInfo* HolderFor(const platform::TypeInfo& declared, const json& v) {
        // A concrete declared type wins whatever the literal looks like; whether the literal suits
        // it is found out when Fields reads the value. The two general block types say nothing
        // about the value, so for them, and for abstract types, the JSON kind decides.
        if (!declared.isAbstract && declared.createPlain && &declared != &nyxValue_Block::StaticType() &&
            &declared != &nyxBlock::StaticType())
            return &declared;
        if (v.is_boolean()) return &Bool_Value::StaticType();
        // Must stand before the is_number test, which is true for whole numbers too: 3 becomes an
        // Int_Value and 3.0 a Float_Value.
        if (v.is_number_integer()) return &Int_Value::StaticType();
        if (v.is_number()) return &Float_Value::StaticType();
        if (v.is_string()) return &String_Value::StaticType();
        // Only the length is looked at here, so [1, 2] picks Vector2_Value and [1, 2, 3]
        // Vector3_Value. Arrays of other lengths get no holder and are reported by Fields.
        if (v.is_array() && v.size() == 2) return &Vector2_Value::StaticType();
        if (v.is_array() && v.size() == 3) return &Vector3_Value::StaticType();
        return nullptr;
    }

    // Turns each entry into a Variant and sets it on the block. A field that accepts blocks takes
    // null, a nested block or a literal wrapped in a holder; other fields are read directly by
    // their type. A failing entry is reported and skipped, and the remaining ones are still set.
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
                    // The nested block gets the field's path as its place, and b as its owner. On
                    // null the reason is already in the report.
                    nyxBlock* vb = Block(v, &b, fw, Place::Value);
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
                    // The holder is not entered in places_, so CheckRequiredFields passes over it;
                    // only blocks written out in the description are checked there.
                    nyxBlock* holder = Make(*ht, &b);
                    const platform::FieldInfo* vf = ht->FindField("value");
                    // Engine::Current() is dereferenced, so an Engine must exist before any
                    // literal or plain field is read.
                    platform::ContentReader reader(*platform::Engine::Current(), "");
                    reader.SetLogged(false);
                    platform::Variant lit;
                    // A holder class without a "value" field skips the read through the short
                    // circuit and gets its own message below.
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
                reader.SetLogged(false);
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
    int depth_ = 0;
    std::vector<std::pair<const nyxBlock*, std::string>> places_;
};

}  // namespace

namespace {

// The places hold plain pointers that serve only as lookup keys for CheckRequiredFields; blocks
// are reached through the states.
struct BuiltProgram {
    std::vector<nyxStatePtr> states;
    std::vector<std::pair<const nyxBlock*, std::string>> places;  // of every block built
};

// Builds what it can of each state, so the result may hold fewer states than the program has
// entries. Messages keep the entry's index in the description, not its index in the result.
BuiltProgram Build(const json& program, const std::string& where, BuildReport& report) {
    BuiltProgram built;
    if (!program.is_array()) {
        report.errors.push_back(where + ": expected an array of states");
        return built;
    }
    std::unordered_map<std::string, std::size_t> stateAt;  // name -> index of the state first given it
    for (std::size_t i = 0; i < program.size(); ++i) {
        const json& s = program[i];
        std::string sw = At(where, i);
        if (!s.is_object() || !s.contains("state") || !s["state"].is_string()) {
            report.errors.push_back(sw + ": expected a state with a \"state\" name");
            continue;
        }
        const std::string name = s["state"].get<std::string>();
        // A state is switched to by its name: an empty one cannot be named,
        // and of two with one name only the first could ever run.
        if (name.empty()) {
            report.errors.push_back(sw + ".state: expected a name, not an empty text");
            continue;
        }
        // emplace leaves an existing entry alone, so it->second is the index of the first holder
        // of the name. With "Idle" at 0 and 2, the entry at [2] is refused and the message points
        // to [0].
        if (auto [it, added] = stateAt.emplace(name, i); !added) {
            report.errors.push_back(sw + ".state: the name " + name + " is already used by the state at " +
                                    At("", it->second));
            continue;
        }
        auto state = std::make_shared<nyxState>(name);
        if (s.contains("events")) {
            const json& evs = s["events"];
            if (!evs.is_array()) report.errors.push_back(sw + ".events: expected an array of events");
            // The array test is repeated in the condition so that a value of another kind,
            // reported just above, gives a state without events.
            for (std::size_t k = 0; evs.is_array() && k < evs.size(); ++k) {
                const std::string ew = At(sw + ".events", k);
                // A new Builder for each event starts with depth 0 and no places, also after the
                // previous event ended in an exception.
                Builder b(report);
                // Every value is checked before it is read; should one still
                // be of the wrong kind, it is reported like any other problem.
                try {
                    if (auto e = b.Event(evs[k], ew)) state->AddEvent(e, nullptr);
                } catch (const json::exception& ex) {
                    report.errors.push_back(ew + ": cannot be read (" + platform::JsonLibraryProblem(ex) + ")");
                }
                built.places.insert(built.places.end(), b.places().begin(), b.places().end());
            }
        }
        built.states.push_back(state);
    }
    return built;
}

// The check a block makes when the game creates it: a required field left
// unset makes it log an error and stay invalid. Made here on the built copy
// (the check may change run-time fields), after the stored form is written,
// and reported at the block's place in the description.
void CheckRequiredFields(const BuiltProgram& built, BuildReport& report) {
    // The map points at strings inside built.places, which stays unchanged for the whole check.
    std::unordered_map<const nyxBlock*, const std::string*> placeOf;
    for (const auto& [block, place] : built.places) placeOf[block] = &place;
    // A block already reported (its class, fields or a value block in them)
    // would mostly repeat that as a missing field.
    auto reported = [&](const std::string& place) {
        for (const auto& e : report.errors) {
            // The character after the place must end it, or "fields.count" would also match an
            // error at "fields.counter". Errors below ".children" (nine characters) belong to
            // other blocks: with one at "blocks[1].children[0]", the container at "blocks[1]" is
            // still checked.
            if (e.size() > place.size() && e.compare(0, place.size(), place) == 0 &&
                (e[place.size()] == ':' || e[place.size()] == '.') && e.compare(place.size(), 9, ".children") != 0)
                return true;
        }
        return false;
    };
    platform::LogCapture capture;  // the checks' own lines become the report's
    for (const auto& state : built.states) {
        for (const auto& e : state->Events(nullptr)) {
            for (const auto& b : e->blocks) {
                auto place = placeOf.find(b.get());
                if (!b || !b->active || place == placeOf.end() || reported(*place->second)) continue;
                // Cleared for each block, so the entries read below come from this block's Created
                // call alone.
                capture.Clear();
                b->Created();
                if (b->blockIsValid) continue;
                // Formatting an empty message yields just the lead the block puts before its log
                // lines. It picks out the block's own entries and is then cut off, leaving the
                // bare message for the report.
                const std::string prefix = b->FormatLogLine("");
                for (const auto& entry : capture.Entries()) {
                    if ((entry.level == platform::LogLevel::Error || entry.level == platform::LogLevel::Exception) &&
                        entry.message.rfind(prefix, 0) == 0) {
                        report.errors.push_back(*place->second + ": " + b->GetType().fullName + ": " +
                                                entry.message.substr(prefix.size()));
                    }
                }
            }
        }
    }
}

}  // namespace

// Does not look at checkRequiredFields; that check is made only by CompileProgram.
std::vector<nyxStatePtr> BuildProgram(const json& program, const std::string& where, BuildReport& report) {
    return Build(program, where, report).states;
}

// Returns a record for each state that could be built, even when errors were reported, so a result
// is complete only if report.ok() holds.
json CompileProgram(const json& program, const std::string& where, BuildReport& report) {
    json out = json::array();
    BuiltProgram built = Build(program, where, report);
    for (auto& state : built.states) {
        auto data = nyxCirqData::Serialize(state->Events(nullptr));
        out.push_back(json{{"name", state->name}, {"data", CirqDataToJson(*data)}});
    }
    if (report.checkRequiredFields) CheckRequiredFields(built, report);
    return out;
}

namespace {
// Rewrites one object in place, then does the same for its children at any depth. Parts of an
// unexpected shape, and components without a "program", are left as they are.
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
            // The program is compiled before "states" is assigned, and erased only afterwards,
            // since it is the input. A "states" value already present is replaced.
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

// Works on a copy, so the source stays as it was. A value with an "objects" array is taken as a
// list of objects, anything else as a single blueprint. A place in the messages then reads like
// "a.json: objects[0].components[1].fields.program".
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
