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
    {"QuotedLineEndedByALineBreakIsNoSpaceSeparatedText", "\"a b\"\n\"c d\"\n", {{"a b"}, {"c d"}}},
    {"TabDecidesOverCommas", "1,5\t2,5\n", {{"1,5", "2,5"}}},

    // One separator for the whole text: the first of tab, semicolon, comma and
    // white space that splits every line alike, else the one that splits most.
    {"SemicolonTextKeepsDecimalCommas",
     "1,5;2;3\n4;5,5;6\n",
     {{"1,5", "2", "3"}, {"4", "5,5", "6"}}},
    {"CommaBeforeSpacesInCsvWithSpaces", "1, 2, 3\n4, 5, 6\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"TabBeforeCommasWhenBothSplitEveryLine", "1,2\t3\n4,5\t6\n", {{"1,2", "3"}, {"4,5", "6"}}},
    {"TabsOnSomeLinesOnlyGiveWayToSpacesOnAll",
     "1 2\t3\n4 5 6\n",
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"RaggedCsv", "1,2,3\n4\n5,6\n", {{"1", "2", "3"}, {"4"}, {"5", "6"}}},
    {"CsvWithCrLf", "1;2\r\n3;4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"TrailingCommaIsAnEmptyLastField", "1,2,\n3,4,\n", {{"1", "2", ""}, {"3", "4", ""}}},
    {"TrailingTabIsAnEmptyLastField", "1\t2\t\n3\t4\t\n", {{"1", "2", ""}, {"3", "4", ""}}},
    {"QuotedCsvFieldHoldsALineBreak", "\"a\nb\",2\n3,4\n", {{"a\nb", "2"}, {"3", "4"}}},
    {"EmptyLineInsideSpaceSeparatedText", "1 2\n\n3 4\n", {{"1", "2"}, {""}, {"3", "4"}}},
    {"NoBreakSpacesSeparateNumbers",
     "1\u00A02\u00A03\n4\u00A0\u00A05\u00A06\n",
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"NarrowAndThinSpacesSeparateNumbers", "1\u202F2\u20093\n", {{"1", "2", "3"}}},
    {"NoBreakSpacesAroundFieldsDropped", "\u00A01\t2\u202F\n", {{"1", "2"}}},
    {"TypographicMinusReadsAsMinus", "\u22121 2\n3 \u22124\n", {{"-1", "2"}, {"3", "-4"}}},
    {"DollarFieldsStayAsTyped", "$10 $20\n$30 $40\n", {{"$10", "$20"}, {"$30", "$40"}}},

    // A field that looks like a grouped number stays one, for Racunaj to name.
    {"GroupedThousandsColumnStaysWhole", "1,234\n5,678\n", {{"1,234"}, {"5,678"}}},
    {"CurrencyWithGroupsAndCentsStaysWhole", "$1,234.50\n", {{"$1,234.50"}}},
    {"PointGroupsStayWhole", "1.234.567\n", {{"1.234.567"}}},
    {"SpaceGroupsStayWhole", "12 345\n6 789\n", {{"12 345"}, {"6 789"}}},
    {"NoBreakSpaceGroupsStayWhole",
     "12\u00A0345\n\u22121\u202F234\u202F567\n",
     {{"12\u00A0345"}, {"-1\u202F234\u202F567"}}},
    {"GroupedNumbersAmongCsvFields", "1,234,5\n-7,000,1\n", {{"1,234", "5"}, {"-7,000", "1"}}},
    {"GroupedNumbersAmongSpacedFields", "12 345  6\n", {{"12 345", "6"}}},
    {"FourDigitsAfterACommaAreNoGroup", "1,2345\n", {{"1", "2345"}}},
    {"ThreeDigitNumbersAfterOneSpaceReadAsGroups", "100 200 300\n", {{"100 200 300"}}},
    {"TwoSpacesKeepThreeDigitNumbersApart", "100  200  300\n", {{"100", "200", "300"}}},

    // Matrices as people write them: brackets and labels are no cells.
    {"NumpyPrint",
     "[[ 1  2  3]\n [ 4  5  6]\n [ 7  8 10]]\n",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"NumpyRepr",
     "array([[ 1,  2,  3],\n       [ 4,  5,  6],\n       [ 7,  8, 10]])",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"NumpyReprWithType",
     "array([[-1, 2],\n       [3, 4]], dtype=int32)",
     {{"-1", "2"}, {"3", "4"}}},
    {"NumpyPrintOfOneRow", "[1 2 3]", {{"1", "2", "3"}}},
    {"PythonList",
     "[[1, 2, 3], [4, 5, 6], [7, 8, 10]]",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"PythonAssignment", "a = [[1, 2], [3, 4]]\n", {{"1", "2"}, {"3", "4"}}},
    {"JsonOnManyLines",
     "[\r\n  [\r\n    1,\r\n    2\r\n  ],\r\n  [\r\n    3,\r\n    4\r\n  ]\r\n]\r\n",
     {{"1", "2"}, {"3", "4"}}},
    {"RaggedList", "[[1, 2, 3], [4]]", {{"1", "2", "3"}, {"4"}}},
    {"MatlabBrackets",
     "[1 2 3; 4 5 6; 7 8 10]",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"MatlabStatementWithCommas", "A = [1, -2; 3, 4];\n", {{"1", "-2"}, {"3", "4"}}},
    {"MatlabRowsOnLines", "[1 2\n 3 4\n]", {{"1", "2"}, {"3", "4"}}},
    {"OctaveDisplay",
     "A =\n\n   1   2   3\n   4   5   6\n   7   8  10\n\n",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"OctaveDisplayOfAScalar", "a = 5\n", {{"5"}}},
    {"OctaveDisplayInColumnBlocks",
     "A =\n\n Columns 1 and 2:\n\n   1   2\n   4   5\n\n Column 3:\n\n   3\n   6\n\n",
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"MatlabDisplayWithItsSizeLine",
     "B =\n\n  2\u00D72 int32 matrix\n\n   1   2\n   3   4\n",
     {{"1", "2"}, {"3", "4"}}},
    {"LatexPmatrix",
     "\\begin{pmatrix}\n1 & 2 & 3 \\\\\n4 & 5 & 6 \\\\\n7 & 8 & 10\n\\end{pmatrix}",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"LatexBodyAlone",
     "1 & 2 & 3 \\\\ 4 & 5 & 6 \\\\ 7 & 8 & 10 \\\\",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"LatexArrayInDelimitersAndMath",
     "$\\left(\\begin{array}{cc} \u22121 & 2 \\\\[2pt] \\hline 3 & 4 \\end{array}\\right)$",
     {{"-1", "2"}, {"3", "4"}}},
    {"WolframList",
     "{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"MarkdownTable",
     "| a | b | c |\n|---|:-:|--:|\n| 1 | 2 | 3 |\n| 4 | 5 | 6 |\n",
     {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"MarkdownTableWithoutOuterPipes", "a | b\n--|--\n1 | 2\n3 | 4 |\n", {{"1", "2"}, {"3", "4"}}},
    {"OrgTableWithoutHeader",
     "|---+---|\n| 1 | 2 |\n| 3 | 4 |\n|---+---|\n",
     {{"1", "2"}, {"3", "4"}}},
    {"OrgTableWithHeader", "| x | y |\n|---+---|\n| 1 | 2 |\n", {{"1", "2"}}},
    {"RPrint",
     "     [,1] [,2] [,3]\n[1,]    1    2    3\n[2,]    4    5    6\n[3,]    7    8   10\n",
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}}},
    {"RPrintInColumnBlocks",
     "     [,1] [,2]\n[1,]    1    2\n[2,]    4    5\n     [,3]\n[1,]    3\n[2,]   -6\n",
     {{"1", "2", "3"}, {"4", "5", "-6"}}},

    // A text in none of those forms is plain text.
    {"UnclosedBracketIsPlainText", "[1 2\n3 4\n", {{"[1", "2"}, {"3", "4"}}},
    {"WordsAroundAnAmpersandArePlainText", "AT&T 5\n", {{"AT&T", "5"}}},
    {"RLabelsOutOfOrderArePlainText", "     [,1]\n[2,] 1\n", {{"[", "1]"}, {"[2", "] 1"}}},
    {"ThreeLevelsOfBracketsArePlainText", "[[[1]]]", {{"[[[1]]]"}}},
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

// Every path over a text sees the same fields: the paste sizes the block by
// RowLengths and fills it with ForEachField.
TEST_P(MatrixTextSplit, RowLengthsAndEachFieldAgreeWithSplit) {
    const Rows rows = MatrixText::Split(GetParam().text);
    std::vector<int> lengths;
    for (const auto& row : rows) {
        lengths.push_back(int(row.size()));
    }
    EXPECT_EQ(MatrixText::RowLengths(GetParam().text), lengths);
    Rows visited;
    MatrixText::ForEachField(GetParam().text, [&](int row, int col, std::string&& field) {
        if (std::size_t(row) == visited.size()) {
            visited.emplace_back();
        }
        ASSERT_EQ(std::size_t(row) + 1, visited.size());
        ASSERT_EQ(std::size_t(col), visited.back().size());
        visited.back().push_back(std::move(field));
    });
    EXPECT_EQ(visited, rows);
}

TEST(MatrixTextFormat, TabsBetweenFieldsAndLfAtEachRowEnd) {
    EXPECT_EQ(format({{"1", "", "3"}, {"4", "5", ""}}), "1\t\t3\n4\t5\t\n");
    EXPECT_EQ(format({{"7"}}), "7\n");
}

TEST(MatrixTextFormat, QuotesFieldsThatWouldNotReadBack) {
    EXPECT_EQ(format({{"a\tb", "x\ny", "say \"hi\"", " pad", "cr\r"}}),
              "\"a\tb\"\t\"x\ny\"\t\"say \"\"hi\"\"\"\t\" pad\"\t\"cr\r\"\n");
}

TEST(MatrixTextFormat, QuotesFieldsASeparatorOrNotationWouldChange) {
    EXPECT_EQ(format({{"1,234", "a;b", "\u22121", "[1", "x = 1", "1 & 2", "\u00A05"}}),
              "\"1,234\"\t\"a;b\"\t\"\u22121\"\t\"[1\"\t\"x = 1\"\t\"1 & 2\"\t\"\u00A05\"\n");
    EXPECT_EQ(format({{"-5", "12 345", "abc", "$FF"}}), "-5\t\"12 345\"\tabc\t$FF\n");
}

// What a copy writes, and what the paste of an HTML table is handed in the
// same form, comes back cell for cell, one column wide too.
class MatrixTextReadBack : public testing::TestWithParam<std::vector<std::vector<std::string>>> {};

TEST_P(MatrixTextReadBack, EveryBlockReadsBackAsItWas) {
    const auto& cells = GetParam();
    Rows expected(cells.begin(), cells.end());
    EXPECT_EQ(MatrixText::Split(format(cells)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, MatrixTextReadBack,
    testing::Values(
        std::vector<std::vector<std::string>>{{"1", "", "\"", "a\tb", "  x  "},
                                              {"", "", "", "", ""},
                                              {"line\r\nbreak", ",", ";", "-5", "\"\""}},
        std::vector<std::vector<std::string>>{{"[1", "2]"}, {"[3", "4]"}},
        std::vector<std::vector<std::string>>{{"| 1 | 2 |", "|---|"}, {"1 & 2 \\\\", "A ="}},
        std::vector<std::vector<std::string>>{
            {"1,234"}, {"\u22121"}, {"12 345"}, {"12\u00A0345"}, {"1,5;2"}, {""}, {"$10"}},
        std::vector<std::vector<std::string>>{{"A ="}, {""}, {"1"}},
        std::vector<std::vector<std::string>>{{"[[1,2]]"}},
        std::vector<std::vector<std::string>>{{"1&2"}, {"3&4"}},
        std::vector<std::vector<std::string>>{{"[,1]"}, {"[1,]"}, {"5"}},
        std::vector<std::vector<std::string>>{{"a b"}, {"c"}},
        std::vector<std::vector<std::string>>{{"a b"}, {"c d"}},
        std::vector<std::vector<std::string>>{{"1\t2 3"}},
        std::vector<std::vector<std::string>>{{"| a |"}, {"|---|"}, {"| 1 |"}}));

TEST(MatrixTextFormat, RefusesPastTheBoundAndLeavesOutAlone) {
    const std::string cell(100, 'x');
    std::string out = "before";
    EXPECT_FALSE(MatrixText::Format(
        0, 0, 10, 10, [&](int, int) -> const std::string& { return cell; }, 999, out));
    EXPECT_EQ(out, "before");
}

} // namespace
