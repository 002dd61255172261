/*
 * Trains the disambiguation model from a tagged corpus. Prepare splits each corpus sentence into
 * the annotator's tokens, analyses each distinct word once through WordAnalyser, and marks gold
 * readings; the last sentence of each group of heldOutEvery is held out. Training sentences and
 * their pronoun variants get lemma-frequency buckets, counted so that a sentence never sees its
 * own lemmas, and become Examples whose emission and transition features are interned to dense
 * indexes. An averaged structured perceptron makes several shuffled runs over them, and the mean
 * of the runs' averaged weights, filtered by size and joined with the lemma buckets, is the model.
 * On held-out sentences a probability scale is searched to maximise log-likelihood, and accuracy
 * is then counted three ways for PrintTrainingReport.
 */
#include "training/trainer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <unordered_map>

#include "core/record.h"
#include "app/corpus.h"
#include "disambiguation/lattice.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova::training {

namespace {

// How many examples of each unmapped annotation the report keeps.
constexpr std::size_t kUnmappedExamples = 6;

// A single byte that fails this test is taken as punctuation by Prepare.
bool IsCorpusWordByte(unsigned char byte) {
    return IsWordChar(byte) || byte == 0xA8 || byte == 0xB8;  // with Ё and ё
}

// Whether a token (code page 1251) holds a Russian letter.
bool HasCyrillic(std::string_view token) {
    // One such byte is enough. Latin letters and digits are all below 0x80, so a Roman numeral
    // such as XIV yields false.
    for (char c : token)
        if (static_cast<unsigned char>(c) >= 0xC0 || c == '\xA8' || c == '\xB8') return true;
    return false;
}

// The readings of a word token and their keys.
struct Analysed {
    // Stays Unknown when the analyser finds nothing; Read sets Number for an all-digit token and
    // Word only when readings exist.
    ContextKind kind = ContextKind::Unknown;
    std::vector<WordReading> readings;
    // One entry per reading, in the same order; empty unless kind is Word.
    std::vector<ReadingKeys> keys;
};

// Analyses each distinct word once.
class WordAnalyser {
public:
    // The flag is passed unchanged to ReadingsOfToken for every word analysed.
    explicit WordAnalyser(bool lemmaIsParticiple) : lemmaIsParticiple_(lemmaIsParticiple) {}

