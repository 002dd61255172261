// The precision check of a built dictionary, the twin of the round trip
// (importer/round_trip.h): every distinct form of the OpenCorpora source is
// analysed, and each reading the analyser gives it is asked whether the
// source gives that form the same lemma and features (by the mapping of
// importer/tag_mapping.h). A reading the source lacks is an extra reading,
// unless it is of a kind listed as real Russian that the source does not
// record (AcceptedReadingKinds). The result is the share of the readings
// that are source readings or accepted, by the groups of the round trip (the
// group of the reading's own class and form), with the extra readings
// sorted into kinds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "importer/round_trip.h"

namespace lexova::importer {

struct OpenCorporaSource;

struct PrecisionCount {
    std::uint64_t readings = 0;  // readings given to source forms
    std::uint64_t source = 0;    // of them, readings the source gives the form
    std::uint64_t accepted = 0;  // of them, not in the source but of an accepted kind
};

// The share of the readings that are source readings or accepted, in
// percent; 100 when there are none.
double PrecisionPercent(const PrecisionCount& count);

// A kind of reading with how many readings it has and a few examples
// ("form: lemma [features]").
struct ReadingKindTally {
    std::string name;    // ASCII
    std::string reason;  // accepted kinds: why the reading is real Russian (UTF-8)
    std::uint64_t count = 0;
    std::vector<std::string> examples;  // code page 1251
};

// A kind of reading that the source does not record but Russian has.
struct AcceptedReadingKind {
    const char* name;
    const char* reason;
};

// The accepted kinds, in the order the report lists them.
const std::vector<AcceptedReadingKind>& AcceptedReadingKinds();

struct PrecisionReport {
    std::array<PrecisionCount, kRecallGroupCount> groups{};  // by the group of the reading
    std::uint64_t forms = 0;           // distinct forms analysed (lower case, "ё" as "е")
    std::uint64_t formsWithExtra = 0;  // forms with at least one extra reading
    std::vector<ReadingKindTally> extraKinds;     // most frequent first
    std::vector<ReadingKindTally> acceptedKinds;  // one per accepted kind, in list order

    PrecisionCount Sum(const std::vector<RecallGroup>& groups) const;
    PrecisionCount Total() const;
};

// One extra reading, for the extras file.
struct ExtraReading {
    std::string form;     // code page 1251, as analysed
    std::string reading;  // "lemma [features]"
    std::string kind;     // the kind's name
    std::string sourceReadings;  // what the source gives the form: "lemma TAG; ..."
};

// Receives the extra readings block by block, in the order of the forms
// (sorted by their bytes), from one thread at a time.
using ExtraSink = std::function<void(const std::vector<ExtraReading>& extras)>;

struct PrecisionOptions {
    unsigned jobs = 1;                 // analysing threads (0: one per processor)
    std::size_t formsPerBlock = 1024;  // distinct forms a thread takes at a time
    std::size_t examplesPerKind = 5;
};

// Analyses every distinct form of `source` (joined lexemes split by the
// caller as the importer splits them) with the dictionary loaded on the
// calling thread. Lemmas are built with the participle lemma being the
// infinitive; readings that word the same are one reading. Returns false
// with `error` set when no dictionary is loaded.
bool RunPrecisionCheck(const OpenCorporaSource& source, const PrecisionOptions& options,
                       const ExtraSink& sink, PrecisionReport& report, std::string& error);

// Prints the precision table by group, the most frequent kinds of extra
// reading (at most `kinds`, each with its examples) and the accepted kinds
// with their reasons and examples.
void PrintPrecisionReport(const PrecisionReport& report, std::size_t kinds, std::ostream& out);

}  // namespace lexova::importer
