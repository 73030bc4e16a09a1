#pragma once
// The save-key store and the global object that the save fuzz targets share:
// texts kept in a map, and the global object without its start-up.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "services/GameGlobal.h"

namespace fuzzsave {

class Store : public nyxGame::LoadSaveProviderBase {
    NYX_CLASS(Store, nyxGame::LoadSaveProviderBase)
public:
    std::map<std::string, std::string, std::less<>> texts;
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
};

class BareGlobal : public nyxGame::GameGlobal {
public:
    void OnCreated() override {}
};

}  // namespace fuzzsave
