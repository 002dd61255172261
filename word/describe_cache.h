// A bounded memory of word analysis results for a corpus run: running text
// repeats its words, and the analysis of a word depends only on the word and
// the run's settings, so each distinct word is analysed once while it stays
// in memory.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "word/describe_word.h"

namespace lexova {

// Safe to share between the threads of a run: each thread analyses with the
// dictionary it has loaded or attached, and only the remembered results are
// shared.
class DescribeCache {
public:
    // Memory the remembered results may take, roughly (keys, texts and the
    // tables' own nodes); a run stays under it whatever the size of its input.
    static constexpr std::size_t kDefaultByteLimit = 32u << 20;

    // A cache for one set of settings (as DescribeWord takes them).
    DescribeCache(bool lemmaIsParticiple, int style, std::size_t byteLimit = kDefaultByteLimit,
                  bool guess = true, bool analogy = false);

    // The flat line of DescribeWord for `word` (lower case, code page 866)
    // written as `sourceWord` (code page 1251): on true `resultText` holds
    // exactly what DescribeWord would put there; on false (no readings) it is
    // left as it was. Analyses the word only when it is not remembered.
    // `guessed`, when given, is set as DescribeWord sets it.
    bool Describe(const std::string& word, const std::string& sourceWord, std::string& resultText,
                  bool* guessed = nullptr);

    // Words answered from memory and words analysed, since construction.
    std::size_t hits() const;
    std::size_t misses() const;
    // The memory the remembered results take now, by the same count as the limit.
    std::size_t bytes() const;

private:
    // What DescribeWord gave for one word: whether it found readings, and
    // the flat line behind the source word and its blank (its bytes are
    // kept in the arena of the word's generation).
    struct Result {
        bool found = false;
        bool guessed = false;  // the readings were guessed by analogy
        std::string_view readings;
    };
    // The words remembered in one generation. The table, its nodes, keys
    // and texts all live in the generation's arena, which is given back at
    // once when the generation is dropped: no word is freed on its own, and
    // the texts lie next to their nodes.
    struct Generation {
        using Table = std::pmr::unordered_map<std::string_view, Result>;
        explicit Generation(std::size_t arenaBlock);
        std::pmr::monotonic_buffer_resource arena;
        // Made in the arena and never destroyed: it owns nothing outside the
        // arena, so giving the arena back frees it without a walk over every
        // word.
        Table& table;
        std::size_t bytes = 0;  // by the count of Cost
    };

    // The words whose hash falls to one shard, under their own lock, so that
    // threads seldom wait for each other. Two generations: new results go to
    // `current`; when it is full it becomes `previous` (the older one is
    // dropped), and a word found in `previous` moves back to `current`.
    // Frequent words so stay, and memory stays under the limit. Each shard
    // starts on its own cache line, so that threads working in different
    // shards do not slow each other down.
    struct alignas(64) Shard {
        mutable std::mutex mutex;  // guards everything below
        std::unique_ptr<Generation> current;
        std::unique_ptr<Generation> previous;  // null until the first turnover
        std::size_t hits = 0;
        std::size_t misses = 0;
    };
    static constexpr std::size_t kShards = 16;

    static std::size_t Cost(std::string_view key, std::string_view readings);
    // The result remembered for `key` (one of the older generation moves
    // back to the current one), or null. Called with the shard's lock held;
    // the pointer and its text are good until the lock is released.
    const Result* Recall(Shard& shard, std::string_view key);
    // Stores a copy of a result for `key` unless one is there; returns the
    // stored one. `readings` must not lie in the shard's older generation.
    // Called with the shard's lock held.
    const Result& Remember(Shard& shard, std::string_view key, bool found, bool guessed,
                           std::string_view readings);

    const bool lemmaIsParticiple_;
    const int style_;
    const bool guess_;
    const bool analogy_;
    const std::size_t generationLimit_;  // half a shard's share of the byte limit
    const std::size_t arenaBlock_;       // the first block of a generation's arena
    std::array<Shard, kShards> shards_;
};

// One thread's small memory of the words it met last, in front of a cache
// shared by the threads of a run. Running text spends most of its words on
// a few hundred frequent ones: these are answered here, without the shared
// cache's lock and without touching memory that another thread writes; the
// others are asked of the shared cache (which analyses a word once for all
// threads). A fixed number of slots, each holding the last word whose hash
// fell to it, so its memory stays bounded (some 4 MB with the default
// number on running text). Used by one thread only.
class LocalDescribeCache {
public:
    // Slots of a cache unless told otherwise.
    static constexpr std::size_t kDefaultSlots = 16384;

    // `shared` outlives this cache; `slots` is rounded up to a power of two.
    explicit LocalDescribeCache(DescribeCache& shared, std::size_t slots = kDefaultSlots);

    // As DescribeCache::Describe, with the same results.
    bool Describe(const std::string& word, const std::string& sourceWord, std::string& resultText,
                  bool* guessed = nullptr);

    // Words answered from this cache's slots, and words asked of the shared
    // cache, since construction.
    std::size_t hits() const { return hits_; }
    std::size_t misses() const { return misses_; }

private:
    // The last word whose hash fell to a slot, and what the shared cache gave for it.
    struct Slot {
        bool used = false;
        bool found = false;
        bool guessed = false;
        std::string word;
        std::string readings;  // the flat line behind the source word and its blank
    };

    DescribeCache& shared_;
    std::vector<Slot> slots_;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
};

}  // namespace lexova
