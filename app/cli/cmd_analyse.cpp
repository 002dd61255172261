#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/corpus.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "disambiguation/line_ranker.h"
#include "disambiguation/model_file.h"
#include "formats/format_writer.h"
#include "formats/token_readings.h"
#include "grammar_text/wording.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova::cli {

namespace {

constexpr CommandInfo kCommand = {
    "analyse",
    "[options] [WORD...]",
    "Prints the readings of each WORD on one line: the word as written, then for\n"
    "every reading its lemma and its features in brackets. With no WORD, reads\n"
    "words from standard input, one per line. A word without readings is printed\n"
    "alone. --format gives each word as one token of the machine-readable formats\n"
    "of annotate (see docs/formats.md). With --best, --ranked or --scores the words\n"
    "(the arguments, or each line of standard input) are one sentence, and each\n"
    "word's readings are weighed in its context by the disambiguation model beside\n"
    "the dictionary.",
};

const OptionSpec kOptions[] = {
    {.name = "style",
     .kind = OptionKind::Choice,
     .valueName = "STYLE",
     .help = "wording of the features: english (default), short or long Russian",
     .choices = {"english", "short", "long"}},
    {.name = "participle-lemma",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "a participle's lemma is the participle itself, not the infinitive"},
    {.name = "no-guess",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "no rules for words the dictionary does not hold and no guesses by analogy: such "
             "words get no reading"},
    {.name = "guess",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "guess words by analogy in the text format too (the other formats always do)"},
    {.name = "format",
     .shortName = 'f',
     .kind = OptionKind::Choice,
     .valueName = "FORMAT",
     .help = "output format (default text; see docs/formats.md)",
     .choices = {"text", "tsv", "jsonl", "conllu", "lemmas"}},
    {.name = "dict",
     .kind = OptionKind::Text,
     .valueName = "DIR",
     .help = "the dictionary directory (default: the current directory when it holds "
             "one, else the installed dictionary)"},
    {.name = "best",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "only the most probable reading of each word in the sentence"},
    {.name = "ranked",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "every reading, the most probable in the sentence first"},
    {.name = "scores",
     .kind = OptionKind::Flag,
     .valueName = "",
     .help = "each reading followed by its probability in the sentence"},
};

int StyleOf(const std::string& name) {
    if (name == "short") return RussianShort;
    if (name == "long") return RussianLong;
    return English;
}

// A line read from standard input without its line end and surrounding blanks.
std::string Trimmed(const std::string& line) {
    const char* blanks = " \t\r\n";
    auto first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

class Analyser {
public:
    Analyser(const WordOptions& options, OutputFormat format)
        : options_(options), writer_(MakeFormatWriter(format, {})) {}

    // Writes the line of one word (UTF-8 in and out), or in another format
    // the word as the one token of an input line.
    void Write(const std::string& utf8Word, std::ostream& out) {
        // The word as written leads the line (or is the token's text); the
        // analysis sees it without stress accents and soft hyphens,
        // lower-cased and in code page 866.
        const std::string source = Utf8WordToCp1251(utf8Word);
        if (writer_) {
            WriteToken(utf8Word, source, out);
            return;
        }
        std::string word = source;
        LowerRussian(word);
        LongAnsiToAsc(word);
        out << utf8Word;
        if (DescribeWord(word, source, readings_, resultText_, options_.lemmaIsParticiple,
                         options_.style, options_.guess, options_.analogy) &&
            word.size() > source.size())
            out << Cp1251ToUtf8(std::string_view(word).substr(source.size()));
        out << '\n';
    }

private:
    void WriteToken(const std::string& utf8Word, const std::string& source, std::ostream& out) {
        std::vector<Token> tokens;
        if (!utf8Word.empty()) {
            Token& token = tokens.emplace_back();
            token.text = utf8Word;
            token.end = utf8Word.size();
            TokenReadingsOf(source, options_, token.readings);
            if (token.readings.empty() && AllDigits(utf8Word)) token.kind = TokenKind::Number;
        }
        text_.clear();
        writer_->WriteLine(tokens, text_);
        out << text_;
    }

    WordOptions options_;
    std::unique_ptr<FormatWriter> writer_;  // null: the text format
    ReadingsList readings_;
    std::string resultText_;
    std::string text_;
};

// Writes the lines of the words of one sentence (UTF-8 in and out), their
// readings weighed in context; punctuation is context only. Stress accents
// and soft hyphens inside a word stay in its line as written; analysis reads
// the word without them. In another format than text each word is the one
// token of an input line, with the model's choice and probabilities.
class SentenceWriter {
public:
    SentenceWriter(LineRanker& ranker, const RankOptions& rank, const WordOptions& options,
                   OutputFormat format)
        : ranker_(ranker), rank_(rank), options_(options), writer_(MakeFormatWriter(format, {})) {}

    void Write(const std::string& utf8Sentence, std::ostream& out) {
        DecodedLine decoded;
        DecodeLine(TextFormat::Utf8, utf8Sentence, decoded);
        std::string rest = decoded.text;
        std::size_t markNext = 0;
        words_.clear();
        while (!rest.empty()) {
            const std::size_t begin =
                decoded.text.size() - rest.size() + (rest.find_first_not_of(' ') == std::string::npos
                                                         ? rest.size()
                                                         : rest.find_first_not_of(' '));
            const std::string token = NextToken(rest);
            if (token.empty()) continue;
            if (IsPunctuationToken(token)) {
                ranker_.AddToken(ContextKind::Punctuation, token);
                continue;
            }
            // The token as written: a placeholder where each mark stood.
            WordLine word;
            std::string written;
            std::size_t from = 0;
            while (markNext < decoded.marks.size() &&
                   decoded.marks[markNext].at <= begin + token.size()) {
                const InWordMark& mark = decoded.marks[markNext++];
                if (mark.at <= begin) continue;
                written.append(token, from, mark.at - begin - from);
                written.push_back(static_cast<char>(kOpaqueByte));
                word.marks.push_back(mark.utf8);
                from = mark.at - begin;
            }
            if (!word.marks.empty()) written.append(token, from, std::string::npos);
            word.token = token;
            word.written = written.empty() ? token : written;
            word.index = ranker_.AddWord(token, written);
            if (word.index == LineRanker::kNoWord) {
                ranker_.AddToken(IsAllDigits(token) ? ContextKind::Number : ContextKind::Unknown,
                                 token);
            }
            words_.push_back(std::move(word));
        }
        ranker_.Finish();
        std::string line;
        for (const WordLine& word : words_) {
            line.clear();
            std::size_t opaqueNext = 0;
            if (!writer_) {
                EncodeText(TextFormat::Utf8,
                           word.index == LineRanker::kNoWord ? word.written
                                                             : ranker_.WordLine(word.index),
                           word.marks, opaqueNext, line);
                out << line << '\n';
                continue;
            }
            // The token's text is the word as written, its marks included.
            std::vector<Token> tokens(1);
            Token& token = tokens[0];
            EncodeText(TextFormat::Utf8, word.written, word.marks, opaqueNext, token.text);
            token.end = token.text.size();
            TokenReadingsOf(word.token, options_, token.readings);
            if (token.readings.empty() && IsAllDigits(word.token)) token.kind = TokenKind::Number;
            if (word.index != LineRanker::kNoWord) ChooseReadings(ranker_, word.index, rank_, token);
            writer_->WriteLine(tokens, line);
            out << line;
        }
    }

private:
    // Per word: the token, the token as written (a placeholder where each
    // mark stood), its index among the ranker's words (kNoWord: it has no
    // readings), and the marks written inside it.
    struct WordLine {
        std::string token;
        std::string written;
        std::size_t index = LineRanker::kNoWord;
        std::vector<std::string> marks;
    };

    LineRanker& ranker_;
    RankOptions rank_;
    WordOptions options_;
    std::unique_ptr<FormatWriter> writer_;  // null: the text format
    std::vector<WordLine> words_;
};

}  // namespace

int RunAnalyse(const Args& args, Io& io) {
    ParsedOptions options;
    if (!ParseOptions(kCommand, kOptions, args, options, io.out, io.err)) return 2;
    if (options.helpRequested) return 0;

    std::string problem;
    auto directory = FindDictionaryDirectory(options.Get("dict"), problem);
    if (!directory) {
        io.err << "Error in dictionary\nlexova analyse: " << problem << "\n";
        return 1;
    }
    if (LoadDictionary(directory->string(), true) != 0) {
        io.err << "Error in dictionary\nlexova analyse: " << DictionaryError() << "\n";
        return 1;
    }

    WordOptions wordOptions;
    wordOptions.style = StyleOf(options.Get("style", "english"));
    wordOptions.lemmaIsParticiple = options.Has("participle-lemma");
    wordOptions.guess = !options.Has("no-guess");
    OutputFormat format = OutputFormat::Text;
    ParseOutputFormat(options.Get("format", "text"), format);
    if (options.Has("guess") && options.Has("no-guess")) {
        FreeDictionary();
        io.err << "lexova analyse: --guess and --no-guess exclude each other\n";
        return 2;
    }
    wordOptions.analogy =
        wordOptions.guess && (format != OutputFormat::Text || options.Has("guess"));
    // A run that guesses never stops half way on an unsound ending table:
    // lines of the input are answered as they come, so the table is read
    // before the first; the words of the command line are answered together,
    // once all are analysed, so it is read only if one of them needs it.
    const bool fromInput = options.positional.empty();
    if (wordOptions.analogy && fromInput && PrepareAnalogyTable() != 0) {
        io.err << "Error in dictionary\nlexova analyse: " << DictionaryError() << "\n";
        FreeDictionary();
        return 1;
    }
    std::ostringstream answers;
    std::ostream& out = fromInput ? io.out : answers;
    RankOptions rank;
    rank.best = options.Has("best");
    rank.ranked = options.Has("ranked");
    rank.scores = options.Has("scores");
    rank.trailingBlank = false;
    if (rank.best && rank.ranked) {
        FreeDictionary();
        io.err << "lexova analyse: --best and --ranked exclude each other\n";
        return 2;
    }
    if (rank.Any()) {
        auto model = LoadDisambiguationModel(directory->string(), problem);
        if (!model) {
            FreeDictionary();
            io.err << "Error in disambiguation model\nlexova analyse: " << problem << "\n";
            return 1;
        }
        LineRanker ranker(model, rank, wordOptions.lemmaIsParticiple, wordOptions.style,
                          wordOptions.guess, LineRanker::kDefaultSlots, wordOptions.analogy);
        SentenceWriter writer(ranker, rank, wordOptions, format);
        if (!options.positional.empty()) {
            std::string sentence;
            for (const auto& word : options.positional) {
                if (!sentence.empty()) sentence += ' ';
                sentence += word;
            }
            writer.Write(sentence, out);
        } else {
            // Each line's result goes out as soon as no further input is
            // waiting, so that a program can drive analyse line by line.
            std::string line;
            while (std::getline(io.in, line)) {
                writer.Write(Trimmed(line), io.out);
                if (io.in.rdbuf()->in_avail() <= 0) io.out.flush();
            }
        }
    } else {
        Analyser analyser(wordOptions, format);
        if (!options.positional.empty()) {
            for (const auto& word : options.positional) analyser.Write(word, out);
        } else {
            // Each line's result goes out as soon as no further input is
            // waiting, so that a program can drive analyse line by line.
            std::string line;
            while (std::getline(io.in, line)) {
                analyser.Write(Trimmed(line), io.out);
                if (io.in.rdbuf()->in_avail() <= 0) io.out.flush();
            }
        }
    }
    const std::string tableProblem = AnalogyTableProblem();
    FreeDictionary();
    if (!tableProblem.empty()) {
        io.err << "Error in dictionary\nlexova analyse: " << tableProblem << "\n";
        return 1;
    }
    if (!fromInput) io.out << answers.view();

    io.out.flush();
    if (!io.out) {
        io.err << "lexova analyse: standard output: write failed\n";
        return 1;
    }
    return 0;
}

}  // namespace lexova::cli
