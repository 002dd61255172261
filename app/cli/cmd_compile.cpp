/*
 * Implements `lexova compile`. It parses the options, requires at least one lexicon path, and
 * collects the paths in the order given along with a comma-separated list of their file names.
 * These go to CompileLexiconFiles with the output directory and the text for manifest.txt. On
 * failure every collected error is printed with their count and the exit status is 1; on success
 * the counts from CompiledDictionary are printed. Usage errors exit with 2.
 */
#include <filesystem>
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "lexicon/compiler.h"

namespace lexova::cli {

namespace {

const CommandInfo kCompile{
    "compile", "[-o DIR] [--source TEXT] LEXICON...",
    "Compiles lexicon files (UTF-8 text, see docs/lexicon-format.md) into the six dictionary "
    "files and manifest.txt. Several lexicons are read as one, in the order given. Every line "
    "the dictionary cannot hold is reported as FILE:LINE: MESSAGE, and nothing is written then."};

// Positional initialisers: name, short letter (0 for none), kind, value name, help.
const OptionSpec kCompileOptions[] = {
    {"output", 'o', OptionKind::Text, "DIR",
     "directory for the dictionary files (default: the current directory)"},
    {"source", 0, OptionKind::Text, "TEXT",
     "where the lexicon comes from, for manifest.txt (default: the lexicon file names)"},
};

}  // namespace

int RunCompile(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kCompile, kCompileOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (options.positional.empty()) {
        io.err << "lexova compile: give at least one lexicon file\n"
               << "Try 'lexova compile --help'.\n";
        return 2;
    }

    std::vector<std::filesystem::path> lexicons;
    std::string names;
    for (const auto& file : options.positional) {
        lexicons.emplace_back(file);
        if (!names.empty()) names += ", ";
        // Only the last path component is kept: "a/base.lex b/extra.lex" gives "base.lex,
        // extra.lex", the default --source text.
        names += std::filesystem::path(file).filename().string();
    }
    const std::filesystem::path directory = options.Get("output", ".");
    const std::string source = options.Has("source") ? options.Get("source") : names;

    CompiledDictionary compiled;
    std::vector<std::string> errors;
    if (!CompileLexiconFiles(lexicons, directory, source, compiled, errors)) {
        for (const auto& message : errors) io.err << message << "\n";
        // The count picks "error" or "errors" to agree with it.
        io.err << "lexova compile: " << errors.size()
               << (errors.size() == 1 ? " error" : " errors") << "; no dictionary written\n";
        return 1;
    }
    io.out << "lexova compile: wrote " << directory.string() << ": " << compiled.stemRecords
           << " stem records (" << compiled.stemEntries << " entries), " << compiled.deltaRecords
           << " delta records (" << compiled.deltaEntries << " entries), "
           << compiled.prefixRows1 + compiled.prefixRows2 << " prefix rows\n";
    return 0;
}

}  // namespace lexova::cli
