#pragma once
// The grid's texts, kept apart from its size: only written cells take memory,
// so a grid of any order costs nothing until cells are filled.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CellStore {
public:
    // "" for a cell never written (or written ""), and for negative addresses.
    const std::string& Get(int col, int row) const;
    // Writing "" erases the cell, so emptied cells cost nothing either.
    // Throws std::out_of_range for a negative col or row.
    void Set(int col, int row, std::string_view text);
    std::size_t Size() const { return cells_.size(); }
    void Clear() { cells_.clear(); }
    // Reader for SumDiagonals and the like: read(col, row) -> const std::string&.
    const std::string& operator()(int col, int row) const { return Get(col, row); }

private:
    static std::uint64_t Key(int col, int row) {
        return (std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row);
    }
    std::unordered_map<std::uint64_t, std::string> cells_;
};
