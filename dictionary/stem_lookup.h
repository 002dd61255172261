// Stem lookup, prefix compatibility and the confirmation of candidates.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexova {

// Looks a stem up in the stem dictionary and puts the record's payload into
// CurrentEntry.pendingEntries; true when found.
using StemLookupFunction = bool (*)(std::string_view stem);
// The lookup NextStemEntry uses (the stem-dictionary search by default).
extern thread_local StemLookupFunction StemLookup;
// The default: FindRecord on the stem dictionary into pendingEntries.
bool StemDictionaryLookup(std::string_view stem);

// Resets the current entry and decodes the next pending homonym, or the
// first entry of the stem's record. typeNumber stays -1 when nothing is found.
void NextStemEntry(std::string_view stem);

// Prefix class 0..24 of a prefix.
int PrefixClass(std::string_view prefix);
// Bit PrefixClass(prefix) of row `row` of prefix table 1 or 2.
bool PrefixAllowed(int table, std::string_view prefix, std::int32_t row);

// Confirms the prepared candidates against `word` by synthesis and appends the
// confirmed ones to the caller's list; frees the others. True when any was
// confirmed.
bool ConfirmCandidates(std::string_view word);

}  // namespace lexova
