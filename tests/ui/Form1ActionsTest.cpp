// SPDX-License-Identifier: MIT
// What "Formiraj", "Racunaj" and the grid's clicks do, driven through real
// clicks and keys on the whole window.

#include <functional>

#include "tests/ui/Form1Fixture.h"

namespace {

// Main diagonal 1 + 5 + 10 = 16, secondary 3 + 5 + 7 = 15; the 10 in the last cell keeps the two
// sums apart.
const std::vector<std::vector<std::string>> kThreeByThree{
    {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "10"}};

// Both diagonals sum to 34: 1 + 6 + 11 + 16 and 4 + 7 + 10 + 13.
const std::vector<std::vector<std::string>> kFourByFour{
    {"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}, {"13", "14", "15", "16"}};

TEST_F(Form1Test, TypicalUse) {
    Formiraj("3");
    EXPECT_EQ(MatrixOrder, 3);
    EXPECT_EQ(W().StringGrid1->ColCount(), 3);
    EXPECT_EQ(W().StringGrid1->RowCount(), 3);
    FillByKeyboard(kThreeByThree);
    EXPECT_EQ(Cells(3, 3),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "10"}));
    Click(W().CheckBox1);
    Click(W().CheckBox2);
    Racunaj();
    EXPECT_EQ(W().Label2->Caption(), "16");
    EXPECT_EQ(W().Label3->Caption(), "15");
    // The label is sized to its caption, so its width is the measured width of "16" in its own
    // font.
    EXPECT_EQ(W().Label2->width(), TextWidth(W().Label2->fontMetrics(), "16"));
    EXPECT_TRUE(errors.Messages().empty());
}

// One case of the window's actions: steps through real input, then the state
// they leave.
struct Scenario {
    const char* name;
    std::function<void(Form1Fixture&)> steps;
    // The expected MatrixOrder, which may differ from the grid's size, as with -7 against one
    // cell.
    std::int32_t order;
    int size; // ColCount and RowCount
    // Captions after the steps; an empty string means Racunaj never wrote that label.
    std::string label2;
    std::string label3;
    // Every error message raised during the steps, in order.
    std::vector<std::string> errors;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

// Each parameter gets a freshly opened window and closes it afterwards, so no case sees another's
// texts or order.
class Form1Scenario : public ::testing::TestWithParam<Scenario>, public Form1Fixture {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_P(Form1Scenario, LeavesTheWindowAsExpected) {
    const Scenario& scenario = GetParam();
    scenario.steps(*this);
    EXPECT_EQ(MatrixOrder, scenario.order);
    EXPECT_EQ(W().StringGrid1->ColCount(), scenario.size);
    EXPECT_EQ(W().StringGrid1->RowCount(), scenario.size);
    EXPECT_EQ(W().Label2->Caption(), scenario.label2);
    EXPECT_EQ(W().Label3->Caption(), scenario.label3);
    EXPECT_EQ(errors.Messages(), scenario.errors);
}

// Each click toggles, so from a new window this ticks both boxes.
void TickBoth(Form1Fixture& f) {
    f.Click(f.W().CheckBox1);
    f.Click(f.W().CheckBox2);
}

const Scenario kScenarios[] = {
    {"RacunajBeforeAnyFormingReadsNoCell",
     [](Form1Fixture& f) {
         // The grid is read with order 0, so no cell is summed and "x" and "y" raise nothing.
         f.FillByKeyboard({{"5", "x"}, {"y", "9"}});
         TickBoth(f);
         f.Racunaj();
     },
     // Each move of the current cell while filling formed from the empty Edit1.
     0, 5, "0", "0", std::vector<std::string>(5, NotAnInteger(""))},
    {"FormingZeroShowsOneCell",
     [](Form1Fixture& f) {
         f.Formiraj("0");
         TickBoth(f);
         f.Racunaj();
     },
     0,
     1,
     "0",
     "0",
     {}},
    {"FormingMinusSevenKeepsTheOrder",
     [](Form1Fixture& f) {
         // The order is kept as typed while the grid is clamped to one cell.
         f.Formiraj("-7");
         TickBoth(f);
         f.Racunaj();
     },
     -7,
     1,
     "0",
     "0",
     {}},
    {"EditChangedWithoutFormingCountsTheFormedOrder",
     [](Form1Fixture& f) {
         f.Formiraj("3");
         f.FillByKeyboard(kThreeByThree);
         // Racunaj reads MatrixOrder, not Edit1, so the 3 × 3 sums stay 16 and 15.
         f.SetOrder("5");
         TickBoth(f);
         f.Racunaj();
     },
     3,
     3,
     "16",
     "15",
     {}},
    {"ShrinkAndGrowKeepsEveryText",
     [](Form1Fixture& f) {
         f.Formiraj("4");
         f.FillByKeyboard(kFourByFour);
         // Shrinking hides the texts outside 2 × 2 but keeps them, so growing back to 4 sums the
         // full 34.
         f.Formiraj("2");
         EXPECT_EQ(f.Cells(2, 2), (std::vector<std::string>{"1", "2", "5", "6"}));
         f.Formiraj("4");
         TickBoth(f);
         f.Racunaj();
     },
     4,
     4,
     "34",
     "34",
     {}},
    {"TextsTypedBeforeTheFirstFormingStay",
     [](Form1Fixture& f) {
         // Three rows of four typed into the starting 5 × 5 grid; formed to 3, the diagonals are 1
         // + 6 + 11 and 3 + 6 + 9, both 18.
         f.FillByKeyboard({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}});
         f.Formiraj("3");
         TickBoth(f);
         f.Racunaj();
         // The fourth column and the rest, hidden by the 3 × 3 forming, come back at 5.
         f.Formiraj("5");
         EXPECT_EQ(f.Cells(4, 3), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8",
                                                            "9", "10", "11", "12"}));
     },
     // The press, 9 moves along the rows and 4 between them formed from the empty Edit1.
     5, 5, "18", "18", std::vector<std::string>(14, NotAnInteger(""))},
    {"ValueStillInTheOpenEditorCounts",
     [](Form1Fixture& f) {
         f.Formiraj("3");
         f.FillByKeyboard(kThreeByThree);
         f.Key(Qt::Key_Backspace); // (2, 2) edited anew and left open
         f.Type("7");
         // The editor holds 7 for (2, 2), so the main sum is 1 + 5 + 7 = 13 while the secondary
         // keeps 15.
         ASSERT_TRUE(f.W().StringGrid1->EditorMode());
         TickBoth(f);
         f.Racunaj();
     },
     3,
     3,
     "13",
     "15",
     {}},
    {"PressAtStartGivesTheErrorForTheEmptyOrder",
     [](Form1Fixture& f) {
         // Each press forms from the empty Edit1 and raises one error, but the current cell still
         // moves.
         f.PressCell(2, 1);
         EXPECT_EQ(f.W().StringGrid1->Col(), 2);
         EXPECT_EQ(f.W().StringGrid1->Row(), 1);
         f.PressCell(0, 0);
     },
     0,
     5,
     "",
     "",
     {NotAnInteger(""), NotAnInteger("")}},
    {"OnlyCheckBox1AndABadSecondaryCellKeepLabel2",
     [](Form1Fixture& f) {
         f.Formiraj("3");
         f.FillByKeyboard(kThreeByThree);
         f.Click(f.W().CheckBox1);
         f.Racunaj();
         // Row 0 now ends in "3x", a cell on the secondary diagonal: it is still read and reported
         // though CheckBox2 is unticked.
         f.FillByKeyboard({{"1", "2", "3x"}});
         f.Racunaj();
     },
     3,
     3,
     "16",
     "",
     {NotAnInteger("3x")}},
    {"LabelOfAnUntickedBoxKeepsItsSum",
     [](Form1Fixture& f) {
         f.Formiraj("3");
         f.FillByKeyboard(kThreeByThree);
         TickBoth(f);
         f.Racunaj();
         // Unticking CheckBox2 leaves Label3 at 15 while the new (0, 0) raises Label2 to 11 + 5 +
         // 10 = 26.
         f.Click(f.W().CheckBox2);
         f.FillByKeyboard({{"11"}});
         f.Racunaj();
     },
     3,
     3,
     "26",
     "15",
     {}},
    {"BothUntickedShowNothingButStillReportABadCell",
     [](Form1Fixture& f) {
         f.Formiraj("2");
         f.FillByKeyboard({{"1", "2"}, {"3", "4"}});
         f.Racunaj();
         // Cell (0, 0) becomes "z"; with both boxes unticked no label is written, yet the cell is
         // still parsed.
         f.FillByKeyboard({{"z"}});
         f.Racunaj();
     },
     2,
     2,
     "",
     "",
     {NotAnInteger("z")}},
    {"FailedFormingChangesNothing",
     [](Form1Fixture& f) {
         f.Formiraj("4");
         // Only "4x" raises an error; the final order of 10 shows that " 12" and "$A" were both
         // accepted, the last one setting it.
         f.Formiraj("4x");
         f.Formiraj(" 12");
         f.Formiraj("$A");
     },
     10,
     10,
     "",
     "",
     {NotAnInteger("4x")}},
};

