/*
 * Builds the grammatical tag table and turns analysis records into tag lists, then into three
 * kinds of output: worded descriptions, UD part of speech and FEATS strings, and a Markdown dump
 * of the table. Each table row ties a feature and code to English, short Russian and long Russian
 * words, a UD part of speech or feature, and OpenCorpora tags. A lazily built index gives
 * constant-time lookup by feature and code. ReadingTags picks which feature bytes of a record to
 * read for each word class. WordTags and UdTagOf then render the resulting list through FindTag,
 * so a tag with no row in the table contributes nothing.
 */
#include "grammar_text/tags.h"

#include <algorithm>
#include <vector>

#include "text/cp1251_literal.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

using F = TagFeature;

// Each row holds the feature, the code, words in the order English, short Russian, long Russian,
// then the UD part of speech, the UD feature, the OpenCorpora tags and a note. Words keep their
// trailing separator because WordTags concatenates them as they are. An empty word means the value
// is not shown in that style. Codes must stay below 17 to fit TagIndex. A later row with the same
// feature and code would replace an earlier one in the index.
std::vector<TagRow> MakeTable() {
    // Words: English, short Russian, long Russian.
    return {
        // Part of speech: the code is the word class.
        {F::PartOfSpeech, Noun, {"Noun, ", "", W("Сущ., ")}, "NOUN", "", "NOUN", ""},
        {F::PartOfSpeech, Verb, {"Verb, ", "", W("Гл., ")}, "VERB", "VerbForm=Fin", "VERB",
         "finite forms: indicative and imperative"},
        {F::PartOfSpeech, Adjective, {"Adj, ", "", W("Прил., ")}, "ADJ", "", "ADJF, ADJS, COMP",
         ""},
        {F::PartOfSpeech, Participle, {"", "", ""}, "VERB", "", "PRTF, PRTS, GRND",
         "worded by its verb form"},
        {F::PartOfSpeech, Pronoun, {"Pron, ", "", W("Мс., ")}, "PRON", "", "NPRO", ""},
        {F::PartOfSpeech, Infinitive, {"Verb, inf, ", W("инф.,"), W("Гл., инфинитив, ")}, "VERB",
         "VerbForm=Inf", "INFN", ""},
        {F::PartOfSpeech, Preposition, {"Preposition, ", W("предл.,"), W("Предлог, ")}, "ADP", "",
         "PREP", ""},
        {F::PartOfSpeech, Conjunction, {"Conj, ", W("союз,"), W("Союз, ")}, "CCONJ", "", "CONJ",
         "the dictionary does not tell subordinating conjunctions apart"},
        {F::PartOfSpeech, Adverb, {"Adv, ", W("нареч.,"), W("Наречие, ")}, "ADV", "", "ADVB", ""},
        {F::PartOfSpeech, Numeral, {"Numeral, ", W("числит.,"), W("Числительное, ")}, "NUM", "",
         "NUMR", ""},
        {F::PartOfSpeech, Interjection, {"Interj, ", W("межд.,"), W("Междометие, ")}, "INTJ", "",
         "INTJ", ""},
        {F::PartOfSpeech, Particle, {"Particle, ", W("частиц.,"), W("Частица, ")}, "PART", "",
         "PRCL", ""},
        {F::PartOfSpeech, Parenthetical, {"Parenthesis, ", W("вводн.,"), W("Вводное, ")}, "ADV",
         "", "Prnt", ""},
        {F::PartOfSpeech, Predicative, {"Predicative, ", W("предик.,"), W("Предикатив, ")},
         "VERB", "", "PRED", ""},
        {F::PartOfSpeech, Comparative, {"Comparative, ", W("сравн.,"), W("Сравн., ")}, "ADJ",
         "Degree=Cmp", "COMP", ""},
        {F::PartOfSpeech, AdjectivalNumeral, {"Numeral, ", W("числит.,"), W("Числительное, ")},
         "NUM", "", "NUMR", "declined like an adjective"},
        {F::PartOfSpeech, 16, {"", W("фраз.,"), ""}, "X", "", "", "any class from 16 up"},

        {F::VerbForm, features::kParticipleKind, {"Part, ", W("прич.,"), W("Прич., ")}, "",
         "VerbForm=Part", "PRTF, PRTS", ""},
        {F::VerbForm, features::kGerundKind, {"Gerund, ", W("дееприч.,"), W("Дееприч., ")}, "",
         "VerbForm=Conv", "GRND", ""},

        {F::Unchanging, 1, {"unchanging ", W("неизм.,"), W("неизмен ")}, "", "", "Fixd",
         "a noun or adjective without inflection: no case or number"},

        {F::Case, features::kNominative, {"Nom, ", W("им.п.,"), W("Им. п., ")}, "", "Case=Nom",
         "nomn", ""},
        {F::Case, features::kGenitive, {"Gen, ", W("род.п.,"), W("Род. п., ")}, "", "Case=Gen",
         "gent", ""},
        {F::Case, features::kDative, {"Dat, ", W("дат.п.,"), W("Дат. п., ")}, "", "Case=Dat",
         "datv", ""},
        {F::Case, features::kAccusative, {"Acc, ", W("вин.п.,"), W("Вин. п., ")}, "", "Case=Acc",
         "accs", ""},
        {F::Case, features::kInstrumental, {"Abl, ", W("тв.п.,"), W("Тв. п., ")}, "", "Case=Ins",
         "ablt", "the instrumental"},
        {F::Case, features::kPrepositional, {"Prep, ", W("пр.п.,"), W("Пр. п., ")}, "",
         "Case=Loc", "loct", ""},
        {F::Case, features::kUnchanging, {"Unchanging, ", W("неизмен.,"), W("Неизменяемое, ")},
         "", "", "Fixd", "one reading for every case"},

        {F::Number, features::kSingular, {"Sg, ", W("ед.ч.,"), W("ед. ч., ")}, "", "Number=Sing",
         "sing", ""},
        {F::Number, features::kPlural, {"Pl, ", W("мн.ч.,"), W("мн. ч., ")}, "", "Number=Plur",
         "plur", ""},

        {F::Gender, features::kMasculine, {"Masc, ", W("муж.р.,"), W("муж. р., ")}, "",
         "Gender=Masc", "masc", ""},
        {F::Gender, features::kFeminine, {"Fem, ", W("жен.р.,"), W("жен. р., ")}, "",
         "Gender=Fem", "femn", ""},
        {F::Gender, features::kNeuter, {"Neutr, ", W("ср.р.,"), W("ср. р., ")}, "", "Gender=Neut",
         "neut", ""},

        {F::Animacy, features::kAnimate, {"Anim, ", "", W("од., ")}, "", "Animacy=Anim", "anim",
         "nouns"},
        {F::Animacy, features::kInanimate, {"Unanim, ", "", W("неод., ")}, "", "Animacy=Inan",
         "inan", "nouns"},

        {F::Mood, features::kIndicative, {"Indic, ", W("изъяв.,"), W("изъяв. накл., ")}, "",
         "Mood=Ind", "indc", ""},
        {F::Mood, features::kImperative, {"Imper, ", W("повел.,"), W("повел. накл., ")}, "",
         "Mood=Imp", "impr", ""},

        {F::Tense, features::kPast, {"Past, ", W("прош.вр.,"), W("прош. вр., ")}, "", "Tense=Past",
         "past", ""},
        {F::Tense, features::kPresentFuture,
         {"Pres/Fut, ", W("наст/буд.вр.,"), W("наст/будущ. вр., ")}, "", "Tense=Pres",
         "pres, futr", "finite forms of perfective verbs: Tense=Fut, futr"},
        {F::Tense, features::kFuture, {"Fut, ", W("буд.вр.,"), W("буд. вр., ")}, "", "Tense=Fut",
         "futr", ""},

        {F::Person, 1, {"1 p, ", W("1 л.,"), W("1 л., ")}, "", "Person=1", "1per", ""},
        {F::Person, 2, {"2 p, ", W("2 л.,"), W("2 л., ")}, "", "Person=2", "2per", ""},
        {F::Person, 3, {"3 p, ", W("3 л.,"), W("3 л., ")}, "", "Person=3", "3per", ""},

        {F::Voice, features::kActive, {"Active, ", W("действ.,"), W("действит., ")}, "",
         "Voice=Act", "actv", "participles"},
        {F::Voice, features::kPassive, {"Passive, ", W("страд.,"), W("страдат., ")}, "",
         "Voice=Pass", "pssv", "participles"},

        {F::Form, features::kFull, {"Full, ", W("полн.,"), W("полн., ")}, "", "", "ADJF, PRTF",
         ""},
        {F::Form, features::kShort, {"Brief, ", W("кратк.,"), W("кратк., ")}, "", "Variant=Short",
         "ADJS, PRTS", ""},
        {F::Form, features::kComparativeForm, {"Compar ", W("сравн.,"), W("сравн. степ. ")}, "",
         "Degree=Cmp", "COMP", ""},

        {F::Reflexive, 0, {"", "", ""}, "", "Voice=Act", "",
         "verbs, infinitives and gerunds without -ся"},
        {F::Reflexive, 1, {"reflex, ", "", W("возвр., ")}, "", "Voice=Mid", "",
         "the form ends in -ся or -сь"},

        {F::Aspect, 0, {"Perf, ", W("сов.в.,"), W("сов. в., ")}, "", "Aspect=Perf", "perf",
         "verb forms of entries marked св; not in the wording"},
        {F::Aspect, 1, {"Imperf, ", W("несов.в.,"), W("несов. в., ")}, "", "Aspect=Imp", "impf",
         "marked нсв; not in the wording"},
        {F::Aspect, 2, {"Biasp, ", W("двувид.,"), W("двувид., ")}, "", "", "",
         "marked св-нсв; not in the wording"},

        // Proper names: the kind the entry records (tag 249); the reading's
        // part of speech becomes PROPN. Not in the wording.
        {F::NameType, static_cast<std::uint8_t>(NameKind::Given), {"", "", ""}, "PROPN",
         "NameType=Giv", "Name", "a given name"},
        {F::NameType, static_cast<std::uint8_t>(NameKind::Surname), {"", "", ""}, "PROPN",
         "NameType=Sur", "Surn", "a surname"},
        {F::NameType, static_cast<std::uint8_t>(NameKind::Patronymic), {"", "", ""}, "PROPN",
         "NameType=Pat", "Patr", "a patronymic"},
        {F::NameType, static_cast<std::uint8_t>(NameKind::Place), {"", "", ""}, "PROPN",
         "NameType=Geo", "Geox", "a place"},
        {F::NameType, static_cast<std::uint8_t>(NameKind::Organisation), {"", "", ""}, "PROPN",
         "NameType=Com", "Orgn", "an organisation (UD's value for companies and organisations)"},
    };
}

