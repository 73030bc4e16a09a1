#pragma once
// The content compiler's run over a source folder: every .json below it is
// compiled (ProgramBuilder) into the same place below the output folder, or,
// when checking, compared with what is there.

#include <filesystem>
#include <ostream>

namespace nyxtools {

struct CompileOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    bool check = false;  // compare with the output instead of writing it
};

// Required fields are checked as the game checks them when it creates the
// blocks; some blocks then reach for the game's services, so this is for a
// process of its own. Exit status: 0 when every file compiled (or is up to date), 1 when a file
// has errors or is not up to date, 2 when the folders cannot be used. Every
// problem is written to `err` once, with its file and place.
int CompileFolder(const CompileOptions& options, std::ostream& err);

}  // namespace nyxtools
