// SPDX-License-Identifier: MIT
#pragma once
// Texts bound for the grid's cells, handed over at once: one cell typed into,
// or a whole block pasted, cut or undone. The bounding rectangle lets the grid
// repaint and tell assistive tools once for all of them.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What a change of the grid's cells was, so that the window can tell
// assistive tools: a block operation, or a cell typed into; a copy, and a
// paste that found no text, change nothing but are told too.
enum class TBlockAction { Paste, Cut, Delete, Undo, Redo, Typing, Copy, NothingToPaste };

struct CellWrite {
    int col = 0;
    int row = 0;
    std::string text;
};

struct CellWrites {
    std::vector<CellWrite> entries; // written in this order
    // The smallest rectangle holding every entry, edges included; left > right
    // while there is none.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }

    void Add(int col, int row, std::string text) {
        entries.push_back(CellWrite{col, row, std::move(text)});
        if (entries.size() == 1) {
            left = right = col;
            top = bottom = row;
            return;
        }
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
};