// Built on the first call and never changed afterwards, so TagIndex can keep pointers into it for
// the life of the program.
const std::vector<TagRow>& Table() {
    static const std::vector<TagRow> table = MakeTable();
    return table;
}

// Rows by feature and code, for look-ups in constant time.
struct TagIndex {
    // Indexed by feature, then by code 0–16, where 16 is the catch-all part of speech. Slots with
    // no row stay null, and FindTag returns that null as "no such tag".
    std::array<std::array<const TagRow*, 17>, kTagFeatureCount> rows{};
    TagIndex() {
        for (const TagRow& row : Table())
            rows[static_cast<std::size_t>(row.feature)][row.code] = &row;
    }
};

const TagIndex& Index() {
    static const TagIndex index;
    return index;
}

// Maps 0 to English and 1 to short Russian; any other value, including negatives, selects long
// Russian.
int StyleIndex(int style) {
    if (style == 0) return 0;
    if (style == 1) return 1;
    return 2;
}

// Whether a noun or adjective entry is worded as unchanging: it has no
// inflection type and does not list its forms' features (a "@" in the first
// or second mark slot).
bool WordedUnchanging(const EntrySnapshot& entry) {
    // When this holds, Noun and Adjective readings get only the Unchanging tag and skip all case,
    // number and gender bytes.
    return entry.typeNumber < 1 && entry.marks[0] != "@" && entry.marks[1] != "@";
}

