#include "training/tagged_corpus.h"

#include <algorithm>
#include <fstream>

#include "core/record.h"
#include "importer/lexeme_show.h"
#include "importer/tag_mapping.h"
#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova::training {

namespace {

// The value of feature `name` in "A=x|B=y", or "".
std::string_view Feature(std::string_view feats, std::string_view name) {
    std::size_t start = 0;
    while (start <= feats.size()) {
        std::size_t end = feats.find('|', start);
        if (end == std::string_view::npos) end = feats.size();
        const std::string_view item = feats.substr(start, end - start);
        if (item.size() > name.size() && item.starts_with(name) && item[name.size()] == '=')
            return item.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

void Append(std::string& tag, std::string_view grammeme) {
    if (grammeme.empty()) return;
    tag += ',';
    tag += grammeme;
}

std::string_view Lookup(std::string_view value,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> table) {
    for (const auto& [from, to] : table)
        if (from == value) return to;
    return {};
}

// The tag's grammemes of case, number, gender, mood, tense and person.
void AppendValues(std::string& tag, std::string_view feats) {
    Append(tag, Lookup(Feature(feats, "Case"), {{"Nom", "nomn"}, {"Gen", "gent"}, {"Dat", "datv"},
                                                {"Acc", "accs"}, {"Ins", "ablt"}, {"Loc", "loct"},
                                                {"Voc", "voct"}, {"Par", "gen2"}}));
    Append(tag, Lookup(Feature(feats, "Number"),
                       {{"Sing", "sing"}, {"Plur", "plur"}, {"Ptan", "plur"}}));
    Append(tag, Lookup(Feature(feats, "Gender"), {{"Masc", "masc"}, {"Fem", "femn"}, {"Neut", "neut"}}));
    Append(tag, Lookup(Feature(feats, "Mood"), {{"Ind", "indc"}, {"Imp", "impr"}}));
    Append(tag, Lookup(Feature(feats, "Tense"), {{"Past", "past"}, {"Notpast", "pres"},
                                                 {"Pres", "pres"}, {"Fut", "futr"}}));
    Append(tag, Lookup(Feature(feats, "Person"), {{"1", "1per"}, {"2", "2per"}, {"3", "3per"}}));
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

AnalysisRecord RecordOf(const WordReading& reading) {
    AnalysisRecord record;
    record.wordClass = reading.wordClass;
    record.features = reading.features;
    return record;
}

}  // namespace

bool ReadTaggedCorpus(const std::string& path, std::vector<CorpusSentence>& sentences,
                      std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    sentences.clear();
    CorpusSentence sentence;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!sentence.empty()) sentences.push_back(std::move(sentence));
            sentence.clear();
            continue;
        }
        if (line[0] == '#') continue;
        std::vector<std::string_view> columns;
        std::string_view rest = line;
        while (true) {
            const std::size_t tab = rest.find('\t');
            columns.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (columns.size() < 10) {
            error = path + ":" + std::to_string(number) + ": a token line needs ten columns, this one has " +
                    std::to_string(columns.size());
            return false;
        }
        if (columns[0].find_first_of("-.") != std::string_view::npos) continue;
        CorpusToken token;
        token.form = Utf8ToCp1251(columns[1]);
        token.lemma = Utf8ToCp1251(columns[2]);
        token.upos = std::string(columns[3]);
        token.feats = std::string(columns[5]);
        sentence.push_back(std::move(token));
    }
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
    return true;
}

std::string DictionaryTagOf(std::string_view upos, std::string_view feats) {
    std::string tag;
    if (upos == "NOUN" || upos == "PROPN") {
        tag = "NOUN";
    } else if (upos == "PRON") {
        tag = "NPRO";
    } else if (upos == "ADJ" || upos == "DET") {
        tag = Feature(feats, "Variant") == "Short" ? "ADJS"
              : Feature(feats, "Degree") == "Cmp"  ? "COMP"
                                                   : "ADJF";
    } else if (upos == "NUM") {
        if (Feature(feats, "Form") == "Digit") return {};
        tag = "NUMR";
    } else if (upos == "VERB" || upos == "AUX") {
        const std::string_view form = Feature(feats, "VerbForm");
        tag = form == "Inf" ? "INFN" : form == "Conv" ? "GRND" : "VERB";
    } else if (upos == "ADV") {
        tag = Feature(feats, "Degree") == "Cmp" ? "COMP" : "ADVB";
    } else if (upos == "CONJ" || upos == "CCONJ" || upos == "SCONJ") {
        tag = "CONJ";
    } else if (upos == "PART") {
        tag = "PRCL";
    } else if (upos == "ADP") {
        tag = "PREP";
    } else if (upos == "INTJ") {
        tag = "INTJ";
    } else {
        return {};
    }
    AppendValues(tag, feats);
    return tag;
}

namespace {

// Where the two annotations part ways, the scoring treebank's convention
// (Universal Dependencies, Russian GSD) wins, so that the model chooses as
// that treebank annotates. `gold` holds the readings that stand for the
// corpus's annotation; a convention may move it to other readings of the
// same word. Returns true when it did.
bool FollowTreebankConventions(const CorpusToken& token, const CorpusToken* previous,
                               const CorpusToken* next, std::span<const WordReading> readings,
                               std::vector<char>& gold) {
    const std::string form = importer::LemmaMatchKey(token.form);
    auto moveTo = [&](auto&& wanted) {
        std::vector<char> moved(readings.size(), 0);
        bool any = false;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            if (!wanted(readings[i])) continue;
            moved[i] = 1;
            any = true;
        }
        if (any) gold = std::move(moved);
        return any;
    };
    // The possessive его, её, их: the corpus reads it as the genitive (or
    // accusative) of the personal pronoun, the treebank as a determiner with
    // its own lemma (the analyser's unchanging pronoun reading), before the
    // noun it belongs to.
    const bool beforeNominal =
        next && IsOneOf(next->upos, {"NOUN", "PROPN", "ADJ", "DET", "NUM"});
    if (IsOneOf(form, {W("его"), W("ее"), W("их")}) && token.upos == "PRON" && beforeNominal &&
        IsOneOf(Feature(token.feats, "Case"), {"Gen", "Acc"})) {
        return moveTo([&](const WordReading& r) {
            return r.wordClass == Pronoun && importer::LemmaMatches(r.lemma, form) &&
                   r.features[1] == features::kUnchanging;
        });
    }
    // Function words that the treebank files under one class where the
    // corpus uses another: relative adverbs that open a clause (conjunctions
    // in the corpus), как (mostly a conjunction in the corpus), уже, ещё and
    // так as particles in the corpus, только as a conjunction or adverb.
    struct WordConvention {
        std::initializer_list<std::string_view> forms;
        std::initializer_list<std::string_view> corpusClasses;
        std::uint8_t wordClass;
    };
    static const WordConvention kWords[] = {
        {{W("где"), W("когда"), W("куда"), W("откуда"), W("почему"), W("зачем"), W("как")},
         {"CONJ"},
         Adverb},
        {{W("уже"), W("еще"), W("так")}, {"PART"}, Adverb},
        {{W("только")}, {"CONJ", "ADV"}, Particle},
    };
    for (const WordConvention& convention : kWords) {
        if (IsOneOf(form, convention.forms) && IsOneOf(token.upos, convention.corpusClasses))
            return moveTo([&](const WordReading& r) { return r.wordClass == convention.wordClass; });
    }
    // и after как, так, хотя, затем ("как и он", "так и не", "хотя и
    // имеют"): a conjunction in the corpus, a particle in the treebank.
    // и between a pronoun and a verb ("это и есть", "он и являлся") too.
    if (form == W("и") && token.upos == "CONJ" && previous &&
        (IsOneOf(importer::LemmaMatchKey(previous->form), {W("как"), W("так"), W("хотя"), W("затем")}) ||
         (previous->upos == "PRON" && next && next->upos == "VERB")))
        return moveTo([&](const WordReading& r) { return r.wordClass == Particle; });
    // что before a verb, as its subject or object ("..., что вынудило"): a
    // conjunction in the corpus, a pronoun in the treebank.
    if (form == W("что") && token.upos == "CONJ" && next && next->upos == "VERB")
        return moveTo([&](const WordReading& r) { return r.wordClass == Pronoun; });
    // A parenthetical word set off by a comma (например, впрочем,
    // по-видимому): a conjunction in the corpus, an adverb in the treebank
    // (the analyser's parenthetical reading). однако opening a sentence
    // stays a conjunction.
    if (token.upos == "CONJ" && next && next->form == "," &&
        (form != W("однако") || (previous && previous->form == ",")))
        if (moveTo([&](const WordReading& r) { return r.wordClass == Parenthetical; })) return true;
    // это after a dash ("трупиал -- это паразит"): a pronoun in the corpus,
    // a particle in the treebank.
    if (form == W("это") && previous && IsOneOf(previous->form, {"-", "--", "\x97", "\x96"}))
        return moveTo([&](const WordReading& r) { return r.wordClass == Particle; });
    // Comparatives used as adverbs (чаще, больше): the adjective's
    // comparative in the corpus, the adverb in the treebank.
    if (token.upos == "ADJ" && Feature(token.feats, "Degree") == "Cmp")
        return moveTo([&](const WordReading& r) { return r.wordClass == Adverb; });
    // A full form that is also a participle's: an adjective in the corpus,
    // in the treebank the participle when it does not stand right before a
    // word in its case (the noun it qualifies) or follows a comma
    // ("армии, погибших в бою"), an adjective otherwise.
    if (token.upos == "ADJ" && Feature(token.feats, "Variant").empty() &&
        Feature(token.feats, "Degree") != "Cmp") {
        const bool beforeItsNoun =
            next && IsOneOf(next->upos, {"NOUN", "PROPN", "ADJ", "DET"}) &&
            Feature(next->feats, "Case") == Feature(token.feats, "Case");
        const bool afterComma = previous && previous->form == ",";
        if (beforeItsNoun && !afterComma) return false;
        bool adjective = false;
        for (std::size_t i = 0; i < readings.size(); ++i)
            adjective = adjective || (gold[i] && readings[i].wordClass == Adjective);
        if (!adjective) return false;
        std::string participleTag = DictionaryTagOf(token.upos, token.feats);
        participleTag.replace(0, 4, "PRTF");
        return moveTo([&](const WordReading& r) {
            return r.wordClass == Participle && r.features[0] == features::kParticipleKind &&
                   importer::ReadingMatchesTag(RecordOf(r), participleTag);
        });
    }
    // A short form that is also the short form of a passive participle (был
    // избран): an adjective in the corpus, the participle in the treebank.
    if (token.upos == "ADJ" && Feature(token.feats, "Variant") == "Short") {
        bool adjective = false;
        for (std::size_t i = 0; i < readings.size(); ++i)
            adjective = adjective || (gold[i] && readings[i].wordClass == Adjective);
        if (!adjective) return false;
        std::string participleTag = DictionaryTagOf(token.upos, token.feats);
        participleTag.replace(0, 4, "PRTS");
        return moveTo([&](const WordReading& r) {
            return r.wordClass == Participle && r.features[0] == features::kParticipleKind &&
                   importer::ReadingMatchesTag(RecordOf(r), participleTag);
        });
    }
    return false;
}

}  // namespace

