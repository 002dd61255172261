/*
 * Stores a chain of tokens in flat arrays: start_ gives each token's range of readings in
 * emission_, and transitionStart_ gives each token's from-by-to block of transition_, one row per
 * reading of the token before. After Clear, AddToken must be called token by token, because each
 * new block is sized by the previous token's reading count. BestPath runs a max-sum pass with back
 * pointers, and Marginals runs forward-backward in the log domain. Both only read the scores, and
 * each call overwrites the mutable work arrays.
 */
#include "disambiguation/lattice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lexova {

void Lattice::Clear() {
    // Resetting to a single 0 makes Tokens() zero and lets the next AddToken start its readings at
    // index 0.
    start_.assign(1, 0);
    transitionStart_.clear();
    emission_.clear();
    transition_.clear();
}

void Lattice::AddToken(std::size_t readings) {
    // The first token has no token before it, so its block is empty. For example, tokens of 2 then
    // 3 readings give start_ {0,2,5}, transitionStart_ {0,0} and six transition scores, with
    // Transition(1, from, to) at from*3+to.
    const std::size_t previous = Tokens() > 0 ? Readings(Tokens() - 1) : 0;
    // Every token gets an entry, the first included, so that transitionStart_ is indexed by token.
    transitionStart_.push_back(static_cast<std::uint32_t>(transition_.size()));
    transition_.resize(transition_.size() + previous * readings, 0.0f);
    start_.push_back(static_cast<std::uint32_t>(start_.back() + readings));
    emission_.resize(start_.back(), 0.0f);
}

void Lattice::BestPath(std::vector<std::uint32_t>& path, const std::vector<char>* allowed) const {
    const std::size_t tokens = Tokens();
    path.assign(tokens, 0);
    if (tokens == 0) return;
    constexpr float kNever = -std::numeric_limits<float>::infinity();
    // kNever marks a reading that no permitted chain reaches; a reading that is not permitted
    // keeps it.
    best_.assign(TotalReadings(), kNever);
    back_.assign(TotalReadings(), 0);

    // Whether a reading may be taken: its flag, or no flag of its token.
    auto open = [&](std::size_t token) {
        if (!allowed) return false;
        for (std::size_t r = First(token); r < First(token + 1); ++r)
            if ((*allowed)[r]) return true;
        return false;
    };
    // An unrestricted token accepts any reading; otherwise the flag, indexed among all readings,
    // decides.
    auto permitted = [&](bool restricted, std::size_t reading) {
        return !restricted || (*allowed)[reading];
    };

    bool restricted = open(0);
    for (std::size_t r = 0; r < Readings(0); ++r)
        if (permitted(restricted, r)) best_[r] = emission_[r];
    for (std::size_t t = 1; t < tokens; ++t) {
        restricted = open(t);
        const std::size_t from0 = First(t - 1), to0 = First(t);
        for (std::size_t to = 0; to < Readings(t); ++to) {
            if (!permitted(restricted, to0 + to)) continue;
            float top = kNever;
            std::uint32_t arg = 0;
            for (std::size_t from = 0; from < Readings(t - 1); ++from) {
                const float before = best_[from0 + from];
                // Unreachable predecessors are skipped, so that minus infinity never becomes the
                // best score of a reachable reading.
                if (before == kNever) continue;
                const float score = before + Transition(t, from, to);
                // The strict comparison keeps the lowest index among equal scores.
                if (score > top) {
                    top = score;
                    arg = static_cast<std::uint32_t>(from);
                }
            }
            // A reading with no reachable predecessor stays unreachable rather than adding its
            // emission to a chain that does not exist.
            best_[to0 + to] = top == kNever ? kNever : top + emission_[to0 + to];
            back_[to0 + to] = arg;
        }
    }
    const std::size_t last = tokens - 1;
    float top = kNever;
    std::uint32_t arg = 0;
    // If every reading of the last token is unreachable, arg stays 0 and the trace follows zero
    // back pointers.
    for (std::size_t r = 0; r < Readings(last); ++r) {
        if (best_[First(last) + r] > top) {
            top = best_[First(last) + r];
            arg = static_cast<std::uint32_t>(r);
        }
    }
    // Walks from the last token down to 0; back_ of token t names a reading of token t-1, so the
    // value read at token 0 is not used.
    for (std::size_t t = last + 1; t-- > 0;) {
        path[t] = arg;
        arg = back_[First(t) + arg];
    }
}

void Lattice::Marginals(float scale, std::vector<float>& probabilities) const {
    const std::size_t tokens = Tokens();
    const std::size_t total = TotalReadings();
    probabilities.assign(total, 1.0f);
    if (tokens == 0) return;
    forward_.assign(total, 0.0);
    backward_.assign(total, 0.0);
    // Scores are used as log weights: both passes multiply each emission and transition by s.
    const double s = scale;

    // Log-sum-exp over the readings of the token before (forward) or after
    // (backward).
    std::vector<double>& terms = terms_;
    auto logSumExp = [&terms]() {
        double top = terms[0];
        for (double v : terms) top = std::max(top, v);
        // A single term is returned as is, saving an exp and a log; terms is never empty, since
        // every token has at least one reading.
        if (terms.size() == 1) return top;
        double sum = 0;
        for (double v : terms) sum += std::exp(v - top);
        return top + std::log(sum);
    };

    // forward_ of a reading is the log sum over the chains up to it, its own emission included.
    for (std::size_t r = 0; r < Readings(0); ++r) forward_[r] = s * emission_[r];
    for (std::size_t t = 1; t < tokens; ++t) {
        for (std::size_t to = 0; to < Readings(t); ++to) {
            terms.clear();
            for (std::size_t from = 0; from < Readings(t - 1); ++from)
                terms.push_back(forward_[First(t - 1) + from] + s * Transition(t, from, to));
            forward_[First(t) + to] = s * emission_[First(t) + to] + logSumExp();
        }
    }
    for (std::size_t t = tokens - 1; t-- > 0;) {
        for (std::size_t from = 0; from < Readings(t); ++from) {
            terms.clear();
            for (std::size_t to = 0; to < Readings(t + 1); ++to)
                terms.push_back(backward_[First(t + 1) + to] + s * emission_[First(t + 1) + to] +
                                s * Transition(t + 1, from, to));
            // backward_ leaves out the reading's own emission and sums the chains after it, so
            // forward_ + backward_ is the log weight of all chains through the reading.
            backward_[First(t) + from] = logSumExp();
        }
    }
    for (std::size_t t = 0; t < tokens; ++t) {
        const std::size_t n = Readings(t);
        // A token's only reading keeps the probability of 1 set by the assign above.
        if (n == 1) continue;
        // Subtracting the largest log weight before exp keeps the terms in range. For example, log
        // weights -1000 and -1001 give terms 1 and about 0.37, so probabilities of about 0.73 and
        // 0.27.
        double top = -std::numeric_limits<double>::infinity();
        for (std::size_t r = First(t); r < First(t) + n; ++r)
            top = std::max(top, forward_[r] + backward_[r]);
        double sum = 0;
        terms.clear();
        for (std::size_t r = First(t); r < First(t) + n; ++r) {
            terms.push_back(std::exp(forward_[r] + backward_[r] - top));
            sum += terms.back();
        }
        for (std::size_t r = 0; r < n; ++r)
            probabilities[First(t) + r] = static_cast<float>(terms[r] / sum);
    }
}

}  // namespace lexova
