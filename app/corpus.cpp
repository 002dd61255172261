#include "app/corpus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "disambiguation/model_file.h"
#include "formats/format_writer.h"
#include "formats/proper_nouns.h"
#include "formats/token_readings.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/safe_file.h"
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

bool IsLatinLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// Takes the next token off the front of `rest` (blanks around it are dropped):
// a dash typed as two or more hyphens; a run of Latin letters and digits with
// hyphens inside it (Wi-Fi, 3D, COVID-19) that holds a Latin letter; a run of
// word characters that ends before two hyphens in a row (блудница--); or one
// other character.
std::string_view TakeToken(std::string_view& rest) {
    std::size_t blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    rest.remove_prefix(blanks);
    const auto at = [&](std::size_t i) {
        return i < rest.size() ? static_cast<unsigned char>(rest[i]) : 0;
    };
    std::size_t length = 0;
    std::size_t digits = 0;
    while (IsDigit(at(digits))) ++digits;
    if (at(0) == '-' && at(1) == '-') {
        while (at(length) == '-') ++length;
    } else if (IsLatinLetter(at(digits))) {
        const auto latin = [&](unsigned char c) { return IsLatinLetter(c) || IsDigit(c); };
        while (latin(at(length)) || (at(length) == '-' && latin(at(length + 1)))) ++length;
    } else {
        while (length < rest.size() && IsCorpusWordChar(at(length)) &&
               !(at(length) == '-' && at(length + 1) == '-' && length > 0))
            ++length;
    }
    if (length == 0 && !rest.empty()) length = 1;
    std::string_view token = rest.substr(0, length);
    rest.remove_prefix(length);
    blanks = 0;
    while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
    rest.remove_prefix(blanks);
    return token;
}

// The first part of a word broken by a hyphen at the end of a line, without
// its hyphen, with the in-word marks written inside it, and where it stands
// in the input (its hyphen included).
struct CarriedWord {
    std::string text;               // code page 1251
    std::vector<InWordMark> marks;  // positions within `text`
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    bool empty() const { return text.empty(); }
    void clear() {
        text.clear();
        marks.clear();
    }
};

// Where a piece of input handed to the annotator stands in its line. A line
// longer than the run's pieceBytes comes in pieces; any other line is one
// piece that starts and ends it.
struct LinePlace {
    bool starts = true;  // the piece begins its line
    bool ends = true;    // the piece ends its line (at its line break or the input's end)
};

// The longest word (in bytes) that parts broken by hyphens at line ends are
// joined into: longer than any word the dictionary or the rules know, and
// short enough that a chain of lines ending in hyphens takes linear time.
// Past it the part carried is written alone, with its hyphen.
constexpr std::size_t kMaxJoinedBytes = 256;

// Whether a line (or piece, by `place`) of text `text` ends the unit whose
// words are weighed together in context: a sentence, kMaxLinesPerSentence
// lines, or a piece of a long line. `unitLines` counts the unit's lines so
// far and is reset at its end.
bool EndsUnit(std::string_view text, LinePlace place, std::size_t& unitLines) {
    if (!place.ends || ++unitLines >= kMaxLinesPerSentence || EndsSentence(text)) {
        unitLines = 0;
        return true;
    }
    return false;
}

// A word token as written (code page 1251): `marks` (positions within the
// token; one after `joint` moves `shift` places on) put back as placeholders
// in `withMarks`, their characters in order in `written`.
void WithMarks(const std::string& token, const std::vector<InWordMark>& marks, std::size_t joint,
               std::size_t shift, std::string& withMarks, std::vector<std::string>& written) {
    withMarks.clear();
    written.clear();
    std::size_t from = 0;
    for (const InWordMark& mark : marks) {
        const std::size_t at = mark.at + (mark.at > joint ? shift : 0);
        if (at > token.size()) break;
        withMarks.append(token, from, at - from);
        withMarks.push_back(static_cast<char>(kOpaqueByte));
        written.push_back(mark.utf8);
        from = at;
    }
    withMarks.append(token, from, std::string::npos);
}

// UTF-8 of code-page-1251 text whose placeholders take `pieces` in order.
std::string Utf8WithPieces(std::string_view text, const std::vector<std::string>& pieces) {
    if (pieces.empty()) return Cp1251ToUtf8(text);
    std::string out;
    std::size_t next = 0, from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) != kOpaqueByte || next >= pieces.size()) continue;
        out += Cp1251ToUtf8(text.substr(from, i - from));
        out += pieces[next++];
        from = i + 1;
    }
    out += Cp1251ToUtf8(text.substr(from));
    return out;
}

// Whether a piece of a long line may end after `byte`: a blank or an ASCII
// punctuation mark, after which a token always ends and the next character
// is decoded and taken alike whether or not the line is cut there (the same
// byte in every input encoding).
bool EndsPieceAfter(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    return c < 0x80 && c != '\n' && c != '\r' && c != '-' && !IsDigit(c) && !IsLatinLetter(c);
}

// Splits a stream into lines at LF, CR LF or a lone CR, and a line longer
// than `pieceBytes` into pieces (see CorpusSettings::pieceBytes); counts the
// bytes read. A streaming reader takes what the stream has at hand instead
// of waiting for a whole buffer, so that a line is seen as soon as it arrives.
class LineReader {
public:
    // `utf8` input: a byte-order mark at its start is skipped, and a piece
    // cut inside a long word still ends at a character's end.
    LineReader(std::istream& in, bool utf8, std::size_t pieceBytes, bool streaming = false)
        : in_(in),
          skipBom_(utf8),
          utf8_(utf8),
          streaming_(streaming),
          pieceBytes_(std::max<std::size_t>(pieceBytes, 1)) {}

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

    // What the first bytes of the input look like (read now when nothing is yet).
    LikelyEncoding Likely() {
        if (!guessed_) Fill();
        return likely_;
    }

