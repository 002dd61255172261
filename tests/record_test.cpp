/*
 * Tests the analysis record helpers: a new record starts with every field unset and freeing null
 * is allowed; a copy takes stem, ending, class and link but only as many feature bytes as the word
 * class uses; releasing a list clears its head and leaves CurrentEntry as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/record.h"
#include "dictionary/entry.h"

namespace lexova {
namespace {

TEST(NewAnalysisRecord, StartsWithEverythingUnset) {
    AnalysisRecord* record = NewAnalysisRecord();
    EXPECT_EQ(record->next, nullptr);
    EXPECT_EQ(record->entry, nullptr);
    EXPECT_EQ(record->wordClass, kUnsetFeature);
    for (std::uint8_t f : record->features) EXPECT_EQ(f, kUnsetFeature);
    FreeAnalysisRecord(record);
    // Freeing a null record must be accepted and do nothing.
    FreeAnalysisRecord(nullptr);
}

TEST(CopyAnalysisRecord, CopiesTheFeatureBytesTheClassUses) {
    const struct {
        std::uint8_t wordClass;
        // The number of leading feature bytes expected from the source; the destination keeps its
        // own values for the rest.
        std::size_t copied;
    } cases[] = {
        {Noun, 4},         {Verb, 6},         {Adjective, 5},     {Participle, 9},
        {Pronoun, 5},      {Infinitive, 6},   {Preposition, 0},   {Conjunction, 0},
        {Adverb, 0},       {Numeral, 5},      {Interjection, 0},  {Particle, 0},
        {Parenthetical, 0}, {Predicative, 0}, {Comparative, 0},   {AdjectivalNumeral, 5},
        {kUnsetFeature, 0},
    };
    AnalysisRecord other;
    for (const auto& c : cases) {
        AnalysisRecord source;
        source.next = &other;
        source.stem = "stem";
        source.ending = "end";
        source.wordClass = c.wordClass;
        // Source bytes are 1 to 9 and destination bytes 20 to 28, so byte i reads i+1 if copied
        // and 20+i if kept; for Noun with 4 copied: 1,2,3,4,24,25,26,27,28.
        source.features = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        EntrySnapshot snapshot;
        AnalysisRecord destination;
        // The entry is set beforehand to show that the copy leaves it as it was.
        destination.entry = &snapshot;
        destination.features = {20, 21, 22, 23, 24, 25, 26, 27, 28};

        CopyAnalysisRecord(source, destination);
        EXPECT_EQ(destination.next, &other);
        EXPECT_EQ(destination.stem, "stem");
        EXPECT_EQ(destination.ending, "end");
        EXPECT_EQ(destination.wordClass, c.wordClass);
        EXPECT_EQ(destination.entry, &snapshot) << "the snapshot is the caller's business";
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(destination.features[i], i < c.copied ? i + 1 : 20 + i)
                << "class " << int(c.wordClass) << " byte " << i;
        }
    }
}

TEST(CopyAnalysisRecord, CutsStemAndEnding) {
    AnalysisRecord source;
    source.stem = std::string(50, 's');
    source.ending = "endings";
    source.wordClass = Noun;
    AnalysisRecord destination;
    CopyAnalysisRecord(source, destination);
    // The stem is cut to 40 characters and the ending to 4: fifty 's' become forty, and "endings"
    // becomes "endi".
    EXPECT_EQ(destination.stem, std::string(40, 's'));
    EXPECT_EQ(destination.ending, "endi");
}

TEST(ReleaseAnalysisList, FreesEveryRecordAndEmptiesTheHead) {
    AnalysisRecord* head = nullptr;
    for (int i = 0; i < 3; ++i) {
        AnalysisRecord* record = NewAnalysisRecord();
        // The middle record has no snapshot, so the release must cope with a null entry.
        record->entry = i == 1 ? nullptr : new EntrySnapshot;  // one without a snapshot
        record->next = head;
        head = record;
    }
    // Set here so the test can show that the release does not clear the current entry's remark.
    CurrentEntry.remark = "remark";
    ReleaseAnalysisList(head);  // leaks or double frees show under the sanitizers
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(CurrentEntry.remark, "remark");

    ReleaseAnalysisList(head);  // an empty list
    EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace lexova
