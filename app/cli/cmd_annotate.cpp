// `lexova annotate`: turns text files into an annotated corpus.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/corpus.h"
#include "app/dictionary_location.h"
#include "text/safe_file.h"

namespace lexova::cli {

namespace {

// The signal that asked the run to stop (Ctrl-C, a hang-up, a termination),
// or 0; the run stops after the current line.
volatile std::sig_atomic_t interrupted = 0;

// Stores only the signal number, since writing a volatile sig_atomic_t is all a handler may safely
// do here; RunAnnotate later turns it into the exit status 128 plus that number.
extern "C" void OnInterrupt(int signal) {
    interrupted = signal;
}

// While it lives, Ctrl-C, SIGTERM and SIGHUP ask the run to stop instead of
// ending the program, so that its temporary outputs are cleaned up. A read
// waiting on standard input is broken off, not resumed.
class InterruptHandlers {
  public:
    // Clears any signal left from an earlier run so that it does not cancel this one, then
    // installs the same handler for each signal in kSignals and keeps the handler it replaced in
    // the matching slot of previous_. With sa_flags 0, a blocked read() fails with EINTR instead
    // of resuming.
    InterruptHandlers() {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    // Puts back every saved handler, so that once RunAnnotate's scope ends, Ctrl-C acts as it did
    // before the run.
    ~InterruptHandlers() {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    // A copy would restore the saved handlers a second time from its own destructor.
    InterruptHandlers(const InterruptHandlers&) = delete;
    InterruptHandlers& operator=(const InterruptHandlers&) = delete;

  private:
    // Position i here pairs with previous_[i], so both arrays must keep the same length.
    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
};

const CommandInfo kAnnotate = {
    "annotate",
    "[options] FILE...",
    "Annotates text files: every word, number and punctuation mark becomes one output\n"
    "line with its lemma and features. Each FILE gives c_FILE in the current directory\n"
    "(or in --output-dir), or all go to one file with --append, or to standard output\n"
    "with --stdout. FILE '-' is standard input.",
};

// The bounds that the help of --jobs and --chunk-size states.
static_assert(kMaxJobs == 16 && kMaxChunkBytes == 1048576 && kInFlightBytes == 1u << 20);

// Entries are given by position: name, short name, kind, value name, help, choices, then two
// numeric bounds and a default text. For --jobs and --chunk-size the bounds are the ranges their
// help states, which the static_assert above ties to kMaxJobs and kMaxChunkBytes.
const OptionSpec kOptions[] = {
    {"in", 0, OptionKind::Choice, "FORMAT", "input encoding (default utf8)",
     {"dos", "win", "utf8"}},
    {"out", 0, OptionKind::Choice, "FORMAT", "output encoding (default utf8)",
     {"dos", "win", "utf8"}},
    {"replace-unmappable", 0, OptionKind::Flag, "",
     "accept characters the output encoding cannot hold written as \"?\" (else a failure)"},
    {"format", 'f', OptionKind::Choice, "FORMAT",
     "output format (default text; see docs/formats.md)", {"text", "tsv", "jsonl", "conllu", "lemmas"}},
    {"lemmas", 0, OptionKind::OptionalChoice, "", "the text as lemmas: one line per input line, "
     "or one token per line (short for --format lemmas)", {"line", "token"}, 0, 0, "line"},
    {"style", 's', OptionKind::Choice, "STYLE", "feature wording (default english)",
     {"english", "short", "long"}},
    {"participle-lemma", 'p', OptionKind::Flag, "", "a participle's lemma is the participle"},
    {"no-guess", 0, OptionKind::Flag, "",
     "no rules for words the dictionary does not hold and no guesses by analogy: such words "
     "get no reading"},
    {"guess", 0, OptionKind::Flag, "",
     "guess words by analogy in the text format too (the other formats always do)"},
    {"ignore-page-numbers", 0, OptionKind::Flag, "", "drop a number alone on its line"},
    {"paragraphs", 0, OptionKind::OptionalInteger, "N",
     "mark paragraphs: lines starting with N blanks (default 4)", {}, 0, 255, "4"},
    {"append", 'a', OptionKind::Text, "FILE", "append every result to FILE"},
    {"output-dir", 'o', OptionKind::Text, "DIR", "where c_FILE outputs go (default .)"},
    {"stdout", 0, OptionKind::Flag, "", "write every result to standard output"},
    {"crlf", 0, OptionKind::Flag, "", "end output lines with CR LF"},
    {"dict", 'd', OptionKind::Text, "DIR", "the dictionary's directory"},
    {"jobs", 'j', OptionKind::Integer, "N",
     "analysing threads, 1 to 16 (default: the number of cores, at most 16)", {}, 1, kMaxJobs},
    {"chunk-size", 0, OptionKind::Integer, "BYTES",
     "input handed to a thread at a time, 1 to 1048576 (default 65536; smaller where the "
     "threads' chunks would hold more than 1 MB in all)", {}, 1, kMaxChunkBytes},
    {"no-cache", 0, OptionKind::Flag, "",
     "analyse every word anew instead of remembering the readings of words seen"},
    {"quiet", 'q', OptionKind::Flag, "", "no progress bar"},
    {"best", 0, OptionKind::Flag, "",
     "each word with only its most probable reading in context (needs the model)"},
    {"ranked", 0, OptionKind::Flag, "",
     "each word with all its readings, the most probable in context first (needs the model)"},
    {"scores", 0, OptionKind::Flag, "",
     "each reading followed by its probability in context (needs the model)"},
};

// The output format from --format and --lemmas; false (with a message) when
// they disagree or the format cannot be written in the encoding asked for.
bool OutputFormatOf(const ParsedOptions& options, CorpusSettings& settings, Io& io) {
    // The result is not checked because the Choice option admits only the five listed names and
    // defaults to text.
    ParseOutputFormat(options.Get("format", "text"), settings.format);
    if (options.Has("lemmas")) {
        // --lemmas together with --format lemmas is accepted; only another named format conflicts,
        // e.g. `--lemmas --format tsv` is refused.
        if (options.Has("format") && settings.format != OutputFormat::Lemmas) {
            io.err << "lexova annotate: --lemmas and --format " << options.Get("format")
                   << " exclude each other\n";
            return false;
        }
        settings.format = OutputFormat::Lemmas;
        // A bare --lemmas takes its default "line", so one lemma per token is chosen only by
        // --lemmas=token.
        settings.lemmaPerLine = options.Get("lemmas") == "token";
    }
    // When --out is omitted it reads as utf8 and passes; only --out dos or --out win is refused
    // for these two formats.
    if ((settings.format == OutputFormat::Jsonl || settings.format == OutputFormat::Conllu) &&
        options.Get("out", "utf8") != "utf8") {
        io.err << "lexova annotate: --format " << options.Get("format")
               << " is always UTF-8; leave out --out " << options.Get("out") << "\n";
        return false;
    }
    return true;
}

// Any name other than dos or win gives UTF-8, which is also what an omitted --in or --out yields.
TextFormat FormatOf(const std::string& name) {
    if (name == "dos") return TextFormat::Dos;
    if (name == "win") return TextFormat::Win;
    return TextFormat::Utf8;
}

// The option value and the name of a format, as the user gives and knows it.
std::string FormatOption(TextFormat format) {
    // With no default case, a value outside the three cases also reaches the final return and
    // reads as utf8.
    switch (format) {
        case TextFormat::Dos:
            return "dos (code page 866)";
        case TextFormat::Win:
            return "win (code page 1251)";
        case TextFormat::Utf8:
            break;
    }
    return "utf8";
}

// What to do about an input that looks like `likely` but is read as `format`.
std::string EncodingAdvice(const std::string& input, LikelyEncoding likely, TextFormat format) {
    // UTF-16 is handled first because no --in value reads it. Otherwise the advised option is the
    // first word of its description, e.g. "dos (code page 866)" gives "dos"; "utf8" has no blank,
    // so find returns npos and substr keeps it whole.
    const std::string looks = input + " looks like " + EncodingName(likely);
    if (likely == LikelyEncoding::Utf16)
        return looks + ", which Lexova does not read: convert it to UTF-8 first (iconv -f "
                       "UTF-16 -t UTF-8) and give --in utf8";
    std::string option = FormatOption(FormatReading(likely));
    option = option.substr(0, option.find(' '));
    return looks + " but is read as --in " + FormatOption(format) + ": give --in " + option;
}

// Progress on standard error when it is a terminal; problems always.
class TerminalObserver : public CorpusObserver {
public:
    // start_ is taken once, so the words/s rate covers the whole run across files, not the current
    // file.
    TerminalObserver(std::ostream& err, bool showProgress)
        : err_(err), showProgress_(showProgress), start_(std::chrono::steady_clock::now()) {}

    // Ends an unfinished bar so that output after the run starts on a fresh line.
    ~TerminalObserver() override { EndBar(); }

    // Redraws at 0% with the word count so far, which Draw keeps in words_, so the count and rate
    // carry on from the previous files.
    void FileStarted(std::size_t index, std::size_t count,
                     const std::filesystem::path& input) override {
        index_ = index;
        count_ = count;
        name_ = input.filename().string();
        input_ = input.string();
        Draw(0, words_, true);
    }

    // Relies on SetInputFormat having been called before the first file; RunAnnotate does so right
    // after construction, otherwise the advice would name utf8.
    void EncodingSuspected(LikelyEncoding likely) override {
        Problem("warning: " + EncodingAdvice(input_, likely, inFormat_));
    }

    void SetInputFormat(TextFormat format) { inFormat_ = format; }

    void Progress(int percent, std::uint64_t words) override { Draw(percent, words, false); }

    // Polls the flag set by OnInterrupt; a signal only cancels the run through this check and
    // through DescriptorInput's stop test.
    bool CancelRequested() override { return interrupted != 0; }

    // The bar is ended first so the message gets a line of its own instead of being glued after
    // the '\r' line.
    void Problem(const std::string& message) override {
        EndBar();
        err_ << "lexova annotate: " << message << "\n";
    }

private:
    // The count is stored even when no bar is shown, for FileStarted's redraw. Draws are throttled
    // to one per 200 ms unless forced. A negative percent prints "?" over an empty bar, and 20
    // cells of 5% each give e.g. 47% as 9 '#' and 11 '.'. The name is cut to 30 characters, and
    // '\r' rewrites the same terminal line.
    void Draw(int percent, std::uint64_t words, bool force) {
        words_ = words;
        if (!showProgress_) return;
        auto now = std::chrono::steady_clock::now();
        if (!force && now - lastDraw_ < std::chrono::milliseconds(200)) return;
        lastDraw_ = now;
        double seconds = std::chrono::duration<double>(now - start_).count();
        // The seconds > 0 guard avoids dividing by zero on a draw in the first instant.
        long rate = seconds > 0 ? static_cast<long>(static_cast<double>(words) / seconds) : 0;
        int shown = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        int filled = shown / 5;
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(20 - filled), '.') << "] file " << index_
             << " of " << count_ << " " << name_.substr(0, 30) << " "
             << (percent < 0 ? std::string("?") : std::to_string(shown)) << "%, " << rate
             << " words/s   " << std::flush;
        barShown_ = true;
    }

    // Writes the newline only if a bar is actually on screen, so repeated calls add no blank
    // lines.
    void EndBar() {
        if (barShown_) err_ << "\n";
        barShown_ = false;
    }

    std::ostream& err_;
    bool showProgress_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_{};
    std::size_t index_ = 0, count_ = 0;
    std::string name_;
    std::string input_;
    TextFormat inFormat_ = TextFormat::Utf8;
    std::uint64_t words_ = 0;
    bool barShown_ = false;
};

// The inputs without those that are the very file standard output writes
// to: `--stdout F >> F` would read its own output back until the disk is
// full. Each one refused is said on `err`, as cat says it.
std::vector<CorpusInput> WithoutTheOutputItself(const std::vector<CorpusInput>& inputs, Io& io,
                                                bool& refused) {
    // The check applies only when io.out is the process's own std::cout and that descriptor is a
    // regular file; for a pipe or terminal the inputs come back unchanged. Files are matched by
    // device and inode, so a different path or a hard link to the output is caught too.
    struct stat output;
    if (&io.out != &std::cout || ::fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode))
        return inputs;
    std::vector<CorpusInput> kept;
    for (const CorpusInput& input : inputs) {
        struct stat status;
        // Standard input is compared only when io.in is std::cin; an input that cannot be stat'ed
        // is kept.
        const bool known = input.standardInput
                               ? &io.in == &std::cin && ::fstat(STDIN_FILENO, &status) == 0
                               : ::stat(input.path.c_str(), &status) == 0;
        if (known && status.st_dev == output.st_dev && status.st_ino == output.st_ino) {
            io.err << "lexova annotate: " << (input.standardInput ? "-" : input.path.string())
                   << ": input file is output file; skipped\n";
            refused = true;
            continue;
        }
        kept.push_back(input);
    }
    return kept;
}

// Says which outputs hold characters written as "?"; true when that is a
// failure (the user did not allow it).
bool ReportReplacements(const CorpusResult& result, const CorpusSettings& settings, Io& io) {
    // An output path that is empty falls back to the input path, and "-" is reported as standard
    // output; the count is worded "1 character" or "N characters".
    for (const FileOutcome& file : result.files) {
        if (file.unmappable == 0) continue;
        const std::filesystem::path where = file.output.empty() ? file.input : file.output;
        io.err << "lexova annotate: " << (where == "-" ? "standard output" : where.string()) << ": "
               << file.unmappable << " character" << (file.unmappable == 1 ? "" : "s")
               << " that --out " << FormatOption(settings.outFormat)
               << " cannot hold written as \"?\", the first for line " << file.firstUnmappableLine
               << " of " << file.input.string()
               << (settings.replaceUnmappable
                       ? " (as --replace-unmappable allows)"
                       : "; give --out utf8 to keep them, or --replace-unmappable to accept this")
               << "\n";
    }
    // Every affected file is reported either way; the run fails on this only when
    // --replace-unmappable was not given.
    return result.filesWithReplacements != 0 && !settings.replaceUnmappable;
}

}  // namespace

// Exit status 2 marks a usage error, 1 a failure, and 128 plus the signal number an interrupted
// run. All option checks come before the dictionary is located.
int RunAnnotate(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kAnnotate, kOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;
    if (options.positional.empty()) {
        io.err << "lexova annotate: no input files (use - for standard input)\n"
               << "Try 'lexova annotate --help'.\n";
        return 2;
    }
    if (options.Has("append") && options.Has("stdout")) {
        io.err << "lexova annotate: --append and --stdout exclude each other\n";
        return 2;
    }

    CorpusSettings settings;
    if (!OutputFormatOf(options, settings, io)) return 2;
    settings.inFormat = FormatOf(options.Get("in", "utf8"));
    settings.outFormat = FormatOf(options.Get("out", "utf8"));
    std::string style = options.Get("style", "english");
    // Maps english, short and long to 0, 1 and 2; any other value falls to 0.
    settings.style = style == "short" ? 1 : style == "long" ? 2 : 0;
    settings.lemmaIsParticiple = options.Has("participle-lemma");
    settings.guess = !options.Has("no-guess");
    if (options.Has("guess") && options.Has("no-guess")) {
        io.err << "lexova annotate: --guess and --no-guess exclude each other\n";
        return 2;
    }
    // Analogy needs guessing on, plus either a non-text format or --guess: the default text run
    // gives false, --format tsv gives true, and --no-guess gives false whatever else is set.
    settings.analogy =
        settings.guess && (settings.format != OutputFormat::Text || options.Has("guess"));
    settings.ignorePageNumbers = options.Has("ignore-page-numbers");
    settings.paragraphMarks = options.Has("paragraphs");
    // The number is 4 whether --paragraphs is absent or given without N; paragraphMarks separately
    // records whether the option was given.
    settings.paragraphSpaces = static_cast<int>(options.GetInteger("paragraphs", 4));
    settings.crlf = options.Has("crlf");
    if (options.Has("append")) {
        settings.outputMode = OutputMode::AppendToOneFile;
        settings.outputFile = options.Get("append");
    }
    settings.outputDirectory = options.Get("output-dir", "");
    // hardware_concurrency may report 0, which the clamp turns into 1; a 32-core machine gets 16.
    // An explicit --jobs is already bounded to 1..16 by its option spec.
    unsigned cores = std::thread::hardware_concurrency();
    settings.jobs = static_cast<unsigned>(
        options.GetInteger("jobs", std::clamp(cores, 1u, kMaxJobs)));

    settings.chunkBytes = static_cast<std::size_t>(options.GetInteger("chunk-size", 64 * 1024));
    settings.cacheWords = !options.Has("no-cache");
    if (options.Has("best") && options.Has("ranked")) {
        io.err << "lexova annotate: --best and --ranked exclude each other\n";
        return 2;
    }
    settings.rank.best = options.Has("best");
    settings.rank.ranked = options.Has("ranked");
    settings.rank.scores = options.Has("scores");
    settings.replaceUnmappable = options.Has("replace-unmappable");

    std::string dictionaryProblem;
    auto dictionary = FindDictionaryDirectory(options.Get("dict", ""), dictionaryProblem);
    if (!dictionary) {
        io.err << "Error in dictionary\nlexova annotate: " << dictionaryProblem << "\n";
        return 1;
    }
    settings.dictionaryDirectory = *dictionary;

    std::vector<CorpusInput> inputs;
    for (const auto& name : options.positional) {
        CorpusInput input;
        input.standardInput = name == "-";
        input.path = name;
        inputs.push_back(input);
    }
    bool refused = false;
    // Only --stdout can make an input the very file being written, so the filter runs only then.
    if (options.Has("stdout")) inputs = WithoutTheOutputItself(inputs, io, refused);

    // The bar is drawn only when standard error is a terminal, so redirected logs carry no '\r'
    // lines.
    bool showProgress = !options.Has("quiet") && ::isatty(STDERR_FILENO);
    CorpusResult result;
    int stopSignal = 0;
    {
        // Handlers, observer and stdin reader live only while RunCorpus runs; stopSignal is read
        // inside the scope, before the handlers are restored.
        const InterruptHandlers handlers;
        TerminalObserver observer(io.err, showProgress);
        observer.SetInputFormat(settings.inFormat);
        // The process's standard input is read so that Ctrl-C breaks off a
        // wait for more of it.
        DescriptorInput stdinBuffer(STDIN_FILENO, [] { return interrupted != 0; });
        std::istream stdinStream(&stdinBuffer);
        // Output goes to io.out only with --stdout (null lets RunCorpus choose its files), and the
        // interruptible stdin stream is used only when io.in is the real std::cin.
        result = RunCorpus(inputs, settings, observer, options.Has("stdout") ? &io.out : nullptr,
                           &io.in == &std::cin ? &stdinStream : &io.in);
        stopSignal = interrupted;
    }
    // Flushed before any status message so that buffered results are not lost or mixed with later
    // errors.
    io.out.flush();

    // Statuses with an empty message, as Cancelled must have to reach the next check, pass on.
    if (const char* message = CorpusStatusMessage(result.status); *message) {
        io.err << message << "\nlexova annotate: " << result.detail << "\n";
        return 1;
    }
    if (result.status == CorpusStatus::Cancelled) {
        io.err << "lexova annotate: interrupted\n";
        // For example, SIGINT (2) gives 130; a cancel with no signal recorded is reported as if it
        // were SIGINT.
        return 128 + (stopSignal != 0 ? stopSignal : SIGINT);
    }
    // The stream's state after the flush reveals a write failure such as a full disk or a closed
    // pipe.
    if (!io.out) {
        io.err << "Error in output file\nlexova annotate: standard output: write failed\n";
        return 1;
    }
    // The summary, where the progress bar was.
    if (showProgress) {
        io.err << "lexova annotate: " << result.words << " words";
        if (settings.analogy) io.err << ", " << result.guessed << " of them guessed by analogy";
        io.err << "\n";
    }
    const bool replacementsFail = ReportReplacements(result, settings, io);
    // Replacements are reported even when other failures already make the result 1; 0 needs no
    // failed file, no refused input and no disallowed replacement.
    return result.filesFailed == 0 && !refused && !replacementsFail ? 0 : 1;
}

}  // namespace lexova::cli
