// SPDX-License-Identifier: MIT
#include "toolkit/grid/CellStore.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

const std::string kEmpty;

// Big enough that the chunk index of a million texts stays small and hot in
// the cache, small enough that an insert shifts little.
constexpr std::size_t kChunkCapacity = 256;

// Room for one more, growing geometrically but never past a full chunk plus
// the one that makes it split.
template <class T> void reserveOneMore(std::vector<T>& items) {
    if (items.size() == items.capacity()) {
        items.reserve(std::min(std::max<std::size_t>(2 * items.capacity(), 8), kChunkCapacity + 1));
    }
}

template <class T> void reserveOneMoreUnbounded(std::vector<T>& items) {
    if (items.size() == items.capacity()) {
        items.reserve(std::max<std::size_t>(2 * items.capacity(), 8));
    }
}

} // namespace

std::size_t CellStore::chunkFor(Key key) const {
    // The chunk whose range holds key: the last one starting at or before it.
    const std::size_t count = firstKeys_.size();
    auto holds = [&](std::size_t i) {
        return i < count && firstKeys_[i] <= key && (i + 1 == count || key < firstKeys_[i + 1]);
    };
    if (holds(lastChunk_)) {
        return lastChunk_;
    }
    if (holds(lastChunk_ + 1)) {
        return ++lastChunk_;
    }
    const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
    lastChunk_ = after == firstKeys_.begin() ? 0 : std::size_t(after - firstKeys_.begin()) - 1;
    return lastChunk_;
}

std::size_t CellStore::firstChunkAtOrAfter(Key key) const {
    // The chunk that may hold key: the last one starting at or before it.
    const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
    return after == firstKeys_.begin() ? 0 : std::size_t(after - firstKeys_.begin()) - 1;
}

const std::string* CellStore::findNextAfterLast(Key key) const {
    // Reading in order, the cell asked for is usually the one after the last.
    if (lastChunk_ >= chunks_.size()) {
        return nullptr;
    }
    const Chunk& chunk = chunks_[lastChunk_];
    const std::size_t next = lastPos_ + 1; // lastPos_ may be "before the first"
    if (next < chunk.keys.size()) {
        if (chunk.keys[next] != key) {
            return nullptr;
        }
        lastPos_ = next;
        return &chunk.texts[next];
    }
    if (lastChunk_ + 1 < chunks_.size() && firstKeys_[lastChunk_ + 1] == key) {
        ++lastChunk_;
        lastPos_ = 0;
        return &chunks_[lastChunk_].texts.front();
    }
    return nullptr;
}

const std::string& CellStore::Get(int col, int row) const {
    if (col < 0 || row < 0 || chunks_.empty()) {
        return kEmpty;
    }
    const Key key = makeKey(col, row);
    if (key > chunks_.back().keys.back()) {
        return kEmpty; // past the last cell, where a block pasted in order writes
    }
    if (const std::string* next = findNextAfterLast(key)) {
        return *next;
    }
    const Chunk& chunk = chunks_[chunkFor(key)];
    const auto found = std::lower_bound(chunk.keys.begin(), chunk.keys.end(), key);
    const std::size_t pos = std::size_t(found - chunk.keys.begin());
    const bool exists = found != chunk.keys.end() && *found == key;
    // On a miss, remember the place before the gap: the next cell read in
    // order is then the one after it.
    lastPos_ = exists ? pos : pos - 1;
    return exists ? chunk.texts[pos] : kEmpty;
}

void CellStore::Set(int col, int row, std::string_view text) {
    if (col < 0 || row < 0) {
        throw std::out_of_range("cell address below zero");
    }
    if (text.empty()) {
        std::string gone;
        Swap(col, row, gone);
        return;
    }
    const Key key = makeKey(col, row);
    if (!chunks_.empty() && key <= chunks_.back().keys.back()) {
        Chunk& chunk = chunks_[chunkFor(key)];
        const auto found = std::lower_bound(chunk.keys.begin(), chunk.keys.end(), key);
        if (found != chunk.keys.end() && *found == key) {
            chunk.texts[std::size_t(found - chunk.keys.begin())].assign(text);
            return;
        }
    }
    std::string stored(text);
    Swap(col, row, stored);
}

