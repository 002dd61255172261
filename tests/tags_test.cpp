// The tag table: the document of the tag set is the table, every value maps
// to a well-formed Universal Dependencies tag, and readings map as UD tags
// them (the wording itself is checked word for word by wording_test).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/record.h"
#include "grammar_text/tags.h"
#include "text/text_codec.h"

namespace lexova {
namespace {

// `X` stands for kUnsetFeature, so the feature lists below can mark positions a reading leaves
// unset without spelling the constant out each time.
constexpr int X = kUnsetFeature;

// Reads the whole file in binary mode, so line endings are compared byte for byte. A file that
// cannot be opened gives an empty string, and the caller reports that as a missing document.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TagTable, TheDocumentHoldsTheTable) {
    // LEXOVA_SOURCE_DIR must expand to a string literal, because it is joined to the relative path
    // by literal concatenation.
    const std::string document = ReadFile(LEXOVA_SOURCE_DIR "/docs/tags.md");
    ASSERT_FALSE(document.empty()) << "docs/tags.md is missing";
    const std::string begin = "<!-- table: lexova tags --markdown -->\n";
    const std::string end = "<!-- end of table -->";
    const auto from = document.find(begin);
    const auto to = document.find(end);
    // Both markers are asserted present before the substr below, so npos never enters the offset
    // arithmetic.
    ASSERT_NE(from, std::string::npos) << "docs/tags.md lacks the line " << begin;
    ASSERT_NE(to, std::string::npos) << "docs/tags.md lacks the line " << end;
    // Only the bytes from the end of the begin marker (its newline included) up to the start of
    // the end marker are compared. For example, begin at 10 with a 40-byte marker and end at 90
    // compares the 40 bytes starting at 50, so the generated markdown must end exactly where the
    // end marker starts.
    EXPECT_EQ(document.substr(from + begin.size(), to - from - begin.size()), TagTableMarkdown())
        << "docs/tags.md is out of date: put the output of 'lexova tags --markdown' between "
           "its markers";
}

// Walks the whole table once. Each (feature, code) pair may occur in one row only, and lookup must
// return that very row. The UPOS column is filled only for part-of-speech rows, drawn from the
// seventeen UD tags, and for name-type rows, which always give PROPN. Any UD feature must be a
// single Name=Value pair.
TEST(TagTable, EveryValueHasOneRowAndAWellFormedUdTag) {
    const std::set<std::string_view> upos = {"ADJ", "ADP",  "ADV",   "AUX",  "CCONJ", "DET",
                                             "INTJ", "NOUN", "NUM",  "PART", "PRON",  "PROPN",
                                             "PUNCT", "SCONJ", "SYM", "VERB", "X"};
    std::set<std::pair<int, int>> seen;
    for (const TagRow& row : TagTable()) {
        // set::insert reports false in `.second` for a pair already seen, which flags a second row
        // for the same value. The feature is cast to int so the key is a pair of plain ints.
        EXPECT_TRUE(seen.insert({static_cast<int>(row.feature), row.code}).second)
            << TagFeatureName(row.feature) << " " << int(row.code) << " twice";
        // Addresses are compared, not contents, so FindTag must hand back the table's own row
        // rather than an equal copy.
        EXPECT_EQ(FindTag(row.feature, row.code), &row);
        if (row.feature == TagFeature::PartOfSpeech) {
            EXPECT_TRUE(upos.count(row.upos)) << row.upos;
        } else if (row.feature == TagFeature::NameType) {
            EXPECT_EQ(row.upos, "PROPN");
        } else {
            EXPECT_TRUE(row.upos.empty());
        }
        // An empty UD value means the row has no UD feature. Otherwise the value must contain an
        // '=', start with an uppercase letter, and hold no '|', ',' or space, so that it stays one
        // pair when joined with '|' as in the expected strings below.
        if (!row.ud.empty()) {
            const auto equals = row.ud.find('=');
            ASSERT_NE(equals, std::string_view::npos) << row.ud;
            EXPECT_TRUE(row.ud[0] >= 'A' && row.ud[0] <= 'Z') << row.ud;
            EXPECT_EQ(row.ud.find_first_of("|, "), std::string_view::npos) << row.ud;
        }
    }
    // A code no row has, and the unset marker itself, must both give null rather than some nearby
    // row.
    EXPECT_EQ(FindTag(TagFeature::Case, 6), nullptr);
    EXPECT_EQ(FindTag(TagFeature::Number, X), nullptr);
}

// Keeps a record together with the entry it is meant to point at. The pointer is set only once the
// Reading sits in its final place, because copying or moving a Reading would leave `record.entry`
// aimed at the old entry.
struct Reading {
    AnalysisRecord record;
    EntrySnapshot entry;
};

// Copies the features into the record in order from index 0; later positions keep AnalysisRecord's
// own defaults. The marks are converted from UTF-8 because the entry holds them in code page 1251.
// A typeNumber of 0 is what the unchanging-noun cases below use, and firstMark fills marks[0].
Reading Make(std::uint8_t wordClass, std::initializer_list<int> features, std::string_view mark,
             std::int32_t typeNumber = 1, std::string_view firstMark = "") {
    Reading reading;
    reading.record.wordClass = wordClass;
    std::size_t i = 0;
    for (int f : features) reading.record.features[i++] = static_cast<std::uint8_t>(f);
    reading.entry.mark = Utf8ToCp1251(mark);
    reading.entry.typeNumber = typeNumber;
    reading.entry.marks[0] = Utf8ToCp1251(firstMark);
    return reading;
}

// Takes the reading by value and returns it with the name kind set, so it can wrap a Make(...)
// call directly. The entry pointer is still unset afterwards.
Reading Named(Reading reading, NameKind kind) {
    reading.entry.nameKind = kind;
    return reading;
}

// Each case pairs a reading with the UPOS and the full feature string UdTagOf must give, written
// in alphabetical order and joined with '|'. The cases cover: aspect choosing between future and
// present, nouns with no inflection (empty features unless the first mark is "@"), name kinds
// making nouns PROPN with a NameType, and a class of 16 or more falling back to X.
TEST(UdTagOf, ReadingsMapAsUniversalDependenciesTagsThem) {
    struct Case {
        const char* what;
        Reading reading;
        std::string_view upos;
        std::string feats;
    };
    Case cases[] = {
        {"noun, instrumental", Make(Noun, {4, 0, 2, 1}, "с"), "NOUN",
         "Animacy=Inan|Case=Ins|Gender=Neut|Number=Sing"},
        {"noun without inflection", Make(Noun, {7, 7, 0, 1}, "м", 0), "NOUN", ""},
        {"noun listing its forms", Make(Noun, {7, 7, 0, 1}, "м", 0, "@"), "NOUN",
         "Animacy=Inan|Gender=Masc"},
        {"perfective non-past is the future",
         Make(Verb, {0, 1, X, 0, 1, 3}, "св"), "VERB",
         "Aspect=Perf|Mood=Ind|Number=Plur|Person=3|Tense=Fut|VerbForm=Fin|Voice=Act"},
        {"imperfective non-past is the present", Make(Verb, {0, 0, X, 1, 1, 1}, "нсв"), "VERB",
         "Aspect=Imp|Mood=Ind|Number=Sing|Person=1|Tense=Pres|VerbForm=Fin|Voice=Mid"},
        {"biaspectual: no aspect", Make(Verb, {0, 0, X, 0, 0, 1}, "св-нсв"), "VERB",
         "Gender=Fem|Mood=Ind|Number=Sing|Tense=Past|VerbForm=Fin|Voice=Act"},
        {"imperative", Make(Verb, {1, 1, X, 0, X, 2}, "нсв"), "VERB",
         "Aspect=Imp|Mood=Imp|Number=Plur|VerbForm=Fin|Voice=Act"},
        {"reflexive infinitive", Make(Infinitive, {X, X, X, 1}, "нсв"), "VERB",
         "Aspect=Imp|VerbForm=Inf|Voice=Mid"},
        {"reflexive active participle", Make(Participle, {0, 1, 0, 0, 0, 0, 0, 0, 1}, "нсв"),
         "VERB",
         "Aspect=Imp|Case=Nom|Gender=Masc|Number=Sing|Tense=Pres|VerbForm=Part|Voice=Mid"},
        {"short passive participle", Make(Participle, {0, 0, 1, 1, X, 1, X, X, 0}, "св"), "VERB",
         "Aspect=Perf|Number=Plur|Tense=Past|Variant=Short|VerbForm=Part|Voice=Pass"},
        {"gerund", Make(Participle, {1, 1, X, X, X, X, X, X, 0}, "нсв"), "VERB",
         "Aspect=Imp|Tense=Pres|VerbForm=Conv|Voice=Act"},
        {"comparative adjective", Make(Adjective, {2}, "п"), "ADJ", "Degree=Cmp"},
        {"short adjective", Make(Adjective, {1, X, 0, 1}, "п"), "ADJ",
         "Gender=Fem|Number=Sing|Variant=Short"},
        {"pronoun without gender", Make(Pronoun, {0, 1, 0, 0}, "мс", 1, "Я"), "PRON",
         "Case=Gen|Number=Sing"},
        {"preposition", Make(Preposition, {}, "предл."), "ADP", ""},
        {"given name", Named(Make(Noun, {2, 0, 1, 0}, "жо"), NameKind::Given), "PROPN",
         "Animacy=Anim|Case=Dat|Gender=Fem|NameType=Giv|Number=Sing"},
        {"patronymic", Named(Make(Noun, {0, 1, X, 0}, "мо"), NameKind::Patronymic), "PROPN",
         "Animacy=Anim|Case=Nom|NameType=Pat|Number=Plur"},
        {"unchanging organisation", Named(Make(Noun, {7, 7, 1, 1}, "ж", 0), NameKind::Organisation),
         "PROPN", "NameType=Com"},
        {"place", Named(Make(Noun, {5, 0, 1, 1}, "ж"), NameKind::Place), "PROPN",
         "Animacy=Inan|Case=Loc|Gender=Fem|NameType=Geo|Number=Sing"},
        {"surname", Named(Make(Noun, {4, 0, 0, 0}, "мо"), NameKind::Surname), "PROPN",
         "Animacy=Anim|Case=Ins|Gender=Masc|NameType=Sur|Number=Sing"},
        // Only nouns are proper nouns: a name entry's other readings keep their class.
        {"adjective of a name entry", Named(Make(Adjective, {1, X, 0, 1}, "п"), NameKind::Surname),
         "ADJ", "Gender=Fem|Number=Sing|Variant=Short"},
        {"class from 16 up", Make(20, {}, ""), "X", ""},
    };
    // The pointer is set here, after the array is built, so that it aims at this case's own entry
    // and not at the temporary inside Make.
    for (Case& c : cases) {
        c.reading.record.entry = &c.reading.entry;
        // The reading passes through ReadingTags and then UdTagOf, so each expectation checks both
        // steps together.
        const UdTag tag = UdTagOf(ReadingTags(c.reading.record));
        EXPECT_EQ(tag.upos, c.upos) << c.what;
        EXPECT_EQ(tag.feats, c.feats) << c.what;
    }
}

// The tag list must carry an Aspect tag, yet the style-0 wording names only the class and the
// form, ending in ", ".
TEST(ReadingTags, TheAspectIsGivenButNotWorded) {
    Reading reading = Make(Infinitive, {X, X, X, 0}, "св");
    reading.record.entry = &reading.entry;
    const TagList tags = ReadingTags(reading.record);
    bool aspect = false;
    // The OR keeps `aspect` true once any tag has the Aspect feature.
    for (const Tag& tag : tags) aspect = aspect || tag.feature == TagFeature::Aspect;
    EXPECT_TRUE(aspect);
    EXPECT_EQ(WordTags(tags, 0), "Verb, inf, ");
}

// The name type reaches the formats only: the wordings are those of a common noun.
TEST(ReadingTags, TheNameTypeIsGivenButNotWorded) {
    // The two readings differ only in the name kind, so their wordings must agree in each of
    // styles 0, 1 and 2.
    Reading named = Named(Make(Noun, {1, 0, 1, 0}, "жо"), NameKind::Given);
    named.record.entry = &named.entry;
    Reading common = Make(Noun, {1, 0, 1, 0}, "жо");
    common.record.entry = &common.entry;
    for (int style : {0, 1, 2})
        EXPECT_EQ(WordTags(ReadingTags(named.record), style), WordTags(ReadingTags(common.record), style));
}

}  // namespace
}  // namespace lexova