// The scenario's name becomes the test's name, so each case is reported by name.
INSTANTIATE_TEST_SUITE_P(Window, Form1Scenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Test, FormingAgainWithTheSameOrderKeepsTheOpenEditor) {
    Formiraj("3");
    PressCell(1, 1);
    PressCell(1, 1); // the current cell: the editor opens, then OnClick forms 3 again
    EXPECT_TRUE(W().StringGrid1->EditorMode());
    EXPECT_EQ(W().StringGrid1->Col(), 1);
    EXPECT_EQ(W().StringGrid1->Row(), 1);
    EXPECT_EQ(MatrixOrder, 3);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(Form1Test, GridClickFormsToANewlyTypedOrder) {
    Formiraj("5");
    PressCell(0, 0);
    Key(Qt::Key_Return); // close the editor the press opened
    // With order 5, Ctrl+End moves to the last column, index 4.
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(W().StringGrid1->Col(), 4);
    SetOrder("3");
    PressCell(3, 4); // moves to (3, 4), then forming 3 pulls it back inside
    EXPECT_EQ(W().StringGrid1->ColCount(), 3);
    EXPECT_EQ(W().StringGrid1->Col(), 2);
    EXPECT_EQ(W().StringGrid1->Row(), 2);
    EXPECT_EQ(MatrixOrder, 3);
}

TEST_F(Form1Test, KeyOnRowZeroOnlyRaisesTheErrorWhenItMoves) {
    // On row 0, Up does not move the current cell, so nothing is formed and no error appears.
    Key(Qt::Key_Up);
    EXPECT_TRUE(errors.Messages().empty());
    Key(Qt::Key_Down);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{NotAnInteger("")});
    EXPECT_EQ(W().StringGrid1->Row(), 1);
    EXPECT_EQ(MatrixOrder, 0);
}

TEST_F(Form1Test, RacunajChangesNeitherOrderNorGrid) {
    Formiraj("2");
    FillByKeyboard({{"1", "2"}, {"3", "4"}});
    // Edit1 now says 9 but nothing forms it, so Racunaj leaves the order, size and texts of the 2
    // × 2 grid as they were.
    SetOrder("9");
    Racunaj();
    EXPECT_EQ(MatrixOrder, 2);
    EXPECT_EQ(W().StringGrid1->ColCount(), 2);
    EXPECT_EQ(Cells(2, 2), (std::vector<std::string>{"1", "2", "3", "4"}));
}

} // namespace