    // The next line, or piece of a long line, without its line break, and
    // where it stands in its line; `bytes` counts what it took of the input,
    // a line break included. False at the end of the input.
    bool Next(std::string& line, std::uint64_t& bytes, LinePlace& place) {
        line.clear();
        bytes = 0;
        place.starts = lineEnded_;
        place.ends = true;
        lineEnded_ = true;
        bool any = false;
        while (true) {
            if (pos_ == size_ && !Fill()) return any;
            any = true;
            const char* start = buffer_.data() + pos_;
            const char* end = buffer_.data() + size_;
            // Up to the limit only a line break ends the piece.
            const std::size_t room = line.size() < pieceBytes_ ? pieceBytes_ - line.size() : 0;
            const char* plain = room < static_cast<std::size_t>(end - start) ? start + room : end;
            const char* p = start;
            while (p < plain && *p != '\n' && *p != '\r') ++p;
            bool cut = false;
            if (p == plain) {
                // Past it the piece also ends after a blank or punctuation
                // mark, or inside a word longer than the limit at twice it;
                // a line break right after such a byte still ends the line.
                for (; p < end && *p != '\n' && *p != '\r'; ++p) {
                    const char before = p > start ? p[-1] : line.back();
                    const std::size_t length = line.size() + static_cast<std::size_t>(p - start);
                    if (EndsPieceAfter(before) ||
                        (length >= 2 * pieceBytes_ && StartsCharacter(*p))) {
                        cut = true;
                        break;
                    }
                }
            }
            line.append(start, p);
            bytes += static_cast<std::uint64_t>(p - start);
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            if (cut) {
                place.ends = false;
                lineEnded_ = false;
                return true;
            }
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
    // Whether `byte` begins a character (in UTF-8: is no continuation byte).
    bool StartsCharacter(char byte) const {
        return !utf8_ || (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }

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
        if (!guessed_) {
            guessed_ = true;
            likely_ = GuessEncoding(std::string_view(buffer_.data(), size_), in_.eof());
        }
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
    bool utf8_;
    bool streaming_;
    std::size_t pieceBytes_;
    bool lineEnded_ = true;  // the last piece read ended its line
    bool guessed_ = false;
    LikelyEncoding likely_ = LikelyEncoding::Unknown;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    std::uint64_t skipped_ = 0;
};

// The word cache of a stream (shared by its threads), or none when the
// settings ask for none or the format takes readings as values (which
// ReadingValues remembers instead).
std::unique_ptr<DescribeCache> MakeCache(const CorpusSettings& settings) {
    if (!settings.cacheWords || settings.format != OutputFormat::Text) return nullptr;
    return std::make_unique<DescribeCache>(settings.lemmaIsParticiple, settings.style,
                                           settings.cacheBytes, settings.guess, settings.analogy);
}

// The ranker of a thread when the settings ask for readings in context.
std::unique_ptr<LineRanker> MakeRanker(const CorpusSettings& settings) {
    if (!settings.rank.Any() || !settings.model) return nullptr;
    return std::make_unique<LineRanker>(settings.model, settings.rank, settings.lemmaIsParticiple,
                                        settings.style, settings.guess,
                                        LineRanker::kDefaultSlots, settings.analogy);
}

// Where the tokens of each input line go in a run whose format takes tokens
// as values (every format but the text format, whose lines the annotator
// writes itself).
class TokenLines {
public:
    virtual ~TokenLines() = default;
    // The tokens of one input line, or of a piece of a long one that is its
    // line's last when `lineEnds` (they may be moved from); output goes to `out`.
    virtual void Line(std::vector<Token>& tokens, bool lineEnds, std::string& out) = 0;
    // Characters written as "?" so far: the output's code page has no form for them.
    virtual std::uint64_t unmappable() const { return 0; }
};

// Writes token lines in the run's format and output encoding.
class FormatLines : public TokenLines {
public:
    explicit FormatLines(const CorpusSettings& settings)
        : settings_(settings),
          writer_(MakeFormatWriter(settings.format, {settings.crlf, settings.lemmaPerLine})) {}

    void Line(std::vector<Token>& tokens, bool lineEnds, std::string& out) override {
        if (settings_.outFormat == TextFormat::Utf8) {
            writer_->WriteLinePart(tokens, lineEnds, out);
            return;
        }
        // The formats write UTF-8; a code page is made from it, in-word
        // marks included (as placeholders, like every character without a
        // 1251 form), and what it cannot hold is counted.
        utf8_.clear();
        writer_->WriteLinePart(tokens, lineEnds, utf8_);
        DecodeLine(TextFormat::Utf8, utf8_, decoded_);
        text_.clear();
        pieces_.clear();
        std::size_t mark = 0, opaque = 0;
        for (std::size_t i = 0; i <= decoded_.text.size(); ++i) {
            for (; mark < decoded_.marks.size() && decoded_.marks[mark].at <= i; ++mark) {
                text_.push_back(static_cast<char>(kOpaqueByte));
                pieces_.push_back(decoded_.marks[mark].utf8);
            }
            if (i == decoded_.text.size()) break;
            const char c = decoded_.text[i];
            text_.push_back(c);
            if (static_cast<unsigned char>(c) == kOpaqueByte && opaque < decoded_.opaque.size())
                pieces_.push_back(decoded_.opaque[opaque++]);
        }
        std::size_t opaqueNext = 0;
        unmappable_ += EncodeText(settings_.outFormat, text_, pieces_, opaqueNext, out);
    }

    std::uint64_t unmappable() const override { return unmappable_; }

private:
    const CorpusSettings& settings_;
    std::unique_ptr<FormatWriter> writer_;
    std::string utf8_;
    DecodedLine decoded_;
    std::string text_;                 // decoded_ with its marks as placeholders
    std::vector<std::string> pieces_;  // what the placeholders of text_ stand for
    std::uint64_t unmappable_ = 0;
};

// Readings that ReadingValues hands out; the lines of a chunk hold them (see
// ChunkLines) until they are written, whatever the memory drops meanwhile.
struct HeldReadings : SharedReadings, std::enable_shared_from_this<HeldReadings> {};

// A thread's memory of the readings of the words it met, for the formats
// that take readings as values. Two generations of about kWords words each
// (fewer for each of many threads, see ForThreads):
// when the newer is full it becomes the older and the older is dropped, and
// a word found in the older moves to the newer, so frequent words stay and
// memory stays bounded. A generation turns over only between lines, so the
// readings handed out for a line stay where they are until the line is
// written. In front, one slot per hash value for the words met last, which
// holds the word itself and what a run counts of it, so that a word found
// there costs one look into memory.
class ReadingValues {
public:
    static constexpr std::size_t kWords = 1u << 15;
    static constexpr std::size_t kSlots = 1u << 14;

    // Generations of `words` words.
    explicit ReadingValues(const CorpusSettings& settings, std::size_t words = kWords)
        : options_{settings.lemmaIsParticiple, settings.style, settings.guess, settings.analogy},
          words_(words),
          slots_(kSlots) {}

    // The generation size of each of `threads` threads, so that together
    // they remember about as many words as one thread of kWords, whatever
    // their number.
    static std::size_t ForThreads(unsigned threads) {
        return std::max<std::size_t>(kWords / std::max(threads, 1u), kWords / 16);
    }

    // A word's readings and what a run counts of them.
    struct Found {
        const HeldReadings* readings = nullptr;  // never null
        bool described = false;  // it has readings
        bool guessed = false;    // its first reading was guessed by analogy
    };

    // The readings of a word token as written (code page 1251); they stay
    // until the end of the line after next.
    Found Of(const std::string& token) {
        key_ = token;
        LowerRussian(key_);
        const std::size_t hash = std::hash<std::string>()(key_);
        Slot& slot = slots_[hash & (kSlots - 1)];
        if (slot.readings && slot.hash == hash && slot.length == key_.size() &&
            std::string_view(slot.word, slot.length) == key_)
            return {slot.readings, slot.described, slot.guessed};
        auto found = current_.find(key_);
        if (found == current_.end()) {
            std::shared_ptr<HeldReadings> readings;
            auto old = previous_.find(key_);
            if (old != previous_.end()) {
                readings = std::move(old->second);
            } else {
                readings = std::make_shared<HeldReadings>();
                TokenReadingsOf(token, options_, readings->readings);
            }
            found = current_.emplace(key_, std::move(readings)).first;
        }
        const HeldReadings& readings = *found->second;
        const Found result{&readings, !readings.readings.empty(),
                           !readings.readings.empty() &&
                               readings.readings.front().source == ReadingSource::Guess};
        if (key_.size() <= Slot::kWordBytes) {
            slot.hash = hash;
            slot.readings = result.readings;
            slot.described = result.described;
            slot.guessed = result.guessed;
            slot.length = static_cast<std::uint8_t>(key_.size());
            std::copy(key_.begin(), key_.end(), slot.word);
        }
        return result;
    }

    // The end of a line: the time to turn a full generation over.
    void LineDone() {
        if (current_.size() < words_) return;
        previous_ = std::move(current_);
        current_.clear();
        for (Slot& slot : slots_) slot.readings = nullptr;
    }

private:
    using Words = std::unordered_map<std::string, std::shared_ptr<HeldReadings>>;
    // A word of the newer generation (one cache line); a longer word has none.
    struct Slot {
        static constexpr std::size_t kWordBytes = 46;
        std::size_t hash = 0;
        const HeldReadings* readings = nullptr;
        bool described = false;
        bool guessed = false;
        std::uint8_t length = 0;
        char word[kWordBytes];
    };
    WordOptions options_;
    std::size_t words_;
    std::string key_;
    Words current_;
    Words previous_;
    std::vector<Slot> slots_;
};

// What a stream whose format takes token values writes with: the format's
// writer and the thread's memory of reading values; both null for the text
// format.
struct ValueOutput {
    // The memory of reading values remembers generations of `words` words.
    explicit ValueOutput(const CorpusSettings& settings,
                         std::size_t words = ReadingValues::kWords) {
        if (settings.format == OutputFormat::Text) return;
        lines = std::make_unique<FormatLines>(settings);
        readings = std::make_unique<ReadingValues>(settings, words);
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
    // when the format takes token values. With a `ranker`, the words show
    // their readings in context, and the output of the lines of a sentence
    // is made together at its end (see Flush).
    LineAnnotator(const CorpusSettings& settings, DescribeCache* cache,
                  LocalDescribeCache* local = nullptr, TokenLines* values = nullptr,
                  ReadingValues* readingValues = nullptr, LineRanker* ranker = nullptr)
        : settings_(settings),
          cache_(cache),
          local_(local),
          values_(values),
          readingValues_(readingValues),
          ranker_(ranker) {}

    // Annotates one line, or piece of a line as `place` says, `raw` as read
    // and `line` decoded, that starts at byte `lineStart` of the input,
    // appending its output to `out`. `carry` holds the first part of a word
    // broken at the end of an earlier line.
    void Line(std::string_view raw, const DecodedLine& line, std::uint64_t lineStart,
              LinePlace place, CarriedWord& carry, std::string& out) {
        // The first piece given counts as a line of its own even when it
        // continues one, so that lines are numbered from the first.
        if (place.starts || lines_ == 0) ++lines_;
        std::string_view rest = line.text;
        std::size_t opaqueNext = 0;
        std::size_t markNext = 0;
        bool atLineStart = place.starts;
        if (values_) {
            Offsets(line, lineStart);
            raw_ = raw;
            lineStart_ = lineStart;
        }

        // Paragraph mark: due when the line starts with enough blanks.
        bool paragraphPending = false;
        if (settings_.paragraphMarks && place.starts) {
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
            // The in-word marks (stress accents, soft hyphens) written inside
            // the token: analysis reads the token without them, its line
            // shows it as written.
            std::vector<InWordMark> marks;
            while (markNext < line.marks.size() && line.marks[markNext].at <= at + piece.size()) {
                if (line.marks[markNext].at > at) {
                    marks.push_back(line.marks[markNext]);
                    marks.back().at -= at;
                }
                ++markNext;
            }
            std::uint64_t begin = Offset(at);
            const std::uint64_t end = Offset(at + piece.size());
            bool asWritten = true;  // the token's text is the input's between begin and end

            // Page numbers: the only token of the line, all digits.
            if (atLineStart && rest.empty() && place.ends && IsAllDigits(token) &&
                settings_.ignorePageNumbers) {
                paragraphPending = false;
                continue;
            }

            // A word broken at the end of an earlier line joins the first
            // token only when that token is a word and the two together are
            // no longer than kMaxJoinedBytes; otherwise it is written alone,
            // with its hyphen.
            if (atLineStart && !carry.empty()) {
                if (!token.empty() && IsRussianLetter(static_cast<unsigned char>(token[0])) &&
                    carry.text.size() + token.size() <= kMaxJoinedBytes) {
                    token = carry.text + token;
                    for (InWordMark& mark : marks) mark.at += carry.text.size();
                    marks.insert(marks.begin(), carry.marks.begin(), carry.marks.end());
                    begin = carry.begin;
                    asWritten = false;
                } else {
                    WriteCarried(carry, out);
                }
            }

            if (paragraphPending) {
                if (values_) Value(TokenKind::Paragraph, std::string(), lineStart, lineStart);
                else Output("PRG PRG []", {}, out);
                paragraphPending = false;
            }
            if (token.empty()) continue;

            if (IsPunctuationToken(token)) {
                std::vector<std::string> three;
                if (static_cast<unsigned char>(token[0]) == kOpaqueByte &&
                    opaqueNext < line.opaque.size())
                    three.assign(3, line.opaque[opaqueNext++]);
                if (ranker_) ranker_->AddToken(ContextKind::Punctuation, token);
                if (values_)
                    Value(TokenKind::Punctuation, three.empty() ? Cp1251ToUtf8(token) : three[0],
                          begin, end);
                else
                    Output(token + " " + token + " [" + token + "]", std::move(three), out);
                continue;
            }

            // A word broken at the end of this line waits for the next line.
            if (rest.empty() && place.ends && token.back() == '-') {
                token.pop_back();
                carry.text = token;
                carry.marks = std::move(marks);
                carry.begin = begin;
                carry.end = end;
                continue;
            }

            Word(token, begin, end, asWritten, atLineStart, carry, out, marks);
        }
        if (values_) {
            if (ranker_) KeepTokens(place.ends);
            else Hand(tokens_, lines_, place.ends, out);
        }
        // Words are weighed a sentence at a time: the lines of a sentence
        // wrapped over several input lines wait for its end.
        if (ranker_ && EndsUnit(line.text, place, unitLines_)) Flush(out);
    }

    // Writes a word still carried at the end of the input, with its hyphen,
    // and every line still waiting.
    void FinishInput(CarriedWord& carry, std::string& out) {
        WriteCarried(carry, out);
        if (values_ && !tokens_.empty()) {
            if (ranker_) KeepTokens(true);
            else Hand(tokens_, lines_, true, out);
        }
        Flush(out);
    }

    // Writes every line still waiting for the end of its sentence.
    void Flush(std::string& out) {
        WritePending(out);
        unitLines_ = 0;
    }

    std::uint64_t words() const { return words_; }
    // Of them, the words whose readings the guesser by analogy made.
    std::uint64_t guessed() const { return guessed_; }
    // Characters written as "?" so far: the output's code page has no form for them.
    std::uint64_t unmappable() const { return unmappable_; }
    // The input line (from 1, as this annotator counts the lines it was
    // given) whose output held the first of them; 0 when none.
    std::uint64_t firstUnmappableLine() const { return firstUnmappableLine_; }

private:
    // Counts a word whose first reading (`reading`, a WordReading or a
    // TokenReading; null when none) the guesser by analogy made.
    template <typename Reading>
    void CountGuess(const Reading* reading) {
        guessed_ += reading != nullptr && reading->source == ReadingSource::Guess;
    }

    // Writes a carried word alone, with its hyphen.
    void WriteCarried(CarriedWord& carry, std::string& out) {
        if (carry.empty()) return;
        CarriedWord word = std::move(carry);
        carry.clear();
        bool atLineStart = false;
        CarriedWord none;
        Word(word.text + "-", word.begin, word.end, false, atLineStart, none, out, word.marks);
    }

    // Analyses a word token and writes its line (readings, number, or
    // unrecognised) or its value. `marks` (positions within the token) are
    // written back into the token as written.
    void Word(std::string token, std::uint64_t begin, std::uint64_t end, bool asWritten,
              bool& atLineStart, CarriedWord& carry, std::string& out,
              const std::vector<InWordMark>& marks) {
        // The token as written: the marks as placeholders, their characters in order.
        std::vector<std::string> written;
        std::string withMarks;
        WithMarks(token, marks, 0, 0, withMarks, written);
        while (true) {
            const std::string& source = written.empty() ? token : withMarks;
            ++words_;
            std::size_t rankedWord = LineRanker::kNoWord;
            if (ranker_) {
                rankedWord = ranker_->AddWord(token, source);
                if (rankedWord != LineRanker::kNoWord && !values_) {
                    pending_.push_back({std::string(), std::move(written), rankedWord, lines_});
                    atLineStart = false;
                    carry.clear();
                    return;
                }
            }
            std::string line;
            bool described = false;
            const SharedReadings* readings = nullptr;
            if (values_) {
                const ReadingValues::Found found = readingValues_->Of(token);
                readings = found.readings;
                described = found.described;
                guessed_ += found.guessed;
            } else {
                std::string word = token;
                LowerRussian(word);
                LongAnsiToAsc(word);
                // A ranked word without readings is worded here.
                bool guessed = false;
                described = !ranker_ && (local_ ? local_->Describe(word, source, resultText_, &guessed)
                            : cache_ ? cache_->Describe(word, source, resultText_, &guessed)
                                     : DescribeWord(word, source, readings_, resultText_,
                                                    settings_.lemmaIsParticiple, settings_.style,
                                                    settings_.guess, settings_.analogy, &guessed));
                guessed_ += described && guessed;
            }
            TokenKind kind = TokenKind::Word;
            if (described) {
                if (!values_) line = resultText_;
            } else if (IsAllDigits(token)) {
                kind = TokenKind::Number;
                if (!values_) {
                    line = token + " " + token + " ";
                    line += W("[число]");
                }
                if (ranker_ && rankedWord == LineRanker::kNoWord)
                    ranker_->AddToken(ContextKind::Number, token);
            } else if (atLineStart && !carry.empty() && token.size() >= carry.text.size()) {
                // The joined word is unknown: try it with its hyphen (the
                // marks written after the join move one place on).
                const std::size_t joint = carry.text.size();
                std::string rebuilt = carry.text + "-" + token.substr(joint);
                carry.clear();
                token = rebuilt;
                WithMarks(token, marks, joint, 1, withMarks, written);
                asWritten = false;
                --words_;
                continue;
            } else if (!values_) {
                std::string lower = token;
                LowerRussian(lower);
                line = source + " " + lower + " [??]";
            }
            if (!described && kind == TokenKind::Word) {
                if (ranker_ && rankedWord == LineRanker::kNoWord)
                    ranker_->AddToken(ContextKind::Unknown, token);
            }
            if (values_) {
                Value(kind, asWritten ? AsWritten(source, written, begin, end)
                                      : Utf8WithPieces(source, written),
                      begin, end);
                if (described) tokens_.back().sharedReadings = readings;
                if (described && rankedWord != LineRanker::kNoWord)
                    rankedWords_.push_back({tokens_.size() - 1, rankedWord});
            } else {
                Output(line, std::move(written), out);
            }
            atLineStart = false;
            carry.clear();
            return;
        }
    }

    // Writes a line now, or keeps it until its sentence ends when the words
    // are ranked in context. Its placeholders take `opaque` in order.
    void Output(const std::string& line, std::vector<std::string> opaque, std::string& out) {
        if (!ranker_) {
            Emit(line, opaque, lines_, out);
            return;
        }
        pending_.push_back({line, std::move(opaque), LineRanker::kNoWord, lines_});
    }

    // Ranks the words kept and writes every line kept, in order.
    void WritePending(std::string& out) {
        if (!ranker_ || (pending_.empty() && pendingTokens_.empty())) return;
        ranker_->Finish();
        for (const PendingLine& pending : pending_) {
            if (pending.word != LineRanker::kNoWord) guessed_ += ranker_->Guessed(pending.word);
            Emit(pending.word != LineRanker::kNoWord ? ranker_->WordLine(pending.word)
                                                     : pending.line,
                 pending.opaque, pending.inputLine, out);
        }
        pending_.clear();
        for (PendingTokens& pending : pendingTokens_) {
            for (const auto& [token, word] : pending.ranked) ChooseReadings(*ranker_, word, settings_.rank, pending.tokens[token]);
            Hand(pending.tokens, pending.inputLine, pending.lineEnds, out);
        }
        pendingTokens_.clear();
    }

    // Writes one output line of input line `inputLine`; its placeholders
    // take `opaque` in order.
    void Emit(const std::string& line, const std::vector<std::string>& opaque,
              std::uint64_t inputLine, std::string& out) {
        std::size_t opaqueNext = 0;
        const std::uint64_t unmappable =
            EncodeText(settings_.outFormat, line, opaque, opaqueNext, out);
        if (unmappable != 0 && firstUnmappableLine_ == 0) firstUnmappableLine_ = inputLine;
        unmappable_ += unmappable;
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

    // The UTF-8 text of a token that stands in the current line as written
    // (`source`, its placeholders standing for `pieces`): the input's own
    // bytes when it is UTF-8.
    std::string AsWritten(const std::string& source, const std::vector<std::string>& pieces,
                          std::uint64_t begin, std::uint64_t end) const {
        if (settings_.inFormat == TextFormat::Utf8 && begin >= lineStart_ &&
            end - lineStart_ <= raw_.size())
            return std::string(raw_.substr(begin - lineStart_, end - begin));
        return Utf8WithPieces(source, pieces);
    }

    // Hands the token values of input line `inputLine` on (`lineEnds`: the
    // last of the line's pieces).
    void Hand(std::vector<Token>& tokens, std::uint64_t inputLine, bool lineEnds,
              std::string& out) {
        const std::uint64_t before = values_->unmappable();
        if (settings_.analogy) ProposeProperNouns(tokens);
        values_->Line(tokens, lineEnds, out);
        const std::uint64_t unmappable = values_->unmappable() - before;
        if (unmappable != 0 && firstUnmappableLine_ == 0) firstUnmappableLine_ = inputLine;
        unmappable_ += unmappable;
        tokens.clear();
        readingValues_->LineDone();
    }

    // Keeps the current line's token values until their sentence is ranked;
    // each takes its own copy of its readings, which the thread's memory of
    // words may drop meanwhile.
    void KeepTokens(bool lineEnds) {
        for (Token& token : tokens_) {
            if (!token.sharedReadings) continue;
            token.readings = token.sharedReadings->readings;
            token.sharedReadings = nullptr;
        }
        pendingTokens_.push_back({std::move(tokens_), std::move(rankedWords_), lines_, lineEnds});
        tokens_.clear();
        rankedWords_.clear();
        readingValues_->LineDone();
    }

    // The input offset of every character of a decoded line (and of its end);
    // the in-word marks before a character count before it.
    void Offsets(const DecodedLine& line, std::uint64_t lineStart) {
        offsets_.resize(line.text.size() + 1);
        std::uint64_t at = lineStart;
        std::size_t opaque = 0, mark = 0;
        const auto marksUpTo = [&](std::size_t i) {
            for (; mark < line.marks.size() && line.marks[mark].at <= i; ++mark)
                at += settings_.inFormat == TextFormat::Utf8 ? line.marks[mark].utf8.size() : 1;
        };
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            marksUpTo(i);
            offsets_[i] = at;
            const auto byte = static_cast<unsigned char>(line.text[i]);
            if (settings_.inFormat != TextFormat::Utf8) at += 1;
            else if (byte == kOpaqueByte && opaque < line.opaque.size()) at += line.opaque[opaque++].size();
            else at += Utf8Bytes(byte);
        }
        marksUpTo(line.text.size());
        offsets_[line.text.size()] = at;
    }

    std::uint64_t Offset(std::size_t index) const {
        return values_ && index < offsets_.size() ? offsets_[index] : 0;
    }

    // A line kept until the end of its sentence: a word's (by its index
    // among the ranker's words) or one worded already; the characters of its
    // placeholders, and the input line it came from.
    struct PendingLine {
        std::string line;
        std::vector<std::string> opaque;
        std::size_t word = LineRanker::kNoWord;
        std::uint64_t inputLine = 0;
    };
    // The token values of an input line (or piece) kept until the end of its sentence,
    // with the ranker's index of each token that is a word with readings.
    struct PendingTokens {
        std::vector<Token> tokens;
        std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (token, word)
        std::uint64_t inputLine = 0;
        bool lineEnds = true;  // the tokens are the last of their input line
    };

    const CorpusSettings& settings_;
    DescribeCache* cache_;
    LocalDescribeCache* local_;
    TokenLines* values_;
    ReadingValues* readingValues_;
    LineRanker* ranker_;
    std::vector<PendingLine> pending_;
    std::vector<PendingTokens> pendingTokens_;
    std::vector<std::pair<std::size_t, std::size_t>> rankedWords_;  // of the current line
    std::size_t unitLines_ = 0;  // input lines of the sentence the pending lines belong to
    ReadingsList readings_;
    std::string resultText_;
    std::uint64_t words_ = 0;
    std::uint64_t guessed_ = 0;
    std::uint64_t lines_ = 0;  // input lines given to Line
    std::uint64_t unmappable_ = 0;
    std::uint64_t firstUnmappableLine_ = 0;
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

// A chunk of lines (or pieces of long lines) analysed on a worker thread,
// assuming no carried word at its start; redone in order when that
// assumption fails.
struct Chunk {
    // A chunk of about `inputBytes` of input.
    explicit Chunk(std::size_t inputBytes) {
        output.reserve(std::min(inputBytes, kChunkTextReadyInput) * kChunkTextPerInputByte);
    }

    std::vector<std::string> lines;  // raw bytes of each line or piece
    std::vector<std::uint64_t> lineBytes;  // input bytes of each, its line break included
    std::vector<LinePlace> places;   // where each stands in its line
    std::uint64_t bytes = 0;         // input bytes the lines took, line breaks included
    std::uint64_t start = 0;         // the input offset of the first line
    // Results.
    ChunkText output;
    std::vector<std::vector<Token>> tokenLines;  // each line's tokens, when the format takes values
    // The readings those tokens share, held until they are written.
    std::vector<std::shared_ptr<const HeldReadings>> held;
    CarriedWord carry;      // carried word at the end of the chunk
    std::size_t linesDone = 0;  // of `lines`
    std::uint64_t words = 0;
    std::uint64_t guessed = 0;            // of them, guessed by analogy
    std::uint64_t unmappable = 0;         // characters written as "?"
    // Of the chunk's lines, from 1 (the first counting as one even when it
    // continues a line); 0 when none.
    std::size_t firstUnmappableLine = 0;
    bool done = false;

    // The input lines that `lines` ended among the first `count`.
    std::uint64_t LinesEnded(std::size_t count) const {
        std::uint64_t ended = 0;
        for (std::size_t i = 0; i < count && i < places.size(); ++i) ended += places[i].ends;
        return ended;
    }

    // Empties the chunk for new lines; its buffers keep their memory.
    void Reuse() {
        lines.clear();
        lineBytes.clear();
        places.clear();
        bytes = 0;
        start = 0;
        output.clear();
        tokenLines.clear();
        held.clear();
        carry.clear();
        linesDone = 0;
        words = 0;
        guessed = 0;
        unmappable = 0;
        firstUnmappableLine = 0;
        done = false;
    }
};

// Keeps each line's token values in a chunk, to be written in order.
class ChunkLines : public TokenLines {
public:
    ChunkLines(std::vector<std::vector<Token>>& lines,
               std::vector<std::shared_ptr<const HeldReadings>>& held)
        : lines_(lines), held_(held) {}
    void Line(std::vector<Token>& tokens, bool, std::string&) override {
        // The tokens are written later, when the thread's memory of words
        // may have dropped their readings: the chunk holds them till then.
        // (Every shared reading of a run is one ReadingValues handed out.)
        for (const Token& token : tokens) {
            if (!token.sharedReadings) continue;
            const auto* readings = static_cast<const HeldReadings*>(token.sharedReadings);
            if (held_.empty() || held_.back().get() != readings)
                held_.push_back(readings->shared_from_this());
        }
        lines_.push_back(std::move(tokens));
        tokens.clear();
    }

private:
    std::vector<std::vector<Token>>& lines_;
    std::vector<std::shared_ptr<const HeldReadings>>& held_;
};

// Runs one chunk on the calling thread; `local` (may be null) is this
// thread's own memory in front of `cache`; `readingValues` is this thread's
// memory of reading values (needed when the format takes values), `ranker`
// (may be null) its ranker.
void AnnotateChunk(Chunk& chunk, const CarriedWord& carryIn, const CorpusSettings& settings,
                   const std::atomic<bool>& cancel, DescribeCache* cache,
                   LocalDescribeCache* local, ReadingValues* readingValues, LineRanker* ranker) {
    ChunkLines collect(chunk.tokenLines, chunk.held);
    const bool values = settings.format != OutputFormat::Text;
    LineAnnotator annotator(settings, cache, local, values ? &collect : nullptr, readingValues,
                            ranker);
    DecodedLine decoded;
    std::string lineOutput;  // the lines of one input line, then moved to the chunk's text
    chunk.output.clear();
    chunk.tokenLines.clear();
    chunk.held.clear();
    chunk.carry = carryIn;
    chunk.linesDone = 0;
    chunk.firstUnmappableLine = 0;
    std::uint64_t lineStart = chunk.start;
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        if (cancel.load(std::memory_order_relaxed)) break;
        DecodeLine(settings.inFormat, chunk.lines[i], decoded);
        lineOutput.clear();
        annotator.Line(chunk.lines[i], decoded, lineStart, chunk.places[i], chunk.carry,
                       lineOutput);
        lineStart += chunk.lineBytes[i];
        chunk.output.insert(chunk.output.end(), lineOutput.begin(), lineOutput.end());
        ++chunk.linesDone;
    }
    // A chunk ends where a sentence ends (see AnnotateThreads), or where the run stopped.
    lineOutput.clear();
    annotator.Flush(lineOutput);
    chunk.output.insert(chunk.output.end(), lineOutput.begin(), lineOutput.end());
    chunk.words = annotator.words();
    chunk.guessed = annotator.guessed();
    chunk.unmappable = annotator.unmappable();
    chunk.firstUnmappableLine = annotator.firstUnmappableLine();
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
            readingValues = std::make_unique<ReadingValues>(
                settings_, ReadingValues::ForThreads(settings_.jobs));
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
            AnnotateChunk(*chunk, CarriedWord(), settings_, cancel_, cache_, local.get(),
                          readingValues.get(), ranker.get());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                chunk->done = true;
            }
            done_.notify_all();
        }
        local.reset();
        readingValues.reset();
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

// Notes the characters written as "?" up to input line `line` (from 1).
void NoteUnmappable(std::uint64_t unmappable, std::uint64_t line, StreamReport& report) {
    if (report.firstUnmappableLine == 0 && unmappable > report.unmappable)
        report.firstUnmappableLine = line;
    report.unmappable = unmappable;
}

// Reads the first bytes of the input and tells the observer when they look
// like another encoding than the one the settings read.
void GuessInputEncoding(LineReader& reader, const CorpusSettings& settings,
                        CorpusObserver& observer, StreamReport& report) {
    report.likely = reader.Likely();
    if (ReadsWrongly(report.likely, settings.inFormat)) observer.EncodingSuspected(report.likely);
}

bool AnnotateOneThread(std::istream& in, std::uint64_t size, std::ostream& out,
                       const CorpusSettings& settings, CorpusObserver& observer,
                       StreamReport& report, bool streaming) {
    LineReader reader(in, settings.inFormat == TextFormat::Utf8, settings.pieceBytes, streaming);
    GuessInputEncoding(reader, settings, observer, report);
    const auto cache = MakeCache(settings);
    const ValueOutput values(settings);
    const auto ranker = MakeRanker(settings);
    LineAnnotator annotator(settings, cache.get(), nullptr, values.lines.get(),
                            values.readings.get(), ranker.get());
    DecodedLine decoded;
    std::string raw, output;
    CarriedWord carry;
    LinePlace place;
    std::uint64_t bytesRead = 0, lineBytes = 0;
    const std::uint64_t wordsBefore = report.words;
    const std::uint64_t guessedBefore = report.guessed;
    bool cancelled = false;
    while (true) {
        if (observer.CancelRequested()) {
            cancelled = true;
            break;
        }
        if (!reader.Next(raw, lineBytes, place)) {
            // A stop asked for while waiting for input breaks the wait off.
            cancelled = observer.CancelRequested();
            break;
        }
        const std::uint64_t lineStart = reader.Skipped() + bytesRead;
        bytesRead += lineBytes;
        DecodeLine(settings.inFormat, raw, decoded);
        annotator.Line(raw, decoded, lineStart, place, carry, output);
        report.lines += place.ends;
        // A stream's results go out before the run waits for more input,
        // the lines of a sentence not yet ended included.
        const bool waiting = streaming && !reader.LineWaiting();
        if (waiting && ranker) annotator.Flush(output);
        report.unmappable = annotator.unmappable();
        report.firstUnmappableLine = annotator.firstUnmappableLine();
        if (output.size() >= (1u << 16) || waiting) {
            if (!WriteOut(out, output) || (waiting && !out.flush())) {
                report.writeFailed = true;
                return false;
            }
            output.clear();
        }
        report.words = wordsBefore + annotator.words();
        report.guessed = guessedBefore + annotator.guessed();
        observer.Progress(Percent(bytesRead, size), report.words);
    }
    if (cancelled) annotator.Flush(output);
    else annotator.FinishInput(carry, output);
    report.unmappable = annotator.unmappable();
    report.firstUnmappableLine = annotator.firstUnmappableLine();
    report.words = wordsBefore + annotator.words();
    report.guessed = guessedBefore + annotator.guessed();
    if (!WriteOut(out, output) || !out.flush()) {
        report.writeFailed = true;
        return false;
    }
    return !cancelled;
}

bool AnnotateThreads(std::istream& in, std::uint64_t size, std::ostream& out,
                     const CorpusSettings& settings, CorpusObserver& observer,
                     StreamReport& report) {
    const std::size_t inFlightLimit = 2 * settings.jobs + 2;
    // The input of a chunk, so that the chunks in flight hold at most
    // kInFlightBytes together (give or take a line or piece each), a
    // quarter of it in the formats whose tokens carry their readings until
    // they are written.
    const std::uint64_t inFlightBytes =
        settings.format == OutputFormat::Text ? kInFlightBytes : kInFlightBytes / 4;
    const std::uint64_t chunkTarget = std::max<std::uint64_t>(
        std::min<std::uint64_t>(settings.chunkBytes, inFlightBytes / inFlightLimit), 1);
    LineReader reader(in, settings.inFormat == TextFormat::Utf8, settings.pieceBytes);
    GuessInputEncoding(reader, settings, observer, report);
    const auto cache = MakeCache(settings);  // shared by the workers and this thread
    const auto ranker = MakeRanker(settings);  // this thread's, for the chunks it redoes
    std::atomic<bool> cancel{false};
    WorkerPool pool(settings.jobs, settings, cancel, cache.get());
    std::deque<std::unique_ptr<Chunk>> inFlight;
    // Written chunks, reused so that their buffers are not allocated anew.
    std::vector<std::unique_ptr<Chunk>> spare;
    CarriedWord carry;  // the true carried word at the start of the next chunk in order
    // The formats that take token values are written here, in order (and
    // the chunks redone here take their readings from here).
    const ValueOutput values(settings, ReadingValues::ForThreads(settings.jobs));
    std::string valueText;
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
                chunk.guessed = 0;
                chunk.unmappable = 0;
                chunk.firstUnmappableLine = 0;
                chunk.carry = carry;
            } else {
                // The chunk starts with a carried word: redo it in order.
                AnnotateChunk(chunk, carry, settings, cancel, cache.get(), nullptr,
                              values.readings.get(), ranker.get());
            }
        }
        if (chunk.linesDone < chunk.lines.size()) cancelled = true;
        report.words += chunk.words;
        report.guessed += chunk.guessed;
        const std::uint64_t linesBefore = report.lines;  // input lines written whole before it
        if (chunk.firstUnmappableLine != 0 && report.firstUnmappableLine == 0)
            report.firstUnmappableLine = linesBefore + chunk.firstUnmappableLine;
        report.unmappable += chunk.unmappable;
        report.lines += chunk.LinesEnded(chunk.linesDone);
        carry = chunk.carry;
        bytesRead += chunk.bytes;
        std::string_view text(chunk.output.data(), chunk.output.size());
        if (values.lines) {
            // The lines are written here, and what their code page cannot
            // hold counted here.
            valueText.clear();
            std::uint64_t line = linesBefore;  // the input line of the piece written
            for (std::size_t i = 0; i < chunk.linesDone && i < chunk.tokenLines.size(); ++i) {
                if (i == 0 || chunk.places[i].starts) ++line;
                const std::uint64_t before = values.lines->unmappable();
                values.lines->Line(chunk.tokenLines[i], chunk.places[i].ends, valueText);
                if (values.lines->unmappable() == before) continue;
                if (report.firstUnmappableLine == 0) report.firstUnmappableLine = line;
                report.unmappable += values.lines->unmappable() - before;
            }
            text = valueText;
        }
        bool ok = WriteOut(out, text);
        spare.push_back(std::move(inFlight.front()));
        inFlight.pop_front();
        observer.Progress(Percent(bytesRead, size), report.words);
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
                chunk = std::make_unique<Chunk>(chunkTarget);
            } else {
                chunk = std::move(spare.back());
                spare.pop_back();
                chunk->Reuse();
            }
            // Near the end of an input of known size, smaller chunks, so that
            // the workers finish together instead of one waiting for the
            // other's last chunk.
            std::uint64_t target = chunkTarget;
            if (size > bytesQueued && (size - bytesQueued) / (2 * settings.jobs) < target)
                target = std::max<std::uint64_t>(target / 8, 1);
            std::string raw;
            std::uint64_t lineBytes = 0;
            LinePlace place;
            // With readings weighed in context, a chunk ends where a
            // sentence ends, as the one-thread run cuts its sentences.
            std::size_t unitLines = 0;
            bool sentenceEnded = true;
            while (chunk->bytes < target || !sentenceEnded) {
                if (!reader.Next(raw, lineBytes, place)) {
                    inputEnded = true;
                    // A stop asked for while waiting for input breaks the wait off.
                    if (observer.CancelRequested()) {
                        cancel = true;
                        cancelled = true;
                    }
                    break;
                }
                chunk->bytes += lineBytes;
                if (ranker) {
                    DecodeLine(settings.inFormat, raw, decoded);
                    sentenceEnded = EndsUnit(decoded.text, place, unitLines);
                }
                chunk->lines.push_back(std::move(raw));
                chunk->lineBytes.push_back(lineBytes);
                chunk->places.push_back(place);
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
            report.writeFailed = true;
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
                                values.readings.get(), ranker.get());
        annotator.FinishInput(carry, tail);
        report.words += annotator.words();
        report.guessed += annotator.guessed();
        NoteUnmappable(report.unmappable + annotator.unmappable(), report.lines, report);
    }
    if (!WriteOut(out, tail) || !out.flush()) {
        report.writeFailed = true;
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

namespace fs = std::filesystem;

// The outputs of a run into individual files, one pair per input: c_NAME,
// and c_NAME.partial for a run that stops early. A name that is an input of
// the run, or an output of an earlier input, is not given: without c_NAME
// the input is skipped, without c_NAME.partial what an early stop leaves
// keeps its temporary name.
struct PlannedOutput {
    fs::path final;
    fs::path partial;
    bool clash = false;         // c_NAME is not to be written
    bool partialClash = false;  // c_NAME.partial is not to be written
};

std::vector<PlannedOutput> PlanOutputs(const std::vector<CorpusInput>& inputs,
                                       const fs::path& directory) {
    std::vector<PlannedOutput> plan(inputs.size());
    std::vector<fs::path> taken;  // the names given out so far, made absolute
    // Whether `path` is an input or an output given out already; if not, it is given out now.
    const auto clashes = [&](const fs::path& path) {
        for (const CorpusInput& other : inputs)
            if (!other.standardInput && SameFile(other.path, path)) return true;
        std::error_code error;
        const fs::path absolute = fs::weakly_canonical(path, error);
        if (std::find(taken.begin(), taken.end(), absolute) != taken.end()) return true;
        taken.push_back(absolute);
        return false;
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        PlannedOutput& planned = plan[i];
        const fs::path name =
            inputs[i].standardInput ? fs::path("stdin.txt") : inputs[i].path.filename();
        planned.final = directory / ("c_" + name.string());
        planned.partial = planned.final;
        planned.partial += ".partial";
        planned.clash = clashes(planned.final);
        planned.partialClash = planned.clash || clashes(planned.partial);
    }
    return plan;
}

// The one output of append mode. Each input's annotation is added whole; one
// whose writing fails is cut back off, so no torn line is left for the next
// run to glue onto.
class AppendFile {
  public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Open(const fs::path& path, std::string& problem) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            problem = Describe(path) + ": cannot be opened for appending: " + SystemMessage(errno);
        return fd_ >= 0;
    }
    int descriptor() const { return fd_; }
    // Where the next annotation begins: the size now, or -1 for what is no
    // regular file (a device, a pipe).
    off_t End() const {
        struct stat status;
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
        return status.st_size;
    }
    // Cuts the file back to `size`; "" or why it cannot be.
    std::string CutBack(off_t size) const {
        if (size < 0) return "it is not a regular file";
        if (::ftruncate(fd_, size) != 0) return SystemMessage(errno);
        return "";
    }
    // Closes the file; "" or the system's reason of a failure.
    std::string Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0 ? std::string() : SystemMessage(errno);
    }

