// Variable persistence text from arbitrary bytes: decoding never crashes or
// reads past the end; what decodes writes a text that reads back whole and
// writes the same text again; and a host's table takes the same variables
// as a plain list does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "cirq/CirqTypes.h"
#include "cirq/nyxCirq.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using nyxCirqKit::nyxCirq;

namespace {
platform::Engine* g_engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    nyxCirqKit::registerCirqTypes(platform::Registry::Instance());
    static platform::Engine engine;
    g_engine = &engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto first = nyxCirq::DecodeVariables(text);
    for (const auto& v : first) {
        if (!v) std::abort();
        (void)v->ToString();
    }

    const std::string written = nyxCirq::EncodeVariables(first, false);
    bool wellFormed = false;
    auto second = nyxCirq::DecodeVariables(written, &wellFormed);
    if (!wellFormed || second.size() != first.size()) std::abort();
    if (nyxCirq::EncodeVariables(second, false) != written) std::abort();

    // A fresh host: every decoded variable is new, so not persistent.
    platform::SceneObject* o = g_engine->CreateObject("Host");
    nyxCirq* host = o->AddComponent<nyxCirq>();
    host->DecodeLocalVariables(text);
    if (host->EncodeLocalVariables(false) != "") std::abort();
    // Empty names are ignored by the table but kept by the list.
    std::vector<nyxCirqKit::nyxVarPtr> named;
    for (const auto& v : first) {
        if (!v->name.empty()) named.push_back(v);
    }
    if (host->EncodeLocalVariables(true) != nyxCirq::EncodeVariables(named, false)) std::abort();
    g_engine->DestroyNow(o);
    g_engine->Step();  // lets the engine drop what it removed
    return 0;
}