    // The cache key is the lowercased form, but the analysis is run on the form first seen, so
    // later case variants reuse that result. The returned reference points into an unordered_map,
    // whose elements keep their address across rehashing, so it stays valid through later Read
    // calls.
    const Analysed& Read(const std::string& token) {
        std::string lower = token;
        LowerRussian(lower);
        auto found = memory_.find(lower);
        if (found != memory_.end()) return found->second;
        Analysed analysed;
        WordReadings values = ReadingsOfToken(token, lemmaIsParticiple_, 0);
        analysed.readings = std::move(values.readings);
        // A word that is found but has no readings is treated like an unknown one, so kind,
        // readings and keys always agree.
        if (values.found && !analysed.readings.empty()) {
            analysed.kind = ContextKind::Word;
            for (const WordReading& reading : analysed.readings)
                analysed.keys.push_back(
                    KeysOfReading(reading.wordClass, reading.features, reading.lemma));
        } else {
            analysed.readings.clear();
            analysed.kind = IsAllDigits(token) ? ContextKind::Number : ContextKind::Unknown;
        }
        return memory_.emplace(std::move(lower), std::move(analysed)).first->second;
    }

private:
    bool lemmaIsParticiple_;
    std::unordered_map<std::string, Analysed> memory_;
};

// The part of speech by which a choice is judged: the class, with gerunds
// apart from participles.
std::uint16_t PosOf(const ReadingKeys& keys, const WordReading* reading) {
    // With a null reading the class alone is used. A gerund gets the separate code 0x100, so
    // choosing a gerund where the gold reading is a participle counts as a wrong part of speech.
    std::uint16_t pos = keys.wordClass;
    if (reading && keys.wordClass == Participle && reading->features[0] == features::kGerundKind)
        pos = 0x100;
    return pos;
}

// A corpus sentence as the model sees it, with what the corpus says.
struct PreparedSentence {
    ModelLine line;
    // gold and pos hold one entry per reading of line, including the single pseudo reading of a
    // punctuation or readingless token, so they index in parallel with line.readings.
    std::vector<char> gold;         // per reading: stands for the annotation
    std::vector<std::uint16_t> pos; // per reading
    std::vector<char> counted;      // per token: a word with readings
    std::vector<char> labelled;     // per token: some reading is gold
};

// Turns a corpus sentence into the tokens the annotator would see, with
// their readings and the gold ones; counts what maps and what does not.
PreparedSentence Prepare(const CorpusSentence& sentence, WordAnalyser& analyser,
                         TrainingReport& report, ChoiceCount& counts) {
    PreparedSentence prepared;
    // A one-element keys vector reused for every non-word token, so each such token enters the
    // line with exactly one reading.
    std::vector<ReadingKeys> pseudo(1);
    for (std::size_t index = 0; index < sentence.size(); ++index) {
        const CorpusToken& token = sentence[index];
        // Counted once per corpus token, not per annotator piece.
        ++report.tokens;
        // The annotator's tokens of the corpus token.
        std::vector<std::string> pieces;
        std::string rest = token.form;
        // Relies on NextToken consuming text from rest on each call; empty pieces are dropped.
        while (!rest.empty()) {
            std::string piece = NextToken(rest);
            if (!piece.empty()) pieces.push_back(std::move(piece));
        }
        // An empty tag marks a token that is not a word; its pieces are never counted or labelled.
        const std::string tag = DictionaryTagOf(token.upos, token.feats);
        if (tag.empty()) ++report.notWords;
        for (const std::string& piece : pieces) {
            // A piece is punctuation when it is one non-word byte, such as ",", or a lone hyphen.
            const bool punctuation =
                (piece.size() == 1 && !IsCorpusWordByte(static_cast<unsigned char>(piece[0]))) ||
                piece == "-";
            if (punctuation) {
                pseudo[0] = KeysOfToken(ContextKind::Punctuation, piece);
                prepared.line.Add(KeysOfTokenText(ContextKind::Punctuation, piece, pseudo), pseudo, {});
                prepared.gold.push_back(0);
                // 0xFFFF fills the per-reading pos slot of the pseudo reading; CountChoice never
                // reaches it, because such tokens are not counted.
                prepared.pos.push_back(0xFFFF);
                prepared.counted.push_back(0);
                prepared.labelled.push_back(0);
                continue;
            }
            const Analysed& analysed = analyser.Read(piece);
            // A foreign token of the corpus in Latin letters (Roman numerals
            // among them, which the rules read) teaches nothing: it stays
            // context without readings, as every Latin token once was.
            const ContextKind kind =
                analysed.kind == ContextKind::Word && token.upos == "X" && !HasCyrillic(piece)
                    ? ContextKind::Unknown
                    : analysed.kind;
            if (kind != ContextKind::Word) {
                // Only a whole token with a tag is counted, so pieces of a split token do not add
                // to withoutReadings.
                if (!tag.empty() && pieces.size() == 1) ++report.withoutReadings;
                pseudo[0] = KeysOfToken(kind, piece);
                prepared.line.Add(KeysOfTokenText(kind, piece, pseudo), pseudo, {});
                prepared.gold.push_back(0);
                prepared.pos.push_back(0xFFFF);
                prepared.counted.push_back(0);
                prepared.labelled.push_back(0);
                continue;
            }
            prepared.line.Add(KeysOfTokenText(ContextKind::Word, piece, analysed.keys), analysed.keys,
                              {});
            std::vector<char> gold(analysed.readings.size(), 0);
            // Gold readings are sought only when the corpus token is one piece with a tag; pieces
            // of a split token keep all-zero gold and are never labelled.
            if (pieces.size() == 1 && !tag.empty()) gold = GoldReadings(sentence, index, analysed.readings);
            const bool labelled = std::find(gold.begin(), gold.end(), 1) != gold.end();
            for (std::size_t r = 0; r < analysed.readings.size(); ++r) {
                prepared.gold.push_back(gold[r]);
                prepared.pos.push_back(PosOf(analysed.keys[r], &analysed.readings[r]));
            }
            const bool counted = pieces.size() == 1 && !tag.empty();
            prepared.counted.push_back(counted);
            prepared.labelled.push_back(labelled);
            // Tokens that are not counted still give the line its context and readings, but add
            // nothing to the statistics.
            if (!counted) continue;
            ++counts.words;
            if (labelled) {
                ++counts.labelled;
                // Ambiguity is counted among labelled words only.
                if (analysed.readings.size() > 1) ++counts.ambiguous;
                continue;
            }
            // What does not map: by part of speech, and whether some reading
            // has the features (then the lemma differs).
            std::string key = token.upos + " -> " + tag.substr(0, tag.find(','));
            Unmapped& unmapped = report.unmapped[key];
            ++unmapped.count;
            // Only the first kUnmappedExamples occurrences of each key keep an example; the count
            // includes every occurrence.
            if (unmapped.examples.size() < kUnmappedExamples) {
                std::string example = token.form + " (" + token.lemma + ", " + token.feats + "):";
                for (const WordReading& reading : analysed.readings) example += " " + reading.result;
                unmapped.examples.push_back(std::move(example));
            }
        }
    }
    return prepared;
}

// Feature keys to dense indexes (open addressing; key 0 is never a feature).
class FeatureIndex {
public:
    // The capacity is always a power of two, so masking with size minus one works as a modulo.
    FeatureIndex() { Rehash(1u << 20); }

