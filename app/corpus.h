// Corpus processing: turning plain-text files into an annotated corpus, one
// output line per token. Independent of any window: the command line and the
// desktop window both drive it and show its progress their own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "disambiguation/line_ranker.h"
#include "formats/format_writer.h"
#include "text/text_codec.h"

namespace lexova {

enum class OutputMode : int { IndividualFiles = 0, AppendToOneFile = 1 };

// The bounds of a run's threads and of what they hold: at most kMaxJobs
// analysing threads, a chunk of at most kMaxChunkBytes of input handed to a
// thread at a time, and the chunks waiting or in work together at most
// kInFlightBytes of input (chunks are made smaller to keep to it). A run
// given more is held to these.
inline constexpr unsigned kMaxJobs = 16;
inline constexpr std::size_t kMaxChunkBytes = 1u << 20;
inline constexpr std::size_t kInFlightBytes = 1u << 20;

// The settings of a run (the main window's controls, or the command's options).
struct CorpusSettings {
    OutputMode outputMode = OutputMode::IndividualFiles;
    // The one output file of append mode; relative names resolve against outputDirectory.
    std::filesystem::path outputFile = "corpus.txt";
    // Where individual outputs ("c_" + input name) and a relative append file go;
    // empty: the current directory.
    std::filesystem::path outputDirectory;
    TextFormat inFormat = TextFormat::Dos;
    TextFormat outFormat = TextFormat::Dos;
    // The output format. The text format's lines are written as the word
    // service gives them; for the others each input line's tokens (the text
    // as written, offsets, kind, readings as values) go to the format's writer.
    OutputFormat format = OutputFormat::Text;
    bool lemmaPerLine = false;       // the lemmas format: one token per line
    int style = 0;                   // 0 English, 1 short Russian, 2 long Russian
    bool lemmaIsParticiple = false;  // a participle's lemma is the participle itself
    bool guess = true;               // apply the rules for words the dictionary does not hold
    // And then guess a word by analogy (needs `guess` and a dictionary with
    // its ending table). Off for the text format unless asked for, so that
    // its lines stay as they are specified.
    bool analogy = false;
    bool ignorePageNumbers = false;  // drop a number that is alone on its line
    bool paragraphMarks = false;     // write "PRG PRG []" before indented lines
    int paragraphSpaces = 4;         // leading blanks that start a paragraph
    bool crlf = false;               // end output lines with CR LF instead of LF
    unsigned jobs = 1;               // analysing threads (at most kMaxJobs); output is the same for any count
    // Input handed to a thread at a time (jobs > 1), at most kMaxChunkBytes;
    // less when the chunks of many threads would together hold more than
    // kInFlightBytes of input.
    std::size_t chunkBytes = 64 * 1024;
    // A line longer than this many bytes is read and annotated in pieces, so
    // that memory stays bounded whatever the input's shape: a piece ends
    // after the first blank or ASCII punctuation mark past the limit (never
    // inside a word shorter than the limit; a longer run without either is
    // cut at a character past twice the limit). A piece after the first
    // continues its line: no paragraph mark or page number before it, and a
    // word broken by a hyphen is carried only from a line's last piece. The
    // formats that write sentences end one at the end of every piece; the
    // lemmas format still writes one output line per input line.
    std::size_t pieceBytes = 64 * 1024;
    // Remember the analysis of each distinct word within a file (bounded
    // memory, shared by the file's threads); the output is the same with or
    // without it.
    bool cacheWords = true;
    std::size_t cacheBytes = 32u << 20;  // the memory the remembered analyses may take
    // The dictionary's directory; empty: the current directory.
    std::filesystem::path dictionaryDirectory;
    // Readings chosen, ranked or scored in context by the disambiguation
    // model; without any of these the output is the plain one and no model
    // is needed. In the formats that take token values every reading shown
    // carries its probability and the most probable is the token's choice
    // (`best` shows it alone, `ranked` first).
    RankOptions rank;
    // The model to rank with; RunCorpus loads the one beside the dictionary
    // when `rank` asks for one and none is given here.
    std::shared_ptr<const DisambiguationModel> model;
    // Characters the output's code page cannot hold may be written as "?"
    // without the run counting as failed (they are reported either way).
    bool replaceUnmappable = false;
};

// What a run tells its caller while it works. Every method has a default.
class CorpusObserver {
public:
    virtual ~CorpusObserver() = default;
    // A file starts (index counts from 1).
    virtual void FileStarted(std::size_t /*index*/, std::size_t /*count*/,
                             const std::filesystem::path& /*input*/) {}
    // Progress within the current file: percent of its bytes (-1 when the size
    // is unknown, as for a pipe), and the words analysed so far in the run.
    // Called after every line in a one-thread run.
    virtual void Progress(int /*percent*/, std::uint64_t /*words*/) {}
    // Read before every line and every file; true stops the run after the current line.
    virtual bool CancelRequested() { return false; }
    // A problem the run survived (an input skipped, an output refused): one line of text.
    virtual void Problem(const std::string& /*message*/) {}
    // The input just started looks like `likely` rather than the encoding it
    // is read in (ReadsWrongly). Called before its first line is annotated.
    virtual void EncodingSuspected(LikelyEncoding /*likely*/) {}
};

enum class CorpusStatus {
    Done,               // every file processed (some may have been skipped: see filesFailed)
    Cancelled,          // stopped by CancelRequested
    ErrorInDictionary,  // the dictionary could not be loaded; nothing was analysed
    ErrorInOutputFile,  // the append file could not be opened or created
    ErrorInDirectory,   // the output directory is missing or not writable
    ErrorInModel,       // the disambiguation model is missing, damaged or stale
};

// What became of one input of a run.
enum class FileFate {
    NotStarted,  // the run ended before it (cancelled, or an output that cannot be written)
    Complete,    // its whole annotation is in `output`
    Partial,     // `output` holds the annotation of its first `lines` lines (and of the
                 // start of the next when the run stopped inside a line read in pieces):
                 // the run was cancelled, or the input could not be read to its end
    Failed,      // its output could not be written; nothing of it was kept
    Skipped,     // not annotated: it cannot be read, or its output would overwrite
                 // an input or another output
};

struct FileOutcome {
    std::filesystem::path input;  // "-" for standard input
    FileFate fate = FileFate::NotStarted;
    std::filesystem::path output;  // where its annotation is (c_NAME, c_NAME.partial,
                                   // the append file); empty when nowhere
    std::uint64_t lines = 0;       // input lines annotated whole
    bool olderOutputKept = false;  // an older c_NAME was left as it was (Partial)
    // Characters of its output that the output's code page cannot hold,
    // written as "?", and the input line of the first (from 1).
    std::uint64_t unmappable = 0;
    std::uint64_t firstUnmappableLine = 0;
    // Unknown, or the encoding the input looks like when it is read otherwise.
    LikelyEncoding misread = LikelyEncoding::Unknown;
    std::string problem;  // why it is not Complete, one line
};

struct CorpusResult {
    CorpusStatus status = CorpusStatus::Done;
    std::size_t filesDone = 0;    // inputs whose output is complete
    std::size_t filesFailed = 0;  // inputs skipped or whose output failed
    // Inputs whose output has characters written as "?" (a failure unless
    // the settings allow it).
    std::size_t filesWithReplacements = 0;
    std::uint64_t words = 0;      // words analysed
    std::uint64_t guessed = 0;    // of them, words whose readings were guessed by analogy
    std::string detail;           // the reason behind a failure status
    std::vector<FileOutcome> files;  // one per input, in order
};

// The fixed message of a failure status ("Error in dictionary", ...), or "".
const char* CorpusStatusMessage(CorpusStatus status);

// One input: a file, or standard input ("-").
struct CorpusInput {
    std::filesystem::path path;
    bool standardInput = false;
};

// Runs the corpus over `inputs`: loads the dictionary, annotates every input
// in order and writes the outputs. When `streamOutput` is given, every result
// goes there instead of into files (outputMode is then ignored). An input
// marked standardInput is read from `standardInput` (std::cin when null).
CorpusResult RunCorpus(const std::vector<CorpusInput>& inputs, const CorpusSettings& settings,
                       CorpusObserver& observer, std::ostream* streamOutput = nullptr,
                       std::istream* standardInput = nullptr);

// What annotating one stream gave.
struct StreamReport {
    std::uint64_t words = 0;  // in: the words of the run before it; out: with its own
    std::uint64_t guessed = 0;  // the same for the words guessed by analogy
    std::uint64_t lines = 0;  // input lines annotated and written whole
    // Characters written as "?" (the output's code page cannot hold them),
    // and the input line of the first (from 1; 0 when none).
    std::uint64_t unmappable = 0;
    std::uint64_t firstUnmappableLine = 0;
    // What its first bytes look like (GuessEncoding).
    LikelyEncoding likely = LikelyEncoding::Unknown;
    bool writeFailed = false;
};

// Annotates one text stream into `out` with the dictionary this thread has
// loaded (and `settings.model` when `settings.rank` asks for one). `size` is
// the input's size in bytes (0: unknown). Returns false
// when cancelled (the output is complete up to the last line processed) or
// when writing failed (`report.writeFailed` set). A `streaming` run (standard
// input) reads what has arrived without waiting for more, annotates on one
// thread, and writes and flushes its output whenever no further line is
// waiting, so that a program can drive it line by line; otherwise output
// goes out in large blocks and settings.jobs threads share the work.
bool AnnotateStream(std::istream& in, std::uint64_t size, std::ostream& out,
                    const CorpusSettings& settings, CorpusObserver& observer, StreamReport& report,
                    bool streaming = false);

// The tokens of a text (UTF-8, cut into lines as the run cuts its input)
// with their readings, made with the dictionary this thread has loaded or
// attached as the run makes them (paragraph marks, page numbers, words
// broken at line ends, wording and lemmas by `settings`; its formats and
// outputs are not used). With `settings.model` and `settings.rank` the
// words carry the model's choice as the formats do. Offsets are bytes of `text`.
std::vector<Token> AnnotateText(std::string_view text, const CorpusSettings& settings);

// The tokenizer: takes the next token off the front of `line` (code page
// 1251). A token is a dash typed as two or more hyphens; a run of Latin
// letters and digits with hyphens inside it (Wi-Fi, 3D); a run of word
// characters (Russian letters including ё and Ё, digits, hyphens) that ends
// before two hyphens in a row; or one other character. (A decoded line holds
// no stress accents or soft hyphens inside its words: DecodeLine keeps them
// apart, and the corpus run writes them back into the word as written.)
std::string NextToken(std::string& line);

// Gives `token`, whose own readings are those of word `word` of the line
// `ranker` has finished (in the order the word service gives them), the
// model's choice: each reading its probability (to four decimals, as the
// text format's lines show it) and the most probable one
// the token's `best`; with `options.best` that reading alone, with
// `options.ranked` the most probable first. Leaves a token whose readings
// do not match alone.
void ChooseReadings(const LineRanker& ranker, std::size_t word, const RankOptions& options,
                    Token& token);

// Whether a token of NextToken is punctuation: one character that is neither
// a word character nor a Latin letter, or hyphens alone (a dash). Its line
// repeats it ("; ; [;]"); the disambiguator takes it as context.
bool IsPunctuationToken(std::string_view token);

}  // namespace lexova
