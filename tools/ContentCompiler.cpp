/*
 * Compiles each .json file below a source folder into the same relative place below an output
 * folder, or in check mode compares the result with what is there. The folders are checked first,
 * and a bad pair returns 2 before any file is read. After that, one file's failure is reported and
 * counted while the rest still run, and the counts decide between 0 and 1.
 */
#include "tools/ContentCompiler.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/content/ContentJson.h"
#include "tools/ProgramBuilder.h"

namespace nyxtools {

namespace fs = std::filesystem;

namespace {

// True when `inner` is `outer` or lies below it, links resolved.
bool WithinFolder(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    // The weak form accepts a path whose tail does not exist yet, as an output folder may not
    // before the first run.
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    const fs::path rel = a.lexically_relative(b);
    // Equal folders give ".", so they count as within; /a/src/out against /a/src gives "out",
    // while /a/out gives "../out" and is refused. The result is empty when no relative path
    // exists, as between different roots.
    return !rel.empty() && *rel.begin() != "..";
}

// The .json files below the folder, in a stable order; a folder that cannot
// be listed is reported.
std::vector<fs::path> SourceFiles(const fs::path& src, std::ostream& err, bool& ok) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(src, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // The extension match is case-sensitive, so "A.JSON" is skipped.
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) {
        err << "cirqc: " << src.string() << ": cannot be listed (" << ec.message() << ")\n";
        ok = false;
    }
    // Directory iteration has no specified order; sorting keeps messages in the same order between
    // runs.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int CompileFolder(const CompileOptions& options, std::ostream& err) {
    const fs::path& src = options.source;
    const fs::path& out = options.output;
    std::error_code ec;
    if (!fs::is_directory(src, ec)) {
        err << "cirqc: " << src.string() << " is not a folder\n";
        return 2;
    }
    // Writing into the sources would replace the readable programs with their
    // stored form, and a later run would compile its own output again.
    if (WithinFolder(out, src)) {
        err << "cirqc: the output folder " << out.string()
            << (WithinFolder(src, out) ? " is the source folder" : " lies inside the source folder " + src.string())
            << "; give a folder outside it\n";
        return 2;
    }
    bool listed = true;
    int failures = 0, stale = 0;
    for (const fs::path& file : SourceFiles(src, err, listed)) {
        // With source "content", "content/ui/a.json" becomes "ui/a.json", which is then joined to
        // the output folder.
        const fs::path rel = file.lexically_relative(src);
        std::string text, error;
        platform::Json j;
        if (!platform::ReadTextFile(file.string(), text, error) ||
            !platform::ParseJson(text, file.string(), j, error)) {
            err << error << "\n";
            ++failures;
            continue;
        }
        BuildReport report;
        report.checkRequiredFields = true;
        platform::Json compiled = CompileContent(j, file.string(), report);
        for (const auto& e : report.errors) err << e << "\n";
        if (!report.ok()) {
            ++failures;
            continue;
        }
        const std::string result = platform::DumpContent(compiled);
        const fs::path target = out / rel;
        if (options.check) {
            std::string existing;
            // A target that cannot be read counts as stale, just like one whose text differs.
            if (!platform::ReadTextFile(target.string(), existing, error) || existing != result) {
                err << "cirqc: " << target.string() << " is not up to date with " << file.string() << "\n";
                ++stale;
            }
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (!platform::WriteTextFile(target.string(), result, error)) {
            err << error << "\n";
            ++failures;
        }
    }
    return failures || stale || !listed ? 1 : 0;
}

}  // namespace nyxtools
