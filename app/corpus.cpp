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
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <unordered_map>

#include "dictionary/dictionary.h"
#include "formats/format_writer.h"
#include "formats/token_readings.h"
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
// A streaming reader takes what the stream has at hand instead of waiting
// for a whole buffer, so that a line is seen as soon as it arrives.
class LineReader {
public:
    LineReader(std::istream& in, bool skipByteOrderMark, bool streaming = false)
        : in_(in), skipBom_(skipByteOrderMark), streaming_(streaming) {}

    // The bytes skipped at the start of the input (a byte-order mark), which
    // no line counts.
    std::uint64_t Skipped() const { return skipped_; }

    // Whether the next line can be read without waiting for more input.
    bool LineWaiting() const {
        if (in_.rdbuf()->in_avail() > 0) return true;
        const char* start = buffer_.data() + pos_;
        const char* end = buffer_.data() + size_;
        return std::find_if(start, end, [](char c) { return c == '\n' || c == '\r'; }) != end;
    }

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
        const auto capacity = static_cast<std::streamsize>(buffer_.size());
        if (streaming_) {
            // What is at hand, after waiting for one byte when nothing is.
            std::streamsize got = in_.readsome(buffer_.data(), capacity);
            if (got <= 0 && in_.peek() != std::char_traits<char>::eof()) {
                got = in_.readsome(buffer_.data(), capacity);
                if (got <= 0) {
                    in_.read(buffer_.data(), 1);
                    got = in_.gcount();
                }
            }
            size_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        } else {
            in_.read(buffer_.data(), capacity);
            size_ = static_cast<std::size_t>(in_.gcount());
        }
        pos_ = 0;
        if (skipBom_) {
            skipBom_ = false;
            if (size_ >= 3 && static_cast<unsigned char>(buffer_[0]) == 0xEF &&
                static_cast<unsigned char>(buffer_[1]) == 0xBB &&
                static_cast<unsigned char>(buffer_[2]) == 0xBF)
                pos_ = skipped_ = 3;
        }
        return pos_ < size_;
    }

    std::istream& in_;
    bool skipBom_;
    bool streaming_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    std::uint64_t skipped_ = 0;
};

// The word cache of a stream (shared by its threads), or none when the
// settings ask for none.
std::unique_ptr<DescribeCache> MakeCache(const CorpusSettings& settings) {
    if (!settings.cacheWords) return nullptr;
    return std::make_unique<DescribeCache>(settings.lemmaIsParticiple, settings.style,
                                           settings.cacheBytes, settings.guess);
}

// The first part of a word broken by a hyphen at the end of a line, and
// where it stands in the input (its hyphen included).
struct CarriedWord {
    std::string text;  // code page 1251, without the hyphen
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    bool empty() const { return text.empty(); }
    void clear() { text.clear(); }
};

// Where the tokens of each input line go in a run whose format takes tokens
// as values (every format but the text format, whose lines the annotator
// writes itself).
class TokenLines {
public:
    virtual ~TokenLines() = default;
    // The tokens of one input line (they may be moved from); output goes to `out`.
    virtual void Line(std::vector<Token>& tokens, std::string& out) = 0;
};

// Writes token lines in the run's format and output encoding.
class FormatLines : public TokenLines {
public:
    explicit FormatLines(const CorpusSettings& settings)
        : settings_(settings),
          writer_(MakeFormatWriter(settings.format, {settings.crlf, settings.lemmaPerLine})) {}

    void Line(std::vector<Token>& tokens, std::string& out) override {
        if (settings_.outFormat == TextFormat::Utf8) {
            writer_->WriteLine(tokens, out);
            return;
        }
        // The formats write UTF-8; a code page is made from it.
        utf8_.clear();
        writer_->WriteLine(tokens, utf8_);
        DecodeLine(TextFormat::Utf8, utf8_, decoded_);
        std::size_t opaqueNext = 0;
        EncodeText(settings_.outFormat, decoded_.text, decoded_.opaque, opaqueNext, out);
    }

private:
    const CorpusSettings& settings_;
    std::unique_ptr<FormatWriter> writer_;
    std::string utf8_;
    DecodedLine decoded_;
};

