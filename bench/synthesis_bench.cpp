// Form synthesis speed: synthesised forms per second, for single readings
// (the confirmation of a candidate) and for whole paradigms (what the
// dictionary importer asks for every entry it fits).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/entry.h"
#include "dictionary/entry_codec.h"
#include "lexicon/lexicon.h"
#include "synthesis/endings.h"
#include "synthesis/paradigm.h"
#include "synthesis/synthesise_form.h"
#include "text/cp1251_literal.h"

namespace {

using namespace lexova;

// Lines in the lexicon format that Entries parses. A line that fails to parse is dropped without
// notice, so the benchmarks would simply run over fewer entries.
const char* const kLines[] = {
    "стол м 1b",
    "кружок м 3*b",
    "котёнок мо 3a marks=^",
    "сосна ж 1*d",
    "время с 8c marks=^",
    "хороший п 4a/b",
    "рисовать нсв 2a",
    "любить нсв 4c",
    "вести нсв 7b marks=И remark=(+д+)",
    "понять св 14c",
};

// A parsed raw entry paired with its key. The key becomes the working word in Decode and the stem
// text in BuildParadigm.
struct Entry {
    RawEntry raw;
    std::string key;
};

std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (const char* line : kLines) {
        LexiconLine parsed;
        LexiconError error;
        // Only successfully parsed lines are kept. Every line is passed the same line number, 1.
        if (ParseLexiconLine(line, 1, parsed, error)) entries.push_back({parsed.entry, parsed.key});
    }
    return entries;
}

// Decodes an entry into CurrentEntry as the stem lookup does.
void Decode(const Entry& entry) {
    // Both records are reset before filling so that nothing from the previously decoded entry
    // carries over.
    CurrentEntry = CurrentEntryRecord{};
    CurrentEntry.stressScheme2 = "a";
    CurrentEntry.stressScheme2Code = "a";
    // The encoded entry is placed in pendingEntries so that ParseStemEntry consumes it the same
    // way it would consume a stem payload.
    CurrentEntry.pendingEntries = EncodeEntry(entry.raw);
    Segmentation = SegmentationState{};
    Segmentation.workWord = entry.key;
    ParseStemEntry();
}

// Fills features from index 0 in the order given; bytes not given stay 0xFF. For example,
// Make(Noun, {3, 1}) sets features[0]=3 and features[1]=1. At most 9 bytes fit.
AnalysisRecord Make(std::uint8_t wordClass, std::initializer_list<std::uint8_t> bytes) {
    AnalysisRecord reading;
    reading.wordClass = wordClass;
    std::size_t i = 0;
    for (auto byte : bytes) reading.features[i++] = byte;
    return reading;
}

// Readings that confirmation would try against an entry of each kind.
std::vector<AnalysisRecord> ReadingsFor(std::string_view mark) {
    std::vector<AnalysisRecord> readings;
    // The adjective mark yields 6 × 3 = 18 readings.
    if (mark == W("п")) {
        for (std::uint8_t c = 0; c < 6; ++c)
            for (std::uint8_t gender = 0; gender < 3; ++gender)
                readings.push_back(Make(Adjective, {0, c, 0, gender, 1}));
        return readings;
    }
    // The suffix test matches both "св" and "нсв". This branch yields 1 + 6 + 3 + 1 + 2 = 13
    // readings.
    if (mark.ends_with(W("св"))) {
        readings.push_back(Make(Infinitive, {}));
        for (std::uint8_t number = 0; number < 2; ++number)
            for (std::uint8_t person = 1; person <= 3; ++person)
                readings.push_back(Make(Verb, {0, number, 0xFF, 0xFF, 1, person}));
        for (std::uint8_t gender = 0; gender < 3; ++gender)
            readings.push_back(Make(Verb, {0, 0, 0xFF, 0xFF, 0, gender}));
        readings.push_back(Make(Verb, {1, 0, 0xFF, 0xFF, 0xFF, 2}));
        readings.push_back(Make(Participle, {1, 1, 0}));
        readings.push_back(Make(Participle, {1, 0, 0}));
        return readings;
    }
    // Any other mark is treated as a noun: 2 numbers × 6 cases gives 12 readings.
    for (std::uint8_t number = 0; number < 2; ++number)
        for (std::uint8_t c = 0; c < 6; ++c) readings.push_back(Make(Noun, {c, number}));
    return readings;
}

