// The bodies of the fuzz targets, shared by the libFuzzer programs in this
// directory and by tests/fuzz_regression_test.cpp, which replays saved inputs
// through exactly the same code.
//
// Every target takes arbitrary bytes and returns "" when all went well, or a
// sentence that says which promise of the code under test was broken. A
// crash, a leak or undefined behaviour is left to the sanitizers.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis/analyse_word.h"
#include "app/corpus.h"
#include "app/settings_file.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/manifest.h"
#include "lexicon/compiler.h"
#include "lexicon/dump.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "word/describe_word.h"

namespace lexova::fuzz {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Shared helpers

// A fresh empty directory for one fuzzing process: under $TMPDIR, named after
// the target and the process.
inline fs::path MakeScratchDirectory(const std::string& target) {
    fs::path dir = fs::temp_directory_path() /
                   ("lexova-fuzz-" + target + "-" + std::to_string(static_cast<long>(::getpid())));
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir);
    return dir;
}

inline bool WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Compiles data/lexicon/core.lex of `sourceDir` into `directory`. Returns ""
// or the compiler's complaint.
inline std::string CompileCoreDictionary(const fs::path& sourceDir, const fs::path& directory) {
    CompiledDictionary compiled;
    std::vector<std::string> errors;
    if (CompileLexiconFiles({sourceDir / "data" / "lexicon" / "core.lex"}, directory,
                            "data/lexicon/core.lex", compiled, errors))
        return "";
    std::string all = "data/lexicon/core.lex does not compile:";
    for (const auto& e : errors) all += "\n  " + e;
    return all;
}

// The key of record `k` of a loaded keyed file, as FindRecord compares it
// (plain bytes up to the terminator, at most 255, converted to 1251), and the
// same key as stored (code page 866).
inline void StoredKey(const KeyedFile& file, std::size_t k, std::string& key1251,
                      std::string& key866) {
    key1251.clear();
    key866.clear();
    std::size_t p = static_cast<std::size_t>(file.index[k]);
    while (p < file.data.size()) {
        const auto plain = static_cast<unsigned char>(file.data[p] ^ ScrambleKey[p % 8]);
        if (plain == 0xFF || key866.size() == 255) break;
        key866.push_back(static_cast<char>(plain));
        key1251.push_back(static_cast<char>(AscToAnsiByte(plain)));
        ++p;
    }
}

// Checks the promises of DescribeWord for one word (code page 866) and the
// line it gave. Returns "" or what is wrong.
inline std::string CheckDescribeWord(const std::string& word866, const std::string& source,
                                     bool participle, int style, std::string* flatLine) {
    ReadingsList readings;
    const std::string untouched = "\x01untouched";
    std::string word = word866;
    std::string resultText = untouched;
    const bool found = DescribeWord(word, source, readings, resultText, participle, style);
    if (flatLine) *flatLine = found ? resultText : std::string();
    if (!found) {
        if (word != word866 || resultText != untouched)
            return "DescribeWord returned false but changed its outputs";
        return "";
    }
    std::string line = source + " ";
    for (const auto& item : readings.Items()) line += item + " ";
    if (resultText != line)
        return "DescribeWord: the flat line is not the source word and the readings, "
               "each followed by a blank";
    if (word != line.substr(0, line.size() - 1))
        return "DescribeWord: `word` is not the flat line without its trailing blank";
    // The list is sorted and free of duplicates: adding any item again is refused.
    ReadingsList again = readings;
    for (const auto& item : readings.Items())
        if (again.Add(item)) return "DescribeWord: the readings list took a duplicate";
    if (again.Items() != readings.Items()) return "DescribeWord: the readings list is not sorted";
    return "";
}

