#include "disambiguation/model.h"

#include <bit>

namespace lexova {

void ModelLine::Clear() {
    tokens.clear();
    readingStart.assign(1, 0);
    readings.clear();
    staticScores.clear();
}

void ModelLine::Add(const TokenKeys& token, std::span<const ReadingKeys> tokenReadings,
                    std::span<const float> tokenStaticScores) {
    tokens.push_back(token);
    readings.insert(readings.end(), tokenReadings.begin(), tokenReadings.end());
    staticScores.insert(staticScores.end(), tokenStaticScores.begin(), tokenStaticScores.end());
    staticScores.resize(readings.size(), 0.0f);
    readingStart.push_back(static_cast<std::uint32_t>(readings.size()));
}

DisambiguationModel::DisambiguationModel(std::span<const FeatureWeight> weights, float scale)
    : scale_(scale) {
    const std::size_t capacity = std::bit_ceil(weights.size() * 2 + 16);
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (const FeatureWeight& w : weights) {
        if (w.key == 0) continue;
        std::size_t slot = static_cast<std::size_t>(w.key) & mask_;
        while (slots_[slot].key != 0 && slots_[slot].key != w.key) slot = (slot + 1) & mask_;
        if (slots_[slot].key == 0) ++size_;
        slots_[slot] = Slot{w.key, w.weight};
    }
}

float DisambiguationModel::StaticScore(const TokenKeys& token, const ReadingKeys& reading) const {
    float sum = 0;
    StaticFeatures(token, reading, [&](std::uint64_t key) { sum += Weight(key); });
    return sum;
}

void DisambiguationModel::Score(const ModelLine& line, Lattice& lattice,
                                std::vector<std::uint32_t>& chain) const {
    lattice.Clear();
    ChainOf(line.tokens, chain);
    for (std::uint32_t t : chain) lattice.AddToken(line.Readings(t));
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const std::size_t t = chain[k];
        const std::size_t n = line.Readings(t);
        const std::size_t first = line.readingStart[t];
        if (n > 1) {
            const TokenContext context = ContextOf(line.tokens, t);
            for (std::size_t r = 0; r < n; ++r) {
                float sum = line.staticScores[first + r];
                ContextFeatures(context, line.readings[first + r],
                                [&](std::uint64_t key) { sum += Weight(key); });
                lattice.Emission(lattice.First(k) + r) = sum;
            }
        }
        if (k == 0) continue;
        const std::size_t p = chain[k - 1];
        const std::size_t m = line.Readings(p);
        if (n == 1 && m == 1) continue;
        const std::uint64_t separator = SeparatorOf(line.tokens, p, t);
        const std::size_t before = line.readingStart[p];
        for (std::size_t from = 0; from < m; ++from) {
            for (std::size_t to = 0; to < n; ++to) {
                float sum = 0;
                TransitionFeatures(line.readings[before + from], line.readings[first + to],
                                   separator, [&](std::uint64_t key) { sum += Weight(key); });
                lattice.Transition(k, from, to) = sum;
            }
        }
    }
}

}  // namespace lexova
