#include "app/paradigms.h"

#include <string>

#include "analysis/analyse_word.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "word/readings.h"

namespace lexova {

namespace {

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

// Appends the paradigms of the entries whose lemma is `lemma` (folded).
void AddParadigmsOfLemma(const std::string& lemma, const ParadigmOptions& options,
                         std::vector<Paradigm>& paradigms) {
    for (const std::string& key : CandidateKeys(lemma)) {
        std::string payload;
        if (!FindRecord(DictionaryKind::Stem, key, payload)) continue;
        for (const RawEntry& entry : DecodePayload(payload)) {
            Paradigm paradigm = BuildParadigm(entry, key, options);
            if (FoldLemma(paradigm.lemma) == lemma) paradigms.push_back(std::move(paradigm));
        }
    }
}

// The lemmas of the dictionary readings of a word form (folded), in the
// order of the readings, each once.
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

}  // namespace

std::vector<Paradigm> ParadigmsOfWord(std::string_view word, const ParadigmOptions& options) {
    const std::string folded = FoldLemma(std::string(word));
    std::vector<Paradigm> paradigms;
    AddParadigmsOfLemma(folded, options, paradigms);
    if (paradigms.empty())
        for (const auto& lemma : LemmasOf(folded)) AddParadigmsOfLemma(lemma, options, paradigms);
    return paradigms;
}

}  // namespace lexova