    // Zero marks an empty slot, so a zero key is folded into 1 before lookup.
    std::uint32_t Intern(std::uint64_t key) {
        if (key == 0) key = 1;
        // Linear probing starts at the key's low bits and steps one slot at a time, wrapping
        // around.
        std::size_t slot = static_cast<std::size_t>(key) & (keys_.size() - 1);
        while (keys_[slot] != 0) {
            if (keys_[slot] == key) return values_[slot];
            slot = (slot + 1) & (keys_.size() - 1);
        }
        // Indexes are given in insertion order, dense from 0, and stay fixed through rehashing.
        const auto index = static_cast<std::uint32_t>(order_.size());
        keys_[slot] = key;
        values_[slot] = index;
        order_.push_back(key);
        // The table doubles once it is half full: with 2^20 slots, the 524289th key grows it to
        // 2^21.
        if (order_.size() * 2 > keys_.size()) Rehash(keys_.size() * 2);
        return index;
    }

    std::size_t Size() const { return order_.size(); }
    // The reverse mapping, used when the weights are written out by key.
    std::uint64_t Key(std::uint32_t index) const { return order_[index]; }

private:
    // Keys are reinserted from order_ without an equality check, since each key appears in order_
    // once; each slot's value stays that key's insertion index.
    void Rehash(std::size_t capacity) {
        keys_.assign(capacity, 0);
        values_.assign(capacity, 0);
        for (std::uint32_t i = 0; i < order_.size(); ++i) {
            std::size_t slot = static_cast<std::size_t>(order_[i]) & (capacity - 1);
            while (keys_[slot] != 0) slot = (slot + 1) & (capacity - 1);
            keys_[slot] = order_[i];
            values_[slot] = i;
        }
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::vector<std::uint64_t> order_;
};

// A training sentence with its features as indexes.
struct Example {
    // Offsets in the usual compressed form: token t's readings are gold[readingStart[t]] up to
    // readingStart[t+1].
    std::vector<std::uint32_t> readingStart = {0};  // per token of the chain, one more at the end
    std::vector<char> gold;
    // Reading r's features are emission[emissionStart[r]] up to emissionStart[r+1].
    std::vector<std::uint32_t> emissionStart;  // per reading, one more at the end
    std::vector<std::uint32_t> emission;
    // Pairs between token t-1 and token t are numbered pairBase[t] + from * Readings(t) + to; the
    // entry for token 0 is never read.
    std::vector<std::uint32_t> pairBase;   // per token: its first pair among pairStart
    std::vector<std::uint32_t> pairStart;  // per pair of readings, one more at the end
    std::vector<std::uint32_t> pairs;

