#include "app/describe_cache.h"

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
    : lemmaIsParticiple_(lemmaIsParticiple), style_(style), generationLimit_(byteLimit / 2) {}

std::size_t DescribeCache::Cost(const std::string& key, const Result& result) {
    return key.size() + result.readings.size() + kEntryOverhead;
}

const DescribeCache::Result* DescribeCache::Recall(const std::string& key) {
    // Remembered in the current generation.
    if (auto found = current_.find(key); found != current_.end()) return &found->second;
    // Remembered in the older generation: moves back to the current one.
    if (auto found = previous_.find(key); found != previous_.end()) {
        previousBytes_ -= Cost(found->first, found->second);
        Result moved = std::move(found->second);
        previous_.erase(found);
        return &Remember(key, std::move(moved));
    }
    return nullptr;
}

const DescribeCache::Result& DescribeCache::Remember(const std::string& key, Result result) {
    if (auto found = current_.find(key); found != current_.end())
        return found->second;  // another thread was first
    const std::size_t cost = Cost(key, result);
    // A full generation becomes the older one; the older one is dropped.
    if (!current_.empty() && currentBytes_ + cost > generationLimit_) {
        previous_ = std::move(current_);
        previousBytes_ = currentBytes_;
        current_ = Table();
        currentBytes_ = 0;
    }
    currentBytes_ += cost;
    return current_.emplace(key, std::move(result)).first->second;
}

bool DescribeCache::Describe(const std::string& word, const std::string& sourceWord,
                             std::string& resultText) {
    // Answered from memory.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Result* remembered = Recall(word)) {
            ++hits_;
            if (remembered->found) Compose(sourceWord, remembered->readings, resultText);
            return remembered->found;
        }
        ++misses_;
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
    std::lock_guard<std::mutex> lock(mutex_);
    Remember(word, std::move(result));
    return any;
}

std::size_t DescribeCache::hits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_;
}

std::size_t DescribeCache::misses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return misses_;
}

std::size_t DescribeCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentBytes_ + previousBytes_;
}

}  // namespace lexova