private:
    int fd_ = -1;
};

// How annotating one input ended.
enum class InputEnd { Complete, Cancelled, ReadFailed, WriteFailed };

// Annotates one opened input into `out` and notes in `outcome` what it gave.
InputEnd AnnotateInput(std::istream& in, std::uint64_t size, std::ostream& out,
                       const CorpusSettings& settings, CorpusObserver& observer,
                       FileOutcome& outcome, CorpusResult& result) {
    StreamReport report;
    report.words = result.words;
    report.guessed = result.guessed;
    // Standard input is annotated line by line as it comes.
    const bool complete =
        AnnotateStream(in, size, out, settings, observer, report, outcome.input == "-");
    result.words = report.words;
    result.guessed = report.guessed;
    outcome.lines = report.lines;
    outcome.unmappable = report.unmappable;
    outcome.firstUnmappableLine = report.firstUnmappableLine;
    if (ReadsWrongly(report.likely, settings.inFormat)) outcome.misread = report.likely;
    if (outcome.unmappable != 0) ++result.filesWithReplacements;
    if (report.writeFailed) return InputEnd::WriteFailed;
    if (in.bad()) return InputEnd::ReadFailed;
    return complete ? InputEnd::Complete : InputEnd::Cancelled;
}

// Gives an input its fate, says its problem and counts it.
void Settle(FileOutcome& outcome, FileFate fate, const std::string& problem, bool failed,
            CorpusObserver& observer, CorpusResult& result) {
    outcome.fate = fate;
    outcome.problem = problem;
    if (!problem.empty()) observer.Problem(problem);
    if (fate == FileFate::Complete) ++result.filesDone;
    if (failed) ++result.filesFailed;
}

