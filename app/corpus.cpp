#include "app/corpus.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iostream>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"
#include "disambiguation/model_file.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "word/describe_cache.h"
#include "word/describe_word.h"

namespace lexova {

namespace {

constexpr unsigned char kSmallYo = 0xB8;    // ё
constexpr unsigned char kCapitalYo = 0xA8;  // Ё

// Word characters of the corpus tokenizer: the engine's classes, plus ё and Ё,
// so that a word written with ё stays one token.
bool IsCorpusWordChar(unsigned char byte) {
    return IsWordChar(byte) || byte == kSmallYo || byte == kCapitalYo;
}

bool IsRussianLetter(unsigned char byte) {
    return byte >= 0xC0 || byte == kSmallYo || byte == kCapitalYo;
}

// Takes the next token off the front of `rest` (blanks around it are dropped).
std::string_view TakeToken(std::string_view& rest) {
    std::size_t blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    rest.remove_prefix(blanks);
    std::size_t length = 0;
    while (length < rest.size() && IsCorpusWordChar(static_cast<unsigned char>(rest[length])))
        ++length;
    if (length == 0 && !rest.empty()) length = 1;
    std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    rest.remove_prefix(blanks);
    return token;
}

// Splits a stream into lines at LF, CR LF or a lone CR; counts the bytes read.
class LineReader {
public:
    LineReader(std::istream& in, bool skipByteOrderMark) : in_(in), skipBom_(skipByteOrderMark) {}

    // The next line without its line break; false at the end of the input.
    bool Next(std::string& line, std::uint64_t& bytes) {
        line.clear();
        bytes = 0;
        bool any = false;
        while (true) {
            if (pos_ == size_ && !Fill()) return any;
            any = true;
            const char* start = buffer_.data() + pos_;
            const char* end = buffer_.data() + size_;
            const char* p = start;
            while (p < end && *p != '\n' && *p != '\r') ++p;
            line.append(start, p);
            bytes += static_cast<std::uint64_t>(p - start);
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            if (p == end) continue;
            ++pos_;
            ++bytes;
            if (*p == '\r') {
                // CR LF counts as one line break, even across a buffer boundary.
                if (pos_ == size_ && !Fill()) return true;
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                    ++bytes;
                }
            }
            return true;
        }
    }

private:
    bool Fill() {
        if (!in_.good()) return false;
        buffer_.resize(1 << 16);
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        size_ = static_cast<std::size_t>(in_.gcount());
        pos_ = 0;
        if (skipBom_) {
            skipBom_ = false;
            if (size_ >= 3 && static_cast<unsigned char>(buffer_[0]) == 0xEF &&
                static_cast<unsigned char>(buffer_[1]) == 0xBB &&
                static_cast<unsigned char>(buffer_[2]) == 0xBF)
                pos_ = 3;
        }
        return pos_ < size_;
    }

    std::istream& in_;
    bool skipBom_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
};

// The word cache of a stream (shared by its threads), or none when the
// settings ask for none.
std::unique_ptr<DescribeCache> MakeCache(const CorpusSettings& settings) {
    if (!settings.cacheWords) return nullptr;
    return std::make_unique<DescribeCache>(settings.lemmaIsParticiple, settings.style,
                                           settings.cacheBytes);
}

// The ranker of a thread when the settings ask for readings in context.
std::unique_ptr<LineRanker> MakeRanker(const CorpusSettings& settings) {
    if (!settings.rank.Any() || !settings.model) return nullptr;
    return std::make_unique<LineRanker>(settings.model, settings.rank, settings.lemmaIsParticiple,
                                        settings.style);
}

// Annotates lines with the dictionary of the calling thread.
class LineAnnotator {
public:
    // `cache` and `local` (either may be null; `local` is asked first)
    // outlive the annotator. With a `ranker`, the lines of a word show its
    // readings in context, and the lines of an input line are written
    // together at its end.
    LineAnnotator(const CorpusSettings& settings, DescribeCache* cache,
                  LocalDescribeCache* local = nullptr, LineRanker* ranker = nullptr)
        : settings_(settings), cache_(cache), local_(local), ranker_(ranker) {}

