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

void BlockUndo::Reserve() {
    steps_.reserve(std::min(steps_.size(), kStepLimit) + 1);
}

void BlockUndo::Add(TBlockAction action, BlockShape shape, CellWrites&& writes) {
    // The steps undone cannot come back after a new one.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    Step step{action, std::move(shape), std::move(writes), 0};
    step.bytes = bytesOf(step.writes);
    bytes_ += step.bytes;
    steps_.push_back(std::move(step)); // room made by Reserve
    done_ = steps_.size();
    while (steps_.size() > kStepLimit || (steps_.size() > 1 && bytes_ > byteLimit_)) {
        forgetOldest();
    }
}

void BlockUndo::Undone() {
    --done_;
    recount(steps_[done_]);
}

void BlockUndo::Redone() {
    recount(steps_[done_]);
    ++done_;
}

std::size_t BlockUndo::bytesOf(const CellWrites& writes) {
    std::size_t bytes = writes.entries.capacity() * sizeof(CellWrite);
    for (const CellWrite& write : writes.entries) {
        bytes += write.text.size();
    }
    return bytes;
}

void BlockUndo::recount(Step& step) {
    // Swapped, the writes hold the other side's texts.
    bytes_ -= step.bytes;
    step.bytes = bytesOf(step.writes);
    bytes_ += step.bytes;
}

void BlockUndo::forgetOldest() {
    bytes_ -= steps_.front().bytes;
    steps_.erase(steps_.begin()); // moves at most kStepLimit steps, no texts
    --done_;
}
