// Words per second of the analysis entry (AnalyseWord) and of the word
// analysis service (DescribeWord, which adds lemmas and wording) on the words
// of a novel. The dictionary is the one the programs would find (the current
// directory, the installed one, the developer build's), or the directory in
// LEXOVA_DICT; without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analyse_word.h"
#include "app/dictionary_location.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace {

using namespace lexova;

struct Word {
    std::string analysed;  // lower case, code page 866
    std::string source;    // as written, code page 1251
};

struct Setup {
    std::string problem;  // why the benchmarks cannot run; empty when they can
    std::vector<Word> words;
};

// The words of the text: runs of letters and inner hyphens (code page 1251).
std::vector<Word> WordsOf(const std::filesystem::path& file) {
    std::vector<Word> words;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    DecodedLine decoded;
    while (std::getline(in, line)) {
        DecodeLine(TextFormat::Utf8, line, decoded);
        const std::string& text = decoded.text;
        std::size_t i = 0;
        while (i < text.size()) {
            auto isLetter = [&](std::size_t k) {
                auto c = static_cast<unsigned char>(text[k]);
                return IsLowerLetter(c) || (IsUpperLetterOrHyphen(c) && c != '-') || c == 0xA8 ||
                       c == 0xB8;
            };
            if (!isLetter(i)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() &&
                   (isLetter(end) || (text[end] == '-' && end + 1 < text.size() && isLetter(end + 1))))
                ++end;
            Word word;
            word.source = text.substr(i, end - i);
            word.analysed = word.source;
            LowerRussian(word.analysed);
            LongAnsiToAsc(word.analysed);
            words.push_back(std::move(word));
            i = end;
        }
    }
    return words;
}

// Loads the dictionary on the benchmark thread and reads the text once.
const Setup& Prepare() {
    static const Setup setup = [] {
        Setup s;
        const std::filesystem::path text =
            std::filesystem::path(LEXOVA_SHARED_DIR) / "corpus" / "anna_karenina.txt";
        if (!std::filesystem::exists(text)) {
            s.problem = "no text at " + text.string();
            return s;
        }
        const char* chosen = std::getenv("LEXOVA_DICT");
        std::string problem;
        auto dir = FindDictionaryDirectory(chosen ? chosen : "", problem);
        if (!dir) {
            s.problem = "no dictionary is built: " + problem;
            return s;
        }
        if (LoadDictionary(dir->string(), true) != 0) {
            s.problem = "the dictionary does not load: " + DictionaryError();
            return s;
        }
        s.words = WordsOf(text);
        if (s.words.empty()) s.problem = "no words in " + text.string();
        return s;
    }();
    return setup;
}

void BM_AnalyseWord(benchmark::State& state) {
    const Setup& setup = Prepare();
    if (!setup.problem.empty()) {
        state.SkipWithError(setup.problem.c_str());
        return;
    }
    std::size_t next = 0;
    std::size_t readings = 0;
    std::string word;
    for (auto _ : state) {
        word = setup.words[next].analysed;
        AnalysisRecord* head = nullptr;
        AnalyseWord(word, 255, head);
        for (AnalysisRecord* r = head; r; r = r->next) ++readings;
        ReleaseAnalysisList(head);
        if (++next == setup.words.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["readings/word"] =
        benchmark::Counter(static_cast<double>(readings) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnalyseWord);

void BM_DescribeWord(benchmark::State& state) {
    const Setup& setup = Prepare();
    if (!setup.problem.empty()) {
        state.SkipWithError(setup.problem.c_str());
        return;
    }
    const int style = static_cast<int>(state.range(0));
    std::size_t next = 0;
    std::size_t recognised = 0;
    ReadingsList readings;
    std::string resultText;
    std::string word;
    for (auto _ : state) {
        const Word& w = setup.words[next];
        word = w.analysed;
        recognised += DescribeWord(word, w.source, readings, resultText, false, style);
        benchmark::DoNotOptimize(resultText.data());
        if (++next == setup.words.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["recognised"] = benchmark::Counter(
        static_cast<double>(recognised) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DescribeWord)->Arg(0)->Arg(1)->Arg(2)->ArgName("style");

}  // namespace