// The aspect code of an entry's mark, or -1 when the mark gives none.
int AspectOf(const EntrySnapshot& entry) {
    if (entry.mark == W("св")) return 0;
    if (entry.mark == W("нсв")) return 1;
    if (entry.mark == W("св-нсв")) return 2;
    return -1;
}

// Unknown codes are dropped here rather than stored. A zero or out-of-range feature byte therefore
// adds nothing, while direct tags.Add calls bypass this check. The Tag is marked as worded;
// shortStyle false hides it from the short Russian wording in WordTags.
void AddValue(TagList& tags, TagFeature feature, std::uint8_t code, bool shortStyle = true) {
    if (FindTag(feature, code)) tags.Add({feature, code, true, shortStyle});
}

void AddCaseNumberGender(TagList& tags, std::uint8_t caseCode, std::uint8_t number,
                         std::uint8_t gender) {
    AddValue(tags, F::Case, caseCode);
    AddValue(tags, F::Number, number);
    // Gender is added only in the singular. For example, plural genitive adds Case and Number and
    // ignores the gender byte.
    if (number == features::kSingular) AddValue(tags, F::Gender, gender);
}

// A word without its trailing separator (", ", "," or " ").
std::string_view Trimmed(std::string_view word) {
    while (!word.empty() && (word.back() == ' ' || word.back() == ',')) word.remove_suffix(1);
    // Example: "Сущ., " becomes "Сущ." and "Noun, " becomes "Noun". Internal separators such as
    // the one in "Verb, inf" are kept.
    return word;
}

}  // namespace

