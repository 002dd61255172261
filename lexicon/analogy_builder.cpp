#include "lexicon/analogy_builder.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "dictionary/entry_codec.h"
#include "text/ascansi.h"

namespace lexova {

namespace {

// Mark codes of nouns (ж жо м мо мо-жо с со).
bool NounMark(std::uint8_t code) {
    return code <= 3 || code == 5 || code == 11 || code == 14;
}
// Mark codes of the inflecting classes: nouns, adjectives (п), verbs (нсв св св-нсв).
bool InflectingMark(std::uint8_t code) {
    return NounMark(code) || code == 9 || code == 10 || code == 12 || code == 13;
}

// The entry as it votes, or "" when it does not vote.
std::string ReducedEntry(const RawEntry& entry) {
    if (!InflectingMark(entry.markCode)) return {};
    // Without a paradigm only a noun votes (an indeclinable one: такси, кофе).
    if ((entry.typeNumber == 0 || entry.stressCode == 0) && !NounMark(entry.markCode)) return {};
    for (const std::string& mark : entry.marks)
        if (mark == "[" || mark == "@") return {};
    RawEntry reduced;
    reduced.markCode = entry.markCode;
    reduced.typeNumber = entry.typeNumber;
    reduced.stressCode = entry.stressCode;
    reduced.indexByte = entry.indexByte;
    reduced.marks = entry.marks;
    if (reduced.marks.size() > 6) reduced.marks.resize(6);
    for (const RawTag& tag : entry.tags) {
        if (tag.tag == entry_tag::kBaseText || tag.tag == entry_tag::kCodeList) return {};
        if (tag.tag == entry_tag::kRemark || tag.tag == entry_tag::kPrefixSetRow ||
            tag.tag == entry_tag::kStress2 || tag.tag == entry_tag::kShortScheme ||
            tag.tag == entry_tag::kIndexByte2)
            reduced.tags.push_back(tag);
    }
    std::string encoded = EncodeEntry(reduced);
    // The table stores an entry's length in one byte (no real entry comes near).
    if (encoded.size() > 255) return {};
    return encoded;
}

bool AllLetters(const std::string& key) {
    for (char c : key)
        if (!IsLowerLetter(static_cast<unsigned char>(c))) return false;
    return !key.empty();
}

}  // namespace

AnalogyTableData BuildAnalogyTable(const std::vector<KeyedRecordOut>& records,
                                   const std::string& identity) {
    // Votes by ending and reduced entry.
    std::unordered_map<std::string, std::map<std::string, std::uint32_t>> votes;
    for (const KeyedRecordOut& record : records) {
        if (!AllLetters(record.key)) continue;
        for (const RawEntry& entry : DecodePayload(record.payload)) {
            const std::string reduced = ReducedEntry(entry);
            if (reduced.empty()) continue;
            const std::size_t longest = std::min(kAnalogyEndingMax, record.key.size());
            for (std::size_t length = 1; length <= longest; ++length)
                ++votes[record.key.substr(record.key.size() - length)][reduced];
        }
    }

    // Entries numbered in byte order, rows in byte order of their endings.
    std::map<std::string, std::uint32_t> entryIndex;
    for (const auto& [ending, counts] : votes)
        for (const auto& [entry, count] : counts) entryIndex.emplace(entry, 0);
    AnalogyTableData table;
    table.identity = identity;
    for (auto& [entry, index] : entryIndex) {
        index = static_cast<std::uint32_t>(table.entries.size());
        table.entries.push_back(entry);
    }
    std::vector<std::string> endings;
    endings.reserve(votes.size());
    for (const auto& [ending, counts] : votes) endings.push_back(ending);
    std::sort(endings.begin(), endings.end());
    table.rows.reserve(endings.size());
    for (const std::string& ending : endings) {
        AnalogyTableData::Row row;
        row.ending = ending;
        for (const auto& [entry, count] : votes[ending])
            row.votes.push_back(AnalogyVote{entryIndex[entry], count});
        std::sort(row.votes.begin(), row.votes.end(), [](const AnalogyVote& a, const AnalogyVote& b) {
            return a.votes != b.votes ? a.votes > b.votes : a.entry < b.entry;
        });
        if (row.votes.size() > kAnalogyVotesPerRow) row.votes.resize(kAnalogyVotesPerRow);
        table.rows.push_back(std::move(row));
    }
    // Entries that lost every row they were in stay numbered: harmless, and
    // the numbering stays independent of the cut.
    return table;
}

}  // namespace lexova