// A thread's memory of the readings of the words it met, for the formats
// that take readings as values. Two generations of about kWords words each:
// when the newer is full it becomes the older and the older is dropped, and
// a word found in the older moves to the newer, so frequent words stay and
// memory stays bounded. A generation turns over only between lines, so the
// readings handed out for a line stay where they are until the line is
// written. In front, one slot per hash value for the words met last.
class ReadingValues {
public:
    static constexpr std::size_t kWords = 1u << 15;
    static constexpr std::size_t kSlots = 1u << 14;

    explicit ReadingValues(const CorpusSettings& settings)
        : options_{settings.lemmaIsParticiple, settings.style, settings.guess}, slots_(kSlots) {}

    // The readings of a word token as written (code page 1251); they stay
    // until the end of the line after next.
    const SharedReadings& Of(const std::string& token) {
        key_ = token;
        LowerRussian(key_);
        const std::size_t hash = std::hash<std::string>()(key_);
        Slot& slot = slots_[hash & (kSlots - 1)];
        if (slot.readings && slot.hash == hash && *slot.word == key_) return *slot.readings;
        auto found = current_.find(key_);
        if (found == current_.end()) {
            SharedReadings readings;
            auto old = previous_.find(key_);
            if (old != previous_.end()) readings = std::move(old->second);
            else TokenReadingsOf(token, options_, readings.readings);
            found = current_.emplace(key_, std::move(readings)).first;
        }
        slot = {hash, &found->first, &found->second};
        return found->second;
    }

    // The end of a line: the time to turn a full generation over.
    void LineDone() {
        if (current_.size() < kWords) return;
        previous_ = std::move(current_);
        current_.clear();
        for (Slot& slot : slots_) slot.readings = nullptr;
    }

private:
    using Words = std::unordered_map<std::string, SharedReadings>;
    // A word of the newer generation.
    struct Slot {
        std::size_t hash = 0;
        const std::string* word = nullptr;
        const SharedReadings* readings = nullptr;
    };
    WordOptions options_;
    std::string key_;
    Words current_;
    Words previous_;
    std::vector<Slot> slots_;
};

// What a stream whose format takes token values writes with: the format's
// writer and the thread's memory of reading values; both null for the text
// format.
struct ValueOutput {
    explicit ValueOutput(const CorpusSettings& settings) {
        if (settings.format == OutputFormat::Text) return;
        lines = std::make_unique<FormatLines>(settings);
        readings = std::make_unique<ReadingValues>(settings);
    }
    std::unique_ptr<FormatLines> lines;
    std::unique_ptr<ReadingValues> readings;
};