std::vector<char> GoldReadings(const CorpusSentence& sentence, std::size_t index,
                               std::span<const WordReading> readings) {
    const CorpusToken& token = sentence[index];
    std::vector<char> gold = MatchingReadings(token, readings);
    FollowTreebankConventions(token, index > 0 ? &sentence[index - 1] : nullptr,
                              index + 1 < sentence.size() ? &sentence[index + 1] : nullptr, readings,
                              gold);
    return gold;
}

std::vector<char> MatchingReadings(const CorpusToken& token, std::span<const WordReading> readings) {
    std::vector<char> gold(readings.size(), 0);
    const std::string tag = DictionaryTagOf(token.upos, token.feats);
    if (tag.empty()) return gold;
    // Nouns: the animacy the corpus gives, where the reading names one.
    const std::string_view animacy = Feature(token.feats, "Animacy");
    const std::uint8_t wantAnimacy = animacy == "Anim"   ? features::kAnimate
                                     : animacy == "Inan" ? features::kInanimate
                                                         : kUnsetFeature;
    bool any = false;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const WordReading& reading = readings[i];
        if (reading.wordClass == kUnsetFeature) continue;
        const AnalysisRecord record = RecordOf(reading);
        if (!importer::ReadingMatchesTag(record, tag) ||
            !importer::LemmaMatches(reading.lemma, token.lemma))
            continue;
        if (reading.wordClass == Noun && wantAnimacy != kUnsetFeature && reading.features[3] <= 1 &&
            reading.features[3] != wantAnimacy)
            continue;
        gold[i] = 1;
        any = true;
    }
    if (any) return gold;

    // Classes the corpus files under another part of speech (можно, надо,
    // нельзя, нет as adverbs or verbs; конечно as an adverb), and numerals,
    // whose wording shows no case: the class and the lemma.
    auto byClass = [&](std::initializer_list<std::uint8_t> classes) {
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const WordReading& reading = readings[i];
            if (std::find(classes.begin(), classes.end(), reading.wordClass) == classes.end() ||
                !importer::LemmaMatches(reading.lemma, token.lemma))
                continue;
            gold[i] = 1;
            any = true;
        }
    };
    if (token.upos == "ADV") byClass({Predicative, Parenthetical});
    else if (token.upos == "VERB") byClass({Predicative});
    else if (token.upos == "NUM") byClass({Numeral, AdjectivalNumeral});
    if (any || token.upos != "ADJ") return gold;

    // A participle tagged as an adjective: its features, whatever its lemma.
    std::string participleTag = tag;
    if (tag.starts_with("ADJF")) participleTag.replace(0, 4, "PRTF");
    else if (tag.starts_with("ADJS")) participleTag.replace(0, 4, "PRTS");
    else return gold;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const WordReading& reading = readings[i];
        if (reading.wordClass != Participle) continue;
        if (importer::ReadingMatchesTag(RecordOf(reading), participleTag)) gold[i] = 1;
    }
    return gold;
}

