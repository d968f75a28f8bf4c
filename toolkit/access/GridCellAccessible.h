// SPDX-License-Identifier: MIT
#pragma once
// One cell of the grid to assistive tools: its text as name, its place as
// row and column, and the open editor as its child. Each object stands for
// one cell for its whole life, so a tool sees a new object on every move.

#include <QAccessibleInterface>
#include <QPointer>

class TStringGrid;

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(TStringGrid* grid, int row, int column);

    // How a cell's place is spoken: counted from 1, as people count.
    static QString PlaceText(int row, int column);

    // Orca 43 reads a focused cell's whole row, asking the table for every
    // column, whenever the table tells it the cell's row; past this many
    // columns that takes seconds (weeks at the largest order). Wider grids
    // leave the place to the description, which says it anyway.
    static constexpr int kRowReadColumns = 256;

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return placeTold() ? column_ : -1; }
    int rowIndex() const override { return placeTold() ? row_ : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool isCurrent() const;
    bool placeTold() const;
    QAccessibleInterface* openEditor() const;

    QPointer<TStringGrid> grid_; // the cache may outlive the grid at exit
    int row_;
    int column_;
};
