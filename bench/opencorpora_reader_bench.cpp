// Speed of reading the OpenCorpora source (the four files, the DAWG walk
// and the rebuilding of every lexeme) and of splitting its joined lexemes.
// Needs the fetched source: `cmake --build BUILD --target opencorpora`, or
// LEXOVA_OPENCORPORA_DIR in the environment.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "importer/lexeme_split.h"
#include "importer/opencorpora_reader.h"

namespace {

std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("LEXOVA_OPENCORPORA_DIR"); env && *env) return env;
#ifdef LEXOVA_OPENCORPORA_DIR
    return LEXOVA_OPENCORPORA_DIR;
#else
    return {};
#endif
}

void BM_ReadOpenCorpora(benchmark::State& state) {
    for (auto _ : state) {
        lexova::importer::OpenCorporaSource source;
        std::string error;
        if (!lexova::importer::ReadOpenCorpora(SourceDir(), source, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["lexemes"] = static_cast<double>(source.lexemes.size());
        benchmark::DoNotOptimize(source.lexemes.data());
    }
}
BENCHMARK(BM_ReadOpenCorpora)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SplitJoinedLexemes(benchmark::State& state) {
    lexova::importer::OpenCorporaSource read;
    std::string error;
    if (!lexova::importer::ReadOpenCorpora(SourceDir(), read, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        lexova::importer::OpenCorporaSource source = read;
        state.ResumeTiming();
        lexova::importer::SplitJoinedLexemes(source);
        benchmark::DoNotOptimize(source.lexemes.data());
    }
}
BENCHMARK(BM_SplitJoinedLexemes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
