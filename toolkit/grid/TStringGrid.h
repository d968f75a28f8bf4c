// SPDX-License-Identifier: MIT
#pragma once
// A grid of text cells on QAbstractScrollArea, sized by arithmetic alone so
// that any order up to 2147483647 costs only the cells actually written.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QAccessible>

#include "toolkit/base/Colors.h"
#include "toolkit/base/Events.h"
#include "toolkit/base/LineTextEdit.h"
#include "toolkit/grid/CellStore.h"
#include "toolkit/grid/CellWrites.h"
#include "toolkit/grid/GridAxis.h"

class GridEditor;

using TGridOptions = unsigned;

// What a block operation did, so that the window can tell the user: the
// operation, the size of its block, how many of the block's cells lie beyond
// the grid's edge, and the current cell's text afterwards.
struct TBlockEdit {
    TBlockAction action = TBlockAction::Paste;
    int cols = 0;
    int rows = 0;
    std::int64_t outside = 0;
    std::string current;
};
using TBlockEditEvent = std::function<void(const TBlockEdit& edit)>;

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
    // The settings a form description may hold.
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(TGridOptionSet Options READ OptionSet WRITE SetOptionSet)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TNotifyEvent OnClick READ GetOnClick WRITE SetOnClick)

public:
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
    Q_DECLARE_FLAGS(TGridOptionSet, TGridOption)
    Q_FLAG(TGridOptionSet)

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return cols_.Count(); }
    void SetColCount(int value);
    int RowCount() const { return rows_.Count(); }
    void SetRowCount(int value);
    int FixedCols() const { return cols_.Fixed(); }
    void SetFixedCols(int value);
    int FixedRows() const { return rows_.Fixed(); }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return cols_.CellSize(); }
    int DefaultRowHeight() const { return rows_.CellSize(); }
    int GridLineWidth() const { return 1; }
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    TGridOptionSet OptionSet() const { return TGridOptionSet::fromInt(options_); }
    void SetOptionSet(TGridOptionSet value) { SetOptions(value.toInt()); }
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    // "" for a cell never written; any col, row >= 0, inside the grid or not.
    const std::string& Cells(int col, int row) const { return store_.Get(col, row); }
    void SetCells(int col, int row, std::string_view text);
    // The one way into the store: writes every entry, repaints what shows of
    // them and tells assistive tools, once. All or nothing: on a failure
    // (memory) the store is as before and the failure goes on.
    void WriteCells(const CellWrites& writes);
    // As WriteCells, but each entry takes over the text it replaced ("" for an
    // empty cell) instead of a copy, so that the writes become their own undo,
    // and swapping them again their redo. All or nothing, and only filling
    // empty cells can fail: those are done first, emptying last.
    void SwapCells(CellWrites& writes);
    const CellStore& Store() const { return store_; }

    int Col() const { return cols_.Current(); }
    int Row() const { return rows_.Current(); }
    int LeftCol() const { return cols_.First(); }
    int TopRow() const { return rows_.First(); }
    bool EditorMode() const;
    LineTextEdit* InplaceEditor() const;
    // A cell's rectangle in viewport coordinates (without its grid lines).
    QRect CellRect(int col, int row) const;
    // The arithmetic of each direction: which cells show, and where.
    const GridAxis& ColAxis() const { return cols_; }
    const GridAxis& RowAxis() const { return rows_; }
    // How assistive tools count the cells: those that show, row by row, then
    // the current cell when it lies out of view. ShownCellIndex is -1 for a
    // cell that neither shows nor is current; ShownCellAt gives (col, row).
    int ShownCellCount() const;
    int ShownCellIndex(int col, int row) const;
    std::optional<std::pair<int, int>> ShownCellAt(int index) const;

    TNotifyEvent OnClick;
    TNotifyEvent GetOnClick() const { return OnClick; }
    void SetOnClick(TNotifyEvent value) { OnClick = std::move(value); }
    // Raised by the block operations attached to the grid (GridBlockEdit).
    TBlockEditEvent OnBlockEdit;
    // Selects from the current cell to (col, row), where ranges may be selected.
    void SelectTo(int col, int row);
    // Makes (col, row) current by the ordinary rules (raising no OnClick) and
    // selects the block from there to (lastCol, lastRow) with its top-left as
    // the anchor: a Shift move goes on from the far corner, as after a paste
    // or Select All in a spreadsheet.
    void SelectBlock(int col, int row, int lastCol, int lastRow);

signals:
    // An editing of a cell ended (the editor closed) having changed its text
    // from before.
    void EditingClosed(int col, int row, const std::string& before);

signals:
    // The selected range (anchor to current cell) is another one now.
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyThumbTracking();
    void resizeAxis(GridAxis& axis, int value);
    void resetToFixed();
    void updateScrollBars();
    void applyScrollBarPolicies();
    void syncScrollBars();
    void viewChanged();
    bool moveCurrent(std::int64_t col, std::int64_t row, bool extend);
    // Turns a block selected by SelectBlock so that its top-left is the anchor
    // and the far corner current; true when the current cell moved so.
    bool turnSelectedBlock();
    void showCurrent();
    void currentMoved();
    void raiseClick();

    bool keyPressMove(QKeyEvent* event);
    bool keyPressAction(QKeyEvent* event);
    bool keyPressTextInput(QKeyEvent* event);

    void openEditor(bool selectAll);
    void closeEditor();
    void placeEditor();
    void focusChanged(QWidget* now);
    // The keys and Tab that the open editor passes on.
    void editorKey(QKeyEvent* event);
    void editorTab(bool next);
    void storeEdit(const QString& text);
    void writeStore(const CellWrites& writes);
    void emptyCells(std::vector<CellWrite>& entries, const std::vector<bool>& fills);
    void cellsWritten(const CellWrites& writes);

    bool isActiveControl() const;
    void paintCell(QPainter& painter, int col, int row, const QRect& cell, bool active);
    // Assistive tools hear of the current cell as the grid's child.
    void tellCurrentCell(QAccessible::Event type);
    void tellFocusedCell();
    void tellSizeChanged();

    GridAxis cols_{65};
    GridAxis rows_{25};
    TGridOptions options_ =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor color_ = clWindow;
    CellStore store_;
    GridEditor* editor_ = nullptr; // made on first use
    // The open editor's cell as it was when the editing began.
    std::string editBefore_;
    bool wasActive_ = false;
    bool wantHorizontalBar_ = false;
    bool wantVerticalBar_ = false;
    bool policiesPending_ = false;
    std::int64_t wheelRest_ = 0;
    // When the grid last had a left press, while a double-click may still
    // follow it as its second press (see mouseDoubleClickEvent).
    std::optional<quint64> pressedAt_;
    // The block SelectBlock selected, its top-left then its far corner, while
    // no move has come since: the anchor the axes hold is then the far corner,
    // the one a Shift move moves. Checked against the axes, which a new size
    // may have changed.
    bool blockSelected_ = false;
    int block_[4] = {0, 0, 0, 0};
    QMetaObject::Connection focusWatch_;
};

using TGridOption = TStringGrid::TGridOption;
using enum TStringGrid::TGridOption;