// The length in bytes of the UTF-8 form of a code-page-1251 byte.
std::size_t Utf8Bytes(unsigned char byte) {
    const char32_t cp = Cp1251ToUnicode(byte);
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// Annotates lines with the dictionary of the calling thread: writes the text
// format's lines, or hands each line's tokens to `values` when the run's
// format takes token values.
class LineAnnotator {
public:
    // `cache` and `local` (either may be null; `local` is asked first)
    // outlive the annotator; so do `values` and `readingValues`, both given
    // when the format takes token values.
    LineAnnotator(const CorpusSettings& settings, DescribeCache* cache,
                  LocalDescribeCache* local = nullptr, TokenLines* values = nullptr,
                  ReadingValues* readingValues = nullptr)
        : settings_(settings),
          cache_(cache),
          local_(local),
          values_(values),
          readingValues_(readingValues) {}

    // Annotates one line, `raw` as read and `line` decoded, that starts at
    // byte `lineStart` of the input, appending its output to `out`. `carry`
    // holds the first part of a word broken at the end of an earlier line.
    void Line(std::string_view raw, const DecodedLine& line, std::uint64_t lineStart,
              CarriedWord& carry, std::string& out) {
        std::string_view rest = line.text;
        std::size_t opaqueNext = 0;
        bool atLineStart = true;
        if (values_) {
            Offsets(line, lineStart);
            raw_ = raw;
            lineStart_ = lineStart;
        }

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
            const std::string_view piece = TakeToken(rest);
            const auto at = static_cast<std::size_t>(piece.data() - line.text.data());
            std::string token(piece);
            std::uint64_t begin = Offset(at);
            const std::uint64_t end = Offset(at + piece.size());
            bool asWritten = true;  // the token's text is the input's between begin and end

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
                    token = carry.text + token;
                    begin = carry.begin;
                    asWritten = false;
                } else {
                    FlushCarry(carry, out);
                }
            }

            if (paragraphPending) {
                if (values_) Value(TokenKind::Paragraph, std::string(), lineStart, lineStart);
                else Emit("PRG PRG []", nullptr, out);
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
                if (values_)
                    Value(TokenKind::Punctuation, opaque ? *opaque : Cp1251ToUtf8(token), begin,
                          end);
                else
                    Emit(token + " " + token + " [" + token + "]", opaque, out);
                continue;
            }

            // A word broken at the end of this line waits for the next line.
            if (rest.empty() && token.back() == '-') {
                token.pop_back();
                carry = {token, begin, end};
                continue;
            }

            Word(token, begin, end, asWritten, atLineStart, carry, out);
        }
        if (values_) Hand(out);
    }

    // Writes a word still carried at the end of the input, with its hyphen.
    void FinishInput(CarriedWord& carry, std::string& out) {
        FlushCarry(carry, out);
        if (values_ && !tokens_.empty()) Hand(out);
    }

    std::uint64_t words() const { return words_; }