std::span<const TagRow> TagTable() { return Table(); }

// Returns a view into the static table, so it stays valid after the call.
std::string_view TagName(const TagRow& row, int style) {
    return Trimmed(row.words[static_cast<std::size_t>(StyleIndex(style))]);
}

const TagRow* FindTag(TagFeature feature, std::uint8_t code) {
    const auto f = static_cast<std::size_t>(feature);
    // Guards the index bounds, so any byte from a record can be passed in safely. Codes 17 and
    // above return null just like codes that have no row.
    if (f >= kTagFeatureCount || code >= 17) return nullptr;
    return Index().rows[f][code];
}

std::string_view TagFeatureName(TagFeature feature) {
    switch (feature) {
        case F::PartOfSpeech: return "Part of speech";
        case F::VerbForm: return "Verb form";
        case F::Unchanging: return "Unchanging";
        case F::Case: return "Case";
        case F::Number: return "Number";
        case F::Gender: return "Gender";
        case F::Animacy: return "Animacy";
        case F::Mood: return "Mood";
        case F::Tense: return "Tense";
        case F::Person: return "Person";
        case F::Voice: return "Voice";
        case F::Form: return "Form";
        case F::Reflexive: return "Reflexive";
        case F::Aspect: return "Aspect";
        case F::NameType: return "Name type";
    }
    // Reached only for values outside the enumerators listed above.
    return "";
}