void CellStore::Swap(int col, int row, std::string& text) {
    if (col < 0 || row < 0) {
        throw std::out_of_range("cell address below zero");
    }
    const Key key = makeKey(col, row);
    if (chunks_.empty()) {
        if (!text.empty()) {
            Chunk chunk;
            chunk.keys.reserve(1);
            chunk.texts.reserve(1);
            firstKeys_.reserve(1);
            chunks_.reserve(1);
            chunk.keys.push_back(key);
            chunk.texts.push_back(std::move(text));
            text.clear();
            chunks_.push_back(std::move(chunk));
            firstKeys_.push_back(key);
            size_ = 1;
        }
        return;
    }
    if (key > chunks_.back().keys.back()) {
        if (!text.empty()) {
            appendCell(key, text);
        }
        return;
    }
    const std::size_t index = chunkFor(key);
    Chunk& chunk = chunks_[index];
    const auto found = std::lower_bound(chunk.keys.begin(), chunk.keys.end(), key);
    const std::size_t pos = std::size_t(found - chunk.keys.begin());
    const bool exists = found != chunk.keys.end() && *found == key;
    if (exists && text.empty()) {
        text.swap(chunk.texts[pos]);
        eraseCell(index, pos);
    } else if (exists) {
        text.swap(chunk.texts[pos]);
    } else if (!text.empty()) {
        insertCell(index, pos, key, text);
    }
}

void CellStore::appendCell(Key key, std::string& text) {
    // A block written in the store's order lands here cell after cell: no
    // lookup, no shifting, and each chunk is filled to the brim once.
    if (chunks_.back().keys.size() < kChunkCapacity) {
        Chunk& last = chunks_.back();
        reserveOneMore(last.keys);
        reserveOneMore(last.texts);
        last.keys.push_back(key);
        last.texts.push_back(std::move(text));
    } else {
        Chunk fresh;
        fresh.keys.reserve(kChunkCapacity);
        fresh.texts.reserve(kChunkCapacity);
        reserveOneMoreUnbounded(chunks_);
        reserveOneMoreUnbounded(firstKeys_);
        fresh.keys.push_back(key);
        fresh.texts.push_back(std::move(text));
        chunks_.push_back(std::move(fresh));
        firstKeys_.push_back(key);
    }
    text.clear();
    ++size_;
    lastChunk_ = chunks_.size() - 1;
    lastPos_ = chunks_.back().keys.size() - 1;
}

void CellStore::insertCell(std::size_t index, std::size_t pos, Key key, std::string& text) {
    // Everything that can fail happens before anything changes.
    Chunk& chunk = chunks_[index];
    reserveOneMore(chunk.keys);
    reserveOneMore(chunk.texts);
    const bool split = chunk.keys.size() + 1 > kChunkCapacity;
    const bool appended = pos == chunk.keys.size();
    Chunk upper;
    if (split) {
        // Geometric growth: room for exactly one more would move every chunk
        // at every split, which makes filling a large block quadratic.
        reserveOneMoreUnbounded(chunks_);
        reserveOneMoreUnbounded(firstKeys_);
        upper.keys.reserve(kChunkCapacity);
        upper.texts.reserve(kChunkCapacity);
    }
    Chunk& target = chunks_[index]; // reserve above may have moved the chunks
    target.keys.insert(target.keys.begin() + std::ptrdiff_t(pos), key);
    target.texts.insert(target.texts.begin() + std::ptrdiff_t(pos), std::move(text));
    text.clear();
    firstKeys_[index] = target.keys.front();
    ++size_;
    if (!split) {
        return;
    }
    // Cells typed in order keep arriving at the end: leave the full chunk
    // full and start the next one, so such chunks end up packed.
    const auto half = std::ptrdiff_t(appended ? target.keys.size() - 1 : target.keys.size() / 2);
    upper.keys.assign(target.keys.begin() + half, target.keys.end());
    upper.texts.assign(std::make_move_iterator(target.texts.begin() + half),
                       std::make_move_iterator(target.texts.end()));
    target.keys.erase(target.keys.begin() + half, target.keys.end());
    target.texts.erase(target.texts.begin() + half, target.texts.end());
    const Key upperFirst = upper.keys.front();
    chunks_.insert(chunks_.begin() + std::ptrdiff_t(index) + 1, std::move(upper));
    firstKeys_.insert(firstKeys_.begin() + std::ptrdiff_t(index) + 1, upperFirst);
}

