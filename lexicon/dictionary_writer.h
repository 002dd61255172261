// Writing the binary dictionary files: keyed record files (index + scrambled
// data) and prefix tables. The twin of the loader in dictionary.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace lexova {

// The most payload bytes the reader keeps of a record.
inline constexpr std::size_t kStemPayloadLimit = 255;
inline constexpr std::size_t kDeltaPayloadLimit = 4089;

struct KeyedRecordOut {
    std::string key;      // code page 1251; converted to 866 on writing
    std::string payload;  // plain payload bytes (JoinEntries output)
};

// Writes the index and data bytes of a keyed file. Records must be unique and
// sorted by key bytes (code page 1251), keys 1..40 bytes without 0xFF or "ё".
// Returns false with `error` set when a record breaks a rule.
bool WriteKeyedFile(const std::vector<KeyedRecordOut>& records, std::string& indexBytes,
                    std::string& dataBytes, std::string& error);

// The same for one dictionary, with the rules that depend on it: a stem
// payload holds at most 255 bytes (a delta payload 4089), and a delta code
// list that contains ";" at most 39 characters (the reader appends one).
bool WriteKeyedFile(DictionaryKind kind, const std::vector<KeyedRecordOut>& records,
                    std::string& indexBytes, std::string& dataBytes, std::string& error);

// The bytes of a prefix table with `rowCount` rows (1024 or 512); `rows[r]`
// holds bits 0..24.
std::string EncodePrefixTable(const std::vector<std::uint32_t>& rows, std::size_t rowCount);

}  // namespace lexova
