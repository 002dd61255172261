// Choosing the readings of the words of a line in context: the words and the
// other tokens of a line are added in order, then the model weighs every
// reading of every word and each word's line is worded with its readings
// chosen, ranked or scored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "disambiguation/features.h"
#include "disambiguation/lattice.h"
#include "disambiguation/model.h"
#include "word/readings.h"

namespace lexova {

// What a word's line shows.
struct RankOptions {
    bool best = false;    // only the most probable reading
    bool ranked = false;  // every reading, the most probable first
    bool scores = false;  // each reading followed by its probability ("0.9731")
    // The flat line of the corpus ends with a blank; the lines of `lexova
    // analyse` do not.
    bool trailingBlank = true;

    bool Any() const { return best || ranked || scores; }
};

// One per thread: it remembers the readings of the words it has met, up to
// a fixed number of words (when that many are remembered, all are forgotten
// and the count starts again; some 40 MB at most with the default number),
// and the model is shared.
class LineRanker {
public:
    static constexpr std::size_t kDefaultSlots = 65536;  // words remembered at most
    static constexpr std::size_t kNoWord = static_cast<std::size_t>(-1);

    LineRanker(std::shared_ptr<const DisambiguationModel> model, const RankOptions& options,
               bool lemmaIsParticiple, int style, bool guess = true,
               std::size_t slots = kDefaultSlots, bool analogy = false);
    // Its arenas point at its own memory resource: it stays where it was made.
    LineRanker(const LineRanker&) = delete;
    LineRanker& operator=(const LineRanker&) = delete;

    // Adds a word token (code page 1251), read with the dictionary this
    // thread has loaded; its line starts with `written` (the token as
    // written, which may hold placeholders of characters kept apart from
    // the word), or with the token when `written` is empty. Returns its
    // index among the words of the line, or kNoWord when the word service
    // finds no readings for it (the caller words its line and adds it with
    // AddToken).
    std::size_t AddWord(const std::string& token, const std::string& written = {});
    // Adds a token that has no readings: punctuation, a number, a word
    // without readings. It is context for the words around it.
    void AddToken(ContextKind kind, const std::string& token);

    // Weighs the readings of the words added since the last Finish; their
    // lines are then ready. The next AddWord or AddToken starts a new line.
    void Finish();
    // The line of word `index` of the finished line: the token as written,
    // then its readings as the options ask.
    const std::string& WordLine(std::size_t index) const { return wordLines_[index]; }

    // The readings of word `index` of the finished line, most probable
    // first, with their probabilities; each names its place in the order
    // the word service gives the word's readings.
    struct Ranked {
        std::size_t reading;
        float probability;
    };
    std::vector<Ranked> RankedReadings(std::size_t index) const;
    // Whether the first reading of word `index` of the finished line, in the
    // word service's order, was made by the guesser by analogy.
    bool Guessed(std::size_t index) const;

private:
    // What is remembered of one word: of its readings only what its line
    // shows and the model reads, so that the memory of many words stays
    // small. Words live in an arena (see arena_), each word's parts one
    // after another.
    struct Word {
        explicit Word(std::pmr::memory_resource* arena)
            : lower(arena), results(arena), resultEnds(arena), keys(arena), staticScores(arena) {}
        std::pmr::string lower;  // the key: the token in lower case
        bool found = false;
        bool guessed = false;  // its first reading is the guesser's
        // Each reading's result string, in order, one after another: reading
        // r is results[resultEnds[r - 1], resultEnds[r]) (from 0 for the first).
        std::pmr::string results;
        std::pmr::vector<std::uint32_t> resultEnds;
        std::pmr::vector<ReadingKeys> keys;
        TokenKeys token;  // its shape is set per occurrence
        std::pmr::vector<float> staticScores;
        std::string_view Result(std::size_t r) const {
            const std::size_t from = r == 0 ? 0 : resultEnds[r - 1];
            return std::string_view(results).substr(from, resultEnds[r] - from);
        }
    };
    const Word* Lookup(const std::string& token);

    // A token of the line: the model's keys of it are in line_.
    struct Pending {
        std::string text;  // as written
        const Word* word;  // null for a token without readings
    };
    struct Slot {
        std::uint64_t hash = 0;
        const Word* word = nullptr;
    };
    // After Finish, the next token starts a new line.
    void StartLineIfFinished();

    std::shared_ptr<const DisambiguationModel> model_;
    RankOptions options_;
    bool lemmaIsParticiple_;
    int style_;
    bool guess_;  // the rules for words the dictionary does not hold apply
    bool analogy_;  // and then the guesser by analogy
    // Open addressing by the word's hash, at most half full: a word's slot
    // is the first from its hash on that holds it or is empty. In memory the
    // system may back with huge pages, as the arena's large blocks: every
    // word's lookup reads a slot, and a run touches most of them.
    std::vector<Slot, ImageAllocator<Slot>> slots_;
    std::size_t capacity_;    // words remembered at most
    std::size_t remembered_ = 0;
    // Where the arenas take their blocks: a block of a megabyte or more in
    // memory the system may back with huge pages, so that filling it costs
    // a few page faults instead of one per 4 KB page.
    struct ImageMemory final : std::pmr::memory_resource {
        void* do_allocate(std::size_t bytes, std::size_t alignment) override;
        void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
            return this == &other;
        }
    };
    ImageMemory blocks_;  // declared before the arenas, so that it outlives them
    // Where the remembered words live: freed all at once, never word by
    // word. When the words are forgotten, their arena waits in retired_
    // until the line being weighed is done (its words may be among them).
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_;
    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> retired_;
    std::vector<Pending> pending_;
    std::vector<std::size_t> wordTokens_;  // the pending index of each word
    bool finished_ = false;
    bool ambiguous_ = false;  // some word of the line has several readings
    // The keys of each punctuation mark met, by its byte.
    std::array<std::unique_ptr<std::pair<TokenKeys, ReadingKeys>>, 256> marks_;
    // Results of the finished line: the first wordTokens_.size() of each
    // (they keep their room from line to line).
    std::vector<std::string> wordLines_;
    std::vector<std::vector<Ranked>> ranked_;
    // Work space.
    ModelLine line_;
    Lattice lattice_;
    ScoreWorkspace work_;
    std::vector<float> chainProbabilities_;
    std::vector<float> probabilities_;
};

// Whether an input line (code page 1251, decoded) ends a sentence: it is
// empty or blank, or its last mark is . ! ? or …, perhaps followed by
// closing quotes or brackets. The words of a sentence wrapped over several
// lines are weighed together; so that a run stays bounded, a sentence ends
// after kMaxLinesPerSentence lines in any case.
bool EndsSentence(std::string_view line);
inline constexpr std::size_t kMaxLinesPerSentence = 32;

// A probability as the lines show it: four decimals ("0.9731", "1.0000").
std::string ProbabilityText(float probability);

}  // namespace lexova
