#include "grammar_text/wording.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// Capacity of a feature text.
constexpr std::size_t kFeatureTextCapacity = 255;

// The words of one style. An empty word means that the style says nothing at
// that point; a code without a word appends nothing.
struct Vocabulary {
    std::array<std::string_view, 8> caseWord;     // codes 0..7 (6 has no word)
    std::array<std::string_view, 2> numberWord;   // codes 0..1
    std::array<std::string_view, 3> genderWord;   // codes 0..2
    std::array<std::string_view, 3> tenseWord;    // codes 0..2
    std::array<std::string_view, 2> animacyWord;  // codes 0..1 (empty in the short style)
    bool nounGenderAndAnimacy = false;            // nouns show gender and animacy
    std::string_view noun, unchanging, pronoun, adjective;
    std::string_view fullForm, shortForm, comparativeForm;
    std::string_view gerund, participle, passive, active, reflexive;
    std::string_view infinitive, finiteVerb, indicative, imperative;
    std::array<std::string_view, 3> personWord;  // persons 1..3
    std::array<std::string_view, 16> classWord;  // classes 6..15 (others unused)
    std::string_view phraseClass;                // classes from 16 up
};

Vocabulary MakeEnglish() {
    Vocabulary v;
    v.caseWord = {"Nom, ", "Gen, ", "Dat, ", "Acc, ", "Abl, ", "Prep, ", "", "Unchanging, "};
    v.numberWord = {"Sg, ", "Pl, "};
    v.genderWord = {"Masc, ", "Fem, ", "Neutr, "};
    v.tenseWord = {"Past, ", "Pres/Fut, ", "Fut, "};
    v.animacyWord = {"Anim, ", "Unanim, "};
    v.nounGenderAndAnimacy = true;
    v.noun = "Noun, ";
    v.unchanging = "unchanging ";
    v.pronoun = "Pron, ";
    v.adjective = "Adj, ";
    v.fullForm = "Full, ";
    v.shortForm = "Brief, ";
    v.comparativeForm = "Compar ";
    v.gerund = "Gerund, ";
    v.participle = "Part, ";
    v.passive = "Passive, ";
    v.active = "Active, ";
    v.reflexive = "reflex, ";
    v.infinitive = "Verb, inf, ";
    v.finiteVerb = "Verb, ";
    v.indicative = "Indic, ";
    v.imperative = "Imper, ";
    v.personWord = {"1 p, ", "2 p, ", "3 p, "};
    v.classWord[Preposition] = "Preposition, ";
    v.classWord[Conjunction] = "Conj, ";
    v.classWord[Adverb] = "Adv, ";
    v.classWord[Numeral] = "Numeral, ";
    v.classWord[Interjection] = "Interj, ";
    v.classWord[Particle] = "Particle, ";
    v.classWord[Parenthetical] = "Parenthesis, ";
    v.classWord[Predicative] = "Predicative, ";
    v.classWord[Comparative] = "Comparative, ";
    v.classWord[AdjectivalNumeral] = "Numeral, ";
    v.phraseClass = "";
    return v;
}

Vocabulary MakeRussianShort() {
    Vocabulary v;
    v.caseWord = {W("им.п.,"), W("род.п.,"), W("дат.п.,"), W("вин.п.,"),
                  W("тв.п.,"), W("пр.п.,"),  "",           W("неизмен.,")};
    v.numberWord = {W("ед.ч.,"), W("мн.ч.,")};
    v.genderWord = {W("муж.р.,"), W("жен.р.,"), W("ср.р.,")};
    v.tenseWord = {W("прош.вр.,"), W("наст/буд.вр.,"), W("буд.вр.,")};
    v.animacyWord = {"", ""};
    v.nounGenderAndAnimacy = false;
    v.noun = "";
    v.unchanging = W("неизм.,");
    v.pronoun = "";
    v.adjective = "";
    v.fullForm = W("полн.,");
    v.shortForm = W("кратк.,");
    v.comparativeForm = W("сравн.,");
    v.gerund = W("дееприч.,");
    v.participle = W("прич.,");
    v.passive = W("страд.,");
    v.active = W("действ.,");
    v.reflexive = "";
    v.infinitive = W("инф.,");
    v.finiteVerb = "";
    v.indicative = W("изъяв.,");
    v.imperative = W("повел.,");
    v.personWord = {W("1 л.,"), W("2 л.,"), W("3 л.,")};
    v.classWord[Preposition] = W("предл.,");
    v.classWord[Conjunction] = W("союз,");
    v.classWord[Adverb] = W("нареч.,");
    v.classWord[Numeral] = W("числит.,");
    v.classWord[Interjection] = W("межд.,");
    v.classWord[Particle] = W("частиц.,");
    v.classWord[Parenthetical] = W("вводн.,");
    v.classWord[Predicative] = W("предик.,");
    v.classWord[Comparative] = W("сравн.,");
    v.classWord[AdjectivalNumeral] = W("числит.,");
    v.phraseClass = W("фраз.,");
    return v;
}

