#include <climits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "CellStore.h"

TEST(GridCellStore, NeverWrittenCellsReadEmptyAnywhere) {
    const CellStore store;
    for (const auto& [col, row] :
         {std::pair{0, 0}, {4, 4}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MAX, INT_MAX}}) {
        EXPECT_EQ(store.Get(col, row), "") << col << "," << row;
    }
    EXPECT_EQ(store.Get(-1, -5), "");
}

TEST(GridCellStore, KeepsEachAddressApart) {
    // Addresses that a 32-bit packing or a mixed-up col/row would merge.
    CellStore store;
    const std::pair<int, int> cells[] = {{0, 0},       {0, 1},       {1, 0},
                                         {INT_MAX, 0}, {0, INT_MAX}, {INT_MAX - 1, INT_MAX},
                                         {65536, 0},   {0, 65536}};
    for (const auto& [col, row] : cells) {
        store.Set(col, row, std::to_string(col) + "/" + std::to_string(row));
    }
    for (const auto& [col, row] : cells) {
        EXPECT_EQ(store.Get(col, row), std::to_string(col) + "/" + std::to_string(row));
    }
    EXPECT_EQ(store.Size(), std::size(cells));
}

TEST(GridCellStore, EmptyTextErasesAndBytesStayAsWritten) {
    CellStore store;
    const std::string bytes("a\0b\xff%s'", 7);
    store.Set(2, 3, bytes);
    EXPECT_EQ(store.Get(2, 3), bytes);
    store.Set(2, 3, "");
    EXPECT_EQ(store.Get(2, 3), "");
    EXPECT_EQ(store.Size(), 0u);
}

TEST(GridCellStore, NegativeAddressIsRefused) {
    CellStore store;
    EXPECT_THROW(store.Set(-1, 0, "x"), std::out_of_range);
    EXPECT_THROW(store.Set(0, -1, "x"), std::out_of_range);
    EXPECT_EQ(store.Size(), 0u);
}
