// SPDX-License-Identifier: MIT
#pragma once
// The grid's bounded history of changes: each block operation and each closed
// editing of a cell is one step, holding what takes it back. A step's writes
// are swapped into the grid's store, not copied: swapped in, they take the
// step back and come out holding what puts it back again, so that neither
// undo nor redo needs memory the operation did not set aside.

#include <cstddef>
#include <vector>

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
    // The length of row r (0 .. Height() - 1) from the left column.
    int RowLength(int r) const {
        return rowLengths_.empty() ? width_ : rowLengths_[std::size_t(r)];
    }

private:
    int col_ = 0;
    int row_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> rowLengths_; // empty for a rectangle
};

class BlockUndo {
public:
    // Kept at most; older steps are forgotten first, and before that once the
    // texts of all steps pass kByteLimit (the newest step is always kept).
    static constexpr std::size_t kStepLimit = 100;
    static constexpr std::size_t kByteLimit = std::size_t(256) << 20;

    struct Step {
        TBlockAction action = TBlockAction::Paste;
        BlockShape shape;
        // Swapped into the store: undoes the step (or redoes it, once undone).
        CellWrites writes;
        std::size_t bytes = 0;
    };

    explicit BlockUndo(std::size_t byteLimit = kByteLimit) : byteLimit_(byteLimit) {}

    // Room for one more step, made before an operation writes anything, so
    // that Add cannot fail after it.
    void Reserve();
    // A step done: writes is what takes it back. Forgets the steps undone.
    void Add(TBlockAction action, BlockShape shape, CellWrites&& writes);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The step Undo takes back: swap its writes into the store, then Undone().
    Step& ToUndo() { return steps_[done_ - 1]; }
    void Undone();
    // The step Redo puts back: swap its writes into the store, then Redone().
    Step& ToRedo() { return steps_[done_]; }
    void Redone();

    std::size_t StepCount() const { return steps_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    static std::size_t bytesOf(const CellWrites& writes);
    void recount(Step& step);
    void forgetOldest();

    std::vector<Step> steps_; // oldest first
    std::size_t done_ = 0;    // steps_[0 .. done_) are done, the rest undone
    std::size_t bytes_ = 0;
    std::size_t byteLimit_;
};
