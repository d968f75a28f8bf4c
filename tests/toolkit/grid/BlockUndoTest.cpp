// SPDX-License-Identifier: MIT
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/grid/BlockUndo.h"

namespace {

void apply(CellStore& store, const std::vector<CellWrite>& writes) {
    for (const CellWrite& cell : writes) {
        store.Set(cell.col, cell.row, cell.text);
    }
}

// One step of the grid's toggle: record the reverse, then write.
void toggle(CellStore& store, BlockUndo& undo) {
    const CellWrites writes = undo.Writes(store);
    BlockUndo next = undo.Reverse(store);
    apply(store, writes.entries);
    undo = std::move(next);
}

TEST(GridBlockUndo, PastingIntoEmptyCellsKeepsNoText) {
    CellStore store;
    store.Set(9, 9, "outside");
    BlockUndo undo = BlockUndo::Before(store, BlockShape::Ragged(0, 0, {3, 3, 3}));
    EXPECT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.KeptCount(), 0u);
}

TEST(GridBlockUndo, TogglesBackAndForthExactly) {
    CellStore store;
    store.Set(1, 1, "old");
    store.Set(2, 1, "right of the short row");
    store.Set(0, 3, "below");
    // A paste of "a\tb\tc\nd" at (0, 1): the second row is one field long.
    const BlockShape shape = BlockShape::Ragged(0, 1, {3, 1});
    BlockUndo undo = BlockUndo::Before(store, shape);
    apply(store, {{0, 1, "a"}, {1, 1, "b"}, {2, 1, ""}, {0, 2, "d"}});
    EXPECT_EQ(undo.KeptCount(), 2u);

    toggle(store, undo);
    EXPECT_EQ(store.Get(0, 1), "");
    EXPECT_EQ(store.Get(1, 1), "old");
    EXPECT_EQ(store.Get(2, 1), "right of the short row");
    EXPECT_EQ(store.Get(0, 2), "");
    EXPECT_EQ(store.Get(0, 3), "below");
    EXPECT_EQ(store.Size(), 3u);

    toggle(store, undo);
    EXPECT_EQ(store.Get(0, 1), "a");
    EXPECT_EQ(store.Get(1, 1), "b");
    EXPECT_EQ(store.Get(2, 1), "");
    EXPECT_EQ(store.Get(0, 2), "d");
    EXPECT_EQ(store.Size(), 4u);

    toggle(store, undo);
    EXPECT_EQ(store.Get(1, 1), "old");
    EXPECT_EQ(store.Get(2, 1), "right of the short row");
}

TEST(GridBlockUndo, CellsRightOfAShortRowAreNotTouched) {
    CellStore store;
    store.Set(1, 1, "stays");
    BlockUndo undo = BlockUndo::Before(store, BlockShape::Ragged(0, 0, {2, 1}));
    EXPECT_EQ(undo.KeptCount(), 0u);
    store.Set(1, 1, "typed later");
    for (const CellWrite& cell : undo.Writes(store).entries) {
        EXPECT_FALSE(cell.col == 1 && cell.row == 1);
    }
}

TEST(GridBlockUndo, DeleteOfTheWholeLargestGridCostsOnlyTheStoredCells) {
    CellStore store;
    store.Set(0, 0, "1");
    store.Set(INT_MAX - 1, INT_MAX - 1, "far");
    store.Set(5, INT_MAX, "beyond the grid");
    const BlockShape all = BlockShape::Rectangle(0, 0, INT_MAX, INT_MAX);
    BlockUndo undo = BlockUndo::Before(store, all);
    EXPECT_EQ(undo.KeptCount(), 2u);
    apply(store, {{0, 0, ""}, {INT_MAX - 1, INT_MAX - 1, ""}});
    toggle(store, undo);
    EXPECT_EQ(store.Get(0, 0), "1");
    EXPECT_EQ(store.Get(INT_MAX - 1, INT_MAX - 1), "far");
    EXPECT_EQ(store.Get(5, INT_MAX), "beyond the grid");
    toggle(store, undo);
    EXPECT_EQ(store.Size(), 1u);
}

TEST(GridBlockUndo, NothingToTakeBackAtFirst) {
    const CellStore store;
    const BlockUndo undo;
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_TRUE(undo.Writes(store).Empty());
}

} // namespace
