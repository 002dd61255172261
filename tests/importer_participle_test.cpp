// Participle entries of the importer: the extra entries that give back the
// participles a verb's own entry cannot (past passives of imperfective
// verbs, stems the fitted index does not build), checked by compiling them
// and analysing the forms; and lexemes of the real source (skipped when it is
// not fetched).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analyse_word.h"
#include "dictionary/dictionary.h"
#include "importer/importer.h"
#include "importer/lexeme_show.h"
#include "importer/lexeme_split.h"
#include "importer/opencorpora_reader.h"
#include "importer/participles.h"
#include "importer/tag_mapping.h"
#include "synthesis/lemma.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_text.h"
#include "text/ascansi.h"
#include "text/text_codec.h"

namespace lexova::importer {
namespace {

namespace fs = std::filesystem;

using Reading = lexova::testing::LemmaReading;
using lexova::testing::AnalyseWithLemmas;

// Whether `word` (1251) has a reading with `lemma` (1251) standing for the
// source tag.
bool ReadsAs(const std::string& word, const std::string& lemma, std::string_view tag) {
    for (const Reading& r : AnalyseWithLemmas(word)) {
        if (LemmaMatches(r.lemma, lemma) && ReadingMatchesTag(r.record, tag)) return true;
    }
    return false;
}

// ---- Made-up lexemes: ImportParticiples alone.

struct MadeForm {
    const char* text;  // UTF-8
    const char* tag;
};

struct MadeLexeme {
    std::vector<std::string> texts;  // 1251
    std::vector<std::string> tags;
    std::vector<VerbFormView> views;
    std::vector<char> reproduced;

