/*
 * Implements `lexova dump`. It finds the dictionary directory and lets DumpDictionary print it as
 * a lexicon on standard output. It then reports on standard error a warning when the files do not
 * prove themselves, followed by each problem. The exit status is 2 for usage errors and 1 when no
 * dictionary is found, when writing to standard output fails, or when the dump was not exact.
 */
#include <filesystem>
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "lexicon/dump.h"

namespace lexova::cli {

namespace {

const CommandInfo kDump{
    "dump", "[--dict DIR]",
    "Prints built dictionary files back as a lexicon (UTF-8) on standard output: one line per "
    "entry, then the delta entries and the prefix rows. Compiling the printed lexicon gives the "
    "same files. What a lexicon line cannot hold is printed as a comment and reported on "
    "standard error. A set whose files do not match its manifest.txt (or that has none, "
    "as from an older Lexova) is printed with a warning, so that it can be compiled anew."};

const OptionSpec kDumpOptions[] = {
    {"dict", 0, OptionKind::Text, "DIR",
     "directory of the dictionary files (default: the current directory when it holds "
     "them, else the installed dictionary)"},
};

}  // namespace

int RunDump(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kDump, kDumpOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (!options.positional.empty()) {
        io.err << "lexova dump: unexpected argument '" << options.positional.front()
               << "'; give the directory with --dict\nTry 'lexova dump --help'.\n";
        return 2;
    }
    std::string problem;
    auto directory = FindDictionaryDirectory(options.Get("dict"), problem);
    if (!directory) {
        io.err << "lexova dump: " << problem << "\n";
        return 1;
    }
    std::vector<std::string> problems;
    std::string unproven;
    // unproven is passed by pointer and is non-empty afterwards when the warning applies. exact
    // being false makes the exit status 1 even though the output was written.
    bool exact = DumpDictionary(*directory, io.out, problems, &unproven);
    // Standard output is flushed first, so the messages on standard error follow the printed
    // lexicon.
    io.out.flush();
    if (!unproven.empty())
        io.err << "lexova dump: warning: the files do not prove themselves, so what is printed "
                  "may be damaged: "
               << unproven << "\n";
    for (const auto& problem : problems) io.err << "lexova dump: " << problem << "\n";
    // A failed write to standard output decides the status before exact does.
    if (!io.out) {
        io.err << "lexova dump: standard output: write failed\n";
        return 1;
    }
    return exact ? 0 : 1;
}

}  // namespace lexova::cli
