/*
 * Exposes a TStringGrid to assistive tools as a table whose only child, index 0, is one accessible
 * object for the current cell. Install registers a factory that builds this interface for any
 * object that casts to TStringGrid. Cell registers the cell object on first request, and the
 * destructor releases it. CurrentCellMoved and CurrentTextChanged post events naming child 0 so
 * that tools re-read that one cell.
 */
#include "GridAccessible.h"

#include "GridCellAccessible.h"
#include "TStringGrid.h"

namespace {

// The class name is ignored, so subclasses of the grid get this interface too; any other object
// gets null.
QAccessibleInterface* CreateForGrid(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<TStringGrid*>(object)) {
        return new GridAccessible(grid);
    }
    return nullptr;
}

void SendCellEvent(TStringGrid* grid, QAccessible::Event type) {
    QAccessibleEvent event(grid, type);
    // Child 0 is the current cell, the only child this interface has.
    event.setChild(0);
    QAccessible::updateAccessibility(&event);
}

} // namespace

GridAccessible::GridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    if (cellId_ != 0) {
        QAccessible::deleteAccessibleInterface(cellId_);
    }
}

void GridAccessible::Install() {
    // A function-local static makes the factory installation happen once, however often Install is
    // called.
    static const bool installed = [] {
        QAccessible::installFactory(CreateForGrid);
        return true;
    }();
    (void)installed;
}

void GridAccessible::CurrentCellMoved(TStringGrid* grid) {
    // Building events costs nothing worth measuring, but only a listening
    // tool needs them.
    if (!QAccessible::isActive()) {
        return;
    }
    SendCellEvent(grid, QAccessible::NameChanged);
    SendCellEvent(grid, QAccessible::DescriptionChanged);
    if (grid->hasFocus()) {
        SendCellEvent(grid, QAccessible::Focus);
    }
}

void GridAccessible::CurrentTextChanged(TStringGrid* grid) {
    if (QAccessible::isActive()) {
        SendCellEvent(grid, QAccessible::NameChanged);
    }
}

QAccessibleInterface* GridAccessible::Cell() const {
    // Registered on first request; the id is kept in the mutable cellId_ so that const queries can
    // create it.
    if (cellId_ == 0) {
        cellId_ = QAccessible::registerAccessibleInterface(
            new GridCellAccessible(static_cast<TStringGrid*>(widget())));
    }
    return QAccessible::accessibleInterface(cellId_);
}

QAccessibleInterface* GridAccessible::child(int index) const {
    return index == 0 ? Cell() : nullptr;
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child == Cell() ? 0 : -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    QAccessibleInterface* cell = Cell();
    return cell->rect().contains(x, y) ? cell : nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const {
    return widget()->hasFocus() ? Cell() : nullptr;
}