    // Annotates one decoded line, appending output lines to `out`. `carry`
    // holds the first part of a word broken at the end of an earlier line.
    void Line(const DecodedLine& line, std::string& carry, std::string& out) {
        std::string_view rest = line.text;
        std::size_t opaqueNext = 0;
        bool atLineStart = true;

        // Paragraph mark: due when the line starts with enough blanks.
        bool paragraphPending = false;
        if (settings_.paragraphMarks) {
            paragraphPending = true;
            int n = settings_.paragraphSpaces;
            if (n > 0) {
                if (rest.size() < static_cast<std::size_t>(n)) {
                    paragraphPending = false;
                } else {
                    for (int i = 0; i < n; ++i)
                        if (rest[static_cast<std::size_t>(i)] != ' ') paragraphPending = false;
                }
            }
        }

        while (!rest.empty()) {
            std::string token(TakeToken(rest));

            // Page numbers: the only token of the line, all digits.
            if (atLineStart && rest.empty() && IsAllDigits(token) &&
                settings_.ignorePageNumbers) {
                paragraphPending = false;
                continue;
            }

            // A word broken at the end of an earlier line joins the first
            // token only when that token is a word; otherwise it is written
            // alone, with its hyphen.
            if (atLineStart && !carry.empty()) {
                if (!token.empty() && IsRussianLetter(static_cast<unsigned char>(token[0]))) {
                    token = carry + token;
                } else {
                    WriteCarried(carry, out);
                }
            }

            if (paragraphPending) {
                Output("PRG PRG []", nullptr, out);
                paragraphPending = false;
            }
            if (token.empty()) continue;

            // Punctuation: one non-word character, or a lone hyphen.
            if ((token.size() == 1 && !IsCorpusWordChar(static_cast<unsigned char>(token[0]))) ||
                token == "-") {
                const std::string* opaque = nullptr;
                if (static_cast<unsigned char>(token[0]) == kOpaqueByte &&
                    opaqueNext < line.opaque.size())
                    opaque = &line.opaque[opaqueNext++];
                if (ranker_) ranker_->AddToken(TokenKind::Punctuation, token);
                Output(token + " " + token + " [" + token + "]", opaque, out);
                continue;
            }

            // A word broken at the end of this line waits for the next line.
            if (rest.empty() && token.back() == '-') {
                token.pop_back();
                carry = token;
                continue;
            }

            Word(token, atLineStart, carry, out);
        }
        // Words are weighed a sentence at a time: the lines of a sentence
        // wrapped over several input lines wait for its end.
        if (ranker_ && (++unitLines_ >= kMaxLinesPerSentence || EndsSentence(line.text)))
            Flush(out);
    }

    // Writes a word still carried at the end of a file, with its hyphen, and
    // every line still waiting.
    void FlushCarry(std::string& carry, std::string& out) {
        WriteCarried(carry, out);
        Flush(out);
    }

    // Writes every line still waiting for the end of its sentence.
    void Flush(std::string& out) {
        WritePending(out);
        unitLines_ = 0;
    }

    std::uint64_t words() const { return words_; }

private:
    // Writes a carried word alone, with its hyphen.
    void WriteCarried(std::string& carry, std::string& out) {
        if (carry.empty()) return;
        std::string token = carry + "-";
        carry.clear();
        bool atLineStart = false;
        std::string none;
        Word(token, atLineStart, none, out);
    }

    // Analyses a word token and writes its line (readings, number, or unrecognised).
    void Word(std::string token, bool& atLineStart, std::string& carry, std::string& out) {
        while (true) {
            const std::string& source = token;
            ++words_;
            if (ranker_) {
                const std::size_t index = ranker_->AddWord(source);
                if (index != LineRanker::kNoWord) {
                    pending_.push_back({std::string(), std::nullopt, index});
                    atLineStart = false;
                    carry.clear();
                    return;
                }
            }
            std::string lower = token;
            LowerRussian(lower);
            std::string word = lower;
            LongAnsiToAsc(word);
            std::string line;
            const bool described =
                !ranker_ && (local_   ? local_->Describe(word, source, resultText_)
                             : cache_ ? cache_->Describe(word, source, resultText_)
                                      : DescribeWord(word, source, readings_, resultText_,
                                                     settings_.lemmaIsParticiple, settings_.style));
            if (described) {
                line = resultText_;
            } else if (IsAllDigits(token)) {
                line = token + " " + token + " ";
                line += W("[число]");
                if (ranker_) ranker_->AddToken(TokenKind::Number, token);
            } else if (atLineStart && !carry.empty() && token.size() >= carry.size()) {
                // The joined word is unknown: try it with its hyphen.
                std::string rebuilt = carry + "-" + token.substr(carry.size());
                carry.clear();
                token = rebuilt;
                --words_;
                continue;
            } else {
                line = token + " " + lower + " [??]";
                if (ranker_) ranker_->AddToken(TokenKind::Unknown, token);
            }
            Output(line, nullptr, out);
            atLineStart = false;
            carry.clear();
            return;
        }
    }

