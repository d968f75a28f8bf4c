// TStringGrid driven by real input events in an offscreen window laid out
// like the program's: the grid at 249 x 145 between two line edits.

#include <climits>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Mouse input through the window, as the window system delivers it: to the
// widget under the pointer, with Qt's own double-click detection.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "Exception.h"
#include "TStringGrid.h"

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "TStringGridTest";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        // The program's classic look, and with it 16-pixel scroll bars.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// Shared by every widget test in this executable.
[[maybe_unused]] auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr TGridOptions kFormOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goEditing;

struct Click {
    int col;
    int row;
    bool editor;
    bool operator==(const Click&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Click& c) {
    return out << "(" << c.col << "," << c.row << (c.editor ? ",editor)" : ")");
}

void CloseModalBoxSoon() {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
}

} // namespace

// Public, so that the rows of the case tables can act through it.
class GridTest : public ::testing::Test {
public:
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        host_->resize(320, 260);
        before_ = new QLineEdit(host_.get());
        before_->setGeometry(260, 0, 50, 21);
        grid_ = new TStringGrid(host_.get());
        grid_->setGeometry(0, 0, 249, 145);
        after_ = new QLineEdit(host_.get());
        after_->setGeometry(0, 200, 100, 21);
        // As the program's form sets it up.
        grid_->SetFixedCols(0);
        grid_->SetFixedRows(0);
        grid_->SetOptions(kFormOptions);
        grid_->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, grid_);
            clicks_.push_back({grid_->Col(), grid_->Row(), grid_->EditorMode()});
        };
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        grid_->setFocus();
        ASSERT_TRUE(grid_->hasFocus());
    }

    void TearDown() override {
        EventGuard::SetHandler(nullptr);
        host_.reset();
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), mods);
    }
    // Each key to whatever has the focus by then, as from a keyboard.
    void Type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            if (ch.unicode() < 128) {
                QTest::keyClick(focus, ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), {});
            }
        }
    }

    QPoint Center(int col, int row) const { return grid_->CellRect(col, row).center(); }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(grid_->viewport(), button, mods, at);
    }
    // Press, release, press, release in quick succession.
    void DoubleClick(QPoint at) { QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, at); }
    void Wheel(int delta, QWidget* target = nullptr) {
        QWidget* to = target ? target : grid_->viewport();
        const QPoint at(5, 5);
        QWheelEvent event(at, to->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(to, &event);
    }
    // Walks there with plain keys, the way a user would, then forgets the clicks.
    void MoveTo(int col, int row) {
        Key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < col; ++i) {
            Key(Qt::Key_Right);
        }
        for (int i = 0; i < row; ++i) {
            Key(Qt::Key_Down);
        }
        ASSERT_EQ(grid_->Col(), col);
        ASSERT_EQ(grid_->Row(), row);
        clicks_.clear();
    }
    void Order(int n) {
        grid_->SetColCount(n);
        grid_->SetRowCount(n);
    }
    QImage Picture() const { return grid_->viewport()->grab().toImage(); }
    QColor Base() const { return grid_->palette().color(QPalette::Active, QPalette::Base); }
    QColor Highlight() const {
        return grid_->palette().color(QPalette::Active, QPalette::Highlight);
    }

    std::unique_ptr<QWidget> host_;
    QLineEdit* before_ = nullptr;
    TStringGrid* grid_ = nullptr;
    QLineEdit* after_ = nullptr;
    std::vector<Click> clicks_;
};

// --- start state and layout -------------------------------------------------

TEST_F(GridTest, StartsAsTheFormSetsIt) {
    EXPECT_EQ(grid_->ColCount(), 5);
    EXPECT_EQ(grid_->RowCount(), 5);
    EXPECT_EQ(grid_->DefaultColWidth(), 64);
    EXPECT_EQ(grid_->DefaultRowHeight(), 24);
    EXPECT_EQ(grid_->GridLineWidth(), 1);
    EXPECT_EQ(grid_->Color(), clWindow);
    EXPECT_EQ(grid_->Col(), 0);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_EQ(grid_->LeftCol(), 0);
    EXPECT_EQ(grid_->TopRow(), 0);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor(), nullptr);
    EXPECT_EQ(grid_->contentsRect().size(), QSize(245, 141));
    // Three whole columns and 50 pixels of the fourth.
    EXPECT_EQ(grid_->viewport()->width(), 245);
    EXPECT_EQ(grid_->CellRect(3, 0).left(), 195);
    EXPECT_TRUE(clicks_.empty());
}

