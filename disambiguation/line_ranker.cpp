/*
 * Caches each word's readings in an open-addressing table whose words live in an arena, collects
 * the tokens of one line into line_, and on Finish turns the model's scores into per-reading
 * probabilities and the text of each word's line. AddWord and AddToken append tokens in order.
 * Finish weighs what was added and sets finished_, and the next add clears the line first. When
 * the cache is full, Lookup forgets every remembered word, but the old arena waits in retired_
 * until that clearing, because pending_ may still point at its words. EndsSentence and
 * ProbabilityText are free helpers for splitting input and formatting probabilities.
 */
#include "disambiguation/line_ranker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "text/ascansi.h"
#include "word/describe_word.h"

namespace lexova {

// Trailing blanks and tabs are dropped first, so a line made only of blanks counts as ending a
// sentence.
bool EndsSentence(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    if (end == 0) return true;
    // Closing quotes and brackets: " ' ) ] » ”
    auto closing = [](unsigned char c) {
        return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0xBB || c == 0x94;
    };
    while (end > 0 && closing(static_cast<unsigned char>(line[end - 1]))) --end;
    // A line made only of closing marks does not end a sentence.
    if (end == 0) return false;
    const auto last = static_cast<unsigned char>(line[end - 1]);
    return last == '.' || last == '!' || last == '?' || last == 0x85;
}

std::string ProbabilityText(float probability) {
    // Rounds to ten-thousandths and clamps to [0, 1]. For example, 0.05 gives 500, padded to
    // "0.0500"; 1.0 gives 10000 and "1.0000"; a negative value gives "0.0000".
    long tenThousandths = std::lround(static_cast<double>(probability) * 10000.0);
    tenThousandths = std::clamp(tenThousandths, 0L, 10000L);
    const std::string digits = std::to_string(tenThousandths % 10000);
    std::string text = std::to_string(tenThousandths / 10000);
    text += '.';
    text.append(4 - digits.size(), '0');
    text += digits;
    return text;
}

namespace {

// Sorts readings by falling probability, equal ones kept in their order: by
// insertion, since a word has few readings (and the standard stable sort
// asks for memory each time).
void MostProbableFirst(std::vector<LineRanker::Ranked>& ranked) {
    for (std::size_t i = 1; i < ranked.size(); ++i) {
        const LineRanker::Ranked item = ranked[i];
        std::size_t j = i;
        // The strict < stops at an equal probability, which keeps equal readings in their order.
        for (; j > 0 && ranked[j - 1].probability < item.probability; --j) ranked[j] = ranked[j - 1];
        ranked[j] = item;
    }
}

}  // namespace

// The table size is a power of two at least twice the capacity, so masking the hash picks a slot
// and at least half the slots stay empty. For example, slots 100 gives 256 slots holding at most
// 100 words.
LineRanker::LineRanker(std::shared_ptr<const DisambiguationModel> model,
                       const RankOptions& options, bool lemmaIsParticiple, int style,
                       bool guess, std::size_t slots, bool analogy)
    : model_(std::move(model)),
      options_(options),
      lemmaIsParticiple_(lemmaIsParticiple),
      style_(style),
      guess_(guess),
      analogy_(analogy),
      slots_(std::bit_ceil(std::max<std::size_t>(slots, 1)) * 2),
      capacity_(std::max<std::size_t>(slots, 1)) {}

void* LineRanker::ImageMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
    // Requests aligned beyond what operator new provides go to the default new/delete resource,
    // and do_deallocate frees them there too.
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    return AllocateImageMemory(bytes);
}

void LineRanker::ImageMemory::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
        return;
    }
    FreeImageMemory(block, bytes);
}

