#include "app/describe_cache.h"

#include <functional>
#include <utility>

namespace lexova {

namespace {

// What one remembered word costs besides its two texts: the table's node
// (two strings, a flag, the hash and the link) and its share of the buckets.
constexpr std::size_t kEntryOverhead = 2 * sizeof(std::string) + 48;

// The flat line of a remembered result for one way of writing the word.
void Compose(const std::string& sourceWord, const std::string& readings, std::string& resultText) {
    resultText.assign(sourceWord);
    resultText += ' ';
    resultText += readings;
}

}  // namespace

DescribeCache::DescribeCache(bool lemmaIsParticiple, int style, std::size_t byteLimit)
    : lemmaIsParticiple_(lemmaIsParticiple),
      style_(style),
      generationLimit_(byteLimit / kShards / 2) {}

std::size_t DescribeCache::Cost(const std::string& key, const Result& result) {
    return key.size() + result.readings.size() + kEntryOverhead;
}

const DescribeCache::Result* DescribeCache::Recall(Shard& shard, const std::string& key) {
    // Remembered in the current generation.
    if (auto found = shard.current.find(key); found != shard.current.end()) return &found->second;
    // Remembered in the older generation: moves back to the current one.
    if (auto found = shard.previous.find(key); found != shard.previous.end()) {
        shard.previousBytes -= Cost(found->first, found->second);
        Result moved = std::move(found->second);
        shard.previous.erase(found);
        return &Remember(shard, key, std::move(moved));
    }
    return nullptr;
}

const DescribeCache::Result& DescribeCache::Remember(Shard& shard, const std::string& key,
                                                     Result result) {
    if (auto found = shard.current.find(key); found != shard.current.end())
        return found->second;  // another thread was first
    const std::size_t cost = Cost(key, result);
    // A full generation becomes the older one; the older one is dropped.
    if (!shard.current.empty() && shard.currentBytes + cost > generationLimit_) {
        shard.previous = std::move(shard.current);
        shard.previousBytes = shard.currentBytes;
        shard.current = Table();
        shard.currentBytes = 0;
    }
    shard.currentBytes += cost;
    return shard.current.emplace(key, std::move(result)).first->second;
}

bool DescribeCache::Describe(const std::string& word, const std::string& sourceWord,
                             std::string& resultText) {
    Shard& shard = shards_[std::hash<std::string>{}(word) % kShards];

    // Answered from memory.
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        if (const Result* remembered = Recall(shard, word)) {
            ++shard.hits;
            if (remembered->found) Compose(sourceWord, remembered->readings, resultText);
            return remembered->found;
        }
        ++shard.misses;
    }

    // Analysed now, by this thread's engine, outside the lock.
    std::string buffer = word;
    std::string text;
    ReadingsList readings;
    Result result;
    result.found = DescribeWord(buffer, sourceWord, readings, text, lemmaIsParticiple_, style_);
    if (result.found) {
        // The flat line leads with the word as written and a blank; only
        // what follows is the same for every way of writing the word.
        const bool leads = text.size() > sourceWord.size() &&
                           text.compare(0, sourceWord.size(), sourceWord) == 0 &&
                           text[sourceWord.size()] == ' ';
        resultText = std::move(text);
        if (!leads) return true;  // not a line this cache can rebuild: not remembered
        result.readings = resultText.substr(sourceWord.size() + 1);
    }
    const bool any = result.found;
    std::lock_guard<std::mutex> lock(shard.mutex);
    Remember(shard, word, std::move(result));
    return any;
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
        total += shard.currentBytes + shard.previousBytes;
    }
    return total;
}

}  // namespace lexova
