// Builds the guesser's ending table from the records of a stem dictionary.
#pragma once

#include <string>
#include <vector>

#include "dictionary/analogy_table.h"
#include "lexicon/dictionary_writer.h"

namespace lexova {

// The ending table of the stem records `records` (keys in code page 1251,
// payloads as stored) for the dictionary `identity`. Only entries of the
// inflecting classes vote: nouns, adjectives and verbs with a type number
// and a stress scheme, and indeclinable nouns (такси, кофе), whose forms are
// not listed one by one ("[", a base text or a code list) or given by the
// delta dictionary ("@"). An entry votes with what does not depend on
// its stem (its head bytes, marks, remark and the tags 251..254), for every
// ending of its key of one to kAnalogyEndingMax letters (a key of letters
// only). Each row keeps the kAnalogyVotesPerRow entries with the most votes.
// The result depends only on the records, not on their order.
AnalogyTableData BuildAnalogyTable(const std::vector<KeyedRecordOut>& records,
                                   const std::string& identity);

}  // namespace lexova
