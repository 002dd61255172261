// Stem lookup (homonym entries one at a time) and the confirmation of
// prepared candidates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/confirm.h"
#include "core/engine_state.h"
#include "core/record.h"
#include "dictionary/dictionary.h"
#include "dictionary/entry.h"
#include "dictionary/stem_lookup.h"
#include "tests/support/test_dictionary.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

// Builds an owning std::string from a view, for comparing with and assigning to string fields.
std::string S(std::string_view text) { return std::string(text); }

// Number of stem lookups since SetUp last reset it. Only CountingLookup raises it.
int lookupCount = 0;

// Installed as StemLookup so the tests can count how often NextStemEntry goes to the dictionary,
// while still answering as StemDictionaryLookup does.
bool CountingLookup(std::string_view stem) {
    ++lookupCount;
    return StemDictionaryLookup(stem);
}

class NextStemEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Compiled once for the whole suite. As the tests below show, all three entries are
        // reached from the stem "кос": the first carries a stress pair, a mark, a remark and a
        // prefix set row, and the other two carry none of these.
        dir_ = testing::CompileTestDictionaryText(
                   "коса  ж  1d/b  marks=^ remark=(+к+) row=3\n"
                   "коса  ж  1b\n"
                   "косой п  1b\n",
                   "next_stem_entry")
                   .string();
    }
    void SetUp() override {
        // Each test loads the dictionary afresh and TearDown frees it, so no test sees state left
        // behind by another.
        ASSERT_EQ(LoadDictionary(dir_, true), 0) << DictionaryError();
        // StemLookup is global, so the real function is saved here and put back in TearDown.
        saved_ = StemLookup;
        StemLookup = CountingLookup;
        lookupCount = 0;
        // The pending entries are global too. Clearing them makes the first Next in each test do a
        // real lookup.
        CurrentEntry.pendingEntries.clear();
    }
    void TearDown() override {
        StemLookup = saved_;
        CurrentEntry.pendingEntries.clear();
        FreeDictionary();
    }

    // One call as segmentation makes it.
    void Next(std::string_view stem) {
        // Resetting paradigmClass before each call means any class seen afterwards was set by this
        // call.
        CurrentEntry.paradigmClass = -1;
        NextStemEntry(stem);
    }

    static inline std::string dir_;
    StemLookupFunction saved_ = nullptr;
};

TEST_F(NextStemEntryTest, HomonymsAreDecodedWithoutFurtherLookups) {
    Next(W("кос"));
    // One lookup finds all entries for the stem, decodes the first and leaves the others pending.
    EXPECT_EQ(lookupCount, 1);
    EXPECT_EQ(CurrentEntry.mark, S(W("ж")));
    EXPECT_EQ(CurrentEntry.stressScheme, "d");
    EXPECT_EQ(CurrentEntry.paradigmClass, 12);
    EXPECT_EQ(CurrentEntry.marks[0], "^");
    EXPECT_EQ(CurrentEntry.prefixSetRow, 3);
    EXPECT_EQ(CurrentEntry.stressScheme2, "b");
    EXPECT_FALSE(CurrentEntry.pendingEntries.empty());

    // The second entry: nothing of the first one stays.
    Next(W("кос"));
    // Still one lookup: this entry came from the pending list, not from the dictionary.
    EXPECT_EQ(lookupCount, 1);
    EXPECT_EQ(CurrentEntry.mark, S(W("ж")));
    EXPECT_EQ(CurrentEntry.stressScheme, "b");
    EXPECT_EQ(CurrentEntry.marks[0], "");
    EXPECT_EQ(CurrentEntry.remark, "");
    // Fields this entry does not set go back to empty or zero. The second stress scheme and its
    // code become "a", not the first entry's "b".
    EXPECT_EQ(CurrentEntry.prefixSetRow, 0);
    EXPECT_EQ(CurrentEntry.stressScheme2, "a");
    EXPECT_EQ(CurrentEntry.stressScheme2Code, "a");
    EXPECT_FALSE(CurrentEntry.pendingEntries.empty());

    Next(W("кос"));
    EXPECT_EQ(lookupCount, 1);
    EXPECT_EQ(CurrentEntry.mark, S(W("п")));
    EXPECT_EQ(CurrentEntry.paradigmClass, 36);
    // The last entry empties the pending list.
    EXPECT_TRUE(CurrentEntry.pendingEntries.empty());

    // Nothing pending: the stem is looked up again.
    Next(W("кос"));
    // With nothing pending, a second lookup happens and decoding starts again from the first
    // entry.
    EXPECT_EQ(lookupCount, 2);
    EXPECT_EQ(CurrentEntry.stressScheme, "d");
}

