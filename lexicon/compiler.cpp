#include "lexicon/compiler.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/dictionary_writer.h"
#include "text/text_codec.h"

namespace lexova {

namespace {

constexpr std::size_t kPrefixRows1 = 1024;
constexpr std::size_t kPrefixRows2 = 512;

// One entry of a record with the line it came from.
struct PlacedEntry {
    std::string bytes;
    std::size_t line = 0;  // index into the parsed lines
};

// Records of one dictionary by key; std::string orders by unsigned bytes,
// which is the reader's order.
using RecordMap = std::map<std::string, std::vector<PlacedEntry>>;

std::string Where(const std::vector<LexiconLine>& lines, const std::vector<std::size_t>& sourceOf,
                  const std::vector<std::string>& sourceNames, std::size_t line) {
    std::size_t source = line < sourceOf.size() ? sourceOf[line] : 0;
    std::string name = source < sourceNames.size() ? sourceNames[source] : std::string("lexicon");
    return name + ":" + std::to_string(lines[line].lineNumber);
}

// Encodes the records of one dictionary, refusing a record whose payload
// outgrows what the reader keeps. Appends messages to `errors`.
bool BuildRecords(const RecordMap& map, std::size_t payloadMax, std::string_view dictionaryName,
                  const std::vector<LexiconLine>& lines, const std::vector<std::size_t>& sourceOf,
                  const std::vector<std::string>& sourceNames,
                  std::vector<KeyedRecordOut>& records, std::vector<std::string>& errors) {
    bool ok = true;
    for (const auto& [key, entries] : map) {
        std::vector<std::string> encoded;
        std::size_t size = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            size += (i > 0 ? 2 : 0) + entries[i].bytes.size();
            encoded.push_back(entries[i].bytes);
            if (size > payloadMax) {
                std::string others;
                for (std::size_t k = 0; k < i; ++k)
                    others += (k ? ", " : "") + Where(lines, sourceOf, sourceNames, entries[k].line);
                std::string message = Where(lines, sourceOf, sourceNames, entries[i].line) +
                                      ": the " + std::string(dictionaryName) + " record '" +
                                      Cp1251ToUtf8(key) + "' grows to " + std::to_string(size) +
                                      " bytes with this entry; a record holds at most " +
                                      std::to_string(payloadMax) + " bytes";
                if (!others.empty()) message += " (its other entries: " + others + ")";
                message += "; the reader keeps no more, so shorten the texts or marks of "
                           "these entries or leave some of them out";
                errors.push_back(message);
                ok = false;
                break;
            }
        }
        records.push_back(KeyedRecordOut{key, JoinEntries(encoded)});
    }
    return ok;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

bool CompileLines(const std::vector<LexiconLine>& lines, const std::vector<std::size_t>& sourceOf,
                  const std::vector<std::string>& sourceNames,
                  const std::string& sourceDescription, CompiledDictionary& out,
                  std::vector<std::string>& errors) {
    out = CompiledDictionary{};
    bool ok = true;
    RecordMap stem;
    RecordMap delta;
    std::vector<std::uint32_t> rows1(kPrefixRows1, 0);
    std::vector<std::uint32_t> rows2(kPrefixRows2, 0);
    std::vector<std::size_t> rowLine1(kPrefixRows1, SIZE_MAX);
    std::vector<std::size_t> rowLine2(kPrefixRows2, SIZE_MAX);

    // Entries go to their records in lexicon order; prefix rows to their tables.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LexiconLine& line = lines[i];
        switch (line.kind) {
            case LexiconLineKind::Entry:
                stem[line.key].push_back(PlacedEntry{EncodeEntry(line.entry), i});
                ++out.stemEntries;
                break;
            case LexiconLineKind::Delta:
                delta[line.key].push_back(PlacedEntry{EncodeEntry(line.entry), i});
                ++out.deltaEntries;
                break;
            case LexiconLineKind::PrefixRow: {
                auto& rows = line.prefixTable == 1 ? rows1 : rows2;
                auto& rowLine = line.prefixTable == 1 ? rowLine1 : rowLine2;
                std::size_t row = static_cast<std::size_t>(line.prefixRow);
                if (line.prefixRow <= 0 || row >= rows.size() || (line.prefixBits >> 25) != 0) {
                    errors.push_back(Where(lines, sourceOf, sourceNames, i) +
                                     ": the prefix row is outside its table");
                    ok = false;
                    break;
                }
                if (rowLine[row] != SIZE_MAX) {
                    errors.push_back(Where(lines, sourceOf, sourceNames, i) + ": row " +
                                     std::to_string(row) + " of prefix table " +
                                     std::to_string(line.prefixTable) + " is already given at " +
                                     Where(lines, sourceOf, sourceNames, rowLine[row]) +
                                     "; give each row once, with all its classes");
                    ok = false;
                    break;
                }
                rowLine[row] = i;
                rows[row] = line.prefixBits;
                break;
            }
            case LexiconLineKind::Blank:
                break;
        }
    }

