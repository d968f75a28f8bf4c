// SPDX-License-Identifier: MIT
// The grid's history of changes over a plain store: steps swapped in and out,
// what a new step forgets, its bounds, and undo without fresh memory.

#include <climits>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FailingAllocation.h"
#include "toolkit/grid/BlockUndo.h"
#include "toolkit/grid/CellStore.h"

namespace {

// What the grid does with a step's writes, without the widget.
void swapIn(CellStore& store, CellWrites& writes) {
    for (CellWrite& write : writes.entries) {
        store.Swap(write.col, write.row, write.text);
    }
}

CellWrites writesOf(std::vector<CellWrite> entries) {
    CellWrites writes;
    for (CellWrite& entry : entries) {
        writes.Add(entry.col, entry.row, std::move(entry.text));
    }
    return writes;
}

// Writes a one-cell step as an operation would: swapped in, then recorded.
void change(CellStore& store, BlockUndo& history, int col, int row, std::string text) {
    CellWrites writes = writesOf({{col, row, std::move(text)}});
    history.Reserve();
    swapIn(store, writes);
    history.Add(TBlockAction::Paste, BlockShape::Rectangle(col, row, 1, 1), std::move(writes));
}

void undo(CellStore& store, BlockUndo& history) {
    swapIn(store, history.ToUndo().writes);
    history.Undone();
}

void redo(CellStore& store, BlockUndo& history) {
    swapIn(store, history.ToRedo().writes);
    history.Redone();
}

TEST(GridCellStoreSwap, ExchangesTextsAndEmptiesWithoutCopying) {
    CellStore store;
    store.Set(1, 1, "old");
    const std::string longText(1000, 'x');
    std::string text = longText;
    const char* const heap = text.data();
    store.Swap(1, 1, text); // exchange
    EXPECT_EQ(text, "old");
    EXPECT_EQ(store.Get(1, 1), longText);
    EXPECT_EQ(store.Get(1, 1).data(), heap) << "the text was copied, not taken over";
    std::string none;
    store.Swap(1, 1, none); // empty a cell: its text comes out
    EXPECT_EQ(none.data(), heap);
    EXPECT_EQ(store.Size(), 0u);
    std::string still;
    store.Swap(2, 2, still); // an empty cell emptied
    EXPECT_TRUE(still.empty());
    EXPECT_EQ(store.Size(), 0u);
    store.Swap(3, 0, none); // fill an empty one
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(store.Get(3, 0), longText);
    EXPECT_THROW(store.Swap(-1, 0, none), std::out_of_range);
}

TEST(GridCellStoreSwap, FillThatRunsOutOfMemoryLeavesStoreAndTextAsTheyWere) {
    if (!FailingAllocation::Works()) {
        GTEST_SKIP() << "the sanitizers own the allocator";
    }
    for (int n = 0;; ++n) {
        CellStore store;
        for (int row = 0; row < 600; ++row) { // several chunks
            store.Set(0, row * 2, "cell " + std::to_string(row));
        }
        std::string text(100, 'y');
        bool failed = false;
        {
            FailingAllocation fail(n);
            try {
                store.Swap(0, 501, text);
            } catch (const std::bad_alloc&) {
            }
            failed = fail.Failed();
        }
        if (failed) {
            EXPECT_EQ(text, std::string(100, 'y')) << n;
            EXPECT_EQ(store.Get(0, 501), "") << n;
            EXPECT_EQ(store.Size(), 600u) << n;
            EXPECT_EQ(store.Get(0, 502), "cell 251") << n;
        } else {
            EXPECT_EQ(store.Get(0, 501), std::string(100, 'y'));
            break;
        }
    }
}

TEST(GridBlockUndo, UndoAndRedoWalkTheStepsBackAndForth) {
    CellStore store;
    BlockUndo history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    change(store, history, 0, 0, "1");
    change(store, history, 0, 0, "2");
    change(store, history, 1, 0, "3");
    undo(store, history);
    EXPECT_EQ(store.Get(1, 0), "");
    undo(store, history);
    EXPECT_EQ(store.Get(0, 0), "1");
    EXPECT_TRUE(history.CanRedo());
    redo(store, history);
    EXPECT_EQ(store.Get(0, 0), "2");
    undo(store, history);
    undo(store, history);
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(history.CanUndo());
    redo(store, history);
    redo(store, history);
    redo(store, history);
    EXPECT_EQ(store.Get(0, 0), "2");
    EXPECT_EQ(store.Get(1, 0), "3");
    EXPECT_FALSE(history.CanRedo());
}

TEST(GridBlockUndo, NewStepForgetsTheStepsUndone) {
    CellStore store;
    BlockUndo history;
    change(store, history, 0, 0, "1");
    change(store, history, 0, 0, "2");
    undo(store, history);
    change(store, history, 0, 0, "9");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 2u);
    undo(store, history);
    EXPECT_EQ(store.Get(0, 0), "1");
}