TEST_F(NextStemEntryTest, UnknownStemDecodesNothing) {
    Next(W("кос"));  // leaves a decoded entry behind
    CurrentEntry.pendingEntries.clear();
    Next(W("кот"));
    EXPECT_EQ(lookupCount, 2);
    // An unknown stem resets what the earlier call decoded: typeNumber and paradigmClass become -1
    // and the mark empty.
    EXPECT_EQ(CurrentEntry.typeNumber, -1);
    EXPECT_EQ(CurrentEntry.paradigmClass, -1);
    EXPECT_EQ(CurrentEntry.mark, "");
    EXPECT_TRUE(CurrentEntry.pendingEntries.empty());
}

// Confirmation of whole-word candidates: no synthesis, every occupied slot.
class Confirmation : public ::testing::Test {
protected:
    void SetUp() override {
        // Every slot starts empty and the confirmed list is reached through head_, so
        // ConfirmCandidates appends to this fixture's list.
        Segmentation.candidates.fill(nullptr);
        Segmentation.candidateCount = 0;
        Segmentation.wholeWordReading = true;
        Segmentation.currentEnding.clear();
        Segmentation.currentPrefix = S(W("не"));
        Segmentation.currentPrefix2.clear();
        Segmentation.listHead = &head_;
        Segmentation.listTail = nullptr;
        Flags.reflexiveMode = 0;
        // The entry's texts are set longer than the snapshot keeps them, so the snapshot test can
        // see each cut: 9 mark letters become 7, 30 remark letters become 25 and the stress scheme
        // "ab" becomes "a".
        CurrentEntry.mark = "abcdefghi";
        CurrentEntry.typeNumber = 0;
        CurrentEntry.stressScheme = "ab";
        CurrentEntry.remark = std::string(30, 'r');
        CurrentEntry.marks = {"@", "", "", "", "", ""};
        CurrentEntry.indexByte = 4;
        CurrentEntry.indexByte2 = 9;
        CurrentEntry.stressSchemeCode = "a";
        CurrentEntry.stressScheme2 = "c";
        CurrentEntry.stressScheme2Code = "k";
        CurrentEntry.shortScheme = "b";
        CurrentEntry.suffix.clear();
        CurrentEntry.baseText = S(W("основа"));
        CurrentEntry.codeList = "mi";
    }
    void TearDown() override {
        // Resets the globals SetUp changed, frees any record still in a slot and releases the
        // confirmed list.
        Segmentation.wholeWordReading = false;
        Flags.reflexiveMode = 0;
        for (auto*& slot : Segmentation.candidates) {
            FreeAnalysisRecord(slot);
            slot = nullptr;
        }
        ReleaseAnalysisList(head_);
    }

    // Puts a new record of the given class into a slot. The slot owns it until ConfirmCandidates
    // moves it into the list or TearDown frees it.
    AnalysisRecord* Candidate(int slot, std::uint8_t wordClass) {
        auto* record = NewAnalysisRecord();
        record->wordClass = wordClass;
        Segmentation.candidates[slot] = record;
        return record;
    }

    AnalysisRecord* head_ = nullptr;
};

