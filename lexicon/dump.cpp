/*
 * Turns built dictionary images back into lexicon text, and checks a dictionary directory against
 * its manifest. ReadRecords unscrambles each keyed file and splits it into key and payload
 * records. DumpRecords decodes every payload, confirms that it re-encodes to the same bytes, and
 * hands each entry to FormatLexiconEntry; DumpPrefixTable prints the prefix tables row by row.
 * DumpImages runs these in a fixed order, and DumpDictionary feeds it a freshly loaded set. Both
 * DumpDictionary and VerifyDictionary load through LoadUnprovenDictionary, take the
 * CurrentDictionary pointer and call FreeDictionary before reading the images, on their failure
 * paths as well.
 */
#include "lexicon/dump.h"

#include <cstdio>
#include <ostream>

#include "dictionary/analogy_table.h"
#include "dictionary/entry_codec.h"
#include "dictionary/manifest.h"
#include "disambiguation/model_file.h"
#include "lexicon/lexicon.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "text/whole_file.h"

namespace lexova {

namespace {

// One record of a loaded keyed file: its key (code page 1251) and payload.
struct StoredRecord {
    std::string key;
    std::string payload;
};

// The records of a keyed file in stored order. The loader has checked the
// offsets and the key terminators; the reads stay bounded all the same.
std::vector<StoredRecord> ReadRecords(const KeyedFile& file) {
    std::vector<StoredRecord> records;
    // There is nothing to read when either the index or the data is empty, and the check also
    // keeps `size() - 1` below from wrapping around.
    if (file.index.empty() || file.data.empty()) return records;
    const std::size_t end = file.data.size() - 1;  // the final byte is no record's
    auto plain = [&](std::size_t p) {
        // Bytes are unscrambled by their position in the whole data (p % 8), not within the
        // record, so a record can only be read at its stored offset.
        return static_cast<unsigned char>(file.data[p] ^ ScrambleKey[p % 8]);
    };
    for (std::size_t k = 0; k < file.index.size(); ++k) {
        // A negative offset is an index slot with no record.
        if (file.index[k] < 0) continue;
        std::size_t start = static_cast<std::size_t>(file.index[k]);
        // A record runs to the next slot's offset, clamped to `end`; when this is the last slot or
        // the next slot is negative, it runs to `end`. With offsets 0 and 12 in 20 bytes of data,
        // the first record covers bytes 0..11 and the second 12..18.
        std::size_t next = end;
        if (k + 1 < file.index.size() && file.index[k + 1] >= 0)
            next = std::min(end, static_cast<std::size_t>(file.index[k + 1]));
        // An empty or backwards span gives no record, so no unsigned length is ever computed from
        // it.
        if (start >= next) continue;
        StoredRecord record;
        std::size_t p = start;
        while (p < next && plain(p) != 0xFF) record.key.push_back(static_cast<char>(AscToAnsiByte(plain(p++))));
        // `++p` steps over the terminator. When there was none, p passes `next` and the payload
        // stays empty.
        for (++p; p < next; ++p) record.payload.push_back(static_cast<char>(plain(p)));
        records.push_back(std::move(record));
    }
    return records;
}

// Prints the entries of one keyed file.
bool DumpRecords(const KeyedFile& file, LexiconLineKind kind, std::ostream& out,
                 std::vector<std::string>& problems) {
    // The dictionary's name begins every problem this record reports.
    const char* name = kind == LexiconLineKind::Delta ? "delta" : "stem";
    bool exact = true;
    for (const StoredRecord& record : ReadRecords(file)) {
        std::vector<RawEntry> entries = DecodePayload(record.payload);
        const std::string keyText = Cp1251ToUtf8(record.key);
        // The compiler writes exactly the joined encodings of the entries.
        std::vector<std::string> encoded;
        for (const RawEntry& entry : entries) encoded.push_back(EncodeEntry(entry));
        // Decoding can accept layouts the compiler never writes. Comparing the joined re-encodings
        // with the stored bytes catches them, because compiling the printed lines would give
        // different bytes even when every line prints.
        if (JoinEntries(encoded) != record.payload) {
            problems.push_back(std::string(name) + " record '" + keyText +
                               "': its bytes are not laid out the way the compiler writes "
                               "them; its entries are printed as decoded");
            exact = false;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string line;
            std::string problem;
            // Only a failed entry is printed behind '#', which the lexicon reader cuts off as a
            // comment. The output therefore still parses and the entry's text stays visible, but
            // recompiling it leaves that entry out.
            if (FormatLexiconEntry(kind, record.key, entries[i], line, problem)) {
                out << line << "\n";
            } else {
                out << "# cannot be printed exactly (" << problem << "): " << line << "\n";
                problems.push_back(std::string(name) + " record '" + keyText + "', entry " +
                                   std::to_string(i + 1) + ": " + problem);
                exact = false;
            }
        }
    }
    return exact;
}

// Prints the non-zero rows of a prefix table.
template <std::size_t N>
bool DumpPrefixTable(const std::array<std::uint8_t, N>& table, int number, std::ostream& out,
                     std::vector<std::string>& problems) {
    bool exact = true;
    // Each row is four bytes, least significant first: bytes 05 00 00 00 give bits 5, which are
    // classes 0 and 2, printed as '@prefixes1 3 0,2' for row 3.
    for (std::size_t row = 0; row < N / 4; ++row) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < 4; ++b)
            bits |= static_cast<std::uint32_t>(table[4 * row + b]) << (8 * b);
        if (bits == 0) continue;
        // Only classes 0..24 have a lexicon spelling, since ParsePrefixRow accepts no higher
        // class. Higher bits are dropped from the printed row and reported instead.
        std::uint32_t known = bits & 0x01FFFFFFu;
        // A non-zero row 0 or stray high bits are still printed, but behind '#', so the row is
        // visible but not recompiled.
        if (row == 0 || known != bits) {
            problems.push_back("prefix table " + std::to_string(number) + ", row " +
                               std::to_string(row) +
                               (row == 0 ? ": row 0 must accept no prefix"
                                         : ": bits above class 24 are set"));
            exact = false;
            out << "# cannot be printed exactly: ";
        }
        out << FormatPrefixRow(number, static_cast<std::int32_t>(row), known) << "\n";
    }
    return exact;
}

