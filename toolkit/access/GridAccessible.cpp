// SPDX-License-Identifier: MIT
#include "toolkit/access/GridAccessible.h"

#include "toolkit/access/GridCellAccessible.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

std::uint64_t keyOf(int row, int column) {
    return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column);
}

} // namespace

GridAccessible::GridAccessible(TStringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {}

GridAccessible::~GridAccessible() {
    for (const auto& [key, cached] : cells_) {
        QAccessible::deleteAccessibleInterface(cached.id);
    }
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

int GridAccessible::rowCount() const {
    return grid()->RowCount();
}

int GridAccessible::columnCount() const {
    return grid()->ColCount();
}

bool GridAccessible::inView(int row, int column) const {
    return grid()->RowAxis().SlotInView(row) >= 0 && grid()->ColAxis().SlotInView(column) >= 0;
}

int GridAccessible::childCount() const {
    return grid()->ShownCellCount();
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const auto cell = grid()->ShownCellAt(index);
    return cell ? cellAt(cell->second, cell->first) : nullptr;
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Our cells are known by the ids they were registered under, and their
    // place by the key they are cached at: a wide grid's cells do not tell
    // tools their row and column (see GridCellAccessible::kRowReadColumns).
    if (child == nullptr) {
        return -1;
    }
    for (const auto& [key, cached] : cells_) {
        if (QAccessible::accessibleInterface(cached.id) == child) {
            const int row = int(key >> 32);
            const int column = int(std::uint32_t(key));
            return grid()->ShownCellIndex(column, row);
        }
    }
    return -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
    const int column = grid()->ColAxis().IndexAt(at.x());
    const int row = grid()->RowAxis().IndexAt(at.y());
    if (!grid()->viewport()->rect().contains(at) || column < 0 || row < 0) {
        return nullptr;
    }
    return cellAt(row, column);
}

QAccessibleInterface* GridAccessible::focusChild() const {
    QWidget* editor = grid()->InplaceEditor();
    if (editor != nullptr && editor->hasFocus()) {
        return QAccessible::queryAccessibleInterface(editor);
    }
    return grid()->hasFocus() ? currentCell() : nullptr;
}

QAccessibleInterface* GridAccessible::currentCell() const {
    return cellAt(grid()->Row(), grid()->Col());
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    return {currentCell()};
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return nullptr;
    }
    const std::uint64_t key = keyOf(row, column);
    if (const auto found = cells_.find(key); found != cells_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return QAccessible::accessibleInterface(found->second.id);
    }
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), row, column));
    recent_.push_front(key);
    cells_.emplace(key, Cached{id, recent_.begin()});
    trim();
    return QAccessible::accessibleInterface(id);
}

// Drops the least recently used cells that neither show nor are current. The
// walk from the old end passes at most the cells in view, so it stays short.
void GridAccessible::trim() const {
    const std::size_t inViewCells =
        std::size_t(grid()->RowAxis().InViewCount()) * std::size_t(grid()->ColAxis().InViewCount());
    const std::size_t bound = inViewCells + 1 + kSpareCells;
    auto it = recent_.end();
    while (cells_.size() > bound && it != recent_.begin()) {
        --it;
        const int row = int(*it >> 32);
        const int column = int(*it & 0xffffffffu);
        const bool current = row == grid()->Row() && column == grid()->Col();
        if (current || inView(row, column)) {
            continue;
        }
        QAccessible::deleteAccessibleInterface(cells_.at(*it).id);
        cells_.erase(*it);
        it = recent_.erase(it);
    }
}

// Cells beyond the new size are gone; the others keep their objects, so a
// tool that holds the current cell keeps a valid one.
void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    for (auto it = recent_.begin(); it != recent_.end();) {
        const int row = int(*it >> 32);
        const int column = int(*it & 0xffffffffu);
        if (row < rowCount() && column < columnCount()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(cells_.at(*it).id);
        cells_.erase(*it);
        it = recent_.erase(it);
    }
}
