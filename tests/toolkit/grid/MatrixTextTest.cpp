// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/grid/MatrixText.h"

namespace {

using Rows = MatrixText::Rows;

struct SplitCase {
    const char* name;
    std::string text;
    Rows rows;
};

const SplitCase kSplitCases[] = {
    {"SpreadsheetTextWithCrLf", "1\t2\t3\r\n4\t5\t6\r\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"QuotedFieldHoldsTabLineBreakAndQuote",
     "\"a\tb\"\t\"two\r\nlines\"\t\"say \"\"hi\"\"\"\n",
     {{"a\tb", "two\r\nlines", "say \"hi\""}}},
    {"LfAndLoneCrEndLines", "1\t2\n3\t4\r5\t6", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"CsvWithCommas", "1,2,3\n4,5,6\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"CsvWithSemicolons", "1;2\n3;4", {{"1", "2"}, {"3", "4"}}},
    {"CsvQuotedComma", "\"1,5\",2\n", {{"1,5", "2"}}},
    {"SpaceSeparatedPrintedMatrix",
     "  1   2  3\n 40 5   6  \n",
     {{"1", "2", "3"}, {"40", "5", "6"}}},
    {"SpacesAroundFieldsDropped", " 1 \t  2\t3  \n", {{"1", "2", "3"}}},
    {"RaggedRowsKeepTheirLengths", "1\t2\t3\n4\n5\t6\n", {{"1", "2", "3"}, {"4"}, {"5", "6"}}},
    {"EmptyFieldsEmptyTheirCells", "1\t\t3\n\t\t\n", {{"1", "", "3"}, {"", "", ""}}},
    {"EmptyCsvFields", "1,,3\n", {{"1", "", "3"}}},
    {"TrailingLineBreakAddsNoRow", "7\n", {{"7"}}},
    {"TwoTrailingLineBreaksAddOneEmptyRow", "7\n\n", {{"7"}, {""}}},
    {"LoneValue", "42", {{"42"}}},
    {"LoneValueWithSpaces", "  -0x1F  ", {{"-0x1F"}}},
    {"EmptyTextHasNoRows", "", {}},
    {"LoneLineBreakEmptiesOneCell", "\r\n", {{""}}},
    {"TextKeptAsItStandsNotConverted", "abc\t1e3\t007\n", {{"abc", "1e3", "007"}}},
    {"UnclosedQuoteIsPlainText", "\"abc\t1\n2\t3", {{"\"abc", "1"}, {"2", "3"}}},
    {"QuoteInsideFieldIsPlainText", "5\"\t6\n", {{"5\"", "6"}}},
    {"TextAfterClosingQuoteKept", "\"ab\"c\t1\n", {{"abc", "1"}}},
    {"NoQuotingInSpaceSeparatedText", "\"a b\"", {{"\"a", "b\""}}},
    {"TabDecidesOverCommas", "1,5\t2,5\n", {{"1,5", "2,5"}}},
};

void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << split.name;
}

class MatrixTextSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(MatrixTextSplit, GivesRowsAndFields) {
    EXPECT_EQ(MatrixText::Split(GetParam().text), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, MatrixTextSplit, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string format(const std::vector<std::vector<std::string>>& cells) {
    const int height = int(cells.size());
    const int width = height == 0 ? 0 : int(cells.front().size());
    std::string out;
    const bool done = MatrixText::Format(
        10, 20, width, height,
        [&](int col, int row) -> const std::string& {
            return cells[std::size_t(row - 20)][std::size_t(col - 10)];
        },
        1 << 20, out);
    EXPECT_TRUE(done);
    return out;
}

TEST(MatrixTextFormat, TabsBetweenFieldsAndLfAtEachRowEnd) {
    EXPECT_EQ(format({{"1", "", "3"}, {"4", "5", ""}}), "1\t\t3\n4\t5\t\n");
    EXPECT_EQ(format({{"7"}}), "7\n");
}

TEST(MatrixTextFormat, QuotesFieldsThatWouldNotReadBack) {
    EXPECT_EQ(format({{"a\tb", "x\ny", "say \"hi\"", " pad", "cr\r"}}),
              "\"a\tb\"\t\"x\ny\"\t\"say \"\"hi\"\"\"\t\" pad\"\t\"cr\r\"\n");
}

TEST(MatrixTextFormat, EveryBlockReadsBackAsItWas) {
    const std::vector<std::vector<std::string>> cells = {{"1", "", "\"", "a\tb", "  x  "},
                                                         {"", "", "", "", ""},
                                                         {"line\r\nbreak", ",", ";", "-5", "\"\""}};
    Rows expected(cells.begin(), cells.end());
    EXPECT_EQ(MatrixText::Split(format(cells)), expected);
}

TEST(MatrixTextFormat, RefusesPastTheBoundAndLeavesOutAlone) {
    const std::string cell(100, 'x');
    std::string out = "before";
    EXPECT_FALSE(MatrixText::Format(
        0, 0, 10, 10, [&](int, int) -> const std::string& { return cell; }, 999, out));
    EXPECT_EQ(out, "before");
}

} // namespace
