// SPDX-License-Identifier: MIT
#include "toolkit/access/GridAccessible.h"

#include <algorithm>
#include <climits>

#include "toolkit/access/GridCellAccessible.h"
#include "toolkit/form/FormAnnouncer.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

std::uint64_t keyOf(int row, int column) {
    return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column);
}

// The grid's selected range, corners included.
struct Range {
    int left;
    int top;
    int right;
    int bottom;
};

Range selectionOf(const TStringGrid& grid) {
    const GridAxis& cols = grid.ColAxis();
    const GridAxis& rows = grid.RowAxis();
    return {std::min(cols.Anchor(), cols.Current()), std::min(rows.Anchor(), rows.Current()),
            std::max(cols.Anchor(), cols.Current()), std::max(rows.Anchor(), rows.Current())};
}

// Whole rows are selected when the range spans every column a cell can be
// selected in (fixed ones never are); whole columns likewise.
bool wholeRows(const TStringGrid& grid, const Range& range) {
    return range.left <= grid.FixedCols() && range.right == grid.ColCount() - 1;
}

bool wholeColumns(const TStringGrid& grid, const Range& range) {
    return range.top <= grid.FixedRows() && range.bottom == grid.RowCount() - 1;
}

// The lines of a range that show, for the lists whose full length the order
// would make unbounded.
QList<int> shownWithin(const GridAxis& axis, int first, int last) {
    QList<int> shown;
    for (int slot = 0; slot < axis.InViewCount(); ++slot) {
        const int index = axis.InViewAt(slot);
        if (index >= first && index <= last) {
            shown.push_back(index);
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

GridAccessible::GridAccessible(TStringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {
    selectionWatch_ = QObject::connect(grid, &TStringGrid::SelectionChanged, grid,
                                       [this] { selectionChanged(); });
}

GridAccessible::~GridAccessible() {
    QObject::disconnect(selectionWatch_);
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

int GridAccessible::selectedCellCount() const {
    const Range r = selectionOf(*grid());
    const qint64 cells = (qint64(r.right) - r.left + 1) * (qint64(r.bottom) - r.top + 1);
    return int(std::min<qint64>(cells, INT_MAX));
}

// The selected cells that show, and the current one wherever it is: a tool
// gets objects for what it can present, however large the range.
QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    const Range r = selectionOf(*grid());
    QList<QAccessibleInterface*> cells;
    for (int index = 0; index < grid()->ShownCellCount(); ++index) {
        const auto cell = grid()->ShownCellAt(index);
        if (cell && cell->first >= r.left && cell->first <= r.right && cell->second >= r.top &&
            cell->second <= r.bottom) {
            if (QAccessibleInterface* object = cellAt(cell->second, cell->first)) {
                cells.push_back(object);
            }
        }
    }
    return cells;
}

int GridAccessible::selectedRowCount() const {
    const Range r = selectionOf(*grid());
    return wholeRows(*grid(), r) ? r.bottom - r.top + 1 : 0;
}

int GridAccessible::selectedColumnCount() const {
    const Range r = selectionOf(*grid());
    return wholeColumns(*grid(), r) ? r.right - r.left + 1 : 0;
}

QList<int> GridAccessible::selectedRows() const {
    const Range r = selectionOf(*grid());
    return wholeRows(*grid(), r) ? shownWithin(grid()->RowAxis(), r.top, r.bottom) : QList<int>();
}

QList<int> GridAccessible::selectedColumns() const {
    const Range r = selectionOf(*grid());
    return wholeColumns(*grid(), r) ? shownWithin(grid()->ColAxis(), r.left, r.right)
                                    : QList<int>();
}

bool GridAccessible::isRowSelected(int row) const {
    const Range r = selectionOf(*grid());
    return wholeRows(*grid(), r) && row >= r.top && row <= r.bottom;
}

bool GridAccessible::isColumnSelected(int column) const {
    const Range r = selectionOf(*grid());
    return wholeColumns(*grid(), r) && column >= r.left && column <= r.right;
}

QString GridAccessible::SelectionText(int left, int top, int right, int bottom) {
    if (left == right && top == bottom) {
        return {};
    }
    return QStringLiteral("%1 through %2 selected, %3 \u00d7 %4")
        .arg(GridCellAccessible::PlaceText(top, left), GridCellAccessible::PlaceText(bottom, right))
        .arg(qint64(right) - left + 1)
        .arg(qint64(bottom) - top + 1);
}

// A spreadsheet says what a selection covers as it changes; a single cell is
// already spoken as the focus moves to it. This object exists only once a
// tool has asked for the table, so nothing is made for a program no one reads.
void GridAccessible::selectionChanged() const {
    const Range r = selectionOf(*grid());
    const QString text = SelectionText(r.left, r.top, r.right, r.bottom);
    if (!text.isEmpty()) {
        FormAnnouncer::Of(grid()->window())->Announce(text);
    }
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
