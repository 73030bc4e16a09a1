// Content compiler: turns content sources (scenes and blueprints whose
// scripted components carry readable programs) into content files with
// stored program records.
//
//   cirqc SOURCE_DIR OUT_DIR           compile every .json under SOURCE_DIR
//   cirqc --check SOURCE_DIR OUT_DIR   fail when OUT_DIR is not up to date
//
// OUT_DIR may not be SOURCE_DIR nor lie inside it.
#include <iostream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "tools/ContentCompiler.h"

int main(int argc, char** argv) {
    nyxtools::CompileOptions options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") options.check = true;
        else args.push_back(a);
    }
    if (args.size() != 2) {
        std::cerr << "usage: cirqc [--check] SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    options.source = args[0];
    options.output = args[1];
    murkhall::registerAllTypes(platform::Registry::Instance());
    platform::Engine engine;
    return nyxtools::CompileFolder(options, std::cerr);
}
