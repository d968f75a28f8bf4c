// SPDX-License-Identifier: MIT
// A long seeded run of clicks, keys, wheel notches and size changes, checked
// after every event against an expectation worked out here from the key
// table and the click rules, apart from the grid's own code (only the cell
// pitch is read from its axes). The QApplication comes from the one Qt test
// main, tests/support/QtTestMain.cpp.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "tests/toolkit/grid/GridFixture.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

struct Cell {
    std::int64_t col;
    std::int64_t row;
    bool operator==(const Cell&) const = default;
};

// The grid as seen from outside before an event.
struct Seen {
    Cell current;
    int left;
    int top;
    int cols;
    int rows;
    QSize view;
    int colStep; // pixels from one column's left edge to the next one's
    int rowStep;
    bool open;
    bool focused;
};

struct KeyPress {
    int key;
    Qt::KeyboardModifiers mods;
};

int WholeInView(int pixels, int step, int count) {
    return std::clamp((pixels + 1) / step, 1, count);
}

int Page(int first, int pixels, int step, int count) {
    const int lastWhole = std::min(first + WholeInView(pixels, step, count) - 1, count - 1);
    return std::max(lastWhole - first, 1);
}

// The key table, or nullopt-like {-1,-1} for keys that move nothing.
bool KeyTarget(const Seen& s, const KeyPress& k, Cell& target) {
    const bool ctrl = k.mods & Qt::ControlModifier;
    const int pageRows = Page(s.top, s.view.height(), s.rowStep, s.rows);
    const int pageCols = Page(s.left, s.view.width(), s.colStep, s.cols);
    const int lastWholeRow =
        std::min(s.top + WholeInView(s.view.height(), s.rowStep, s.rows) - 1, s.rows - 1);
    target = s.current;
    const bool caretKey = k.key == Qt::Key_Left || k.key == Qt::Key_Right ||
                          k.key == Qt::Key_Home || k.key == Qt::Key_End;
    if (s.open && caretKey) {
        return false;
    }
    switch (k.key) {
    case Qt::Key_Up:
        target.row -= ctrl ? 0 : 1;
        break;
    case Qt::Key_Down:
        target.row += ctrl ? 0 : 1;
        break;
    case Qt::Key_Left:
        target.col -= ctrl ? pageCols : 1;
        break;
    case Qt::Key_Right:
        target.col += ctrl ? pageCols : 1;
        break;
    case Qt::Key_PageUp:
        target.row = ctrl ? s.top : target.row - pageRows;
        break;
    case Qt::Key_PageDown:
        target.row = ctrl ? lastWholeRow : target.row + pageRows;
        break;
    case Qt::Key_Home:
        target = ctrl ? Cell{0, 0} : Cell{0, target.row};
        break;
    case Qt::Key_End:
        target = ctrl ? Cell{s.cols - 1, s.rows - 1} : Cell{s.cols - 1, target.row};
        break;
    default:
        return false;
    }
    target.col = std::clamp<std::int64_t>(target.col, 0, s.cols - 1);
    target.row = std::clamp<std::int64_t>(target.row, 0, s.rows - 1);
    return true;
}

class RandomRun : public ::testing::Test {
protected:
    void SetUp() override {
        const FormLikeLayout layout = LayOutLikeTheForm(host_);
        before_ = layout.before;
        grid_ = layout.grid;
        after_ = layout.after;
        grid_->OnClick = [this](TObject*) { OnClick(); };
        host_.show();
        host_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
        grid_->setFocus();
    }

    // Records where the grid stands and sometimes forms it anew, as the
    // program's handler does.
    void OnClick() {
        calls_.push_back({{grid_->Col(), grid_->Row()}, 0});
        if (std::uniform_int_distribution<int>(0, 9)(rng_) == 0) {
            const int order = std::uniform_int_distribution<int>(1, 12)(rng_);
            grid_->SetColCount(order);
            grid_->SetRowCount(order);
            calls_.back().second = order;
        }
    }

    Seen Look() const {
        const QWidget* focus = QApplication::focusWidget();
        return {{grid_->Col(), grid_->Row()},
                grid_->LeftCol(),
                grid_->TopRow(),
                grid_->ColCount(),
                grid_->RowCount(),
                grid_->viewport()->size(),
                grid_->ColAxis().Step(),
                grid_->RowAxis().Step(),
                grid_->EditorMode(),
                focus == grid_ || (focus && focus == grid_->InplaceEditor())};
    }

