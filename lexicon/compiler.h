// The dictionary compiler: lexicon texts in, the six dictionary files and a
// manifest out. The output depends only on the lexicon lines, so the same
// lexicon always gives the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/manifest.h"
#include "lexicon/lexicon.h"

namespace lexova {

// One lexicon text to compile. `name` stands for it in messages
// ("core.lex:12: ...").
struct LexiconSource {
    std::string name;
    std::string text;  // UTF-8
};

// The bytes of the six dictionary files, of manifest.txt and of the
// guesser's ending table built from them, with the counts the manifest
// reports.
struct CompiledDictionary {
    std::string prefixTable1;  // set_pr1.cen, 4096 bytes
    std::string prefixTable2;  // set_pr2.cen, 2048 bytes
    std::string deltaIndex;    // ind_d.cen
    std::string deltaData;     // delta_z.cen
    std::string stemIndex;     // ind_z.cen
    std::string stemData;      // check_z.cen
    std::string manifest;      // manifest.txt
    std::string analogyTable;  // analogy.tab, the guesser's ending table (not in the manifest)
    std::size_t stemRecords = 0;
    std::size_t stemEntries = 0;
    std::size_t deltaRecords = 0;
    std::size_t deltaEntries = 0;
    std::size_t prefixRows1 = 0;  // non-zero rows of table 1
    std::size_t prefixRows2 = 0;  // non-zero rows of table 2
};

// Compiles the lexicons as one text (their lines in the given order): parses
// every line, merges entries with the same key into one record in lexicon
// order, sorts the records by key and encodes the files. `sourceDescription`
// goes into the manifest (line breaks become blanks). Returns false when any
// line is refused; `errors` then holds one message per fault, each starting
// with "NAME:LINE: ", and `out` is left unspecified.
bool CompileLexicons(const std::vector<LexiconSource>& sources,
                     const std::string& sourceDescription, CompiledDictionary& out,
                     std::vector<std::string>& errors);

// Compiles already parsed lines (LexiconLine::lineNumber and `sourceNames`
// name each line: `sourceOf[i]` indexes `sourceNames` for lines[i]).
bool CompileLines(const std::vector<LexiconLine>& lines, const std::vector<std::size_t>& sourceOf,
                  const std::vector<std::string>& sourceNames,
                  const std::string& sourceDescription, CompiledDictionary& out,
                  std::vector<std::string>& errors);

// Writes the six files, the ending table and manifest.txt into `directory`, so that it holds
// either its old dictionary whole or the new one whole. A directory that is
// missing, empty or holds nothing but a dictionary gets the new set in a
// fresh directory beside it that then takes its place in one step; the
// current directory, or one that holds other files too, gets every file
// written under a temporary name first and then renamed over the old one, the
// manifest last. Nothing of ours is left behind on a failure, and Ctrl-C and
// the like take effect only once the set is in place. Returns false with
// `error` naming the file and the system's reason.
bool WriteDictionaryFiles(const CompiledDictionary& dictionary,
                          const std::filesystem::path& directory, std::string& error);

// Reads the lexicon files, compiles them and writes the result into
// `directory`. Messages name each file as given. Returns false with
// `errors` filled when a file cannot be read, a line is refused or a file
// cannot be written (nothing is written when a line is refused).
bool CompileLexiconFiles(const std::vector<std::filesystem::path>& lexiconFiles,
                         const std::filesystem::path& directory,
                         const std::string& sourceDescription, CompiledDictionary& out,
                         std::vector<std::string>& errors);

}  // namespace lexova
