// `lexova check`: the round-trip check of a dictionary against the
// OpenCorpora source or a lexicon, with the recall by part of speech.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "importer/lexeme_split.h"
#include "importer/opencorpora_reader.h"
#include "importer/precision.h"
#include "importer/round_trip.h"
#include "lexicon/dump.h"
#include "text/text_codec.h"
#include "text/safe_file.h"
#include "text/whole_file.h"

namespace lexova::cli {

namespace {

// The help text for the command. It describes three modes, and CheckModeAndMinimums admits exactly
// one of them. ParseOptions receives this text together with kOptions.
constexpr CommandInfo kCommand = {
    "check",
    "[options] (--source DIR | --lexicon FILE | --verify)",
    "Analyses every form of a source and demands a reading with the form's lemma\n"
    "and features. --source takes the OpenCorpora dictionary (each form with its\n"
    "lemma and tag, joined lexemes split as the importer splits them); --lexicon\n"
    "takes every form that the paradigm generator builds for each entry of a\n"
    "lexicon, with the entry's lemma. Forms are analysed in lower case with \"ё\"\n"
    "as \"е\". Prints the recall by part of speech and overall and the number of\n"
    "lexemes represented; exits with 1 when a --min-recall is not met.\n"
    "Groups: nouns, adjectives (adj-full, adj-short, comparatives), verbs (finite\n"
    "forms), infinitives, gerunds, participles, adverbs, closed (pronouns,\n"
    "numerals and the unchanging classes), all.\n"
    "With --precision (only with --source) it asks the opposite: every distinct\n"
    "form of the source is analysed, and each reading must be one the source gives\n"
    "the form, or of a kind listed as real Russian that the source lacks. Prints\n"
    "the precision by group (the group of the reading), the most frequent kinds of\n"
    "extra reading with examples and the accepted kinds with their reasons; exits\n"
    "with 1 when a --min-precision is not met.\n"
    "--verify instead verifies the dictionary's files: each against the size and\n"
    "checksum its manifest.txt gives, the keyed files record by record, and the\n"
    "counts of records and entries; then the ending table (analogy.tab) and the\n"
    "disambiguation model beside them, read whole and checked against the\n"
    "dictionary's identity: a missing one is reported, a damaged or stale one is\n"
    "an error. Exits with 1 when anything is wrong.",
};

// The options of check. FindOption searches this same array, so RepeatedValues recognises the same
// long names and short letters, and knows which options are flags and take no value. The minimum
// and maximum fields bound --kinds to 0..100000 and --jobs to 1..256.
const OptionSpec kOptions[] = {
    {.name = "dict",
     .shortName = 'd',
     .kind = OptionKind::Text,
     .valueName = "DIR",
     .help = "the dictionary to check (default: the current directory when it holds one, "
             "else the installed dictionary)"},
    {.name = "verify",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "verify the dictionary's files against its manifest and record by record, and "
             "the ending table and model beside them"},
    {.name = "source",
     .kind = OptionKind::Text,
     .valueName = "DIR",
     .help = "the OpenCorpora dictionary (the folder of words.dawg, or the one above dicts/)"},
    {.name = "lexicon",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "a lexicon file whose entries give the forms"},
    {.name = "misses",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "write the missed forms there (UTF-8, tab-separated: form, lemma, tag, readings "
             "found instead)"},
    {.name = "min-recall",
     .kind = OptionKind::Text,
     .valueName = "GROUP=PERCENT",
     .help = "fail when the recall of GROUP is below PERCENT; may be repeated, or list "
             "several separated by commas"},
    {.name = "precision",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "check the precision of the readings instead of the recall (with --source)"},
    {.name = "min-precision",
     .kind = OptionKind::Text,
     .valueName = "GROUP=PERCENT",
     .help = "with --precision: fail when the precision of GROUP is below PERCENT; may be "
             "repeated, or list several separated by commas"},
    {.name = "extras",
     .kind = OptionKind::Text,
     .valueName = "FILE",
     .help = "with --precision: write every extra reading there (UTF-8, tab-separated: form, "
             "reading, kind, what the source gives the form)"},
    {.name = "kinds",
     .kind = OptionKind::Integer,
     .valueName = "N",
     .help = "with --precision: how many kinds of extra reading to print (default 25)",
     .minimum = 0,
     .maximum = 100000},
    {.name = "jobs",
     .shortName = 'j',
     .kind = OptionKind::Integer,
     .valueName = "N",
     .help = "analysing threads (default: one per processor)",
     .minimum = 1,
     .maximum = 256},
};

// Finds an entry of kOptions by long name or by short letter and returns the first match, or null
// when nothing matches. An empty name or a zero letter never matches, so callers pass only one of
// the two.
const OptionSpec* FindOption(std::string_view name, char shortName) {
    for (const OptionSpec& option : kOptions)
        if ((!name.empty() && option.name == name) ||
            (shortName != 0 && option.shortName == shortName))
            return &option;
    return nullptr;
}

// Every value given to the option `wanted` (--min-recall, --min-precision), in
// order (the parsed options keep only the last). The arguments have passed
// ParseOptions already.
std::vector<std::string> RepeatedValues(const Args& args, std::string_view wanted) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" ends the options: nothing after it is scanned, even when it begins with a
        // dash.
        if (arg == "--") break;
        // A lone "-" and words without a leading dash are positional arguments and are passed
        // over.
        if (arg.size() < 2 || arg[0] != '-') continue;
        const OptionSpec* option = nullptr;
        bool attached = false;
        std::string value;
        // The long form splits at the first '=', so "--min-recall=nouns=99" gives the name
        // "min-recall" and the value "nouns=99".
        if (arg[1] == '-') {
            const std::string body = arg.substr(2);
            const std::size_t equals = body.find('=');
            option = FindOption(body.substr(0, equals), 0);
            if (equals != std::string::npos) {
                attached = true;
                value = body.substr(equals + 1);
            }
        } else {
            // The short form looks only at the second character: "-j4" is the letter 'j' with the
            // attached value "4".
            option = FindOption({}, arg[1]);
            if (arg.size() > 2) {
                attached = true;
                value = arg.substr(2);
            }
        }
        // Flags take no value, so the next argument must stay unread; unknown names are passed
        // over as well.
        if (!option || option->kind == OptionKind::Flag) continue;
        // A separate value is consumed even when this option is not the one wanted, so that value
        // is never taken for an option. For example, {"--min-recall", "all=99", "-j", "4"} gives
        // just {"all=99"}.
        if (!attached && i + 1 < args.size()) value = args[++i];
        if (option->name == wanted) values.push_back(value);
    }
    return values;
}