std::vector<CorpusSentence> PronounVariants(const CorpusSentence& sentence) {
    struct Pronoun {
        std::string_view form, lemma, number, gender;
    };
    static const Pronoun kPronouns[] = {{W("его"), W("ОН"), "Sing", "Masc"},
                                        {W("ее"), W("ОНА"), "Sing", "Fem"},
                                        {W("их"), W("ОНИ"), "Plur", ""}};
    auto which = [](const CorpusToken& token) -> const Pronoun* {
        if (token.upos != "PRON") return nullptr;
        const std::string form = importer::LemmaMatchKey(token.form);
        for (const Pronoun& pronoun : kPronouns)
            if (form == pronoun.form) return &pronoun;
        return nullptr;
    };
    bool any = false;
    for (const CorpusToken& token : sentence) any = any || which(token) != nullptr;
    std::vector<CorpusSentence> variants;
    if (!any) return variants;
    for (const Pronoun& replacement : kPronouns) {
        CorpusSentence variant = sentence;
        bool changed = false;
        for (CorpusToken& token : variant) {
            const Pronoun* pronoun = which(token);
            if (!pronoun || pronoun == &replacement) continue;
            const bool capital = !token.form.empty() && static_cast<unsigned char>(token.form[0]) >= 0xC0 &&
                                 static_cast<unsigned char>(token.form[0]) <= 0xDF;
            token.form = std::string(replacement.form);
            if (capital) token.form[0] = static_cast<char>(static_cast<unsigned char>(token.form[0]) - 0x20);
            token.lemma = std::string(replacement.lemma);
            std::string feats = "Case=" + std::string(Feature(token.feats, "Case"));
            if (!replacement.gender.empty()) feats += "|Gender=" + std::string(replacement.gender);
            feats += "|Number=" + std::string(replacement.number) + "|Person=3";
            token.feats = feats;
            changed = true;
        }
        if (changed) variants.push_back(std::move(variant));
    }
    return variants;
}

}  // namespace lexova::training