TEST_F(Confirmation, WholeWordCandidatesAreAppendedInSlotOrder) {
    auto* first = Candidate(1, Verb);
    auto* third = Candidate(3, Participle);
    auto* fourth = Candidate(4, Infinitive);
    // Slots are counted from 1, and the count is the highest slot to scan. So slots 1 to 4 are
    // visited and the empty slot 2 is skipped.
    Segmentation.candidateCount = 4;  // slot 2 left empty
    Segmentation.candidateStem = S(W("слово"));
    Segmentation.currentEnding = S(W("ами"));
    // Reflexive mode 2 makes confirmation set the reflexive byte to 1. The byte sits at feature 3
    // for verbs and infinitives and at feature 8 for participles, as checked below.
    Flags.reflexiveMode = 2;

    EXPECT_TRUE(ConfirmCandidates(W("слово")));

    ASSERT_EQ(head_, first);
    ASSERT_EQ(first->next, third);
    ASSERT_EQ(third->next, fourth);
    EXPECT_EQ(fourth->next, nullptr);
    EXPECT_EQ(Segmentation.listTail, fourth);
    // Confirmed records belong to the list now, so slots 1 to 6 are all cleared.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Segmentation.candidates[i], nullptr) << "slot " << i;
    EXPECT_EQ(Segmentation.candidateStem, S(W("слово")));

    // Stem and ending of the split; the reflexive byte by class.
    EXPECT_EQ(first->stem, S(W("слово")));
    EXPECT_EQ(first->ending, S(W("ами")));
    EXPECT_EQ(first->features[3], 1);
    EXPECT_EQ(third->features[8], 1);
    EXPECT_EQ(fourth->features[3], 1);

    // Texts of the entry are used up.
    EXPECT_EQ(CurrentEntry.baseText, "");
    EXPECT_EQ(CurrentEntry.codeList, "");
}

TEST_F(Confirmation, SnapshotCopiesTheEntryWithinItsCapacities) {
    Candidate(1, Adverb);
    Segmentation.candidateCount = 1;
    // Stem, ending and second prefix are each over their capacities: 45, 5 and 7 letters.
    Segmentation.candidateStem = std::string(45, 's');
    Segmentation.currentEnding = "abcde";
    Segmentation.currentPrefix2 = "1234567";

    ASSERT_TRUE(ConfirmCandidates(W("слово")));
    ASSERT_NE(head_, nullptr);
    const AnalysisRecord& reading = *head_;
    // The stem keeps 40 letters, the ending 4 and the second prefix 6, as checked below.
    EXPECT_EQ(reading.stem, std::string(40, 's'));
    EXPECT_EQ(reading.ending, "abcd");
    ASSERT_NE(reading.entry, nullptr);
    const EntrySnapshot& snapshot = *reading.entry;
    EXPECT_EQ(snapshot.mark, "abcdefg");
    EXPECT_EQ(snapshot.typeNumber, 0);
    EXPECT_EQ(snapshot.stressScheme, "a");
    EXPECT_EQ(snapshot.remark, std::string(25, 'r'));
    EXPECT_EQ(snapshot.marks[0], "@");
    EXPECT_EQ(snapshot.prefix, S(W("не")));
    EXPECT_EQ(snapshot.prefix2, "123456");
    EXPECT_EQ(snapshot.indexByte, 4);
    EXPECT_EQ(snapshot.indexByte2, 9);
    EXPECT_EQ(snapshot.stressSchemeCode, "a");
    EXPECT_EQ(snapshot.stressScheme2, "c");
    EXPECT_EQ(snapshot.stressScheme2Code, "k");
    EXPECT_EQ(snapshot.shortScheme, "b");
    EXPECT_EQ(snapshot.suffix, "");
    EXPECT_EQ(reading.features[3], kUnsetFeature);  // adverbs carry no reflexive byte
}

TEST_F(Confirmation, AppendsBehindAnExistingListAndWithoutReflexive) {
    // The first confirmation starts the list, so head_ is no longer null afterwards.
    Candidate(1, Verb);
    Segmentation.candidateCount = 1;
    ASSERT_TRUE(ConfirmCandidates(W("слово")));
    AnalysisRecord* first = head_;

    auto* second = Candidate(1, Verb);
    Segmentation.candidateCount = 1;
    ASSERT_TRUE(ConfirmCandidates(W("слово")));
    EXPECT_EQ(head_, first);
    // The second record goes behind the first, with head_ unchanged.
    EXPECT_EQ(first->next, second);
    // Reflexive mode is 0 here, so a verb's reflexive byte is 0 instead of 1.
    EXPECT_EQ(second->features[3], 0);

    // No candidates: nothing confirmed.
    Segmentation.candidateCount = 0;
    // With a count of 0 no slot is scanned, and the call reports that nothing was confirmed.
    EXPECT_FALSE(ConfirmCandidates(W("слово")));
}

}  // namespace
}  // namespace lexova
