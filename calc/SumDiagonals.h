// SPDX-License-Identifier: MIT
#pragma once
// The sums of the main and the secondary diagonal of a square matrix of cell
// texts, read through a caller's reader so that the calculation knows no widget.

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "calc/Convert.h"

// Exact sums: at most 2^31 terms of 32-bit values always fit in 64 bits.
struct TDiagonalSums {
    int64_t MainSum;
    int64_t SecondarySum;
};

// What a reader returns for cell (column, row).
template <class Reader> using CellText = std::invoke_result_t<Reader&, int32_t, int32_t>;

template <class Reader>
concept YieldsText = std::convertible_to<CellText<Reader>, std::string_view>;

// A reader yields the text of cell (column, row). Each part fits one line, so
// every clang-format lays the concept out alike.
template <class Reader>
concept CellReader = std::invocable<Reader&, int32_t, int32_t> && YieldsText<Reader>;

// Reads column by column from the left and, within a column, in ascending
// rows; the centre cell of an odd order is read twice, for the main diagonal
// first. Only diagonal cells are read, so the cost is linear in the order.
// The first text that is no integer throws its EConvertError and no sum is
// delivered. An order below 1 reads nothing. The sums are exact: a sum past
// the 32-bit range is shown as it is, never wrapped around.
template <CellReader Reader> TDiagonalSums SumDiagonals(int32_t order, Reader&& read) {
    int64_t mainSum = 0;
    int64_t secondarySum = 0;
    auto addMain = [&](int32_t column) { mainSum += TextToInteger(read(column, column)); };
    auto addSecondary = [&](int32_t column, int32_t row) {
        secondarySum += TextToInteger(read(column, row));
    };
    // column < order <= INT32_MAX, so neither ++column nor order - 1 - column overflows.
    for (int32_t column = 0; column < order; ++column) {
        const int32_t secondaryRow = order - 1 - column;
        if (column <= secondaryRow) {
            addMain(column);
            addSecondary(column, secondaryRow);
        } else {
            addSecondary(column, secondaryRow);
            addMain(column);
        }
    }
    return {mainSum, secondarySum};
}
