// The pieces of the disambiguator that need no dictionary: the chain of
// choices (best chain, probabilities), the model file and its checks, the
// end of a sentence, the wording of a probability; the model checked against
// the dictionary loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "disambiguation/features.h"
#include "disambiguation/lattice.h"
#include "disambiguation/line_ranker.h"
#include "disambiguation/model_file.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;

// A lattice of three tokens with 2, 3 and 2 readings and fixed scores, where
// the reading that scores best on its own is not the one of the best chain.
Lattice SmallLattice() {
    // Readings are numbered across the whole lattice: token 0 holds 0–1, token 1 holds 2–4, and
    // token 2 holds 5–6. Emission takes these global numbers.
    Lattice lattice;
    lattice.AddToken(2);
    lattice.AddToken(3);
    lattice.AddToken(2);
    const float emission[] = {1.0f, 0.5f, 2.0f, 0.0f, 0.3f, 0.0f, 0.4f};
    for (std::size_t r = 0; r < 7; ++r) lattice.Emission(r) = emission[r];
    // Transition(1, from, to) links token 0's reading `from` to token 1's reading `to`. The pair
    // 1→1 scores 3.0, and every other pair scores 0, -0.5 or -1.0 according to `to`.
    for (std::size_t from = 0; from < 2; ++from)
        for (std::size_t to = 0; to < 3; ++to)
            lattice.Transition(1, from, to) = (from == 1 && to == 1) ? 3.0f : -0.5f * to;
    // Into token 2 only the pair 1→0 scores 1.0; every other pair scores 0.
    for (std::size_t from = 0; from < 3; ++from)
        for (std::size_t to = 0; to < 2; ++to)
            lattice.Transition(2, from, to) = (from == 1 && to == 0) ? 1.0f : 0.0f;
    return lattice;
}

// Every chain's score, by brute force.
double ChainScore(const Lattice& lattice, const std::vector<std::size_t>& chain) {
    // Adds the emission of each chosen reading, found through First(t) plus the choice within the
    // token, and the transition from the previous token's choice.
    double score = 0;
    for (std::size_t t = 0; t < chain.size(); ++t) {
        score += lattice.Emission(lattice.First(t) + chain[t]);
        if (t > 0) score += lattice.Transition(t, chain[t - 1], chain[t]);
    }
    return score;
}

TEST(Lattice, BestPathIsTheBestChain) {
    const Lattice lattice = SmallLattice();
    std::vector<std::uint32_t> path;
    lattice.BestPath(path);
    // Tries all 2·3·2 = 12 chains and keeps the one with the highest score.
    double best = -1e9;
    std::vector<std::size_t> bestChain;
    for (std::size_t a = 0; a < 2; ++a)
        for (std::size_t b = 0; b < 3; ++b)
            for (std::size_t c = 0; c < 2; ++c) {
                const double score = ChainScore(lattice, {a, b, c});
                if (score > best) {
                    best = score;
                    bestChain = {a, b, c};
                }
            }
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(std::vector<std::size_t>(path.begin(), path.end()), bestChain);
    // The middle token alone would take its first reading (2.0).
    EXPECT_EQ(bestChain, (std::vector<std::size_t>{1, 1, 0}));
}

TEST(Lattice, AllowedReadingsRestrictTheChain) {
    const Lattice lattice = SmallLattice();
    // Token 1 may only take reading 2; token 2 has no flag set: any reading.
    std::vector<char> allowed = {0, 0, 0, 0, 1, 0, 0};
    std::vector<std::uint32_t> path;
    lattice.BestPath(path, &allowed);
    EXPECT_EQ(path[1], 2u);
    // Into reading 2 both transitions are -1.0, so token 0's own scores decide: 1.0 against 0.5.
    EXPECT_EQ(path[0], 0u);  // -0.5 * 2 after either; the first scores more
}