// One input into its own file (`planned` gives no clash): written under a
// fresh temporary name (created exclusively, never through a link) and
// renamed to c_NAME when complete, to c_NAME.partial when the run stops
// early, removed when it fails.
InputEnd AnnotateIntoOwnFile(std::istream& in, std::uint64_t size, const std::string& name,
                             const PlannedOutput& planned, const fs::path& directory,
                             const CorpusSettings& settings, CorpusObserver& observer,
                             FileOutcome& outcome, CorpusResult& result) {
    TemporaryFile temporary;
    std::string problem;
    if (!temporary.Create(directory, planned.final.filename().string(), ".tmp", problem)) {
        Settle(outcome, FileFate::Skipped,
               "Error in output file: " + problem + "; " + name + " skipped", true, observer,
               result);
        return InputEnd::Complete;
    }
    DescriptorBuffer buffer(temporary.descriptor());
    std::ostream out(&buffer);
    const InputEnd end = AnnotateInput(in, size, out, settings, observer, outcome, result);
    if (end == InputEnd::WriteFailed) {
        temporary.Discard();
        Settle(outcome, FileFate::Failed,
               "Error in output file: " + Describe(planned.final) + ": write failed" +
                   (buffer.error() != 0 ? ": " + SystemMessage(buffer.error()) : std::string()),
               true, observer, result);
        return end;
    }
    if (end == InputEnd::Complete) {
        if (temporary.RenameTo(planned.final, problem)) {
            outcome.output = planned.final;
            Settle(outcome, FileFate::Complete, "", false, observer, result);
        } else {
            Settle(outcome, FileFate::Failed, "Error in output file: " + problem, true, observer,
                   result);
        }
        return end;
    }
    // Stopped early: the lines so far go to c_NAME.partial (or stay where they are).
    outcome.output = planned.partial;
    std::string kept;
    if (planned.partialClash) {
        temporary.Keep();
        outcome.output = temporary.path();
        kept = " (" + Describe(planned.partial) + " is an input or another output)";
    } else if (!temporary.RenameTo(planned.partial, problem)) {
        temporary.Keep();
        outcome.output = temporary.path();
        kept = " (" + problem + ")";
    }
    std::error_code error;
    outcome.olderOutputKept = fs::exists(planned.final, error);
    const std::string older = outcome.olderOutputKept
                                  ? "; the older " + Describe(planned.final) + " was left as it was"
                                  : "";
    Settle(outcome, FileFate::Partial,
           name +
               (end == InputEnd::ReadFailed ? ": read error; its output is incomplete"
                                            : ": interrupted") +
               "; the output so far is in " + Describe(outcome.output) + kept + older,
           end == InputEnd::ReadFailed, observer, result);
    return end;
}

