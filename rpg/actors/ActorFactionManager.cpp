/*
 * Owns the runtime factions and carries their statuses and variables to and from the save slots.
 * On start the authored definitions are copied into runtime factions, and from then on a faction's
 * place in that list is its index in the others' status and variable lists as well as part of its
 * save keys. Listeners registered with GameGlobal unpack the profile and slot numbers and pass
 * them to the save, load, delete and copy methods. The stored values are nested text, so the
 * writing and reading loops must keep the same order and separators.
 */
#include "rpg/actors/ActorFactionManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSplit.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"

namespace nyxGame {

namespace {

constexpr char kFieldSep = '\x1E';
constexpr char kEntrySep = '\x1F';
constexpr char kGroupSep = '\x1D';

// Each faction's keys in a slot, under the slot's main key, ".faction" and
// the faction's place: its status towards every faction and its variables.
enum FactionKeyName : std::size_t { kStatus, kVariables };
// Indexed by FactionKeyName, so the entries must stay in the enum's order. Deleting and copying
// walk the whole array, so a key added here is covered by both.
constexpr FamilyKey kFactionKeys[] = {{".st"}, {".vr"}};

// Profile 1, slot 2 and place 0 give 1.2.faction0. Neither the faction's id nor its name is part
// of the key, so reordering the definitions makes an existing slot load into different factions.
std::string FactionPrefix(int32_t profile, int32_t slot, std::size_t i) {
    return platform::FormatInt(profile) + "." + platform::FormatInt(slot) + ".faction" +
           platform::FormatInt(static_cast<int64_t>(i));
}
std::string FactionKey(int32_t profile, int32_t slot, std::size_t i, FactionKeyName key) {
    return FamilyKeyOf(FactionPrefix(profile, slot, i), kFactionKeys[key]);
}

// One variable in the record form of the variable text, under its
// definition's name (the name the loader looks it up by).
std::string EncodeVariable(const FactionVarList& def, const nyxCirqKit::nyxVar* var) {
    if (!var) return {};
    // The new name goes on a copy, so the live variable keeps its own.
    nyxCirqKit::nyxVarPtr named = var->Copy();
    named->name = def.name;
    std::string text = nyxCirqKit::nyxCirq::EncodeVariables({named}, true);
    // In the faction text this separator closes the whole group of one other faction. Left at the
    // end of a record, it would close the group early and shift the groups after it.
    if (!text.empty() && text.back() == kEntrySep) text.pop_back();
    if (text.find(kGroupSep) != std::string::npos) {
        // The record ends at this separator: kept, it would split the value.
        platform::Log::Warning("The Faction variable [" + def.name +
                               "] holds U+001D, which the faction save text cannot keep; it was left out.");
        std::erase(text, kGroupSep);
    }
    return text;
}

// Needs at least count parts and ignores extra ones: with a count of 2, the text 1|2|3 gives 1 and
// 2. On failure, out may already be partly written, so callers must drop it.
bool ReadFloats(std::string_view text, float* out, std::size_t count) {
    const std::vector<std::string_view> parts = platform::SplitText(text, '|');
    if (parts.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        auto f = platform::ParseFloat(parts[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

}  // namespace

ActorFactionManager* ActorFactionManager::Instance() {
    if (instance_) return instance_.Get();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    platform::Log::Info("Creating Factions Manager. Note, no factions are defined.");
    platform::SceneObject* object = engine->CreateObject("Factions Manager");
    engine->KeepAcrossScenes(*object);
    // OnCreated is what stores the new component in instance_; nothing is assigned here. With
    // persistenceOn off, saving, loading and deleting return at once.
    ActorFactionManager* m = object->AddComponent<ActorFactionManager>();
    m->persistVars = false;
    m->persistenceOn = false;
    return m;
}

ActorFaction* ActorFactionManager::GetRuntimeById(const nyxCommon::UniqueIDPtr& id) const {
    if (IsNoId(id)) return nullptr;
    for (const auto& f : factions) {
        if (f && f->id == id) return f.get();
    }
    return nullptr;
}

ActorFaction* ActorFactionManager::GetRuntimeByIdent(std::string_view ident,
                                                     nyxGameObjectIdentifyingType identType) const {
    return FindDefinitionByText(factions, ident, identType,
                                [](const ActorFactionPtr& f) { return f ? f->def.get() : nullptr; })
        .get();
}

// Matches by id and not by address, so a copy of a faction finds the same place. The result is -1
// when no entry has the id.
int32_t ActorFactionManager::GetRuntimeIdx(const ActorFaction& f) const {
    for (std::size_t i = 0; i < factions.size(); ++i) {
        if (factions[i] && factions[i]->id == f.id) return static_cast<int32_t>(i);
    }
    return -1;
}

ActorFaction* ActorFactionManager::GetDefinitionById(const nyxCommon::UniqueIDPtr& id) const {
    // OnStarted empties definedFactions, so the definition lookups find something only before the
    // manager has started; afterwards the runtime lookups have to be used.
    if (IsNoId(id)) return nullptr;
    for (const auto& f : definedFactions) {
        if (f && f->id == id) return f.get();
    }
    return nullptr;
}

ActorFaction* ActorFactionManager::GetDefinitionByIdent(std::string_view ident,
                                                        nyxGameObjectIdentifyingType identType) const {
    return FindDefinitionByText(definedFactions, ident, identType,
                                [](const ActorFactionPtr& f) { return f ? f->def.get() : nullptr; })
        .get();
}

int32_t ActorFactionManager::GetDefinitionIdx(const ActorFaction& f) const {
    for (std::size_t i = 0; i < definedFactions.size(); ++i) {
        if (definedFactions[i] && definedFactions[i]->id == f.id) return static_cast<int32_t>(i);
    }
    return -1;
}

nyxCommon::GeneralCallback ActorFactionManager::Listener(
    const char* operation, void (ActorFactionManager::*fn)(const platform::Variant&, const nyxCommon::CallbackArgs&)) {
    // Through a handle: a list entry left behind must not reach a removed manager.
    return nyxCommon::GeneralCallback::BindWeak(this, operation, fn);
}

void ActorFactionManager::RegisterListeners() {
    GameGlobal::RegisterLoadSaveListener(Listener("FactionsSave", &ActorFactionManager::SaveListener),
                                         Listener("FactionsLoad", &ActorFactionManager::LoadListener),
                                         Listener("FactionsDelete", &ActorFactionManager::DeleteListener),
                                         Listener("FactionsCopy", &ActorFactionManager::CopyListener));
}

// Builds the four callbacks anew from the same operation names and methods as RegisterListeners,
// so a change to one list belongs in the other as well.
void ActorFactionManager::RemoveListeners() {
    GameGlobal::RemoveLoadSaveListener(Listener("FactionsSave", &ActorFactionManager::SaveListener),
                                       Listener("FactionsLoad", &ActorFactionManager::LoadListener),
                                       Listener("FactionsDelete", &ActorFactionManager::DeleteListener),
                                       Listener("FactionsCopy", &ActorFactionManager::CopyListener));
}

void ActorFactionManager::OnCreated() {
    // The manager created last becomes the instance, even if another one is still present.
    instance_ = this;
    gameObject().SetName("Factions Manager");
    // The flag is read once here, so switching persistenceOn on later does not register the
    // listeners.
    if (persistenceOn) RegisterListeners();
}

void ActorFactionManager::OnStarted() {
    std::vector<ActorFactionPtr> made;
    made.reserve(definedFactions.size());
    for (std::size_t i = 0; i < definedFactions.size(); ++i) {
        // A null definition still yields a default faction. Skipping it would move the later
        // factions to lower places and break the match with the status lists, variable lists and
        // save keys.
        ActorFactionPtr f = definedFactions[i] ? definedFactions[i]->Copy() : std::make_shared<ActorFaction>();
        f->Init(static_cast<int32_t>(i), cirq.Get());
        made.push_back(std::move(f));
    }
    factions = std::move(made);
    definedFactions.clear();
    definedFactions.shrink_to_fit();
    // A manager of a restored scene registered while the slot was read, but
    // had no factions to fill then: it reads the slot now that it has them.
    int32_t profile = 0;
    int32_t slot = -1;
    if (GameGlobal* g = GameGlobal::Instance.Get(); g && g->RestoringSlot(profile, slot)) LoadFactions(profile, slot);
}

void ActorFactionManager::OnRemoved() {
    // A newer manager may have taken over the instance already; removing this one must not clear
    // that.
    if (instance_.Get() == this) instance_ = nullptr;
    RemoveListeners();
}

void ActorFactionManager::SaveListener(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    if (nyxCommon::IntArgs(args, 2, n)) SaveFactions(n[0], n[1]);
}

void ActorFactionManager::LoadListener(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    if (nyxCommon::IntArgs(args, 2, n)) LoadFactions(n[0], n[1]);
}

void ActorFactionManager::DeleteListener(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[2];
    if (nyxCommon::IntArgs(args, 2, n)) DeleteFactions(n[0], n[1]);
}

void ActorFactionManager::CopyListener(const platform::Variant&, const nyxCommon::CallbackArgs& args) {
    int32_t n[3];
    // The arguments are the profile, the target slot and the source slot, in that order.
    if (nyxCommon::IntArgs(args, 3, n)) CopyFactions(n[0], n[1], n[2]);
}

void ActorFactionManager::SaveFactions(int32_t profile, int32_t slot) {
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!persistenceOn || !provider) return;
    for (std::size_t i = 0; i < factions.size(); ++i) {
        if (!factions[i]) continue;
        const ActorFaction& f = *factions[i];
        std::string st;
        for (StatusTowardsOther s : f.statusTo) {
            st += platform::FormatInt(static_cast<int32_t>(s));
            st += kEntrySep;
        }
        // Friendly towards faction 0 and Hostile towards faction 1 are stored as 0 and 2, each
        // followed by U+001F. The key is written even when the list is empty, and CopyFactions
        // relies on it as the sign that the faction was saved.
        provider->SetString(FactionKey(profile, slot, i, kStatus), st);

        std::string vr;
        // The outer loop runs over the other factions and the inner one over this faction's
        // variables. With two factions and one variable the text is a record, U+001D, U+001F, then
        // a second record, U+001D, U+001F.
        for (std::size_t j = 0; j < factions.size(); ++j) {
            for (const auto& def : f.varListDef) {
                // A list shorter than the factions leaves an empty record, which the loader passes over.
                if (def && j < def->vars.size()) vr += EncodeVariable(*def, def->vars[j].get());
                // Written for a null definition too, so every group has one record per definition
                // and the positions stay aligned.
                vr += kGroupSep;
            }
            vr += kEntrySep;
        }
        provider->SetString(FactionKey(profile, slot, i, kVariables), vr);
    }
}

void ActorFactionManager::LoadFactions(int32_t profile, int32_t slot) {
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    // Before OnStarted there are no runtime factions to fill, so a load that arrives that early
    // does nothing.
    if (!persistenceOn || !provider || factions.empty()) return;
    for (std::size_t i = 0; i < factions.size(); ++i) {
        if (!factions[i]) continue;
        ActorFaction& f = *factions[i];
        const std::string st = provider->GetString(FactionKey(profile, slot, i, kStatus), "");
        const std::vector<std::string_view> pieces = platform::SplitText(st, kEntrySep);
        // Stops at the shorter of the two lists, so a slot saved with fewer factions leaves the
        // remaining statuses as they were.
        for (std::size_t k = 0; k < f.statusTo.size() && k < pieces.size(); ++k) {
            if (pieces[k].empty()) continue;
            const std::optional<int32_t> v = platform::ParseInt(pieces[k]);
            if (!v || *v < 0 || *v > 2) {
                platform::Log::Warning("[Factions] The stored status [" + std::string(pieces[k]) + "] of Faction " +
                                           f.ToString() + " towards Faction " + platform::FormatInt(int64_t(k)) +
                                           " is not 0, 1 or 2; it was skipped.",
                                       this);
                continue;
            }
            // Written straight into the list, so loading a status does not raise OnStatusChange,
            // whereas a loaded variable does raise OnVariableChange through SetFactionVarValue.
            f.statusTo[k] = static_cast<StatusTowardsOther>(*v);
        }

        const std::string vr = provider->GetString(FactionKey(profile, slot, i, kVariables), "");
        const std::vector<std::string_view> groups = platform::SplitText(vr, kEntrySep);
        for (std::size_t j = 0; j < factions.size() && j < groups.size(); ++j) {
            if (groups[j].empty()) continue;
            const std::vector<std::string_view> records = platform::SplitText(groups[j], kGroupSep);
            // The position only limits how many records are read. Which variable gets the value is
            // decided by the name inside the record, so reordered definitions still load
            // correctly.
            for (std::size_t v = 0; v < f.varListDef.size() && v < records.size(); ++v) {
                if (!records[v].empty() && factions[j]) DecodeVariable(records[v], f, *factions[j]);
            }
        }
    }
}

void ActorFactionManager::DecodeVariable(std::string_view text, ActorFaction& f, ActorFaction& o) {
    const std::vector<std::string_view> parts = platform::SplitText(text, kFieldSep);
    // A record is a name, a type code and a value. For example, the fields gold, 1 and 25 set the
    // variable gold to the integer 25; any other number of fields drops the record.
    if (parts.size() != 3) return;
    const std::string_view code = parts[1];
    const std::string_view value = parts[2];
    platform::Variant v;
    float n[4] = {0, 0, 0, 0};
    if (code == "0") {
        // Only the text 1 reads as true; any other text is false and does not reject the record.
        v = platform::Variant(value == "1");
    } else if (code == "1") {
        auto i = platform::ParseInt(value);
        if (!i) return;
        v = platform::Variant(*i);
    } else if (code == "2") {
        auto x = platform::ParseFloat(value);
        if (!x) return;
        v = platform::Variant(*x);
    } else if (code == "3") {
        v = platform::Variant(std::string(value));
    } else if (code == "4") {
        if (!ReadFloats(value, n, 2)) return;
        v = platform::Variant(platform::Vector2(n[0], n[1]));
    } else if (code == "5") {
        if (!ReadFloats(value, n, 3)) return;
        v = platform::Variant(platform::Vector3(n[0], n[1], n[2]));
    } else if (code == "6") {
        if (!ReadFloats(value, n, 4)) return;
        v = platform::Variant(platform::Color(n[0], n[1], n[2], n[3]));
    } else if (code == "7") {
        if (!ReadFloats(value, n, 4)) return;
        v = platform::Variant(platform::Rect(n[0], n[1], n[2], n[3]));
    } else {
        // An unknown code leaves the variable at its present value, as does a number that cannot
        // be parsed.
        return;
    }
    // A name this faction no longer defines is passed over silently, because the lookup by name
    // returns null.
    f.SetFactionVarValue(parts[0], v, o);
}

void ActorFactionManager::DeleteFactions(int32_t profile, int32_t slot) {
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!persistenceOn || !provider) return;
    // The keys are worked out from the current number of factions, so entries for places beyond
    // that number stay in the slot.
    for (std::size_t i = 0; i < factions.size(); ++i) DeleteFamily(*provider, FactionPrefix(profile, slot, i), kFactionKeys);
}

void ActorFactionManager::CopyFactions(int32_t profile, int32_t slot, int32_t from) {
    LoadSaveProviderBase* provider = GameGlobal::SaveProvider();
    if (!provider) return;
    // A faction the source slot holds no status of was never saved there:
    // none of its keys is copied.
    for (std::size_t i = 0; i < factions.size(); ++i) {
        // Source and target share the profile and the faction's place; only the slot differs. The
        // stored text is copied as it is, without decoding, so the live factions are neither read
        // nor changed.
        if (!provider->HasKey(FactionKey(profile, from, i, kStatus))) continue;
        const std::string source = FactionPrefix(profile, from, i);
        const std::string target = FactionPrefix(profile, slot, i);
        for (const FamilyKey& key : kFactionKeys) {
            const std::string k = FamilyKeyOf(source, key);
            if (provider->HasKey(k)) provider->SetString(FamilyKeyOf(target, key), provider->GetString(k, ""));
        }
    }
}

}  // namespace nyxGame