    // Writes a line now, or keeps it until the end of the input line when
    // the words are ranked in context.
    void Output(const std::string& line, const std::string* opaque, std::string& out) {
        if (!ranker_) {
            Emit(line, opaque, out);
            return;
        }
        pending_.push_back({line, opaque ? std::optional<std::string>(*opaque) : std::nullopt,
                            LineRanker::kNoWord});
    }

    // Ranks the words kept and writes every line kept, in order.
    void WritePending(std::string& out) {
        if (!ranker_ || pending_.empty()) return;
        ranker_->Finish();
        for (const PendingLine& pending : pending_) {
            if (pending.word != LineRanker::kNoWord)
                Emit(ranker_->WordLine(pending.word), nullptr, out);
            else
                Emit(pending.line, pending.opaque ? &*pending.opaque : nullptr, out);
        }
        pending_.clear();
    }

    void Emit(const std::string& line, const std::string* opaque, std::string& out) {
        std::size_t opaqueNext = 0;
        if (opaque) {
            std::vector<std::string> three(3, *opaque);
            EncodeText(settings_.outFormat, line, three, opaqueNext, out);
        } else {
            static const std::vector<std::string> kNone;
            EncodeText(settings_.outFormat, line, kNone, opaqueNext, out);
        }
        out += settings_.crlf ? "\r\n" : "\n";
    }

    // A line kept until the end of its input line: a word's (by its index
    // among the ranker's words) or one worded already.
    struct PendingLine {
        std::string line;
        std::optional<std::string> opaque;
        std::size_t word = LineRanker::kNoWord;
    };

    const CorpusSettings& settings_;
    DescribeCache* cache_;
    LocalDescribeCache* local_;
    LineRanker* ranker_;
    std::vector<PendingLine> pending_;
    std::size_t unitLines_ = 0;  // input lines of the sentence the pending lines belong to
    ReadingsList readings_;
    std::string resultText_;
    std::uint64_t words_ = 0;
};

int Percent(std::uint64_t done, std::uint64_t size) {
    if (size == 0) return -1;
    if (done >= size) return 100;
    return static_cast<int>(done * 100 / size);
}

// The annotated text of a chunk: about ten times the chunk's input, in
// memory the system can back with huge pages once it is large, since each
// new 4 KB page of so large a buffer would cost a page fault of its own;
// grown without being filled first.
using ChunkText = std::vector<char, ImageAllocator<char>>;
// Bytes of a chunk's text made ready for each byte of its input, for at
// most the first kChunkTextReadyInput bytes (a larger text grows as it goes).
constexpr std::size_t kChunkTextPerInputByte = 16;
constexpr std::size_t kChunkTextReadyInput = 512u << 10;

// A chunk of lines analysed on a worker thread, assuming no carried word at
// its start; redone in order when that assumption fails.
struct Chunk {
    // A chunk of about `inputBytes` of input.
    explicit Chunk(std::size_t inputBytes) {
        output.reserve(std::min(inputBytes, kChunkTextReadyInput) * kChunkTextPerInputByte);
    }

    std::vector<std::string> lines;  // raw bytes of each line
    std::uint64_t bytes = 0;         // input bytes the lines took, line breaks included
    // Results.
    ChunkText output;
    std::string carry;      // carried word at the end of the chunk
    std::size_t linesDone = 0;
    std::uint64_t words = 0;
    bool done = false;

