/*
 * Finds a stem's record in the stem dictionary, decodes its entries one at a time into the shared
 * CurrentEntry, and sorts prefixes into the classes of the prefix tables. NextStemEntry clears the
 * fields each entry sets. It then decodes the next entry still waiting in
 * CurrentEntry.pendingEntries or, when none waits, fetches the stem's record (through the
 * StemLookup hook when set) and decodes its first entry. Repeated calls for one stem therefore
 * walk its homonyms. PrefixAllowed reduces a prefix to its class and tests that bit of a table
 * row.
 */
#include "dictionary/stem_lookup.h"

#include <string>

#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

bool StemDictionaryLookup(std::string_view stem) {
    std::string payload;
    if (!FindRecord(DictionaryKind::Stem, stem, payload)) return false;
    // Appended, not assigned: the record's payload joins whatever is pending, and ParseStemEntry
    // takes entries from there; 255 is the limit handed to AppendCut.
    AppendCut(CurrentEntry.pendingEntries, payload, 255);
    return true;
}

void NextStemEntry(std::string_view stem) {
    // Reset the fields every entry sets afresh.
    for (auto& slot : CurrentEntry.marks) slot.clear();
    CurrentEntry.prefixSetRow = 0;
    CurrentEntry.stressScheme.clear();
    CurrentEntry.mark.clear();
    // -1 is the not-found mark, and it survives whenever no entry is decoded below.
    CurrentEntry.typeNumber = -1;
    CurrentEntry.stressScheme2 = "a";
    CurrentEntry.stressScheme2Code = "a";
    CurrentEntry.indexByte2 = 0;
    CurrentEntry.indexByte = 0;
    CurrentEntry.remark.clear();
    CurrentEntry.lemmaYo.clear();
    CurrentEntry.nameKind = NameKind::None;
    CurrentEntry.nameInCapitals = false;

    // Decode the next homonym, or the first entry of the stem's record.
    if (!CurrentEntry.pendingEntries.empty()) {
        // Entries left from an earlier lookup come first, and `stem` is not looked up again while
        // any remain.
        ParseStemEntry();
        return;
    }
    if (StemLookup != nullptr ? StemLookup(stem) : StemDictionaryLookup(stem)) {
        ParseStemEntry();
        return;
    }
    // Reached only when nothing was pending and the lookup failed; clearing leaves nothing behind,
    // so the next call looks up afresh.
    CurrentEntry.pendingEntries.clear();
}

// The class follows the first letters and the length. For example «на» gives 4, «над» 18, «от» 20,
// «об» 19, «пред» 21, «при» 11, «воз» 16 and «вз» 15. A prefix no branch matches, such as a
// two-letter в-prefix other than во, въ, вз or вс, gets 0.
int PrefixClass(std::string_view prefix) {
    const std::size_t length = prefix.size();
    const unsigned char first = LetterAt(prefix, 1);
    const unsigned char second = LetterAt(prefix, 2);
    const unsigned char third = LetterAt(prefix, 3);

    if (prefix == W("вы")) return 1;
    switch (static_cast<char>(first)) {
        case Ch("д"): return 2;
        case Ch("з"): return 3;
        case Ch("н"):
            if (length == 2) return 4;
            return second == static_cast<unsigned char>(Ch("а")) ? 18 : 5;
        case Ch("о"):
            if (length == 1) return 6;
            return second == static_cast<unsigned char>(Ch("т")) ? 20 : 19;
        case Ch("п"):
            if (second == static_cast<unsigned char>(Ch("е"))) return 7;
            if (second == static_cast<unsigned char>(Ch("о"))) {
                if (length == 2) return 8;
                if (length == 3) return 22;
                if (length == 4) return third == static_cast<unsigned char>(Ch("л")) ? 9 : 22;
                return 0;
            }
            if (second == static_cast<unsigned char>(Ch("р"))) {
                if (length >= 4) return 21;
                if (third == static_cast<unsigned char>(Ch("е"))) return 10;
                if (third == static_cast<unsigned char>(Ch("и"))) return 11;
                if (third == static_cast<unsigned char>(Ch("о"))) return 12;
                return 0;
            }
            return 0;
        case Ch("у"): return 13;
        case Ch("в"):
            if (length == 1 || prefix == W("во") || prefix == W("въ")) return 14;
            if (prefix == W("вз") || prefix == W("вс")) return 15;
            if (length == 2) return 0;
            return second == static_cast<unsigned char>(Ch("о")) ? 16 : 15;
        case Ch("и"): return 17;
        case Ch("р"): return 23;
        case Ch("с"): return 24;
        default: return 0;
    }
}

// True when the given row of the table permits prefixes of that class; class 0 is looked up like
// any other bit.
bool PrefixAllowed(int table, std::string_view prefix, std::int32_t row) {
    return PrefixTableBit(table, row, PrefixClass(prefix));
}

}  // namespace lexova
