// The choices of a line as a chain: each token's readings with their scores,
// and a score for each reading following each reading of the token before.
// The best chain of choices (Viterbi) and the probability of each reading
// (forward-backward) are computed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexova {

class Lattice {
public:
    // Empties the lattice for a new line.
    void Clear();
    // Adds the next token with `readings` (at least 1) readings, every score 0.
    void AddToken(std::size_t readings);

    std::size_t Tokens() const { return start_.size() - 1; }
    std::size_t Readings(std::size_t token) const { return start_[token + 1] - start_[token]; }
    // The index of a token's first reading among all readings of the lattice.
    std::size_t First(std::size_t token) const { return start_[token]; }
    std::size_t TotalReadings() const { return start_.back(); }

    // The score of reading `reading` (an index among all readings).
    float& Emission(std::size_t reading) { return emission_[reading]; }
    float Emission(std::size_t reading) const { return emission_[reading]; }
    // The score of reading `to` of token `token` (> 0) after reading `from`
    // of the token before (indexes within each token).
    float& Transition(std::size_t token, std::size_t from, std::size_t to) {
        return transition_[transitionStart_[token] + from * Readings(token) + to];
    }
    float Transition(std::size_t token, std::size_t from, std::size_t to) const {
        return transition_[transitionStart_[token] + from * Readings(token) + to];
    }

    // The best chain: for each token the index of its reading. With
    // `allowed` (one flag per reading), only readings whose flag is set are
    // taken, unless a token has none set, in which case any of its readings is.
    void BestPath(std::vector<std::uint32_t>& path, const std::vector<char>* allowed = nullptr) const;

    // The probability of each reading (one per reading, in order), with
    // every score multiplied by `scale`.
    void Marginals(float scale, std::vector<float>& probabilities) const;

private:
    std::vector<std::uint32_t> start_ = {0};
    std::vector<std::uint32_t> transitionStart_;  // per token: its matrix in transition_
    std::vector<float> emission_;
    std::vector<float> transition_;
    // Work space.
    mutable std::vector<double> forward_, backward_, terms_;
    mutable std::vector<float> best_;
    mutable std::vector<std::uint32_t> back_;
};

}  // namespace lexova