// Decodes every payload in full just to count entries, so it costs as much as a dump of the file.
std::size_t CountEntries(const KeyedFile& file) {
    std::size_t count = 0;
    for (const auto& record : ReadRecords(file)) count += DecodePayload(record.payload).size();
    return count;
}

}  // namespace

bool DumpImages(const DictionaryImages& images, std::ostream& out,
                std::vector<std::string>& problems) {
    bool exact = true;
    // Header lines begin with '#', so the reader skips them when the output is compiled again.
    out << "# Lexova lexicon printed from built dictionary files\n";
    out << "# stem dictionary: " << ReadRecords(images.stem).size() << " records, "
        << CountEntries(images.stem) << " entries\n";
    // The call comes before `&& exact`, so each section is printed even after an earlier one has
    // failed.
    exact = DumpRecords(images.stem, LexiconLineKind::Entry, out, problems) && exact;
    out << "\n# delta dictionary: " << ReadRecords(images.delta).size() << " records, "
        << CountEntries(images.delta) << " entries\n";
    exact = DumpRecords(images.delta, LexiconLineKind::Delta, out, problems) && exact;
    out << "\n# prefix table 1\n";
    exact = DumpPrefixTable(images.prefixTable1, 1, out, problems) && exact;
    out << "\n# prefix table 2\n";
    exact = DumpPrefixTable(images.prefixTable2, 2, out, problems) && exact;
    return exact;
}

bool DumpDictionary(const std::filesystem::path& directory, std::ostream& out,
                    std::vector<std::string>& problems, std::string* unproven) {
    std::string why;
    // Zero means loaded. The set need not prove itself here; `why` gives the reason when it does
    // not.
    const int loaded = LoadUnprovenDictionary(directory.string(), why);
    // `unproven` gets the reason even when loading then fails.
    if (unproven) *unproven = why;
    if (loaded != 0) {
        problems.push_back("cannot load the dictionary in '" + directory.string() +
                           "': " + DictionaryError());
        // Freed on this path too, so every return leaves the thread with nothing loaded.
        FreeDictionary();
        return false;
    }
    // The pointer is taken before FreeDictionary, so this function holds its own reference to the
    // images while it prints them.
    std::shared_ptr<const DictionaryImages> images = CurrentDictionary();
    FreeDictionary();
    if (!images) {
        problems.push_back("the dictionary in " + directory.string() + " did not load");
        return false;
    }
    return DumpImages(*images, out, problems);
}

