// `lexova paradigm`: every form of a dictionary entry, given as a lexicon line
// or looked up by its lemma in built dictionary files.
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "synthesis/paradigm.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova::cli {

namespace {

// Prints the paradigm of each argument. An argument that contains a blank or tab is parsed as one
// lexicon line and its entry is synthesised directly. Any other argument is taken as a lemma,
// which is looked up only when --dict loaded a dictionary, by trying the stem keys that
// CandidateKeys derives from it. Both paths end in BuildParadigm and FormatParadigm with the same
// ParadigmOptions, and the dictionary is loaded once before the first argument and freed after the
// last.
const CommandInfo kParadigmCommand = {
    "paradigm",
    "[options] ENTRY...",
    "Prints every form that an entry synthesises, one per line with its features.\n"
    "ENTRY is a lexicon line such as 'стол м 1b' or 'вести нсв 7b remark=(+д+)';\n"
    "with --dict it may also be a lemma, whose entries are looked up in the\n"
    "dictionary files. Refused forms show their error code, alternative forms\n"
    "follow as alt=FORM.",
};

const OptionSpec kParadigmOptions[] = {
    {"dict", 'd', OptionKind::Text, "DIR",
     "dictionary directory: look lemmas up there and use its delta entries"},
    {"reflexive", 'r', OptionKind::Flag, "", "also print the reflexive forms of a verb"},
};

// Lower case and "ё" folded to "е", as keys are stored.
std::string FoldLemma(std::string text) {
    // Each byte is folded on its own. Bytes 0xC0 to 0xDF move up by 0x20, and 0xA8 and 0xB8 become
    // Ch("е"). Both tests read the original byte b.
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
    // Worked example: "учиться" gives "учиться", then "учитьс" (the "я" rule), then "учи" ("ся"
    // off for the verb rules, then "ть"); "вести" gives "вести" and "вес".
    std::vector<std::string> keys;
    // Drops the empty strings that strip returns when an ending does not apply, and keeps only the
    // first copy of a duplicate, so no key is looked up twice.
    auto add = [&](const std::string& key) {
        if (key.empty()) return;
        for (const auto& known : keys)
            if (known == key) return;
        keys.push_back(key);
    };
    // Strips only when the text is strictly longer than the ending, so a lemma that is nothing but
    // an ending yields no stem.
    auto strip = [](const std::string& text, std::string_view ending) -> std::string {
        if (text.size() > ending.size() && std::string_view(text).ends_with(ending))
            return text.substr(0, text.size() - ending.size());
        return {};
    };
    add(lemma);
    for (std::string_view ending : {W("а"), W("я"), W("о"), W("е"), W("ь"), W("й")})
        add(strip(lemma, ending));
    for (std::string_view ending : {W("ый"), W("ий"), W("ой")}) add(strip(lemma, ending));
    // Each postfix is tried on the original lemma, so at most one of "ся"/"сь" comes off. Without
    // a postfix, the verb endings see the whole lemma.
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

// A record under a short key such as "вес" can hold entries of other lemmas, so each paradigm is
// kept only when its folded lemma equals the folded argument. Matches under different keys are all
// printed, separated by blank lines.
int PrintLemma(const std::string& utf8Lemma, const ParadigmOptions& options, Io& io) {
    const std::string lemma = FoldLemma(Utf8ToCp1251(utf8Lemma));
    bool found = false;
    for (const std::string& key : CandidateKeys(lemma)) {
        std::string payload;
        if (!FindRecord(DictionaryKind::Stem, key, payload)) continue;
        for (const RawEntry& entry : DecodePayload(payload)) {
            Paradigm paradigm = BuildParadigm(entry, key, options);
            if (FoldLemma(paradigm.lemma) != lemma) continue;
            if (found) io.out << "\n";
            io.out << FormatParadigm(paradigm);
            found = true;
        }
    }
    // A key without a record is skipped silently; status 1 only when no key yielded a matching
    // entry.
    if (!found) {
        io.err << "lexova paradigm: no entry of the dictionary has the lemma '" << utf8Lemma
               << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Status 2 is a usage error, 1 a failed dictionary load or at least one failed argument, and 0
// success or help shown.
int RunParadigm(const Args& args, Io& io) {
    ParsedOptions parsed;
    if (!ParseOptions(kParadigmCommand, kParadigmOptions, args, parsed, io.out, io.err)) return 2;
    if (parsed.helpRequested) return 0;
    if (parsed.positional.empty()) {
        io.err << "lexova paradigm: give a lexicon line such as 'стол м 1b', or --dict DIR and "
                  "a lemma\nTry 'lexova paradigm --help'.\n";
        return 2;
    }
    ParadigmOptions options;
    options.reflexive = parsed.Has("reflexive");

    const bool withDictionary = parsed.Has("dict");
    if (withDictionary && LoadDictionary(parsed.Get("dict"), true) != 0) {
        io.err << "Error in dictionary\nlexova paradigm: cannot load the dictionary in '"
               << parsed.Get("dict") << "': " << DictionaryError() << "\n";
        return 1;
    }
    int status = 0;
    bool first = true;
    for (const std::string& argument : parsed.positional) {
        // The blank line precedes every argument's output but the first, even when the previous
        // argument failed and printed nothing here.
        if (!first) io.out << "\n";
        first = false;
        const bool isLine = argument.find_first_of(" \t") != std::string::npos;
        int result = 0;
        if (isLine) {
            result = PrintLexiconLine(argument, options, io);
        } else if (withDictionary) {
            result = PrintLemma(argument, options, io);
        } else {
            io.err << "lexova paradigm: '" << argument
                   << "' is a lemma: give --dict DIR to look it up, or write the entry as a "
                      "lexicon line ('стол м 1b')\n";
            result = 1;
        }
        // A failure does not stop the remaining arguments; the status keeps the last nonzero
        // result.
        if (result != 0) status = result;
    }
    if (withDictionary) FreeDictionary();
    return status;
}

}  // namespace lexova::cli