Vocabulary MakeRussianLong() {
    Vocabulary v;
    v.caseWord = {W("Им. п., "), W("Род. п., "), W("Дат. п., "), W("Вин. п., "),
                  W("Тв. п., "), W("Пр. п., "),  "",              W("Неизменяемое, ")};
    v.numberWord = {W("ед. ч., "), W("мн. ч., ")};
    v.genderWord = {W("муж. р., "), W("жен. р., "), W("ср. р., ")};
    v.tenseWord = {W("прош. вр., "), W("наст/будущ. вр., "), W("буд. вр., ")};
    v.animacyWord = {W("од., "), W("неод., ")};
    v.nounGenderAndAnimacy = true;
    v.noun = W("Сущ., ");
    v.unchanging = W("неизмен ");
    v.pronoun = W("Мс., ");
    v.adjective = W("Прил., ");
    v.fullForm = W("полн., ");
    v.shortForm = W("кратк., ");
    v.comparativeForm = W("сравн. степ. ");
    v.gerund = W("Дееприч., ");
    v.participle = W("Прич., ");
    v.passive = W("страдат., ");
    v.active = W("действит., ");
    v.reflexive = W("возвр., ");
    v.infinitive = W("Гл., инфинитив, ");
    v.finiteVerb = W("Гл., ");
    v.indicative = W("изъяв. накл., ");
    v.imperative = W("повел. накл., ");
    v.personWord = {W("1 л., "), W("2 л., "), W("3 л., ")};
    v.classWord[Preposition] = W("Предлог, ");
    v.classWord[Conjunction] = W("Союз, ");
    v.classWord[Adverb] = W("Наречие, ");
    v.classWord[Numeral] = W("Числительное, ");
    v.classWord[Interjection] = W("Междометие, ");
    v.classWord[Particle] = W("Частица, ");
    v.classWord[Parenthetical] = W("Вводное, ");
    v.classWord[Predicative] = W("Предикатив, ");
    v.classWord[Comparative] = W("Сравн., ");
    v.classWord[AdjectivalNumeral] = W("Числительное, ");
    v.phraseClass = "";
    return v;
}

const Vocabulary& VocabularyOf(int style) {
    static const Vocabulary english = MakeEnglish();
    static const Vocabulary russianShort = MakeRussianShort();
    static const Vocabulary russianLong = MakeRussianLong();
    if (style == English) return english;
    if (style == RussianShort) return russianShort;
    return russianLong;
}

// Appends the word of `code`, or nothing when the code has no word.
template <std::size_t N>
void AppendValue(std::string& text, const std::array<std::string_view, N>& words,
                 std::uint8_t code) {
    if (code < N) text.append(words[code]);
}

void AppendPerson(std::string& text, const Vocabulary& v, std::uint8_t person) {
    if (person >= 1 && person <= 3) text.append(v.personWord[person - 1]);
}

// Case, number, and gender when the number is singular (adjective-like endings).
void AppendCaseNumberGender(std::string& text, const Vocabulary& v, std::uint8_t caseCode,
                            std::uint8_t number, std::uint8_t gender) {
    AppendValue(text, v.caseWord, caseCode);
    AppendValue(text, v.numberWord, number);
    if (number == 0) AppendValue(text, v.genderWord, gender);
}

// Whether a noun or adjective entry is worded as unchanging: it has no
// inflection type and does not list its forms' features (a "@" in the first
// or second mark slot).
bool WordedUnchanging(const EntrySnapshot& entry) {
    return entry.typeNumber < 1 && entry.marks[0] != "@" && entry.marks[1] != "@";
}