    // Valid because readingStart always starts with its 0.
    std::size_t Tokens() const { return readingStart.size() - 1; }
    std::size_t Readings(std::size_t t) const { return readingStart[t + 1] - readingStart[t]; }
};

// The example of a sentence's chain (see ChainOf): its words with readings.
Example MakeExample(const PreparedSentence& sentence, FeatureIndex& index) {
    const ModelLine& line = sentence.line;
    std::vector<std::uint32_t> chain;
    // The example covers only the chain tokens; k numbers them in the example while t = chain[k]
    // numbers them in the line.
    ChainOf(line.tokens, chain);
    Example example;
    // Both offset lists begin with 0, so every range is a half-open pair of neighbouring entries.
    example.emissionStart.push_back(0);
    auto addEmission = [&](std::uint64_t key) { example.emission.push_back(index.Intern(key)); };
    auto addPair = [&](std::uint64_t key) { example.pairs.push_back(index.Intern(key)); };
    example.pairStart.push_back(0);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::size_t t = chain[k];
        const std::size_t n = line.Readings(t);
        const std::size_t first = line.readingStart[t];
        example.readingStart.push_back(example.readingStart.back() + static_cast<std::uint32_t>(n));
        const TokenContext context = ContextOf(line.tokens, t);
        for (std::size_t r = 0; r < n; ++r) {
            example.gold.push_back(sentence.gold[first + r]);
            // A token with one reading gets an empty feature range: its emission score is 0 and
            // updates never touch it.
            if (n > 1) {
                StaticFeatures(line.tokens[t], line.readings[first + r], addEmission);
                ContextFeatures(context, line.readings[first + r], addEmission);
            }
            example.emissionStart.push_back(static_cast<std::uint32_t>(example.emission.size()));
        }
        // Pushed before this token's pairs are added, so it points at the first of them; for k = 1
        // it is 0.
        example.pairBase.push_back(static_cast<std::uint32_t>(example.pairStart.size() - 1));
        if (k == 0) continue;
        const std::size_t p = chain[k - 1];
        const std::size_t m = line.Readings(p);
        const std::size_t before = line.readingStart[p];
        // One separator value per pair of chain neighbours, shared by all their reading pairs.
        const std::uint64_t separator = SeparatorOf(line.tokens, p, t);
        for (std::size_t from = 0; from < m; ++from) {
            for (std::size_t to = 0; to < n; ++to) {
                // Transition features are added only when either side is ambiguous, but pairStart
                // still grows for every pair, keeping the from-major numbering of m times n pairs
                // aligned.
                if (n > 1 || m > 1)
                    TransitionFeatures(line.readings[before + from], line.readings[first + to],
                                       separator, addPair);
                example.pairStart.push_back(static_cast<std::uint32_t>(example.pairs.size()));
            }
        }
    }
    return example;
}

// The averaged perceptron's weights.
class Weights {
public:
    // Resizing keeps existing weights and starts new ones at zero.
    void Resize(std::size_t size) {
        weight_.resize(size, 0.0f);
        total_.resize(size, 0.0);
        stamp_.resize(size, 0);
    }
    float operator[](std::uint32_t i) const { return weight_[i]; }
    // Before a weight changes, its total is credited with the weight times the ticks since its
    // last change, so averaging needs no pass over all weights on each tick. A weight of 2 set at
    // clock 3 and changed at clock 7 adds 4 × 2 = 8.
    void Add(std::uint32_t i, float delta) {
        total_[i] += static_cast<double>(clock_ - stamp_[i]) * weight_[i];
        stamp_[i] = clock_;
        weight_[i] += delta;
    }
    // Called once per example, so the average is taken over examples seen.
    void Tick() { ++clock_; }
    // Adds the credit still pending since the last change. At clock 0 the raw weight is returned,
    // which the mean model in TrainDisambiguator relies on.
    float Averaged(std::uint32_t i) const {
        if (clock_ == 0) return weight_[i];
        const double total = total_[i] + static_cast<double>(clock_ - stamp_[i]) * weight_[i];
        return static_cast<float>(total / clock_);
    }
    std::size_t Size() const { return weight_.size(); }

private:
    std::vector<float> weight_;
    std::vector<double> total_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t clock_ = 0;
};

// Scores the lattice from the current weights: each reading's emission and each pair's transition
// is the sum of its features' weights. Pairs are read in the same from-major order MakeExample
// wrote them.
void Fill(const Example& example, const Weights& weights, Lattice& lattice) {
    lattice.Clear();
    for (std::size_t t = 0; t < example.Tokens(); ++t) lattice.AddToken(example.Readings(t));
    // r runs over all readings of the example in token order, the numbering the lattice's
    // emissions are given here.
    for (std::size_t r = 0; r + 1 < example.emissionStart.size(); ++r) {
        float sum = 0;
        for (std::uint32_t i = example.emissionStart[r]; i < example.emissionStart[r + 1]; ++i)
            sum += weights[example.emission[i]];
        lattice.Emission(r) = sum;
    }
    for (std::size_t t = 1; t < example.Tokens(); ++t) {
        const std::size_t n = example.Readings(t);
        std::size_t pair = example.pairBase[t];
        for (std::size_t from = 0; from < example.Readings(t - 1); ++from) {
            for (std::size_t to = 0; to < n; ++to, ++pair) {
                float sum = 0;
                for (std::uint32_t i = example.pairStart[pair]; i < example.pairStart[pair + 1]; ++i)
                    sum += weights[example.pairs[i]];
                lattice.Transition(t, from, to) = sum;
            }
        }
    }
}

// Adds `delta` to the features of the chain `path`, where it differs from `other`.
void Update(const Example& example, const std::vector<std::uint32_t>& path,
            const std::vector<std::uint32_t>& other, float delta, Weights& weights) {
    // Only positions where the two paths differ are touched. For paths (0,1,0) and (0,2,0), token
    // 1's emission and both transitions around it change, while tokens 0 and 2 keep their
    // emissions.
    for (std::size_t t = 0; t < example.Tokens(); ++t) {
        const bool here = path[t] != other[t];
        if (here) {
            const std::size_t r = example.readingStart[t] + path[t];
            for (std::uint32_t i = example.emissionStart[r]; i < example.emissionStart[r + 1]; ++i)
                weights.Add(example.emission[i], delta);
        }
        if (t == 0 || !(here || path[t - 1] != other[t - 1])) continue;
        // The pair index follows the from-major layout of MakeExample.
        const std::size_t pair = example.pairBase[t] + path[t - 1] * example.Readings(t) + path[t];
        for (std::uint32_t i = example.pairStart[pair]; i < example.pairStart[pair + 1]; ++i)
            weights.Add(example.pairs[i], delta);
    }
}

// A deterministic sequence of pseudo-random numbers.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state moves by a fixed step and is mixed by MixKey; the same seed always gives the same
    // sequence, so training is repeatable.
    std::uint64_t Next() { return MixKey(state_ += 0x9E3779B97F4A7C15ull); }

private:
    std::uint64_t state_;
};