const LineRanker::Word* LineRanker::Lookup(const std::string& token) {
    std::string lower = token;
    LowerRussian(lower);
    // A slot keeps its word's hash, so that a probe past another word
    // seldom reads that word.
    const std::uint64_t hash = HashText(lower);
    // The probe stops at the first empty slot, which exists because at most capacity_ words, half
    // the slots or fewer, are stored.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at].word; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.hash == hash && std::string_view(slot.word->lower) == lower) return slot.word;
    }
    // This branch also makes the first arena, on the first lookup.
    if (remembered_ == capacity_ || !arena_) {
        // Full: everything is forgotten (the words of the pending line stay
        // alive until the line is done).
        if (arena_) retired_.push_back(std::move(arena_));
        for (Slot& slot : slots_) slot = Slot{};
        remembered_ = 0;
        // All slots are now empty, so the hash's home slot is free; the probe position found in
        // the old table no longer applies.
        at = static_cast<std::size_t>(hash) & mask;
        // Room for some 64 words at first, growing as the arena fills.
        arena_ = std::make_unique<std::pmr::monotonic_buffer_resource>(
            std::min<std::size_t>(capacity_, 64) * 512, &blocks_);
    }
    ++remembered_;
    Slot& slot = slots_[at];

    // Never destroyed: the arena is freed as a whole, and a word's parts
    // hold nothing but memory of the same arena.
    std::pmr::polymorphic_allocator<Word> allocator(arena_.get());
    Word* word = allocator.allocate(1);
    ::new (static_cast<void*>(word)) Word(arena_.get());
    word->lower = lower;
    // A word that is not found, or has no readings, is remembered too, with no results, so it is
    // not read again.
    WordReadings values = ReadingsOfToken(token, lemmaIsParticiple_, style_, guess_, analogy_);
    word->found = values.found;
    if (word->found && !values.readings.empty()) {
        // Only the first reading's source is recorded.
        word->guessed = values.readings.front().source == ReadingSource::Guess;
        std::size_t length = 0;
        for (const WordReading& reading : values.readings) length += reading.result.size();
        word->keys.reserve(values.readings.size());
        word->staticScores.reserve(values.readings.size());
        word->resultEnds.reserve(values.readings.size());
        word->results.reserve(length);
        for (WordReading& reading : values.readings) {
            word->results += reading.result;
            word->resultEnds.push_back(static_cast<std::uint32_t>(word->results.size()));
            word->keys.push_back(KeysOfReading(reading.wordClass, reading.features, reading.lemma));
            word->keys.back().lemmaBucket = model_->LemmaBucket(word->keys.back().lemma);
        }
        word->token = KeysOfTokenText(ContextKind::Word, word->lower, word->keys);
        // The model is asked for static scores only when there is a choice; a single reading gets
        // 0 from the resize below.
        if (word->keys.size() > 1)
            for (const ReadingKeys& keys : word->keys)
                word->staticScores.push_back(model_->StaticScore(word->token, keys));
        word->staticScores.resize(word->keys.size(), 0.0f);
    }
    slot.hash = hash;
    slot.word = word;
    return word;
}

void LineRanker::StartLineIfFinished() {
    // Clearing only on the next add keeps the finished line's results and words readable until
    // then.
    if (!finished_) return;
    pending_.clear();
    // Retired arenas are dropped here, once no pending token of the finished line refers to their
    // words.
    retired_.clear();
    wordTokens_.clear();
    line_.Clear();
    ambiguous_ = false;
    finished_ = false;
}

std::size_t LineRanker::AddWord(const std::string& token, const std::string& written) {
    StartLineIfFinished();
    const Word* word = Lookup(token);
    // A word that is not found is not added to the line at all.
    if (!word->found) return kNoWord;
    // A found word without readings enters the line as an unknown token but still counts as a
    // word; its line shows only the token.
    if (word->resultEnds.empty()) {
        AddToken(ContextKind::Unknown, token);
        if (!written.empty()) pending_.back().text = written;
        pending_.back().word = word;
    } else {
        // The remembered token keys are copied, so this occurrence's shape is set without changing
        // the cached word.
        TokenKeys keys = word->token;
        keys.shape = ShapeOf(ContextKind::Word, token);
        line_.Add(keys, word->keys, word->staticScores);
        ambiguous_ = ambiguous_ || word->keys.size() > 1;
        pending_.push_back({written.empty() ? token : written, word});
    }
    // Word indexes count only words, while pending_ holds every token.
    wordTokens_.push_back(pending_.size() - 1);
    return wordTokens_.size() - 1;
}