private:
    // Writes a carried word alone, with its hyphen.
    void FlushCarry(CarriedWord& carry, std::string& out) {
        if (carry.empty()) return;
        CarriedWord word = carry;
        carry.clear();
        bool atLineStart = false;
        CarriedWord none;
        Word(word.text + "-", word.begin, word.end, false, atLineStart, none, out);
    }

    // Analyses a word token and writes its line (readings, number, or
    // unrecognised) or its value.
    void Word(std::string token, std::uint64_t begin, std::uint64_t end, bool asWritten,
              bool& atLineStart, CarriedWord& carry, std::string& out) {
        while (true) {
            const std::string& source = token;
            std::string lower = token;
            LowerRussian(lower);
            std::string line;
            ++words_;
            bool described = false;
            const SharedReadings* readings = nullptr;
            if (values_) {
                readings = &readingValues_->Of(token);
                described = !readings->readings.empty();
            } else {
                std::string word = lower;
                LongAnsiToAsc(word);
                described = local_    ? local_->Describe(word, source, resultText_)
                            : cache_ ? cache_->Describe(word, source, resultText_)
                                     : DescribeWord(word, source, readings_, resultText_,
                                                    settings_.lemmaIsParticiple, settings_.style,
                                                    settings_.guess);
            }
            TokenKind kind = TokenKind::Word;
            if (described) {
                line = resultText_;
            } else if (IsAllDigits(token)) {
                kind = TokenKind::Number;
                line = token + " " + token + " ";
                line += W("[число]");
            } else if (atLineStart && !carry.empty() && token.size() >= carry.text.size()) {
                // The joined word is unknown: try it with its hyphen.
                std::string rebuilt = carry.text + "-" + token.substr(carry.text.size());
                carry.clear();
                token = rebuilt;
                asWritten = false;
                --words_;
                continue;
            } else {
                line = token + " " + lower + " [??]";
            }
            if (values_) {
                Value(kind, asWritten ? AsWritten(token, begin, end) : Cp1251ToUtf8(token), begin,
                      end);
                if (described) tokens_.back().sharedReadings = readings;
            } else {
                Emit(line, nullptr, out);
            }
            atLineStart = false;
            carry.clear();
            return;
        }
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

    // A token value of the current line.
    void Value(TokenKind kind, std::string text, std::uint64_t begin, std::uint64_t end) {
        Token& token = tokens_.emplace_back();
        token.kind = kind;
        token.text = std::move(text);
        token.begin = begin;
        token.end = end;
    }

    // The UTF-8 text of a token that stands in the current line as written:
    // the input's own bytes when it is UTF-8.
    std::string AsWritten(const std::string& token, std::uint64_t begin, std::uint64_t end) const {
        if (settings_.inFormat == TextFormat::Utf8 && begin >= lineStart_ &&
            end - lineStart_ <= raw_.size())
            return std::string(raw_.substr(begin - lineStart_, end - begin));
        return Cp1251ToUtf8(token);
    }

    // Hands the line's token values on.
    void Hand(std::string& out) {
        values_->Line(tokens_, out);
        tokens_.clear();
        readingValues_->LineDone();
    }

    // The input offset of every character of a decoded line (and of its end).
    void Offsets(const DecodedLine& line, std::uint64_t lineStart) {
        offsets_.resize(line.text.size() + 1);
        std::uint64_t at = lineStart;
        std::size_t opaque = 0;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            offsets_[i] = at;
            const auto byte = static_cast<unsigned char>(line.text[i]);
            if (settings_.inFormat != TextFormat::Utf8) at += 1;
            else if (byte == kOpaqueByte && opaque < line.opaque.size()) at += line.opaque[opaque++].size();
            else at += Utf8Bytes(byte);
        }
        offsets_[line.text.size()] = at;
    }

    std::uint64_t Offset(std::size_t index) const {
        return values_ && index < offsets_.size() ? offsets_[index] : 0;
    }

    const CorpusSettings& settings_;
    DescribeCache* cache_;
    LocalDescribeCache* local_;
    TokenLines* values_;
    ReadingValues* readingValues_;
    ReadingsList readings_;
    std::string resultText_;
    std::uint64_t words_ = 0;
    std::vector<Token> tokens_;          // the current line's token values
    std::string_view raw_;               // the current line as read, and where it starts
    std::uint64_t lineStart_ = 0;
    std::vector<std::uint64_t> offsets_;  // see Offsets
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
    std::vector<std::uint64_t> lineBytes;  // input bytes of each line, its line break included
    std::uint64_t bytes = 0;         // input bytes the lines took, line breaks included
    std::uint64_t start = 0;         // the input offset of the first line
    // Results.
    ChunkText output;
    std::vector<std::vector<Token>> tokenLines;  // each line's tokens, when the format takes values
    CarriedWord carry;      // carried word at the end of the chunk
    std::size_t linesDone = 0;
    std::uint64_t words = 0;
    bool done = false;

    // Empties the chunk for new lines; its buffers keep their memory.
    void Reuse() {
        lines.clear();
        lineBytes.clear();
        bytes = 0;
        start = 0;
        output.clear();
        tokenLines.clear();
        carry.clear();
        linesDone = 0;
        words = 0;
        done = false;
    }
};

// Keeps each line's token values in a chunk, to be written in order.
class ChunkLines : public TokenLines {
public:
    explicit ChunkLines(std::vector<std::vector<Token>>& lines) : lines_(lines) {}
    void Line(std::vector<Token>& tokens, std::string&) override {
        // The tokens are written later, when the thread's memory of words
        // may have dropped their readings: each takes its own copy.
        for (Token& token : tokens) {
            if (!token.sharedReadings) continue;
            token.readings = token.sharedReadings->readings;
            token.sharedReadings = nullptr;
        }
        lines_.push_back(std::move(tokens));
        tokens.clear();
    }

private:
    std::vector<std::vector<Token>>& lines_;
};

