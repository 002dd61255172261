// `lexova paradigm`: every form of a dictionary entry, given as a lexicon line
// or looked up by its lemma in built dictionary files.
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "app/dictionary_location.h"
#include "app/paradigms.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "synthesis/paradigm.h"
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

// Prints the paradigms of the entries whose lemma the word is, or when
// there are none, of the lemmas of its readings (any form of a word).
int PrintWord(const std::string& utf8Word, const ParadigmOptions& options, Io& io) {
    const std::vector<Paradigm> paradigms = ParadigmsOfWord(Utf8ToCp1251(utf8Word), options);
    if (paradigms.empty()) {
        io.err << "lexova paradigm: no entry of the dictionary has the lemma '" << utf8Word
               << "' or a form '" << utf8Word << "'\n";
        return 1;
    }
    for (std::size_t i = 0; i < paradigms.size(); ++i) {
        if (i > 0) io.out << "\n";
        io.out << FormatParadigm(paradigms[i]);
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
            io.err << "Error in dictionary\nlexova paradigm: cannot load the dictionary in '"
                   << directory->string() << "': " << DictionaryError() << "\n";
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
