// SPDX-License-Identifier: MIT
// The grid's one way into its store: typed edits and blocks alike, all or
// nothing, told to assistive tools once.

#include "tests/toolkit/grid/GridFixture.h"
#include "toolkit/grid/CellWrites.h"

namespace {

struct SeenEvent {
    QAccessible::Event type;
    int firstRow = -1;
    int firstColumn = -1;
    int lastRow = -1;
    int lastColumn = -1;
};
std::vector<SeenEvent> gSeen;

void Record(QAccessibleEvent* event) {
    SeenEvent seen{event->type()};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        seen = {event->type(), change->firstRow(), change->firstColumn(), change->lastRow(),
                change->lastColumn()};
    }
    gSeen.push_back(seen);
}

// Records what a tool would hear. Qt hands out events only while a platform
// bridge listens: run with QT_QPA_PLATFORM=xcb and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 under a D-Bus session to see it hear.
class ListeningTool {
public:
    ListeningTool() : previous_(QAccessible::installUpdateHandler(Record)) { gSeen.clear(); }
    ~ListeningTool() { QAccessible::installUpdateHandler(previous_); }
    static bool BridgeUp() {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
        }
        return QAccessible::isActive();
    }

private:
    QAccessible::UpdateHandler previous_;
};

CellWrites Block(int left, int top, int right, int bottom, const std::string& text) {
    CellWrites writes;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            writes.Add(col, row, text + std::to_string(col) + std::to_string(row));
        }
    }
    return writes;
}

} // namespace

TEST(CellWritesTest, TheRectangleBoundsEveryEntry) {
    CellWrites writes;
    EXPECT_TRUE(writes.Empty());
    writes.Add(3, 4, "a");
    EXPECT_EQ((std::vector<int>{writes.left, writes.top, writes.right, writes.bottom}),
              (std::vector<int>{3, 4, 3, 4}));
    writes.Add(1, 7, "b");
    writes.Add(5, 2, "");
    EXPECT_EQ((std::vector<int>{writes.left, writes.top, writes.right, writes.bottom}),
              (std::vector<int>{1, 2, 5, 7}));
    EXPECT_EQ(writes.Size(), 3u);
    EXPECT_EQ(writes.entries[2].text, "");
}

TEST_F(GridTest, ABlockIsWrittenWholeAndTheOpenEditorShowsItsCell) {
    grid_->SetCells(4, 4, "outside");
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid_->EditorMode());
    grid_->WriteCells(Block(0, 0, 2, 1, "v"));
    EXPECT_EQ(grid_->Cells(0, 0), "v00");
    EXPECT_EQ(grid_->Cells(2, 1), "v21");
    EXPECT_EQ(grid_->Cells(4, 4), "outside");
    EXPECT_EQ(grid_->Store().Size(), 7u);
    EXPECT_EQ(grid_->InplaceEditor()->text(), "v00");
}

// A write that fails midway leaves every cell as it was: those it had
// filled, emptied or written twice.
TEST_F(GridTest, AFailedBlockWriteLeavesTheStoreAsItWas) {
    grid_->SetCells(0, 0, "keep");
    grid_->SetCells(1, 0, "gone?");
    CellWrites writes;
    writes.Add(0, 0, "first");
    writes.Add(1, 0, "");
    writes.Add(2, 0, "new");
    writes.Add(0, 0, "second");
    writes.Add(-1, 0, "no such cell");
    writes.Add(3, 0, "never");
    EXPECT_THROW(grid_->WriteCells(writes), std::out_of_range);
    EXPECT_EQ(grid_->Cells(0, 0), "keep");
    EXPECT_EQ(grid_->Cells(1, 0), "gone?");
    EXPECT_EQ(grid_->Cells(2, 0), "");
    EXPECT_EQ(grid_->Cells(3, 0), "");
    EXPECT_EQ(grid_->Store().Size(), 2u);
}

TEST_F(GridTest, AToolHearsOfABlockOnceAndOfTheTypedCellByName) {
    if (!ListeningTool::BridgeUp()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    const ListeningTool tool;
    grid_->WriteCells(Block(0, 0, 99, 99, "x"));
    ASSERT_EQ(gSeen.size(), 1u) << "one event for ten thousand cells";
    EXPECT_EQ(gSeen[0].type, QAccessible::TableModelChanged);
    EXPECT_EQ((std::vector<int>{gSeen[0].firstRow, gSeen[0].firstColumn, gSeen[0].lastRow,
                                gSeen[0].lastColumn}),
              (std::vector<int>{0, 0, 99, 99}));

    gSeen.clear();
    grid_->SetCells(3, 3, "not current");
    EXPECT_TRUE(gSeen.empty());
    Type("7");
    EXPECT_EQ(grid_->Cells(0, 0), "7");
    ASSERT_FALSE(gSeen.empty());
    EXPECT_TRUE(std::any_of(gSeen.begin(), gSeen.end(), [](const SeenEvent& seen) {
        return seen.type == QAccessible::NameChanged;
    }));
    EXPECT_TRUE(std::none_of(gSeen.begin(), gSeen.end(), [](const SeenEvent& seen) {
        return seen.type == QAccessible::TableModelChanged;
    }));
}

// Typing writes through the grid, once per change, and never reloads the
// editor under the caret.
TEST_F(GridTest, TypingKeepsTheCaretWhereTheUserPutIt) {
    grid_->SetCells(0, 0, "1234");
    Key(Qt::Key_F2);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Type("x");
    EXPECT_EQ(grid_->Cells(0, 0), "12x34");
    EXPECT_EQ(grid_->InplaceEditor()->cursorPosition(), 3);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid_->Cells(0, 0), "1234") << "the editor's undo still works after the grid stored";
}