// Runs one chunk on the calling thread; `local` (may be null) is this
// thread's own memory in front of `cache`; `readingValues` is this thread's
// memory of reading values (needed when the format takes values).
void AnnotateChunk(Chunk& chunk, const CarriedWord& carryIn, const CorpusSettings& settings,
                   const std::atomic<bool>& cancel, DescribeCache* cache,
                   LocalDescribeCache* local, ReadingValues* readingValues) {
    ChunkLines collect(chunk.tokenLines);
    const bool values = settings.format != OutputFormat::Text;
    LineAnnotator annotator(settings, cache, local, values ? &collect : nullptr, readingValues);
    DecodedLine decoded;
    std::string lineOutput;  // the lines of one input line, then moved to the chunk's text
    chunk.output.clear();
    chunk.tokenLines.clear();
    chunk.carry = carryIn;
    chunk.linesDone = 0;
    std::uint64_t lineStart = chunk.start;
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        if (cancel.load(std::memory_order_relaxed)) break;
        DecodeLine(settings.inFormat, chunk.lines[i], decoded);
        lineOutput.clear();
        annotator.Line(chunk.lines[i], decoded, lineStart, chunk.carry, lineOutput);
        lineStart += chunk.lineBytes[i];
        chunk.output.insert(chunk.output.end(), lineOutput.begin(), lineOutput.end());
        ++chunk.linesDone;
    }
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
        std::unique_ptr<ReadingValues> readingValues;
        if (settings_.format != OutputFormat::Text)
            readingValues = std::make_unique<ReadingValues>(settings_);
        while (true) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) break;
                chunk = queue_.front();
                queue_.pop_front();
            }
            AnnotateChunk(*chunk, CarriedWord(), settings_, cancel_, cache_, local.get(),
                          readingValues.get());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                chunk->done = true;
            }
            done_.notify_all();
        }
        local.reset();
        readingValues.reset();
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
                       std::uint64_t& words, bool& writeFailed, bool streaming) {
    LineReader reader(in, settings.inFormat == TextFormat::Utf8, streaming);
    const auto cache = MakeCache(settings);
    const ValueOutput values(settings);
    LineAnnotator annotator(settings, cache.get(), nullptr, values.lines.get(),
                            values.readings.get());
    DecodedLine decoded;
    std::string raw, output;
    CarriedWord carry;
    std::uint64_t bytesRead = 0, lineBytes = 0;
    std::uint64_t wordsBefore = words;
    bool cancelled = false;
    while (true) {
        if (observer.CancelRequested()) {
            cancelled = true;
            break;
        }
        if (!reader.Next(raw, lineBytes)) break;
        const std::uint64_t lineStart = reader.Skipped() + bytesRead;
        bytesRead += lineBytes;
        DecodeLine(settings.inFormat, raw, decoded);
        annotator.Line(raw, decoded, lineStart, carry, output);
        // A stream's results go out before the run waits for more input.
        const bool waiting = streaming && !reader.LineWaiting();
        if (output.size() >= (1u << 16) || waiting) {
            if (!WriteOut(out, output) || (waiting && !out.flush())) {
                writeFailed = true;
                return false;
            }
            output.clear();
        }
        words = wordsBefore + annotator.words();
        observer.Progress(Percent(bytesRead, size), words);
    }
    if (!cancelled) annotator.FinishInput(carry, output);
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
    std::atomic<bool> cancel{false};
    WorkerPool pool(settings.jobs, settings, cancel, cache.get());
    LineReader reader(in, settings.inFormat == TextFormat::Utf8);
    std::deque<std::unique_ptr<Chunk>> inFlight;
    // Written chunks, reused so that their buffers are not allocated anew.
    std::vector<std::unique_ptr<Chunk>> spare;
    CarriedWord carry;  // the true carried word at the start of the next chunk in order
    // The formats that take token values are written here, in order.
    const ValueOutput values(settings);
    std::string valueText;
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
                AnnotateChunk(chunk, carry, settings, cancel, cache.get(), nullptr,
                              values.readings.get());
            }
        }
        if (chunk.linesDone < chunk.lines.size()) cancelled = true;
        words += chunk.words;
        carry = chunk.carry;
        bytesRead += chunk.bytes;
        std::string_view text(chunk.output.data(), chunk.output.size());
        if (values.lines) {
            valueText.clear();
            for (std::size_t i = 0; i < chunk.linesDone && i < chunk.tokenLines.size(); ++i)
                values.lines->Line(chunk.tokenLines[i], valueText);
            text = valueText;
        }
        bool ok = WriteOut(out, text);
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
            while (chunk->bytes < target) {
                if (!reader.Next(raw, lineBytes)) {
                    inputEnded = true;
                    break;
                }
                chunk->bytes += lineBytes;
                chunk->lines.push_back(std::move(raw));
                chunk->lineBytes.push_back(lineBytes);
                raw.clear();
            }
            chunk->start = reader.Skipped() + bytesQueued;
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
        LineAnnotator annotator(settings, cache.get(), nullptr, values.lines.get(),
                                values.readings.get());
        annotator.FinishInput(carry, tail);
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

