#include "importer/lexeme_split.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexova::importer {

namespace {

// Whether a comma-separated list of grammemes holds `grammeme`.
bool Has(std::string_view list, std::string_view grammeme) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(start, end - start) == grammeme) return true;
        start = end + 1;
    }
    return false;
}

// Whether a grammeme list is exactly masc, sing, nomn in any order.
bool IsMasculineSingularNominative(std::string_view list) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view g = list.substr(start, end - start);
        if (g != "masc" && g != "sing" && g != "nomn") return false;
        ++count;
        start = end + 1;
    }
    return count == 3;
}

// What the rules need to know of one tag.
struct TagFacts {
    std::string_view pos;   // first grammeme: NOUN, ADJF, NUMR, ...
    bool patronymic = false;
    bool feminine = false;  // lexeme part has femn
    bool masculine = false; // lexeme part has masc
    bool informal = false;  // lexeme part has Infr
    bool ordinal = false;   // Anum
    bool superlative = false;
    bool superlativeStart = false;  // form part is exactly masc,sing,nomn
    bool citation = false;  // a nominative that is no variant or abbreviation
    bool abbreviation = false;  // Abbr in either part
    bool unchanging = false;    // lexeme part has Fixd
    bool verbal = false;        // a verb, participle or gerund form
    bool prepositionVariant = false;  // form part has Vpre
    std::string_view lexemePart;
};

TagFacts FactsOf(std::string_view tag) {
    std::string_view lexemePart, formPart;
    SplitTag(tag, lexemePart, formPart);
    TagFacts facts;
    facts.pos = lexemePart.substr(0, lexemePart.find(','));
    facts.patronymic = Has(lexemePart, "Patr");
    facts.feminine = Has(lexemePart, "femn");
    facts.masculine = Has(lexemePart, "masc");
    facts.informal = Has(lexemePart, "Infr");
    facts.ordinal = Has(lexemePart, "Anum");
    facts.superlative = Has(lexemePart, "Supr");
    facts.superlativeStart = IsMasculineSingularNominative(formPart);
    facts.citation = Has(formPart, "nomn") && !Has(lexemePart, "Abbr");
    facts.abbreviation = Has(lexemePart, "Abbr") || Has(formPart, "Abbr");
    facts.unchanging = Has(lexemePart, "Fixd");
    facts.verbal = facts.pos == "VERB" || facts.pos == "INFN" || facts.pos == "PRTF" ||
                   facts.pos == "PRTS" || facts.pos == "GRND";
    facts.prepositionVariant = Has(formPart, "Vpre");
    facts.lexemePart = lexemePart;
    // Step: variants of spelling, errors, dialect, informal and archaic
    // forms are not lemmas.
    for (std::string_view odd : {"Erro", "Dist", "Infr", "Arch", "Abbr"}) {
        if (Has(formPart, odd)) facts.citation = false;
    }
    if (formPart.starts_with("V-") || formPart.find(",V-") != std::string_view::npos) {
        facts.citation = false;
    }
    return facts;
}

// Group keys of forms: 0 stays in the lexeme; the others name a new lexeme.
constexpr std::uint32_t kStays = 0;
constexpr std::uint32_t kPatronymicBase = 1;  // + 2 * feminine + informal: 1..4
constexpr std::uint32_t kNumeralAdjective = 5;
constexpr std::uint32_t kFeminine = 6;
constexpr std::uint32_t kFullWords = 7;  // the full forms under an abbreviated lemma
constexpr std::uint32_t kSuperlativeBase = 16;  // + run number
constexpr std::uint32_t kAbbreviationBase = 1u << 20;  // + abbreviation number
constexpr std::uint32_t kVariantBase = 1u << 21;       // + variant number

SplitRule RuleOfKey(std::uint32_t key) {
    if (key >= kVariantBase) return SplitRule::PrepositionVariant;
    if (key >= kAbbreviationBase || key == kFullWords) return SplitRule::Abbreviation;
    if (key >= kSuperlativeBase) return SplitRule::Superlative;
    if (key == kNumeralAdjective) return SplitRule::NumeralAdjective;
    if (key == kFeminine) return SplitRule::Feminine;
    return SplitRule::Patronymic;
}

}  // namespace

const char* SplitRuleName(SplitRule rule) {
    switch (rule) {
        case SplitRule::Patronymic: return "patronymics";
        case SplitRule::NumeralAdjective: return "adjectives of numerals and nouns";
        case SplitRule::Superlative: return "superlatives";
        case SplitRule::Feminine: return "feminines of masculine nouns";
        case SplitRule::Abbreviation: return "abbreviations";
        case SplitRule::PrepositionVariant: return "preposition variants";
    }
    return "?";
}

