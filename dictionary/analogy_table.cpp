/*
 * Writes and reads analogy.tab, the ending table. FormatAnalogyTable lays out a head (magic,
 * version, blank-padded identity), three counts, length-prefixed entries, then rows that each hold
 * an ending and its votes, and ends with a CRC-32C of all before it. Parse checks that checksum
 * before anything else. It then checks the head through CheckVersionAndIdentity, which
 * CheckAnalogyTableHead shares, and copies entries, endings and votes into flat buffers indexed by
 * start-offset vectors. Find binary-searches those sorted endings, and Entry slices the flat entry
 * bytes.
 */
#include "dictionary/analogy_table.h"

#include <algorithm>
#include <cstring>

#include "dictionary/checksum.h"

namespace lexova {

namespace {

// Layout (little-endian): the magic, the format version, the identity (16
// bytes, padded with blanks), the counts of entries, rows and votes; the
// entries (a length byte, the bytes); the rows (a length byte, the ending, a
// vote count byte, per vote the entry index and the votes as 32-bit
// numbers); the CRC-32C of everything before it.
constexpr std::string_view kMagic = "LXANALOG";
constexpr std::size_t kIdentityBytes = 16;

// Lowest byte first, so 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

// Reads the bytes in order and never past their end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Each read checks the room first and advances only on success, so at_ never exceeds
    // bytes_.size() and the subtractions below cannot wrap.
    bool U8(std::uint32_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i]))
                     << (8 * i);
        at_ += 4;
        return true;
    }
    bool Bytes(std::size_t count, std::string_view& value) {
        if (bytes_.size() - at_ < count) return false;
        value = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// 8 magic bytes plus 4 version bytes plus 16 identity bytes give the 28 head bytes that
// CheckAnalogyTableHead reads.
static_assert(kAnalogyHeadBytes == kMagic.size() + 4 + kIdentityBytes);

// Checks the format version and the identity of the head `bytes` (at least
// kAnalogyHeadBytes, the magic checked); `builtFor` receives the identity.
bool CheckVersionAndIdentity(std::string_view bytes, std::string_view identity,
                             std::string& builtFor, std::string& problem) {
    // Callers guarantee at least kAnalogyHeadBytes, so the two reads below cannot fail and their
    // results go unchecked.
    Reader in(bytes.substr(kMagic.size()));
    std::uint32_t version = 0;
    in.U32(version);
    if (version != kAnalogyFormatVersion) {
        problem = "format version " + std::to_string(version) + ", but this program reads " +
                  std::to_string(kAnalogyFormatVersion);
        return false;
    }
    std::string_view stamp;
    in.Bytes(kIdentityBytes, stamp);
    builtFor.assign(stamp);
    while (!builtFor.empty() && builtFor.back() == ' ') builtFor.pop_back();
    if (!identity.empty() && builtFor != identity) {
        problem = "built for the dictionary " + builtFor + ", not for this one (" +
                  std::string(identity) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool CheckAnalogyTableHead(std::string_view head, std::string_view identity,
                           std::string& problem) {
    problem.clear();
    // The magic is checked before the length, so a short foreign file is called "not an analogy
    // table", not "cut short".
    if (head.size() < kMagic.size() || head.substr(0, kMagic.size()) != kMagic) {
        problem = "not an analogy table";
        return false;
    }
    if (head.size() < kAnalogyHeadBytes) {
        problem = "cut short";
        return false;
    }
    std::string builtFor;
    return CheckVersionAndIdentity(head, identity, builtFor, problem);
}

std::string FormatAnalogyTable(const AnalogyTableData& table) {
    std::string out(kMagic);
    PutU32(out, kAnalogyFormatVersion);
    // A longer identity is cut to 16 bytes and a shorter one is padded with blanks, matching the
    // strip on reading.
    std::string identity = table.identity.substr(0, kIdentityBytes);
    identity.resize(kIdentityBytes, ' ');
    out += identity;
    std::size_t voteCount = 0;
    for (const auto& row : table.rows) voteCount += row.votes.size();
    PutU32(out, static_cast<std::uint32_t>(table.entries.size()));
    PutU32(out, static_cast<std::uint32_t>(table.rows.size()));
    PutU32(out, static_cast<std::uint32_t>(voteCount));
    // Each entry gets a single length byte, so Parse reads at most 255 bytes per entry.
    for (const std::string& entry : table.entries) {
        out.push_back(static_cast<char>(entry.size()));
        out += entry;
    }
    for (const auto& row : table.rows) {
        out.push_back(static_cast<char>(row.ending.size()));
        out += row.ending;
        // One byte holds the vote count; kAnalogyVotesPerRow keeps rows small.
        out.push_back(static_cast<char>(row.votes.size()));
        for (const AnalogyVote& vote : row.votes) {
            PutU32(out, vote.entry);
            PutU32(out, vote.votes);
        }
    }
    // The CRC covers magic through the last vote, which is exactly the `body` Parse checks.
    PutU32(out, Crc32c(out.data(), out.size()));
    return out;
}

std::shared_ptr<const AnalogyTable> AnalogyTable::Parse(std::string_view bytes,
                                                        std::string_view identity,
                                                        std::string& problem) {
    problem.clear();
    const auto fail = [&](std::string why) {
        problem = std::move(why);
        return nullptr;
    };
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
        return fail("not an analogy table");
    // Smallest possible file: 8 + 4 + 16 + 3 × 4 counts + 4 checksum = 44 bytes, for a table with
    // no entries and no rows.
    if (bytes.size() < kMagic.size() + 4 + kIdentityBytes + 3 * 4 + 4)
        return fail("cut short");
    // The checksum first: whatever follows reads sound bytes.
    Reader tail(bytes.substr(bytes.size() - 4));
    std::uint32_t stored = 0;
    tail.U32(stored);
    // The body excludes the checksum trailer, so the final reader's Left() reaches 0 exactly at
    // the last row.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    if (Crc32c(body.data(), body.size()) != stored)
        return fail("its checksum does not match its bytes: the file is damaged");

    // Starts at the counts, right after the head; the head itself is read again inside
    // CheckVersionAndIdentity.
    Reader in(body.substr(kAnalogyHeadBytes));
    std::string builtFor;
    if (!CheckVersionAndIdentity(body, identity, builtFor, problem)) return nullptr;

    std::uint32_t entryCount = 0, rowCount = 0, voteCount = 0;
    in.U32(entryCount);
    in.U32(rowCount);
    in.U32(voteCount);
    // Each entry, row and vote takes at least one, three and eight bytes.
    if (entryCount > in.Left() || rowCount > in.Left() / 3 || voteCount > in.Left() / 8)
        return fail("its counts do not fit its size");

    // The counts were bounded by the bytes left before any reserve, so a damaged count cannot
    // request memory out of proportion to the file: with 100 bytes left, at most 12 votes pass.
    auto table = std::make_shared<AnalogyTable>();
    table->identity_ = builtFor;
    // entryStart_ holds entryCount + 1 offsets beginning with 0, so entry i spans [entryStart_[i],
    // entryStart_[i+1]).
    table->entryStart_.reserve(entryCount + 1);
    table->entryStart_.push_back(0);
    std::string_view previous;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::uint32_t length = 0;
        std::string_view entry;
        if (!in.U8(length) || !in.Bytes(length, entry)) return fail("cut short in its entries");
        // Strictly ascending, so duplicates fail too; string_view compares chars as unsigned
        // bytes, the order Format's input keeps.
        if (i > 0 && !(previous < entry)) return fail("its entries are out of order");
        previous = entry;
        table->entries_ += entry;
        table->entryStart_.push_back(static_cast<std::uint32_t>(table->entries_.size()));
    }
    table->endings_.reserve(std::min<std::size_t>(in.Left(), std::size_t{rowCount} * kAnalogyEndingMax));
    table->endingStart_.reserve(rowCount + 1);
    table->voteStart_.reserve(rowCount + 1);
    table->votes_.reserve(voteCount);
    table->endingStart_.push_back(0);
    table->voteStart_.push_back(0);
    for (std::uint32_t i = 0; i < rowCount; ++i) {
        std::uint32_t length = 0, votes = 0;
        std::string_view ending;
        // An ending must be 1 to kAnalogyEndingMax bytes; a zero length is rejected as malformed.
        if (!in.U8(length) || length == 0 || length > kAnalogyEndingMax ||
            !in.Bytes(length, ending) || !in.U8(votes))
            return fail("cut short or malformed in row " + std::to_string(i + 1));
        // `previous` still holds the last entry when row 0 starts, but the i > 0 test keeps row 0
        // from being compared with it.
        if (i > 0 && !(previous < ending)) return fail("its rows are out of order");
        previous = ending;
        for (std::uint32_t v = 0; v < votes; ++v) {
            AnalogyVote vote;
            if (!in.U32(vote.entry) || !in.U32(vote.votes))
                return fail("cut short in row " + std::to_string(i + 1));
            // Every vote must name an existing entry, so Entry(vote.entry) on a parsed table stays
            // in range.
            if (vote.entry >= entryCount)
                return fail("row " + std::to_string(i + 1) + " names an entry it does not hold");
            table->votes_.push_back(vote);
        }
        table->endings_ += ending;
        table->endingStart_.push_back(static_cast<std::uint32_t>(table->endings_.size()));
        table->voteStart_.push_back(static_cast<std::uint32_t>(table->votes_.size()));
    }
    // The votes actually read must equal the header's count, which until now only bounded the
    // reservation.
    if (table->votes_.size() != voteCount) return fail("its vote count is wrong");
    if (in.Left() != 0) return fail("bytes after its last row");
    // `previous` pointed into `body`; the table owns copies of everything.
    return table;
}

std::span<const AnalogyVote> AnalogyTable::Find(std::string_view ending) const {
    // A lower-bound search: lo ends at the first row whose ending is not below `ending`. With
    // endings "a", "ab", "b" and sought "ab", mid 1 sets hi to 1, mid 0 sets lo to 1, and row 1
    // matches.
    std::size_t lo = 0, hi = RowCount();
    const auto endingAt = [&](std::size_t row) {
        return std::string_view(endings_).substr(endingStart_[row],
                                                 endingStart_[row + 1] - endingStart_[row]);
    };
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (endingAt(mid) < ending)
            lo = mid + 1;
        else
            hi = mid;
    }
    // No exact match, including past the last row, gives an empty span.
    if (lo == RowCount() || endingAt(lo) != ending) return {};
    return std::span<const AnalogyVote>(votes_.data() + voteStart_[lo],
                                        voteStart_[lo + 1] - voteStart_[lo]);
}

std::string_view AnalogyTable::Entry(std::uint32_t index) const {
    // An index at or beyond EntryCount() gives an empty view.
    if (index + 1 >= entryStart_.size()) return {};
    return std::string_view(entries_).substr(entryStart_[index],
                                             entryStart_[index + 1] - entryStart_[index]);
}

}  // namespace lexova
