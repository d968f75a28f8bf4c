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
    // Empties the cells of entries[i] where empties(i), each entry taking its
    // cell's text over (a cell already empty leaves its entry ""), in one walk
    // over the chunks that whole ranges leave at once. The cells come in the
    // store's order (column by column, ascending, no cell twice). Never fails.
    template <class Entries, class Empties> void TakeTexts(Entries& entries, Empties&& empties);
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
    // After TakeTexts: drops the chunks it emptied, merges the thin ones.
    void tidyChunks();

    std::vector<Chunk> chunks_;  // ordered, none empty, no overlap
    std::vector<Key> firstKeys_; // firstKeys_[i] == chunks_[i].keys.front()
    std::size_t size_ = 0;
    // Where the last lookup ended (checked before use, so never stale).
    mutable std::size_t lastChunk_ = 0;
    mutable std::size_t lastPos_ = 0;
};

template <class Entries, class Empties>
void CellStore::TakeTexts(Entries& entries, Empties&& empties) {
    std::size_t e = 0;
    const std::size_t count = entries.size();
    const auto skip = [&] {
        while (e < count && (!empties(e) || entries[e].col < 0 || entries[e].row < 0)) {
            ++e;
        }
    };
    skip();
    if (e == count || chunks_.empty()) {
        return;
    }
    bool touched = false;
    for (std::size_t c = firstChunkAtOrAfter(makeKey(entries[e].col, entries[e].row));
         c < chunks_.size() && e < count; ++c) {
        Chunk& chunk = chunks_[c];
        if (chunk.keys.back() < makeKey(entries[e].col, entries[e].row)) {
            continue;
        }
        std::size_t kept = 0;
        for (std::size_t r = 0; r < chunk.keys.size(); ++r) {
            const Key key = chunk.keys[r];
            while (e < count && makeKey(entries[e].col, entries[e].row) < key) {
                ++e; // a cell already empty
                skip();
            }
            if (e < count && makeKey(entries[e].col, entries[e].row) == key) {
                entries[e].text.swap(chunk.texts[r]);
                ++e;
                skip();
                --size_;
                touched = true;
                continue;
            }
            if (kept != r) {
                chunk.keys[kept] = key;
                chunk.texts[kept] = std::move(chunk.texts[r]);
            }
            ++kept;
        }
        chunk.keys.resize(kept); // shrinking: no allocation
        chunk.texts.erase(chunk.texts.begin() + std::ptrdiff_t(kept), chunk.texts.end());
    }
    if (touched) {
        tidyChunks();
    }
}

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
