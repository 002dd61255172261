// Training data: reading the CoNLL-U corpus, mapping its tags to the
// dictionary's notation, choosing the readings that stand for a token
// (with the conventions of the treebank the model is scored on), and the
// pronoun variants of a sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_text.h"
#include "text/text_codec.h"
#include "training/tagged_corpus.h"

namespace lexova::training {
namespace {

using lexova::testing::ScratchDir;
using lexova::testing::WriteFileBytes;

// DictionaryTagOf writes a comma-separated tag: the class first, then the grammatical values in
// the order the expectations show. PROPN folds into NOUN and DET into ADJF, Number=Ptan becomes
// plur, Tense=Notpast becomes pres, and Animacy is dropped. A digit numeral, PUNCT and X give an
// empty string.
TEST(DictionaryTag, CorpusTagsInTheDictionarysNotation) {
    struct Case {
        const char* upos;
        const char* feats;
        const char* tag;
    };
    const Case cases[] = {
        {"NOUN", "Animacy=Inan|Case=Acc|Gender=Masc|Number=Sing", "NOUN,accs,sing,masc"},
        {"PROPN", "Case=Loc|Number=Ptan", "NOUN,loct,plur"},
        {"PRON", "Case=Ins|Number=Plur|Person=3", "NPRO,ablt,plur,3per"},
        {"ADJ", "Case=Nom|Gender=Fem|Number=Sing", "ADJF,nomn,sing,femn"},
        {"ADJ", "Gender=Neut|Number=Sing|Variant=Short", "ADJS,sing,neut"},
        {"ADJ", "Degree=Cmp", "COMP"},
        {"DET", "Case=Gen|Number=Plur", "ADJF,gent,plur"},
        {"VERB", "Aspect=Perf|VerbForm=Inf", "INFN"},
        {"VERB", "Aspect=Imp|VerbForm=Conv", "GRND"},
        {"VERB", "Mood=Ind|Number=Sing|Person=3|Tense=Notpast|VerbForm=Fin",
         "VERB,sing,indc,pres,3per"},
        {"VERB", "Gender=Fem|Mood=Ind|Number=Sing|Tense=Past|VerbForm=Fin",
         "VERB,sing,femn,indc,past"},
        {"NUM", "Case=Acc", "NUMR,accs"},
        {"NUM", "Form=Digit", ""},
        {"ADV", "Degree=Pos", "ADVB"},
        {"CONJ", "_", "CONJ"},
        {"PART", "_", "PRCL"},
        {"ADP", "_", "PREP"},
        {"INTJ", "_", "INTJ"},
        {"PUNCT", "_", ""},
        {"X", "_", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DictionaryTagOf(c.upos, c.feats), c.tag) << c.upos << " " << c.feats;
}

// Builds a candidate reading. The lemma and the result text go through Cp, and the features fill
// all nine positions, with U marking the unset ones.
WordReading Reading(const char* lemma, std::uint8_t wordClass, std::array<std::uint8_t, 9> features,
                    const char* text = "") {
    WordReading reading;
    reading.lemma = Cp(lemma);
    reading.result = Cp(text);
    reading.wordClass = wordClass;
    reading.features = features;
    return reading;
}

// The unset marker as a uint8_t, so it fits into the feature arrays without a narrowing cast.
constexpr std::uint8_t U = kUnsetFeature;

// The form and lemma go through Cp, while the UPOS and feature strings are kept exactly as given.
CorpusToken Token(const char* form, const char* lemma, const char* upos, const char* feats) {
    return {Cp(form), Cp(lemma), upos, feats};
}

// The indexes of the readings marked.
std::vector<std::size_t> Marked(const std::vector<char>& gold) {
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < gold.size(); ++i)
        if (gold[i]) marked.push_back(i);
    return marked;
}

// Only reading 1 matches the upper-case corpus lemma and all the features. Reading 0 differs in a
// feature, and reading 2 differs in the lemma.
TEST(GoldReadings, TheReadingWithTheLemmaAndTheFeatures) {
    const std::vector<WordReading> readings = {
        Reading("стол", Noun, {3, 0, 0, 1, U, U, U, U, U}),
        Reading("стол", Noun, {0, 0, 0, 1, U, U, U, U, U}),
        Reading("стола", Noun, {0, 0, 1, 1, U, U, U, U, U}),
    };
    const CorpusSentence sentence = {Token("стол", "СТОЛ", "NOUN", "Animacy=Inan|Case=Nom|Gender=Masc|Number=Sing")};
    EXPECT_EQ(Marked(GoldReadings(sentence, 0, readings)), (std::vector<std::size_t>{1}));
    // Another animacy is another reading.
    const CorpusSentence animate = {Token("стол", "СТОЛ", "NOUN", "Animacy=Anim|Case=Nom|Gender=Masc|Number=Sing")};
    // Even though DictionaryTagOf drops Animacy, GoldReadings still compares it, so an animate
    // corpus token marks no reading.
    EXPECT_TRUE(Marked(GoldReadings(animate, 0, readings)).empty());
    // Punctuation and foreign words have no reading.
    const CorpusSentence mark = {Token(",", ",", "PUNCT", "_")};
    EXPECT_TRUE(Marked(GoldReadings(mark, 0, readings)).empty());
}

TEST(GoldReadings, TheTreebanksConventions) {
    using namespace features;
    const WordReading personalAcc = Reading("он", Pronoun, {U, 3, 0, 0, U, U, U, U, U});
    const WordReading personalGen = Reading("он", Pronoun, {U, 1, 0, 0, U, U, U, U, U});
    const WordReading possessive = Reading("его", Pronoun, {U, 7, 7, U, U, U, U, U, U});
    const std::vector<WordReading> his = {personalAcc, personalGen, possessive};
    const CorpusToken hisGen = Token("его", "ОН", "PRON", "Case=Gen|Gender=Masc|Number=Sing|Person=3");
    const CorpusToken house = Token("дом", "ДОМ", "NOUN", "Animacy=Inan|Case=Nom|Gender=Masc|Number=Sing");
    const CorpusToken goes = Token("идёт", "ИДТИ", "VERB", "Mood=Ind|Number=Sing|Person=3|Tense=Notpast|VerbForm=Fin");
    // Before its noun, the possessive; elsewhere the corpus's reading.
    EXPECT_EQ(Marked(GoldReadings({hisGen, house}, 0, his)), (std::vector<std::size_t>{2}));
    EXPECT_EQ(Marked(GoldReadings({hisGen, goes}, 0, his)), (std::vector<std::size_t>{1}));

    // Relative где: a conjunction in the corpus, the adverb's reading.
    const std::vector<WordReading> where = {Reading("где", Adverb, {}), Reading("где", Conjunction, {})};
    EXPECT_EQ(Marked(GoldReadings({Token("где", "ГДЕ", "CONJ", "_")}, 0, where)),
              (std::vector<std::size_t>{0}));

    // и after как: the particle.
    const std::vector<WordReading> and_ = {Reading("и", Conjunction, {}), Reading("и", Particle, {})};
    const CorpusSentence asAlso = {Token("как", "КАК", "CONJ", "_"), Token("и", "И", "CONJ", "_")};
    // Position 1 is "и", and the rule looks at the token just before it.
    EXPECT_EQ(Marked(GoldReadings(asAlso, 1, and_)), (std::vector<std::size_t>{1}));
    const CorpusSentence plain = {Token("стол", "СТОЛ", "NOUN", "Case=Nom"), Token("и", "И", "CONJ", "_")};
    EXPECT_EQ(Marked(GoldReadings(plain, 1, and_)), (std::vector<std::size_t>{0}));

    // A short form that is also a passive participle's: the participle.
    const std::vector<WordReading> elected = {
        Reading("избранный", Adjective, {kShort, U, 0, 0, U, U, U, U, U}),
        Reading("избрать", Participle, {kParticipleKind, kPast, kPassive, kShort, U, 0, 0, U, 0}),
    };
    const CorpusToken short_ = Token("избран", "ИЗБРАННЫЙ", "ADJ", "Case=Nom|Gender=Masc|Number=Sing|Variant=Short");
    // The corpus lemma is the adjective's, yet the participle with lemma "избрать" is gold. This
    // convention overrides the lemma match shown in the first test.
    EXPECT_EQ(Marked(GoldReadings({short_}, 0, elected)), (std::vector<std::size_t>{1}));

    // A full one right before its noun stays the adjective; after a comma
    // it is the participle.
    const std::vector<WordReading> open = {
        Reading("открытый", Adjective, {kFull, 0, 0, 0, 1, U, U, U, U}),
        Reading("открыть", Participle, {kParticipleKind, kPast, kPassive, kFull, 0, 0, 0, 1, 0}),
    };
    const CorpusToken full = Token("открытый", "ОТКРЫТЫЙ", "ADJ", "Case=Nom|Gender=Masc|Number=Sing");
    EXPECT_EQ(Marked(GoldReadings({full, house}, 0, open)), (std::vector<std::size_t>{0}));
    // Same token, same readings: adding a comma in front moves the token to index 1 and changes
    // the choice to the participle.
    EXPECT_EQ(Marked(GoldReadings({Token(",", ",", "PUNCT", "_"), full, house}, 1, open)),
              (std::vector<std::size_t>{1}));
}

// The reader skips comment lines, accepts a CRLF ending (feats come out without the \r), and
// treats several blank lines as one sentence break. It also skips the multiword range line "1-2",
// and each form is stored through Cp.
TEST(TaggedCorpus, SentencesAndTokens) {
    const auto path = ScratchDir("tagged_corpus") / "corpus.conllu";
    WriteFileBytes(path,
                   "# a comment\n"
                   "1\tСтол\tСТОЛ\tNOUN\t_\tCase=Nom\t_\t_\t_\t_\n"
                   "2\tстоит\tСТОЯТЬ\tVERB\t_\tVerbForm=Fin\t_\t_\t_\t_\r\n"
                   "\n\n"
                   "1-2\tвдом\t_\t_\t_\t_\t_\t_\t_\t_\n"
                   "1\tв\tВ\tADP\t_\t_\t_\t_\t_\t_\n"
                   "2\tдом\tДОМ\tNOUN\t_\tCase=Acc\t_\t_\t_\t_\n");
    std::vector<CorpusSentence> sentences;
    std::string error;
    ASSERT_TRUE(ReadTaggedCorpus(path.string(), sentences, error)) << error;
    ASSERT_EQ(sentences.size(), 2u);
    ASSERT_EQ(sentences[0].size(), 2u);
    EXPECT_EQ(sentences[0][0].form, Cp("Стол"));
    EXPECT_EQ(sentences[0][1].feats, "VerbForm=Fin");
    ASSERT_EQ(sentences[1].size(), 2u);  // the multiword token's line is skipped
    EXPECT_EQ(sentences[1][1].upos, "NOUN");

    // The second line has only three fields, so reading fails and the error names the path and
    // line as "path:2:".
    WriteFileBytes(path, "1\tСтол\tСТОЛ\tNOUN\t_\tCase=Nom\t_\t_\t_\t_\n2\tстоит\tСТОЯТЬ\n");
    EXPECT_FALSE(ReadTaggedCorpus(path.string(), sentences, error));
    EXPECT_NE(error.find(path.string() + ":2:"), std::string::npos) << error;
    // A file that cannot be opened also fails, and the error names that file.
    EXPECT_FALSE(ReadTaggedCorpus((path.parent_path() / "none.conllu").string(), sentences, error));
    EXPECT_NE(error.find("none.conllu"), std::string::npos) << error;
}

TEST(PronounVariants, EachPronounReplacedByTheOthers) {
    const CorpusSentence sentence = {
        Token("Их", "ОНИ", "PRON", "Case=Gen|Number=Plur|Person=3"),
        Token("дом", "ДОМ", "NOUN", "Case=Nom"),
    };
    // Here the plural pronoun "Их" gives two variant sentences, masculine "Его" and feminine "Ее"
    // in the same case, each with its lemma and features rewritten. The capital letter and the
    // other tokens are copied over unchanged.
    const std::vector<CorpusSentence> variants = PronounVariants(sentence);
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_EQ(variants[0][0].form, Cp("Его"));
    EXPECT_EQ(variants[0][0].lemma, Cp("ОН"));
    EXPECT_EQ(variants[0][0].feats, "Case=Gen|Gender=Masc|Number=Sing|Person=3");
    EXPECT_EQ(variants[1][0].form, Cp("Ее"));
    EXPECT_EQ(variants[1][0].feats, "Case=Gen|Gender=Fem|Number=Sing|Person=3");
    EXPECT_EQ(variants[0][1].form, Cp("дом"));
    // A sentence without a pronoun gives no variants at all, not a copy of itself.
    EXPECT_TRUE(PronounVariants({Token("дом", "ДОМ", "NOUN", "Case=Nom")}).empty());
}

}  // namespace
}  // namespace lexova::training
