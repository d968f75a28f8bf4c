// SPDX-License-Identifier: MIT
#pragma once
// The grid's one-level undo of a paste, cut or delete: it keeps only the
// texts the operation replaced (pasting into empty cells keeps none), and
// taking it back yields the record that puts it back again.

#include <string>
#include <vector>

#include "toolkit/grid/CellStore.h"
#include "toolkit/grid/CellWrites.h"

// The cells an operation writes: each row of a pasted block has its own
// length from the block's left column; a cut or delete covers a rectangle,
// which may be any size the grid has.
class BlockShape {
public:
    BlockShape() = default;
    static BlockShape Rectangle(int col, int row, int width, int height);
    // rowLengths: at least one row, each length 0 or more.
    static BlockShape Ragged(int col, int row, std::vector<int> rowLengths);

    int Col() const { return col_; }
    int Row() const { return row_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int LastCol() const { return col_ + width_ - 1; }
    int LastRow() const { return row_ + height_ - 1; }
    bool Contains(int col, int row) const;

private:
    int col_ = 0;
    int row_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> rowLengths_; // empty for a rectangle
};

class BlockUndo {
public:
    BlockUndo() = default; // nothing to take back

    // Taken before an operation writes the cells of shape.
    static BlockUndo Before(const CellStore& store, BlockShape shape);

    bool CanUndo() const { return held_; }
    // What brings the shape back to the texts kept, column by column: every
    // kept text, and "" for every other cell that holds a text now.
    CellWrites Writes(const CellStore& store) const;
    // The record that undoes those writes: taken from the store before they happen.
    BlockUndo Reverse(const CellStore& store) const { return Before(store, shape_); }
    // Texts kept (0 after pasting into empty cells).
    std::size_t KeptCount() const { return replaced_.size(); }
    const BlockShape& Shape() const { return shape_; }

private:
    bool held_ = false;
    BlockShape shape_;
    std::vector<CellWrite> replaced_; // column by column, no empty text
};
