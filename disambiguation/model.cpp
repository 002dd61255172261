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

void DisambiguationModel::Score(const ModelLine& line, Lattice& lattice) const {
    lattice.Clear();
    const std::size_t tokens = line.tokens.size();
    for (std::size_t t = 0; t < tokens; ++t) lattice.AddToken(line.Readings(t));
    for (std::size_t t = 0; t < tokens; ++t) {
        const std::size_t n = line.Readings(t);
        const std::size_t first = line.readingStart[t];
        if (n > 1) {
            const TokenContext context = ContextOf(line.tokens, t);
            for (std::size_t r = 0; r < n; ++r) {
                float sum = line.staticScores[first + r];
                ContextFeatures(context, line.readings[first + r],
                                [&](std::uint64_t key) { sum += Weight(key); });
                lattice.Emission(first + r) = sum;
            }
        }
        if (t == 0) continue;
        const std::size_t m = line.Readings(t - 1);
        if (n == 1 && m == 1) continue;
        const std::size_t before = line.readingStart[t - 1];
        for (std::size_t from = 0; from < m; ++from) {
            for (std::size_t to = 0; to < n; ++to) {
                float sum = 0;
                TransitionFeatures(line.readings[before + from], line.readings[first + to],
                                   [&](std::uint64_t key) { sum += Weight(key); });
                lattice.Transition(t, from, to) = sum;
            }
        }
    }
}

}  // namespace lexova
