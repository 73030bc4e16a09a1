#pragma once
// A save-key store kept in a map and the global object without its start-up,
// shared by the services tests and the save fuzz targets (no test framework
// here, so a fuzz target can include it).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/GameGlobal.h"

namespace servicestest {

class MemoryProvider : public nyxGame::LoadSaveProviderBase {
    NYX_CLASS(MemoryProvider, nyxGame::LoadSaveProviderBase)
public:
    std::map<std::string, std::string, std::less<>> texts;
    int loads = 0;
    int saves = 0;

    void Load() override { ++loads; }
    void Save() override { ++saves; }
    bool HasKey(std::string_view key) override { return texts.find(key) != texts.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = texts.find(key); it != texts.end()) texts.erase(it);
    }
    void DeleteAll() override { texts.clear(); }
    void SetString(std::string_view key, std::string_view value) override { texts[std::string(key)] = value; }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(defaultValue) : it->second;
    }
    std::optional<std::string> FindString(std::string_view key) override {
        auto it = texts.find(key);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

// The global object without its start-up, so these tests keep to the save
// front end whatever the creation step does. It becomes the instance of its
// engine's run, as the creation step does first.
class BareGameGlobal : public nyxGame::GameGlobal {
public:
    void OnCreated() override { Instance = this; }
};

}  // namespace servicestest