TEST(GridDefaults, FixedCellsAndOptionsBeforeTheFormChangesThem) {
    TStringGrid grid;
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Options(), TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine |
                                           goHorzLine | goRangeSelect));
    // Each setting resets view, current cell and anchor in both directions.
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
}

struct BarsCase {
    const char* name;
    int cols;
    int rows;
    bool horizontal;
    bool vertical;
    QSize viewport;
};

class GridScrollBars : public GridTest, public ::testing::WithParamInterface<BarsCase> {};

TEST_P(GridScrollBars, ShowOnlyWhileCellsDoNotFit) {
    const BarsCase& c = GetParam();
    grid_->SetColCount(c.cols);
    grid_->SetRowCount(c.rows);
    QApplication::processEvents();
    EXPECT_EQ(grid_->horizontalScrollBar()->isVisible(), c.horizontal);
    EXPECT_EQ(grid_->verticalScrollBar()->isVisible(), c.vertical);
    EXPECT_EQ(grid_->viewport()->size(), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridScrollBars,
    ::testing::Values(BarsCase{"start_5x5", 5, 5, true, false, {245, 125}},
                      BarsCase{"fits_3x5", 3, 5, false, false, {245, 141}},
                      BarsCase{"tall_3x6", 3, 6, false, true, {229, 141}},
                      BarsCase{"both_5x6", 5, 6, true, true, {229, 125}},
                      BarsCase{"one_cell", 1, 1, false, false, {245, 141}},
                      BarsCase{"largest", INT_MAX, INT_MAX, true, true, {229, 125}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- keys -------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int startCol;
    int startRow;
    int key;
    Qt::KeyboardModifiers mods;
    int col;
    int row;
    int clicks;
    int left; // -1: not checked
    int top;
};

class GridKeys : public GridTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeys, MoveTheCurrentCellAndClickOnlyWhenItMoved) {
    // 10 x 10 at 229 x 125: pages of 2 columns and 4 rows.
    const KeyCase& c = GetParam();
    Order(10);
    MoveTo(c.startCol, c.startRow);
    Key(c.key, c.mods);
    EXPECT_EQ(grid_->Col(), c.col);
    EXPECT_EQ(grid_->Row(), c.row);
    ASSERT_EQ(int(clicks_.size()), c.clicks);
    if (c.clicks == 1) {
        EXPECT_EQ(clicks_[0], (Click{c.col, c.row, false})) << "raised after the move";
    }
    if (c.left >= 0) {
        EXPECT_EQ(grid_->LeftCol(), c.left);
    }
    if (c.top >= 0) {
        EXPECT_EQ(grid_->TopRow(), c.top);
    }
    EXPECT_TRUE(grid_->hasFocus());
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    FromTheOrigin, GridKeys,
    ::testing::Values(KeyCase{"up_on_row_0", 0, 0, Qt::Key_Up, kNone, 0, 0, 0, 0, 0},
                      KeyCase{"left_on_col_0", 0, 0, Qt::Key_Left, kNone, 0, 0, 0, 0, 0},
                      KeyCase{"down", 0, 0, Qt::Key_Down, kNone, 0, 1, 1, 0, 0},
                      KeyCase{"right", 0, 0, Qt::Key_Right, kNone, 1, 0, 1, 0, 0},
                      KeyCase{"page_down", 0, 0, Qt::Key_PageDown, kNone, 0, 4, 1, 0, 4},
                      KeyCase{"page_up_at_top", 0, 0, Qt::Key_PageUp, kNone, 0, 0, 0, 0, 0},
                      KeyCase{"home_on_col_0", 0, 0, Qt::Key_Home, kNone, 0, 0, 0, 0, 0},
                      KeyCase{"end", 0, 0, Qt::Key_End, kNone, 9, 0, 1, 7, 0},
                      KeyCase{"ctrl_home_at_origin", 0, 0, Qt::Key_Home, kCtrl, 0, 0, 0, 0, 0},
                      KeyCase{"ctrl_end", 0, 0, Qt::Key_End, kCtrl, 9, 9, 1, 7, 5},
                      KeyCase{"ctrl_page_up_at_top", 0, 0, Qt::Key_PageUp, kCtrl, 0, 0, 0, 0, 0},
                      KeyCase{"ctrl_page_down", 0, 0, Qt::Key_PageDown, kCtrl, 0, 4, 1, 0, 0},
                      KeyCase{"ctrl_right", 0, 0, Qt::Key_Right, kCtrl, 2, 0, 1, 2, 0},
                      KeyCase{"ctrl_left_at_col_0", 0, 0, Qt::Key_Left, kCtrl, 0, 0, 0, 0, 0},
                      KeyCase{"ctrl_down_scrolls_only", 0, 0, Qt::Key_Down, kCtrl, 0, 0, 0, 0, 1},
                      KeyCase{"ctrl_up_at_top", 0, 0, Qt::Key_Up, kCtrl, 0, 0, 0, 0, 0},
                      KeyCase{"shift_down_extends", 0, 0, Qt::Key_Down, kShift, 0, 1, 1, 0, 0},
                      KeyCase{"shift_ctrl_end", 0, 0, Qt::Key_End, kShift | kCtrl, 9, 9, 1, 7, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// (5, 5) is reached with left column 3 and top row 1.
INSTANTIATE_TEST_SUITE_P(
    FromTheMiddle, GridKeys,
    ::testing::Values(
        KeyCase{"up", 5, 5, Qt::Key_Up, kNone, 5, 4, 1, 3, 1},
        KeyCase{"page_up", 5, 5, Qt::Key_PageUp, kNone, 5, 1, 1, 3, 0},
        KeyCase{"page_down", 5, 5, Qt::Key_PageDown, kNone, 5, 9, 1, 3, 5},
        KeyCase{"ctrl_page_up_to_top_row", 5, 5, Qt::Key_PageUp, kCtrl, 5, 1, 1, 3, 1},
        KeyCase{"ctrl_page_down_on_last_whole_row", 5, 5, Qt::Key_PageDown, kCtrl, 5, 5, 0, 3, 1},
        KeyCase{"ctrl_left", 5, 5, Qt::Key_Left, kCtrl, 3, 5, 1, 1, 1},
        KeyCase{"ctrl_right", 5, 5, Qt::Key_Right, kCtrl, 7, 5, 1, 5, 1},
        KeyCase{"home", 5, 5, Qt::Key_Home, kNone, 0, 5, 1, 0, 1},
        KeyCase{"end", 5, 5, Qt::Key_End, kNone, 9, 5, 1, 7, 1},
        KeyCase{"ctrl_home", 5, 5, Qt::Key_Home, kCtrl, 0, 0, 1, 0, 0},
        KeyCase{"ctrl_end", 5, 5, Qt::Key_End, kCtrl, 9, 9, 1, 7, 5},
        KeyCase{"ctrl_up_scrolls_only", 5, 5, Qt::Key_Up, kCtrl, 5, 5, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FromTheLastCell, GridKeys,
    ::testing::Values(KeyCase{"down", 9, 9, Qt::Key_Down, kNone, 9, 9, 0, -1, -1},
                      KeyCase{"right", 9, 9, Qt::Key_Right, kNone, 9, 9, 0, -1, -1},
                      KeyCase{"page_down", 9, 9, Qt::Key_PageDown, kNone, 9, 9, 0, -1, -1},
                      KeyCase{"end", 9, 9, Qt::Key_End, kNone, 9, 9, 0, -1, -1},
                      KeyCase{"ctrl_end", 9, 9, Qt::Key_End, kCtrl, 9, 9, 0, -1, -1},
                      KeyCase{"ctrl_page_down", 9, 9, Qt::Key_PageDown, kCtrl, 9, 9, 0, -1, -1},
                      KeyCase{"up", 9, 9, Qt::Key_Up, kNone, 9, 8, 1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct EditorKeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int col;
    int row;
    bool open;
    int clicks;
};

class GridEditorKeys : public GridTest, public ::testing::WithParamInterface<EditorKeyCase> {};

TEST_P(GridEditorKeys, RowMovesActFromTheEditorAndCaretKeysStayInIt) {
    const EditorKeyCase& c = GetParam();
    Order(10);
    MoveTo(5, 5);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->InplaceEditor()->hasFocus());
    Key(c.key, c.mods);
    EXPECT_EQ(grid_->Col(), c.col);
    EXPECT_EQ(grid_->Row(), c.row);
    EXPECT_EQ(grid_->EditorMode(), c.open);
    EXPECT_EQ(int(clicks_.size()), c.clicks);
    QWidget* focus = c.open ? static_cast<QWidget*>(grid_->InplaceEditor()) : grid_;
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridEditorKeys,
    ::testing::Values(EditorKeyCase{"up", Qt::Key_Up, kNone, 5, 4, false, 1},
                      EditorKeyCase{"down", Qt::Key_Down, kNone, 5, 6, false, 1},
                      EditorKeyCase{"shift_up", Qt::Key_Up, kShift, 5, 4, false, 1},
                      EditorKeyCase{"page_up", Qt::Key_PageUp, kNone, 5, 1, false, 1},
                      EditorKeyCase{"page_down", Qt::Key_PageDown, kNone, 5, 9, false, 1},
                      EditorKeyCase{"ctrl_page_up", Qt::Key_PageUp, kCtrl, 5, 1, false, 1},
                      EditorKeyCase{"ctrl_page_down_no_move", Qt::Key_PageDown, kCtrl, 5, 5, true,
                                    0},
                      EditorKeyCase{"ctrl_down_scrolls_only", Qt::Key_Down, kCtrl, 5, 5, true, 0},
                      EditorKeyCase{"left", Qt::Key_Left, kNone, 5, 5, true, 0},
                      EditorKeyCase{"right", Qt::Key_Right, kNone, 5, 5, true, 0},
                      EditorKeyCase{"home", Qt::Key_Home, kNone, 5, 5, true, 0},
                      EditorKeyCase{"end", Qt::Key_End, kNone, 5, 5, true, 0},
                      EditorKeyCase{"ctrl_left", Qt::Key_Left, kCtrl, 5, 5, true, 0},
                      EditorKeyCase{"ctrl_right", Qt::Key_Right, kCtrl, 5, 5, true, 0},
                      EditorKeyCase{"ctrl_home", Qt::Key_Home, kCtrl, 5, 5, true, 0},
                      EditorKeyCase{"ctrl_end", Qt::Key_End, kCtrl, 5, 5, true, 0},
                      EditorKeyCase{"enter_closes", Qt::Key_Return, kNone, 5, 5, false, 0},
                      EditorKeyCase{"keypad_enter_closes", Qt::Key_Enter, kNone, 5, 5, false, 0},
                      EditorKeyCase{"escape_keeps_it_open", Qt::Key_Escape, kNone, 5, 5, true, 0},
                      EditorKeyCase{"f2_keeps_it_open", Qt::Key_F2, kNone, 5, 5, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TabCase {
    const char* name;
    bool fromEditor;
    Qt::KeyboardModifiers mods;
    bool toAfter;
};

class GridTabs : public GridTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(GridTabs, LeaveTheGridForTheNeighbourControl) {
    const TabCase& c = GetParam();
    MoveTo(1, 1);
    if (c.fromEditor) {
        Key(Qt::Key_F2);
        ASSERT_TRUE(grid_->EditorMode());
    }
    Key(Qt::Key_Tab, c.mods);
    EXPECT_EQ(QApplication::focusWidget(), c.toAfter ? after_ : before_);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_TRUE(clicks_.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GridTabs,
                         ::testing::Values(TabCase{"tab_from_grid", false, kNone, true},
                                           TabCase{"shift_tab_from_grid", false, kShift, false},
                                           TabCase{"tab_from_editor", true, kNone, true},
                                           TabCase{"shift_tab_from_editor", true, kShift, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- mouse ------------------------------------------------------------------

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

namespace {
using G = GridTest;
auto PressCell(int col, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](GridTest& t) { t.Press(t.Center(col, row), button, mods); };
}
auto OpenEditor = [](GridTest& t) { t.Key(Qt::Key_F2); };
} // namespace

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

// --- wheel ------------------------------------------------------------------

struct WheelCase {
    const char* name;
    int startRow;
    std::vector<int> deltas;
    int row;
    std::vector<int> clickRows;
};

class GridWheel : public GridTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(GridWheel, EachFullNotchMovesOneRowAndClicks) {
    const WheelCase& c = GetParam();
    MoveTo(1, c.startRow);
    for (int delta : c.deltas) {
        Wheel(delta);
    }
    EXPECT_EQ(grid_->Col(), 1);
    EXPECT_EQ(grid_->Row(), c.row);
    std::vector<int> rows;
    for (const Click& click : clicks_) {
        rows.push_back(click.row);
    }
    EXPECT_EQ(rows, c.clickRows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridWheel,
    ::testing::Values(WheelCase{"one_notch_toward_the_user", 0, {-120}, 1, {1}},
                      WheelCase{"one_notch_away_on_row_0", 0, {120}, 0, {}},
                      WheelCase{"two_notches_in_one_message", 0, {-240}, 2, {1, 2}},
                      WheelCase{"halves_add_up", 0, {-60, -60}, 1, {1}},
                      WheelCase{"small_steps_add_up", 2, {40, 40, 30, 10}, 1, {1}},
                      WheelCase{"toward_the_user_on_the_last_row", 4, {-120}, 4, {}},
                      WheelCase{"more_notches_than_rows", 3, {-360}, 4, {4}},
                      WheelCase{"up_and_back", 2, {120, -120}, 2, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, WheelLeavesTheGridAloneWhileAnotherControlHasFocus) {
    after_->setFocus();
    Wheel(-120);
    Wheel(-240);
    EXPECT_EQ(grid_->Row(), 0);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, WheelOverTheGridsScrollBarsMovesTheCurrentCellNotTheView) {
    Order(10);
    Wheel(-120, grid_->horizontalScrollBar());
    Wheel(-120, grid_->verticalScrollBar());
    EXPECT_EQ(grid_->Row(), 2);
    EXPECT_EQ(grid_->LeftCol(), 0);
    EXPECT_EQ(clicks_, (std::vector<Click>{{0, 1, false}, {0, 2, false}}));
    after_->setFocus();
    Wheel(-120, grid_->verticalScrollBar());
    EXPECT_EQ(grid_->TopRow(), 0);
    EXPECT_EQ(grid_->Row(), 2);
}

TEST_F(GridTest, OpeningTheEditorBringsTheCurrentCellIntoView) {
    Order(10);
    for (int i = 0; i < 5; ++i) {
        Key(Qt::Key_Down, Qt::ControlModifier); // scrolls, the cell stays on row 0
    }
    ASSERT_GT(grid_->TopRow(), 0);
    Type("7");
    EXPECT_EQ(grid_->TopRow(), 0);
    EXPECT_TRUE(grid_->viewport()->rect().contains(grid_->InplaceEditor()->geometry()));
    EXPECT_EQ(grid_->Cells(0, 0), "7");
}

TEST_F(GridTest, WheelOverTheOpenEditorMovesAndClosesIt) {
    Key(Qt::Key_F2);
    Wheel(-120, grid_->InplaceEditor());
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(clicks_, (std::vector<Click>{{0, 1, false}}));
}

// --- editor -----------------------------------------------------------------

struct OpenCase {
    const char* name;
    std::function<void(GridTest&)> trigger;
    QString text;     // what the editor shows
    QString selected; // its selected text
    std::string stored;
};

class GridEditorOpens : public GridTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GridEditorOpens, OnItsTriggersWithTheCellsText) {
    const OpenCase& c = GetParam();
    grid_->SetCells(0, 0, "12");
    c.trigger(*this);
    ASSERT_TRUE(grid_->EditorMode());
    QLineEdit* editor = grid_->InplaceEditor();
    EXPECT_EQ(editor->objectName(), "InplaceEditor");
    EXPECT_FALSE(editor->hasFrame());
    EXPECT_EQ(editor->maxLength(), INT_MAX);
    EXPECT_EQ(editor->font(), grid_->font());
    EXPECT_EQ(editor->geometry(), grid_->CellRect(0, 0));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->text(), c.text);
    EXPECT_EQ(editor->selectedText(), c.selected);
    EXPECT_EQ(grid_->Cells(0, 0), c.stored);
}

namespace {
auto Keys(int key) {
    return [key](GridTest& t) { t.Key(key); };
}
auto Typed(const char* text) {
    return [text](GridTest& t) { t.Type(QString::fromUtf8(text)); };
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, GridEditorOpens,
    ::testing::Values(OpenCase{"enter_selects_all", Keys(Qt::Key_Return), "12", "12", "12"},
                      OpenCase{"f2_puts_the_caret_at_the_end", Keys(Qt::Key_F2), "12", "", "12"},
                      OpenCase{"press_on_current_selects_all", PressCell(0, 0), "12", "12", "12"},
                      OpenCase{"typed_digit_replaces", Typed("7"), "7", "", "7"},
                      OpenCase{"typed_space_replaces", Typed(" "), " ", "", " "},
                      OpenCase{"typed_text_goes_on", Typed("-45"), "-45", "", "-45"},
                      OpenCase{"non_ascii_text",
                               Typed("\xc5\xa1"
                                     "1"),
                               QString::fromUtf8("\xc5\xa1"
                                                 "1"),
                               "",
                               "\xc5\xa1"
                               "1"},
                      OpenCase{"backspace_empties", Keys(Qt::Key_Backspace), "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, TypedSevenAtStartOpensTheEditorOnTheOrigin) {
    Type("7");
    ASSERT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor()->text(), "7");
    EXPECT_EQ(grid_->Cells(0, 0), "7");
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, WithoutEditingNoTriggerOpensAnEditor) {
    grid_->SetOptions(kFormOptions & ~goEditing);
    grid_->SetCells(0, 0, "12");
    Key(Qt::Key_Return);
    Key(Qt::Key_F2);
    Type("7");
    Key(Qt::Key_Backspace);
    Press(Center(0, 0));
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->InplaceEditor(), nullptr);
    EXPECT_EQ(grid_->Cells(0, 0), "12");
    EXPECT_EQ(clicks_.size(), 1u); // the press still clicks
}

TEST_F(GridTest, EveryEditWritesThroughAndNothingIsEverRestored) {
    grid_->SetCells(1, 0, "12");
    Key(Qt::Key_Right);
    Key(Qt::Key_F2);
    QLineEdit* editor = grid_->InplaceEditor();
    Type("3");
    EXPECT_EQ(grid_->Cells(1, 0), "123");
    Type("4");
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    Key(Qt::Key_Escape);
    EXPECT_TRUE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    editor->selectAll();
    editor->cut();
    EXPECT_EQ(grid_->Cells(1, 0), "");
    editor->paste();
    EXPECT_EQ(grid_->Cells(1, 0), "1234");
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->Cells(1, 0), "234");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 0), "234");
    EXPECT_EQ(grid_->Store().Size(), 1u);
    EXPECT_EQ(clicks_.size(), 1u); // only the Right key
}

TEST_F(GridTest, LoadingTheEditorWritesNothingBack) {
    // Bytes that would not survive a round trip through the editor's text.
    const std::string raw("\xff"
                          "1",
                          2);
    grid_->SetCells(0, 0, raw);
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid_->Cells(0, 0), raw);
}

TEST_F(GridTest, EditorTakesTextsLongerThanALineEditsDefault) {
    grid_->SetCells(0, 0, std::string(40000, 'x'));
    Key(Qt::Key_F2);
    Type("y");
    EXPECT_EQ(grid_->Cells(0, 0), std::string(40000, 'x') + "y");
}

TEST_F(GridTest, EditorClosesWhenTheFocusGoesToAnotherControlKeepingTheText) {
    Type("56");
    after_->setFocus();
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(0, 0), "56");
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(GridTest, EditorFollowsTextSetFromCode) {
    Key(Qt::Key_F2);
    grid_->SetCells(0, 0, "99");
    EXPECT_EQ(grid_->InplaceEditor()->text(), "99");
    grid_->SetCells(1, 0, "5");
    EXPECT_EQ(grid_->InplaceEditor()->text(), "99");
}

// --- size rules -------------------------------------------------------------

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
    EXPECT_EQ(grid_->InplaceEditor()->text(), "far");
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

// --- the OnClick handler ----------------------------------------------------

TEST_F(GridTest, HandlerErrorsReachTheEventGuardAndTheGridGoesOn) {
    std::vector<std::string> errors;
    EventGuard::SetHandler([&](const Exception& e) { errors.push_back(e.Message()); });
    grid_->OnClick = [](TObject*) { throw EConvertError("'' is not a valid integer value"); };
    Key(Qt::Key_Down);
    Press(Center(2, 2));
    Press(Center(2, 2));
    grid_->OnClick = [](TObject*) { throw std::bad_alloc(); };
    Wheel(-120);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "'' is not a valid integer value");
    EXPECT_EQ(errors[3], "Out of memory");
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_EQ(grid_->Row(), 3);
    EXPECT_FALSE(grid_->EditorMode()); // the wheel's move closed it
}

TEST_F(GridTest, HandlerMayResizeTheGrid) {
    int calls = 0;
    grid_->OnClick = [&](TObject*) {
        ++calls;
        Order(3);
    };
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(grid_->Col(), 2);
    EXPECT_EQ(grid_->Row(), 2);

    calls = 0;
    grid_->OnClick = [&](TObject*) {
        ++calls;
        grid_->SetRowCount(2);
    };
    Key(Qt::Key_Home, Qt::ControlModifier);
    Wheel(-360); // the first notch's handler leaves no room for the others
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(grid_->Row(), 1);
    EXPECT_EQ(grid_->RowCount(), 2);
}

TEST_F(GridTest, HandlerMayReplaceItselfAndOpenAModalBox) {
    int boxes = 0;
    grid_->OnClick = [&](TObject*) {
        ++boxes;
        grid_->OnClick = nullptr;
        CloseModalBoxSoon();
        QMessageBox::critical(grid_, "Dijagonale", "error");
    };
    Press(Center(0, 0)); // opens the editor, then the handler's box
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(grid_->EditorMode());
    Wheel(120);
    Press(Center(1, 1));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(grid_->Col(), 1);
}

// --- what the user sees -----------------------------------------------------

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
    int ink = 0;
    for (int x = 65; x < 129; ++x) {
        for (int y = 0; y < 24; ++y) {
            const bool blank = image.pixelColor(x, y) == Base();
            if (x < 67 || y < 2) {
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
    EXPECT_EQ(image.pixelColor(64, 10), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixelColor(10, 24), QColor(0xC0, 0xC0, 0xC0));
    for (int x = 65; x < 129; ++x) {
        for (int y = 25; y < 49; ++y) {
            ASSERT_EQ(image.pixelColor(x, y), Base()) << x << "," << y;
        }
    }
    grid_->SetColor(clSilver);
    image = Picture();
    EXPECT_EQ(image.pixelColor(64, 10), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(0xC0, 0xC0, 0xC0));
}

// --- accessibility ----------------------------------------------------------

namespace {
std::vector<std::pair<QAccessible::Event, int>> gAccessEvents;
void RecordAccessEvent(QAccessibleEvent* event) {
    gAccessEvents.emplace_back(event->type(), event->child());
}
} // namespace

TEST_F(GridTest, AssistiveToolsReadTheCurrentCell) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    ASSERT_EQ(table->childCount(), 1);
    grid_->SetCells(2, 1, "42");
    MoveTo(2, 1);
    QAccessibleInterface* cell = table->child(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(table->indexOfChild(cell), 0);
    EXPECT_EQ(cell->text(QAccessible::Name), "42");
    EXPECT_EQ(cell->text(QAccessible::Description), "column 2, row 1");

    Key(Qt::Key_Down);
    Type("9");
    EXPECT_EQ(cell->text(QAccessible::Name), "9");
    EXPECT_EQ(cell->text(QAccessible::Description), "column 2, row 2");
}

// Qt hands out accessibility events only while a platform bridge listens:
// run with QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 under
// a D-Bus session to see this one run.
TEST_F(GridTest, AssistiveToolsHearOfMovesAndEdits) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // The bridge connects a moment after start.
        (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    }
    if (!QAccessible::isActive()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    const auto previous = QAccessible::installUpdateHandler(RecordAccessEvent);
    gAccessEvents.clear();
    Key(Qt::Key_Down);
    const auto moved = gAccessEvents;
    gAccessEvents.clear();
    Type("9");
    const auto typed = gAccessEvents;
    QAccessible::installUpdateHandler(previous);

    const std::pair<QAccessible::Event, int> focus{QAccessible::Focus, 0};
    const std::pair<QAccessible::Event, int> name{QAccessible::NameChanged, 0};
    EXPECT_NE(std::find(moved.begin(), moved.end(), focus), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), name), moved.end());
    EXPECT_NE(std::find(typed.begin(), typed.end(), name), typed.end());
}
