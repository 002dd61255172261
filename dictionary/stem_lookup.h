// Stem lookup and prefix compatibility.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/engine_state.h"

namespace lexova {

// The stem dictionary's lookup (what a null StemLookup means): FindRecord on
// the stem dictionary into CurrentEntry.pendingEntries; true when found.
bool StemDictionaryLookup(std::string_view stem);

// Resets the current entry and decodes the next pending homonym, or the
// first entry of the stem's record. typeNumber stays -1 when nothing is found.
void NextStemEntry(std::string_view stem);

// Prefix class 0..24 of a prefix.
int PrefixClass(std::string_view prefix);
// Bit PrefixClass(prefix) of row `row` of prefix table 1 or 2.
bool PrefixAllowed(int table, std::string_view prefix, std::int32_t row);

}  // namespace lexova
