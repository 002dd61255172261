// Printing built dictionary files back as a lexicon: one line per entry, in
// the stored order, so that compiling the printed lexicon gives the same
// files byte for byte.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace lexova {

// Prints a loaded dictionary as a lexicon (UTF-8): the stem entries record
// by record, then the delta entries as "@delta" lines, then the non-zero
// prefix rows as "@prefixes1" and "@prefixes2" lines. Anything the lexicon
// cannot write exactly (an unknown mark code, a tag without a field, bytes
// that the compiler would store differently) is printed as a comment line
// and described in `problems`. Returns true when everything was printed
// exactly.
bool DumpImages(const DictionaryImages& images, std::ostream& out,
                std::vector<std::string>& problems);

// Loads the six files from `directory` with LoadUnprovenDictionary (this
// replaces what this thread had loaded; the thread is left with nothing
// loaded) and prints them with DumpImages, so that a lexicon can be had back
// even from a set that does not prove itself (`unproven`, when given, says
// why it does not; "" when it does). Returns false with the loader's reason
// in `problems` when the files cannot be loaded.
bool DumpDictionary(const std::filesystem::path& directory, std::ostream& out,
                    std::vector<std::string>& problems, std::string* unproven = nullptr);

// Verifies the dictionary in `directory` whole, on demand: its manifest,
// each file's size and checksum against it, the structure of the keyed files
// record by record, and the counts of records, entries and prefix rows the
// manifest gives. Writes one line per finding to `report`; returns true when
// the set is sound. Leaves this thread with nothing loaded.
bool VerifyDictionary(const std::filesystem::path& directory, std::ostream& report);

}  // namespace lexova
