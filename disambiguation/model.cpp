/*
 * Collects one line's tokens and readings, and scores them with feature weights held in an
 * open-addressing hash table. ModelLine stores all readings in flat arrays, and readingStart gives
 * each token's first reading plus one end offset. The constructor fills the table using linear
 * probing. Score walks the token chain and writes an emission for each token with more than one
 * reading. It also writes a transition between each pair of neighbouring chain tokens, taking it
 * from the per-thread memo in ScoreWorkspace when the memo holds it. Each score is made in three
 * steps: gather its keys, prefetch their slots, then sum the weights.
 */
#include "disambiguation/model.h"

#include <bit>

namespace lexova {

void ModelLine::Clear() {
    tokens.clear();
    // The leading 0 is kept so that the first Add gives Readings(0) as readingStart[1] - 0.
    readingStart.assign(1, 0);
    readings.clear();
    staticScores.clear();
}

void ModelLine::Add(const TokenKeys& token, std::span<const ReadingKeys> tokenReadings,
                    std::span<const float> tokenStaticScores) {
    tokens.push_back(token);
    readings.insert(readings.end(), tokenReadings.begin(), tokenReadings.end());
    staticScores.insert(staticScores.end(), tokenStaticScores.begin(), tokenStaticScores.end());
    // Pads missing static scores with 0, or cuts extra ones, so there stays one score per reading:
    // 3 readings with 1 score give {s, 0, 0}.
    staticScores.resize(readings.size(), 0.0f);
    // The end offset of this token, which is also the start of the next.
    readingStart.push_back(static_cast<std::uint32_t>(readings.size()));
}

DisambiguationModel::DisambiguationModel(std::span<const FeatureWeight> weights, float scale)
    : scale_(scale) {
    // About 1.5 times the weight count plus 16, rounded up to a power of two so that `& mask_`
    // picks a slot: 1000 weights give 1516, then 2048. A table at most two thirds full always has
    // an empty slot, so Weight's probe loop ends.
    const std::size_t capacity = std::bit_ceil(weights.size() + weights.size() / 2 + 16);
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (const FeatureWeight& w : weights) {
        if (w.key == 0) continue;
        const std::uint32_t check = CheckOf(w.key);
        std::size_t slot = static_cast<std::size_t>(w.key) & mask_;
        while (slots_[slot].check != 0 && slots_[slot].check != check) slot = (slot + 1) & mask_;
        // A slot already holding this check is overwritten, and size_ counts only newly filled
        // slots.
        if (slots_[slot].check == 0) ++size_;
        slots_[slot] = Slot{check, w.weight};
    }
}

float DisambiguationModel::StaticScore(const TokenKeys& token, const ReadingKeys& reading) const {
    // The buffer holds kTemplateCount keys, so StaticFeatures may emit no more than that.
    std::uint64_t keys[kTemplateCount];
    std::size_t count = 0;
    StaticFeatures(token, reading, [&](std::uint64_t key) { keys[count++] = key; });
    const std::span<const std::uint64_t> all(keys, count);
    Prefetch(all);
    return SumOf(all);
}

void DisambiguationModel::Score(const ModelLine& line, Lattice& lattice,
                                ScoreWorkspace& work) const {
    std::vector<std::uint32_t>& chain = work.chain;
    lattice.Clear();
    ChainOf(line.tokens, chain);
    // Lattice token k takes the reading count of line token chain[k].
    for (std::uint32_t t : chain) lattice.AddToken(line.Readings(t));
    // The keys of one token's readings, then their sums.
    std::vector<std::uint64_t>& keys = work.keys;
    std::vector<std::uint32_t>& ends = work.ends;
    auto collect = [&keys](std::uint64_t key) { keys.push_back(key); };
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::size_t t = chain[k];
        const std::size_t n = line.Readings(t);
        const std::size_t first = line.readingStart[t];
        // Tokens with one reading get no emission.
        if (n > 1) {
            const TokenContext context = ContextOf(line.tokens, t);
            keys.clear();
            ends.clear();
            for (std::size_t r = 0; r < n; ++r) {
                ContextFeatures(context, line.readings[first + r], collect);
                // ends[r] is where reading r's keys stop in the shared `keys` vector: 5 and 3 keys
                // give ends {5, 8}, and reading 1 then reads subspan(5, 3).
                ends.push_back(static_cast<std::uint32_t>(keys.size()));
            }
            Prefetch(keys);
            std::size_t from = 0;
            for (std::size_t r = 0; r < n; ++r) {
                lattice.Emission(lattice.First(k) + r) =
                    line.staticScores[first + r] +
                    SumOf(std::span<const std::uint64_t>(keys).subspan(from, ends[r] - from));
                from = ends[r];
            }
        }
        if (k == 0) continue;
        const std::size_t p = chain[k - 1];
        const std::size_t m = line.Readings(p);
        // A transition between two single readings changes no choice.
        if (n == 1 && m == 1) continue;
        const std::uint64_t separator = SeparatorOf(line.tokens, p, t);
        const std::size_t before = line.readingStart[p];
        // Every pair's memo slot first, all asked for at once; then the keys
        // of the pairs the memo lacks, their model slots asked for at once;
        // then their sums.
        std::vector<std::uint64_t>& pairKeys = work.pairKeys;
        std::vector<std::uint32_t>& missing = work.missing;
        pairKeys.clear();
        for (std::size_t from = 0; from < m; ++from) {
            const std::uint64_t fromKey = CombineKeys(separator, line.readings[before + from].tag);
            for (std::size_t to = 0; to < n; ++to) {
                // The key combines separator, from-tag and to-tag; `| 1` makes it nonzero, so an
                // empty memo slot (key 0) never matches.
                const std::uint64_t memoKey = CombineKeys(fromKey, line.readings[first + to].tag) | 1;
                pairKeys.push_back(memoKey);
                __builtin_prefetch(&work.MemoOf(memoKey));
            }
        }
        keys.clear();
        missing.clear();
        for (std::size_t pair = 0; pair < pairKeys.size(); ++pair) {
            const std::uint64_t memoKey = pairKeys[pair];
            const ScoreWorkspace::Memo& memo = work.MemoOf(memoKey);
            if (memo.key == memoKey) {
                // Pairs run from-major: with n = 3, pair 7 is from 2, to 1.
                lattice.Transition(k, pair / n, pair % n) = memo.score;
                continue;
            }
            missing.push_back(static_cast<std::uint32_t>(pair));
            // The sums below take kTransitionFeatures keys per missing pair, in the order of
            // `missing`.
            TransitionFeatures(line.readings[before + pair / n], line.readings[first + pair % n],
                               separator, collect);
        }
        if (missing.empty()) continue;
        Prefetch(keys);
        for (std::size_t i = 0; i < missing.size(); ++i) {
            const std::uint32_t pair = missing[i];
            const float score = SumOf(std::span<const std::uint64_t>(keys).subspan(
                i * kTransitionFeatures, kTransitionFeatures));
            // A pair that maps to an occupied memo slot replaces the earlier entry.
            ScoreWorkspace::Memo& memo = work.MemoOf(pairKeys[pair]);
            memo.key = pairKeys[pair];
            memo.score = score;
            lattice.Transition(k, pair / n, pair % n) = score;
        }
    }
}

}  // namespace lexova