    std::vector<KeyedRecordOut> stemRecords;
    std::vector<KeyedRecordOut> deltaRecords;
    ok = BuildRecords(stem, kStemPayloadLimit, "stem", lines, sourceOf, sourceNames, stemRecords,
                      errors) && ok;
    ok = BuildRecords(delta, kDeltaPayloadLimit, "delta", lines, sourceOf, sourceNames,
                      deltaRecords, errors) && ok;
    if (!ok) return false;

    // The files.
    std::string error;
    if (!WriteKeyedFile(DictionaryKind::Stem, stemRecords, out.stemIndex, out.stemData, error)) {
        errors.push_back("stem dictionary: " + error);
        return false;
    }
    if (!WriteKeyedFile(DictionaryKind::Delta, deltaRecords, out.deltaIndex, out.deltaData, error)) {
        errors.push_back("delta dictionary: " + error);
        return false;
    }
    out.prefixTable1 = EncodePrefixTable(rows1, kPrefixRows1);
    out.prefixTable2 = EncodePrefixTable(rows2, kPrefixRows2);
    out.stemRecords = stemRecords.size();
    out.deltaRecords = deltaRecords.size();
    for (auto bits : rows1) out.prefixRows1 += bits != 0;
    for (auto bits : rows2) out.prefixRows2 += bits != 0;

    out.manifest = "# Lexova dictionary\n";
    out.manifest += "format-version: " + std::to_string(kDictionaryFormatVersion) + "\n";
    out.manifest += "source: " + OneLine(sourceDescription) + "\n";
    out.manifest += "stem-records: " + std::to_string(out.stemRecords) + "\n";
    out.manifest += "stem-entries: " + std::to_string(out.stemEntries) + "\n";
    out.manifest += "delta-records: " + std::to_string(out.deltaRecords) + "\n";
    out.manifest += "delta-entries: " + std::to_string(out.deltaEntries) + "\n";
    out.manifest += "prefix-rows-1: " + std::to_string(out.prefixRows1) + "\n";
    out.manifest += "prefix-rows-2: " + std::to_string(out.prefixRows2) + "\n";
    return true;
}

bool CompileLexicons(const std::vector<LexiconSource>& sources,
                     const std::string& sourceDescription, CompiledDictionary& out,
                     std::vector<std::string>& errors) {
    std::vector<LexiconLine> lines;
    std::vector<std::size_t> sourceOf;
    std::vector<std::string> sourceNames;
    bool ok = true;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        sourceNames.push_back(sources[s].name);
        std::vector<LexiconError> parseErrors;
        if (!ParseLexicon(sources[s].text, lines, parseErrors)) ok = false;
        sourceOf.resize(lines.size(), s);
        for (const auto& error : parseErrors)
            errors.push_back(sources[s].name + ":" + std::to_string(error.lineNumber) + ": " +
                             error.message);
    }
    if (!ok) return false;
    return CompileLines(lines, sourceOf, sourceNames, sourceDescription, out, errors);
}

bool WriteDictionaryFiles(const CompiledDictionary& dictionary,
                          const std::filesystem::path& directory, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = "cannot create the directory " + directory.string() + ": " + ec.message();
        return false;
    }
    const std::pair<const char*, const std::string*> files[] = {
        {kPrefixTable1File, &dictionary.prefixTable1}, {kPrefixTable2File, &dictionary.prefixTable2},
        {kDeltaIndexFile, &dictionary.deltaIndex},     {kDeltaDataFile, &dictionary.deltaData},
        {kStemIndexFile, &dictionary.stemIndex},       {kStemDataFile, &dictionary.stemData},
        {kManifestFile, &dictionary.manifest}};
    for (const auto& [name, bytes] : files) {
        auto target = directory / name;
        auto temporary = directory / (std::string(name) + ".tmp");
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
            file.close();
            if (!file) {
                error = "cannot write " + temporary.string();
                std::filesystem::remove(temporary, ec);
                return false;
            }
        }
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            error = "cannot rename " + temporary.string() + " to " + target.string() + ": " +
                    ec.message();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    return true;
}

bool CompileLexiconFiles(const std::vector<std::filesystem::path>& lexiconFiles,
                         const std::filesystem::path& directory,
                         const std::string& sourceDescription, CompiledDictionary& out,
                         std::vector<std::string>& errors) {
    std::vector<LexiconSource> sources;
    bool ok = true;
    for (const auto& path : lexiconFiles) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            errors.push_back(path.string() + ": cannot open the lexicon file");
            ok = false;
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad()) {
            errors.push_back(path.string() + ": cannot read the lexicon file");
            ok = false;
            continue;
        }
        sources.push_back(LexiconSource{path.string(), std::move(text)});
    }
    if (!ok) return false;
    if (!CompileLexicons(sources, sourceDescription, out, errors)) return false;
    std::string error;
    if (!WriteDictionaryFiles(out, directory, error)) {
        errors.push_back(error);
        return false;
    }
    return true;
}

}  // namespace lexova