// ---------------------------------------------------------------------------
// Target 1: the dictionary loader and the record search on arbitrary files.
//
// Input: one control byte, then the six files in loading order (set_pr1,
// set_pr2, ind_d, delta_z, ind_z, check_z) separated by kFileSeparator; a
// missing part is an empty file. Control bits 0..5 leave file i out of the
// directory; bit 6 pads or cuts the two prefix tables to their exact sizes,
// so that short inputs reach the keyed files; bit 7 leaves the manifest out
// (otherwise one is written for the files, so that their structure is what
// the loader judges).

inline constexpr std::string_view kFileSeparator = "@@FILE@@";

inline std::vector<std::string_view> SplitFiles(std::string_view rest) {
    std::vector<std::string_view> parts;
    while (parts.size() < 5) {
        std::size_t at = rest.find(kFileSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kFileSeparator.size());
    }
    parts.push_back(rest);
    while (parts.size() < 6) parts.push_back(std::string_view());
    return parts;
}

// Words tried on each key the dictionary holds: the key alone and with a few
// endings (code page 1251; converted to 866 before analysis).
inline std::vector<std::string> KeyEndings() {
    return {"", std::string(W("а")), std::string(W("ы")), std::string(W("ом")),
            std::string(W("ть")), std::string(W("ся")), std::string(W("ого")),
            std::string(W("ий")), std::string(W("ешь")), std::string(W("ал"))};
}

inline std::string DictionaryFilesTarget(std::string_view input, const fs::path& directory) {
    if (input.empty()) return "";
    const auto control = static_cast<unsigned char>(input[0]);
    const std::vector<std::string_view> parts = SplitFiles(input.substr(1));
    const char* names[6] = {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                            kDeltaDataFile,    kStemIndexFile,    kStemDataFile};
    const std::size_t tableSizes[2] = {4096, 2048};

    std::error_code error;
    fs::remove_all(directory, error);
    fs::create_directories(directory);
    bool anyMissing = false;
    bool shortTable = false;
    for (int i = 0; i < 6; ++i) {
        if (control & (1u << i)) {
            anyMissing = true;
            continue;
        }
        std::string bytes(parts[static_cast<std::size_t>(i)]);
        if (i < 2 && (control & 0x40)) bytes.resize(tableSizes[i], '\0');
        if (i < 2 && bytes.size() < tableSizes[i]) shortTable = true;
        if (!WriteBytes(directory / names[i], bytes)) return "cannot write the scratch files";
    }

    // The set proves itself unless the control byte's top bit leaves its manifest out.
    const bool withManifest = (control & 0x80) == 0;
    if (withManifest && !anyMissing) {
        std::string problem;
        if (!WriteManifestOfFiles(directory, "fuzz", problem))
            return "cannot write the scratch manifest: " + problem;
    }

    const int result = LoadDictionary(directory.string(), true);
    std::string payload;
    if (result != 0) {
        if (result != -1) return "LoadDictionary returned neither 0 nor -1";
        if (DictionaryError().empty()) return "a failed load gave no reason";
        if (CurrentDictionary() != nullptr) return "a failed load left a dictionary loaded";
        if (FindRecord(DictionaryKind::Stem, W("стол"), payload) || !payload.empty())
            return "FindRecord found something after a failed load";
        return "";
    }
    if (anyMissing) return "LoadDictionary succeeded with a file missing";
    if (!withManifest) return "LoadDictionary succeeded without a manifest";
    if (shortTable) return "LoadDictionary succeeded with a prefix table shorter than its table";
    if (!DictionaryError().empty()) return "a successful load left a reason of failure";

    // Search every record's own key and a few keys that are not stored; the
    // keys that the file holds are also analysed, with endings, so that the
    // payloads go through entry decoding, synthesis and lemma building.
    const auto images = CurrentDictionary();
    if (!images) return "a successful load left nothing loaded";
    const std::vector<std::string> endings = KeyEndings();
    std::string key1251, key866;
    const std::size_t stemRecords = std::min<std::size_t>(images->stem.index.size(), 24);
    for (std::size_t k = 0; k < stemRecords; ++k) {
        StoredKey(images->stem, k, key1251, key866);
        FindRecord(DictionaryKind::Stem, key1251, payload);
        if (payload.size() > 255) return "a stem payload longer than 255 bytes";
        for (std::size_t e = 0; e < 3; ++e) {
            std::string word = key1251 + endings[(k * 3 + e) % endings.size()];
            std::string source = word;
            LongAnsiToAsc(word);
            std::string problem = CheckDescribeWord(word, source, (k & 1) != 0,
                                                    static_cast<int>(k % 3), nullptr);
            if (!problem.empty()) return problem;
        }
    }
    const std::size_t deltaRecords = std::min<std::size_t>(images->delta.index.size(), 24);
    for (std::size_t k = 0; k < deltaRecords; ++k) {
        StoredKey(images->delta, k, key1251, key866);
        FindRecord(DictionaryKind::Delta, key1251, payload);
        if (payload.size() > 4089) return "a delta payload longer than 4089 bytes";
    }
    for (std::string_view key : {std::string_view(), W("а"), W("яяяя"), std::string_view("\xFF")}) {
        FindRecord(DictionaryKind::Stem, key, payload);
        FindRecord(DictionaryKind::Delta, key, payload);
    }
    FindRecord(DictionaryKind::Stem, std::string(300, static_cast<char>(0xFF)), payload);
    FreeDictionary();
    return "";
}

