// SPDX-License-Identifier: MIT
#pragma once
// The grid's texts, kept apart from its size: only written cells take memory,
// so a grid of any order costs nothing until cells are filled.
//
// Cells are kept in column-major order in sorted chunks of at most a few
// hundred, so that reading cells column by column (as the diagonal sums do)
// walks memory in order instead of jumping about a hash table; a lookup
// remembers where it ended, and the next one in order starts there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CellStore {
public:
    // "" for a cell never written (or written ""), and for negative addresses.
    // Not safe for concurrent readers: the remembered chunk is shared.
    const std::string& Get(int col, int row) const;
    // Writing "" erases the cell, so emptied cells cost nothing either.
    // Throws std::out_of_range for a negative col or row; on any failure the
    // store is as before.
    void Set(int col, int row, std::string_view text);
    // Exchanges the cell's text with text ("" for an empty cell) without
    // copying either. Only a cell that was empty and is filled can fail
    // (memory), and then nothing changed; emptying a cell never fails.
    void Swap(int col, int row, std::string& text);
    std::size_t Size() const { return size_; }
    // visit(col, row, text) for each stored cell in the rectangle, column by
    // column: it costs the stored cells of those columns, never the area.
    template <class Visit>
    void ForEachIn(int col0, int row0, int col1, int row1, Visit&& visit) const;
    // Reader for SumDiagonals and the like: read(col, row) -> const std::string&.
    const std::string& operator()(int col, int row) const { return Get(col, row); }

private:
    using Key = std::uint64_t;
    struct Chunk {
        std::vector<Key> keys; // ascending
        std::vector<std::string> texts;
    };

    static Key makeKey(int col, int row) {
        return (Key(std::uint32_t(col)) << 32) | std::uint32_t(row);
    }
    std::size_t chunkFor(Key key) const;
    const std::string* findNextAfterLast(Key key) const;
    // Both take text over only once nothing can fail any more.
    void appendCell(Key key, std::string& text);
    void insertCell(std::size_t chunk, std::size_t pos, Key key, std::string& text);
    void eraseCell(std::size_t chunk, std::size_t pos);
    void mergeIfSparse(std::size_t chunk);
    void mergeWithNext(std::size_t chunk);

    std::size_t firstChunkAtOrAfter(Key key) const;

    std::vector<Chunk> chunks_;  // ordered, none empty, no overlap
    std::vector<Key> firstKeys_; // firstKeys_[i] == chunks_[i].keys.front()
    std::size_t size_ = 0;
    // Where the last lookup ended (checked before use, so never stale).
    mutable std::size_t lastChunk_ = 0;
    mutable std::size_t lastPos_ = 0;
};

template <class Visit>
void CellStore::ForEachIn(int col0, int row0, int col1, int row1, Visit&& visit) const {
    if (col0 < 0 || row0 < 0 || col1 < col0 || row1 < row0) {
        return;
    }
    const Key first = makeKey(col0, row0);
    const Key last = makeKey(col1, row1);
    for (std::size_t c = firstChunkAtOrAfter(first); c < chunks_.size(); ++c) {
        const Chunk& chunk = chunks_[c];
        for (std::size_t i = 0; i < chunk.keys.size(); ++i) {
            const Key key = chunk.keys[i];
            if (key < first) {
                continue;
            }
            if (key > last) {
                return;
            }
            const int row = int(std::uint32_t(key));
            if (row >= row0 && row <= row1) {
                visit(int(key >> 32), row, chunk.texts[i]);
            }
        }
    }
}
