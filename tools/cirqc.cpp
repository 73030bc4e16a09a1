// Content compiler: turns content sources (scenes and blueprints whose
// scripted components carry readable programs) into content files with
// stored program records.
//
//   cirqc SOURCE_DIR OUT_DIR      compile every .json under SOURCE_DIR
//   cirqc --check SOURCE_DIR OUT_DIR   fail when OUT_DIR is not up to date
#include <filesystem>
#include <iostream>

#include "game/GameTypes.h"
#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "tools/ProgramBuilder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else args.push_back(a);
    }
    if (args.size() != 2) {
        std::cerr << "usage: cirqc [--check] SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    murkhall::registerAllTypes(platform::Registry::Instance());
    platform::Engine engine;
    fs::path src(args[0]), out(args[1]);
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        std::cerr << "cirqc: " << src.string() << " is not a folder\n";
        return 2;
    }
    int failures = 0, stale = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), src);
        std::string text, err;
        platform::Json j;
        if (!platform::ReadTextFile(entry.path().string(), text, err) ||
            !platform::ParseJson(text, entry.path().string(), j, err)) {
            std::cerr << err << "\n";
            ++failures;
            continue;
        }
        nyxtools::BuildReport report;
        platform::Json compiled = nyxtools::CompileContent(j, entry.path().string(), report);
        for (const auto& e : report.errors) std::cerr << e << "\n";
        if (!report.ok()) {
            ++failures;
            continue;
        }
        std::string result = platform::DumpContent(compiled);
        fs::path target = out / rel;
        if (check) {
            std::string existing;
            if (!platform::ReadTextFile(target.string(), existing, err) || existing != result) {
                std::cerr << "cirqc: " << target.string() << " is not up to date with " << entry.path().string() << "\n";
                ++stale;
            }
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (!platform::WriteTextFile(target.string(), result, err)) {
            std::cerr << err << "\n";
            ++failures;
        }
    }
    return failures || stale ? 1 : 0;
}