// The most probable reading within one token; ties keep the earlier reading, and n must be at
// least 1.
std::size_t Chosen(const std::vector<float>& probabilities, std::size_t first, std::size_t n) {
    std::size_t best = 0;
    for (std::size_t r = 1; r < n; ++r)
        if (probabilities[first + r] > probabilities[first + best]) best = r;
    return best;
}

// Counts a choice of reading `chosen` (index within the token).
void CountChoice(const PreparedSentence& sentence, std::size_t t, std::size_t chosen,
                 ChoiceCount& count) {
    // Each call counts a word. For a labelled one, lemma and part of speech are right when some
    // gold reading shares them with the choice, and full when the choice is itself gold: if the
    // gold reading has lemma x and is a NOUN, a VERB with lemma x counts for lemma only.
    const ModelLine& line = sentence.line;
    const std::size_t first = line.readingStart[t];
    const std::size_t n = line.Readings(t);
    ++count.words;
    if (!sentence.labelled[t]) return;
    ++count.labelled;
    if (n > 1) ++count.ambiguous;
    const std::size_t c = first + chosen;
    bool lemma = false, pos = false;
    for (std::size_t r = first; r < first + n; ++r) {
        if (!sentence.gold[r]) continue;
        lemma = lemma || line.readings[r].lemma == line.readings[c].lemma;
        pos = pos || sentence.pos[r] == sentence.pos[c];
    }
    count.lemma += lemma;
    count.pos += pos;
    count.full += sentence.gold[c] != 0;
}

// The same held-out words judged by the most probable reading, the first reading and the best
// chain.
struct Evaluation {
    ChoiceCount chosen, first, viterbi;
    double logLikelihood = 0;  // summed over labelled ambiguous words
};

