// SPDX-License-Identifier: MIT
// The size rules: counts below one, pull-back, kept texts, failures.

#include "tests/toolkit/grid/GridFixture.h"

TEST_F(GridTest, ShrinkAndGrowKeepEveryText) {
    Order(4);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            grid_->SetCells(col, row, std::to_string(col * 10 + row));
        }
    }
    grid_->SetCells(7, 9, "outside");
    Order(2);
    EXPECT_EQ(grid_->Cells(3, 3), "33"); // hidden, not dropped
    Order(1);
    Order(4);
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(grid_->Cells(col, row), std::to_string(col * 10 + row));
        }
    }
    EXPECT_EQ(grid_->Cells(7, 9), "outside");
    EXPECT_EQ(grid_->Store().Size(), 17u);
    EXPECT_TRUE(clicks_.empty());
}

struct PullCase {
    const char* name;
    int col;
    int row;
    int order;
    int wantCol;
    int wantRow;
    bool editorStays;
};

class GridPullBack : public GridTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(GridPullBack, CurrentCellMovesToTheNearestCellInside) {
    const PullCase& c = GetParam();
    MoveTo(c.col, c.row);
    Key(Qt::Key_F2);
    Order(c.order);
    EXPECT_EQ(grid_->Col(), c.wantCol);
    EXPECT_EQ(grid_->Row(), c.wantRow);
    EXPECT_EQ(grid_->EditorMode(), c.editorStays);
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GridPullBack,
                         ::testing::Values(PullCase{"corner", 4, 4, 3, 2, 2, false},
                                           PullCase{"column_only", 4, 1, 3, 2, 1, false},
                                           PullCase{"inside_stays", 1, 1, 3, 1, 1, true},
                                           PullCase{"grow_stays", 4, 4, 9, 4, 4, true},
                                           PullCase{"to_one", 4, 4, 1, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(GridTest, EqualSizeChangesNothingAtAll) {
    MoveTo(2, 3);
    PaintCounter counter;
    grid_->viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;
    Order(5);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "no redraw";
    Order(6);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the counter sees a real change";

    Key(Qt::Key_F2);
    Order(6);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_EQ(grid_->Row(), 3);
    EXPECT_TRUE(clicks_.empty());
}

class GridBelowOne : public GridTest, public ::testing::WithParamInterface<int> {};

TEST_P(GridBelowOne, IsTakenAsOne) {
    MoveTo(3, 3);
    Order(GetParam());
    EXPECT_EQ(grid_->ColCount(), 1);
    EXPECT_EQ(grid_->RowCount(), 1);
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GridBelowOne, ::testing::Values(0, -7, INT_MIN));

// A scroll bar that runs out of memory once, the next time it takes a range:
// what a size change may meet in the window system's resources.
class FailingScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    bool armed = false;

protected:
    void sliderChange(SliderChange change) override {
        if (change == SliderRangeChange && std::exchange(armed, false)) {
            throw std::bad_alloc();
        }
        QScrollBar::sliderChange(change);
    }
};

TEST_F(GridTest, FailedSizeChangeBringsThePreviousCountBack) {
    auto* hbar = new FailingScrollBar(Qt::Horizontal);
    auto* vbar = new FailingScrollBar(Qt::Vertical);
    grid_->setHorizontalScrollBar(hbar);
    grid_->setVerticalScrollBar(vbar);
    MoveTo(4, 4);
    hbar->armed = true;
    EXPECT_THROW(grid_->SetColCount(8), std::bad_alloc);
    EXPECT_EQ(grid_->ColCount(), 5);
    vbar->armed = true;
    EXPECT_THROW(grid_->SetRowCount(9), std::bad_alloc);
    EXPECT_EQ(grid_->RowCount(), 5);
    EXPECT_EQ(grid_->Col(), 4);
    EXPECT_EQ(grid_->Row(), 4);
    // And the grid goes on working.
    Order(3);
    EXPECT_EQ(grid_->ColCount(), 3);
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, LargestOrderReachesItsFarCorner) {
    Order(INT_MAX);
    EXPECT_TRUE(clicks_.empty());
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid_->Col(), INT_MAX - 1);
    EXPECT_EQ(grid_->Row(), INT_MAX - 1);
    EXPECT_EQ(grid_->LeftCol(), INT_MAX - 3);
    EXPECT_EQ(grid_->TopRow(), INT_MAX - 5);
    EXPECT_TRUE(grid_->viewport()->rect().contains(grid_->CellRect(INT_MAX - 1, INT_MAX - 1)));
    grid_->SetCells(INT_MAX - 1, INT_MAX - 1, "far");
    EXPECT_FALSE(Picture().isNull());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(grid_->Row(), INT_MAX - 5);
    Wheel(-120);
    EXPECT_EQ(grid_->Row(), INT_MAX - 4);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_Right, Qt::ControlModifier);
    Wheel(-120);
    EXPECT_EQ(grid_->Row(), INT_MAX - 1);
    Press(Center(INT_MAX - 1, INT_MAX - 1));
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->Line().Text(), "far");
    EXPECT_EQ(clicks_, (std::vector<Click>{{INT_MAX - 1, INT_MAX - 1, false},
                                           {INT_MAX - 1, INT_MAX - 5, false},
                                           {INT_MAX - 1, INT_MAX - 4, false},
                                           {INT_MAX - 1, INT_MAX - 1, false},
                                           {INT_MAX - 1, INT_MAX - 1, true}}));
    Key(Qt::Key_Home, Qt::ControlModifier); // from the editor: stays in its text
    Key(Qt::Key_Return);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_EQ(grid_->Cells(INT_MAX - 1, INT_MAX - 1), "far");
}
