// SPDX-License-Identifier: MIT
#pragma once
// The grid's in-place editor: a frameless line edit over one cell. It owns its
// whole life (open, load, place, write-through, close) over the cell store the
// grid hands it, and passes the grid's own keys (row moves, Enter, F2), Tab and
// the wheel on by signals, so they act the same whether or not it is open.

#include "toolkit/base/LineTextEdit.h"

class CellStore;

class GridEditor : public LineTextEdit {
    Q_OBJECT
public:
    enum class Start { SelectAll, CaretAtEnd };

    // focusHome takes the keyboard focus back when the editor closes with it.
    GridEditor(CellStore& store, QWidget* focusHome, QWidget* parent);

    bool IsOpen() const { return open_; }
    int Col() const { return col_; }
    int Row() const { return row_; }

    // Loads the cell's text (writing nothing back), lays the editor over cell
    // and takes the focus.
    void Open(int col, int row, const QRect& cell, Start start);
    // Hides the editor; its text is already in the store.
    void Close();
    // The store's text of the open cell changed from outside: show it.
    void Reload();
    void Place(const QRect& cell);

signals:
    // A key that belongs to the grid; the editor has accepted it.
    void GridKey(QKeyEvent* event);
    void TabPressed(bool next);
    void WheelTurned(QWheelEvent* event);
    // An edit reached the store.
    void TextStored();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void load();
    void writeThrough(const QString& text);

    CellStore& store_;
    QWidget* focusHome_;
    int col_ = 0;
    int row_ = 0;
    bool open_ = false;
    bool loading_ = false;
};
