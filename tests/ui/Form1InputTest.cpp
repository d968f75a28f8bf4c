// SPDX-License-Identifier: MIT
// Any text in Edit1 or in a cell is survivable: it is either its integer or
// the conversion error holding the whole text, shown in a real message box.

#include "tests/ui/Form1Fixture.h"

namespace {

struct BadText {
    const char* name;
    std::string text;
};

void PrintTo(const BadText& bad, std::ostream* out) {
    *out << bad.name;
}

const BadText kBadTexts[] = {
    {"Empty", ""},
    {"FormatDirectives", "%s%n%x%p"},
    {"Apostrophes", "it's 'quoted'"},
    {"Tabs", "1\t2\t"},
    {"NonAscii", "\xC4\x8D\xC4\x87\xC5\xBE\xC5\xA1\xC4\x91 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"TrailingSpace", "12 "},
    {"Overflow", "2147483648"},
};

class Form1BadInput : public ::testing::TestWithParam<BadText>, public Form1Fixture {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_P(Form1BadInput, InEdit1TheBoxHoldsTheWholeText) {
    Formiraj("2");
    ModalErrorBoxes boxes;
    Formiraj(GetParam().text);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, NotAnInteger(GetParam().text));
    EXPECT_EQ(W().Edit1->Text(), GetParam().text);
    EXPECT_EQ(MatrixOrder, 2);
    EXPECT_EQ(W().StringGrid1->ColCount(), 2);
    // The window goes on: a good order forms as ever.
    Formiraj("4");
    EXPECT_EQ(W().StringGrid1->ColCount(), 4);
}

TEST_P(Form1BadInput, InACellTheBoxHoldsTheWholeText) {
    Formiraj("1");
    PressCell(0, 0); // the current cell: opens the editor with its text selected
    ASSERT_TRUE(W().StringGrid1->EditorMode());
    Paste(GetParam().text);
    EXPECT_EQ(W().StringGrid1->Cells(0, 0), GetParam().text);
    Click(W().CheckBox1);
    ModalErrorBoxes boxes;
    Racunaj();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, NotAnInteger(GetParam().text));
    EXPECT_EQ(W().Label2->Caption(), "");
}

INSTANTIATE_TEST_SUITE_P(Window, Form1BadInput, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// A megabyte is recorded rather than laid out in a box; what matters is that
// the message holds all of it.
TEST_F(Form1Test, MegabyteTextInEdit1AndInACell) {
    const std::string megabyte = std::string(1 << 20, '7') + "x";
    SetOrder(megabyte);
    EXPECT_EQ(W().Edit1->Text(), megabyte);
    Click(W().Button1);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], NotAnInteger(megabyte));
    SetOrder("1");
    Click(W().Button1);
    PressCell(0, 0);
    Paste(megabyte);
    EXPECT_EQ(W().StringGrid1->Cells(0, 0), megabyte);
    Racunaj();
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[1], NotAnInteger(megabyte));
}

TEST_F(Form1Test, ErrorBoxAtStartForTheEmptyOrderAndTheGridKeepsItsSize) {
    ModalErrorBoxes boxes;
    PressCell(2, 2);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, NotAnInteger(""));
    EXPECT_EQ(W().StringGrid1->ColCount(), 5);
    EXPECT_EQ(W().StringGrid1->RowCount(), 5);
    EXPECT_EQ(MatrixOrder, 0);
    // The window is usable again once the box is closed.
    Formiraj("3");
    EXPECT_EQ(W().StringGrid1->ColCount(), 3);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

} // namespace
