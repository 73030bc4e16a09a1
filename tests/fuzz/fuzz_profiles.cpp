// The stored profile count and slot lists from arbitrary bytes, read by the
// readers and by the profile and slot operations over them: nothing crashes
// or loops without end, a bad entry never counts, and no operation ever
// lists a negative slot or leaves a negative profile or slot active.
//
// Input: newline-separated texts for "profileCount", "profile.0",
// "profile.1", "profile.0.slots", "profile.1.slots", then operation bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "services/GameGlobal.h"
#include "services/LoadSaveLists.h"
#include "services/ServicesTypes.h"
#include "tests/services/MemorySaveStore.h"

using nyxGame::GameGlobal;

namespace {

using BareGlobal = servicestest::BareGameGlobal;
using Store = servicestest::MemoryProvider;

BareGlobal* g_global = nullptr;
Store* g_store = nullptr;

// Negative entries of every slot list in the store.
std::size_t NegativeEntries() {
    std::size_t n = 0;
    for (const auto& [key, text] : g_store->texts) {
        if (!key.starts_with("profile.") || !key.ends_with(".slots")) continue;
        for (std::string_view e : nyxGame::ListEntries(text)) {
            auto v = platform::ParseInt(e);
            if (v && *v < 0) ++n;
        }
    }
    return n;
}

void Check() {
    if (g_global->loadSaveProfileIdx < 0 || g_global->loadSaveSlot < -1) std::abort();
    const int32_t count = GameGlobal::GetSavedProfileCount();
    if (count < 0 || count > nyxGame::kMaxProfileCount) std::abort();
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t slot = GameGlobal::GetSavedSlotNumber(i);
        if (slot < -1) std::abort();
    }
    if (GameGlobal::GetSavedSlotCount() < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    nyxGame::registerServicesTypes(platform::Registry::Instance());
    static platform::Engine engine;
    g_global = engine.CreateObject("Global")->AddComponent<BareGlobal>();
    g_store = engine.CreateObject("Store")->AddComponent<Store>();
    g_global->loadSaveProvider = g_store;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() < 5) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) break;
        parts.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const std::string_view ops = start <= input.size() ? input.substr(start) : std::string_view();
    parts.resize(5);

    // The readers alone: a bad entry never makes it into the result.
    (void)nyxGame::ReadProfileCount(parts[0]);
    std::vector<int32_t> seen;
    for (int32_t slot : nyxGame::ReadSlotList(parts[3], "profile.0.slots")) {
        if (slot < 0) std::abort();
        for (int32_t s : seen) {
            if (s == slot) std::abort();
        }
        seen.push_back(slot);
    }

    g_store->texts.clear();
    const char* keys[] = {"profileCount", "profile.0", "profile.1", "profile.0.slots", "profile.1.slots"};
    for (int i = 0; i < 5; ++i) {
        if (!parts[static_cast<std::size_t>(i)].empty()) g_store->texts[keys[i]] = std::string(parts[static_cast<std::size_t>(i)]);
    }
    g_global->PendingKeys().ClearData();
    g_global->loadSaveProfileIdx = 0;
    g_global->loadSaveSlot = -1;
    g_global->lastLoadSlot = -1;
    g_global->UpdateMainKey();
    const std::size_t negativeBefore = NegativeEntries();

    const std::string names[] = {std::string(parts[1]), std::string(parts[2]), "new", ""};
    for (std::size_t i = 0; i < ops.size() && i < 64; ++i) {
        const auto b = static_cast<uint8_t>(ops[i]);
        const int32_t arg = static_cast<int32_t>(b >> 4) - 3;  // -3 to 12
        switch (b & 0x0F) {
            case 0: GameGlobal::SetActiveProfile(arg); break;
            case 1: GameGlobal::SetActiveProfile(std::string_view(names[b >> 6])); break;
            case 2: GameGlobal::SetActiveSaveSlot(arg); break;
            case 3: GameGlobal::DeleteProfile(arg); break;
            case 4: GameGlobal::DeleteAllSlotsInActiveProfile(); break;
            case 5: GameGlobal::DeleteAllDataInActiveSlot(); break;
            case 6: GameGlobal::SaveGameSession(); break;
            case 7: GameGlobal::ResetLastLoadSlot(); break;
            case 8: GameGlobal::SetIntKey("k" + platform::FormatInt(b >> 4), arg); break;
            case 9: (void)GameGlobal::GetProfileName(arg); break;
            default: (void)GameGlobal::GetSlotDateTime(arg); break;
        }
        Check();
    }
    // Whatever was stored bad may stay, but nothing adds a negative slot.
    if (NegativeEntries() > negativeBefore) std::abort();
    return 0;
}
