#include "lexicon/compiler.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include "dictionary/analogy_table.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry_codec.h"
#include "lexicon/analogy_builder.h"
#include "lexicon/dictionary_writer.h"
#include "text/safe_file.h"
#include "text/text_codec.h"
#include "text/whole_file.h"

namespace lexova {

namespace {

namespace fs = std::filesystem;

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

    DictionaryManifest manifest;
    manifest.source = sourceDescription;  // line breaks become blanks
    manifest.stemRecords = out.stemRecords;
    manifest.stemEntries = out.stemEntries;
    manifest.deltaRecords = out.deltaRecords;
    manifest.deltaEntries = out.deltaEntries;
    manifest.prefixRows1 = out.prefixRows1;
    manifest.prefixRows2 = out.prefixRows2;
    const std::string* bytes[] = {&out.prefixTable1, &out.prefixTable2, &out.deltaIndex,
                                  &out.deltaData,    &out.stemIndex,    &out.stemData};
    for (std::size_t slot = 0; slot < manifest.files.size(); ++slot)
        manifest.files[slot] = FileFactsOf(kDictionaryFiles[slot], *bytes[slot]);
    manifest.identity = DictionaryIdentityOf(manifest.files);
    out.manifest = FormatManifest(manifest);
    out.analogyTable = FormatAnalogyTable(BuildAnalogyTable(stemRecords, manifest.identity));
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

namespace {

// Holds back the signals that would end the program while a set is written
// and switched in, so that it ends after the set is whole and nothing of
// ours is left behind; they are delivered when the hold ends.
class SignalHold {
  public:
    SignalHold() {
        sigset_t signals;
        sigemptyset(&signals);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
        held_ = pthread_sigmask(SIG_BLOCK, &signals, &previous_) == 0;
    }
    ~SignalHold() {
        if (held_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

  private:
    sigset_t previous_;
    bool held_ = false;
};

using NamedBytes = std::pair<const char*, const std::string*>;

// The files of a set, the manifest last.
std::vector<NamedBytes> FilesOf(const CompiledDictionary& dictionary) {
    return {{kPrefixTable1File, &dictionary.prefixTable1},
            {kPrefixTable2File, &dictionary.prefixTable2},
            {kDeltaIndexFile, &dictionary.deltaIndex},
            {kDeltaDataFile, &dictionary.deltaData},
            {kStemIndexFile, &dictionary.stemIndex},
            {kStemDataFile, &dictionary.stemData},
            {kAnalogyFile, &dictionary.analogyTable},
            {kManifestFile, &dictionary.manifest}};
}

bool IsDictionaryFileName(const std::string& name) {
    if (name == kManifestFile || name == kAnalogyFile) return true;
    for (const char* file : kDictionaryFiles)
        if (name == file) return true;
    return false;
}

// True when `directory` holds nothing but the files of a dictionary.
bool HoldsOnlyADictionary(const fs::path& directory) {
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
        if (!IsDictionaryFileName(it->path().filename().string())) return false;
    return !ec;
}

// Makes a new empty directory `parent`/`stem`.XXXXXX with the permissions a
// new directory gets; empty path with `problem` when it cannot.
fs::path MakeFreshDirectory(const fs::path& parent, const std::string& stem, std::string& problem) {
    return MakeUnderFreshName(
        parent, stem, "",
        [](const fs::path& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }, problem);
}

// Flushes a directory's entries to the disk (renames and new files in it).
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(::fsync(fd));
    ::close(fd);
}

// Writes the set into `files` temporaries in `directory`, each flushed to the disk.
bool WriteTemporaries(const std::vector<NamedBytes>& files, const fs::path& directory,
                      std::vector<std::unique_ptr<TemporaryFile>>& temporaries,
                      std::string& error) {
    for (const auto& [name, bytes] : files) {
        auto temporary = std::make_unique<TemporaryFile>();
        if (!temporary->Create(directory, name, ".tmp", error) ||
            !temporary->Write(*bytes, error) || !temporary->SyncAndClose(error))
            return false;
        temporaries.push_back(std::move(temporary));
    }
    return true;
}

// The set written into a fresh directory beside `target`, which then takes
// its place in one step. False with `error`; `fallBack` set when this way is
// closed here (no fresh directory can be made beside the target) and nothing
// was changed.
bool SwitchInFreshDirectory(const std::vector<NamedBytes>& files, const fs::path& target,
                            bool exists, bool& fallBack, std::string& error) {
    fallBack = false;
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string problem;
    const fs::path fresh =
        MakeFreshDirectory(parent, "." + target.filename().string() + ".new", problem);
    if (fresh.empty()) {
        fallBack = true;
        error = problem;
        return false;
    }
    // Removed on every way out: the new set before the switch, the old one after it.
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{fresh};

    std::vector<std::unique_ptr<TemporaryFile>> temporaries;
    if (!WriteTemporaries(files, fresh, temporaries, error)) return false;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!temporaries[i]->RenameTo(fresh / files[i].first, error)) return false;
    SyncDirectory(fresh);

