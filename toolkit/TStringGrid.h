/*
 * Declares the grid's option bits and the TStringGrid widget, whose properties are plain fields
 * read by inline accessors and written by out-of-line setters. Cell text lives in a CellStore. The
 * current cell, the top-left position and the in-place editor are also fields, and column width,
 * row height and line width are constants.
 */
#pragma once
// A grid of text cells on QAbstractScrollArea, sized by arithmetic alone so
// that any order up to 2147483647 costs only the cells actually written.

#include <cstdint>
#include <string>
#include <string_view>

#include <QAbstractScrollArea>

#include "CellStore.h"
#include "Colors.h"
#include "EventGuard.h"

class QLineEdit;

// Each option is its own bit, so options combine with |; goEditing | goTabs is 1024 | 2048 = 3072.
enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14
};
using TGridOptions = unsigned;

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return 64; }
    int DefaultRowHeight() const { return 24; }
    int GridLineWidth() const { return 1; }
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    const std::string& Cells(int col, int row) const { return store_.Get(col, row); }
    void SetCells(int col, int row, std::string_view text);
    const CellStore& Store() const { return store_; }

    int Col() const { return col_; }
    int Row() const { return row_; }
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    bool EditorMode() const;
    QLineEdit* InplaceEditor() const { return editor_; }

    TNotifyEvent OnClick;

private:
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    // The default is the five lowest bits, 31: all four line options plus goRangeSelect.
    TGridOptions options_ =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor color_ = clWindow;
    CellStore store_;
    // A value of 1 puts the current cell and the top-left position just past the default single
    // fixed column and row.
    int col_ = 1;
    int row_ = 1;
    int leftCol_ = 1;
    int topRow_ = 1;
    QLineEdit* editor_ = nullptr;
};
