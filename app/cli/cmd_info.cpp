// `lexova info`: the program's version and the dictionary it would load:
// where it is, why that one, its source, version and counts.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"

namespace lexova::cli {

namespace {

const CommandInfo kInfoCommand = {
    "info",
    "[options]",
    "Prints the program's version and the dictionary that analyse and annotate would\n"
    "load: its directory and why it was chosen, the source it was built from, its\n"
    "format version and counts (from its manifest.txt), its size, and whether it\n"
    "loads. The exit status is 1 when no dictionary is found or it does not load.",
};

const OptionSpec kInfoOptions[] = {
    {"dict", 'd', OptionKind::Text, "DIR", "the dictionary directory to describe"},
};

// Why the search stopped at `directory`.
std::string Reason(const std::filesystem::path& directory, const std::string& explicitDirectory) {
    namespace fs = std::filesystem;
    std::error_code error;
    auto same = [&](const fs::path& other) {
        return !other.empty() && fs::equivalent(directory, other, error) && !error;
    };
    if (!explicitDirectory.empty()) return "named with --dict";
    if (same(fs::current_path(error))) return "the current directory holds it";
    if (same(DataDirectoryBesideProgram())) return "the data directory beside the program";
    if (same(LEXOVA_DATA_DIR)) return "the installed data directory";
    if (same(LEXOVA_BUILD_DICT_DIR)) return "the dictionary of the developer build";
    return "found";
}

}  // namespace

int RunInfo(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kInfoCommand, kInfoOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (!options.positional.empty()) {
        io.err << "lexova info: takes no arguments\nTry 'lexova info --help'.\n";
        return 2;
    }
    io.out << "program: lexova " << LEXOVA_VERSION << "\n";

    std::string problem;
    const std::string explicitDirectory = options.Get("dict");
    auto directory = FindDictionaryDirectory(explicitDirectory, problem);
    if (!directory) {
        io.out << "dictionary: none\n";
        io.out.flush();
        io.err << "lexova info: " << problem << "\n";
        return 1;
    }
    std::error_code error;
    const auto absolute = std::filesystem::absolute(*directory, error);
    io.out << "dictionary: " << (error ? *directory : absolute).string() << "\n"
           << "chosen: " << Reason(*directory, explicitDirectory) << "\n";

    // The manifest's lines, as the compiler wrote them.
    std::ifstream manifest(*directory / "manifest.txt");
    if (!manifest) {
        io.out << "manifest: none (the files were not made by lexova compile)\n";
    } else {
        for (std::string line; std::getline(manifest, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            io.out << line << "\n";
        }
    }

    std::uintmax_t bytes = 0;
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                             kDeltaDataFile, kStemIndexFile, kStemDataFile}) {
        const auto size = std::filesystem::file_size(*directory / name, error);
        if (!error) bytes += size;
    }
    io.out << "size: " << bytes << " bytes in 6 files\n";

    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadDictionary(directory->string(), true) == 0;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    if (loaded) {
        io.out << "loads: yes, in " << static_cast<long>(milliseconds + 0.5) << " ms\n";
        FreeDictionary();
    } else {
        io.out << "loads: no\n";
        io.out.flush();
        io.err << "Error in dictionary\nlexova info: " << DictionaryError() << "\n";
        return 1;
    }
    io.out.flush();
    if (!io.out) {
        io.err << "lexova info: standard output: write failed\n";
        return 1;
    }
    return 0;
}

}  // namespace lexova::cli