TagList ReadingTags(const AnalysisRecord& record) {
    static const EntrySnapshot kNoSnapshot;
    // Records without an entry use an empty snapshot, so the mark and name checks below simply
    // find nothing.
    const EntrySnapshot& entry = record.entry ? *record.entry : kNoSnapshot;
    const auto& f = record.features;
    TagList tags;
    // Word classes 16 and above collapse to the single row 16, which is worded only in short
    // Russian and maps to UD X.
    const std::uint8_t wordClass = record.wordClass < 16 ? record.wordClass : 16;
    // The Participle part-of-speech tag is added inside its own case below instead.
    if (wordClass != Participle) tags.Add({F::PartOfSpeech, wordClass});

    switch (record.wordClass) {
        case Noun:
            if (WordedUnchanging(entry)) {
                tags.Add({F::Unchanging, 1});
                break;
            }
            AddValue(tags, F::Case, f[0]);
            AddValue(tags, F::Number, f[1]);
            AddValue(tags, F::Gender, f[2], false);
            AddValue(tags, F::Animacy, f[3], false);
            break;

        case Verb: {
            // For a verb the feature bytes are read as: 0 mood, 1 number, 3 reflexive flag, 4
            // tense, 5 person or gender. Tense and person are read only in the indicative.
            const bool indicative = f[0] == features::kIndicative;
            AddValue(tags, F::Mood, f[0]);
            if (indicative) AddValue(tags, F::Tense, f[4]);
            if (indicative && f[4] == features::kPresentFuture) AddValue(tags, F::Person, f[5]);
            AddValue(tags, F::Number, f[1]);
            // Past singular: the person byte holds the gender.
            if (indicative && f[4] == features::kPast && f[1] == features::kSingular)
                AddValue(tags, F::Gender, f[5]);
            // Always added for verbs. Code 0 has empty words but still yields Voice=Act in
            // UdTagOf, and code 1 yields Voice=Mid.
            tags.Add({F::Reflexive, static_cast<std::uint8_t>(f[3] != 0 ? 1 : 0)});
            break;
        }

        case Adjective:
            if (WordedUnchanging(entry)) {
                tags.Add({F::Unchanging, 1});
                break;
            }
            // Byte 0 selects the form. Full forms read case, number and gender from bytes 1–3;
            // short forms read only number and gender; comparatives carry no further features. Any
            // other byte leaves just the part of speech.
            switch (f[0]) {
                case features::kFull:
                    tags.Add({F::Form, f[0]});
                    AddCaseNumberGender(tags, f[1], f[2], f[3]);
                    break;
                case features::kShort:
                    tags.Add({F::Form, f[0]});
                    AddValue(tags, F::Number, f[2]);
                    if (f[2] == features::kSingular) AddValue(tags, F::Gender, f[3]);
                    break;
                case features::kComparativeForm:
                    tags.Add({F::Form, f[0]});
                    break;
                default:
                    break;
            }
            break;

        case Participle:
            tags.Add({F::PartOfSpeech, Participle});
            // Byte 0 separates gerunds from participles. Gerunds read tense from byte 1 and the
            // reflexive flag from byte 8, and they get no Voice tag.
            if (f[0] == features::kGerundKind) {
                tags.Add({F::VerbForm, features::kGerundKind});
                AddValue(tags, F::Tense, f[1]);
                tags.Add({F::Reflexive, static_cast<std::uint8_t>(f[8] != 0 ? 1 : 0)});
                break;
            }
            tags.Add({F::VerbForm, features::kParticipleKind});
            // Any byte 2 other than the passive code is treated as active.
            tags.Add({F::Voice, f[2] == features::kPassive ? features::kPassive
                                                             : features::kActive});
            AddValue(tags, F::Tense, f[1]);
            // Bytes 4–6 hold case, number and gender for the full form. A byte 3 that is neither
            // full nor short adds no Form tag.
            if (f[3] == features::kFull) {
                tags.Add({F::Form, features::kFull});
                AddCaseNumberGender(tags, f[4], f[5], f[6]);
            } else if (f[3] == features::kShort) {
                tags.Add({F::Form, features::kShort});
                AddValue(tags, F::Number, f[5]);
                if (f[5] == features::kSingular) AddValue(tags, F::Gender, f[6]);
            }
            // A reflexive participle is in the middle voice; the others keep their voice.
            if (f[8] != 0) tags.Add({F::Reflexive, 1});
            break;

        case Pronoun: {
            // Pronouns read case from byte 1, number from byte 2 and gender from byte 3; byte 0 is
            // not read.
            AddValue(tags, F::Case, f[1]);
            AddValue(tags, F::Number, f[2]);
            // Pronouns marked "Я" have no gender.
            const std::string_view ya = W("Я");
            const bool genderless =
                entry.marks[0] == ya || entry.marks[1] == ya || entry.marks[2] == ya;
            if (f[2] == features::kSingular && !genderless) AddValue(tags, F::Gender, f[3]);
            break;
        }

        case Infinitive:
            // Infinitives carry only the reflexive flag from byte 3, which UdTagOf renders as
            // Voice=Act or Voice=Mid.
            tags.Add({F::Reflexive, static_cast<std::uint8_t>(f[3] != 0 ? 1 : 0)});
            break;

        default:
            break;
    }

    if (record.wordClass == Verb || record.wordClass == Infinitive ||
        record.wordClass == Participle) {
        // Aspect comes from the entry mark, not from the feature bytes. It is added unworded, so
        // it reaches UD output but never WordTags.
        const int aspect = AspectOf(entry);
        if (aspect >= 0) tags.Add({F::Aspect, static_cast<std::uint8_t>(aspect), false});
    }
    // Unworded as well. In UdTagOf it switches the part of speech from NOUN to PROPN.
    if (record.wordClass == Noun && entry.nameKind != NameKind::None)
        tags.Add({F::NameType, static_cast<std::uint8_t>(entry.nameKind), false});
    return tags;
}

std::string WordTags(const TagList& tags, int style) {
    const int index = StyleIndex(style);
    std::string text;
    for (const Tag& tag : tags) {
        // Example: for a noun with short Russian style (index 1), Gender and Animacy were added
        // with shortStyle false and are skipped. In long style they appear as words such as "муж.
        // р., ".
        if (!tag.worded || (index == 1 && !tag.shortStyle)) continue;
        // The trailing separator stays in place, so the result usually ends in ", " or " ".
        if (const TagRow* row = FindTag(tag.feature, tag.code)) text.append(row->words[index]);
    }
    return text;
}