// One SynthesiseForm call per candidate, as confirmation makes them.
void BM_SynthesiseForm(benchmark::State& state) {
    // The reading sets depend on the mark that decoding produces, so they are built once before
    // timing starts.
    const std::vector<Entry> entries = Entries();
    std::vector<std::vector<AnalysisRecord>> readings;
    for (const Entry& entry : entries) {
        Decode(entry);
        readings.push_back(ReadingsFor(CurrentEntry.mark));
    }
    std::int64_t forms = 0;
    std::string output;
    // Decoding stays inside the timed loop, so the measured rate includes it.
    for (auto _ : state) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Decode(entries[i]);
            for (const AnalysisRecord& candidate : readings[i]) {
                // Synthesis works on a copy, which keeps the stored candidate unchanged across
                // iterations.
                AnalysisRecord reading = candidate;
                AnalysisRecord* slot = &reading;
                Segmentation.candidateStem = entries[i].key;
                // The caller must reset these outputs before every SynthesiseForm call.
                Synthesis.altForm.clear();
                Synthesis.formError = 0;
                Synthesis.altFormError = 0;
                SynthesiseForm(slot, Segmentation.candidateStem, output);
                benchmark::DoNotOptimize(output.data());
                ++forms;
            }
        }
    }
    // forms counts across all iterations; kIsRate divides it by the elapsed time.
    state.SetItemsProcessed(forms);
    state.counters["forms/s"] = benchmark::Counter(static_cast<double>(forms),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseForm);

// Whole paradigms built from raw entries, as the importer builds them.
void BM_BuildParadigm(benchmark::State& state) {
    const std::vector<Entry> entries = Entries();
    ParadigmOptions options;
    // Set by Arg(0) and Arg(1), so each paradigm is built both without and with the reflexive
    // option.
    options.reflexive = state.range(0) != 0;
    std::int64_t forms = 0;
    std::int64_t paradigms = 0;
    for (auto _ : state) {
        for (const Entry& entry : entries) {
            Paradigm paradigm = BuildParadigm(entry.raw, entry.key, options);
            forms += static_cast<std::int64_t>(paradigm.forms.size());
            ++paradigms;
            benchmark::DoNotOptimize(paradigm.forms.data());
        }
    }
    state.SetItemsProcessed(forms);
    state.counters["forms/s"] = benchmark::Counter(static_cast<double>(forms),
                                                   benchmark::Counter::kIsRate);
    state.counters["paradigms/s"] = benchmark::Counter(static_cast<double>(paradigms),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildParadigm)->Arg(0)->Arg(1)->ArgName("reflexive");

// The ending step alone.
void BM_ChooseEnding(benchmark::State& state) {
    // All six mark slots are empty, so no mark lookup succeeds. The array has to outlive the loop
    // because the context holds a pointer to it.
    std::array<std::string, 6> marks;
    const std::string stem(W("стол"));
    EndingContext context;
    // Class 1, type 1 and scheme "b" correspond to the entry "стол м 1b".
    context.paradigmClass = 1;
    context.typeNumber = 1;
    context.stressScheme = "b";
    context.marks = &marks;
    context.stem = stem;
    context.baseStem = stem;
    // This mark takes the noun branch, giving 12 readings per iteration.
    std::vector<AnalysisRecord> readings = ReadingsFor(W("м"));
    std::string ending, suffix, alt;
    std::int64_t endings = 0;
    for (auto _ : state) {
        for (AnalysisRecord& reading : readings) {
            // ending is cleared before each call so the result does not build on the previous one.
            ending.clear();
            ChooseEnding(reading, context, ending, suffix, alt);
            benchmark::DoNotOptimize(ending.data());
            ++endings;
        }
    }
    state.SetItemsProcessed(endings);
}
BENCHMARK(BM_ChooseEnding);

}  // namespace
