#include "CellStore.h"

#include <stdexcept>

namespace {
const std::string kEmpty;
}

const std::string& CellStore::Get(int col, int row) const {
    const auto found = cells_.find(Key(col, row));
    return found == cells_.end() ? kEmpty : found->second;
}

void CellStore::Set(int col, int row, std::string_view text) {
    if (col < 0 || row < 0) {
        throw std::out_of_range("cell address below zero");
    }
    if (text.empty()) {
        cells_.erase(Key(col, row));
        return;
    }
    cells_[Key(col, row)].assign(text);
}