// ---------------------------------------------------------------------------
// Target 2: AnalyseWord and DescribeWord on arbitrary words, with the core
// dictionary loaded on this thread.
//
// Input: one control byte (bits 0..1 style, bit 2 participle lemma, bit 3 the
// word is code page 1251 and is lower-cased and converted as the corpus run
// does; otherwise it is handed over as code page 866), then the word.

inline std::string AnalyseWordTarget(std::string_view input) {
    if (input.empty()) return "";
    const auto control = static_cast<unsigned char>(input[0]);
    const int style = control & 3;  // 3 is "any other value": the long wording
    const bool participle = (control & 4) != 0;
    std::string source(input.substr(1));
    std::string word = source;
    if (control & 8) {
        LowerRussian(word);
        LongAnsiToAsc(word);
    }

    // The analysis entry on its own: every reading is released.
    {
        std::string buffer = word.substr(0, 255);
        AnalysisRecord* head = nullptr;
        AnalyseWord(buffer, 255, head);
        ReleaseAnalysisList(head);
        if (head != nullptr) return "ReleaseAnalysisList left the list head set";
    }

    // The service: its promises, and the same answer whatever was analysed before.
    std::string first, second;
    std::string problem = CheckDescribeWord(word, source, participle, style, &first);
    if (!problem.empty()) return problem;
    std::string other(W("стола-то"));
    LongAnsiToAsc(other);
    CheckDescribeWord(other, "x", false, 0, nullptr);
    problem = CheckDescribeWord(word, source, participle, style, &second);
    if (!problem.empty()) return problem;
    if (first != second) return "the same word analysed again gave another line";
    return "";
}

// ---------------------------------------------------------------------------
// Target 3: corpus processing (AnnotateStream) on arbitrary bytes, with the
// core dictionary loaded on this thread.
//
// Input: four setting bytes, then the text.
//   byte 0: input format (value mod 3: 866, 1251, UTF-8), output format
//           (value / 3 mod 3), style (value / 9 mod 3)
//   byte 1: bit 0 participle lemma, bit 1 drop page numbers, bit 2 paragraph
//           marks, bit 3 CR LF, bit 4 also run with two threads and compare,
//           bit 5 also cancel the run part-way (one thread), bit 6 also cancel
//           a run with two threads
//   byte 2: paragraph blanks (signed), and the chunk size of the threaded run
//   byte 3: after how many cancel checks the cancelled runs stop

// Stops a run after a number of cancel checks.
class CancelAfter : public CorpusObserver {
public:
    explicit CancelAfter(unsigned checks) : left_(checks) {}
    bool CancelRequested() override {
        if (left_ == 0) return true;
        --left_;
        return false;
    }

private:
    unsigned left_;
};

