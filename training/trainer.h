// Training the disambiguation model on a disambiguated corpus: the corpus's
// tokens are analysed with the loaded dictionary, each token's annotation is
// matched to the readings that stand for it, and an averaged structured
// perceptron learns to choose them, decoding each sentence as a chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "disambiguation/model.h"
#include "training/tagged_corpus.h"

namespace lexova::training {

struct TrainingOptions {
    unsigned epochs = 8;
    // Runs over the training sentences in different orders; the model is
    // the mean of their weights.
    unsigned runs = 3;
    // Weights smaller than this (in absolute value) are left out of the
    // model: the smallest change few choices and only make the file larger.
    float minimumWeight = 0.3f;
    // Every `heldOutEvery`-th sentence (the last of each group) is kept out
    // of training and scored; 0 trains on every sentence.
    std::size_t heldOutEvery = 10;
    bool lemmaIsParticiple = false;  // as the readings are built
};

// Counts of the words of one part of the corpus, and how often the choice
// was right.
struct ChoiceCount {
    std::uint64_t words = 0;       // word tokens with readings
    std::uint64_t labelled = 0;    // ... whose annotation a reading stands for
    std::uint64_t ambiguous = 0;   // ... labelled, with more than one reading
    std::uint64_t lemma = 0;       // labelled, the chosen reading has a right lemma
    std::uint64_t pos = 0;         // ... a right part of speech
    std::uint64_t full = 0;        // ... is one of the right readings
};

// A corpus annotation that no reading stands for.
struct Unmapped {
    std::uint64_t count = 0;
    std::vector<std::string> examples;  // "form (LEMMA): read as ...", code page 1251
};

struct TrainingReport {
    std::size_t sentences = 0;
    std::size_t trainingSentences = 0;
    std::size_t heldOutSentences = 0;
    std::uint64_t tokens = 0;          // corpus tokens
    std::uint64_t notWords = 0;        // punctuation, foreign words, numbers in digits
    std::uint64_t withoutReadings = 0; // words the analyser has no reading for
    ChoiceCount training;              // training words (the counts only)
    ChoiceCount heldOut;               // the model's choice on the held-out words
    ChoiceCount heldOutFirst;          // the first reading of the flat line, for comparison
    ChoiceCount heldOutViterbi;        // the best chain instead of the most probable reading
    double heldOutLogLikelihood = 0;   // per labelled ambiguous word, with the scale chosen
    std::size_t features = 0;          // weights in the model
    float scale = 1;
    // Annotations no reading stands for, by part of speech and feature names.
    std::map<std::string, Unmapped> unmapped;
};

// Trains on `sentences` with the dictionary loaded on this thread. Writes a
// line of progress per epoch to `log` when it is given. The weights come
// sorted by key.
void TrainDisambiguator(const std::vector<CorpusSentence>& sentences,
                        const TrainingOptions& options, std::vector<FeatureWeight>& weights,
                        TrainingReport& report, std::ostream* log);

// Prints the report: the sizes, the held-out accuracy and the annotations no
// reading stands for (the `unmappedLimit` most frequent). UTF-8.
void PrintTrainingReport(const TrainingReport& report, std::size_t unmappedLimit,
                         std::ostream& out);

}  // namespace lexova::training
