// SPDX-License-Identifier: MIT
#include "toolkit/grid/BlockUndo.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

BlockShape BlockShape::Rectangle(int col, int row, int width, int height) {
    BlockShape shape;
    shape.col_ = col;
    shape.row_ = row;
    shape.width_ = width;
    shape.height_ = height;
    return shape;
}

BlockShape BlockShape::Ragged(int col, int row, std::vector<int> rowLengths) {
    if (rowLengths.empty()) {
        throw std::invalid_argument("a block has at least one row");
    }
    BlockShape shape;
    shape.col_ = col;
    shape.row_ = row;
    shape.width_ = *std::max_element(rowLengths.begin(), rowLengths.end());
    shape.height_ = int(rowLengths.size());
    shape.rowLengths_ = std::move(rowLengths);
    return shape;
}

bool BlockShape::Contains(int col, int row) const {
    if (col < col_ || row < row_ || col - col_ >= width_ || row - row_ >= height_) {
        return false;
    }
    return rowLengths_.empty() || col - col_ < rowLengths_[std::size_t(row - row_)];
}

BlockUndo BlockUndo::Before(const CellStore& store, BlockShape shape) {
    BlockUndo undo;
    if (shape.Width() > 0 && shape.Height() > 0) {
        store.ForEachIn(shape.Col(), shape.Row(), shape.LastCol(), shape.LastRow(),
                        [&](int col, int row, const std::string& text) {
                            if (shape.Contains(col, row)) {
                                undo.replaced_.push_back({col, row, text});
                            }
                        });
    }
    undo.shape_ = std::move(shape);
    undo.held_ = true;
    return undo;
}

CellWrites BlockUndo::Writes(const CellStore& store) const {
    CellWrites writes;
    if (!held_ || shape_.Width() <= 0 || shape_.Height() <= 0) {
        return writes;
    }
    writes.entries.reserve(replaced_.size());
    auto kept = replaced_.begin();
    const auto before = [](const CellWrite& cell, int col, int row) {
        return cell.col < col || (cell.col == col && cell.row < row);
    };
    // Both walks go column by column, so one pass merges them.
    store.ForEachIn(shape_.Col(), shape_.Row(), shape_.LastCol(), shape_.LastRow(),
                    [&](int col, int row, const std::string&) {
                        if (!shape_.Contains(col, row)) {
                            return;
                        }
                        for (; kept != replaced_.end() && before(*kept, col, row); ++kept) {
                            writes.Add(kept->col, kept->row, kept->text);
                        }
                        if (kept != replaced_.end() && kept->col == col && kept->row == row) {
                            writes.Add(col, row, kept->text);
                            ++kept;
                        } else {
                            writes.Add(col, row, std::string());
                        }
                    });
    for (; kept != replaced_.end(); ++kept) {
        writes.Add(kept->col, kept->row, kept->text);
    }
    return writes;
}
