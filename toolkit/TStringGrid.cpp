/*
 * Setters store grid properties into fields, with the column and row counts raised to at least
 * one, so SetColCount(0) gives 1; cell text goes to the cell store.
 */
#include "TStringGrid.h"

#include <QLineEdit>

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {}

TStringGrid::~TStringGrid() = default;

void TStringGrid::SetColCount(int value) {
    colCount_ = value < 1 ? 1 : value;
}
void TStringGrid::SetRowCount(int value) {
    rowCount_ = value < 1 ? 1 : value;
}
void TStringGrid::SetFixedCols(int value) {
    fixedCols_ = value;
}
void TStringGrid::SetFixedRows(int value) {
    fixedRows_ = value;
}
void TStringGrid::SetOptions(TGridOptions value) {
    options_ = value;
}
void TStringGrid::SetColor(TColor value) {
    color_ = value;
}
void TStringGrid::SetCells(int col, int row, std::string_view text) {
    store_.Set(col, row, text);
}
// A hidden editor counts as not editing, just like one never made.
bool TStringGrid::EditorMode() const {
    return editor_ != nullptr && editor_->isVisible();
}