SplitCounts SplitJoinedLexemes(OpenCorporaSource& source, const SplitOptions& options) {
    SplitCounts counts{};
    const auto on = [&](SplitRule rule) { return options.enabled[static_cast<int>(rule)]; };

    std::vector<TagFacts> facts;
    facts.reserve(source.tags.size());
    for (const std::string& tag : source.tags) facts.push_back(FactsOf(tag));

    std::vector<Lexeme> result;
    result.reserve(source.lexemes.size() + source.lexemes.size() / 4);
    std::vector<std::uint32_t> keys;
    std::vector<std::uint32_t> groups;  // distinct keys other than kStays, in order
    std::vector<std::string> abbreviations;  // what tells the abbreviations of a lexeme apart
    std::vector<std::string> variants;       // the preposition variants of a lexeme
    // The number of `name` in `names`, added when new.
    const auto numberOf = [](std::vector<std::string>& names, std::string name) {
        auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) it = names.insert(names.end(), std::move(name));
        return static_cast<std::uint32_t>(it - names.begin());
    };

    for (Lexeme& lexeme : source.lexemes) {
        if (lexeme.forms.empty()) {
            result.push_back(std::move(lexeme));
            continue;
        }
        const TagFacts& lemma = facts[source.TagId(lexeme.paradigm, lexeme.forms[0])];

        // Step 1: the key of every form.
        keys.assign(lexeme.forms.size(), kStays);
        groups.clear();
        abbreviations.clear();
        variants.clear();
        std::uint32_t superlativeRun = 0;
        for (std::size_t k = 1; k < lexeme.forms.size(); ++k) {
            const TagFacts& form = facts[source.TagId(lexeme.paradigm, lexeme.forms[k])];
            std::uint32_t key = kStays;
            if (form.abbreviation != lemma.abbreviation && !form.verbal && !lemma.verbal) {
                // An unchanging abbreviation is told apart by its text, an
                // inflecting one by its lexeme tag.
                if (on(SplitRule::Abbreviation)) {
                    key = !form.abbreviation ? kFullWords
                          : form.unchanging
                              ? kAbbreviationBase + numberOf(abbreviations,
                                                             "=" + FormText(source, lexeme, k))
                              : kAbbreviationBase +
                                    numberOf(abbreviations, std::string(form.lexemePart));
                }
            } else if (form.prepositionVariant && !lemma.prepositionVariant) {
                if (on(SplitRule::PrepositionVariant)) {
                    key = kVariantBase + numberOf(variants, FormText(source, lexeme, k));
                }
            } else if (form.patronymic) {
                if (on(SplitRule::Patronymic) &&
                    !(lemma.patronymic && lemma.feminine == form.feminine &&
                      lemma.informal == form.informal)) {
                    key = kPatronymicBase + 2 * form.feminine + form.informal;
                }
            } else if (form.pos == "ADJF" &&
                       ((form.ordinal && !lemma.ordinal && lemma.pos == "ADJF") ||
                        lemma.pos == "NUMR" || lemma.pos == "NOUN")) {
                if (on(SplitRule::NumeralAdjective)) key = kNumeralAdjective;
            } else if (form.pos == "ADJF" && form.superlative && !lemma.superlative) {
                if (form.superlativeStart) ++superlativeRun;
                if (on(SplitRule::Superlative)) key = kSuperlativeBase + superlativeRun;
            } else if (form.pos == "NOUN" && lemma.pos == "NOUN" && form.feminine &&
                       lemma.masculine) {
                if (on(SplitRule::Feminine)) key = kFeminine;
            }
            keys[k] = key;
            if (key != kStays && std::find(groups.begin(), groups.end(), key) == groups.end()) {
                groups.push_back(key);
            }
        }
        if (groups.empty()) {
            result.push_back(std::move(lexeme));
            continue;
        }

        // Step 2: the lexeme keeps its unclaimed forms; each group becomes a
        // lexeme whose lemma form comes first.
        Lexeme kept;
        kept.paradigm = lexeme.paradigm;
        kept.stem = lexeme.stem;
        for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
            if (keys[k] == kStays) kept.forms.push_back(lexeme.forms[k]);
        }
        result.push_back(std::move(kept));

        std::array<bool, kSplitRuleCount> ruleUsed{};
        for (std::uint32_t key : groups) {
            Lexeme part;
            part.paradigm = lexeme.paradigm;
            part.stem = lexeme.stem;
            std::size_t lemmaAt = std::size_t(-1);
            for (std::size_t k = 0; k < lexeme.forms.size(); ++k) {
                if (keys[k] != key) continue;
                const std::uint16_t form = lexeme.forms[k];
                if (lemmaAt == std::size_t(-1) &&
                    facts[source.TagId(lexeme.paradigm, form)].citation) {
                    lemmaAt = part.forms.size();
                }
                part.forms.push_back(form);
            }
            if (lemmaAt != std::size_t(-1) && lemmaAt != 0) {
                std::rotate(part.forms.begin(), part.forms.begin() + lemmaAt,
                            part.forms.begin() + lemmaAt + 1);
            }
            result.push_back(std::move(part));
            const auto rule = static_cast<std::size_t>(RuleOfKey(key));
            ++counts[rule].lexemesMade;
            ruleUsed[rule] = true;
        }
        for (std::size_t rule = 0; rule < kSplitRuleCount; ++rule) {
            if (ruleUsed[rule]) ++counts[rule].lexemesSplit;
        }
    }
    source.lexemes = std::move(result);
    return counts;
}

}  // namespace lexova::importer
