// SPDX-License-Identifier: MIT
#include <climits>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/grid/CellStore.h"
#include "toolkit/grid/CellWrites.h"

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

TEST(GridCellStore, MatchesAPlainMapThroughSplitsAndMerges) {
    // Enough writes to fill, split and, through erasures, merge many chunks,
    // in the orders a user and the diagonal sums produce.
    CellStore store;
    std::map<std::pair<int, int>, std::string> model;
    std::mt19937 rng(4242);
    auto write = [&](int col, int row, const std::string& text) {
        store.Set(col, row, text);
        if (text.empty()) {
            model.erase({col, row});
        } else {
            model[{col, row}] = text;
        }
    };
    auto check = [&] {
        ASSERT_EQ(store.Size(), model.size());
        for (const auto& [at, text] : model) {
            ASSERT_EQ(store.Get(at.first, at.second), text) << at.first << "," << at.second;
        }
    };
    for (int col = 0; col < 40; ++col) { // row by row, left to right
        for (int row = 0; row < 40; ++row) {
            write(row, col, std::to_string(col * 40 + row));
        }
    }
    check();
    for (int col = 3000; col > 0; --col) { // backwards
        write(col, 3000 - col, "d" + std::to_string(col));
    }
    check();
    for (int i = 0; i < 20000; ++i) { // scattered writes and erasures
        const int col = std::uniform_int_distribution<int>(0, 60)(rng);
        const int row = std::uniform_int_distribution<int>(0, 60)(rng);
        const bool erase = std::uniform_int_distribution<int>(0, 2)(rng) == 0;
        write(col, row, erase ? "" : std::string(std::size_t(1 + i % 20), char('a' + i % 26)));
        EXPECT_EQ(store.Get(col, row), erase ? std::string() : model[std::pair(col, row)]);
    }
    check();
    for (const auto& [at, text] : std::map(model)) {
        write(at.first, at.second, "");
    }
    check();
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(store.Get(5, 5), "");
}

namespace {

struct OrderCase {
    const char* name;
    // Cells written before the block, each "col,row".
    std::vector<std::pair<int, int>> before;
    int col0, row0, width, height;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class GridCellStoreInOrder : public ::testing::TestWithParam<OrderCase> {};

} // namespace

TEST_P(GridCellStoreInOrder, BlockWrittenColumnByColumnReadsLikeAPlainMap) {
    // A block written in the store's own order mostly lands past the last
    // cell; it must read back, and keep its order, as any other write does.
    const OrderCase& c = GetParam();
    CellStore store;
    std::map<std::pair<int, int>, std::string> model;
    for (const auto& [col, row] : c.before) {
        store.Set(col, row, "b" + std::to_string(col));
        model[{col, row}] = "b" + std::to_string(col);
    }
    const auto modelAt = [&](int col, int row) {
        const auto found = model.find({col, row});
        return found == model.end() ? std::string() : found->second;
    };
    for (int col = c.col0; col < c.col0 + c.width; ++col) {
        for (int row = c.row0; row < c.row0 + c.height; ++row) {
            // Reading before writing, as the grid does, must not disturb the order.
            EXPECT_EQ(store.Get(col, row), modelAt(col, row));
            const std::string text = (col + row) % 7 == 0 ? "" : std::to_string(col * 1000 + row);
            store.Set(col, row, text);
            if (text.empty()) {
                model.erase({col, row});
            } else {
                model[{col, row}] = text;
            }
        }
    }
    ASSERT_EQ(store.Size(), model.size());
    auto expected = model.begin();
    store.ForEachIn(0, 0, INT_MAX, INT_MAX, [&](int col, int row, const std::string& text) {
        ASSERT_NE(expected, model.end());
        EXPECT_EQ(std::pair(col, row), expected->first);
        EXPECT_EQ(text, expected->second);
        ++expected;
    });
    EXPECT_EQ(expected, model.end());
    for (const auto& [at, text] : model) {
        ASSERT_EQ(store.Get(at.first, at.second), text) << at.first << "," << at.second;
    }
    EXPECT_EQ(store.Get(c.col0 + c.width, 0), modelAt(c.col0 + c.width, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GridCellStoreInOrder,
    ::testing::Values(OrderCase{"IntoAnEmptyStore", {}, 0, 0, 40, 300},
                      OrderCase{"AfterEveryStoredCell", {{0, 0}, {2, 5}}, 3, 0, 30, 200},
                      OrderCase{"OverStoredCells", {{5, 10}, {5, 11}, {20, 0}}, 4, 0, 20, 300},
                      OrderCase{"BeforeACellFarOn", {{1000, 5}}, 0, 0, 20, 300},
                      OrderCase{"AroundCellsInsideTheBlock", {{3, 3}, {9, 299}}, 2, 1, 10, 299},
                      OrderCase{"OneColumnPastAFullChunk", {{0, 1}}, 1, 0, 1, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// Blocks of every kind emptied in one walk: whole chunks, parts of chunks,
// cells never written among them, entries left out; then read and written
// again as a plain map is.
TEST(GridCellStore, TakingTextsOutOfRangesMatchesAPlainMap) {
    std::mt19937 rng(2718);
    for (int round = 0; round < 40; ++round) {
        CellStore store;
        std::map<std::pair<int, int>, std::string> model;
        const int cols = 1 + int(rng() % 12);
        const int rows = 1 + int(rng() % 400);
        for (int col = 0; col < cols; ++col) {
            for (int row = 0; row < rows; ++row) {
                if (rng() % 4 != 0) {
                    const std::string text = std::to_string(col) + ":" + std::to_string(row);
                    store.Set(col, row, text);
                    model[{col, row}] = text;
                }
            }
        }
        // A block inside the written area, column by column; some entries are left out.
        const int col0 = int(rng() % unsigned(cols));
        const int col1 = col0 + int(rng() % unsigned(cols - col0 + 2));
        const int row0 = int(rng() % unsigned(rows));
        const int row1 = row0 + int(rng() % unsigned(rows - row0 + 2));
        std::vector<CellWrite> entries;
        std::vector<bool> empties;
        for (int col = col0; col <= col1; ++col) {
            for (int row = row0; row <= row1; ++row) {
                entries.push_back({col, row, ""});
                empties.push_back(rng() % 5 != 0);
            }
        }
        store.TakeTexts(entries, [&](std::size_t i) { return bool(empties[i]); });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::pair<int, int> at{entries[i].col, entries[i].row};
            const auto found = model.find(at);
            const std::string had = found == model.end() ? "" : found->second;
            ASSERT_EQ(entries[i].text, empties[i] ? had : "") << round << " " << i;
            if (empties[i] && found != model.end()) {
                model.erase(found);
            }
        }
        ASSERT_EQ(store.Size(), model.size()) << round;
        for (int col = 0; col <= cols + 1; ++col) {
            for (int row = 0; row <= rows + 1; ++row) {
                const auto found = model.find({col, row});
                ASSERT_EQ(store.Get(col, row), found == model.end() ? "" : found->second)
                    << round << " " << col << "," << row;
            }
        }
        // Written again, the store still works as a map.
        store.Set(col0, row0, "again");
        EXPECT_EQ(store.Get(col0, row0), "again");
    }
}
