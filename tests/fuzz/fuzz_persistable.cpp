// A persistable object's saved records from arbitrary bytes: loading never
// crashes or gives the object a transform that is not finite, and what it
// then saves loads back to the same place and scale.
//
// Input: newline-separated texts for the object's ".pos", ".rot", ".scale",
// ".active", ".destroyed" and ".b0.lvar" keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/UniqueID.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "services/GameGlobal.h"
#include "services/PersistableObject.h"
#include "services/ServicesTypes.h"
#include "tests/services/MemorySaveStore.h"

using nyxGame::GameGlobal;
using platform::Vector3;

namespace {

using BareGlobal = servicestest::BareGameGlobal;
using Store = servicestest::MemoryProvider;

// Forms the middle of each stored key, as in "0.1.<id>.pos". Both objects made for an input use
// it, which lets the second find what the first saved.
constexpr const char* kId = "55555555555555555555555555555555";

// These three are set once in LLVMFuzzerInitialize and point at objects that outlive every input.
platform::Engine* g_engine = nullptr;
BareGlobal* g_global = nullptr;
Store* g_store = nullptr;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Three decimals are kept; large values keep every digit a float has.
bool Close(float a, float b) { return std::fabs(a - b) <= 0.0006f + std::fabs(a) * 1e-6f; }
// The allowance grows with the first value: at a coordinate of 1000 it is 0.0006 + 0.001, or about
// 0.0016.
bool Close(Vector3 a, Vector3 b) { return Close(a.x, b.x) && Close(a.y, b.y) && Close(a.z, b.z); }

nyxGame::PersistableObject* MakeObject() {
    platform::SceneObject* o = g_engine->CreateObject("Thing");
    auto* po = o->AddComponent<nyxGame::PersistableObject>();
    po->id = std::make_shared<nyxCommon::UniqueID>(kId);
    po->persistRotation = true;
    po->persistScale = true;
    po->persistActiveState = true;
    auto* cirq = o->AddComponent<nyxCirqKit::nyxCirq>();
    cirq->uniqueIdOnObject = 0;
    cirq->SetLocalVarValue("coins", platform::Variant(3), true);
    return po;
}

// Pending keys are cleared after the destroy, so anything queued while the object goes away is
// dropped as well. This also runs when po is null.
void Remove(nyxGame::PersistableObject* po) {
    if (po) g_engine->DestroyNow(&po->gameObject());
    g_global->PendingKeys().ClearData();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    nyxGame::registerServicesTypes(platform::Registry::Instance());
    static platform::Engine engine;
    g_engine = &engine;
    g_global = engine.CreateObject("Global")->AddComponent<BareGlobal>();
    g_store = engine.CreateObject("Store")->AddComponent<Store>();
    g_global->loadSaveProvider = g_store;
    g_global->loadSaveSlot = 1;
    // Comes after the slot is set to 1, the second number in the "0.1." prefix used for the stored
    // keys.
    g_global->UpdateMainKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const char* suffixes[] = {".pos", ".rot", ".scale", ".active", ".destroyed", ".b0.lvar"};
    g_store->texts.clear();
    std::size_t start = 0;
    for (const char* suffix : suffixes) {
        // Tells a missing record from an empty one. "a" alone sets .pos and moves start to 2, past
        // the size of 1, so the other keys stay absent. "a" plus a newline leaves start equal to
        // the size, so .rot is stored as empty text.
        if (start > input.size()) break;
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        g_store->texts["0.1." + std::string(kId) + suffix] = std::string(input.substr(start, end - start));
        start = end + 1;
    }

    nyxGame::PersistableObject* po = MakeObject();
    po->Load();
    platform::Transform& tr = po->gameObject().transform();
    // Checked before the destroying test, so an object that loading marked for destruction must
    // have a finite transform too.
    if (!Finite(tr.position()) || !Finite(tr.eulerAngles()) || !Finite(tr.localScale())) std::abort();
    // A record can make loading destroy the object; there is then nothing to save and compare.
    if (po->gameObject().IsDestroying()) {
        Remove(po);
        return 0;
    }

    // What it saves now comes back on the next load.
    const Vector3 position = tr.position();
    // Copied by value, because tr refers into the object that Remove destroys below.
    const Vector3 scale = tr.localScale();
    po->Save(platform::Variant(), {});
    // Moves the pending keys into the store. It has to come before Remove, which clears them.
    g_global->PendingKeys().PersistData(g_global->loadSaveMainKey, *g_store);
    Remove(po);
    // Otherwise a record under this key would be read by the second object, which is meant to come
    // back alive.
    g_store->texts.erase("0.1." + std::string(kId) + ".destroyed");

    // A fresh object with the same id, so its place and scale have to come from the store and not
    // from the first object.
    nyxGame::PersistableObject* again = MakeObject();
    again->Load();
    const platform::Transform& tr2 = again->gameObject().transform();
    // Rotation is saved and loaded as well but not compared.
    if (!Close(tr2.position(), position) || !Close(tr2.localScale(), scale)) std::abort();
    Remove(again);
    return 0;
}