UdTag UdTagOf(const TagList& tags) {
    UdTag result;
    // Features by name; a later value of a feature replaces an earlier one
    // (the middle voice of a reflexive participle replaces its active voice).
    struct Pair {
        std::string_view name, value;
    };
    std::array<Pair, TagList::kMaxTags> pairs{};
    std::size_t count = 0;
    bool finite = false, perfective = false;
    // Splits a UD feature at the first '='. Entries with no '=', such as an empty UD column, are
    // ignored. Once every slot is in use, further new names are dropped.
    auto put = [&](std::string_view feature) {
        const auto equals = feature.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view name = feature.substr(0, equals);
        const std::string_view value = feature.substr(equals + 1);
        for (std::size_t i = 0; i < count; ++i) {
            if (pairs[i].name == name) {
                pairs[i].value = value;
                return;
            }
        }
        if (count < pairs.size()) pairs[count++] = {name, value};
    };
    for (const Tag& tag : tags) {
        const TagRow* row = FindTag(tag.feature, tag.code);
        if (!row) continue;
        // Part of speech sets upos even when its UD feature is empty. Only the Verb row counts as
        // finite, so infinitives and participles are excluded from the future rewrite.
        if (tag.feature == F::PartOfSpeech) {
            result.upos = row->upos;
            finite = tag.code == Verb;
        }
        if (tag.feature == F::Aspect && tag.code == 0) perfective = true;
        // This works because ReadingTags adds NameType after the part of speech, so upos is
        // already set by the time this tag is seen.
        if (tag.feature == F::NameType && result.upos == "NOUN") result.upos = row->upos;
        put(row->ud);
    }
    // The non-past of a perfective verb is its future.
    if (finite && perfective) {
        for (std::size_t i = 0; i < count; ++i)
            if (pairs[i].name == "Tense" && pairs[i].value == "Pres") pairs[i].value = "Fut";
    }
    // Names are ordered case-insensitively by ASCII letters, so "NameType" sorts before "Number".
    std::sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Pair& a, const Pair& b) {
                  return std::lexicographical_compare(
                      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                      [](char x, char y) {
                          auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                          };
                          return lower(x) < lower(y);
                      });
              });
    // Pairs are joined with '|'. With no pairs, feats stays empty.
    for (std::size_t i = 0; i < count; ++i) {
        if (!result.feats.empty()) result.feats += '|';
        result.feats.append(pairs[i].name);
        result.feats += '=';
        result.feats.append(pairs[i].value);
    }
    return result;
}

std::string TagTableMarkdown() {
    // Empty cells are shown as a dash. The note column does not go through this, so an empty note
    // leaves a blank cell.
    auto cell = [](std::string_view text) {
        return text.empty() ? std::string("—") : std::string(text);
    };
    std::string out =
        "| Feature | Code | English | Russian short | Russian long | UD | OpenCorpora | Note |\n"
        "|---|---|---|---|---|---|---|---|\n";
    // The first flag forces a feature heading on the first row regardless of this starting value.
    // After that, a feature name is written only when it differs from the row before.
    TagFeature previous = F::Aspect;
    bool first = true;
    for (const TagRow& row : Table()) {
        const bool newFeature = first || row.feature != previous;
        first = false;
        previous = row.feature;
        // Part of speech and UD feature share one column, separated by a space. Example: "VERB
        // VerbForm=Fin".
        std::string ud(row.upos);
        if (!row.ud.empty()) {
            if (!ud.empty()) ud += ' ';
            ud.append(row.ud);
        }
        out += "| ";
        out += newFeature ? std::string(TagFeatureName(row.feature)) : std::string();
        out += " | ";
        out += std::to_string(row.code);
        for (std::string_view word : row.words) {
            out += " | ";
            // The words are converted from CP1251 to UTF-8 and printed without their trailing
            // separators.
            out += cell(Cp1251ToUtf8(Trimmed(word)));
        }
        out += " | " + cell(ud) + " | " + cell(row.openCorpora) + " | " +
               std::string(row.note) + " |\n";
    }
    return out;
}

}  // namespace lexova
