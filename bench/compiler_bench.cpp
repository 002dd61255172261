// Speed of the lexicon parser, the compiler and the dump on a generated
// lexicon of ordinary-looking entries and on the hand-written core lexicon.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "lexicon/compiler.h"
#include "lexicon/dump.h"

namespace {

// `count` entry lines with random stems; about one in ten keys has homonyms.
std::string GeneratedLexicon(std::size_t count) {
    static const char* const letters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к",
                                          "л", "м", "н", "о", "п", "р", "с", "т", "у", "я"};
    static const char* const indices[] = {"м 1a", "ж 1*d marks=^", "с 2c", "п 1a/c'",
                                          "нсв 6c remark=(+д+)", "мо 0 marks=[ base=x codes=mi"};
    // A fixed seed makes every run generate the same lexicon, so timings stay comparable between
    // runs.
    std::mt19937 random(7);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        std::string word;
        // Stems are 3 to 10 letters long: 3 plus random() % 8, which is 0..7.
        std::size_t length = 3 + random() % 8;
        for (std::size_t k = 0; k < length; ++k) word += letters[random() % std::size(letters)];
        text += word + " " + indices[random() % std::size(indices)] + "\n";
    }
    return text;
}

void BM_CompileGenerated(benchmark::State& state) {
    // The lexicon is generated outside the timed loop, so only CompileLexicons is measured.
    const std::string text = GeneratedLexicon(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        lexova::CompiledDictionary out;
        std::vector<std::string> errors;
        bool ok = lexova::CompileLexicons({{"bench.lex", text}}, "bench", out, errors);
        benchmark::DoNotOptimize(ok);
        // Passing the output's data keeps the compile result in use so it cannot be optimised
        // away.
        benchmark::DoNotOptimize(out.stemData.data());
    }
    // Items are entries, so the reported rate is entries compiled per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompileGenerated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DumpGenerated(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lexova-compiler-bench";
    lexova::CompiledDictionary out;
    std::vector<std::string> errors;
    // Compiling and writing the files happen once before the loop, so only DumpDictionary is timed
    // on the files in the temporary directory, which is removed afterwards.
    if (!lexova::CompileLexicons({{"bench.lex", GeneratedLexicon(100000)}}, "bench", out,
                                 errors)) {
        state.SkipWithError("the generated lexicon does not compile");
        return;
    }
    std::string error;
    if (!lexova::WriteDictionaryFiles(out, dir, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::ostringstream printed;
        std::vector<std::string> problems;
        benchmark::DoNotOptimize(lexova::DumpDictionary(dir, printed, problems));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DumpGenerated)->Unit(benchmark::kMillisecond);

void BM_CompileCoreLexicon(benchmark::State& state) {
    std::ifstream file(std::filesystem::path(LEXOVA_SOURCE_DIR) / "data/lexicon/core.lex",
                       std::ios::binary);
    if (!file) {
        state.SkipWithError("data/lexicon/core.lex is missing");
        return;
    }
    // The extra parentheses around the first iterator keep the declaration from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        lexova::CompiledDictionary out;
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(lexova::CompileLexicons({{"core.lex", text}}, "core", out, errors));
    }
}
BENCHMARK(BM_CompileCoreLexicon)->Unit(benchmark::kMillisecond);

}  // namespace