TEST(Lattice, MarginalsAreTheChainsProbabilities) {
    const Lattice lattice = SmallLattice();
    // Chain scores are multiplied by the scale before exponentiating, so the scale sharpens or
    // flattens the probabilities.
    const float scale = 0.7f;
    std::vector<float> probabilities;
    lattice.Marginals(scale, probabilities);
    // Brute force: the sum of exp(scale * score) over the chains through
    // each reading.
    std::vector<double> mass(7, 0.0);
    double total = 0;
    for (std::size_t a = 0; a < 2; ++a)
        for (std::size_t b = 0; b < 3; ++b)
            for (std::size_t c = 0; c < 2; ++c) {
                const double weight = std::exp(scale * ChainScore(lattice, {a, b, c}));
                total += weight;
                mass[a] += weight;
                mass[2 + b] += weight;
                mass[5 + c] += weight;
            }
    ASSERT_EQ(probabilities.size(), 7u);
    for (std::size_t r = 0; r < 7; ++r) EXPECT_NEAR(probabilities[r], mass[r] / total, 1e-5) << r;
}

TEST(Lattice, OneReadingIsCertainAndEmptyIsNothing) {
    Lattice lattice;
    std::vector<float> probabilities;
    std::vector<std::uint32_t> path;
    // An empty lattice yields no probabilities and no path, rather than failing.
    lattice.Marginals(1.0f, probabilities);
    lattice.BestPath(path);
    EXPECT_TRUE(probabilities.empty());
    EXPECT_TRUE(path.empty());
    lattice.AddToken(1);
    lattice.AddToken(2);
    lattice.Emission(1) = 5.0f;
    lattice.Marginals(1.0f, probabilities);
    // The only reading of a token is certain, so its probability is exactly 1.
    EXPECT_FLOAT_EQ(probabilities[0], 1.0f);
    EXPECT_NEAR(probabilities[1] + probabilities[2], 1.0f, 1e-6);
    // If the unset reading and the transitions score 0, the weights are e^5 against 1, which gives
    // about 0.9933.
    EXPECT_GT(probabilities[1], 0.99f);
}