// Writes the misses of each lexeme to the misses file as they come.
class MissWriter {
public:
    // The header line is written once, at construction, before any miss arrives.
    explicit MissWriter(std::ostream& out) : out_(out) {
        out_ << "# form\tlemma\ttag\tread instead\n";
    }
    // Each miss becomes one line, converted from CP1251 to UTF-8. A miss with no reading found
    // gets "-" in the last column, so every line keeps four fields.
    void operator()(const std::vector<importer::RoundTripMiss>& misses) {
        for (const importer::RoundTripMiss& miss : misses)
            out_ << Cp1251ToUtf8(miss.form) << '\t' << Cp1251ToUtf8(miss.lemma) << '\t'
                 << Cp1251ToUtf8(miss.tag) << '\t'
                 << (miss.read.empty() ? std::string("-") : Cp1251ToUtf8(miss.read)) << '\n';
    }

private:
    // The writer only refers to the stream, so the stream must outlive it. In RunRecall the file
    // is declared before the writer and is therefore destroyed after it.
    std::ostream& out_;
};

// Formats with two decimals and a percent sign: 99.5 gives "99.50%".
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", value);
    return text;
}

// Opens a report file (misses, extras) for writing; false after saying why.
bool OpenReportFile(std::ofstream& file, const std::string& path, const char* what, Io& io) {
    // trunc replaces an earlier report of the same name; binary mode writes '\n' without
    // conversion to the platform's line ends.
    file.open(path, std::ios::binary | std::ios::trunc);
    if (file) return true;
    io.err << "lexova check: cannot create the " << what << " file '" << path << "'\n";
    return false;
}

