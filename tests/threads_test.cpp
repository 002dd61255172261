// Several threads analysing at once, each with its own engine state, give
// exactly the lines that one thread gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "text/ascansi.h"
#include "text/text_codec.h"
#include "word/describe_word.h"

namespace lexova {
namespace {

constexpr const char* kLexicon = R"(
стол        м   1b
час         м   1c   marks=Р
ёлка        ж   3*a
ключ        м   4b
ключ        м   4b
окно        с   1*d
красивый    п   1a/c'
какой       п   1b
делать      нсв 1a
заниматься  нсв 1a
писать      нсв 6c
нести       нсв 7b   marks=И remark=(+с+)
учить       нсв 4c   row=1
вдруг       н   0
@prefixes1 1 1
)";

// Words that go through every path of the analysis entry: plain forms,
// homonyms, prefixes, participles, reflexive forms, "не", hyphens with each
// particle and compounds, and words without readings.
const std::vector<std::string> kWords = {
    "стол",          "Столами",        "полчаса",      "Ёлки",          "ключом",
    "окна",          "окон",           "красивого",    "некрасивая",    "покрасивее",
    "какой-нибудь",  "какая-либо",     "какой-то",     "стол-то",       "делай-ка",
    "делал",         "делающего",      "делаемый",     "неделающий",    "делая",
    "занимался",     "занимающийся",   "занимаясь",    "писал",         "несла",
    "несущий",       "выучил",         "выучить",      "вдруг",         "стол-делающий",
    "окно-стол",     "бзык",           "ся",           "-стол",         "стол-",
    "нестол",        "неделал",        "учил",         "красив",        "красивее",
};

// The line of each word (or "-" when it has no readings), in the word's style.
std::vector<std::string> AnalyseAll(bool lemmaIsParticiple) {
    std::vector<std::string> lines;
    ReadingsList readings;
    std::string resultText;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const std::string source = Utf8ToCp1251(kWords[i]);
        std::string word = source;
        LowerRussian(word);
        LongAnsiToAsc(word);
        const int style = static_cast<int>(i % 3);
        if (DescribeWord(word, source, readings, resultText, lemmaIsParticiple, style))
            lines.push_back(Cp1251ToUtf8(resultText));
        else
            lines.push_back("-");
    }
    return lines;
}

TEST(ThreadsTest, ConcurrentAnalysesGiveTheResultsOfOneThread) {
    const auto dir = testing::CompileTestDictionaryText(kLexicon, "threads");

    // The reference: one thread.
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    const std::vector<std::string> expected[2] = {AnalyseAll(false), AnalyseAll(true)};
    std::size_t found = 0;
    for (const auto& line : expected[0]) found += line != "-";
    ASSERT_GT(found, kWords.size() / 2) << "the fixture analyses too few words to compare";
    const auto image = CurrentDictionary();
    ASSERT_NE(image, nullptr);

    // Six threads: half load the dictionary themselves, half share the image.
    constexpr int kThreads = 6;
    constexpr int kRounds = 20;
    struct Outcome {
        int loadResult = 0;
        std::vector<std::vector<std::string>> rounds;
    };
    std::vector<Outcome> outcomes(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Outcome& outcome = outcomes[t];
            if (t % 2 == 0) outcome.loadResult = LoadDictionary(dir.string(), true);
            else AttachDictionary(image);
            if (outcome.loadResult != 0) return;
            for (int round = 0; round < kRounds; ++round)
                outcome.rounds.push_back(AnalyseAll((t + round) % 2 == 1));
            FreeDictionary();
        });
    }
    for (auto& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        ASSERT_EQ(outcomes[t].loadResult, 0);
        ASSERT_EQ(outcomes[t].rounds.size(), static_cast<std::size_t>(kRounds));
        for (int round = 0; round < kRounds; ++round)
            EXPECT_EQ(outcomes[t].rounds[round], expected[(t + round) % 2]) << "round " << round;
    }

    // The first thread's own dictionary is untouched by the others.
    EXPECT_EQ(AnalyseAll(false), expected[0]);
    FreeDictionary();
}

}  // namespace
}  // namespace lexova
