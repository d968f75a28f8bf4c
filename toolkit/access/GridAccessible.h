// SPDX-License-Identifier: MIT
#pragma once
// The grid as a table to assistive tools: its real row and column counts, one
// accessible object per cell that shows or is current, made on demand and
// kept in a small cache, so that no order makes one object per cell. The
// selection is the grid's range, told in counts and in the cells that show,
// and heard as its corners whenever it changes.

#include <cstdint>
#include <list>
#include <unordered_map>

#include <QAccessibleWidget>
#include <QMetaObject>

class TStringGrid;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(TStringGrid* grid);
    ~GridAccessible() override;

    // Cells fetched outside the view (a tool reading a whole row) are kept
    // only this many, beyond the ones in view and the current one.
    static constexpr std::size_t kSpareCells = 64;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The cell objects alive now; bounded by the view, not the order.
    std::size_t CachedCells() const { return cells_.size(); }

    // What is heard of a selection of more than one cell: its corners, top
    // left first, and its size, columns by rows; "" for a single cell.
    static QString SelectionText(int left, int top, int right, int bottom);

private:
    TStringGrid* grid() const { return grid_; }
    QAccessibleInterface* currentCell() const;
    bool inView(int row, int column) const;
    void trim() const;
    void selectionChanged() const;

    TStringGrid* grid_;
    QMetaObject::Connection selectionWatch_;

    struct Cached {
        QAccessible::Id id;
        std::list<std::uint64_t>::iterator recent;
    };
    // Key row << 32 | column; the list holds the keys, most recently used first.
    mutable std::unordered_map<std::uint64_t, Cached> cells_;
    mutable std::list<std::uint64_t> recent_;
};