// Static scores are filled only for ambiguous tokens before scoring. The log-likelihood adds, over
// labelled ambiguous words, the log of the probability mass on gold readings, floored at 1e-12 so
// that a zero contributes about -27.6 rather than minus infinity.
Evaluation Evaluate(const DisambiguationModel& model, std::vector<PreparedSentence>& sentences,
                    float scale, bool counts) {
    Evaluation result;
    Lattice lattice;
    std::vector<float> probabilities;
    std::vector<std::uint32_t> path;
    ScoreWorkspace work;
    // Read only after model.Score for the current sentence, so entry k is the line token matching
    // lattice token k.
    const std::vector<std::uint32_t>& chain = work.chain;
    for (PreparedSentence& sentence : sentences) {
        ModelLine& line = sentence.line;
        for (std::size_t t = 0; t < line.tokens.size(); ++t) {
            if (line.Readings(t) < 2) continue;
            for (std::size_t r = line.readingStart[t]; r < line.readingStart[t + 1]; ++r)
                line.staticScores[r] = model.StaticScore(line.tokens[t], line.readings[r]);
        }
        model.Score(line, lattice, work);
        lattice.Marginals(scale, probabilities);
        // The best chain is needed only when choices are counted.
        if (counts) lattice.BestPath(path);
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const std::size_t t = chain[k];
            const std::size_t first = lattice.First(k);
            const std::size_t n = line.Readings(t);
            if (sentence.labelled[t] && n > 1) {
                double gold = 0;
                for (std::size_t r = 0; r < n; ++r)
                    if (sentence.gold[line.readingStart[t] + r]) gold += probabilities[first + r];
                result.logLikelihood += std::log(std::max(gold, 1e-12));
            }
            // Only counted words enter the choice counts; uncounted ones may still have readings
            // in the chain.
            if (!counts || !sentence.counted[t]) continue;
            CountChoice(sentence, t, Chosen(probabilities, first, n), result.chosen);
            CountChoice(sentence, t, 0, result.first);
            CountChoice(sentence, t, path[k], result.viterbi);
        }
    }
    return result;
}

// The averaged weights, with `extra` entries (the lemma buckets), sorted by key.
std::vector<FeatureWeight> AveragedWeights(const Weights& weights, const FeatureIndex& index,
                                           const std::vector<FeatureWeight>& extra, float minimum = 0) {
    // With a minimum of 0.3, a weight of 0.25 is dropped and -0.4 is kept; exact zeros are always
    // dropped. The lemma buckets join before sorting, so the output is sorted by key throughout.
    std::vector<FeatureWeight> out;
    for (std::uint32_t i = 0; i < weights.Size(); ++i) {
        const float w = weights.Averaged(i);
        if (std::fabs(w) >= minimum && w != 0.0f) out.push_back({index.Key(i), w});
    }
    out.insert(out.end(), extra.begin(), extra.end());
    std::sort(out.begin(), out.end(),
              [](const FeatureWeight& a, const FeatureWeight& b) { return a.key < b.key; });
    return out;
}

// 3 of 8 gives "37.50%"; an empty whole gives "-".
std::string Percent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", 100.0 * static_cast<double>(part) /
                                                       static_cast<double>(whole));
    return buffer;
}

}  // namespace

