// The disambiguation model: a weight for each feature key, and the scoring of
// a line's readings with them. Immutable once made, so threads may share one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "disambiguation/features.h"
#include "disambiguation/lattice.h"

namespace lexova {

// The tokens of one line with their readings, as the model reads them.
struct ModelLine {
    std::vector<TokenKeys> tokens;
    std::vector<std::uint32_t> readingStart = {0};  // a token's first reading; one more at the end
    std::vector<ReadingKeys> readings;
    std::vector<float> staticScores;  // one per reading (see DisambiguationModel::StaticScore)

    void Clear();
    // Adds a token with its readings (at least one) and their static scores.
    void Add(const TokenKeys& token, std::span<const ReadingKeys> tokenReadings,
             std::span<const float> tokenStaticScores);
    std::size_t Readings(std::size_t token) const {
        return readingStart[token + 1] - readingStart[token];
    }
};

// What one thread keeps between the lines it scores: the chain of the last
// line, work space, and the scores of the transitions it met last (a
// transition's score depends only on the separator and the two readings'
// tags, and few of these make most of a text).
class ScoreWorkspace {
public:
    std::vector<std::uint32_t> chain;  // see DisambiguationModel::Score

private:
    friend class DisambiguationModel;
    struct Memo {
        std::uint64_t key = 0;
        float score = 0;
    };
    static constexpr std::size_t kMemoSlots = 1u << 15;
    // The slot of a memo key (the key of a pair of readings and its separator).
    Memo& MemoOf(std::uint64_t key) { return memo[static_cast<std::size_t>(key) & (kMemoSlots - 1)]; }
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> ends;
    std::vector<std::uint64_t> pairKeys;  // the memo keys of a token's pairs of readings
    std::vector<std::uint32_t> missing;   // the pairs the memo did not hold
    std::vector<Memo> memo = std::vector<Memo>(kMemoSlots);
};

struct FeatureWeight {
    std::uint64_t key = 0;
    float weight = 0;
};

class DisambiguationModel {
public:
    // `weights`: keys unique and not 0. `scale` multiplies scores before
    // they are turned into probabilities.
    DisambiguationModel(std::span<const FeatureWeight> weights, float scale);

    // The weight of a feature key (0 for a key the model does not hold).
    float Weight(std::uint64_t key) const {
        std::size_t slot = static_cast<std::size_t>(key) & mask_;
        const std::uint32_t check = CheckOf(key);
        while (true) {
            const Slot& s = slots_[slot];
            if (s.check == check) return s.weight;
            if (s.check == 0) return 0.0f;
            slot = (slot + 1) & mask_;
        }
    }
    float Scale() const { return scale_; }
    // How often a lemma (ReadingKeys::lemma) stood for a training word, in
    // powers of two: floor(log2(count + 1)), at most 15; 0 for a lemma never seen.
    std::uint8_t LemmaBucket(std::uint64_t lemma) const {
        return static_cast<std::uint8_t>(Weight(CombineKeys(kLemmaFrequencyTable, lemma)));
    }
    std::size_t Size() const { return size_; }

    // The sum of the static features of a reading.
    float StaticScore(const TokenKeys& token, const ReadingKeys& reading) const;

    // Fills `lattice` with the scores of the readings of `line`'s chain (see
    // ChainOf; `work.chain` receives it): static scores from the line,
    // context and transition features from the model. Lattice token k is
    // line token work.chain[k]. A word with one reading gets no score of its
    // own (it changes no choice).
    void Score(const ModelLine& line, Lattice& lattice, ScoreWorkspace& work) const;

private:
    // Asks for the slots of `keys` at once, so that their loads from memory
    // overlap before the weights are read.
    void Prefetch(std::span<const std::uint64_t> keys) const {
        for (std::uint64_t key : keys) __builtin_prefetch(&slots_[static_cast<std::size_t>(key) & mask_]);
    }
    // The sum of the weights of `keys`.
    float SumOf(std::span<const std::uint64_t> keys) const {
        float sum = 0;
        for (std::uint64_t key : keys) sum += Weight(key);
        return sum;
    }

    // A slot holds the high half of its key (never 0: 0 marks an empty
    // slot); the low bits chose the slot. Eight bytes a slot keep the table
    // small enough to stay in the processor's caches.
    struct Slot {
        std::uint32_t check = 0;
        float weight = 0;
    };
    static std::uint32_t CheckOf(std::uint64_t key) {
        const auto check = static_cast<std::uint32_t>(key >> 32);
        return check == 0 ? 1 : check;
    }
    // In memory the system may back with huge pages: a lookup then seldom
    // misses the address cache too.
    std::vector<Slot, ImageAllocator<Slot>> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    float scale_ = 1;
};

}  // namespace lexova