    if (!exists) {
        if (std::rename(fresh.c_str(), target.c_str()) != 0) {
            error = "cannot rename " + fresh.string() + " to " + target.string() + ": " +
                    SystemMessage(errno);
            return false;
        }
        cleanup.path.clear();
        SyncDirectory(parent);
        return true;
    }
    // The new directory takes the old one's permissions, then its place.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
        static_cast<void>(::chmod(fresh.c_str(), old.st_mode & 07777));
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        SyncDirectory(parent);
        return true;  // the old set, now in `fresh`, goes with it
    }
    const int exchangeError = errno;
    if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != ENOTSUP) {
        error = "cannot switch " + fresh.string() + " in for " + target.string() + ": " +
                SystemMessage(exchangeError);
        return false;
    }
    // A file system that cannot exchange two directories: the old one is
    // moved aside first, and back when the new one cannot take its place.
    problem.clear();
    const fs::path aside =
        MakeFreshDirectory(parent, "." + target.filename().string() + ".old", problem);
    if (aside.empty() || std::rename(target.c_str(), aside.c_str()) != 0) {
        error = "cannot move " + target.string() + " aside to switch the new set in: " +
                (problem.empty() ? SystemMessage(errno) : problem);
        if (!aside.empty()) ::rmdir(aside.c_str());
        return false;
    }
    if (std::rename(fresh.c_str(), target.c_str()) != 0) {
        error = "cannot rename " + fresh.string() + " to " + target.string() + ": " +
                SystemMessage(errno);
        std::rename(aside.c_str(), target.c_str());
        return false;
    }
    cleanup.path = aside;
    SyncDirectory(parent);
    return true;
}

// The set written as temporaries inside `target`, which holds other files
// too, then renamed over the old files, the manifest last: a failure before
// the renames leaves the old set whole, and a set cut short during them (a
// crash) is refused by the loader, as its files differ from its manifest.
bool ReplaceInPlace(const std::vector<NamedBytes>& files, const fs::path& target,
                    std::string& error) {
    // Nothing that a file cannot replace sits where a file goes.
    for (const auto& [name, bytes] : files) {
        struct stat place;
        const fs::path path = target / name;
        if (::lstat(path.c_str(), &place) == 0 && !S_ISREG(place.st_mode) &&
            !S_ISLNK(place.st_mode)) {
            error = path.string() + ": is not a file, so the dictionary cannot be written there";
            return false;
        }
    }
    std::vector<std::unique_ptr<TemporaryFile>> temporaries;
    if (!WriteTemporaries(files, target, temporaries, error)) return false;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!temporaries[i]->RenameTo(target / files[i].first, error)) return false;
    SyncDirectory(target);
    return true;
}

}  // namespace

bool WriteDictionaryFiles(const CompiledDictionary& dictionary,
                          const std::filesystem::path& directory, std::string& error) {
    const SignalHold hold;  // ends last, after everything of ours is cleaned up
    const std::vector<NamedBytes> files = FilesOf(dictionary);
    std::error_code ec;
    fs::path target = directory.empty() ? fs::path(".") : directory;
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_directory(status)) {
        error = target.string() + ": is not a directory";
        return false;
    }
    if (exists) {
        // A link to a directory: its target is replaced.
        target = fs::canonical(target, ec);
        if (ec) {
            error = directory.string() + ": " + ec.message();
            return false;
        }
    } else {
        target = fs::absolute(target, ec).lexically_normal();
        if (!target.has_filename()) target = target.parent_path();
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create the directory " + target.parent_path().string() + ": " +
                    ec.message();
            return false;
        }
    }
    // A directory of its own is replaced whole, in one step; the current
    // directory, or one that holds other files too, file by file.
    const bool isCurrent = exists && fs::equivalent(target, fs::current_path(ec), ec);
    if (!exists || (!isCurrent && HoldsOnlyADictionary(target))) {
        bool fallBack = false;
        if (SwitchInFreshDirectory(files, target, exists, fallBack, error)) return true;
        if (!fallBack) return false;
        if (!exists) return false;
    }
    return ReplaceInPlace(files, target, error);
}

bool CompileLexiconFiles(const std::vector<std::filesystem::path>& lexiconFiles,
                         const std::filesystem::path& directory,
                         const std::string& sourceDescription, CompiledDictionary& out,
                         std::vector<std::string>& errors) {
    std::vector<LexiconSource> sources;
    bool ok = true;
    for (const auto& path : lexiconFiles) {
        std::string text;
        int systemError = 0;
        const WholeFileRead read = ReadWholeFile(path, text, systemError);
        if (read != WholeFileRead::Done) {
            errors.push_back(path.string() +
                             (read == WholeFileRead::CannotOpen ? ": cannot open the lexicon file: "
                                                                : ": cannot read the lexicon file: ") +
                             SystemMessage(systemError));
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
