/*
 * Implements `lexova import`. It reads the OpenCorpora source, then either prints the lexemes of
 * one lemma (--show) or imports the whole source into a lexicon file plus a report of what could
 * not be represented. Text from the command line arrives as UTF-8 and is converted to CP1251 for
 * the importer; the importer's text is converted back to UTF-8 before printing. The report is
 * written to its file and then echoed to standard error. Usage errors exit with 2, and failures to
 * read or write with 1.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "importer/importer.h"
#include "importer/lexeme_show.h"
#include "importer/lexeme_split.h"
#include "text/text_codec.h"

namespace lexova::cli {

namespace {

const CommandInfo kImport{
    "import", "[--source DIR] -o LEXICON | --show LEMMA",
    "Builds a lexicon (UTF-8, see docs/lexicon-format.md) from the OpenCorpora dictionary "
    "(npm package az 0.2.3, folder dicts/). What could not be represented is counted by kind "
    "on standard error and in the report file. With --show, prints the source's lexemes of a "
    "lemma instead."};

const OptionSpec kImportOptions[] = {
    {"source", 's', OptionKind::Text, "DIR",
     "the source folder (default: $LEXOVA_OPENCORPORA_DIR, else the build's fetched copy)"},
    {"output", 'o', OptionKind::Text, "LEXICON", "the lexicon file to write"},
    {"report", 0, OptionKind::Text, "FILE", "the report file (default: LEXICON.report)"},
    {"threads", 'j', OptionKind::Integer, "N", "worker threads (default 2)", {}, 1, 64},
    {"sample", 0, OptionKind::Integer, "N", "import only every N-th lexeme (for measuring)", {}, 1,
     1000000},
    {"lemma", 0, OptionKind::Text, "LEMMA", "import only the lexemes of LEMMA (for inspecting)"},
    {"show", 0, OptionKind::Text, "LEMMA", "print the lexemes of LEMMA (after splitting)"},
};

std::string DefaultSourceDir() {
    // The environment variable wins only when it is set and not empty. Otherwise the directory
    // fixed at build time is used, and failing that the relative "opencorpora".
    if (const char* env = std::getenv("LEXOVA_OPENCORPORA_DIR"); env != nullptr && *env != 0) {
        return env;
    }
#ifdef LEXOVA_OPENCORPORA_DIR
    return LEXOVA_OPENCORPORA_DIR;
#else
    return "opencorpora";
#endif
}

}  // namespace

int RunImport(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kImport, kImportOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    // One of -o or --show is required. When both are given, --show wins, because its branch
    // returns before the import.
    if (!options.positional.empty() || (!options.Has("output") && !options.Has("show"))) {
        io.err << "lexova import: give -o LEXICON or --show LEMMA\n"
               << "Try 'lexova import --help'.\n";
        return 2;
    }

    // Step 1: read the source.
    const auto started = std::chrono::steady_clock::now();
    importer::OpenCorporaSource source;
    std::string error;
    // The source is read before the mode is chosen, because both modes need it.
    if (!importer::ReadOpenCorpora(options.Get("source", DefaultSourceDir()), source, error)) {
        io.err << "lexova import: " << error << "\n";
        return 1;
    }

    // --show: the lexemes of one lemma.
    if (options.Has("show")) {
        // Splitting happens first, so the lemma's lexemes are shown as they are after splitting.
        importer::SplitJoinedLexemes(source);
        std::ostringstream text;
        const std::size_t shown =
            importer::ShowLexemes(source, Utf8ToCp1251(options.Get("show")), text);
        io.out << Cp1251ToUtf8(text.str());
        if (shown == 0) io.err << "lexova import: no lexeme has the lemma " << options.Get("show") << "\n";
        // When no lexeme has the lemma, a message is printed and the status is 1.
        return shown == 0 ? 1 : 0;
    }

    // Step 2: import and write the lexicon and the report.
    importer::ImportOptions importOptions;
    importOptions.threads = static_cast<unsigned>(options.GetInteger("threads", 2));
    importOptions.onlyLemma = Utf8ToCp1251(options.Get("lemma"));
    // The default of 1 imports every lexeme.
    importOptions.sampleEvery = static_cast<std::size_t>(options.GetInteger("sample", 1));
    importer::ImportStats stats;
    const std::string lexicon = importer::ImportSource(source, importOptions, stats);
    const std::string output = options.Get("output");
    std::ofstream file(output, std::ios::binary);
    file << lexicon;
    file.close();
    // close flushes the file. A failed open or a failed write both leave the stream failed, which
    // is caught here.
    if (!file) {
        io.err << "lexova import: cannot write " << output << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream report;
    report << importer::FormatImportStats(stats);
    // The seconds are truncated to one decimal, not rounded: 12.37 becomes 123, then 12.3.
    report << "time: " << static_cast<long long>(seconds * 10) / 10.0 << " s\n";
    // The report path defaults to the output path plus ".report", for example "ru.lex.report".
    const std::string reportPath = options.Get("report", output + ".report");
    std::ofstream reportFile(reportPath, std::ios::binary);
    reportFile << report.str();
    if (!reportFile) {
        io.err << "lexova import: cannot write " << reportPath << "\n";
        return 1;
    }
    // The report reaches standard error only after its file was written.
    io.err << report.str();
    return 0;
}

}  // namespace lexova::cli
