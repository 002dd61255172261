#include "word/analogy_guess.h"

#include <algorithm>
#include <span>

#include "analysis/analyse_word.h"
#include "core/engine_state.h"
#include "dictionary/analogy_table.h"
#include "dictionary/dictionary.h"
#include "text/ascansi.h"
#include "text/short_string.h"

namespace lexova {

namespace {

// The longest ending split off the word: four letters, a participle suffix
// or a reflexive postfix may stand behind the stem.
constexpr std::size_t kSplitEndingMax = 7;
// The shortest stem tried, and the shortest word guessed (in letters).
constexpr std::size_t kStemMin = 2;
constexpr std::size_t kWordMin = 3;
// Entries a guess may take its readings from.
constexpr std::size_t kEntriesMax = 2;
// A further entry must have at least 1/kRivalShare of the leader's votes.
constexpr std::uint32_t kRivalShare = 3;

constexpr unsigned char kLowerYo = 0xB8;
bool IsGuessLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsLowerLetter(byte) || byte == kLowerYo;
}

// Only letters and inner hyphens (no two together), and enough letters.
bool Guessable(const std::string& word) {
    if (word.empty() || word.size() > kWorkWordCapacity || word.front() == '-' ||
        word.back() == '-')
        return false;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '-') {
            if (word[i - 1] == '-') return false;
            continue;
        }
        if (!IsGuessLetter(word[i])) return false;
        ++letters;
    }
    return letters >= kWordMin;
}

bool GuessedStemLookup(std::string_view stem) {
    if (stem != GuessedStem.stem) return false;
    AppendCut(CurrentEntry.pendingEntries, GuessedStem.payload, kPendingEntriesCapacity);
    return true;
}

// Lends the analysis the guessed stem while it lives.
class LentStem {
public:
    LentStem(const std::string& stem, std::string_view entry) : saved_(StemLookup) {
        GuessedStem.stem = stem;
        GuessedStem.payload = entry;
        StemLookup = GuessedStemLookup;
    }
    ~LentStem() {
        StemLookup = saved_;
        GuessedStem.Reset();
    }
    LentStem(const LentStem&) = delete;
    LentStem& operator=(const LentStem&) = delete;

private:
    StemLookupFunction saved_;
};

// The readings of `word` with `stem` lent `entry`; false when none is confirmed.
bool ReadingsWithEntry(const std::string& word, const std::string& stem, std::string_view entry,
                       std::vector<WordReading>& readings, bool lemmaIsParticiple, int style) {
    const LentStem lent(stem, entry);
    std::string buffer = word;
    ShortAnsiToAsc(buffer, kDescribedWordCapacity);
    AnalysisRecord* head = nullptr;
    bool added = false;
    if (AnalyseWord(buffer, kDescribedWordCapacity, head)) {
        for (const AnalysisRecord* record = head; record; record = record->next) {
            if (readings.size() >= kGuessedReadingsMax) break;
            added |= AddReading(readings, ReadingValue(*record, lemmaIsParticiple, style,
                                                       ReadingSource::Guess));
        }
    }
    ReleaseAnalysisList(head);
    return added;
}

// One split of the word paired with an ending of its stem that the table
// keys: the stem, the length of the ending split off, the length of the
// stem's ending and its votes.
struct Split {
    std::string stem;
    std::size_t endingLength = 0;
    std::size_t shared = 0;
    std::span<const AnalogyVote> votes;

    std::size_t Score() const { return shared + endingLength; }
};

}  // namespace

bool GuessByAnalogy(const std::string& word, std::vector<WordReading>& readings,
                    bool lemmaIsParticiple, int style) {
    readings.clear();
    if (!Guessable(word)) return false;
    // The table is read the first time a word needs it.
    const AnalogyTable* found = CurrentAnalogyTable();
    if (!found) return false;
    const AnalogyTable& table = *found;

    // Every split with every ending of its stem that the table keys.
    std::vector<Split> splits;
    for (std::size_t ending = 0; ending <= kSplitEndingMax && ending + kStemMin <= word.size();
         ++ending) {
        const std::string stem = word.substr(0, word.size() - ending);
        if (stem.back() == '-') continue;
        const std::size_t hyphen = stem.rfind('-');
        const std::size_t letters =
            hyphen == std::string::npos ? stem.size() : stem.size() - hyphen - 1;
        for (std::size_t length = std::min(kAnalogyEndingMax, letters); length > 0; --length) {
            Split split;
            split.votes = table.Find(std::string_view(stem).substr(stem.size() - length));
            if (split.votes.empty()) continue;
            split.stem = stem;
            split.endingLength = ending;
            split.shared = length;
            splits.push_back(std::move(split));
        }
    }
    std::stable_sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) {
        if (a.Score() != b.Score()) return a.Score() > b.Score();
        return a.votes.front().votes > b.votes.front().votes;
    });

    std::size_t chosen = 0;
    std::size_t bestScore = 0;
    std::uint32_t leaderVotes = 0;
    // A stem and entry tried once (a shorter ending of the stem often gives
    // the same entry again).
    std::vector<std::pair<std::string_view, std::uint32_t>> tried;
    for (const Split& split : splits) {
        if (chosen > 0 && split.Score() < bestScore) break;
        for (const AnalogyVote& vote : split.votes) {
            if (chosen == kEntriesMax) break;
            if (chosen > 0 && vote.votes * kRivalShare < leaderVotes) break;
            const std::pair<std::string_view, std::uint32_t> pair(split.stem, vote.entry);
            if (std::find(tried.begin(), tried.end(), pair) != tried.end()) continue;
            tried.push_back(pair);
            if (!ReadingsWithEntry(word, split.stem, table.Entry(vote.entry), readings,
                                   lemmaIsParticiple, style))
                continue;
            if (chosen++ == 0) {
                bestScore = split.Score();
                leaderVotes = vote.votes;
            }
        }
        if (chosen == kEntriesMax) break;
    }
    return !readings.empty();
}

}  // namespace lexova