TEST(GridBlockUndo, KeepsTheNewestStepsUpToItsLimit) {
    CellStore store;
    BlockUndo history;
    for (int i = 0; i < int(BlockUndo::kStepLimit) + 20; ++i) {
        change(store, history, 0, 0, std::to_string(i));
    }
    EXPECT_EQ(history.StepCount(), BlockUndo::kStepLimit);
    int undone = 0;
    while (history.CanUndo()) {
        undo(store, history);
        ++undone;
    }
    EXPECT_EQ(undone, int(BlockUndo::kStepLimit));
    EXPECT_EQ(store.Get(0, 0), "19"); // the oldest step kept was the 21st
}

TEST(GridBlockUndo, TextsPastTheByteLimitForgetOlderStepsButNeverTheNewest) {
    constexpr std::size_t kLimit = 30000;
    CellStore store;
    BlockUndo history(kLimit);
    const std::string big(kLimit / 3, 'z');
    for (int i = 0; i < 4; ++i) {
        store.Set(0, i, big);
        change(store, history, 0, i, "small"); // keeps the big text it replaced
    }
    EXPECT_LE(history.Bytes(), kLimit);
    EXPECT_EQ(history.StepCount(), 2u);
    CellStore other;
    BlockUndo alone(kLimit);
    other.Set(0, 0, std::string(kLimit + 1, 'w'));
    change(other, alone, 0, 0, "");
    EXPECT_EQ(alone.StepCount(), 1u);
    undo(other, alone);
    EXPECT_EQ(other.Get(0, 0).size(), kLimit + 1);
}

TEST(GridBlockUndo, UndoAndRedoOfAnEmptyingNeedNoFreshMemory) {
    if (!FailingAllocation::Works()) {
        GTEST_SKIP() << "the sanitizers own the allocator";
    }
    CellStore store;
    BlockUndo history;
    change(store, history, 2, 3, std::string(64, 'a'));
    // Undoing the fill empties the cell; it takes the text over, allocating nothing.
    FailingAllocation fail(0);
    undo(store, history);
    EXPECT_FALSE(fail.Failed());
    EXPECT_EQ(store.Size(), 0u);
}

TEST(GridBlockShape, RaggedRowsHoldOnlyTheirOwnLength) {
    const BlockShape shape = BlockShape::Ragged(1, 1, {3, 1});
    EXPECT_EQ(shape.Width(), 3);
    EXPECT_EQ(shape.Height(), 2);
    EXPECT_TRUE(shape.Contains(3, 1));
    EXPECT_TRUE(shape.Contains(1, 2));
    EXPECT_FALSE(shape.Contains(2, 2));
    EXPECT_FALSE(shape.Contains(0, 1));
    EXPECT_THROW(BlockShape::Ragged(0, 0, {}), std::invalid_argument);
    const BlockShape all = BlockShape::Rectangle(0, 0, INT_MAX, INT_MAX);
    EXPECT_TRUE(all.Contains(INT_MAX - 1, INT_MAX - 1));
}

} // namespace