void LineRanker::AddToken(ContextKind kind, const std::string& token) {
    StartLineIfFinished();
    pending_.push_back({token, nullptr});
    // A punctuation mark's keys depend on its byte alone.
    if (kind == ContextKind::Punctuation && token.size() == 1) {
        // The keys of a byte are made on its first use and kept in their own heap object for later
        // lines.
        auto& mark = marks_[static_cast<unsigned char>(token[0])];
        if (!mark) {
            mark = std::make_unique<std::pair<TokenKeys, ReadingKeys>>();
            mark->second = KeysOfToken(kind, token);
            mark->first = KeysOfTokenText(kind, token, {&mark->second, 1});
        }
        line_.Add(mark->first, {&mark->second, 1}, {});
        return;
    }
    const ReadingKeys pseudo = KeysOfToken(kind, token);
    line_.Add(KeysOfTokenText(kind, token, {&pseudo, 1}), {&pseudo, 1}, {});
}

void LineRanker::Finish() {
    // Calling Finish again with no token in between clears the finished line and weighs an empty
    // one.
    StartLineIfFinished();
    const bool ambiguous = ambiguous_;
    // The probability of every reading of the line (1 for a token's only one).
    probabilities_.assign(line_.readings.size(), 1.0f);
    // When no word has several readings, the model is not consulted and every probability stays 1.
    if (ambiguous) {
        model_->Score(line_, lattice_, work_);
        lattice_.Marginals(model_->Scale(), chainProbabilities_);
        const std::vector<std::uint32_t>& chain_ = work_.chain;
        // Lattice token k holds the readings of line token chain_[k], so its probabilities are
        // copied into that token's range.
        for (std::size_t k = 0; k < chain_.size(); ++k)
            std::copy_n(chainProbabilities_.begin() + static_cast<std::ptrdiff_t>(lattice_.First(k)),
                        lattice_.Readings(k),
                        probabilities_.begin() + line_.readingStart[chain_[k]]);
    }

    // These vectors only grow, so their strings and vectors keep their capacity from line to line.
    if (wordLines_.size() < wordTokens_.size()) {
        wordLines_.resize(wordTokens_.size());
        ranked_.resize(wordTokens_.size());
    }
    for (std::size_t w = 0; w < wordTokens_.size(); ++w) {
        const std::size_t t = wordTokens_[w];
        const Pending& pending = pending_[t];
        const Word& word = *pending.word;
        std::vector<Ranked>& ranked = ranked_[w];
        ranked.clear();
        for (std::size_t r = 0; r < word.resultEnds.size(); ++r)
            ranked.push_back({r, probabilities_[line_.readingStart[t] + r]});
        // With scores alone, the readings keep the word service's order.
        if (options_.best || options_.ranked) MostProbableFirst(ranked);

        std::string& line = wordLines_[w];
        line = pending.text;
        // With best, at most one reading is shown, and none for a word without readings.
        const std::size_t shown = options_.best ? std::min<std::size_t>(ranked.size(), 1) : ranked.size();
        for (std::size_t r = 0; r < shown; ++r) {
            line += ' ';
            line += word.Result(ranked[r].reading);
            if (options_.scores) {
                line += ' ';
                line += ProbabilityText(ranked[r].probability);
            }
        }
        if (options_.trailingBlank) line += ' ';
    }
    finished_ = true;
}

std::vector<LineRanker::Ranked> LineRanker::RankedReadings(std::size_t index) const {
    // ranked_ is sorted only when best or ranked is set, so a copy is sorted here.
    std::vector<Ranked> ranked = ranked_[index];
    MostProbableFirst(ranked);
    return ranked;
}

bool LineRanker::Guessed(std::size_t index) const {
    // Reads the finished line's tokens, which stay until the next add clears pending_.
    return pending_[wordTokens_[index]].word->guessed;
}

}  // namespace lexova
