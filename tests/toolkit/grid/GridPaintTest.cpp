// SPDX-License-Identifier: MIT
// What the user sees: selection, focus rectangle, lines and text.

#include "tests/toolkit/grid/GridFixture.h"

TEST_F(GridTest, SelectionShowsAsTheActiveControlOrNot) {
    Key(Qt::Key_Down, Qt::ShiftModifier); // (0, 0) selected, (0, 1) current
    QImage image = Picture();
    EXPECT_EQ(image.pixelColor(30, 12), Highlight()) << "other selected cell";
    EXPECT_EQ(image.pixelColor(30, 37), Base()) << "current cell keeps the cell colour";
    EXPECT_EQ(image.pixelColor(30, 62), Base()) << "unselected cell";
    after_->setFocus();
    image = Picture();
    EXPECT_EQ(image.pixelColor(30, 12), Highlight());
    EXPECT_EQ(image.pixelColor(30, 37), Highlight()) << "current cell while another is active";
    EXPECT_EQ(image.pixelColor(30, 62), Base());
}

TEST_F(GridTest, CurrentCellShowsADottedFocusRectangleWhileActive) {
    auto topEdge = [this](const QImage& image) {
        int ink = 0;
        for (int x = 0; x < 64; ++x) {
            ink += image.pixelColor(x, 0) == grid_->palette().color(QPalette::Text);
        }
        return ink;
    };
    const int dots = topEdge(Picture());
    EXPECT_GT(dots, 16);
    EXPECT_LT(dots, 48) << "dotted, not solid";
    after_->setFocus();
    EXPECT_EQ(topEdge(Picture()), 0);
}

TEST_F(GridTest, TextStartsTwoPixelsIntoItsCell) {
    grid_->SetCells(1, 0, "W");
    const QImage image = Picture();
    const int colStep = grid_->ColAxis().Step();
    int ink = 0;
    for (int x = colStep; x < 2 * colStep - 1; ++x) {
        for (int y = 0; y < grid_->RowAxis().CellSize(); ++y) {
            const bool blank = image.pixelColor(x, y) == Base();
            if (x < colStep + 2 || y < 2) {
                ASSERT_TRUE(blank) << x << "," << y;
            }
            ink += !blank;
        }
    }
    EXPECT_GT(ink, 0);
}

TEST_F(GridTest, LinesAreSilverOrGreyOnASilverGridAndTextStaysInItsCell) {
    grid_->SetCells(0, 1, std::string(200, 'W'));
    QImage image = Picture();
    const int colStep = grid_->ColAxis().Step();
    const int rowStep = grid_->RowAxis().Step();
    // The grid lines follow each cell: at x = 64 and y = 24 for the first.
    EXPECT_EQ(image.pixelColor(colStep - 1, 10), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixelColor(10, rowStep - 1), QColor(0xC0, 0xC0, 0xC0));
    for (int x = colStep; x < 2 * colStep - 1; ++x) {
        for (int y = rowStep; y < 2 * rowStep - 1; ++y) {
            ASSERT_EQ(image.pixelColor(x, y), Base()) << x << "," << y;
        }
    }
    grid_->SetColor(clSilver);
    image = Picture();
    EXPECT_EQ(image.pixelColor(colStep - 1, 10), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0xC0, 0xC0, 0xC0));
}
