// Work over a built dictionary split into numbered blocks and run on several
// threads, for the checks that analyse a whole source (round trip, precision).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/analyse_word.h"
#include "dictionary/dictionary.h"

namespace lexova::importer {

// The number of threads for `blocks` blocks when `jobs` are asked for (0: one
// per processor): at least 1, at most one per block.
inline unsigned ThreadsFor(unsigned jobs, std::size_t blocks) {
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(1, blocks)));
}

// Runs `work(block, thread)` for every block 0..blockCount-1 on `threads`
// threads (the calling thread is thread 0; the others attach the dictionary
// loaded on the calling thread, which must be `image`). Each call returns
// the block's result; `handOver(result)` receives them one at a time in
// block order, whatever the order in which the blocks finish.
template <typename Result, typename Work, typename HandOver>
void RunBlocksOnThreads(const std::shared_ptr<const DictionaryImages>& image,
                        std::size_t blockCount, unsigned threads, Work work,
                        HandOver handOver) {
    std::atomic<std::size_t> nextBlock{0};
    std::mutex mutex;  // guards `waiting` and `nextToHand`
    std::map<std::size_t, Result> waiting;
    std::size_t nextToHand = 0;

    auto run = [&](unsigned thread) {
        for (;;) {
            const std::size_t block = nextBlock.fetch_add(1);
            if (block >= blockCount) break;
            Result result = work(block, thread);
            std::lock_guard<std::mutex> lock(mutex);
            waiting.emplace(block, std::move(result));
            for (auto ready = waiting.find(nextToHand); ready != waiting.end();
                 ready = waiting.find(nextToHand)) {
                handOver(std::move(ready->second));
                waiting.erase(ready);
                ++nextToHand;
            }
        }
    };

    std::vector<std::thread> others;
    for (unsigned t = 1; t < threads; ++t) {
        others.emplace_back([&, t] {
            AttachDictionary(image);
            run(t);
            ClearCompoundTable();
            FreeDictionary();
        });
    }
    run(0);
    for (std::thread& thread : others) thread.join();
}

}  // namespace lexova::importer
