#pragma once
// What a navigation key does to the grid: where the current cell goes and how
// far the view scrolls along. Kept apart from the widget so the key table can
// be read (and tested) as plain arithmetic.

#include <cstdint>

#include "GridAxis.h"

struct GridKeyMove {
    bool navigation = false; // false: the key is not one of the grid's moves
    std::int64_t col = 0;    // target before clamping into the grid
    std::int64_t row = 0;
    int scrollCols = 0; // the view scrolls by this many cells first
    int scrollRows = 0;

    // key is a Qt::Key value.
    static GridKeyMove For(int key, bool ctrl, const GridAxis& cols, const GridAxis& rows);
};
