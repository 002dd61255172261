// The feature wordings: every class in the three styles, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/record.h"
#include "grammar_text/wording.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// The unset marker is kept as an int so that it can sit among the plain numbers of the initializer
// lists that Make takes; Make narrows it back to a byte.
constexpr int X = kUnsetFeature;

// Code page 1251 shown as UTF-8 (Russian letters only; other high bytes as
// \xNN), so that expectations can be written and read as plain text.
std::string Shown(const std::string& cp1251) {
    // Bytes below 0x80 pass through unchanged. 0xC0–0xFF map in order onto U+0410–U+044F, and 0xA8
    // and 0xB8 map onto U+0401 and U+0451. Each of these code points is below U+0800, so it fits
    // in two UTF-8 bytes. For example, 0xC0 gives U+0410, and 0x410 >> 6 = 0x10 and 0x410 & 0x3F =
    // 0x10 give the bytes 0xD0 0x90.
    std::string out;
    for (unsigned char c : cp1251) {
        unsigned code = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (c >= 0xC0) code = 0x410 + (c - 0xC0);
        else if (c == 0xA8) code = 0x401;
        else if (c == 0xB8) code = 0x451;
        // Any other high byte maps to no letter and is written as text, for example 0x96 as the
        // four characters \x96, so an unexpected byte shows up plainly in a failure message.
        if (code == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            continue;
        }
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The record and the snapshot its entry pointer refers to live in one heap object, so that pointer
// stays valid for as long as a Case holds the shared_ptr.
struct Reading {
    AnalysisRecord record;
    EntrySnapshot entry;
};

// A reading of `wordClass` with the given leading feature bytes (the rest
// unset), whose entry has `typeNumber` and the given mark characters.
std::shared_ptr<Reading> Make(std::uint8_t wordClass, std::initializer_list<int> features,
                              std::int32_t typeNumber = 1,
                              std::initializer_list<std::string_view> marks = {}) {
    // Feature bytes are written from index 0 in the order given, and marks fill the snapshot's
    // mark slots from the first. Callers pass only the leading features a class uses.
    auto reading = std::make_shared<Reading>();
    reading->record.wordClass = wordClass;
    std::size_t i = 0;
    for (int f : features) reading->record.features[i++] = static_cast<std::uint8_t>(f);
    reading->entry.typeNumber = typeNumber;
    i = 0;
    for (auto mark : marks) reading->entry.marks[i++] = std::string(mark);
    // The wording functions take only the record, so the type number and marks reach them through
    // this pointer.
    reading->record.entry = &reading->entry;
    return reading;
}

// A single reading with its expected text in each of the three styles: English, short Russian and
// long Russian.
struct Case {
    const char* what;
    std::shared_ptr<Reading> reading;
    const char* english;
    const char* russianShort;
    const char* russianLong;
};

// Every style's output is passed through Shown before the comparison, so the expectations are
// plain UTF-8 literals while the functions return code page 1251 bytes.
void ExpectWordings(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisRecord& record = c.reading->record;
        EXPECT_EQ(Shown(WordFeaturesEnglish(record)), c.english);
        EXPECT_EQ(Shown(WordFeaturesRussianShort(record)), c.russianShort);
        EXPECT_EQ(Shown(WordFeaturesRussianLong(record)), c.russianLong);
    }
}

// Noun bytes: case, number, gender, animacy.
TEST(Wording, Nouns) {
    // Make's default type number of 1 makes these inflected entries. With type 0 or -1 a noun is
    // worded as unchanging unless "@" appears in the first or second mark slot; in that case its
    // case, number, gender and animacy are worded as usual. The short style gives only case and
    // number.
    ExpectWordings({
        {"feminine inanimate nominative singular", Make(Noun, {0, 0, 1, 1}),
         "Noun, Nom, Sg, Fem, Unanim, ", "им.п.,ед.ч.,",
         "Сущ., Им. п., ед. ч., жен. р., неод., "},
        {"masculine animate genitive plural", Make(Noun, {1, 1, 0, 0}),
         "Noun, Gen, Pl, Masc, Anim, ", "род.п.,мн.ч.,",
         "Сущ., Род. п., мн. ч., муж. р., од., "},
        {"neuter dative", Make(Noun, {2, 0, 2, 1}), "Noun, Dat, Sg, Neutr, Unanim, ",
         "дат.п.,ед.ч.,", "Сущ., Дат. п., ед. ч., ср. р., неод., "},
        {"accusative", Make(Noun, {3, 1, 1, 0}), "Noun, Acc, Pl, Fem, Anim, ", "вин.п.,мн.ч.,",
         "Сущ., Вин. п., мн. ч., жен. р., од., "},
        {"instrumental", Make(Noun, {4, 0, 0, 1}), "Noun, Abl, Sg, Masc, Unanim, ",
         "тв.п.,ед.ч.,", "Сущ., Тв. п., ед. ч., муж. р., неод., "},
        {"prepositional", Make(Noun, {5, 1, 2, 1}), "Noun, Prep, Pl, Neutr, Unanim, ",
         "пр.п.,мн.ч.,", "Сущ., Пр. п., мн. ч., ср. р., неод., "},
        {"case 6 has no word", Make(Noun, {6, 0, 0, 1}), "Noun, Sg, Masc, Unanim, ", "ед.ч.,",
         "Сущ., ед. ч., муж. р., неод., "},
        {"whole-word reading of an inflected entry", Make(Noun, {7, 7, 0, 1}),
         "Noun, Unchanging, Masc, Unanim, ", "неизмен.,",
         "Сущ., Неизменяемое, муж. р., неод., "},
        {"no inflection type: unchanging", Make(Noun, {0, 0, 2, 1}, 0), "Noun, unchanging ",
         "неизм.,", "Сущ., неизмен "},
        {"nothing decoded counts as no type", Make(Noun, {0, 0, 2, 1}, -1), "Noun, unchanging ",
         "неизм.,", "Сущ., неизмен "},
        {"no type but forms from the delta dictionary (first mark)",
         Make(Noun, {0, 1, 0, 0}, 0, {"@"}), "Noun, Nom, Pl, Masc, Anim, ", "им.п.,мн.ч.,",
         "Сущ., Им. п., мн. ч., муж. р., од., "},
        {"no type, delta mark in the second slot", Make(Noun, {1, 1, 2, 0}, 0, {"*", "@"}),
         "Noun, Gen, Pl, Neutr, Anim, ", "род.п.,мн.ч.,",
         "Сущ., Род. п., мн. ч., ср. р., од., "},
        {"a delta mark in the third slot does not count", Make(Noun, {0, 0, 0, 0}, 0, {"*", "1", "@"}),
         "Noun, unchanging ", "неизм.,", "Сущ., неизмен "},
        {"unset bytes print nothing", Make(Noun, {X, X, X, X}), "Noun, ", "", "Сущ., "},
    });
}

// Verb bytes: mood, number, -, reflexive, tense, person (gender in the past singular).
TEST(Wording, FiniteVerbs) {
    // Byte 2 is left unset because verbs do not use it. Person appears only with tense value 1;
    // gender replaces person only in the past singular. The short style never words the reflexive
    // byte.
    ExpectWordings({
        {"present/future third plural: person before number", Make(Verb, {0, 1, X, 0, 1, 3}),
         "Verb, Indic, Pres/Fut, 3 p, Pl, ", "изъяв.,наст/буд.вр.,3 л.,мн.ч.,",
         "Гл., изъяв. накл., наст/будущ. вр., 3 л., мн. ч., "},
        {"first singular reflexive", Make(Verb, {0, 0, X, 1, 1, 1}),
         "Verb, Indic, Pres/Fut, 1 p, Sg, reflex, ", "изъяв.,наст/буд.вр.,1 л.,ед.ч.,",
         "Гл., изъяв. накл., наст/будущ. вр., 1 л., ед. ч., возвр., "},
        {"second person", Make(Verb, {0, 1, X, 0, 1, 2}), "Verb, Indic, Pres/Fut, 2 p, Pl, ",
         "изъяв.,наст/буд.вр.,2 л.,мн.ч.,", "Гл., изъяв. накл., наст/будущ. вр., 2 л., мн. ч., "},
        {"past singular: gender after number", Make(Verb, {0, 0, X, 0, 0, 1}),
         "Verb, Indic, Past, Sg, Fem, ", "изъяв.,прош.вр.,ед.ч.,жен.р.,",
         "Гл., изъяв. накл., прош. вр., ед. ч., жен. р., "},
        {"past singular neuter reflexive", Make(Verb, {0, 0, X, 2, 0, 2}),
         "Verb, Indic, Past, Sg, Neutr, reflex, ", "изъяв.,прош.вр.,ед.ч.,ср.р.,",
         "Гл., изъяв. накл., прош. вр., ед. ч., ср. р., возвр., "},
        {"past plural has no gender", Make(Verb, {0, 1, X, 0, 0, 0}), "Verb, Indic, Past, Pl, ",
         "изъяв.,прош.вр.,мн.ч.,", "Гл., изъяв. накл., прош. вр., мн. ч., "},
        {"future: no person", Make(Verb, {0, 0, X, 0, 2, 1}), "Verb, Indic, Fut, Sg, ",
         "изъяв.,буд.вр.,ед.ч.,", "Гл., изъяв. накл., буд. вр., ед. ч., "},
        {"imperative: neither tense, person nor gender", Make(Verb, {1, 0, X, 0, 0, 0}),
         "Verb, Imper, Sg, ", "повел.,ед.ч.,", "Гл., повел. накл., ед. ч., "},
        {"imperative plural reflexive", Make(Verb, {1, 1, X, 1, 1, 2}),
         "Verb, Imper, Pl, reflex, ", "повел.,мн.ч.,", "Гл., повел. накл., мн. ч., возвр., "},
        {"an unknown mood names nothing but the number", Make(Verb, {4, 1, X, 0, 1, 3}),
         "Verb, Pl, ", "мн.ч.,", "Гл., мн. ч., "},
    });
}

// Adjective bytes: form, case, number, gender, animacy.
TEST(Wording, Adjectives) {
    // Animacy (byte 4) appears in no wording. A short form skips the case byte. A comparative ends
    // the text with a space and no comma in every style. A form value of 3 stops after the class
    // word, with an empty short text.
    ExpectWordings({
        {"full masculine nominative singular", Make(Adjective, {0, 0, 0, 0, 1}),
         "Adj, Full, Nom, Sg, Masc, ", "полн.,им.п.,ед.ч.,муж.р.,",
         "Прил., полн., Им. п., ед. ч., муж. р., "},
        {"full plural: no gender, animacy never shown", Make(Adjective, {0, 3, 1, 1, 0}),
         "Adj, Full, Acc, Pl, ", "полн.,вин.п.,мн.ч.,", "Прил., полн., Вин. п., мн. ч., "},
        {"full feminine prepositional", Make(Adjective, {0, 5, 0, 1, 1}),
         "Adj, Full, Prep, Sg, Fem, ", "полн.,пр.п.,ед.ч.,жен.р.,",
         "Прил., полн., Пр. п., ед. ч., жен. р., "},
        {"short feminine", Make(Adjective, {1, X, 0, 1}), "Adj, Brief, Sg, Fem, ",
         "кратк.,ед.ч.,жен.р.,", "Прил., кратк., ед. ч., жен. р., "},
        {"short plural", Make(Adjective, {1, X, 1, X}), "Adj, Brief, Pl, ", "кратк.,мн.ч.,",
         "Прил., кратк., мн. ч., "},
        {"short form ignores a case byte", Make(Adjective, {1, 2, 0, 2}),
         "Adj, Brief, Sg, Neutr, ", "кратк.,ед.ч.,ср.р.,", "Прил., кратк., ед. ч., ср. р., "},
        {"comparative stops (no comma in English)", Make(Adjective, {2, 0, 0, 0}),
         "Adj, Compar ", "сравн.,", "Прил., сравн. степ. "},
        {"no inflection type: unchanging", Make(Adjective, {0, 0, 0, 0}, 0),
         "Adj, unchanging ", "неизм.,", "Прил., неизмен "},
        {"no type but explicit forms (first mark)", Make(Adjective, {0, 1, 0, 1}, 0, {"@"}),
         "Adj, Full, Gen, Sg, Fem, ", "полн.,род.п.,ед.ч.,жен.р.,",
         "Прил., полн., Род. п., ед. ч., жен. р., "},
        {"no type, explicit comparative (second mark)", Make(Adjective, {2, 7, X, X}, 0, {"*", "@"}),
         "Adj, Compar ", "сравн.,", "Прил., сравн. степ. "},
        {"an explicit mark in the third slot does not count", Make(Adjective, {0, 1, 0, 1}, 0, {"*", "1", "@"}),
         "Adj, unchanging ", "неизм.,", "Прил., неизмен "},
        {"an unknown form stops after the class word", Make(Adjective, {3, 0, 0, 0}), "Adj, ", "",
         "Прил., "},
    });
}

// Participle bytes: kind, tense, voice, form, case, number, gender, animacy, reflexive.
TEST(Wording, ParticiplesAndGerunds) {
    // Byte 0 chooses between participle and gerund. A gerund is worded only by its tense and
    // reflexive bytes. A participle with form value 2 stops after tense. The short style omits
    // "reflex", as it does for verbs.
    ExpectWordings({
        {"active present full", Make(Participle, {0, 1, 0, 0, 0, 0, 0, 1, 0}),
         "Part, Active, Pres/Fut, Full, Nom, Sg, Masc, ",
         "прич.,действ.,наст/буд.вр.,полн.,им.п.,ед.ч.,муж.р.,",
         "Прич., действит., наст/будущ. вр., полн., Им. п., ед. ч., муж. р., "},
        {"short passive past plural", Make(Participle, {0, 0, 1, 1, X, 1, X, X, 0}),
         "Part, Passive, Past, Brief, Pl, ", "прич.,страд.,прош.вр.,кратк.,мн.ч.,",
         "Прич., страдат., прош. вр., кратк., мн. ч., "},
        {"short passive singular neuter", Make(Participle, {0, 0, 1, 1, X, 0, 2, X, 0}),
         "Part, Passive, Past, Brief, Sg, Neutr, ", "прич.,страд.,прош.вр.,кратк.,ед.ч.,ср.р.,",
         "Прич., страдат., прош. вр., кратк., ед. ч., ср. р., "},
        {"full plural reflexive", Make(Participle, {0, 0, 0, 0, 1, 1, 0, 0, 1}),
         "Part, Active, Past, Full, Gen, Pl, reflex, ",
         "прич.,действ.,прош.вр.,полн.,род.п.,мн.ч.,",
         "Прич., действит., прош. вр., полн., Род. п., мн. ч., возвр., "},
        {"passive present full feminine instrumental", Make(Participle, {0, 1, 1, 0, 4, 0, 1, 1, 0}),
         "Part, Passive, Pres/Fut, Full, Abl, Sg, Fem, ",
         "прич.,страд.,наст/буд.вр.,полн.,тв.п.,ед.ч.,жен.р.,",
         "Прич., страдат., наст/будущ. вр., полн., Тв. п., ед. ч., жен. р., "},
        {"an unknown form names no form, case or number",
         Make(Participle, {0, 0, 0, 2, 0, 0, 0, 0, 0}), "Part, Active, Past, ",
         "прич.,действ.,прош.вр.,", "Прич., действит., прош. вр., "},
        {"present gerund, reflexive", Make(Participle, {1, 1, X, X, X, X, X, X, 1}),
         "Gerund, Pres/Fut, reflex, ", "дееприч.,наст/буд.вр.,",
         "Дееприч., наст/будущ. вр., возвр., "},
        {"past gerund", Make(Participle, {1, 0, 0, 0, 0, 0, 0, 0, 0}), "Gerund, Past, ",
         "дееприч.,прош.вр.,", "Дееприч., прош. вр., "},
    });
}

// Pronoun bytes: form, case, number, gender.
TEST(Wording, Pronouns) {
    // Type number 48 with the mark Я in any of the first three slots suppresses the gender. The
    // same mark in the fourth slot is ignored, so gender is worded again.
    ExpectWordings({
        {"masculine singular", Make(Pronoun, {0, 0, 0, 0}), "Pron, Nom, Sg, Masc, ",
         "им.п.,ед.ч.,муж.р.,", "Мс., Им. п., ед. ч., муж. р., "},
        {"plural", Make(Pronoun, {0, 2, 1, X}), "Pron, Dat, Pl, ", "дат.п.,мн.ч.,",
         "Мс., Дат. п., мн. ч., "},
        {"mark Я in the first slot: no gender", Make(Pronoun, {0, 4, 0, 1}, 48, {W("Я")}),
         "Pron, Abl, Sg, ", "тв.п.,ед.ч.,", "Мс., Тв. п., ед. ч., "},
        {"mark Я in the third slot: no gender", Make(Pronoun, {0, 3, 0, 0}, 48, {"*", "1", W("Я")}),
         "Pron, Acc, Sg, ", "вин.п.,ед.ч.,", "Мс., Вин. п., ед. ч., "},
        {"mark Я in the fourth slot does not count",
         Make(Pronoun, {0, 1, 0, 1}, 48, {"*", "1", "2", W("Я")}), "Pron, Gen, Sg, Fem, ",
         "род.п.,ед.ч.,жен.р.,", "Мс., Род. п., ед. ч., жен. р., "},
    });
}

// Only byte 3 (reflexive) affects an infinitive. Its English and long wordings add the reflexive
// word, and the short wording stays the same.
TEST(Wording, Infinitives) {
    ExpectWordings({
        {"plain", Make(Infinitive, {X, X, X, 0}), "Verb, inf, ", "инф.,", "Гл., инфинитив, "},
        {"reflexive", Make(Infinitive, {X, X, X, 1}), "Verb, inf, reflex, ", "инф.,",
         "Гл., инфинитив, возвр., "},
    });
}

// Classes without features: the class word alone, whatever the bytes hold.
TEST(Wording, OtherClasses) {
    // The feature bytes are deliberately filled, yet nothing past the class word appears. Classes
    // 16 and 255 give an empty English and long wording, while the short style still prints its
    // phrase word.
    ExpectWordings({
        {"preposition", Make(Preposition, {7, 7}, 0), "Preposition, ", "предл.,", "Предлог, "},
        {"conjunction", Make(Conjunction, {7, 7}, 0), "Conj, ", "союз,", "Союз, "},
        {"adverb", Make(Adverb, {7, 7}, 0), "Adv, ", "нареч.,", "Наречие, "},
        {"numeral", Make(Numeral, {0, 1, 0, 0, 0}, 0), "Numeral, ", "числит.,",
         "Числительное, "},
        {"interjection", Make(Interjection, {7, 7}, 0), "Interj, ", "межд.,", "Междометие, "},
        {"particle", Make(Particle, {7, 7}, 0), "Particle, ", "частиц.,", "Частица, "},
        {"parenthetical", Make(Parenthetical, {7, 7}, 0), "Parenthesis, ", "вводн.,",
         "Вводное, "},
        {"predicative", Make(Predicative, {7, 7}, 0), "Predicative, ", "предик.,",
         "Предикатив, "},
        {"comparative", Make(Comparative, {7, 7}, 0), "Comparative, ", "сравн.,", "Сравн., "},
        {"adjectival numeral", Make(AdjectivalNumeral, {0, 2, 1, 0, 0}, 1), "Numeral, ",
         "числит.,", "Числительное, "},
        {"class 16", Make(16, {7, 7}, 0), "", "фраз.,", ""},
        {"class 255", Make(255, {}, 0), "", "фраз.,", ""},
    });
}

// Style 0 selects English and style 1 the short Russian wording. Any other value, including
// negative and large ones, falls back to the long Russian wording.
TEST(Wording, StyleChoosesTheWording) {
    auto reading = Make(Noun, {0, 0, 1, 1});
    const AnalysisRecord& record = reading->record;
    EXPECT_EQ(WordFeatures(record, 0), WordFeaturesEnglish(record));
    EXPECT_EQ(WordFeatures(record, 1), WordFeaturesRussianShort(record));
    for (int style : {2, 3, -1, 100}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(WordFeatures(record, style), WordFeaturesRussianLong(record));
    }
}

// A default record with no snapshot attached is worded as an entry with no inflection type. It
// reads as unchanging even though its feature bytes describe a full nominative masculine form.
TEST(Wording, ARecordWithoutSnapshotReadsAsAnEntryWithoutType) {
    AnalysisRecord record;
    record.wordClass = Adjective;
    record.features = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(WordFeaturesEnglish(record), "Adj, unchanging ");
}

}  // namespace
}  // namespace lexova