    // Empties the chunk for new lines; its buffers keep their memory.
    void Reuse() {
        lines.clear();
        bytes = 0;
        output.clear();
        carry.clear();
        linesDone = 0;
        words = 0;
        done = false;
    }
};

// Runs one chunk on the calling thread; `local` (may be null) is this
// thread's own memory in front of `cache`, `ranker` (may be null) its ranker.
void AnnotateChunk(Chunk& chunk, const std::string& carryIn, const CorpusSettings& settings,
                   const std::atomic<bool>& cancel, DescribeCache* cache,
                   LocalDescribeCache* local, LineRanker* ranker) {
    LineAnnotator annotator(settings, cache, local, ranker);
    DecodedLine decoded;
    std::string lineOutput;  // the lines of one input line, then moved to the chunk's text
    chunk.output.clear();
    chunk.carry = carryIn;
    chunk.linesDone = 0;
    for (const auto& raw : chunk.lines) {
        if (cancel.load(std::memory_order_relaxed)) break;
        DecodeLine(settings.inFormat, raw, decoded);
        lineOutput.clear();
        annotator.Line(decoded, chunk.carry, lineOutput);
        chunk.output.insert(chunk.output.end(), lineOutput.begin(), lineOutput.end());
        ++chunk.linesDone;
    }
    // A chunk ends where a sentence ends (see AnnotateThreads), or where the run stopped.
    lineOutput.clear();
    annotator.Flush(lineOutput);
    chunk.output.insert(chunk.output.end(), lineOutput.begin(), lineOutput.end());
    chunk.words = annotator.words();
}

// Worker threads that share this thread's dictionary and word cache; each
// worker keeps its own small memory of words in front of the cache.
class WorkerPool {
public:
    WorkerPool(unsigned count, const CorpusSettings& settings, const std::atomic<bool>& cancel,
               DescribeCache* cache)
        : settings_(settings), cancel_(cancel), cache_(cache) {
        auto image = CurrentDictionary();
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this, image] { Work(image); });
    }

    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    void Submit(Chunk* chunk) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(chunk);
        }
        wake_.notify_one();
    }

    void Wait(Chunk* chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [chunk] { return chunk->done; });
    }

private:
    void Work(std::shared_ptr<const DictionaryImages> image) {
        AttachDictionary(image);
        std::unique_ptr<LocalDescribeCache> local;
        if (cache_) local = std::make_unique<LocalDescribeCache>(*cache_);
        std::unique_ptr<LineRanker> ranker = MakeRanker(settings_);
        while (true) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) break;
                chunk = queue_.front();
                queue_.pop_front();
            }
            AnnotateChunk(*chunk, std::string(), settings_, cancel_, cache_, local.get(),
                          ranker.get());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                chunk->done = true;
            }
            done_.notify_all();
        }
        local.reset();
        ranker.reset();
        FreeDictionary();
    }

    const CorpusSettings& settings_;
    const std::atomic<bool>& cancel_;
    DescribeCache* cache_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Chunk*> queue_;
    bool stopping_ = false;
};