struct AnnotateRun {
    bool complete = false;
    bool writeFailed = false;
    StreamReport report;
    std::string output;
};

inline AnnotateRun Annotate(std::string_view text, const CorpusSettings& settings,
                            CorpusObserver& observer) {
    std::istringstream in{std::string(text)};
    std::ostringstream out;
    AnnotateRun run;
    run.complete = AnnotateStream(in, text.size(), out, settings, observer, run.report);
    run.writeFailed = run.report.writeFailed;
    run.output = out.str();
    return run;
}

inline std::string CheckPartialRun(const AnnotateRun& partial, const AnnotateRun& full,
                                   const char* which) {
    const std::string what = std::string("a cancelled run with ") + which;
    if (partial.writeFailed) return what + " reported a write failure";
    if (partial.output.size() > full.output.size() ||
        full.output.compare(0, partial.output.size(), partial.output) != 0)
        return what + " wrote what the whole run does not begin with";
    if (!partial.output.empty() && partial.output.back() != '\n')
        return what + " ended in the middle of a line";
    return "";
}

inline std::string AnnotateStreamTarget(std::string_view input) {
    if (input.size() < 4) return "";
    const auto b0 = static_cast<unsigned char>(input[0]);
    const auto b1 = static_cast<unsigned char>(input[1]);
    const auto b2 = static_cast<unsigned char>(input[2]);
    const auto b3 = static_cast<unsigned char>(input[3]);
    const std::string_view text = input.substr(4);

    CorpusSettings settings;
    settings.inFormat = static_cast<TextFormat>(b0 % 3);
    settings.outFormat = static_cast<TextFormat>(b0 / 3 % 3);
    settings.style = b0 / 9 % 3;
    settings.lemmaIsParticiple = (b1 & 1) != 0;
    settings.ignorePageNumbers = (b1 & 2) != 0;
    settings.paragraphMarks = (b1 & 4) != 0;
    settings.crlf = (b1 & 8) != 0;
    settings.paragraphSpaces = static_cast<signed char>(b2) % 9;
    settings.jobs = 1;

    CorpusObserver quiet;
    const AnnotateRun full = Annotate(text, settings, quiet);
    if (!full.complete || full.writeFailed) return "a run into memory did not complete";
    if (!full.output.empty() && full.output.back() != '\n')
        return "the output does not end with a line break";
    if (settings.crlf) {
        for (std::size_t i = 0; i < full.output.size(); ++i)
            if (full.output[i] == '\n' && (i == 0 || full.output[i - 1] != '\r'))
                return "a line of a CR LF run ends with LF alone";
    }

    CorpusSettings threaded = settings;
    threaded.jobs = 2;
    threaded.chunkBytes = 1 + b2 % 32;
    if (b1 & 0x10) {
        const AnnotateRun two = Annotate(text, threaded, quiet);
        if (!two.complete || two.writeFailed) return "a run with two threads did not complete";
        if (two.output != full.output) return "two threads gave another output than one";
        if (two.report.words != full.report.words)
            return "two threads counted another number of words";
        if (two.report.lines != full.report.lines ||
            two.report.unmappable != full.report.unmappable ||
            two.report.firstUnmappableLine != full.report.firstUnmappableLine)
            return "two threads counted other lines or characters written as '?'";
    }
    if (b1 & 0x20) {
        CancelAfter observer(b3);
        const AnnotateRun partial = Annotate(text, settings, observer);
        std::string problem = CheckPartialRun(partial, full, "one thread");
        if (!problem.empty()) return problem;
    }
    if (b1 & 0x40) {
        CancelAfter observer(b3 % 16);
        const AnnotateRun partial = Annotate(text, threaded, observer);
        std::string problem = CheckPartialRun(partial, full, "two threads");
        if (!problem.empty()) return problem;
    }
    return "";
}

