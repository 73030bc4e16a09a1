// The variable persistence text and the global forwards of nyxCirq. Every
// scope writes and reads its variables through the one encoder and decoder
// here, so the local table, the global store and plain lists agree.

#include <unordered_map>

#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqGlobal.h"
#include "platform/Log.h"
#include "platform/NumberText.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {

constexpr char kFieldSep = '\x1E';
constexpr char kRecordSep = '\x1F';
constexpr std::string_view kSeparators = "\x1E\x1F";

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

ValueRead ReadValue(std::string_view code, std::string_view text, Variant& out) {
    if (code.size() != 1) return ValueRead::UnknownCode;
    float f[4];
    switch (code[0]) {
        case '0': out = Variant(text == "1"); return ValueRead::Ok;
        case '1': {
            std::optional<int32_t> i = platform::ParseInt(text);
            if (!i) return ValueRead::Malformed;
            out = Variant(*i);
            return ValueRead::Ok;
        }
        case '2': {
            std::optional<float> v = platform::ParseFloat(text);
            if (!v) return ValueRead::Malformed;
            out = Variant(*v);
            return ValueRead::Ok;
        }
        case '3': out = Variant(std::string(text)); return ValueRead::Ok;
        case '4':
            if (!ParseFloats(text, f, 2)) return ValueRead::Malformed;
            out = Variant(platform::Vector2{f[0], f[1]});
            return ValueRead::Ok;
        case '5':
            if (!ParseFloats(text, f, 3)) return ValueRead::Malformed;
            out = Variant(platform::Vector3{f[0], f[1], f[2]});
            return ValueRead::Ok;
        case '6':
            if (!ParseFloats(text, f, 4)) return ValueRead::Malformed;
            out = Variant(platform::Color{f[0], f[1], f[2], f[3]});
            return ValueRead::Ok;
        case '7':
            if (!ParseFloats(text, f, 4)) return ValueRead::Malformed;
            out = Variant(platform::Rect{f[0], f[1], f[2], f[3]});
            return ValueRead::Ok;
        default: return ValueRead::UnknownCode;
    }
}

// Walks the records of a persistence text and hands each decoded one to
// `apply(name, value)`. Records without exactly three fields (object
// records among them) and unknown codes are skipped quietly. A malformed
// value, or an unfinished last record (a cut text), is skipped with a
// warning and makes the result false; the records after it still apply, so
// one damaged entry does not cost the rest of a save.
template <class Apply> bool DecodeRecords(std::string_view text, Apply&& apply) {
    bool wellFormed = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(kRecordSep, pos);
        const bool finished = end != std::string_view::npos;
        if (!finished) end = text.size();
        std::string_view piece = text.substr(pos, end - pos);
        pos = end + 1;
        if (piece.empty()) continue;
        if (!finished) {
            platform::Log::Warning("The variable text ends in an unfinished record; it was skipped.");
            wellFormed = false;
            break;
        }
        std::size_t a = piece.find(kFieldSep);
        if (a == std::string_view::npos) continue;
        std::size_t b = piece.find(kFieldSep, a + 1);
        if (b == std::string_view::npos || piece.find(kFieldSep, b + 1) != std::string_view::npos) continue;
        std::string_view name = piece.substr(0, a);
        Variant value;
        switch (ReadValue(piece.substr(a + 1, b - a - 1), piece.substr(b + 1), value)) {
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
        if (v.name.find_first_of(kSeparators) != std::string::npos) {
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
                if (v.stringValue.find_first_of(kSeparators) == std::string::npos) {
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
    // SetVar's rule (first variable of the name) without its linear search.
    std::unordered_map<std::string_view, std::size_t> index;
    bool ok = DecodeRecords(text, [&](std::string_view name, const Variant& value) {
        auto it = index.find(name);
        if (it != index.end()) {
            list[it->second]->SetValue(value);
            return;
        }
        auto v = std::make_shared<nyxVar>(std::string(name));
        v->SetValue(value);
        index.emplace(std::string_view(v->name), list.size());
        list.push_back(std::move(v));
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
    return DecodeRecords(text, [this](std::string_view name, const Variant& value) {
        SetLocalVarValue(name, value, false);
    });
}

// ---- global scope ----

std::string nyxCirqGlobal::EncodeVariables(bool includeNotPersistVariables) const {
    return nyxCirq::EncodeVariables(runtimeVars_.ordered(), includeNotPersistVariables);
}

bool nyxCirqGlobal::DecodeVariables(std::string_view text) {
    return DecodeRecords(text, [this](std::string_view name, const Variant& value) {
        SetVarValue(name, value, false);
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