// One input appended to the run's one file.
InputEnd AnnotateAppended(std::istream& in, std::uint64_t size, const std::string& name,
                          AppendFile& append, const fs::path& appendPath,
                          const CorpusSettings& settings, CorpusObserver& observer,
                          FileOutcome& outcome, CorpusResult& result) {
    const off_t start = append.End();
    DescriptorBuffer buffer(append.descriptor());
    std::ostream out(&buffer);
    const InputEnd end = AnnotateInput(in, size, out, settings, observer, outcome, result);
    outcome.output = appendPath;
    if (end == InputEnd::WriteFailed) {
        const std::string cut = append.CutBack(start);
        outcome.output.clear();
        Settle(outcome, FileFate::Failed,
               "Error in output file: " + Describe(appendPath) + ": write failed" +
                   (buffer.error() != 0 ? ": " + SystemMessage(buffer.error()) : std::string()) +
                   (cut.empty() ? "; it is as it was before " + name
                                : "; it could not be cut back to its size before " + name + " (" +
                                      cut + ")"),
               true, observer, result);
    } else if (end == InputEnd::Complete) {
        Settle(outcome, FileFate::Complete, "", false, observer, result);
    } else {
        Settle(outcome, FileFate::Partial,
               (end == InputEnd::ReadFailed ? name + ": read error; " : std::string()) +
                   Describe(appendPath) + " ends with the part of " + name +
                   (end == InputEnd::ReadFailed ? " read before"
                                                : " annotated before the interruption"),
               end == InputEnd::ReadFailed, observer, result);
    }
    return end;
}