// Keeps every token of a text, each with its own copy of its readings.
class AllTokens : public TokenLines {
public:
    explicit AllTokens(std::vector<Token>& tokens) : tokens_(tokens) {}
    void Line(std::vector<Token>& tokens, std::string&) override {
        for (Token& token : tokens) {
            if (token.sharedReadings) {
                token.readings = token.sharedReadings->readings;
                token.sharedReadings = nullptr;
            }
            tokens_.push_back(std::move(token));
        }
        tokens.clear();
    }

private:
    std::vector<Token>& tokens_;
};

}  // namespace

std::vector<Token> AnnotateText(std::string_view text, const CorpusSettings& settings) {
    CorpusSettings run = settings;
    run.inFormat = TextFormat::Utf8;
    run.format = OutputFormat::Jsonl;  // any format that takes token values
    std::vector<Token> tokens;
    AllTokens all(tokens);
    ReadingValues readings(run);
    LineAnnotator annotator(run, nullptr, nullptr, &all, &readings);
    std::istringstream in{std::string(text)};
    LineReader reader(in, true);
    DecodedLine decoded;
    std::string raw, unused;
    CarriedWord carry;
    std::uint64_t bytesRead = 0, lineBytes = 0;
    while (reader.Next(raw, lineBytes)) {
        const std::uint64_t lineStart = reader.Skipped() + bytesRead;
        bytesRead += lineBytes;
        DecodeLine(TextFormat::Utf8, raw, decoded);
        annotator.Line(raw, decoded, lineStart, carry, unused);
    }
    annotator.FinishInput(carry, unused);
    return tokens;
}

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
        default:
            return "";
    }
}

bool AnnotateStream(std::istream& in, std::uint64_t size, std::ostream& out,
                    const CorpusSettings& settings, CorpusObserver& observer,
                    std::uint64_t& words, bool& writeFailed, bool streaming) {
    writeFailed = false;
    if (settings.jobs <= 1 || streaming)
        return AnnotateOneThread(in, size, out, settings, observer, words, writeFailed,
                                 streaming);
    return AnnotateThreads(in, size, out, settings, observer, words, writeFailed);
}

CorpusResult RunCorpus(const std::vector<CorpusInput>& inputs, const CorpusSettings& settings,
                       CorpusObserver& observer, std::ostream* streamOutput,
                       std::istream* standardInput) {
    namespace fs = std::filesystem;
    CorpusResult result;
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
        // Standard input is annotated line by line as it comes.
        bool complete = AnnotateStream(in, size, *out, settings, observer, result.words,
                                       writeFailed, input.standardInput);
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
