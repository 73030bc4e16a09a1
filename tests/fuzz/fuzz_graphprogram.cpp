// The graph program reader on arbitrary text: never crashes, and every
// problem it reports names its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/graph/GraphProgram.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto program = platform::ReadGraphProgram(text, "g.json", problems);
    // No program must come with a reason; a program accompanied by problems is allowed.
    if (!program && problems.empty()) std::abort();
    for (const std::string& p : problems) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (p.rfind("g.json: ", 0) != 0) std::abort();
    }
    if (program) {
        for (const auto& [event, steps] : program->handlers) {
            for (const auto& step : steps) {
                if (step.args.size() > platform::kMaxArguments) std::abort();
                // A Call step in an accepted program must already have both its type and its
                // method, whichever event it belongs to.
                if (step.kind == platform::GraphStep::Kind::Call && (!step.type || !step.method)) std::abort();
            }
        }
    }
    return 0;
}
