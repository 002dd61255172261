// Printing built dictionary files back as a lexicon: one line per entry, in
// the stored order, so that compiling the printed lexicon gives the same
// files byte for byte.
#pragma once

#include <array>
#include <cstdint>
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

// One of the two files built beside a dictionary's six that the engine reads
// only when it needs them: the guesser's ending table and the disambiguation
// model. The manifest does not list them; each says whom it was made for.
struct BesideFile {
    enum class State {
        Missing,    // not there: `neededBy` says what goes without it
        Sound,      // `found` says what is known of it
        Unsound,    // `problem` says what is wrong and how to build it anew
        Unchecked,  // there, but the dictionary's identity is not known
    };
    const char* name = "";      // kAnalogyFile or kModelFileName
    const char* what = "";      // "ending table", "disambiguation model"
    std::string neededBy;       // what goes without it, and how to build it
    State state = State::Missing;
    std::uintmax_t size = 0;    // bytes, when there
    std::string found;
    std::string problem;        // the loader's words: the file, why, what to do
};

// The ending table and the model in `directory`, checked with their loaders'
// own checks against the dictionary `identity` ("" when it is not known:
// then they are left unchecked): the table's head as the load checks it or,
// with `wholeTable`, every byte as its first use does; the model whole
// (header, checksum, weights, identity). The table first.
std::array<BesideFile, 2> CheckBesideFiles(const std::filesystem::path& directory,
                                           const std::string& identity, bool wholeTable);

// Verifies the dictionary in `directory` whole, on demand: its manifest,
// each file's size and checksum against it, the structure of the keyed files
// record by record, and the counts of records, entries and prefix rows the
// manifest gives; then the ending table and the model beside them, when
// there (CheckBesideFiles, the table read whole, against the identity of the
// six files as found): a missing one is reported, an unsound one fails.
// Writes one line per finding to `report`; returns true when the set is
// sound. Leaves this thread with nothing loaded.
bool VerifyDictionary(const std::filesystem::path& directory, std::ostream& report);

}  // namespace lexova
