// `lexova info`: the program's version and the dictionary it would load:
// where it is, why that one, its source, version and counts.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "dictionary/manifest.h"
#include "lexicon/dump.h"
#include "text/whole_file.h"

namespace lexova::cli {

namespace {

const CommandInfo kInfoCommand = {
    "info",
    "[options]",
    "Prints the program's version and the dictionary that analyse and annotate would\n"
    "load: its directory and why it was chosen, the source it was built from, its\n"
    "format version and counts (from its manifest.txt), the ending table and the\n"
    "disambiguation model beside it (their size, and whether they were made for\n"
    "this dictionary, or that they are missing and what goes without them), its\n"
    "size, and whether it loads. The exit status is 1 when no dictionary is found\n"
    "or it does not load; a missing, damaged or stale model is told, not an error\n"
    "('lexova check --verify' reads both files whole).",
};

// The only option. A positional argument is refused, so --dict is the only way to name a
// directory.
const OptionSpec kInfoOptions[] = {
    {"dict", 'd', OptionKind::Text, "DIR", "the dictionary directory to describe"},
};

// Why the search stopped at `directory`.
std::string Reason(const std::filesystem::path& directory, const std::string& explicitDirectory) {
    namespace fs = std::filesystem;
    // One error code is shared by the lambda and by current_path. Any failure makes a comparison
    // count as "not the same".
    std::error_code error;
    auto same = [&](const fs::path& other) {
        // fs::equivalent compares the directories themselves, so "." and its absolute path match.
        // An empty path never matches.
        return !other.empty() && fs::equivalent(directory, other, error) && !error;
    };
    // An explicit --dict is the reason whatever it points to. Otherwise the first match in the
    // order below is named, and "found" is returned when none matches.
    if (!explicitDirectory.empty()) return "named with --dict";
    if (same(fs::current_path(error))) return "the current directory holds it";
    if (same(DataDirectoryBesideProgram())) return "the data directory beside the program";
    if (same(LEXOVA_DATA_DIR)) return "the installed data directory";
    if (same(LEXOVA_BUILD_DICT_DIR)) return "the dictionary of the developer build";
    return "found";
}

// The line of a file beside the six: its kind as the key, its name, its size
// and what is known of it, or that it is missing and what goes without it.
std::string BesideFileLine(const BesideFile& file) {
    std::string line = file.what;
    for (char& c : line)
        if (c == ' ') c = '-';
    line += ": ";
    line += file.name;
    // A missing file has no size, so its line stops after its name and says what goes without it.
    if (file.state == BesideFile::State::Missing) return line + " missing; " + file.neededBy;
    line += ' ';
    line += std::to_string(file.size);
    line += ' ';
    switch (file.state) {
        case BesideFile::State::Sound:
            return line + file.found;
        case BesideFile::State::Unsound:
            return line + "NOT SOUND: " + file.problem;
        // Any state other than sound, unsound or missing is reported as not checked.
        default:
            return line + "not checked: the dictionary's identity is not known";
    }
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
    // When absolute() fails, the path is printed as it was found.
    io.out << "dictionary: " << (error ? *directory : absolute).string() << "\n"
           << "chosen: " << Reason(*directory, explicitDirectory) << "\n";

    // The manifest's lines, as the compiler wrote them.
    std::string manifestText;
    int systemError = 0;
    // An unreadable manifest is treated the same as a missing one. Its text is parsed again
    // further down when the load fails.
    if (ReadWholeFile(*directory / kManifestFile, manifestText, systemError) != WholeFileRead::Done) {
        io.out << "manifest: none (the files were not made by lexova compile)\n";
    } else {
        std::istringstream lines(manifestText);
        for (std::string line; std::getline(lines, line);) {
            // The trailing CR of CRLF lines is dropped, and blank lines and '#' comments are
            // skipped.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            io.out << line << "\n";
        }
    }

    // The sizes of the six files are summed. A file whose size cannot be read adds nothing, yet
    // the line still says "6 files".
    std::uintmax_t bytes = 0;
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                             kDeltaDataFile, kStemIndexFile, kStemDataFile}) {
        const auto size = std::filesystem::file_size(*directory / name, error);
        if (!error) bytes += size;
    }

    const auto start = std::chrono::steady_clock::now();
    // The load is timed and later rounded to the nearest millisecond: 12.6 ms prints as 13.
    const bool loaded = LoadDictionary(directory->string(), true) == 0;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    // The files beside the six, against the identity the load proved (or, when
    // it failed, the one a sound manifest gives).
    std::string identity = DictionaryIdentity();
    if (!loaded) {
        DictionaryManifest manifest;
        std::string problem;
        // Only a manifest that parses as sound supplies an identity when the load failed.
        if (ParseManifest(manifestText, manifest, problem) == ManifestStatus::Sound)
            identity = manifest.identity;
    }
    if (loaded) FreeDictionary();
    for (const BesideFile& file : CheckBesideFiles(*directory, identity, false))
        io.out << BesideFileLine(file) << "\n";

    io.out << "size: " << bytes << " bytes in 6 files\n";
    if (loaded) {
        io.out << "loads: yes, in " << static_cast<long>(milliseconds + 0.5) << " ms\n";
    } else {
        io.out << "loads: no\n";
        io.out.flush();
        // A failed load gives 1 only after every other line has been printed.
        io.err << "Error in dictionary\nlexova info: " << DictionaryError() << "\n";
        return 1;
    }
    io.out.flush();
    // A failed write to standard output gives 1 even when everything else was fine.
    if (!io.out) {
        io.err << "lexova info: standard output: write failed\n";
        return 1;
    }
    return 0;
}

}  // namespace lexova::cli