    // Where the grid must stand after the handler calls recorded, starting
    // from the cell the event moved to.
    Cell AfterCalls(Cell cell) const {
        for (const auto& [at, order] : calls_) {
            if (order > 0) {
                cell = {std::min<std::int64_t>(at.col, order - 1),
                        std::min<std::int64_t>(at.row, order - 1)};
            }
        }
        return cell;
    }

    void RandomKey(const Seen& s) {
        static const KeyPress keys[] = {{Qt::Key_Up, {}},
                                        {Qt::Key_Down, {}},
                                        {Qt::Key_Left, {}},
                                        {Qt::Key_Right, {}},
                                        {Qt::Key_PageUp, {}},
                                        {Qt::Key_PageDown, {}},
                                        {Qt::Key_Home, {}},
                                        {Qt::Key_End, {}},
                                        {Qt::Key_Up, Qt::ControlModifier},
                                        {Qt::Key_Down, Qt::ControlModifier},
                                        {Qt::Key_Left, Qt::ControlModifier},
                                        {Qt::Key_Right, Qt::ControlModifier},
                                        {Qt::Key_PageUp, Qt::ControlModifier},
                                        {Qt::Key_PageDown, Qt::ControlModifier},
                                        {Qt::Key_Home, Qt::ControlModifier},
                                        {Qt::Key_End, Qt::ControlModifier},
                                        {Qt::Key_Down, Qt::ShiftModifier},
                                        {Qt::Key_Right, Qt::ShiftModifier},
                                        {Qt::Key_Return, {}},
                                        {Qt::Key_F2, {}},
                                        {Qt::Key_Escape, {}},
                                        {Qt::Key_Backspace, {}},
                                        {Qt::Key_5, {}},
                                        {Qt::Key_Minus, {}},
                                        {Qt::Key_Tab, {}},
                                        {Qt::Key_Tab, Qt::ShiftModifier}};
        const KeyPress k =
            keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(rng_)];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k.key), k.mods);
        if (!s.focused) {
            Expect(s.current, s.open, 0);
            return;
        }
        Cell target;
        if (KeyTarget(s, k, target)) {
            const bool moved = !(target == s.current);
            ExpectCalls(target, moved ? 1 : 0);
            Expect(AfterCalls(target), moved ? false : s.open, moved ? 1 : 0);
            return;
        }
        bool open = s.open;
        switch (k.key) {
        case Qt::Key_Return:
            open = !s.open;
            break;
        case Qt::Key_F2:
        case Qt::Key_Backspace:
        case Qt::Key_5:
        case Qt::Key_Minus:
            open = true;
            break;
        case Qt::Key_Tab:
            open = false;
            EXPECT_EQ(QApplication::focusWidget(), k.mods & Qt::ShiftModifier ? before_ : after_);
            break;
        default:
            break;
        }
        Expect(s.current, open, 0);
    }

    void RandomPress(const Seen& s) {
        const QPoint at(std::uniform_int_distribution<int>(0, s.view.width() - 1)(rng_),
                        std::uniform_int_distribution<int>(0, s.view.height() - 1)(rng_));
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, at);
        if (s.open && grid_->InplaceEditor()->geometry().contains(at)) {
            Expect(s.current, true, 0); // the press went to the editor's text
            return;
        }
        const Cell pressed{s.left + at.x() / s.colStep, s.top + at.y() / s.rowStep};
        if (pressed.col >= s.cols || pressed.row >= s.rows) {
            Expect(s.current, false, 0);
            return;
        }
        ExpectCalls(pressed, 1);
        const bool reopened = pressed == s.current;
        const Cell after = AfterCalls(pressed);
        Expect(after, reopened && after == pressed, 1);
        EXPECT_TRUE(Look().focused);
    }

    void RandomWheel(const Seen& s) {
        static const int deltas[] = {120, -120, 240, -240, 60, -60, -360};
        const int delta =
            deltas[std::uniform_int_distribution<std::size_t>(0, std::size(deltas) - 1)(rng_)];
        SendWheel(grid_->viewport(), QPoint(5, 5), QPoint(0, delta));
        if (!s.focused) {
            Expect(s.current, s.open, 0);
            return;
        }
        wheel_ += delta;
        const int notches = wheel_ / 120;
        wheel_ %= 120;
        // Walk the notches, each one on the grid as the previous handler left it.
        Cell cell = s.current;
        int rows = s.rows;
        std::size_t call = 0;
        for (int i = 0; i < std::abs(notches); ++i) {
            const std::int64_t row = cell.row + (notches > 0 ? -1 : 1);
            if (row < 0 || row >= rows) {
                break;
            }
            cell.row = row;
            ASSERT_LT(call, calls_.size());
            EXPECT_EQ(calls_[call].first, cell) << "notch " << i;
            if (const int order = calls_[call].second; order > 0) {
                rows = order;
                cell = {std::min<std::int64_t>(cell.col, order - 1),
                        std::min<std::int64_t>(cell.row, order - 1)};
            }
            ++call;
        }
        Expect(cell, call > 0 ? false : s.open, int(call));
    }

    void RandomResize(const Seen& s) {
        static const int orders[] = {-3, 0, 1, 2, 3, 5, 8, 12, 40, INT_MAX};
        const int order =
            orders[std::uniform_int_distribution<std::size_t>(0, std::size(orders) - 1)(rng_)];
        grid_->SetColCount(order);
        grid_->SetRowCount(order);
        const int n = std::max(order, 1);
        const Cell pulled{std::min<std::int64_t>(s.current.col, n - 1),
                          std::min<std::int64_t>(s.current.row, n - 1)};
        Expect(pulled, pulled == s.current && s.open, 0);
    }

    void ExpectCalls(Cell at, std::size_t count) {
        ASSERT_EQ(calls_.size(), count);
        if (count == 1) {
            EXPECT_EQ(calls_[0].first, at) << "raised after the grid's own reaction";
        }
    }

    void Expect(Cell cell, bool open, int clicks) {
        EXPECT_EQ(int(calls_.size()), clicks);
        EXPECT_EQ(grid_->Col(), cell.col);
        EXPECT_EQ(grid_->Row(), cell.row);
        EXPECT_EQ(grid_->EditorMode(), open);
        clicksSeen_ += clicks;
        editsSeen_ += open;
        EXPECT_GE(grid_->Col(), 0);
        EXPECT_LT(grid_->Col(), grid_->ColCount());
        EXPECT_GE(grid_->Row(), 0);
        EXPECT_LT(grid_->Row(), grid_->RowCount());
        if (grid_->EditorMode()) {
            const LineTextEdit* editor = grid_->InplaceEditor();
            const std::string shown = editor->Line().Text().toStdString();
            EXPECT_EQ(grid_->Cells(grid_->Col(), grid_->Row()), shown);
            EXPECT_EQ(editor->geometry(), grid_->CellRect(grid_->Col(), grid_->Row()));
            texts_[{grid_->Col(), grid_->Row()}] = shown;
        }
    }

    void ExpectEveryText() {
        std::size_t filled = 0;
        for (const auto& [at, text] : texts_) {
            EXPECT_EQ(grid_->Cells(at.first, at.second), text);
            filled += !text.empty();
        }
        EXPECT_EQ(grid_->Store().Size(), filled) << "no text landed anywhere else";
    }

    QWidget host_;
    QLineEdit* before_ = nullptr;
    TStringGrid* grid_ = nullptr;
    QLineEdit* after_ = nullptr;
    std::mt19937 rng_{20240611};
    std::vector<std::pair<Cell, int>> calls_; // where each OnClick found the grid; order set
    std::map<std::pair<int, int>, std::string> texts_;
    int wheel_ = 0;
    int clicksSeen_ = 0;
    int editsSeen_ = 0;
};

} // namespace

TEST_F(RandomRun, KeepsItsInvariantsEventAfterEvent) {
    for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        const Seen seen = Look();
        calls_.clear();
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (kind < 55) {
            RandomKey(seen);
        } else if (kind < 80) {
            RandomPress(seen);
        } else if (kind < 95) {
            RandomWheel(seen);
        } else {
            RandomResize(seen);
        }
        if (step % 100 == 0) {
            QApplication::processEvents(); // paint now and then, at whatever order
            ExpectEveryText();
        }
        if (HasFailure()) {
            ADD_FAILURE() << "at step " << step;
        }
    }
    ExpectEveryText();
    // The run itself must have reached the interesting states often.
    EXPECT_GT(clicksSeen_, 500);
    EXPECT_GT(editsSeen_, 300);
}
