// SPDX-License-Identifier: MIT
// Mouse presses: which cell they make current, the editor, and OnClick.

#include "tests/toolkit/grid/GridFixture.h"

// A double-click alone, at a time in QTest's clock, as Qt reports a press
// whose first press went elsewhere: to the window while a modal box blocked
// it, say.
void DoubleClickAlone(GridTest& t, QPoint at, quint64 timestamp = 0) {
    QWidget* view = t.grid_->viewport();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    dbl.setTimestamp(timestamp);
    QApplication::sendEvent(view, &dbl);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(timestamp);
    QApplication::sendEvent(view, &release);
}

struct MouseCase {
    const char* name;
    std::function<void(GridTest&)> setup;
    std::function<void(GridTest&)> act;
    int col;
    int row;
    bool editor;
    int clicks;
};

class GridMouse : public GridTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(GridMouse, PressesOnCellsClickOnceAfterTheGridsOwnReaction) {
    const MouseCase& c = GetParam();
    if (c.setup) {
        c.setup(*this);
    }
    clicks_.clear();
    c.act(*this);
    EXPECT_EQ(grid_->Col(), c.col);
    EXPECT_EQ(grid_->Row(), c.row);
    EXPECT_EQ(grid_->EditorMode(), c.editor);
    ASSERT_EQ(int(clicks_.size()), c.clicks);
    if (c.clicks == 1) {
        EXPECT_EQ(clicks_[0], (Click{c.col, c.row, c.editor}));
        QWidget* focus = c.editor ? static_cast<QWidget*>(grid_->InplaceEditor()) : grid_;
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridMouse,
    ::testing::Values(
        MouseCase{"other_cell", nullptr, PressCell(2, 1), 2, 1, false, 1},
        MouseCase{"current_cell_opens_editor", nullptr, PressCell(0, 0), 0, 0, true, 1},
        MouseCase{"shift_selects_the_single_cell", nullptr, PressCell(2, 2, Qt::LeftButton, kShift),
                  2, 2, false, 1},
        MouseCase{"partly_shown_column", nullptr, [](G& t) { t.Press(QPoint(220, 10)); }, 3, 0,
                  false, 1},
        MouseCase{"blank_beyond_the_cells",
                  [](G& t) {
                      t.grid_->SetColCount(2);
                      t.grid_->SetRowCount(2);
                  },
                  [](G& t) { t.Press(QPoint(200, 100)); }, 0, 0, false, 0},
        MouseCase{"right_button", nullptr, PressCell(2, 1, Qt::RightButton), 0, 0, false, 0},
        MouseCase{"middle_button", nullptr, PressCell(2, 1, Qt::MiddleButton), 0, 0, false, 0},
        MouseCase{"release_alone", nullptr,
                  [](G& t) {
                      GridTest& m = t;
                      QTest::mouseRelease(m.grid_->viewport(), Qt::LeftButton, {}, m.Center(2, 1));
                  },
                  0, 0, false, 0},
        MouseCase{"double_click_counts_its_first_press", nullptr,
                  [](G& t) {
                      GridTest& m = t;
                      m.DoubleClick(m.Center(2, 1));
                  },
                  2, 1, false, 1},
        MouseCase{"double_click_on_current_cell", nullptr,
                  [](G& t) {
                      GridTest& m = t;
                      m.DoubleClick(m.Center(0, 0));
                  },
                  0, 0, true, 1},
        MouseCase{"double_click_without_its_first_press_is_a_press", nullptr,
                  [](G& t) { DoubleClickAlone(t, t.Center(2, 1)); }, 2, 1, false, 1},
        MouseCase{"double_click_without_its_first_press_on_current_cell", nullptr,
                  [](G& t) { DoubleClickAlone(t, t.Center(0, 0)); }, 0, 0, true, 1},
        MouseCase{"double_click_long_after_the_grids_last_press", PressCell(1, 1),
                  [](G& t) { DoubleClickAlone(t, t.Center(2, 1), QTest::lastMouseTimestamp); }, 2,
                  1, false, 1},
        MouseCase{"inside_the_open_editor", OpenEditor, PressCell(0, 0), 0, 0, true, 0},
        MouseCase{"other_cell_while_editing", OpenEditor, PressCell(1, 1), 1, 1, false, 1},
        MouseCase{"scroll_bar", nullptr,
                  [](G& t) {
                      auto* bar = t.grid_->horizontalScrollBar();
                      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, 5));
                  },
                  0, 0, false, 0},
        MouseCase{"takes_the_focus_from_another_control", [](G& t) { t.after_->setFocus(); },
                  PressCell(1, 1), 1, 1, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A press that raises a modal box (the error box), and a quick press right
// after the box closes: Qt 6.8 and later count a press on the blocked window
// meanwhile and report the quick one as a double-click, also within the
// double-click interval of the press that raised the box. It is a press.
TEST_F(GridTest, AQuickPressAfterAModalBoxIsAPress) {
    int boxes = 0;
    grid_->OnClick = [&](TObject*) {
        clicks_.push_back({grid_->Col(), grid_->Row(), grid_->EditorMode()});
        ++boxes;
        CloseNextModalBox();
        QMessageBox::critical(grid_, "Dijagonale", "error");
    };
    Press(Center(1, 1));
    ASSERT_EQ(boxes, 1);
    host_->activateWindow(); // as the application's error display does
    ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    // The double-click's first press was the one on the blocked window.
    const quint64 firstPress = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    DoubleClickAlone(*this, Center(1, 1), firstPress + 300);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(clicks_, (std::vector<Click>{{1, 1, false}, {1, 1, true}}));
    EXPECT_TRUE(grid_->EditorMode());
}

// A double-click whose first press went to another control of the window
// (Qt counts presses, not widgets) is a press on the grid.
TEST_F(GridTest, ADoubleClickBegunOnAnotherControlIsAPress) {
    Press(Center(1, 1));
    const quint64 firstPress = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    QTest::mouseClick(after_, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(after_->hasFocus());
    clicks_.clear();
    DoubleClickAlone(*this, Center(2, 1), firstPress + 100);
    EXPECT_EQ(clicks_, (std::vector<Click>{{2, 1, false}}));
    EXPECT_TRUE(grid_->hasFocus());
}

TEST_F(GridTest, PressOnPartlyShownColumnScrollsItIntoView) {
    Press(QPoint(220, 10));
    EXPECT_EQ(grid_->LeftCol(), 1);
    EXPECT_TRUE(grid_->viewport()->rect().contains(grid_->CellRect(3, 0)));
}

TEST_F(GridTest, ScrollBarScrollsTheViewAndTheEditorAlong) {
    Key(Qt::Key_F2);
    QScrollBar* bar = grid_->horizontalScrollBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, bar->height() / 2));
    EXPECT_EQ(grid_->LeftCol(), 1);
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->geometry(), grid_->CellRect(0, 0));
    EXPECT_EQ(grid_->CellRect(1, 0).left(), 0);
    EXPECT_TRUE(clicks_.empty());
}

// A right press or a click on a scroll bar gives Qt's focus to the grid; the
// open editor must get it back, or the user's typing would go nowhere.
TEST_F(GridTest, TheOpenEditorKeepsTheKeysAfterAPressThatMovesNothing) {
    QScrollBar* bar = grid_->horizontalScrollBar();
    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"right button on another cell", [&] { Press(Center(2, 1), Qt::RightButton); }},
        {"scroll bar",
         [&] {
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(bar->width() - 5, bar->height() / 2));
         }},
    };
    for (const auto& [name, press] : presses) {
        grid_->SetCells(0, 0, "");
        Key(Qt::Key_F2);
        press();
        EXPECT_TRUE(grid_->EditorMode()) << name;
        EXPECT_EQ(QApplication::focusWidget(), grid_->InplaceEditor()) << name;
        Type("5");
        EXPECT_EQ(grid_->Cells(0, 0), "5") << name;
        Key(Qt::Key_Return);
        bar->setValue(0);
    }
    EXPECT_TRUE(clicks_.empty());
}