// Closes a report file; false after saying so when a write failed.
bool CloseReportFile(std::ofstream& file, const std::string& path, const char* what, Io& io) {
    // A file that was never opened, because its option was not given, counts as success. Callers
    // can therefore close unconditionally.
    if (!file.is_open()) return true;
    file.close();
    // close flushes the buffer. A failed write during the run or during that flush leaves the
    // stream failed, and that is caught here.
    if (file) return true;
    io.err << "lexova check: writing the " << what << " file '" << path << "' failed\n";
    return false;
}

void ReportTime(const char* what, std::uint64_t count,
                std::chrono::steady_clock::time_point started, Io& io) {
    // The elapsed time comes from the steady clock, so changes to the wall clock do not distort
    // it. It goes to io.err with one decimal, which keeps standard output for the report itself.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", elapsed.count());
    io.err << "lexova check: " << count << " " << what << " in " << seconds << " s\n";
}

// The precision run over the source: the table, the kinds, the extras file
// and the minimums. Returns the exit status.
int RunPrecision(const ParsedOptions& options, const importer::OpenCorporaSource& source,
                 const std::string& what, const std::string& directory,
                 const std::vector<importer::RecallMinimum>& minimums, Io& io) {
    // Declared before the sink, whose lambda captures it by reference, so the file stays valid for
    // the whole run.
    std::ofstream extrasFile;
    importer::ExtraSink sink;
    const std::string extrasPath = options.Get("extras");
    if (options.Has("extras")) {
        if (!OpenReportFile(extrasFile, extrasPath, "extras", io)) return 1;
        extrasFile << "# form\treading\tkind\tthe source's readings\n";
        // Each extra reading becomes one UTF-8 line. The kind is written as is, without
        // conversion.
        sink = [&extrasFile](const std::vector<importer::ExtraReading>& extras) {
            for (const importer::ExtraReading& extra : extras)
                extrasFile << Cp1251ToUtf8(extra.form) << '\t' << Cp1251ToUtf8(extra.reading)
                           << '\t' << extra.kind << '\t' << Cp1251ToUtf8(extra.sourceReadings)
                           << '\n';
        };
    }
    importer::PrecisionOptions runOptions;
    // Without --jobs this passes 0 as the thread count.
    runOptions.jobs = static_cast<unsigned>(options.GetInteger("jobs", 0));
    importer::PrecisionReport report;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    // When the run fails, only its error message is printed, and the status is 1.
    if (!importer::RunPrecisionCheck(source, runOptions, sink, report, error)) {
        io.err << "lexova check: " << error << "\n";
        return 1;
    }
    io.out << "Precision of the readings of " << what << " through the dictionary in "
           << directory << "\n";
    // Prints 25 kinds of extra reading unless --kinds says otherwise; --kinds 0 is allowed.
    importer::PrintPrecisionReport(report, static_cast<std::size_t>(options.GetInteger("kinds", 25)),
                                   io.out);
    ReportTime("forms", report.forms, started, io);

    // Failures are gathered into status rather than returned at once. A failed extras file, an
    // empty source and every minimum that is not met are all reported.
    int status = CloseReportFile(extrasFile, extrasPath, "extras", io) ? 0 : 1;
    // A run that saw no forms fails even when no minimum was given.
    if (report.forms == 0) {
        io.err << "lexova check: there were no forms to check\n";
        status = 1;
    }
    for (const importer::RecallMinimum& minimum : minimums) {
        // The minimum's groups go to Sum together, and the result is turned into one percentage.
        const double precision = importer::PrecisionPercent(report.Sum(minimum.groups));
        // The comparison is strict, so a value exactly equal to the minimum passes.
        if (precision < minimum.percent) {
            io.out << "FAILED: the precision of " << minimum.name << " is " << Percent(precision)
                   << ", below the minimum " << Percent(minimum.percent) << "\n";
            status = 1;
        }
    }
    return status;
}

