// The speed-ups of the corpus run change no output byte: real texts annotated
// with the word cache and without it (--no-cache) give the same bytes, for
// every wording, every encoding, one thread or several, and a cache so small
// that it forgets all the time. The cache itself, and a thread's own memory
// in front of it, answer each way of writing a word with the line
// DescribeWord gives for it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/commands.h"
#include "app/corpus.h"
#include "dictionary/dictionary.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "text/ascansi.h"
#include "text/cp1251_literal.h"
#include "word/describe_cache.h"
#include "word/describe_word.h"

namespace lexova {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::SharedDir;
using testing::WriteFileBytes;

// `lexova annotate --stdout` on one file with the core dictionary.
std::string Annotate(const fs::path& input, std::vector<std::string> options) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Io io{in, out, err};
    std::vector<std::string> args = {"--dict", testing::CoreDictionary().string(), "--stdout",
                                     "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(input.string());
    EXPECT_EQ(cli::RunAnnotate(args, io), 0) << err.str();
    return out.str();
}

// The first `bytes` of a novel (whole lines), with a word broken by a hyphen
// at the end of every seventh line, so that carried words meet the cache.
fs::path NovelPart(const std::string& name, std::size_t bytes) {
    const std::string novel = ReadFileBytes(SharedDir() / "corpus" / name);
    std::string head = novel.substr(0, bytes);
    head = head.substr(0, head.rfind('\n') + 1);
    std::string text;
    std::istringstream lines(head);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
        text += line + (++number % 7 == 0 ? " Пере-\n" : "\n");
    const fs::path path = ScratchDir("identity-" + name) / "part.txt";
    WriteFileBytes(path, text);
    return path;
}

bool HaveCorpus() { return fs::exists(SharedDir() / "corpus" / "war_and_peace.txt"); }

TEST(WordCacheIdentity, WholeNovelsGiveTheSameBytes) {
    if (!HaveCorpus()) GTEST_SKIP() << "no corpus in " << SharedDir();
    for (const char* name : {"war_and_peace.txt", "anna_karenina.txt"}) {
#ifdef NDEBUG
        const fs::path novel = SharedDir() / "corpus" / name;
#else
        // An unoptimised build (the sanitizer run) takes the first megabyte:
        // two whole novels without the cache would take a quarter of an hour.
        const fs::path novel = NovelPart(name, 1024 * 1024);
#endif
        const std::string plain = Annotate(novel, {"--jobs", "1", "--no-cache"});
        ASSERT_FALSE(plain.empty()) << name;
        EXPECT_TRUE(Annotate(novel, {"--jobs", "1"}) == plain) << name;
    }
}

TEST(WordCacheIdentity, EverySettingGivesTheSameBytes) {
    if (!HaveCorpus()) GTEST_SKIP() << "no corpus in " << SharedDir();
    const fs::path part = NovelPart("war_and_peace.txt", 400 * 1024);
    const std::vector<std::vector<std::string>> settings = {
        {"--jobs", "1"},
        {"--jobs", "1", "--style", "short"},
        {"--jobs", "1", "--style", "long", "--participle-lemma"},
        {"--jobs", "1", "--out", "win", "--crlf"},
        {"--jobs", "1", "--out", "dos", "--replace-unmappable", "--paragraphs",
         "--ignore-page-numbers"},
        // Threads share one cache; small chunks put many carried words at
        // chunk starts, which are redone on the reading thread.
        {"--jobs", "2", "--chunk-size", "4096"},
        {"--jobs", "3", "--chunk-size", "65536", "--style", "short"},
        // One chunk whose annotated text outgrows the memory a chunk starts with.
        {"--jobs", "2", "--chunk-size", "1048576"},
    };
    for (const auto& options : settings) {
        std::vector<std::string> uncached = options;
        uncached.push_back("--no-cache");
        std::string label;
        for (const auto& option : options) label += option + " ";
        const std::string plain = Annotate(part, uncached);
        ASSERT_FALSE(plain.empty()) << label;
        EXPECT_TRUE(Annotate(part, options) == plain) << label;
    }
}

TEST(WordCacheIdentity, ACacheThatKeepsForgettingGivesTheSameBytes) {
    if (!HaveCorpus()) GTEST_SKIP() << "no corpus in " << SharedDir();
    const fs::path part = NovelPart("anna_karenina.txt", 300 * 1024);
    auto run = [&](bool cache, std::size_t cacheBytes, unsigned jobs) {
        CorpusSettings settings;
        settings.inFormat = TextFormat::Utf8;
        settings.outFormat = TextFormat::Utf8;
        settings.dictionaryDirectory = testing::CoreDictionary();
        settings.cacheWords = cache;
        settings.cacheBytes = cacheBytes;
        settings.jobs = jobs;
        settings.chunkBytes = 8192;
        CorpusObserver observer;
        std::ostringstream out;
        const CorpusResult result = RunCorpus({{part, false}}, settings, observer, &out);
        EXPECT_EQ(result.status, CorpusStatus::Done);
        return out.str();
    };
    const std::string plain = run(false, 0, 1);
    ASSERT_FALSE(plain.empty());
    // 1 byte: every new word starts a new generation; 64 KB: a few hundred
    // words are remembered and the older ones are forgotten as the text goes on.
    for (std::size_t limit : {std::size_t{1}, std::size_t{64} << 10}) {
        EXPECT_TRUE(run(true, limit, 1) == plain) << limit << " bytes, one thread";
        EXPECT_TRUE(run(true, limit, 2) == plain) << limit << " bytes, two threads";
    }
}

// The cache on its own, against DescribeWord with the same dictionary.
class WordCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadDictionary(testing::CoreDictionary().string(), true), 0)
            << DictionaryError();
    }
    void TearDown() override { FreeDictionary(); }

    // The lower-cased code page 866 form the corpus run hands over.
    static std::string Analysed(const std::string& source) {
        std::string word = source;
        LowerRussian(word);
        LongAnsiToAsc(word);
        return word;
    }

    // The word with its first letter a capital (code page 1251).
    static std::string Capitalised(std::string source) {
        auto first = static_cast<unsigned char>(source[0]);
        if (first >= 0xE0) source[0] = static_cast<char>(first - 0x20);
        if (first == 0xB8) source[0] = static_cast<char>(0xA8);
        return source;
    }

    // What DescribeWord puts in its result text for one spelling, or "" when false.
    static std::string Direct(const std::string& source, int style) {
        std::string word = Analysed(source);
        ReadingsList readings;
        std::string text;
        return DescribeWord(word, source, readings, text, false, style) ? text : std::string();
    }
};

