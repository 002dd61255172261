// A bounded memory of word analysis results for a corpus run: running text
// repeats its words, and the analysis of a word depends only on the word and
// the run's settings, so each distinct word is analysed once while it stays
// in memory.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "app/describe_word.h"

namespace lexova {

// Safe to share between the threads of a run: each thread analyses with the
// dictionary it has loaded or attached, and only the remembered results are
// shared.
class DescribeCache {
public:
    // Memory the remembered results may take, roughly (keys, texts and the
    // tables' own nodes); a run stays under it whatever the size of its input.
    static constexpr std::size_t kDefaultByteLimit = 32u << 20;

    // A cache for one pair of settings (as DescribeWord takes them).
    DescribeCache(bool lemmaIsParticiple, int style, std::size_t byteLimit = kDefaultByteLimit);

    // The flat line of DescribeWord for `word` (lower case, code page 866)
    // written as `sourceWord` (code page 1251): on true `resultText` holds
    // exactly what DescribeWord would put there; on false (no readings) it is
    // left as it was. Analyses the word only when it is not remembered.
    bool Describe(const std::string& word, const std::string& sourceWord, std::string& resultText);

    // Words answered from memory and words analysed, since construction.
    std::size_t hits() const;
    std::size_t misses() const;
    // The memory the remembered results take now, by the same count as the limit.
    std::size_t bytes() const;

private:
    // What DescribeWord gave for one word: whether it found readings, and
    // the flat line behind the source word and its blank.
    struct Result {
        bool found = false;
        std::string readings;
    };
    using Table = std::unordered_map<std::string, Result>;

    // The words whose hash falls to one shard, under their own lock, so that
    // threads seldom wait for each other. Two generations: new results go to
    // `current`; when it is full it becomes `previous` (the older one is
    // dropped), and a word found in `previous` moves back to `current`.
    // Frequent words so stay, and memory stays under the limit.
    struct Shard {
        mutable std::mutex mutex;  // guards everything below
        Table current;
        Table previous;
        std::size_t currentBytes = 0;
        std::size_t previousBytes = 0;
        std::size_t hits = 0;
        std::size_t misses = 0;
    };
    static constexpr std::size_t kShards = 16;

    static std::size_t Cost(const std::string& key, const Result& result);
    // The result remembered for `key` (one of the older generation moves
    // back to the current one), or null. Called with the shard's lock held;
    // the pointer is good until the lock is released.
    const Result* Recall(Shard& shard, const std::string& key);
    // Stores a result for `key` unless one is there; returns the stored one.
    // Called with the shard's lock held.
    const Result& Remember(Shard& shard, const std::string& key, Result result);

    const bool lemmaIsParticiple_;
    const int style_;
    const std::size_t generationLimit_;  // half a shard's share of the byte limit
    std::array<Shard, kShards> shards_;
};

}  // namespace lexova
