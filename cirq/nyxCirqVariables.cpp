// The variable persistence text and the global forwards of nyxCirq. Every
// scope writes and reads its variables through the one encoder and decoder
// here, so the local table, the global store and plain lists agree.

#include <algorithm>
#include <functional>

#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqGlobal.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {

constexpr char kFieldSep = '\x1E';
constexpr char kRecordSep = '\x1F';

bool HasSeparator(std::string_view s) {
    for (char c : s) {
        if (c == kFieldSep || c == kRecordSep) return true;
    }
    return false;
}

void AppendFloats(std::string& out, std::initializer_list<float> parts) {
    bool first = true;
    for (float f : parts) {
        if (!first) out += '|';
        first = false;
        out += platform::FormatFloat(f);
    }
}

// Reads exactly `count` floats from the first parts of a "|"-joined text;
// further parts are ignored.
bool ParseFloats(std::string_view text, float* out, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        if (pos > text.size()) return false;
        std::size_t bar = text.find('|', pos);
        std::string_view part = text.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
        std::optional<float> f = platform::ParseFloat(part);
        if (!f) return false;
        out[i] = *f;
        pos = bar == std::string_view::npos ? text.size() + 1 : bar + 1;
    }
    return true;
}

enum class ValueRead { Ok, UnknownCode, Malformed };

// One decoded value, kept typed so that applying it writes the variable's
// slot directly (the same effect as SetValue with that value, without
// boxing the text first).
struct DecodedValue {
    VariableType type = VariableType::Bool;
    bool b = false;
    int32_t i = 0;
    float f[4] = {0, 0, 0, 0};
    std::string_view text;

    void AssignTo(nyxVar& v) const {
        switch (type) {
            case VariableType::Bool: v.SetBool(b); break;
            case VariableType::Int: v.SetInt(i); break;
            case VariableType::Float: v.SetFloat(f[0]); break;
            case VariableType::String:
                v.type = VariableType::String;
                v.stringValue.assign(text);
                break;
            case VariableType::Vector2:
                v.type = VariableType::Vector2;
                v.vect2Value = {f[0], f[1]};
                break;
            case VariableType::Vector3:
                v.type = VariableType::Vector3;
                v.vect3Value = {f[0], f[1], f[2]};
                break;
            case VariableType::Color:
                v.type = VariableType::Color;
                v.colorValue = {f[0], f[1], f[2], f[3]};
                break;
            case VariableType::Rect:
                v.type = VariableType::Rect;
                v.rectValue = {f[0], f[1], f[2], f[3]};
                break;
            default: break;  // object types are never decoded
        }
    }
};

ValueRead ReadValue(std::string_view code, std::string_view text, DecodedValue& out) {
    if (code.size() != 1) return ValueRead::UnknownCode;
    switch (code[0]) {
        case '0':
            out.type = VariableType::Bool;
            out.b = text == "1";
            return ValueRead::Ok;
        case '1': {
            std::optional<int32_t> i = platform::ParseInt(text);
            if (!i) return ValueRead::Malformed;
            out.type = VariableType::Int;
            out.i = *i;
            return ValueRead::Ok;
        }
        case '2': {
            std::optional<float> v = platform::ParseFloat(text);
            if (!v) return ValueRead::Malformed;
            out.type = VariableType::Float;
            out.f[0] = *v;
            return ValueRead::Ok;
        }
        case '3':
            out.type = VariableType::String;
            out.text = text;
            return ValueRead::Ok;
        case '4': out.type = VariableType::Vector2; return ParseFloats(text, out.f, 2) ? ValueRead::Ok : ValueRead::Malformed;
        case '5': out.type = VariableType::Vector3; return ParseFloats(text, out.f, 3) ? ValueRead::Ok : ValueRead::Malformed;
        case '6': out.type = VariableType::Color; return ParseFloats(text, out.f, 4) ? ValueRead::Ok : ValueRead::Malformed;
        case '7': out.type = VariableType::Rect; return ParseFloats(text, out.f, 4) ? ValueRead::Ok : ValueRead::Malformed;
        default: return ValueRead::UnknownCode;
    }
}

// An upper bound of the records in a text, to size tables once.
std::size_t RecordCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), kRecordSep));
}

