// SPDX-License-Identifier: MIT
#include "toolkit/grid/GridAccessible.h"

#include <QMetaObject>

#include "toolkit/grid/GridCellAccessible.h"
#include "toolkit/grid/GridEditor.h"
#include "toolkit/grid/GridEditorAccessible.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

QAccessibleInterface* createForGrid(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<TStringGrid*>(object)) {
        return new GridAccessible(grid);
    }
    if (auto* editor = qobject_cast<GridEditor*>(object)) {
        return new GridEditorAccessible(editor);
    }
    return nullptr;
}

std::uint64_t keyOf(int row, int column) {
    return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column);
}

GridAccessible* tableOf(TStringGrid* grid) {
    return static_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
}

void send(QAccessibleInterface* cell, QAccessible::Event type) {
    if (cell != nullptr) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

GridAccessible::GridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    for (const auto& [key, cached] : cells_) {
        QAccessible::deleteAccessibleInterface(cached.id);
    }
}

void GridAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(createForGrid);
        return true;
    }();
    (void)installed;
}

// Building events costs little, but only a listening tool needs them.
void GridAccessible::CurrentCellMoved(TStringGrid* grid) {
    if (QAccessible::isActive() && grid->hasFocus()) {
        send(tableOf(grid)->currentCell(), QAccessible::Focus);
    }
}

void GridAccessible::CurrentTextChanged(TStringGrid* grid) {
    if (QAccessible::isActive()) {
        send(tableOf(grid)->currentCell(), QAccessible::NameChanged);
    }
}

void GridAccessible::FocusCurrentCell(TStringGrid* grid) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Qt announces the grid itself only after its focus-in handling; the cell
    // must come after that, or tools would settle on the grid.
    QMetaObject::invokeMethod(
        grid,
        [grid] {
            if (grid->hasFocus() && !grid->EditorMode()) {
                send(tableOf(grid)->currentCell(), QAccessible::Focus);
            }
        },
        Qt::QueuedConnection);
}

void GridAccessible::SizeChanged(TStringGrid* grid) {
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
}

TStringGrid* GridAccessible::grid() const {
    return static_cast<TStringGrid*>(widget());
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

bool GridAccessible::currentInView() const {
    return inView(grid()->Row(), grid()->Col());
}

// The cells in view row by row, then the current cell when it lies outside.
int GridAccessible::childCount() const {
    const int inViewCells = grid()->RowAxis().InViewCount() * grid()->ColAxis().InViewCount();
    return inViewCells + (currentInView() ? 0 : 1);
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const int columns = grid()->ColAxis().InViewCount();
    const int inViewCells = grid()->RowAxis().InViewCount() * columns;
    if (index >= 0 && index < inViewCells) {
        return cellAt(grid()->RowAxis().InViewAt(index / columns),
                      grid()->ColAxis().InViewAt(index % columns));
    }
    if (index == inViewCells && !currentInView()) {
        return currentCell();
    }
    return nullptr;
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    if (cell == nullptr || cell->Grid() != grid()) {
        return -1;
    }
    const int rowSlot = grid()->RowAxis().SlotInView(cell->Row());
    const int colSlot = grid()->ColAxis().SlotInView(cell->Column());
    if (rowSlot >= 0 && colSlot >= 0) {
        return rowSlot * grid()->ColAxis().InViewCount() + colSlot;
    }
    const bool current = cell->Row() == grid()->Row() && cell->Column() == grid()->Col();
    return current ? childCount() - 1 : -1;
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