void TrainDisambiguator(const std::vector<CorpusSentence>& sentences,
                        const TrainingOptions& options, std::vector<FeatureWeight>& weightsOut,
                        TrainingReport& report, std::ostream* log) {
    report = TrainingReport{};
    report.sentences = sentences.size();
    WordAnalyser analyser(options.lemmaIsParticiple);
    FeatureIndex index;
    std::vector<Example> examples;
    std::vector<PreparedSentence> heldOut;
    ChoiceCount heldOutCounts;
    // The training sentences (with their variants) and the held-out ones.
    std::vector<PreparedSentence> training;
    for (std::size_t s = 0; s < sentences.size(); ++s) {
        // With heldOutEvery 10, sentences 9, 19, 29 and so on are held out; 0 holds none out.
        const bool held = options.heldOutEvery > 0 && s % options.heldOutEvery == options.heldOutEvery - 1;
        PreparedSentence prepared =
            Prepare(sentences[s], analyser, report, held ? heldOutCounts : report.training);
        if (held) {
            heldOut.push_back(std::move(prepared));
            continue;
        }
        training.push_back(std::move(prepared));
        // Variants are prepared with throwaway counts so they do not inflate the corpus
        // statistics; held-out sentences get no variants.
        for (const CorpusSentence& variant : PronounVariants(sentences[s])) {
            TrainingReport uncounted;
            ChoiceCount counts;
            training.push_back(Prepare(variant, analyser, uncounted, counts));
        }
    }
    // How often each lemma stands for a training word, in powers of two. A
    // training sentence sees the counts of the others only, as a new text
    // would.
    std::unordered_map<std::uint64_t, std::uint32_t> lemmaCounts;
    // For each labelled token, adds delta for each gold lemma, skipping a gold reading whose lemma
    // repeats the one just counted, so consecutive equal lemmas count once.
    auto countLemmas = [&](const PreparedSentence& sentence, int delta) {
        for (std::size_t t = 0; t < sentence.line.tokens.size(); ++t) {
            if (!sentence.labelled[t]) continue;
            std::uint64_t counted = 0;
            for (std::size_t r = sentence.line.readingStart[t]; r < sentence.line.readingStart[t + 1]; ++r) {
                const std::uint64_t lemma = sentence.line.readings[r].lemma;
                if (!sentence.gold[r] || lemma == counted) continue;
                lemmaCounts[lemma] += static_cast<std::uint32_t>(delta);
                counted = lemma;
            }
        }
    };
    // Floor of log2(count + 1), capped at 15: 0 gives 0, 1 gives 1, 3 gives 2, 7 gives 3, 100
    // gives 6.
    auto bucketOf = [](std::uint32_t count) {
        return static_cast<std::uint8_t>(std::min(15, static_cast<int>(std::bit_width(count + 1)) - 1));
    };
    // A lemma never seen in training gets bucket 0.
    auto setBuckets = [&](PreparedSentence& sentence) {
        for (ReadingKeys& keys : sentence.line.readings) {
            const auto found = lemmaCounts.find(keys.lemma);
            keys.lemmaBucket = found == lemmaCounts.end() ? 0 : bucketOf(found->second);
        }
    };
    for (const PreparedSentence& sentence : training) countLemmas(sentence, 1);
    std::vector<FeatureWeight> lemmaBuckets;
    // The exported buckets come from the full training counts, variants included, which is what a
    // new text would see.
    for (const auto& [lemma, count] : lemmaCounts)
        if (count > 0)
            lemmaBuckets.push_back({CombineKeys(kLemmaFrequencyTable, lemma), static_cast<float>(bucketOf(count))});
    // Leave-one-out: the sentence's own lemmas are removed before its buckets are set and restored
    // after. MakeExample runs after setBuckets so the keys carry the buckets, and the prepared
    // sentence is then emptied to free memory.
    for (PreparedSentence& sentence : training) {
        countLemmas(sentence, -1);
        setBuckets(sentence);
        countLemmas(sentence, 1);
        examples.push_back(MakeExample(sentence, index));
        sentence = PreparedSentence{};
    }
    training.clear();
    // Held-out sentences were never counted, so they see the full training counts.
    for (PreparedSentence& sentence : heldOut) setBuckets(sentence);
    report.trainingSentences = sentences.size() - heldOut.size();
    report.heldOutSentences = heldOut.size();
    if (log)
        *log << "training on " << examples.size() << " sentences, " << index.Size()
             << " features; " << heldOut.size() << " sentences held out\n";

    // Several runs over the examples in different orders; the model is the
    // mean of their averaged weights, which depends less on any one order.
    std::vector<double> sum(index.Size(), 0.0);
    Lattice lattice;
    std::vector<std::uint32_t> predicted, target;
    std::vector<std::size_t> order(examples.size());
    for (unsigned run = 0; run < options.runs; ++run) {
        // Each run starts from zero weights; only its averaged result is kept.
        Weights weights;
        weights.Resize(index.Size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        Random random(0x4C65786F7661ull + run);
        for (unsigned epoch = 0; epoch < options.epochs; ++epoch) {
            // A Fisher–Yates shuffle with the run's generator, giving each epoch a new order.
            for (std::size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[random.Next() % i]);
            std::uint64_t mistakes = 0;
            for (std::size_t e : order) {
                const Example& example = examples[e];
                // Ticked before each example, so the clock counts every example processed, whether
                // it leads to an update or not.
                weights.Tick();
                Fill(example, weights, lattice);
                lattice.BestPath(predicted);
                // The target is the best path under the gold flags; when it equals the prediction,
                // nothing changes.
                lattice.BestPath(target, &example.gold);
                if (predicted == target) continue;
                for (std::size_t t = 0; t < predicted.size(); ++t) mistakes += predicted[t] != target[t];
                // Both updates touch only the positions where the paths differ, so features the
                // paths share are left alone.
                Update(example, target, predicted, 1.0f, weights);
                Update(example, predicted, target, -1.0f, weights);
            }
            if (log)
                *log << "run " << run + 1 << ", epoch " << epoch + 1 << ": " << mistakes
                     << " training words chosen wrongly\n";
        }
        for (std::uint32_t i = 0; i < index.Size(); ++i) sum[i] += weights.Averaged(i);
    }
    // Built by Add on a fresh Weights at clock 0, so its Averaged values are exactly sum divided
    // by runs.
    Weights mean;
    mean.Resize(index.Size());
    for (std::uint32_t i = 0; i < index.Size(); ++i)
        mean.Add(i, static_cast<float>(sum[i] / options.runs));
    weightsOut = AveragedWeights(mean, index, lemmaBuckets, options.minimumWeight);
    report.features = weightsOut.size();
    // With no held-out sentences there is no scale search, and report.scale stays 1.
    if (heldOut.empty()) return;

    // The scale that makes the probabilities of the held-out words most likely.
    const DisambiguationModel model(weightsOut, 1.0f);
    double bestLikelihood = -1e300;
    // A geometric grid rising by 10% from 0.02 up to just under 4, about 56 scales, each scored by
    // held-out log-likelihood alone.
    for (float scale = 0.02f; scale < 4.0f; scale *= 1.1f) {
        const double likelihood = Evaluate(model, heldOut, scale, false).logLikelihood;
        if (likelihood > bestLikelihood) {
            bestLikelihood = likelihood;
            report.scale = scale;
        }
    }
    // The final pass with the chosen scale also counts the three kinds of choice.
    const Evaluation evaluation = Evaluate(model, heldOut, report.scale, true);
    report.heldOut = evaluation.chosen;
    report.heldOutFirst = evaluation.first;
    report.heldOutViterbi = evaluation.viterbi;
    // Averaged per labelled ambiguous word, or 0 when there are none.
    report.heldOutLogLikelihood =
        evaluation.chosen.ambiguous ? evaluation.logLikelihood / static_cast<double>(evaluation.chosen.ambiguous) : 0;
}

void PrintTrainingReport(const TrainingReport& report, std::size_t unmappedLimit,
                         std::ostream& out) {
    out << "sentences: " << report.sentences << " (" << report.trainingSentences
        << " for training, " << report.heldOutSentences << " held out)\n";
    out << "tokens: " << report.tokens << "; not words (punctuation, foreign words, numbers in digits): "
        << report.notWords << "; words without readings: " << report.withoutReadings << "\n";
    const ChoiceCount& t = report.training;
    out << "training words with readings: " << t.words << ", a reading stands for the annotation: "
        << t.labelled << " (" << Percent(t.labelled, t.words) << "), of which ambiguous: "
        << t.ambiguous << "\n";
    out << "model: " << report.features << " weights, probability scale " << report.scale << "\n";
    // Percentages are taken over the labelled words of each count.
    auto row = [&](const char* name, const ChoiceCount& c) {
        out << "  " << name << ": lemma " << Percent(c.lemma, c.labelled) << ", part of speech "
            << Percent(c.pos, c.labelled) << ", all features " << Percent(c.full, c.labelled)
            << "\n";
    };
    const ChoiceCount& h = report.heldOut;
    out << "held-out words with readings: " << h.words << ", a reading stands for the annotation: "
        << h.labelled << " (" << Percent(h.labelled, h.words) << "), ambiguous: " << h.ambiguous
        << "\n";
    row("the model's choice", report.heldOut);
    row("the best chain", report.heldOutViterbi);
    row("the first reading", report.heldOutFirst);
    out << "  mean log-probability of the right readings: " << report.heldOutLogLikelihood << "\n";

    std::vector<std::pair<std::string, const Unmapped*>> unmapped;
    for (const auto& [key, value] : report.unmapped) unmapped.emplace_back(key, &value);
    // A stable sort by count, descending, so equal counts keep the map's key order.
    std::stable_sort(unmapped.begin(), unmapped.end(), [](const auto& a, const auto& b) {
        return a.second->count > b.second->count;
    });
    out << "annotations no reading stands for (part of speech -> source tag: words):\n";
    for (std::size_t i = 0; i < unmapped.size() && i < unmappedLimit; ++i) {
        out << "  " << unmapped[i].first << ": " << unmapped[i].second->count << "\n";
        for (const std::string& example : unmapped[i].second->examples)
            out << "    " << Cp1251ToUtf8(example) << "\n";
    }
}

}  // namespace lexova::training
