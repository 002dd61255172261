// `lexova paradigm`: every form of a dictionary entry, given as a lexicon line
// or looked up by its lemma in built dictionary files.
#include <ostream>
#include <string>
#include <vector>

#include "analysis/analyse_word.h"
#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/describe_word.h"
#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "dictionary/lexicon.h"
#include "synthesis/paradigm.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova::cli {

namespace {

const CommandInfo kParadigmCommand = {
    "paradigm",
    "[options] ENTRY...",
    "Prints every form that an entry synthesises, one per line with its features.\n"
    "ENTRY is a lexicon line such as 'стол м 1b' or 'вести нсв 7b remark=(+д+)',\n"
    "or any form of a word ('стали'): the entries of the lemmas of its readings,\n"
    "or of the word taken as a lemma, are looked up in the dictionary (found as\n"
    "analyse finds it). Refused forms show their error code, alternative forms\n"
    "follow as alt=FORM.",
};

const OptionSpec kParadigmOptions[] = {
    {"dict", 'd', OptionKind::Text, "DIR",
     "the dictionary directory (default: as analyse finds it); lexicon lines use its delta "
     "entries only when it is given"},
    {"reflexive", 'r', OptionKind::Flag, "", "also print the reflexive forms of a verb"},
};

// Lower case and "ё" folded to "е", as keys are stored.
std::string FoldLemma(std::string text) {
    for (char& c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0xC0 && b <= 0xDF) c = static_cast<char>(b + 0x20);
        if (b == 0xA8 || b == 0xB8) c = Ch("е");
    }
    return text;
}

// The keys an entry with this lemma may be stored under: the lemma itself,
// and the lemma without the endings that the lexicon's key rules take off.
std::vector<std::string> CandidateKeys(const std::string& lemma) {
    std::vector<std::string> keys;
    auto add = [&](const std::string& key) {
        if (key.empty()) return;
        for (const auto& known : keys)
            if (known == key) return;
        keys.push_back(key);
    };
    auto strip = [](const std::string& text, std::string_view ending) -> std::string {
        if (text.size() > ending.size() && std::string_view(text).ends_with(ending))
            return text.substr(0, text.size() - ending.size());
        return {};
    };
    add(lemma);
    for (std::string_view ending : {W("а"), W("я"), W("о"), W("е"), W("ь"), W("й")})
        add(strip(lemma, ending));
    for (std::string_view ending : {W("ый"), W("ий"), W("ой")}) add(strip(lemma, ending));
    std::string verb = lemma;
    for (std::string_view postfix : {W("ся"), W("сь")}) {
        const std::string bare = strip(lemma, postfix);
        if (!bare.empty()) verb = bare;
    }
    for (std::string_view ending : {W("ть"), W("ти"), W("чь")}) add(strip(verb, ending));
    return keys;
}

int PrintLexiconLine(const std::string& line, const ParadigmOptions& options, Io& io) {
    LexiconLine parsed;
    LexiconError error;
    if (!ParseLexiconLine(line, 1, parsed, error)) {
        io.err << "lexova paradigm: '" << line << "': " << error.message << "\n";
        return 1;
    }
    if (parsed.kind != LexiconLineKind::Entry) {
        io.err << "lexova paradigm: '" << line
               << "' is not an entry line (write LEMMA MARK INDEX [FIELD=VALUE]...)\n";
        return 1;
    }
    io.out << FormatParadigm(BuildParadigm(parsed.entry, parsed.key, options));
    return 0;
}

// Prints the paradigms of the entries whose lemma is `lemma` (code page
// 1251, folded); `printed` counts the paradigms printed so far.
void PrintLemma(const std::string& lemma, const ParadigmOptions& options, Io& io,
                std::size_t& printed) {
    for (const std::string& key : CandidateKeys(lemma)) {
        std::string payload;
        if (!FindRecord(DictionaryKind::Stem, key, payload)) continue;
        for (const RawEntry& entry : DecodePayload(payload)) {
            Paradigm paradigm = BuildParadigm(entry, key, options);
            if (FoldLemma(paradigm.lemma) != lemma) continue;
            if (printed++ > 0) io.out << "\n";
            io.out << FormatParadigm(paradigm);
        }
    }
}

// The lemmas of the dictionary readings of a word form (code page 1251,
// folded), in the order of the readings, each once.
std::vector<std::string> LemmasOf(const std::string& form) {
    std::string word = form;
    LowerRussian(word);
    LongAnsiToAsc(word);
    std::string buffer = word.substr(0, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    std::vector<std::string> lemmas;
    if (AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        for (const AnalysisRecord* record = head; record; record = record->next) {
            const std::string lemma = FoldLemma(DescribeReading(*record, false, 0).lemma);
            bool known = false;
            for (const auto& other : lemmas) known = known || other == lemma;
            if (!known && !lemma.empty()) lemmas.push_back(lemma);
        }
    }
    ReleaseAnalysisList(head);
    return lemmas;
}

// Prints the paradigms of the entries whose lemma the word is, or when
// there are none, of the lemmas of its readings (any form of a word).
int PrintWord(const std::string& utf8Word, const ParadigmOptions& options, Io& io) {
    const std::string word = FoldLemma(Utf8ToCp1251(utf8Word));
    std::size_t printed = 0;
    PrintLemma(word, options, io, printed);
    if (printed == 0)
        for (const auto& lemma : LemmasOf(word)) PrintLemma(lemma, options, io, printed);
    if (printed == 0) {
        io.err << "lexova paradigm: no entry of the dictionary has the lemma '" << utf8Word
               << "' or a form '" << utf8Word << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunParadigm(const Args& args, Io& io) {
    ParsedOptions parsed;
    if (!ParseOptions(kParadigmCommand, kParadigmOptions, args, parsed, io.out, io.err)) return 2;
    if (parsed.helpRequested) return 0;
    if (parsed.positional.empty()) {
        io.err << "lexova paradigm: give a lexicon line such as 'стол м 1b', or a word\n"
                  "Try 'lexova paradigm --help'.\n";
        return 2;
    }
    ParadigmOptions options;
    options.reflexive = parsed.Has("reflexive");

    // Lexicon lines are built on their own unless a dictionary is named;
    // words need one, found as analyse finds it.
    bool anyWord = false;
    for (const std::string& argument : parsed.positional)
        anyWord = anyWord || argument.find_first_of(" \t") == std::string::npos;
    const bool withDictionary = parsed.Has("dict") || anyWord;
    if (withDictionary) {
        std::string problem;
        auto directory = FindDictionaryDirectory(parsed.Get("dict"), problem);
        if (!directory) {
            io.err << "Error in dictionary\nlexova paradigm: " << problem << "\n";
            return 1;
        }
        if (LoadDictionary(directory->string(), true) != 0) {
            io.err << "Error in dictionary\nlexova paradigm: " << DictionaryError() << "\n";
            return 1;
        }
    }
    int status = 0;
    bool first = true;
    for (const std::string& argument : parsed.positional) {
        if (!first) io.out << "\n";
        first = false;
        const bool isLine = argument.find_first_of(" \t") != std::string::npos;
        int result = 0;
        if (isLine) {
            result = PrintLexiconLine(argument, options, io);
        } else {
            result = PrintWord(argument, options, io);
        }
        if (result != 0) status = result;
    }
    if (withDictionary) FreeDictionary();
    return status;
}

}  // namespace lexova::cli