std::string Word(const AnalysisRecord& record, const Vocabulary& v) {
    static const EntrySnapshot kNoSnapshot;
    const EntrySnapshot& entry = record.entry ? *record.entry : kNoSnapshot;
    const auto& f = record.features;
    std::string text;

    switch (record.wordClass) {
        case Noun:
            text.append(v.noun);
            if (WordedUnchanging(entry)) {
                text.append(v.unchanging);
                break;
            }
            AppendValue(text, v.caseWord, f[0]);
            AppendValue(text, v.numberWord, f[1]);
            if (v.nounGenderAndAnimacy) {
                AppendValue(text, v.genderWord, f[2]);
                AppendValue(text, v.animacyWord, f[3]);
            }
            break;

        case Verb: {
            text.append(v.finiteVerb);
            const bool indicative = f[0] == 0;
            if (indicative) text.append(v.indicative);
            else if (f[0] == 1) text.append(v.imperative);
            if (indicative) AppendValue(text, v.tenseWord, f[4]);
            if (indicative && f[4] == 1) AppendPerson(text, v, f[5]);
            AppendValue(text, v.numberWord, f[1]);
            // Past singular: the person byte holds the gender.
            if (indicative && f[4] == 0 && f[1] == 0) AppendValue(text, v.genderWord, f[5]);
            if (f[3] != 0) text.append(v.reflexive);
            break;
        }

        case Adjective:
            text.append(v.adjective);
            if (WordedUnchanging(entry)) {
                text.append(v.unchanging);
                break;
            }
            switch (f[0]) {
                case 0:
                    text.append(v.fullForm);
                    AppendCaseNumberGender(text, v, f[1], f[2], f[3]);
                    break;
                case 1:
                    text.append(v.shortForm);
                    AppendValue(text, v.numberWord, f[2]);
                    if (f[2] == 0) AppendValue(text, v.genderWord, f[3]);
                    break;
                case 2:
                    text.append(v.comparativeForm);
                    break;
                default:
                    break;
            }
            break;

        case Participle:
            if (f[0] == 1) {
                text.append(v.gerund);
                AppendValue(text, v.tenseWord, f[1]);
            } else {
                text.append(v.participle);
                text.append(f[2] == 1 ? v.passive : v.active);
                AppendValue(text, v.tenseWord, f[1]);
                if (f[3] == 0) {
                    text.append(v.fullForm);
                    AppendCaseNumberGender(text, v, f[4], f[5], f[6]);
                } else if (f[3] == 1) {
                    text.append(v.shortForm);
                    AppendValue(text, v.numberWord, f[5]);
                    if (f[5] == 0) AppendValue(text, v.genderWord, f[6]);
                }
            }
            if (f[8] != 0) text.append(v.reflexive);
            break;

        case Pronoun: {
            text.append(v.pronoun);
            AppendValue(text, v.caseWord, f[1]);
            AppendValue(text, v.numberWord, f[2]);
            // Pronouns marked "Я" have no gender.
            const std::string_view ya = W("Я");
            const bool genderless = entry.marks[0] == ya || entry.marks[1] == ya ||
                                    entry.marks[2] == ya;
            if (f[2] == 0 && !genderless) AppendValue(text, v.genderWord, f[3]);
            break;
        }

        case Infinitive:
            text.append(v.infinitive);
            if (f[3] != 0) text.append(v.reflexive);
            break;

        default:
            if (record.wordClass < v.classWord.size()) text.append(v.classWord[record.wordClass]);
            else text.append(v.phraseClass);
            break;
    }

    CutInPlace(text, kFeatureTextCapacity);
    return text;
}

}  // namespace

std::string WordFeaturesEnglish(const AnalysisRecord& record) {
    return Word(record, VocabularyOf(English));
}

std::string WordFeaturesRussianShort(const AnalysisRecord& record) {
    return Word(record, VocabularyOf(RussianShort));
}

std::string WordFeaturesRussianLong(const AnalysisRecord& record) {
    return Word(record, VocabularyOf(RussianLong));
}

std::string WordFeatures(const AnalysisRecord& record, int style) {
    switch (style) {
        case English:
            return WordFeaturesEnglish(record);
        case RussianShort:
            return WordFeaturesRussianShort(record);
        default:
            return WordFeaturesRussianLong(record);
    }
}

}  // namespace lexova