void CellStore::eraseCell(std::size_t index, std::size_t pos) {
    Chunk& chunk = chunks_[index];
    chunk.keys.erase(chunk.keys.begin() + std::ptrdiff_t(pos));
    chunk.texts.erase(chunk.texts.begin() + std::ptrdiff_t(pos));
    --size_;
    if (chunk.keys.empty()) {
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(index));
        firstKeys_.erase(firstKeys_.begin() + std::ptrdiff_t(index));
        lastChunk_ = 0;
        return;
    }
    firstKeys_[index] = chunk.keys.front();
    mergeIfSparse(index);
}

void CellStore::mergeIfSparse(std::size_t index) {
    // Keeps chunks from thinning out to one text each after many erasures.
    if (chunks_[index].keys.size() >= kChunkCapacity / 4) {
        return;
    }
    if (index + 1 < chunks_.size()) {
        mergeWithNext(index);
    } else if (index > 0) {
        mergeWithNext(index - 1);
    }
}

void CellStore::mergeWithNext(std::size_t index) {
    Chunk& left = chunks_[index];
    Chunk& right = chunks_[index + 1];
    if (left.keys.size() + right.keys.size() > kChunkCapacity) {
        return;
    }
    try {
        left.keys.reserve(left.keys.size() + right.keys.size());
        left.texts.reserve(left.texts.size() + right.texts.size());
    } catch (const std::bad_alloc&) {
        return; // merging only saves memory; the store is fine without it
    }
    left.keys.insert(left.keys.end(), right.keys.begin(), right.keys.end());
    left.texts.insert(left.texts.end(), std::make_move_iterator(right.texts.begin()),
                      std::make_move_iterator(right.texts.end()));
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(index) + 1);
    firstKeys_.erase(firstKeys_.begin() + std::ptrdiff_t(index) + 1);
    lastChunk_ = index;
}

void CellStore::tidyChunks() {
    // One pass, in place: empty chunks go, a thin one joins the one before
    // when both fit in one chunk (only saving memory: skipped without it).
    std::size_t out = 0;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        Chunk& chunk = chunks_[i];
        if (chunk.keys.empty()) {
            continue;
        }
        if (out > 0) {
            Chunk& before = chunks_[out - 1];
            const bool thin =
                before.keys.size() < kChunkCapacity / 4 || chunk.keys.size() < kChunkCapacity / 4;
            if (thin && before.keys.size() + chunk.keys.size() <= kChunkCapacity) {
                try {
                    before.keys.reserve(before.keys.size() + chunk.keys.size());
                    before.texts.reserve(before.texts.size() + chunk.texts.size());
                    before.keys.insert(before.keys.end(), chunk.keys.begin(), chunk.keys.end());
                    before.texts.insert(before.texts.end(),
                                        std::make_move_iterator(chunk.texts.begin()),
                                        std::make_move_iterator(chunk.texts.end()));
                    chunk.keys.clear();
                    chunk.texts.clear();
                    continue;
                } catch (const std::bad_alloc&) {
                    // kept apart
                }
            }
        }
        if (out != i) {
            chunks_[out] = std::move(chunk);
        }
        firstKeys_[out] = chunks_[out].keys.front();
        ++out;
    }
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(out), chunks_.end());
    firstKeys_.erase(firstKeys_.begin() + std::ptrdiff_t(out), firstKeys_.end());
    lastChunk_ = 0;
    lastPos_ = 0;
}
