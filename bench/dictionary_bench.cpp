// Speed of the dictionary loader (LoadDictionary: six files read, the keyed
// files checked) and of the binary search over the stem dictionary
// (FindRecord). The dictionary is the one the programs would find (the
// current directory, the installed one, the developer build's), or the
// directory in LEXOVA_DICT; without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/dictionary_location.h"
#include "dictionary/dictionary.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace {

using namespace lexova;

struct Setup {
    std::string problem;                // why the benchmarks cannot run; empty when they can
    std::filesystem::path directory;    // the dictionary's directory
    std::vector<std::string> storedKeys;  // every stem key, code page 1251, shuffled
    std::vector<std::string> textStems;   // stems segmentation asks for on a novel
};

// The keys of a loaded keyed file, decoded as the reader compares them.
std::vector<std::string> KeysOf(const KeyedFile& file) {
    std::vector<std::string> keys;
    keys.reserve(file.index.size());
    for (std::int32_t offset : file.index) {
        std::string key;
        for (std::size_t p = static_cast<std::size_t>(offset); p < file.data.size(); ++p) {
            const auto plain = static_cast<std::uint8_t>(file.data[p] ^ ScrambleKey[p % 8]);
            if (plain == 0xFF) break;
            key.push_back(static_cast<char>(AscToAnsiByte(plain)));
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

// For every word of the text, the stems a split asks for: the word without
// its last 0..4 letters (code page 1251, lower case).
std::vector<std::string> StemsOf(const std::filesystem::path& file) {
    std::vector<std::string> stems;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    DecodedLine decoded;
    while (std::getline(in, line) && stems.size() < 2000000) {
        DecodeLine(TextFormat::Utf8, line, decoded);
        std::string text = decoded.text;
        LowerRussian(text);
        std::size_t i = 0;
        while (i < text.size()) {
            if (!IsLowerLetter(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && IsLowerLetter(static_cast<unsigned char>(text[end]))) ++end;
            const std::size_t length = end - i;
            for (std::size_t cut = 0; cut <= 4 && cut < length; ++cut)
                stems.push_back(text.substr(i, length - cut));
            i = end;
        }
    }
    return stems;
}

const Setup& Prepare() {
    static const Setup setup = [] {
        Setup s;
        const char* chosen = std::getenv("LEXOVA_DICT");
        std::string problem;
        auto dir = FindDictionaryDirectory(chosen ? chosen : "", problem);
        if (!dir) {
            s.problem = "no dictionary is built: " + problem;
            return s;
        }
        s.directory = *dir;
        if (LoadDictionary(dir->string(), true) != 0) {
            s.problem = "the dictionary does not load: " + DictionaryError();
            return s;
        }
        s.storedKeys = KeysOf(CurrentDictionary()->stem);
        std::shuffle(s.storedKeys.begin(), s.storedKeys.end(), std::mt19937(11));
        const std::filesystem::path text =
            std::filesystem::path(LEXOVA_SHARED_DIR) / "corpus" / "anna_karenina.txt";
        if (std::filesystem::exists(text)) s.textStems = StemsOf(text);
        if (s.storedKeys.empty()) s.problem = "the stem dictionary holds no record";
        return s;
    }();
    return setup;
}

// A whole load, as every run and every `lexova analyse` process makes it.
void BM_LoadDictionary(benchmark::State& state) {
    const Setup& setup = Prepare();
    if (!setup.problem.empty()) {
        state.SkipWithError(setup.problem.c_str());
        return;
    }
    const std::string directory = setup.directory.string();
    std::uintmax_t bytes = 0;
    for (const char* name : {kPrefixTable1File, kPrefixTable2File, kDeltaIndexFile,
                             kDeltaDataFile, kStemIndexFile, kStemDataFile})
        bytes += std::filesystem::file_size(setup.directory / name);
    for (auto _ : state) {
        if (LoadDictionary(directory, true) != 0) {
            state.SkipWithError(DictionaryError().c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["records"] =
        benchmark::Counter(static_cast<double>(CurrentDictionary()->stem.index.size()));
}
BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond);

// Look-ups of keys that are stored, in random order.
void BM_FindRecordStored(benchmark::State& state) {
    const Setup& setup = Prepare();
    if (!setup.problem.empty()) {
        state.SkipWithError(setup.problem.c_str());
        return;
    }
    std::size_t next = 0;
    std::size_t found = 0;
    std::string payload;
    for (auto _ : state) {
        found += FindRecord(DictionaryKind::Stem, setup.storedKeys[next], payload);
        benchmark::DoNotOptimize(payload.data());
        if (++next == setup.storedKeys.size()) next = 0;
    }
    if (found != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a stored key was not found");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FindRecordStored);

// Look-ups of the stems that segmentation asks for on running text: mostly
// keys that are not stored.
void BM_FindRecordText(benchmark::State& state) {
    const Setup& setup = Prepare();
    if (!setup.problem.empty() || setup.textStems.empty()) {
        state.SkipWithError(setup.problem.empty() ? "no text" : setup.problem.c_str());
        return;
    }
    std::size_t next = 0;
    std::size_t found = 0;
    std::string payload;
    for (auto _ : state) {
        found += FindRecord(DictionaryKind::Stem, setup.textStems[next], payload);
        benchmark::DoNotOptimize(payload.data());
        if (++next == setup.textStems.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) /
                                                 static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindRecordText);

}  // namespace