// One input to the run's output stream.
InputEnd AnnotateToStream(std::istream& in, std::uint64_t size, const std::string& name,
                          std::ostream& out, const CorpusSettings& settings,
                          CorpusObserver& observer, FileOutcome& outcome, CorpusResult& result) {
    const InputEnd end = AnnotateInput(in, size, out, settings, observer, outcome, result);
    outcome.output = "-";
    if (end == InputEnd::WriteFailed) {
        outcome.output.clear();
        Settle(outcome, FileFate::Failed, "Error in output file: output: write failed", true,
               observer, result);
    } else if (end == InputEnd::Complete) {
        Settle(outcome, FileFate::Complete, "", false, observer, result);
    } else {
        Settle(outcome, FileFate::Partial,
               end == InputEnd::ReadFailed ? name + ": read error; its output is incomplete" : "",
               end == InputEnd::ReadFailed, observer, result);
    }
    return end;
}

// Opens an input file; false with the problem when it cannot be read.
bool OpenInput(const fs::path& path, std::ifstream& file, std::uint64_t& size,
               std::string& problem) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        problem = Describe(path) + ": is a directory; skipped";
        return false;
    }
    file.open(path, std::ios::binary);
    if (!file) {
        problem = Describe(path) + ": cannot be read; skipped";
        return false;
    }
    const auto fileSize = fs::file_size(path, error);
    size = error ? 0 : static_cast<std::uint64_t>(fileSize);
    return true;
}