TEST_F(WordCache, EverySpellingGetsItsOwnLine) {
    // Spellings of one word share an entry: the line must still lead with
    // the word exactly as written (case, ё).
    const std::vector<std::vector<std::string>> groups = {
        {std::string(W("стола")), std::string(W("Стола")), std::string(W("СТОЛА"))},
        {std::string(W("её")), std::string(W("ее")), std::string(W("ЕЁ")), std::string(W("Её"))},
        {std::string(W("какой-нибудь")), std::string(W("Какой-нибудь"))},
    };
    for (int style : {0, 1, 2}) {
        DescribeCache cache(false, style);
        for (const auto& group : groups) {
            for (int round = 0; round < 2; ++round) {  // first analysed, then remembered
                for (const auto& source : group) {
                    const std::string expected = Direct(source, style);
                    ASSERT_FALSE(expected.empty()) << source;
                    std::string text = "stale";
                    EXPECT_TRUE(cache.Describe(Analysed(source), source, text));
                    EXPECT_EQ(text, expected) << "style " << style << ", round " << round;
                }
            }
        }
        // One analysis per distinct lower-cased word, every other answer from memory.
        EXPECT_EQ(cache.misses(), groups.size()) << "style " << style;
    }
}

TEST_F(WordCache, AWordWithoutReadingsLeavesTheLineAlone) {
    DescribeCache cache(false, 0);
    for (const std::string& source : {std::string(W("абырвалг")), std::string("1812")}) {
        ASSERT_TRUE(Direct(source, 0).empty()) << source;
        for (int round = 0; round < 2; ++round) {
            std::string text = "earlier line";
            EXPECT_FALSE(cache.Describe(Analysed(source), source, text)) << source;
            EXPECT_EQ(text, "earlier line") << source << ", round " << round;
        }
    }
    EXPECT_EQ(cache.hits(), 2u);
}

