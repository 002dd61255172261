/*
 * Checks two pieces of engine state. HasMarkIn searches the six mark slots only up to a "(" slot,
 * so a mark behind it is not found. NoteCreated copies a record's class and first feature into
 * Segmentation.lastCreated, where they stay after the record is deleted.
 */
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "text/cp1251_literal.h"

namespace lexova {
namespace {

TEST(HasMark, StopsAtOpeningBracket) {
    std::array<std::string, 6> marks = {"*", "(", std::string(W("Ы")), "", "", ""};
    EXPECT_TRUE(HasMarkIn(marks, "*"));
    EXPECT_FALSE(HasMarkIn(marks, W("Ы")));
    EXPECT_FALSE(HasMarkIn(std::array<std::string, 6>{}, "*"));
}

TEST(LastCreated, KeepsClassAfterTheRecordIsFreed) {
    AnalysisRecord* record = new AnalysisRecord;
    record->wordClass = Adjective;
    record->features[0] = 2;
    NoteCreated(*record);
    delete record;
    EXPECT_TRUE(Segmentation.lastCreated.any);
    EXPECT_EQ(Segmentation.lastCreated.wordClass, Adjective);
    EXPECT_EQ(Segmentation.lastCreated.feature0, 2);
}

}  // namespace
}  // namespace lexova