// ---------------------------------------------------------------------------
// Target 4: the lexicon compiler on arbitrary text.
//
// Whatever the text, the compiler either refuses it with messages that name
// their lines, or gives files that the loader accepts, in which every record
// is found by its key, and that print back (dump) to a lexicon that compiles
// to the same bytes. The same text always gives the same bytes.

inline DictionaryImages ImagesOf(const CompiledDictionary& compiled) {
    DictionaryImages images;
    std::copy_n(compiled.prefixTable1.begin(),
                std::min(compiled.prefixTable1.size(), images.prefixTable1.size()),
                images.prefixTable1.begin());
    std::copy_n(compiled.prefixTable2.begin(),
                std::min(compiled.prefixTable2.size(), images.prefixTable2.size()),
                images.prefixTable2.begin());
    auto keyed = [](const std::string& index, const std::string& data, KeyedFile& file) {
        file.index.resize(index.size() / 4);
        for (std::size_t k = 0; k < file.index.size(); ++k) {
            std::uint32_t v = 0;
            for (int b = 3; b >= 0; --b)
                v = v << 8 | static_cast<unsigned char>(index[4 * k + static_cast<std::size_t>(b)]);
            file.index[k] = static_cast<std::int32_t>(v);
        }
        file.data.assign(data.begin(), data.end());
    };
    keyed(compiled.deltaIndex, compiled.deltaData, images.delta);
    keyed(compiled.stemIndex, compiled.stemData, images.stem);
    return images;
}

inline bool SameFiles(const CompiledDictionary& a, const CompiledDictionary& b) {
    return a.prefixTable1 == b.prefixTable1 && a.prefixTable2 == b.prefixTable2 &&
           a.deltaIndex == b.deltaIndex && a.deltaData == b.deltaData &&
           a.stemIndex == b.stemIndex && a.stemData == b.stemData;
}

inline std::string LexiconCompilerTarget(std::string_view input, const fs::path& directory) {
    const std::string text(input);
    CompiledDictionary compiled, again;
    std::vector<std::string> errors, errorsAgain;
    const bool ok = CompileLexicons({LexiconSource{"fuzz.lex", text}}, "fuzz", compiled, errors);
    const bool okAgain =
        CompileLexicons({LexiconSource{"fuzz.lex", text}}, "fuzz", again, errorsAgain);
    if (ok != okAgain || errors != errorsAgain)
        return "the same lexicon compiled twice gave another verdict";
    if (!ok) {
        if (errors.empty()) return "the compiler refused a lexicon without saying why";
        for (const auto& message : errors)
            if (message.rfind("fuzz.lex:", 0) != 0)
                return "a compiler message does not name its lexicon: " + message;
        return "";
    }
    if (!SameFiles(compiled, again) || compiled.manifest != again.manifest)
        return "the same lexicon compiled twice gave other bytes";
    if (compiled.prefixTable1.size() != 4096 || compiled.prefixTable2.size() != 2048)
        return "a prefix table of the wrong size";

    // The loader accepts what the compiler wrote.
    std::error_code error;
    fs::remove_all(directory, error);
    std::string writeError;
    if (!WriteDictionaryFiles(compiled, directory, writeError))
        return "cannot write the scratch dictionary: " + writeError;
    if (LoadDictionary(directory.string(), true) != 0)
        return "the loader refuses what the compiler wrote: " + DictionaryError();

    // Every record is found by its own key.
    const auto images = CurrentDictionary();
    std::string key1251, key866, payload;
    for (DictionaryKind kind : {DictionaryKind::Stem, DictionaryKind::Delta}) {
        const KeyedFile& file = kind == DictionaryKind::Stem ? images->stem : images->delta;
        for (std::size_t k = 0; k < file.index.size(); ++k) {
            StoredKey(file, k, key1251, key866);
            if (!FindRecord(kind, key1251, payload))
                return std::string("a compiled ") +
                       (kind == DictionaryKind::Stem ? "stem" : "delta") +
                       " record is not found by its key";
        }
    }
    FreeDictionary();

    // What the dump prints exactly compiles back to the same files.
    std::ostringstream dumped;
    std::vector<std::string> problems;
    const DictionaryImages memory = ImagesOf(compiled);
    if (DumpImages(memory, dumped, problems)) {
        CompiledDictionary round;
        std::vector<std::string> roundErrors;
        if (!CompileLexicons({LexiconSource{"dump.lex", dumped.str()}}, "fuzz", round,
                             roundErrors))
            return "the dump of a compiled lexicon does not compile: " +
                   (roundErrors.empty() ? std::string() : roundErrors.front());
        if (!SameFiles(compiled, round))
            return "the dump of a compiled lexicon compiles to other bytes";
    }
    return "";
}