    // No form is given back yet.
    explicit MadeLexeme(const std::vector<MadeForm>& forms) {
        for (const MadeForm& f : forms) {
            texts.push_back(Cp(f.text));
            tags.push_back(f.tag);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            views.push_back({texts[i], tags[i]});
            reproduced.push_back(0);
        }
    }
};

std::string LexiconOf(const std::string& verbLines, const ParticipleImport& added) {
    std::string lexicon = verbLines + "\n";
    for (const ParticipleEntry& entry : added.entries) {
        lexicon += entry.entryLine + "\n";
        for (const std::string& line : entry.deltaLines) lexicon += line + "\n";
    }
    return lexicon;
}

// The past passive participles of an imperfective verb are refused on its
// own entry; the extra entry gives them back with the verb as their lemma,
// in every suffix family, full and short.
TEST(ParticipleEntries, PastPassivesOfImperfectiveVerbsReadBack) {
    struct Case {
        const char* name;
        const char* verbLine;  // the verb's own entry (UTF-8)
        const char* lemma;
        std::vector<MadeForm> forms;
    };
    const std::vector<Case> cases = {
        {"-нн- (баюкать)",
         "баюкать нсв 1a",
         "баюкать",
         {{"баюкать", "INFN,impf,tran"},
          {"баюканный", "PRTF,impf,tran,past,pssv masc,sing,nomn"},
          {"баюканный", "PRTF,impf,tran,past,pssv inan,masc,sing,accs"},
          {"баюканному", "PRTF,impf,tran,past,pssv masc,sing,datv"},
          {"баюканному", "PRTF,impf,tran,past,pssv neut,sing,datv"},
          {"баюкана", "PRTS,impf,past,pssv femn,sing"}}},
        {"-енн- (валить)",
         "валить нсв 4b",
         "валить",
         {{"валить", "INFN,impf,tran"},
          {"валенных", "PRTF,impf,tran,past,pssv plur,gent"},
          {"валенных", "PRTF,impf,tran,past,pssv plur,loct"},
          {"валенных", "PRTF,impf,tran,past,pssv anim,plur,accs"},
          {"валены", "PRTS,impf,past,pssv plur"}}},
        {"-т- with the past tense (мыть)",
         "мыть нсв 12a",
         "мыть",
         {{"мыть", "INFN,impf,tran"},
          {"мыл", "VERB,impf,tran masc,sing,past,indc"},
          {"мыла", "VERB,impf,tran femn,sing,past,indc"},
          {"мыло", "VERB,impf,tran neut,sing,past,indc"},
          {"мыли", "VERB,impf,tran plur,past,indc"},
          {"мытый", "PRTF,impf,tran,past,pssv masc,sing,nomn"},
          {"мытый", "PRTF,impf,tran,past,pssv inan,masc,sing,accs"},
          {"мытыми", "PRTF,impf,tran,past,pssv plur,ablt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MadeLexeme lexeme(c.forms);
        const ParticipleImport added =
            ImportParticiples(Cp(c.lemma), lexeme.views, lexeme.reproduced);
        ASSERT_FALSE(added.entries.empty());
        // Every participle counts as given back; the finite forms the entry
        // makes too (мыла) are left to the verb's own entries.
        for (std::size_t i = 0; i < lexeme.tags.size(); ++i) {
            const bool participle = lexeme.tags[i].rfind("PRT", 0) == 0;
            EXPECT_EQ(lexeme.reproduced[i] != 0, participle) << Utf(lexeme.texts[i]);
        }

        const fs::path dir =
            testing::CompileTestDictionaryText(LexiconOf(c.verbLine, added), "participle-entries");
        ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
        for (std::size_t i = 0; i < lexeme.texts.size(); ++i) {
            EXPECT_TRUE(ReadsAs(lexeme.texts[i], Cp(c.lemma), lexeme.tags[i]))
                << Utf(lexeme.texts[i]) << " " << lexeme.tags[i];
        }
        FreeDictionary();
    }
}

// The design that gives ввергнувший on the stem ввергну- also makes a past
// tense the verb does not have (ввергнула): the delta entry refuses it,
// while the verb's own past (ввергла) and the participle read back.
TEST(ParticipleEntries, FiniteFormsTheVerbLacksAreRefused) {
    const std::vector<MadeForm> forms = {
        {"ввергнуть", "INFN,perf,tran"},
        {"вверг", "VERB,perf,tran masc,sing,past,indc"},
        {"ввергла", "VERB,perf,tran femn,sing,past,indc"},
        {"ввергло", "VERB,perf,tran neut,sing,past,indc"},
        {"ввергли", "VERB,perf,tran plur,past,indc"},
        {"ввергнувший", "PRTF,perf,tran,past,actv masc,sing,nomn"},
        {"ввергнувший", "PRTF,perf,tran,past,actv inan,masc,sing,accs"}};
    MadeLexeme lexeme(forms);
    const ParticipleImport added =
        ImportParticiples(Cp("ввергнуть"), lexeme.views, lexeme.reproduced);
    ASSERT_EQ(added.entries.size(), 1u);
    EXPECT_EQ(added.forms, 2u);

    const std::string verb =
        "ввергнуть св 3a marks=^\n"
        "ввергнуть св 3a marks=z^ stem=ввергн\n"
        "ввергнуть св 3a marks=y^ stem=вверг";
    const fs::path dir =
        testing::CompileTestDictionaryText(LexiconOf(verb, added), "participle-refused");
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    for (std::size_t i = 0; i < lexeme.texts.size(); ++i) {
        EXPECT_TRUE(ReadsAs(lexeme.texts[i], Cp("ввергнуть"), lexeme.tags[i]))
            << Utf(lexeme.texts[i]) << " " << lexeme.tags[i];
    }
    for (const char* lacking : {"ввергнула", "ввергнуло", "ввергнули"}) {
        EXPECT_TRUE(AnalyseWithLemmas(Cp(lacking)).empty()) << lacking;
    }
    FreeDictionary();
}

TEST(ParticipleEntries, ReportKinds) {
    EXPECT_EQ(UnrepresentedParticipleKind("PRTS,impf,pres,pssv masc,sing"),
              "participle: short masculine present passive (the engine refuses it)");
    EXPECT_EQ(UnrepresentedParticipleKind("PRTS,impf,pres,pssv femn,sing"),
              "participle: present passive, no entry gives it");
    EXPECT_EQ(UnrepresentedParticipleKind("PRTF,perf,intr,past,actv masc,sing,nomn"),
              "participle: past active, no entry gives it");
}

// ---- Lexemes of the real source.

fs::path OpenCorporaDir() {
    if (const char* env = std::getenv("LEXOVA_OPENCORPORA_DIR"); env && *env) return env;
#ifdef LEXOVA_OPENCORPORA_DIR
    return LEXOVA_OPENCORPORA_DIR;
#else
    return "opencorpora";
#endif
}

class RealSource : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const fs::path dir = OpenCorporaDir();
        if (!fs::exists(dir / "dicts" / "words.dawg") && !fs::exists(dir / "words.dawg")) return;
        source_ = new OpenCorporaSource;
        if (!ReadOpenCorpora(dir.string(), *source_, loadError_)) return;
        SplitJoinedLexemes(*source_);
        context_ = new SourceContext(MakeSourceContext(*source_));
    }
    static void TearDownTestSuite() {
        delete source_;
        source_ = nullptr;
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        if (source_ == nullptr) GTEST_SKIP() << "the OpenCorpora source is not fetched";
        ASSERT_TRUE(loadError_.empty()) << loadError_;
    }

    // The lexemes whose lemma is `lemma` (UTF-8) and whose lemma form's part
    // of speech is `pos`.
    static std::vector<const Lexeme*> Lexemes(const char* lemma, std::string_view pos) {
        std::vector<const Lexeme*> found;
        const std::string key = LemmaMatchKey(Cp(lemma));
        for (const Lexeme& lexeme : source_->lexemes) {
            if (lexeme.forms.empty() || LemmaMatchKey(LemmaOf(*source_, lexeme)) != key) continue;
            if (FormTag(*source_, lexeme, 0).rfind(pos, 0) == 0) found.push_back(&lexeme);
        }
        return found;
    }

    static inline OpenCorporaSource* source_ = nullptr;
    static inline SourceContext* context_ = nullptr;
    static inline std::string loadError_;
};

// Every participle of these verbs reads back with the verb's lemma, except
// those the import reports; the participle entries lose no form that the
// verb's other entries give; and no form of the verb gets a participle
// reading with the verb's lemma that the source does not give it.
TEST_F(RealSource, ParticiplesOfVerbsReadBack) {
    const char* const verbs[] = {
        "баюкать",       // imperfective, -нн-
        "пикетировать",  // imperfective, -ованн-
        "валить",        // imperfective, -енн-
        "мыть",          // imperfective, -т- beside the past tense
        "учредить",      // perfective, -жд- that the fitted index does not build
        "жать",          // two verbs, present active жмущий on its own stem
        "войти",         // past active вошедший, its stem's past tense refused
        "бежать",        // present active бегущий, its stem's present tense refused
        "ехать",         // present active едущий on the stem of есть's едящий
        "есть",
        "приесться",  // приевшийся, also an adjective of its own
    };
    // Imported as the whole import does: lexeme by lexeme, then the marks of
    // the participle entries that share a stem (ехать and есть: ед-).
    std::vector<const Lexeme*> lexemes;
    std::vector<LexemeImport> results;
    std::vector<std::pair<const char*, std::string_view>> wanted;
    for (const char* verb : verbs) wanted.push_back({verb, "INFN"});
    wanted.push_back({"приевшийся", "ADJF"});
    wanted.push_back({"стлать", "INFN"});  // стелющийся of стлаться, on a verb without "ся"
    wanted.push_back({"стлаться", "INFN"});
    wanted.push_back({"стелющийся", "ADJF"});
    for (const auto& [lemma, pos] : wanted) {
        const auto found = Lexemes(lemma, pos);
        EXPECT_FALSE(found.empty()) << lemma;
        for (const Lexeme* lexeme : found) {
            lexemes.push_back(lexeme);
            results.push_back(ImportLexeme(*source_, *lexeme, context_));
        }
    }
    SeparateParticipleLemmas(results);
    std::string lexicon, withoutParticipleEntries;
    for (const LexemeImport& result : results) {
        for (const ImportLine& line : result.lines) {
            lexicon += line.text + "\n";
            if (line.participle == 0) withoutParticipleEntries += line.text + "\n";
        }
    }

    // Step 1: which forms the verbs' other entries give.
    std::vector<std::vector<char>> before;
    const fs::path plain =
        testing::CompileTestDictionaryText(withoutParticipleEntries, "participle-plain");
    ASSERT_EQ(LoadDictionary(plain.string(), true), 0) << DictionaryError();
    for (const Lexeme* lexeme : lexemes) {
        const std::string lemma = LemmaOf(*source_, *lexeme);
        std::vector<char>& found = before.emplace_back();
        for (std::size_t k = 0; k < lexeme->forms.size(); ++k) {
            found.push_back(ReadsAs(LemmaMatchKey(FormText(*source_, *lexeme, k)), lemma,
                                    FormTag(*source_, *lexeme, k)));
        }
    }
    FreeDictionary();

    // Step 2: the same with the participle entries.
    const fs::path dir = testing::CompileTestDictionaryText(lexicon, "participle-real");
    ASSERT_EQ(LoadDictionary(dir.string(), true), 0) << DictionaryError();
    for (std::size_t i = 0; i < lexemes.size(); ++i) {
        const Lexeme* lexeme = lexemes[i];
        const std::string lemma = LemmaOf(*source_, *lexeme);
        std::size_t participlesLeft = 0;
        for (const auto& [kind, count] : results[i].unrepresented) {
            if (kind.rfind("participle", 0) == 0) participlesLeft += count;
        }
        std::size_t misses = 0;
        std::ostringstream missed, lost, wrong;
        for (std::size_t k = 0; k < lexeme->forms.size(); ++k) {
            const std::string form = LemmaMatchKey(FormText(*source_, *lexeme, k));
            const std::string_view tag = FormTag(*source_, *lexeme, k);
            const bool participle = tag.rfind("PRTF", 0) == 0 || tag.rfind("PRTS", 0) == 0;
            const bool found = ReadsAs(form, lemma, tag);
            if (participle && !found) {
                ++misses;
                missed << " " << Utf(form) << " (" << tag << ")";
            }
            if (before[i][k] && !found) lost << " " << Utf(form) << " (" << tag << ")";
            for (const Reading& r : AnalyseWithLemmas(form)) {
                if (!LemmaMatches(r.lemma, lemma) || r.record.wordClass != Participle) continue;
                // A participle in -ее is also read in the comparative form (the
                // ending row of "ее"), whatever entry gives it: not judged here.
                if (r.record.features[3] == features::kComparativeForm) continue;
                bool sourceHasIt = false;
                for (std::size_t j = 0; j < lexeme->forms.size() && !sourceHasIt; ++j) {
                    sourceHasIt = LemmaMatchKey(FormText(*source_, *lexeme, j)) == form &&
                                  ReadingMatchesTag(r.record, FormTag(*source_, *lexeme, j));
                }
                if (!sourceHasIt) wrong << " " << Utf(form);
            }
        }
        EXPECT_LE(misses, participlesLeft) << Utf(lemma) << ": not read back:" << missed.str();
        EXPECT_TRUE(lost.str().empty()) << Utf(lemma) << ": lost:" << lost.str();
        EXPECT_TRUE(wrong.str().empty())
            << Utf(lemma) << ": participle readings the source lacks:" << wrong.str();
    }
    FreeDictionary();
}

}  // namespace
}  // namespace lexova::importer
