// SPDX-License-Identifier: MIT
#include "toolkit/access/GridCellAccessible.h"

#include <QWidget>

#include "toolkit/base/TextCrossing.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

// A name is sent whole on every query and a tool reads a whole row per move;
// no one listens to more than this of a cell.
constexpr std::size_t kSpokenBytes = 1024;

} // namespace

GridCellAccessible::GridCellAccessible(TStringGrid* grid, int row, int column)
    : grid_(grid), row_(row), column_(column) {}

QString GridCellAccessible::PlaceText(int row, int column) {
    return QStringLiteral("row %1, column %2").arg(qint64(row) + 1).arg(qint64(column) + 1);
}

bool GridCellAccessible::isValid() const {
    return grid_ && row_ < grid_->RowCount() && column_ < grid_->ColCount();
}

QWindow* GridCellAccessible::window() const {
    return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

bool GridCellAccessible::placeTold() const {
    return grid_ && grid_->ColCount() <= kRowReadColumns;
}

bool GridCellAccessible::isCurrent() const {
    return grid_ && grid_->Row() == row_ && grid_->Col() == column_;
}

bool GridCellAccessible::isSelected() const {
    return grid_ && grid_->ColAxis().IsSelected(column_) && grid_->RowAxis().IsSelected(row_);
}

// The editor only ever opens on the current cell.
QAccessibleInterface* GridCellAccessible::openEditor() const {
    if (!isCurrent() || !grid_->EditorMode()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(grid_->InplaceEditor());
}

int GridCellAccessible::childCount() const {
    return openEditor() != nullptr ? 1 : 0;
}

QAccessibleInterface* GridCellAccessible::child(int index) const {
    return index == 0 ? openEditor() : nullptr;
}

int GridCellAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child == openEditor() ? 0 : -1;
}

QAccessibleInterface* GridCellAccessible::childAt(int x, int y) const {
    QAccessibleInterface* editor = openEditor();
    return editor != nullptr && editor->rect().contains(x, y) ? editor : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
    case QAccessible::Value: {
        const std::string& text = grid_->Cells(column_, row_);
        return ToQString(std::string_view(text).substr(0, std::min(text.size(), kSpokenBytes)));
    }
    case QAccessible::Description:
        // Screen readers speak a focused cell's value, not where it is.
        return PlaceText(row_, column_);
    default:
        return {};
    }
}

QRect GridCellAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect cell = grid_->CellRect(column_, row_);
    return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    state.focused = isCurrent() && grid_->hasFocus();
    state.editable = (grid_->Options() & goEditing) != 0;
    const bool shows = grid_->RowAxis().SlotInView(row_) >= 0 &&
                       grid_->ColAxis().SlotInView(column_) >= 0 && grid_->isVisible();
    state.invisible = !shows;
    state.offscreen = !shows;
    return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}