TEST_F(WordCache, MemoryStaysUnderItsLimit) {
    // Many distinct words (most without readings) through a small cache.
    const std::size_t limit = 16 << 10;
    DescribeCache cache(false, 0, limit);
    std::string text;
    std::size_t most = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string source = std::string(W("стол")) + std::to_string(i);
        cache.Describe(Analysed(source), source, text);
        most = std::max(most, cache.bytes());
    }
    EXPECT_LE(most, limit);
    EXPECT_GT(cache.bytes(), 0u);
    // A word remembered before the turnover is analysed again, the same way.
    const std::string table = std::string(W("стола"));
    std::string first, again;
    ASSERT_TRUE(cache.Describe(Analysed(table), table, first));
    for (int i = 0; i < 3000; ++i) {
        std::string source = std::string(W("дом")) + std::to_string(i);
        cache.Describe(Analysed(source), source, text);
    }
    ASSERT_TRUE(cache.Describe(Analysed(table), table, again));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again, Direct(table, 0));
}

TEST_F(WordCache, WordsMovedBackFromTheOlderGenerationKeepTheirLines) {
    // One byte: each shard keeps one word per generation, so a cycle of words
    // keeps moving words back from the older generation while it is dropped.
    DescribeCache cache(false, 0, 1);
    std::vector<std::string> words;
    for (std::string_view word : {W("стола"), W("окна"), W("ключом"), W("вдруг"), W("Ёлки"),
                                  W("делал"), W("писал"), W("несла"), W("красивого"),
                                  W("какой-нибудь"), W("абырвалг"), W("столами")})
        words.emplace_back(word);
    for (int round = 0; round < 3; ++round) {
        for (const std::string& source : words) {
            std::string text = "earlier line";
            const std::string expected = Direct(source, 0);
            EXPECT_EQ(cache.Describe(Analysed(source), source, text), !expected.empty()) << source;
            EXPECT_EQ(text, expected.empty() ? "earlier line" : expected)
                << source << ", round " << round;
        }
    }
}

TEST_F(WordCache, AThreadsOwnMemoryAnswersLikeTheSharedCache) {
    DescribeCache shared(false, 1);
    const std::size_t slots = 64;
    LocalDescribeCache local(shared, slots);
    // Many more words than the local memory has slots, so that words push
    // each other out; every one is asked twice, the second time in another
    // spelling.
    std::vector<std::string> words = {std::string(W("стола")), std::string(W("её")),
                                      std::string(W("какой-нибудь")),
                                      std::string(W("абырвалг")), "1812"};
    for (std::size_t i = 0; words.size() < 10 * slots; ++i)
        words.push_back(std::string(W("стол")) + std::to_string(i));
    for (int round = 0; round < 2; ++round) {
        for (const std::string& word : words) {
            std::string source = word;
            if (round == 1) source = Capitalised(source);
            const std::string expected = Direct(source, 1);
            std::string text = "earlier line";
            EXPECT_EQ(local.Describe(Analysed(source), source, text), !expected.empty()) << source;
            ASSERT_EQ(text, expected.empty() ? "earlier line" : expected)
                << source << ", round " << round;
        }
    }
    // Each distinct word was analysed once, by the shared cache.
    EXPECT_EQ(shared.misses(), words.size());

    // A word met again at once is answered without asking the shared cache.
    const std::string lower(W("стола")), capital(W("Стола"));
    std::string text;
    ASSERT_TRUE(local.Describe(Analysed(lower), lower, text));
    const std::size_t sharedBefore = shared.hits() + shared.misses();
    ASSERT_TRUE(local.Describe(Analysed(capital), capital, text));
    EXPECT_EQ(text, Direct(capital, 1));
    EXPECT_EQ(shared.hits() + shared.misses(), sharedBefore);
}

}  // namespace
}  // namespace lexova