// Keeps every token of a text, each with its own copy of its readings.
class AllTokens : public TokenLines {
public:
    explicit AllTokens(std::vector<Token>& tokens) : tokens_(tokens) {}
    void Line(std::vector<Token>& tokens, bool, std::string&) override {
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
    const auto ranker = MakeRanker(run);
    LineAnnotator annotator(run, nullptr, nullptr, &all, &readings, ranker.get());
    std::istringstream in{std::string(text)};
    LineReader reader(in, true, run.pieceBytes);
    DecodedLine decoded;
    std::string raw, unused;
    CarriedWord carry;
    LinePlace place;
    std::uint64_t bytesRead = 0, lineBytes = 0;
    while (reader.Next(raw, lineBytes, place)) {
        const std::uint64_t lineStart = reader.Skipped() + bytesRead;
        bytesRead += lineBytes;
        DecodeLine(TextFormat::Utf8, raw, decoded);
        annotator.Line(raw, decoded, lineStart, place, carry, unused);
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

void ChooseReadings(const LineRanker& ranker, std::size_t word, const RankOptions& options,
                    Token& token) {
    const std::vector<LineRanker::Ranked> ranked = ranker.RankedReadings(word);
    if (ranked.empty() || ranked.size() != token.readings.size()) return;
    const auto indexOf = [](const LineRanker::Ranked& r) { return r.reading; };
    // Four decimals, as the text format's lines show them (a float's further
    // digits are noise).
    const auto probability = [](const LineRanker::Ranked& r) {
        return std::round(static_cast<double>(r.probability) * 10000.0) / 10000.0;
    };
    if (!options.best && !options.ranked) {
        for (const LineRanker::Ranked& r : ranked)
            token.readings[indexOf(r)].probability = probability(r);
        token.best = indexOf(ranked.front());
        return;
    }
    std::vector<TokenReading> chosen;
    const std::size_t shown = options.best ? 1 : ranked.size();
    for (std::size_t i = 0; i < shown; ++i) {
        chosen.push_back(std::move(token.readings[indexOf(ranked[i])]));
        chosen.back().probability = probability(ranked[i]);
    }
    token.readings = std::move(chosen);
    token.best = 0;
}

bool IsPunctuationToken(std::string_view token) {
    if (token.empty()) return false;
    const auto first = static_cast<unsigned char>(token[0]);
    return (token.size() == 1 && !IsCorpusWordChar(first) && !IsLatinLetter(first)) ||
           token.find_first_not_of('-') == std::string_view::npos;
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
                    StreamReport& report, bool streaming) {
    report.writeFailed = false;
    // Held to the bounds of a run.
    CorpusSettings bounded = settings;
    bounded.jobs = std::clamp(settings.jobs, 1u, kMaxJobs);
    bounded.chunkBytes = std::clamp<std::size_t>(settings.chunkBytes, 1, kMaxChunkBytes);
    if (bounded.jobs == 1 || streaming)
        return AnnotateOneThread(in, size, out, bounded, observer, report, streaming);
    return AnnotateThreads(in, size, out, bounded, observer, report);
}

CorpusResult RunCorpus(const std::vector<CorpusInput>& inputs, const CorpusSettings& runSettings,
                       CorpusObserver& observer, std::ostream* streamOutput,
                       std::istream* standardInput) {
    CorpusResult result;
    CorpusSettings settings = runSettings;
    const fs::path outputDirectory =
        settings.outputDirectory.empty() ? fs::path(".") : settings.outputDirectory;
    const bool appendMode =
        streamOutput == nullptr && settings.outputMode == OutputMode::AppendToOneFile;
    for (const CorpusInput& input : inputs) {
        result.files.emplace_back();
        result.files.back().input = input.standardInput ? fs::path("-") : input.path;
    }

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
    // A run that guesses reads the ending table before it writes anything.
    if (settings.guess && settings.analogy && PrepareAnalogyTable() != 0) {
        result.status = CorpusStatus::ErrorInDictionary;
        result.detail = DictionaryError();
        FreeDictionary();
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
    AppendFile append;
    fs::path appendPath;
    if (appendMode) {
        appendPath = Resolve(settings.outputFile, outputDirectory);
        std::string problem;
        if (!append.Open(appendPath, problem)) {
            FreeDictionary();
            result.status = CorpusStatus::ErrorInOutputFile;
            result.detail = problem;
            return result;
        }
    }
    const std::vector<PlannedOutput> plan = appendMode || streamOutput
                                                ? std::vector<PlannedOutput>()
                                                : PlanOutputs(inputs, outputDirectory);

    const std::size_t count = inputs.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (observer.CancelRequested()) {
            result.status = CorpusStatus::Cancelled;
            break;
        }
        const CorpusInput& input = inputs[i];
        FileOutcome& outcome = result.files[i];
        const std::string name = input.standardInput ? "-" : Describe(input.path);

        std::ifstream file;
        std::uint64_t size = 0;
        std::string problem;
        if (!input.standardInput && !OpenInput(input.path, file, size, problem)) {
            Settle(outcome, FileFate::Skipped, problem, true, observer, result);
            continue;
        }
        std::istream& in = input.standardInput ? (standardInput ? *standardInput : std::cin) : file;
        if (appendMode && !input.standardInput && SameFile(input.path, appendPath)) {
            Settle(outcome, FileFate::Skipped, name + ": is the output file itself; skipped", true,
                   observer, result);
            continue;
        }
        if (!plan.empty() && plan[i].clash) {
            Settle(outcome, FileFate::Skipped,
                   name + ": its output " + Describe(plan[i].final) +
                       " would overwrite an input or another output; skipped",
                   true, observer, result);
            continue;
        }

        observer.FileStarted(i + 1, count, input.standardInput ? fs::path("-") : input.path);
        const InputEnd end = appendMode ? AnnotateAppended(in, size, name, append, appendPath,
                                                           settings, observer, outcome, result)
                             : streamOutput
                                 ? AnnotateToStream(in, size, name, *streamOutput, settings,
                                                    observer, outcome, result)
                                 : AnnotateIntoOwnFile(in, size, name, plan[i], outputDirectory,
                                                       settings, observer, outcome, result);
        if (end == InputEnd::Cancelled) {
            result.status = CorpusStatus::Cancelled;
            break;
        }
        // A stream or file that cannot be written takes no more.
        if (end == InputEnd::WriteFailed && (appendMode || streamOutput)) break;
    }

    if (appendMode) {
        const std::string closeProblem = append.Close();
        if (!closeProblem.empty()) {
            observer.Problem("Error in output file: " + Describe(appendPath) +
                             ": write failed: " + closeProblem);
            ++result.filesFailed;
        }
    }
    FreeDictionary();
    return result;
}

}  // namespace lexova
