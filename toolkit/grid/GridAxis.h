// SPDX-License-Identifier: MIT
#pragma once
// One direction of the grid (columns or rows) as plain arithmetic: cell count,
// fixed cells, the first scrolled cell in view, the current cell and the
// selection anchor. Every cell has the same size, so no per-cell array exists
// and positions are computed in 64 bits for counts up to 2147483647.

#include <cstdint>

class GridAxis {
public:
    // step: cell size plus its trailing grid line.
    explicit GridAxis(int step) : step_(step) {}

    int Step() const { return step_; }
    int CellSize() const { return step_ - 1; }

    int Count() const { return count_; }
    int Fixed() const { return fixed_; }
    int First() const { return first_; }
    int Current() const { return current_; }
    int Anchor() const { return anchor_; }
    int Last() const { return count_ - 1; }

    // count >= 1; fixed cells shrink to leave one scrollable cell. Current
    // cell, anchor and view are pulled back inside.
    void SetCount(int count);
    // Clamped to [0, Count() - 1]; view, current cell and anchor go to it.
    void SetFixed(int fixed);
    // Client pixels along this direction; the view is pulled back if needed.
    void SetExtent(int pixels);

    void SetFirst(std::int64_t first);
    void ScrollBy(std::int64_t cells) { SetFirst(first_ + cells); }
    // Moves the current cell (clamped); the anchor follows unless extending.
    void SetCurrent(std::int64_t index, bool extend);
    // Scrolls the least needed to show the current cell whole.
    void ShowCurrent();

    std::int64_t Clamp(std::int64_t index) const;
    bool AllFit(int pixels) const;
    // Scrolled cells that fit whole after the fixed ones, at least 1.
    int WholeInView() const;
    int LastWholeInView() const;
    // The last whole cell in view minus the first, at least 1.
    int Page() const;
    int MaxFirst() const;

    // Client pixel of a cell's leading edge; cells scrolled away lie before
    // the fixed area.
    std::int64_t Position(std::int64_t index) const;
    // The cell under a client pixel, or -1 for the blank area beyond the last.
    int IndexAt(std::int64_t pixel) const;
    bool IsSelected(std::int64_t index) const;

    // The cells ForEachInView visits, as slots 0 .. InViewCount() - 1 in its
    // order, so that a reader can number them without a list.
    int InViewCount() const;
    int InViewAt(int slot) const;
    // The slot of a cell, or -1 when it does not show.
    int SlotInView(std::int64_t index) const;

    // visit(index, pixel) for the fixed cells and then the scrolled cells
    // that show at least partly: only as many as the client area holds.
    template <class Visit> void ForEachInView(Visit&& visit) const {
        std::int64_t pixel = 0;
        for (std::int64_t i = 0; i < fixed_ && pixel < extent_; ++i, pixel += step_) {
            visit(int(i), int(pixel));
        }
        for (std::int64_t i = first_; i < count_ && pixel < extent_; ++i, pixel += step_) {
            visit(int(i), int(pixel));
        }
    }

private:
    std::int64_t fixedPixels() const { return std::int64_t(fixed_) * step_; }
    int fixedInView() const;

    int step_;
    int count_ = 5;
    int fixed_ = 1;
    int first_ = 1;
    int current_ = 1;
    int anchor_ = 1;
    int extent_ = 0;
};
