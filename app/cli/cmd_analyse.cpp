#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/corpus.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "disambiguation/line_ranker.h"
#include "disambiguation/model_file.h"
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
    "alone. With --best, --ranked or --scores the words (the arguments, or each line\n"
    "of standard input) are one sentence, and each word's readings are weighed in\n"
    "its context by the disambiguation model beside the dictionary.",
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

class Analyser {
public:
    Analyser(int style, bool lemmaIsParticiple)
        : style_(style), lemmaIsParticiple_(lemmaIsParticiple) {}

    // Writes the line of one word (UTF-8 in and out).
    void Write(const std::string& utf8Word, std::ostream& out) {
        // The word as written leads the line; the analysis sees it without
        // stress accents and soft hyphens, lower-cased and in code page 866.
        const std::string source = Utf8WordToCp1251(utf8Word);
        std::string word = source;
        LowerRussian(word);
        LongAnsiToAsc(word);
        out << utf8Word;
        if (DescribeWord(word, source, readings_, resultText_, lemmaIsParticiple_, style_) &&
            word.size() > source.size())
            out << Cp1251ToUtf8(std::string_view(word).substr(source.size()));
        out << '\n';
    }

private:
    int style_;
    bool lemmaIsParticiple_;
    ReadingsList readings_;
    std::string resultText_;
};

// Writes the lines of the words of one sentence (UTF-8 in and out), their
// readings weighed in context; punctuation is context only. Stress accents
// and soft hyphens inside a word stay in its line as written; analysis reads
// the word without them.
void WriteSentence(const std::string& utf8Sentence, LineRanker& ranker, std::ostream& out) {
    DecodedLine decoded;
    DecodeLine(TextFormat::Utf8, utf8Sentence, decoded);
    std::string rest = decoded.text;
    std::size_t markNext = 0;
    // Per word: its line when it has no readings, its index among the
    // ranker's words otherwise, and the marks written inside it.
    struct WordLine {
        std::string line;
        std::size_t index = LineRanker::kNoWord;
        std::vector<std::string> marks;
    };
    std::vector<WordLine> words;
    while (!rest.empty()) {
        const std::size_t begin =
            decoded.text.size() - rest.size() + (rest.find_first_not_of(' ') == std::string::npos
                                                     ? rest.size()
                                                     : rest.find_first_not_of(' '));
        const std::string token = NextToken(rest);
        if (token.empty()) continue;
        if (IsPunctuationToken(token)) {
            ranker.AddToken(TokenKind::Punctuation, token);
            continue;
        }
        // The token as written: a placeholder where each mark stood.
        WordLine word;
        std::string written;
        std::size_t from = 0;
        while (markNext < decoded.marks.size() && decoded.marks[markNext].at <= begin + token.size()) {
            const InWordMark& mark = decoded.marks[markNext++];
            if (mark.at <= begin) continue;
            written.append(token, from, mark.at - begin - from);
            written.push_back(static_cast<char>(kOpaqueByte));
            word.marks.push_back(mark.utf8);
            from = mark.at - begin;
        }
        if (!word.marks.empty()) written.append(token, from, std::string::npos);
        word.index = ranker.AddWord(token, written);
        if (word.index == LineRanker::kNoWord) {
            ranker.AddToken(IsAllDigits(token) ? TokenKind::Number : TokenKind::Unknown, token);
            word.line = written.empty() ? token : written;
        }
        words.push_back(std::move(word));
    }
    ranker.Finish();
    std::string line;
    for (const WordLine& word : words) {
        line.clear();
        std::size_t opaqueNext = 0;
        EncodeText(TextFormat::Utf8,
                   word.index == LineRanker::kNoWord ? word.line : ranker.WordLine(word.index),
                   word.marks, opaqueNext, line);
        out << line << '\n';
    }
}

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

    const int style = StyleOf(options.Get("style", "english"));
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
        LineRanker ranker(model, rank, options.Has("participle-lemma"), style);
        if (!options.positional.empty()) {
            std::string sentence;
            for (const auto& word : options.positional) {
                if (!sentence.empty()) sentence += ' ';
                sentence += word;
            }
            WriteSentence(sentence, ranker, io.out);
        } else {
            std::string line;
            while (std::getline(io.in, line)) WriteSentence(Trimmed(line), ranker, io.out);
        }
    } else {
        Analyser analyser(style, options.Has("participle-lemma"));
        if (!options.positional.empty()) {
            for (const auto& word : options.positional) analyser.Write(word, io.out);
        } else {
            std::string line;
            while (std::getline(io.in, line)) analyser.Write(Trimmed(line), io.out);
        }
    }
    FreeDictionary();

    io.out.flush();
    if (!io.out) {
        io.err << "lexova analyse: standard output: write failed\n";
        return 1;
    }
    return 0;
}

}  // namespace lexova::cli