// Walks the records of a persistence text and hands each decoded one to
// `apply(name, decoded)`. Records without exactly three fields (object
// records among them) and unknown codes are skipped quietly. A malformed
// value, or an unfinished last record (a cut text), is skipped with a
// warning and makes the result false; the records after it still apply, so
// one damaged entry does not cost the rest of a save.
template <class Apply> bool DecodeRecords(std::string_view text, Apply&& apply) {
    bool wellFormed = true;
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        // One pass over the record: where its first two field separators are,
        // how many it has, and where it ends.
        std::size_t fieldAt[2] = {0, 0};
        int fields = 0;
        std::size_t end = pos;
        for (; end < size && data[end] != kRecordSep; ++end) {
            if (data[end] == kFieldSep) {
                if (fields < 2) fieldAt[fields] = end;
                ++fields;
            }
        }
        const std::size_t start = pos;
        pos = end + 1;
        if (end == start) continue;
        if (end == size) {
            platform::Log::Warning("The variable text ends in an unfinished record; it was skipped.");
            wellFormed = false;
            break;
        }
        if (fields != 2) continue;
        std::string_view name(data + start, fieldAt[0] - start);
        std::string_view code(data + fieldAt[0] + 1, fieldAt[1] - fieldAt[0] - 1);
        std::string_view valueText(data + fieldAt[1] + 1, end - fieldAt[1] - 1);
        DecodedValue value;
        switch (ReadValue(code, valueText, value)) {
            case ValueRead::Ok: apply(name, value); break;
            case ValueRead::UnknownCode: break;
            case ValueRead::Malformed:
                platform::Log::Warning("The variable text holds a malformed value for [" + std::string(name) +
                                       "]; the record was skipped.");
                wellFormed = false;
                break;
        }
    }
    return wellFormed;
}

// Looks names up in a table, trying the next few variables after the last
// one found first: a text written from the same table lists its names in
// table order (with gaps where variables were not written), so most records
// are found without a hash lookup. Names are unique in a table, so either
// way finds the same variable.
class TableCursor {
public:
    explicit TableCursor(const VarTable& table) : table_(table) {}
    nyxVar* Find(std::string_view name) {
        const auto& order = table_.ordered();
        const std::size_t end = std::min(order.size(), next_ + 4);
        for (std::size_t i = next_; i < end; ++i) {
            if (order[i] && order[i]->name == name) {
                next_ = i + 1;
                return order[i].get();
            }
        }
        return table_.Find(name);
    }

private:
    const VarTable& table_;
    std::size_t next_ = 0;
};

// Names seen by the list decoder, to find a repeated one: open addressing
// over indices into the list, sized once for the text. Each slot keeps part
// of the name's hash so that most probes never touch the variable itself.
class NameIndex {
public:
    explicit NameIndex(std::size_t expected) {
        std::size_t n = 16;
        while (n < expected * 2) n <<= 1;
        slots_.assign(n, Slot{});
    }
    // The index stored under the name, or stores `index` and returns it.
    template <class NameOf> std::size_t FindOrAdd(std::string_view name, std::size_t index, NameOf&& nameOf) {
        if (count_ * 2 >= slots_.size()) Grow(nameOf);
        const std::size_t hash = std::hash<std::string_view>{}(name);
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == kEmpty) {
                slot = Slot{index, tag};
                ++count_;
                return index;
            }
            if (slot.tag == tag && nameOf(slot.index) == name) return slot.index;
        }
    }

private:
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
    struct Slot {
        std::size_t index = kEmpty;
        uint32_t tag = 0;
    };
    template <class NameOf> void Grow(NameOf&& nameOf) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.index == kEmpty) continue;
            std::size_t i = std::hash<std::string_view>{}(nameOf(s.index)) & mask;
            while (slots_[i].index != kEmpty) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace

// ---- the persistence text ----

std::string nyxCirq::EncodeVariables(const std::vector<nyxVarPtr>& list, bool includeNotPersistVariables) {
    std::string out;
    out.reserve(list.size() * 24);
    for (const nyxVarPtr& vp : list) {
        if (!vp) continue;
        const nyxVar& v = *vp;
        if (!v.persist && !includeNotPersistVariables) continue;
        // The format has no escape: a separator in a name would split the
        // record and write the value under another name, so it is left out.
        if (HasSeparator(v.name)) {
            platform::Log::Warning("The variable [" + v.name +
                                   "] was not written: its name holds U+001E or U+001F, which the variable text "
                                   "cannot keep.");
            continue;
        }
        out += v.name;
        out += kFieldSep;
        switch (v.type) {
            case VariableType::Bool:
                out += "0\x1E";
                out += v.boolValue ? '1' : '0';
                break;
            case VariableType::Int:
                out += "1\x1E";
                out += platform::FormatInt(v.intValue);
                break;
            case VariableType::Float:
                out += "2\x1E";
                out += platform::FormatFloat(v.floatValue);
                break;
            case VariableType::String:
                out += "3\x1E";
                if (!HasSeparator(v.stringValue)) {
                    out += v.stringValue;
                } else {
                    // Kept, the separators would split the record on reading.
                    platform::Log::Warning("The String variable [" + v.name +
                                           "] holds U+001E or U+001F, which the variable text cannot keep; they "
                                           "were left out of the written value.");
                    for (char c : v.stringValue) {
                        if (c != kFieldSep && c != kRecordSep) out += c;
                    }
                }
                break;
            case VariableType::Vector2:
                out += "4\x1E";
                AppendFloats(out, {v.vect2Value.x, v.vect2Value.y});
                break;
            case VariableType::Vector3:
                out += "5\x1E";
                AppendFloats(out, {v.vect3Value.x, v.vect3Value.y, v.vect3Value.z});
                break;
            case VariableType::Color:
                out += "6\x1E";
                AppendFloats(out, {v.colorValue.r, v.colorValue.g, v.colorValue.b, v.colorValue.a});
                break;
            case VariableType::Rect:
                out += "7\x1E";
                AppendFloats(out, {v.rectValue.x, v.rectValue.y, v.rectValue.width, v.rectValue.height});
                break;
            case VariableType::WorldObject:
            case VariableType::AssetObject:
            case VariableType::SystemObject: break;
        }
        out += kRecordSep;
    }
    return out;
}