TEST(SentenceEnd, LinesThatEndASentence) {
    struct Case {
        const char* line;
        bool ends;
    };
    // A blank or whitespace-only line ends a sentence, as does closing punctuation even when
    // followed by spaces, a quote or a bracket. A line ending in a closing mark alone, in a plain
    // word, in a hyphen (a word split over lines) or in a lone quote does not.
    const Case cases[] = {
        {"", true},
        {"   \t", true},
        {"Он пришёл.", true},
        {"Он пришёл?  ", true},
        {"Он сказал: \"Иди!\"", true},
        {"(так и было.)", true},
        {"\x85\xbb", true},  // … » (code page 1251)
        {"\xbb", false},
        {"и тогда он", false},
        {"сломан-", false},
        {"\"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(EndsSentence(c.line), c.ends) << c.line;
}

// The dashes of typed text read as the typeset dash (the training corpus's),
// as a neighbour, in the separator between two words and as a mark that does
// not end a clause; other marks keep their own keys.
TEST(PunctuationKeys, TypedDashesReadAsTheDash) {
    const std::string dash = "\x97";  // — (code page 1251)
    // Returns the keys of the token's text together with those of its single pseudo-reading, which
    // is passed as a span of one.
    auto keys = [](const std::string& mark) {
        const ReadingKeys pseudo = KeysOfToken(ContextKind::Punctuation, mark);
        return std::pair{KeysOfTokenText(ContextKind::Punctuation, mark, {&pseudo, 1}), pseudo};
    };
    const auto [dashKeys, dashPseudo] = keys(dash);
    ASSERT_TRUE(dashKeys.quoteOrDash);
    struct Case {
        std::string mark;
        bool asDash;
    };
    const Case cases[] = {
        {"--", true}, {"-", true}, {"\x96", true}, {"---", true},
        {",", false}, {"-,", false}, {"\xab", false},
    };
    for (const Case& c : cases) {
        const auto [token, pseudo] = keys(c.mark);
        // The form key, the ambiguity key and the pseudo-reading's tag must all equal the dash's
        // exactly when the case is marked as a dash.
        EXPECT_EQ(token.form == dashKeys.form, c.asDash) << c.mark;
        EXPECT_EQ(token.ambiguity == dashKeys.ambiguity, c.asDash) << c.mark;
        EXPECT_EQ(pseudo.tag == dashPseudo.tag, c.asDash) << c.mark;
        if (c.asDash) {
            EXPECT_TRUE(token.quoteOrDash) << c.mark;
        }
    }
}

TEST(ProbabilityText, FourDecimals) {
    // Four decimals rounded to the nearest (0.00006 gives 0.0001, 0.00004 gives 0.0000), with
    // values above 1 shown as 1.0000.
    EXPECT_EQ(ProbabilityText(1.0f), "1.0000");
    EXPECT_EQ(ProbabilityText(0.0f), "0.0000");
    EXPECT_EQ(ProbabilityText(0.97314f), "0.9731");
    EXPECT_EQ(ProbabilityText(0.00006f), "0.0001");
    EXPECT_EQ(ProbabilityText(0.00004f), "0.0000");
    EXPECT_EQ(ProbabilityText(0.04f), "0.0400");
    EXPECT_EQ(ProbabilityText(1.2f), "1.0000");
}

ModelFile SampleModel() {
    ModelFile model;
    model.dictionaryIdentity = "0123456789abcdef";
    model.trainedOn = "a test corpus";
    model.licence = "CC BY-SA 3.0";
    model.scale = 0.125f;
    // The keys rise from first to last, as the decoder requires, and include the largest 64-bit
    // key, which must survive the round trip.
    model.weights = {{3, 1.5f}, {17, -2.25f}, {0xFFFFFFFFFFFFFFFFull, 0.5f}};
    return model;
}

TEST(ModelFile, RoundTrip) {
    const ModelFile model = SampleModel();
    const std::string bytes = EncodeModelFile(model);
    // The file starts with a text line that marks it as a model.
    EXPECT_EQ(bytes.rfind("Lexova disambiguation model\n", 0), 0u);
    ModelFile back;
    std::string problem;
    ASSERT_TRUE(DecodeModelFile(bytes, back, problem)) << problem;
    EXPECT_EQ(back.dictionaryIdentity, model.dictionaryIdentity);
    EXPECT_EQ(back.trainedOn, model.trainedOn);
    EXPECT_EQ(back.licence, model.licence);
    // The scale comes back with the exact same value.
    EXPECT_EQ(back.scale, model.scale);
    ASSERT_EQ(back.weights.size(), model.weights.size());
    for (std::size_t i = 0; i < model.weights.size(); ++i) {
        EXPECT_EQ(back.weights[i].key, model.weights[i].key);
        EXPECT_EQ(back.weights[i].weight, model.weights[i].weight);
    }
    // Encoding what was decoded gives back the same bytes.
    EXPECT_EQ(EncodeModelFile(back), bytes);

    // The weights as the decoder reads them.
    const DisambiguationModel table(back.weights, back.scale);
    EXPECT_EQ(table.Weight(3), 1.5f);
    EXPECT_EQ(table.Weight(17), -2.25f);
    EXPECT_EQ(table.Weight(0xFFFFFFFFFFFFFFFFull), 0.5f);
    // A key missing from the table weighs 0.
    EXPECT_EQ(table.Weight(4), 0.0f);
    EXPECT_EQ(table.Size(), 3u);
}

TEST(ModelFile, DamagedFilesAreRefused) {
    const std::string good = EncodeModelFile(SampleModel());
    // The body starts after the first blank line, which ends the header.
    const std::size_t body = good.find("\n\n") + 2;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    std::string flipped = good;
    // Flipping one bit in the body leaves the size and header intact, so only the checksum can
    // catch it.
    flipped[body + 6] = static_cast<char>(flipped[body + 6] ^ 0x10);
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // a part of the problem's wording
    };
    const Case cases[] = {
        {"empty", "", "not a disambiguation model"},
        {"another file", "# Lexova dictionary\n", "not a disambiguation model"},
        {"cut short", good.substr(0, good.size() - 5), "cut short"},
        {"header cut", good.substr(0, body - 3), "header does not end"},
        {"a weight changed", flipped, "checksum"},
        {"a header field changed", replaced("licence: ", "licence: not "), "checksum"},
        {"another version",
         replaced("format-version: " + std::to_string(kModelFormatVersion), "format-version: 999"),
         "format version 999"},
        {"no weight count", replaced("weights: 3\n", ""), "lacks"},
    };
    for (const Case& c : cases) {
        ModelFile model;
        std::string problem;
        EXPECT_FALSE(DecodeModelFile(c.bytes, model, problem)) << c.name;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(ModelFile, WeightsOutOfOrderAreRefused) {
    ModelFile model = SampleModel();
    // After the swap the keys run 17 then 3, that is, downward.
    std::swap(model.weights[0], model.weights[1]);
    ModelFile back;
    std::string problem;
    EXPECT_FALSE(DecodeModelFile(EncodeModelFile(model), back, problem));
    EXPECT_NE(problem.find("out of order"), std::string::npos) << problem;
}

// Each test compiles a one-word dictionary, loads it, and records its identity; the model files
// the tests write go beside it. The dictionary is freed after each test.
class ModelLoad : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = testing::CompileTestDictionaryText("стол м 1b\n", "model_load");
        ASSERT_EQ(LoadDictionary(directory_.string(), true), 0) << DictionaryError();
        identity_ = DictionaryIdentity();
    }
    void TearDown() override { FreeDictionary(); }
    // Returns the error text and reports through `loaded` whether a model came back.
    std::string Load(bool& loaded) {
        std::string error;
        loaded = LoadDisambiguationModel(directory_.string(), error) != nullptr;
        return error;
    }
    std::string ModelPath() const { return (directory_ / kModelFileName).string(); }

    fs::path directory_;
    std::string identity_;
};

TEST_F(ModelLoad, TheModelOfTheDictionaryLoads) {
    ModelFile model = SampleModel();
    model.dictionaryIdentity = identity_;
    std::string error;
    ASSERT_TRUE(WriteModelFile(ModelPath(), model, error)) << error;
    bool loaded = false;
    EXPECT_EQ(Load(loaded), "");
    EXPECT_TRUE(loaded);
}

// With no model file the error names the path, says it is missing, and points to lexova train.
TEST_F(ModelLoad, MissingStaleOrDamagedNamesTheFileAndWhatToDo) {
    bool loaded = true;
    std::string error = Load(loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(ModelPath()), std::string::npos) << error;
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_NE(error.find("lexova train"), std::string::npos) << error;

    // Trained against another dictionary.
    std::string writeError;
    // The sample model's identity is not this dictionary's. The error gives the identity of the
    // dictionary loaded.
    ASSERT_TRUE(WriteModelFile(ModelPath(), SampleModel(), writeError)) << writeError;
    error = Load(loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("another dictionary"), std::string::npos) << error;
    EXPECT_NE(error.find(identity_), std::string::npos) << error;

    // Damaged.
    ModelFile model = SampleModel();
    model.dictionaryIdentity = identity_;
    std::string bytes = EncodeModelFile(model);
    // Dropping a single byte makes the file damaged.
    testing::WriteFileBytes(ModelPath(), bytes.substr(0, bytes.size() - 1));
    error = Load(loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_NE(error.find(ModelPath()), std::string::npos) << error;
}

// The model is checked against the dictionary loaded, by the identity its
// manifest gives: another dictionary beside the same model, or none loaded,
// refuses it.
TEST_F(ModelLoad, CheckedAgainstTheDictionaryLoaded) {
    ModelFile model = SampleModel();
    model.dictionaryIdentity = identity_;
    std::string error;
    ASSERT_TRUE(WriteModelFile(ModelPath(), model, error)) << error;

    const fs::path other =
        testing::CompileTestDictionaryText("стол м 1b\nдом м 1c\n", "model_load_2");
    // Loading the second dictionary replaces the first. The model is copied beside it but still
    // carries the first dictionary's identity.
    ASSERT_EQ(LoadDictionary(other.string(), true), 0) << DictionaryError();
    ASSERT_NE(DictionaryIdentity(), identity_);
    fs::copy_file(ModelPath(), other / kModelFileName, fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadDisambiguationModel(other.string(), error), nullptr);
    EXPECT_NE(error.find("another dictionary"), std::string::npos) << error;

    // After the dictionary is freed, even the matching model in the first directory is refused,
    // because there is nothing to check it against.
    FreeDictionary();
    bool loaded = true;
    error = Load(loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("no dictionary is loaded"), std::string::npos) << error;
}

}  // namespace
}  // namespace lexova