// The round trip of every form of `supply`: the recall table, the misses
// file and the minimums. Returns the exit status.
int RunRecall(const ParsedOptions& options, const importer::FormSupply& supply,
              const std::string& what, const std::string& directory,
              const std::vector<importer::RecallMinimum>& minimums, Io& io) {
    // Declared before the writer, which holds a reference to it, so the file is destroyed after
    // the writer.
    std::ofstream missFile;
    importer::MissSink sink;
    // The writer exists only with --misses. The sink's lambda captures this pointer by reference,
    // so the sink is valid only while this function runs.
    std::unique_ptr<MissWriter> writer;
    const std::string missesPath = options.Get("misses");
    if (options.Has("misses")) {
        if (!OpenReportFile(missFile, missesPath, "misses", io)) return 1;
        writer = std::make_unique<MissWriter>(missFile);
        sink = [&writer](const std::vector<importer::RoundTripMiss>& misses) {
            (*writer)(misses);
        };
    }

    importer::RoundTripOptions runOptions;
    runOptions.jobs = static_cast<unsigned>(options.GetInteger("jobs", 0));
    importer::RoundTripReport report;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    if (!importer::RunRoundTrip(supply, runOptions, sink, report, error)) {
        io.err << "lexova check: " << error << "\n";
        return 1;
    }
    io.out << "Round trip of " << what << " through the dictionary in " << directory << "\n";
    importer::PrintRecallTable(report, io.out);
    // The count reported is the forms of the total row.
    ReportTime("forms", report.Total().forms, started, io);

    int status = CloseReportFile(missFile, missesPath, "misses", io) ? 0 : 1;
    // A run that saw no forms fails even when no minimum was given.
    if (report.Total().forms == 0) {
        io.err << "lexova check: there were no forms to check\n";
        status = 1;
    }
    for (const importer::RecallMinimum& minimum : minimums) {
        const double recall = importer::RecallPercent(report.Sum(minimum.groups));
        // The comparison is strict, as in RunPrecision, so a recall equal to the minimum passes.
        if (recall < minimum.percent) {
            io.out << "FAILED: the recall of " << minimum.name << " is " << Percent(recall)
                   << ", below the minimum " << Percent(minimum.percent) << "\n";
            status = 1;
        }
    }
    return status;
}


// Checks that the options name one mode and that every option goes with it;
// fills `minimums` from --min-recall or --min-precision. "" when they do,
// else the usage message.
std::string CheckModeAndMinimums(const Args& args, const ParsedOptions& options,
                                 std::vector<importer::RecallMinimum>& minimums) {
    // check takes no positional arguments; the first stray one is named in the message.
    if (!options.positional.empty())
        return "unexpected argument '" + options.positional.front() + "'";
    // The three bools are added as integers to count the modes, so exactly one must be given:
    // --source with --verify gives 2 and is refused.
    const int modes = options.Has("source") + options.Has("lexicon") + options.Has("verify");
    if (modes != 1) return "give either --source DIR or --lexicon FILE, or --verify";
    const bool precision = options.Has("precision");
    // --precision works only on the OpenCorpora source, never on a lexicon or with --verify.
    if (precision && !options.Has("source")) return "--precision needs --source DIR";
    // Options of the precision run are refused without --precision, and the next loop refuses
    // options of the recall run with it.
    for (const char* name : {"min-precision", "extras", "kinds"})
        if (options.Has(name) && !precision) return std::string("--") + name + " needs --precision";
    for (const char* name : {"min-recall", "misses"})
        if (options.Has(name) && precision)
            return std::string("--") + name + " does not go with --precision";

    // The minimums, checked before the long run.
    for (const std::string& value :
         RepeatedValues(args, precision ? "min-precision" : "min-recall")) {
        std::stringstream list(value);
        std::string item;
        while (std::getline(list, item, ',')) {
            importer::RecallMinimum minimum;
            std::string error;
            // The first item that does not parse stops the check with its own message, which
            // RunCheck reports as a usage error.
            if (!importer::ParseRecallMinimum(item, minimum, error)) return error;
            minimums.push_back(std::move(minimum));
        }
    }
    // The empty string means everything fits; RunCheck tests only for emptiness.
    return "";
}

// --verify: the dictionary's files against their manifest, record by record.
int VerifyCommand(const std::filesystem::path& directory, Io& io) {
    // VerifyDictionary writes its findings to io.out.
    const bool sound = VerifyDictionary(directory, io.out);
    // Standard output is flushed before the verdict goes to io.err, so the verdict follows the
    // details when both reach the same terminal.
    io.out.flush();
    if (!sound) {
        io.err << "Error in dictionary\nlexova check: the dictionary in " << directory.string()
               << " is not sound (see above); copy the whole dictionary again or rebuild "
                  "it with 'lexova compile' (its model with 'lexova train')\n";
        return 1;
    }
    io.err << "lexova check: the dictionary in " << directory.string() << " is sound\n";
    // Even a sound dictionary gives 1 when writing the report to standard output failed.
    return io.out ? 0 : 1;
}

