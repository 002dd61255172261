// The identity of a built dictionary: what files made from a dictionary
// (the disambiguation model) record, to know that they belong to it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace lexova {

// The identity of the dictionary in `directory` (empty: the current
// directory): a digest of the bytes of its six files, "lexova-hash64:" and
// sixteen hexadecimal digits. Returns false with `error` set (the file and
// what is wrong) when a file cannot be read.
bool DictionaryIdentity(const std::string& directory, std::string& identity, std::string& error);

// The rest of an open file's bytes, read in blocks; check `file.bad()` after.
std::string ReadAll(std::istream& file);

// The digest that DictionaryIdentity uses, over any bytes: sixteen
// hexadecimal digits.
std::string DigestOf(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace lexova
