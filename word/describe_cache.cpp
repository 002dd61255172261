#include "word/describe_cache.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>
#include <utility>

namespace lexova {

namespace {

// What one remembered word costs besides its two texts: the table's node
// (two views, a flag, the hash and the link), its share of the buckets and
// of the arena's unused ends, counted generously.
constexpr std::size_t kEntryOverhead = 2 * sizeof(std::string) + 48;

// The flat line of a remembered result for one way of writing the word.
// The part of a flat line behind the word as written and its blank, the part
// that is the same for every way of writing the word; false when the line
// does not lead with the word and a blank (such a line is not remembered).
bool ReadingsBehindSource(std::string_view resultText, const std::string& sourceWord,
                          std::string_view& readings) {
    if (resultText.size() <= sourceWord.size() || !resultText.starts_with(sourceWord) ||
        resultText[sourceWord.size()] != ' ')
        return false;
    readings = resultText.substr(sourceWord.size() + 1);
    return true;
}

void Compose(const std::string& sourceWord, std::string_view readings, std::string& resultText) {
    resultText.assign(sourceWord);
    resultText += ' ';
    resultText += readings;
}

}  // namespace

DescribeCache::Generation::Generation(std::size_t arenaBlock)
    : arena(arenaBlock),
      table(*::new (arena.allocate(sizeof(Table), alignof(Table))) Table(&arena)) {}

DescribeCache::DescribeCache(bool lemmaIsParticiple, int style, std::size_t byteLimit,
                             bool guess, bool analogy)
    : lemmaIsParticiple_(lemmaIsParticiple),
      style_(style),
      guess_(guess),
      analogy_(analogy),
      generationLimit_(byteLimit / kShards / 2),
      arenaBlock_(std::clamp<std::size_t>(generationLimit_ / 8, 1024, 64 * 1024)) {
    for (Shard& shard : shards_) shard.current = std::make_unique<Generation>(arenaBlock_);
}

std::size_t DescribeCache::Cost(std::string_view key, std::string_view readings) {
    return key.size() + readings.size() + kEntryOverhead;
}

const DescribeCache::Result* DescribeCache::Recall(Shard& shard, std::string_view key) {
    // Remembered in the current generation.
    auto& current = shard.current->table;
    if (auto found = current.find(key); found != current.end()) return &found->second;
    // Remembered in the older generation: moves back to the current one
    // (its text copied out first, as the move may drop the older generation).
    if (!shard.previous) return nullptr;
    auto& previous = shard.previous->table;
    if (auto found = previous.find(key); found != previous.end()) {
        shard.previous->bytes -= Cost(found->first, found->second.readings);
        const bool wasFound = found->second.found;
        const bool wasGuessed = found->second.guessed;
        const std::string readings(found->second.readings);
        previous.erase(found);
        return &Remember(shard, key, wasFound, wasGuessed, readings);
    }
    return nullptr;
}

const DescribeCache::Result& DescribeCache::Remember(Shard& shard, std::string_view key,
                                                     bool found, bool guessed,
                                                     std::string_view readings) {
    if (auto at = shard.current->table.find(key); at != shard.current->table.end())
        return at->second;  // another thread was first
    const std::size_t cost = Cost(key, readings);
    // A full generation becomes the older one; the older one is dropped.
    if (!shard.current->table.empty() && shard.current->bytes + cost > generationLimit_) {
        shard.previous = std::move(shard.current);
        shard.current = std::make_unique<Generation>(arenaBlock_);
    }
    Generation& current = *shard.current;
    current.bytes += cost;
    // The key and the text side by side in the generation's arena.
    char* bytes = static_cast<char*>(current.arena.allocate(key.size() + readings.size(), 1));
    std::copy(key.begin(), key.end(), bytes);
    std::copy(readings.begin(), readings.end(), bytes + key.size());
    const std::string_view storedKey(bytes, key.size());
    Result stored{found, guessed, std::string_view(bytes + key.size(), readings.size())};
    return current.table.emplace(storedKey, stored).first->second;
}

bool DescribeCache::Describe(const std::string& word, const std::string& sourceWord,
                             std::string& resultText, bool* guessed) {
    Shard& shard = shards_[std::hash<std::string>{}(word) % kShards];

    // Answered from memory.
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        if (const Result* remembered = Recall(shard, word)) {
            ++shard.hits;
            if (remembered->found) Compose(sourceWord, remembered->readings, resultText);
            if (guessed != nullptr) *guessed = remembered->guessed;
            return remembered->found;
        }
        ++shard.misses;
    }

    // Analysed now, by this thread's engine, outside the lock.
    std::string buffer = word;
    std::string text;
    ReadingsList readings;
    bool wasGuessed = false;
    const bool found =
        DescribeWord(buffer, sourceWord, readings, text, lemmaIsParticiple_, style_, guess_,
                     analogy_, &wasGuessed);
    if (guessed != nullptr) *guessed = wasGuessed;
    std::string_view tail;
    if (found) {
        resultText = std::move(text);
        if (!ReadingsBehindSource(resultText, sourceWord, tail)) return true;
    }
    std::lock_guard<std::mutex> lock(shard.mutex);
    Remember(shard, word, found, wasGuessed, tail);
    return found;
}

std::size_t DescribeCache::hits() const {
    std::size_t total = 0;
    for (const Shard& shard : shards_) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        total += shard.hits;
    }
    return total;
}

std::size_t DescribeCache::misses() const {
    std::size_t total = 0;
    for (const Shard& shard : shards_) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        total += shard.misses;
    }
    return total;
}

std::size_t DescribeCache::bytes() const {
    std::size_t total = 0;
    for (const Shard& shard : shards_) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        total += shard.current->bytes + (shard.previous ? shard.previous->bytes : 0);
    }
    return total;
}

LocalDescribeCache::LocalDescribeCache(DescribeCache& shared, std::size_t slots)
    : shared_(shared), slots_(std::bit_ceil(std::max<std::size_t>(slots, 1))) {}

bool LocalDescribeCache::Describe(const std::string& word, const std::string& sourceWord,
                                  std::string& resultText, bool* guessed) {
    Slot& slot = slots_[std::hash<std::string>{}(word) & (slots_.size() - 1)];

    // Answered from this thread's slots.
    if (slot.used && slot.word == word) {
        ++hits_;
        if (slot.found) Compose(sourceWord, slot.readings, resultText);
        if (guessed != nullptr) *guessed = slot.guessed;
        return slot.found;
    }
    ++misses_;

    // Asked of the shared cache (which leaves the line alone on false); the
    // answer takes the slot when the line leads with the word as written,
    // as every line the shared cache rebuilds does.
    bool wasGuessed = false;
    const bool found = shared_.Describe(word, sourceWord, resultText, &wasGuessed);
    if (guessed != nullptr) *guessed = wasGuessed;
    if (found) {
        std::string_view tail;
        if (!ReadingsBehindSource(resultText, sourceWord, tail)) return true;
        slot.readings.assign(tail);
    } else {
        slot.readings.clear();
    }
    slot.used = true;
    slot.found = found;
    slot.guessed = wasGuessed;
    slot.word = word;
    return found;
}

}  // namespace lexova