bool WriteOut(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool AnnotateOneThread(std::istream& in, std::uint64_t size, std::ostream& out,
                       const CorpusSettings& settings, CorpusObserver& observer,
                       std::uint64_t& words, bool& writeFailed) {
    LineReader reader(in, settings.inFormat == TextFormat::Utf8);
    const auto cache = MakeCache(settings);
    const auto ranker = MakeRanker(settings);
    LineAnnotator annotator(settings, cache.get(), nullptr, ranker.get());
    DecodedLine decoded;
    std::string raw, output, carry;
    std::uint64_t bytesRead = 0, lineBytes = 0;
    std::uint64_t wordsBefore = words;
    bool cancelled = false;
    while (true) {
        if (observer.CancelRequested()) {
            cancelled = true;
            break;
        }
        if (!reader.Next(raw, lineBytes)) break;
        bytesRead += lineBytes;
        DecodeLine(settings.inFormat, raw, decoded);
        annotator.Line(decoded, carry, output);
        if (output.size() >= (1u << 16)) {
            if (!WriteOut(out, output)) {
                writeFailed = true;
                return false;
            }
            output.clear();
        }
        words = wordsBefore + annotator.words();
        observer.Progress(Percent(bytesRead, size), words);
    }
    if (cancelled) annotator.Flush(output);
    else annotator.FlushCarry(carry, output);
    words = wordsBefore + annotator.words();
    if (!WriteOut(out, output) || !out.flush()) {
        writeFailed = true;
        return false;
    }
    return !cancelled;
}

bool AnnotateThreads(std::istream& in, std::uint64_t size, std::ostream& out,
                     const CorpusSettings& settings, CorpusObserver& observer,
                     std::uint64_t& words, bool& writeFailed) {
    const std::size_t inFlightLimit = 2 * settings.jobs + 2;
    const auto cache = MakeCache(settings);  // shared by the workers and this thread
    const auto ranker = MakeRanker(settings);  // this thread's, for the chunks it redoes
    std::atomic<bool> cancel{false};
    WorkerPool pool(settings.jobs, settings, cancel, cache.get());
    LineReader reader(in, settings.inFormat == TextFormat::Utf8);
    std::deque<std::unique_ptr<Chunk>> inFlight;
    // Written chunks, reused so that their buffers are not allocated anew.
    std::vector<std::unique_ptr<Chunk>> spare;
    std::string carry;  // the true carried word at the start of the next chunk in order
    DecodedLine decoded;
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesQueued = 0;  // input bytes handed to the workers so far
    bool inputEnded = false;
    bool cancelled = false;

    auto finishFront = [&]() -> bool {
        Chunk& chunk = *inFlight.front();
        pool.Wait(&chunk);
        if (!carry.empty()) {
            if (cancelled) {
                // Analysed without the word carried into it: nothing of it is
                // written, so the output ends where the run stopped.
                chunk.output.clear();
                chunk.linesDone = 0;
                chunk.words = 0;
                chunk.carry = carry;
            } else {
                // The chunk starts with a carried word: redo it in order.
                AnnotateChunk(chunk, carry, settings, cancel, cache.get(), nullptr, ranker.get());
            }
        }
        if (chunk.linesDone < chunk.lines.size()) cancelled = true;
        words += chunk.words;
        carry = chunk.carry;
        bytesRead += chunk.bytes;
        bool ok = WriteOut(out, std::string_view(chunk.output.data(), chunk.output.size()));
        spare.push_back(std::move(inFlight.front()));
        inFlight.pop_front();
        observer.Progress(Percent(bytesRead, size), words);
        return ok;
    };

    while (!inputEnded || !inFlight.empty()) {
        if (observer.CancelRequested()) {
            cancel = true;
            cancelled = true;
        }
        if (!inputEnded && !cancelled && inFlight.size() < inFlightLimit) {
            std::unique_ptr<Chunk> chunk;
            if (spare.empty()) {
                chunk = std::make_unique<Chunk>(std::max<std::size_t>(settings.chunkBytes, 1));
            } else {
                chunk = std::move(spare.back());
                spare.pop_back();
                chunk->Reuse();
            }
            // Near the end of an input of known size, smaller chunks, so that
            // the workers finish together instead of one waiting for the
            // other's last chunk.
            std::uint64_t target = std::max<std::uint64_t>(settings.chunkBytes, 1);
            if (size > bytesQueued && (size - bytesQueued) / (2 * settings.jobs) < target)
                target = std::max<std::uint64_t>(target / 8, 1);
            std::string raw;
            std::uint64_t lineBytes = 0;
            // With readings weighed in context, a chunk ends where a
            // sentence ends, as the one-thread run cuts its sentences.
            std::size_t unitLines = 0;
            bool sentenceEnded = true;
            while (chunk->bytes < target || !sentenceEnded) {
                if (!reader.Next(raw, lineBytes)) {
                    inputEnded = true;
                    break;
                }
                chunk->bytes += lineBytes;
                if (ranker) {
                    DecodeLine(settings.inFormat, raw, decoded);
                    sentenceEnded =
                        ++unitLines >= kMaxLinesPerSentence || EndsSentence(decoded.text);
                    if (sentenceEnded) unitLines = 0;
                }
                chunk->lines.push_back(std::move(raw));
                raw.clear();
            }
            bytesQueued += chunk->bytes;
            if (!chunk->lines.empty()) {
                pool.Submit(chunk.get());
                inFlight.push_back(std::move(chunk));
            }
            continue;
        }
        if (inFlight.empty()) break;
        if (!finishFront()) {
            cancel = true;
            writeFailed = true;
            while (!inFlight.empty()) {
                pool.Wait(inFlight.front().get());
                inFlight.pop_front();
            }
            return false;
        }
        if (cancelled) {
            cancel = true;
            while (!inFlight.empty()) {
                pool.Wait(inFlight.front().get());
                inFlight.pop_front();
            }
        }
    }
    std::string tail;
    if (!cancelled) {
        LineAnnotator annotator(settings, cache.get(), nullptr, ranker.get());
        annotator.FlushCarry(carry, tail);
        words += annotator.words();
    }
    if (!WriteOut(out, tail) || !out.flush()) {
        writeFailed = true;
        return false;
    }
    return !cancelled;
}

std::filesystem::path Resolve(const std::filesystem::path& path,
                              const std::filesystem::path& directory) {
    if (path.is_absolute() || directory.empty()) return path;
    return directory / path;
}

// Whether two paths name the same file (both must exist for a true answer).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::string Describe(const std::filesystem::path& path) { return path.string(); }

}  // namespace