// ---------------------------------------------------------------------------
// Target 5: the settings reader on arbitrary files.
//
// Whatever the file holds, the window's settings read from it lie within
// their ranges; the file text is stable once read and written; settings
// written into it read back unchanged; reading it from disk gives what
// reading its text gives.

inline std::string CheckRanges(const WindowSettings& s) {
    if (s.out < 0 || s.out > 1) return "out outside 0..1";
    if (s.outFormat < 0 || s.outFormat > 2) return "outFormat outside 0..2";
    if (s.inFormat < 0 || s.inFormat > 2) return "inFormat outside 0..2";
    if (s.length < 0 || s.length > 2) return "length outside 0..2";
    if (s.fontSize < 1 || s.fontSize > kMaxFontSize) return "font size outside 1..200";
    return "";
}

inline std::string SettingsFileTarget(std::string_view input, const fs::path& directory) {
    IniFile ini;
    ini.Parse(input);
    const WindowSettings read = SettingsFromIni(ini);
    std::string problem = CheckRanges(read);
    if (!problem.empty()) return "settings read from a file: " + problem;

    // Written out and read again, the text stays the same and so do the
    // settings.
    const std::string text = ini.Text();
    IniFile reread;
    reread.Parse(text);
    if (reread.Text() != text) return "the text of a settings file changes when read again";
    if (!(SettingsFromIni(reread) == read))
        return "the settings change when the file's text is read again";

    // Settings written into the file read back as written, its other lines kept.
    WindowSettings changed = read;
    std::string name;
    for (char c : input.substr(0, 40))
        if (c != '\n' && c != '\r') name.push_back(c);
    changed.corpusName = name;
    changed.fontName = std::string(input.substr(input.size() / 2, 20));
    for (char& c : changed.fontName)
        if (c == '\n' || c == '\r') c = ' ';
    changed.spaces = static_cast<int>(input.size()) - 100;
    changed.participle = !read.participle;
    changed.out = 1 - read.out;
    IniFile written = ini;
    SettingsToIni(changed, written);
    if (!(SettingsFromIni(written) == changed))
        return "settings written into a settings file do not read back unchanged";
    IniFile writtenText;
    writtenText.Parse(written.Text());
    if (!(SettingsFromIni(writtenText) == changed))
        return "settings written into a settings file do not read back from its text";

    // From disk: the same reading, and an atomic save that reads back. Every
    // read of the file takes a buffer of a megabyte, so only inputs whose
    // length is a multiple of four go there, to keep the fuzzing fast.
    if (input.size() % 4 != 0) return "";
    const fs::path file = directory / "lexova.ini";
    if (!WriteBytes(file, input)) return "cannot write the scratch settings file";
    if (input.size() <= kMaxSettingsFileBytes && !(LoadWindowSettings(file) == read))
        return "the settings file read from disk gives other settings than its text";
    std::string error;
    if (!SaveWindowSettings(file, changed, error)) return "cannot save settings: " + error;
    if (!(LoadWindowSettings(file) == changed)) return "saved settings do not read back";
    return "";
}

}  // namespace lexova::fuzz