namespace {

// Produces eight lowercase hex digits, zero-padded: 0x1a2b gives '00001a2b'.
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// Counts the 4-byte groups that hold any non-zero byte, which are the rows DumpPrefixTable prints.
// A trailing group shorter than four bytes is not counted.
std::size_t NonZeroRows(const std::uint8_t* table, std::size_t bytes) {
    std::size_t rows = 0;
    for (std::size_t row = 0; row + 4 <= bytes; row += 4)
        rows += (table[row] | table[row + 1] | table[row + 2] | table[row + 3]) != 0;
    return rows;
}

}  // namespace

std::array<BesideFile, 2> CheckBesideFiles(const std::filesystem::path& directory,
                                           const std::string& identity, bool wholeTable) {
    std::array<BesideFile, 2> files;
    BesideFile& table = files[0];
    table.name = kAnalogyFile;
    table.what = "ending table";
    table.neededBy =
        "nothing is guessed by analogy without it (--guess, and the machine-readable formats "
        "unless --no-guess); 'lexova compile' builds it";
    BesideFile& model = files[1];
    model.name = kModelFileName;
    model.what = "disambiguation model";
    model.neededBy = std::string("--best, --ranked and --scores need it; ") + kModelHowToBuild;

    // The state first depends on existence alone: Unchecked without an identity, otherwise Sound
    // until the checks below say otherwise.
    for (BesideFile& file : files) {
        std::error_code error;
        const std::filesystem::path path = directory / file.name;
        const bool there = std::filesystem::exists(path, error);
        // A file that is plainly absent stays Missing. When existence cannot be determined, the
        // error falls through, so the file counts as present and its loader's check reports what
        // is wrong.
        if (!error && !there) continue;  // Missing; an unreadable one is judged below
        file.size = std::filesystem::file_size(path, error);
        // A size that cannot be read is shown as 0.
        if (error) file.size = 0;
        file.state = identity.empty() ? BesideFile::State::Unchecked : BesideFile::State::Sound;
    }
    if (identity.empty()) return files;

    if (table.state != BesideFile::State::Missing) {
        bool present = false;
        // `present` says whether the loader found the file. A file gone between the existence test
        // and this read, with no problem noted, goes back to Missing.
        table.problem = CheckAnalogyTableFile(directory.string(), identity, wholeTable, present);
        if (!present && table.problem.empty()) {
            table.state = BesideFile::State::Missing;  // gone since it was seen
        } else if (!table.problem.empty()) {
            table.state = BesideFile::State::Unsound;
        } else {
            table.found = wholeTable ? "built for this dictionary, read whole and sound"
                                     : "built for this dictionary (its head checks)";
        }
    }
    if (model.state != BesideFile::State::Missing) {
        ModelFile contents;
        // The model reader's verdict decides the state. A Missing verdict clears the problem text,
        // so a vanished model shows only `neededBy`.
        switch (ReadModelFileFor(directory.string(), identity, contents, model.problem)) {
            case ModelFileStatus::Sound:
                model.found = "trained against this dictionary (" + identity + ") on " +
                              contents.trainedOn;
                break;
            case ModelFileStatus::Missing:
                model.state = BesideFile::State::Missing;
                model.problem.clear();
                break;
            case ModelFileStatus::Unsound:
                model.state = BesideFile::State::Unsound;
                break;
        }
    }
    return files;
}

