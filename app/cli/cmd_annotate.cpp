// `lexova annotate`: turns text files into an annotated corpus.

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/corpus.h"
#include "app/dictionary_location.h"

namespace lexova::cli {

namespace {

// Set by Ctrl-C; the run stops after the current line.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

const CommandInfo kAnnotate = {
    "annotate",
    "[options] FILE...",
    "Annotates text files: every word, number and punctuation mark becomes one output\n"
    "line with its lemma and features. Each FILE gives c_FILE in the current directory\n"
    "(or in --output-dir), or all go to one file with --append, or to standard output\n"
    "with --stdout. FILE '-' is standard input.",
};

const OptionSpec kOptions[] = {
    {"in", 0, OptionKind::Choice, "FORMAT", "input encoding (default utf8)",
     {"dos", "win", "utf8"}},
    {"out", 0, OptionKind::Choice, "FORMAT", "output encoding (default utf8)",
     {"dos", "win", "utf8"}},
    {"style", 's', OptionKind::Choice, "STYLE", "feature wording (default english)",
     {"english", "short", "long"}},
    {"participle-lemma", 'p', OptionKind::Flag, "", "a participle's lemma is the participle"},
    {"ignore-page-numbers", 0, OptionKind::Flag, "", "drop a number alone on its line"},
    {"paragraphs", 0, OptionKind::OptionalInteger, "N",
     "mark paragraphs: lines starting with N blanks (default 4)", {}, 0, 255, "4"},
    {"append", 'a', OptionKind::Text, "FILE", "append every result to FILE"},
    {"output-dir", 'o', OptionKind::Text, "DIR", "where c_FILE outputs go (default .)"},
    {"stdout", 0, OptionKind::Flag, "", "write every result to standard output"},
    {"crlf", 0, OptionKind::Flag, "", "end output lines with CR LF"},
    {"dict", 'd', OptionKind::Text, "DIR", "the dictionary's directory"},
    {"jobs", 'j', OptionKind::Integer, "N", "analysing threads (default: the number of cores)",
     {}, 1, 256},
    {"chunk-size", 0, OptionKind::Integer, "BYTES",
     "input handed to a thread at a time (default 65536)", {}, 1, 1 << 30},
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

TextFormat FormatOf(const std::string& name) {
    if (name == "dos") return TextFormat::Dos;
    if (name == "win") return TextFormat::Win;
    return TextFormat::Utf8;
}

// Progress on standard error when it is a terminal; problems always.
class TerminalObserver : public CorpusObserver {
public:
    TerminalObserver(std::ostream& err, bool showProgress)
        : err_(err), showProgress_(showProgress), start_(std::chrono::steady_clock::now()) {}

    ~TerminalObserver() override { EndBar(); }

    void FileStarted(std::size_t index, std::size_t count,
                     const std::filesystem::path& input) override {
        index_ = index;
        count_ = count;
        name_ = input.filename().string();
        Draw(0, words_, true);
    }

    void Progress(int percent, std::uint64_t words) override { Draw(percent, words, false); }

    bool CancelRequested() override { return interrupted != 0; }

    void Problem(const std::string& message) override {
        EndBar();
        err_ << "lexova annotate: " << message << "\n";
    }

private:
    void Draw(int percent, std::uint64_t words, bool force) {
        words_ = words;
        if (!showProgress_) return;
        auto now = std::chrono::steady_clock::now();
        if (!force && now - lastDraw_ < std::chrono::milliseconds(200)) return;
        lastDraw_ = now;
        double seconds = std::chrono::duration<double>(now - start_).count();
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
    std::uint64_t words_ = 0;
    bool barShown_ = false;
};

}  // namespace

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
    settings.inFormat = FormatOf(options.Get("in", "utf8"));
    settings.outFormat = FormatOf(options.Get("out", "utf8"));
    std::string style = options.Get("style", "english");
    settings.style = style == "short" ? 1 : style == "long" ? 2 : 0;
    settings.lemmaIsParticiple = options.Has("participle-lemma");
    settings.ignorePageNumbers = options.Has("ignore-page-numbers");
    settings.paragraphMarks = options.Has("paragraphs");
    settings.paragraphSpaces = static_cast<int>(options.GetInteger("paragraphs", 4));
    settings.crlf = options.Has("crlf");
    if (options.Has("append")) {
        settings.outputMode = OutputMode::AppendToOneFile;
        settings.outputFile = options.Get("append");
    }
    settings.outputDirectory = options.Get("output-dir", "");
    unsigned cores = std::thread::hardware_concurrency();
    settings.jobs = static_cast<unsigned>(options.GetInteger("jobs", cores == 0 ? 1 : cores));

    settings.chunkBytes = static_cast<std::size_t>(options.GetInteger("chunk-size", 64 * 1024));
    settings.cacheWords = !options.Has("no-cache");
    if (options.Has("best") && options.Has("ranked")) {
        io.err << "lexova annotate: --best and --ranked exclude each other\n";
        return 2;
    }
    settings.rank.best = options.Has("best");
    settings.rank.ranked = options.Has("ranked");
    settings.rank.scores = options.Has("scores");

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

    bool showProgress = !options.Has("quiet") && ::isatty(STDERR_FILENO);
    interrupted = 0;
    auto previous = std::signal(SIGINT, OnInterrupt);
    CorpusResult result;
    {
        TerminalObserver observer(io.err, showProgress);
        result = RunCorpus(inputs, settings, observer, options.Has("stdout") ? &io.out : nullptr,
                           &io.in);
    }
    std::signal(SIGINT, previous);
    io.out.flush();

    if (const char* message = CorpusStatusMessage(result.status); *message) {
        io.err << message << "\nlexova annotate: " << result.detail << "\n";
        return 1;
    }
    if (result.status == CorpusStatus::Cancelled) {
        io.err << "lexova annotate: interrupted\n";
        return 130;
    }
    if (!io.out) {
        io.err << "Error in output file\nlexova annotate: standard output: write failed\n";
        return 1;
    }
    return result.filesFailed == 0 ? 0 : 1;
}

}  // namespace lexova::cli