std::string NextToken(std::string& line) {
    std::string_view rest = line;
    std::string token(TakeToken(rest));
    line.erase(0, line.size() - rest.size());
    return token;
}

const char* CorpusStatusMessage(CorpusStatus status) {
    switch (status) {
        case CorpusStatus::ErrorInDictionary:
            return "Error in dictionary";
        case CorpusStatus::ErrorInOutputFile:
            return "Error in output file";
        case CorpusStatus::ErrorInDirectory:
            return "Error in directory";
        case CorpusStatus::ErrorInModel:
            return "Error in disambiguation model";
        default:
            return "";
    }
}

bool AnnotateStream(std::istream& in, std::uint64_t size, std::ostream& out,
                    const CorpusSettings& settings, CorpusObserver& observer,
                    std::uint64_t& words, bool& writeFailed) {
    writeFailed = false;
    if (settings.jobs <= 1)
        return AnnotateOneThread(in, size, out, settings, observer, words, writeFailed);
    return AnnotateThreads(in, size, out, settings, observer, words, writeFailed);
}

CorpusResult RunCorpus(const std::vector<CorpusInput>& inputs, const CorpusSettings& runSettings,
                       CorpusObserver& observer, std::ostream* streamOutput,
                       std::istream* standardInput) {
    namespace fs = std::filesystem;
    CorpusResult result;
    CorpusSettings settings = runSettings;
    const fs::path outputDirectory =
        settings.outputDirectory.empty() ? fs::path(".") : settings.outputDirectory;
    const bool appendMode =
        streamOutput == nullptr && settings.outputMode == OutputMode::AppendToOneFile;

    // Where outputs go must exist.
    std::error_code error;
    if (streamOutput == nullptr && !fs::is_directory(outputDirectory, error)) {
        result.status = CorpusStatus::ErrorInDirectory;
        result.detail = Describe(outputDirectory) + ": not a directory";
        return result;
    }

    if (LoadDictionary(settings.dictionaryDirectory.string(), true) != 0) {
        result.status = CorpusStatus::ErrorInDictionary;
        result.detail = DictionaryError();
        return result;
    }
    // The model of the dictionary, only when the readings are ranked.
    if (settings.rank.Any() && !settings.model) {
        settings.model = LoadDisambiguationModel(settings.dictionaryDirectory.string(), result.detail);
        if (!settings.model) {
            FreeDictionary();
            result.status = CorpusStatus::ErrorInModel;
            return result;
        }
    }

    // Append mode: one output for every input, never one of the inputs.
    std::ofstream appendFile;
    fs::path appendPath;
    if (appendMode) {
        appendPath = Resolve(settings.outputFile, outputDirectory);
        appendFile.open(appendPath, std::ios::binary | std::ios::app);
        if (!appendFile) {
            FreeDictionary();
            result.status = CorpusStatus::ErrorInOutputFile;
            result.detail = Describe(appendPath) + ": cannot be opened for appending";
            return result;
        }
    }

    std::vector<fs::path> outputsTaken;
    const std::size_t count = inputs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (observer.CancelRequested()) {
            result.status = CorpusStatus::Cancelled;
            break;
        }
        const CorpusInput& input = inputs[i];
        const std::string name = input.standardInput ? "-" : Describe(input.path);

        // Open the input.
        std::ifstream file;
        std::uint64_t size = 0;
        if (!input.standardInput) {
            if (fs::is_directory(input.path, error)) {
                observer.Problem(name + ": is a directory; skipped");
                ++result.filesFailed;
                continue;
            }
            file.open(input.path, std::ios::binary);
            if (!file) {
                observer.Problem(name + ": cannot be read; skipped");
                ++result.filesFailed;
                continue;
            }
            auto fileSize = fs::file_size(input.path, error);
            size = error ? 0 : static_cast<std::uint64_t>(fileSize);
        }
        std::istream& in = input.standardInput ? (standardInput ? *standardInput : std::cin) : file;

        // Choose the output.
        std::ofstream individual;
        fs::path finalPath, partialPath;
        std::ostream* out = streamOutput;
        if (appendMode) {
            if (!input.standardInput && SameFile(input.path, appendPath)) {
                observer.Problem(name + ": is the output file itself; skipped");
                ++result.filesFailed;
                continue;
            }
            out = &appendFile;
        } else if (!streamOutput) {
            fs::path fileName =
                input.standardInput ? fs::path("stdin.txt") : input.path.filename();
            finalPath = outputDirectory / ("c_" + fileName.string());
            bool clash = false;
            for (const auto& other : inputs)
                if (!other.standardInput && SameFile(other.path, finalPath)) clash = true;
            for (const auto& taken : outputsTaken)
                if (taken == fs::weakly_canonical(finalPath, error)) clash = true;
            if (clash) {
                observer.Problem(name + ": its output " + Describe(finalPath) +
                                 " would overwrite an input or another output; skipped");
                ++result.filesFailed;
                continue;
            }
            outputsTaken.push_back(fs::weakly_canonical(finalPath, error));
            partialPath = finalPath;
            partialPath += ".partial";
            individual.open(partialPath, std::ios::binary | std::ios::trunc);
            if (!individual) {
                observer.Problem(std::string("Error in output file: ") + Describe(finalPath) +
                                 ": cannot be created; " + name + " skipped");
                ++result.filesFailed;
                continue;
            }
            out = &individual;
        }

        observer.FileStarted(i + 1, count, input.standardInput ? fs::path("-") : input.path);
        bool writeFailed = false;
        bool complete = AnnotateStream(in, size, *out, settings, observer, result.words,
                                       writeFailed);
        bool readFailed = false;
        if (in.bad()) {
            observer.Problem(name + ": read error; its output is incomplete");
            complete = false;
            readFailed = true;
        }

        if (individual.is_open()) {
            individual.close();
            if (writeFailed || individual.fail()) {
                observer.Problem(std::string("Error in output file: ") + Describe(finalPath) +
                                 ": write failed");
                fs::remove(partialPath, error);
                ++result.filesFailed;
            } else if (readFailed) {
                observer.Problem(name + ": the output so far is in " + Describe(partialPath));
                ++result.filesFailed;
            } else if (!complete) {
                observer.Problem(name + ": interrupted; the output so far is in " +
                                 Describe(partialPath));
            } else {
                fs::rename(partialPath, finalPath, error);
                if (error) {
                    observer.Problem(std::string("Error in output file: ") +
                                     Describe(finalPath) + ": " + error.message());
                    ++result.filesFailed;
                } else {
                    ++result.filesDone;
                }
            }
        } else if (writeFailed) {
            observer.Problem(std::string("Error in output file: ") +
                             (appendMode ? Describe(appendPath) : std::string("output")) +
                             ": write failed");
            ++result.filesFailed;
        } else if (readFailed) {
            ++result.filesFailed;
        } else if (complete) {
            ++result.filesDone;
        }
        if (!complete && !writeFailed && !readFailed) {
            if (appendMode)
                observer.Problem(Describe(appendPath) + " ends with the part of " + name +
                                 " annotated before the interruption");
            result.status = CorpusStatus::Cancelled;
            break;
        }
        if (writeFailed && (appendMode || streamOutput)) break;
    }

    if (appendFile.is_open()) {
        appendFile.close();
        if (appendFile.fail()) {
            observer.Problem(std::string("Error in output file: ") + Describe(appendPath) +
                             ": write failed");
            ++result.filesFailed;
        }
    }
    FreeDictionary();
    return result;
}

}  // namespace lexova