bool VerifyDictionary(const std::filesystem::path& directory, std::ostream& report) {
    bool sound = true;
    report << "Dictionary in " << directory.string() << "\n";

    // The manifest.
    DictionaryManifest manifest;
    // Only a parsed manifest sets `proven`. Without it, sizes, checksums and counts are still
    // reported but not compared, and the set is not sound.
    bool proven = false;
    {
        const std::filesystem::path path = directory / kManifestFile;
        std::string text;
        int systemError = 0;
        std::string problem;
        if (ReadWholeFile(path, text, systemError) != WholeFileRead::Done) {
            report << "  " << kManifestFile << ": missing or unreadable\n";
        } else if (ParseManifest(text, manifest, problem) != ManifestStatus::Sound) {
            report << "  " << kManifestFile << ": " << problem << "\n";
        } else {
            proven = true;
            report << "  " << kManifestFile << ": format " << manifest.formatVersion
                   << ", identity " << manifest.identity << ", source: " << manifest.source << "\n";
        }
        sound = proven;
    }

    // Each file against it.
    std::array<DictionaryFileFacts, 6> files;
    std::string problem;
    // Without the measured facts nothing below can be checked. This and the structure load are the
    // two findings that end the report early.
    if (!MeasureDictionaryFiles(directory, files, problem)) {
        report << "  " << problem << "\n";
        return false;
    }
    for (std::size_t slot = 0; slot < files.size(); ++slot) {
        const DictionaryFileFacts& found = files[slot];
        report << "  " << found.name << ": " << found.size << " bytes, crc32c "
               << Hex8(found.crc32c);
        if (!proven) {
            report << "\n";
            continue;
        }
        // manifest.files is compared slot by slot, so both arrays must list the six files in the
        // same order.
        const DictionaryFileFacts& stated = manifest.files[slot];
        if (found.size == stated.size && found.crc32c == stated.crc32c) {
            report << ": as the manifest gives\n";
        } else {
            report << ": DIFFERS, the manifest gives " << stated.size << " bytes, crc32c "
                   << Hex8(stated.crc32c) << "\n";
            sound = false;
        }
    }

    // The structure, record by record.
    std::string unproven;
    // Loading is what checks the structure here; the report line below is printed only once it
    // succeeds.
    if (LoadUnprovenDictionary(directory.string(), unproven) != 0) {
        report << "  structure: " << DictionaryError() << "\n";
        FreeDictionary();
        return false;
    }
    const std::shared_ptr<const DictionaryImages> images = CurrentDictionary();
    FreeDictionary();
    report << "  structure: every offset, key and terminator in place\n";

    // The counts.
    const struct {
        const char* what;
        std::uint64_t found;
        std::uint64_t stated;
    } counts[] = {
        {"stem records", ReadRecords(images->stem).size(), manifest.stemRecords},
        {"stem entries", CountEntries(images->stem), manifest.stemEntries},
        {"delta records", ReadRecords(images->delta).size(), manifest.deltaRecords},
        {"delta entries", CountEntries(images->delta), manifest.deltaEntries},
        {"prefix rows of table 1",
         NonZeroRows(images->prefixTable1.data(), images->prefixTable1.size()),
         manifest.prefixRows1},
        {"prefix rows of table 2",
         NonZeroRows(images->prefixTable2.data(), images->prefixTable2.size()),
         manifest.prefixRows2},
    };
    // Found and stated counts are compared only when the manifest was proven; otherwise the found
    // counts are only listed.
    for (const auto& count : counts) {
        report << "  " << count.what << ": " << count.found;
        if (proven && count.found != count.stated) {
            report << ", but the manifest gives " << count.stated;
            sound = false;
        }
        report << "\n";
    }

    // The files beside them, whole.
    for (const BesideFile& file : CheckBesideFiles(directory, DictionaryIdentityOf(files), true)) {
        // The beside files are checked against the identity of the six files as measured, not the
        // manifest's, and the table is read whole. A missing one is reported without making the
        // set unsound; an unsound one fails it.
        report << "  " << file.name << ": ";
        switch (file.state) {
            case BesideFile::State::Missing:
                report << "absent; " << file.neededBy;
                break;
            case BesideFile::State::Sound:
            case BesideFile::State::Unchecked:
                report << file.size << " bytes, " << file.what << " " << file.found;
                break;
            case BesideFile::State::Unsound:
                report << file.size << " bytes, NOT SOUND: " << file.problem;
                sound = false;
                break;
        }
        report << "\n";
    }
    return sound;
}

}  // namespace lexova