std::vector<nyxVarPtr> nyxCirq::DecodeVariables(std::string_view text, bool* wellFormed) {
    std::vector<nyxVarPtr> list;
    const std::size_t expected = RecordCount(text);
    list.reserve(expected);
    // SetVar's rule (the first variable of the name) without its linear search.
    NameIndex index(expected);
    auto nameOf = [&list](std::size_t i) -> std::string_view { return list[i]->name; };
    bool ok = DecodeRecords(text, [&](std::string_view name, const DecodedValue& value) {
        std::size_t at = index.FindOrAdd(name, list.size(), nameOf);
        if (at == list.size()) list.push_back(std::make_shared<nyxVar>(std::string(name)));
        value.AssignTo(*list[at]);
    });
    if (wellFormed) *wellFormed = ok;
    return list;
}

void nyxCirq::SetVar(std::vector<nyxVarPtr>& list, std::string_view varName, const Variant& value) {
    for (const nyxVarPtr& v : list) {
        if (v && v->name == varName) {
            v->SetValue(value);
            return;
        }
    }
    auto v = std::make_shared<nyxVar>(std::string(varName));
    v->SetValue(value);
    list.push_back(std::move(v));
}

// ---- local scope ----

std::string nyxCirq::EncodeLocalVariables(bool includeNotPersistVariables) {
    InitLocalVars();
    return EncodeVariables(localVars_.ordered(), includeNotPersistVariables);
}

bool nyxCirq::DecodeLocalVariables(std::string_view text) {
    InitLocalVars();
    // The text may be a view of one of the variables it is about to set.
    const std::string own(text);
    TableCursor cursor(localVars_);
    return DecodeRecords(own, [this, &cursor](std::string_view name, const DecodedValue& value) {
        // The setting rule: an existing variable keeps its flag, a new one is not persistent.
        nyxVar* v = cursor.Find(name);
        if (!v) v = SetLocalVarValue(name, Variant(), false);
        if (v) value.AssignTo(*v);
    });
}

// ---- global scope ----

std::string nyxCirqGlobal::EncodeVariables(bool includeNotPersistVariables) const {
    return nyxCirq::EncodeVariables(runtimeVars_.ordered(), includeNotPersistVariables);
}

bool nyxCirqGlobal::DecodeVariables(std::string_view text) {
    // The text may be a view of one of the variables it is about to set.
    const std::string own(text);
    TableCursor cursor(runtimeVars_);
    return DecodeRecords(own, [this, &cursor](std::string_view name, const DecodedValue& value) {
        nyxVar* v = cursor.Find(name);
        if (!v) v = SetVarValue(name, Variant(), false);
        if (v) value.AssignTo(*v);
    });
}

nyxCirqGlobal* nyxCirq::CirqGlobal() {
    if (!global_) global_ = nyxCirqGlobal::GetInstance(nyxCirqGlobalBlueprint.Get());
    return global_.Get();
}

bool nyxCirq::GlobalVariableDefined(std::string_view varName) {
    nyxCirqGlobal* g = CirqGlobal();
    return g && g->VariableDefined(varName);
}

nyxVar* nyxCirq::GetGlobalVariable(std::string_view varName) {
    nyxCirqGlobal* g = CirqGlobal();
    return g ? g->GetVariable(varName) : nullptr;
}

Variant nyxCirq::GetGlobalVarValue(std::string_view varName) {
    nyxCirqGlobal* g = CirqGlobal();
    return g ? g->GetVarValue(varName) : Variant();
}

nyxVar* nyxCirq::SetGlobalVarValue(std::string_view varName, const Variant& value) {
    nyxCirqGlobal* g = CirqGlobal();
    return g ? g->SetVarValue(varName, value, false) : nullptr;
}

std::string nyxCirq::EncodeGlobalVariables(bool includeNotPersistVariables) {
    nyxCirqGlobal* g = CirqGlobal();
    return g ? g->EncodeVariables(includeNotPersistVariables) : std::string();
}

bool nyxCirq::DecodeGlobalVariables(std::string_view text) {
    nyxCirqGlobal* g = CirqGlobal();
    // Nothing to apply the text to: report it as not restored.
    if (!g) return text.empty();
    return g->DecodeVariables(text);
}

}  // namespace nyxCirqKit