// The forms to check: the OpenCorpora source (kept in `source`) or every form
// of a lexicon's entries; `what` names them for the report. Null after an
// error told on io.err.
std::unique_ptr<importer::FormSupply> ReadForms(const ParsedOptions& options,
                                                importer::OpenCorporaSource& source,
                                                std::string& what, Io& io) {
    std::string error;
    // Only --source or --lexicon can reach here, since --verify returns earlier and
    // CheckModeAndMinimums admits exactly one mode.
    if (options.Has("source")) {
        // The source is filled into the caller's object, not a local one, because RunPrecision
        // takes the source itself and the supply is built from it.
        if (!importer::ReadOpenCorpora(options.Get("source"), source, error)) {
            io.err << "lexova check: " << error << "\n";
            return nullptr;
        }
        // Joined lexemes are split before the supply is built, so the forms are checked as the
        // importer splits them.
        importer::SplitJoinedLexemes(source);
        what = "the OpenCorpora source in " + options.Get("source");
        return importer::SourceFormSupply(source);
    }
    const std::string path = options.Get("lexicon");
    std::string text;
    int systemError = 0;
    // Any result other than Done is reported, together with the system's message for the error
    // code.
    if (ReadWholeFile(path, text, systemError) != WholeFileRead::Done) {
        io.err << "lexova check: cannot read the lexicon '" << path << "': " << SystemMessage(systemError)
               << "\n";
        return nullptr;
    }
    auto supply = importer::LexiconFormSupply(text, error);
    if (!supply) {
        // The lexicon's parse errors are printed under the file's path.
        io.err << "lexova check: " << path << ":\n" << error << "\n";
        return nullptr;
    }
    what = "the lexicon " + path;
    return supply;
}

}  // namespace

int RunCheck(const Args& args, Io& io) {
    ParsedOptions options;
    // Usage errors give 2 and failed checks give 1, here and in every return below.
    if (!ParseOptions(kCommand, kOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    std::vector<importer::RecallMinimum> minimums;
    // The mode and the minimums are checked before the dictionary is searched for and the long run
    // starts. A malformed minimum therefore fails at once.
    if (const std::string wrong = CheckModeAndMinimums(args, options, minimums); !wrong.empty()) {
        io.err << "lexova check: " << wrong << "\nTry 'lexova check --help'.\n";
        return 2;
    }

    // The dictionary.
    std::string problem;
    // An empty --dict leaves the choice of directory to FindDictionaryDirectory.
    const auto directory = FindDictionaryDirectory(options.Get("dict"), problem);
    if (!directory) {
        io.err << "Error in dictionary\nlexova check: " << problem << "\n";
        return 1;
    }
    // --verify returns before LoadDictionary, and so works on the directory without the dictionary
    // loaded here.
    if (options.Has("verify")) return VerifyCommand(*directory, io);
    if (LoadDictionary(directory->string(), true) != 0) {
        io.err << "Error in dictionary\nlexova check: " << DictionaryError() << "\n";
        return 1;
    }
    // The guard frees the loaded dictionary on every return after a successful load, including the
    // early one when ReadForms fails.
    struct Unload {
        ~Unload() { FreeDictionary(); }
    } unload;

    // Declared before supply, so the source is destroyed after the supply that was built from it.
    importer::OpenCorporaSource source;
    std::string what;
    const std::unique_ptr<importer::FormSupply> supply = ReadForms(options, source, what, io);
    if (!supply) return 1;

    // With --precision the run takes the source directly, and the supply built above goes unused.
    const int status = options.Has("precision")
                           ? RunPrecision(options, source, what, directory->string(), minimums, io)
                           : RunRecall(options, *supply, what, directory->string(), minimums, io);
    io.out.flush();
    // A failed write to standard output turns the result into 1 even when the check itself passed.
    if (!io.out) {
        io.err << "lexova check: standard output: write failed\n";
        return 1;
    }
    return status;
}

}  // namespace lexova::cli
