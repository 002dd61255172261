// The ending table of the guesser by analogy: for every ending of the stems
// of the stem dictionary (one to kAnalogyEndingMax letters), the entries of
// the inflecting stems that end so, reduced to what does not depend on the
// stem (their index and marks), with the number of stems that vote for each.
// The compiler writes it beside the dictionary as analogy.tab; the loader
// reads it with the six files when it is there. Writer and reader are twins
// here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexova {

inline constexpr const char* kAnalogyFile = "analogy.tab";
// Raised whenever the layout of analogy.tab changes.
inline constexpr std::uint32_t kAnalogyFormatVersion = 1;
// The longest stem ending the table keys.
inline constexpr std::size_t kAnalogyEndingMax = 5;
// The most entries a row keeps (those with the most votes).
inline constexpr std::size_t kAnalogyVotesPerRow = 4;

// One entry's votes in a row: the index of its reduced entry among the
// table's entries, and how many stems of the dictionary carry it.
struct AnalogyVote {
    std::uint32_t entry = 0;
    std::uint32_t votes = 0;
};

// The table as built and as read.
struct AnalogyTableData {
    // The identity of the dictionary it was built from (DictionaryIdentityOf).
    std::string identity;
    // Reduced entries: entry bytes as the stem dictionary stores them (one
    // entry, no separator), in ascending byte order, each once.
    std::vector<std::string> entries;
    struct Row {
        std::string ending;               // code page 1251, 1..kAnalogyEndingMax letters
        std::vector<AnalogyVote> votes;   // most votes first, then lower entry index
    };
    std::vector<Row> rows;  // in ascending byte order of `ending`, each ending once
};

// The bytes of analogy.tab for `table` (deterministic: the same table gives
// the same bytes). The last four bytes are the CRC-32C of all before them.
std::string FormatAnalogyTable(const AnalogyTableData& table);

// The bytes at the head of analogy.tab that say what it is and whom it is
// for (magic, format version, identity): enough for CheckAnalogyTableHead.
inline constexpr std::size_t kAnalogyHeadBytes = 28;

// Checks the head of analogy.tab (its first kAnalogyHeadBytes bytes or
// fewer) without the rest: false with `problem` saying what is wrong when it
// is not an ending table, of another format version, or built for another
// dictionary than `identity` ("" accepts any). Parse checks all this too.
bool CheckAnalogyTableHead(std::string_view head, std::string_view identity,
                           std::string& problem);

// The loaded table, immutable, shared by the threads that share a dictionary.
class AnalogyTable {
public:
    // Reads analogy.tab's bytes. Null with `problem` saying what is wrong
    // when they are damaged, of another format version, out of order, or
    // built for another dictionary than `identity` ("" accepts any).
    static std::shared_ptr<const AnalogyTable> Parse(std::string_view bytes,
                                                     std::string_view identity,
                                                     std::string& problem);

    // The votes of the stems ending in `ending` (most first); empty when no
    // stem of an inflecting entry ends so.
    std::span<const AnalogyVote> Find(std::string_view ending) const;
    // The bytes of reduced entry `index` (< EntryCount()).
    std::string_view Entry(std::uint32_t index) const;
    std::size_t EntryCount() const { return entryStart_.empty() ? 0 : entryStart_.size() - 1; }
    std::size_t RowCount() const { return endingStart_.empty() ? 0 : endingStart_.size() - 1; }
    const std::string& Identity() const { return identity_; }

private:
    std::string identity_;
    std::string entries_;                   // the reduced entries, one after another
    std::vector<std::uint32_t> entryStart_; // entry i is entries_[start[i], start[i+1])
    std::string endings_;                   // the row endings, one after another
    std::vector<std::uint32_t> endingStart_;
    std::vector<std::uint32_t> voteStart_;  // row i's votes are votes_[start[i], start[i+1])
    std::vector<AnalogyVote> votes_;
};

}  // namespace lexova
