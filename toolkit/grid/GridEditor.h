// SPDX-License-Identifier: MIT
#pragma once
// The grid's in-place editor: a frameless line edit over one cell. It owns its
// whole life (open, load, place, close), loads the cell's text from the store
// the grid hands it and reports every edit back to the grid, which stores it;
// it passes the grid's own keys (row moves, Enter, F2), Tab and the wheel on by
// signals, so they act the same whether or not it is open.

#include "toolkit/base/LineTextEdit.h"

class CellStore;

class GridEditor : public LineTextEdit {
    Q_OBJECT
public:
    enum class Start { SelectAll, CaretAtEnd };

    // focusHome takes the keyboard focus back when the editor closes with it.
    GridEditor(const CellStore& store, QWidget* focusHome, QWidget* parent);

    // The grid it edits for.
    QWidget* Grid() const { return focusHome_; }
    bool IsOpen() const { return open_; }
    int Col() const { return col_; }
    int Row() const { return row_; }

    // Lays the editor over cell, loads the cell's text (writing nothing back)
    // and takes the focus; assistive tools see a new object each time.
    void Open(int col, int row, const QRect& cell, Start start);
    // Hides the editor; its text is already in the store.
    void Close();
    // The store's text of the open cell changed: show it, unless the change
    // is the editor's own edit coming back.
    void Reload();
    void Place(const QRect& cell);

signals:
    // A key that belongs to the grid; the editor has accepted it.
    void GridKey(QKeyEvent* event);
    void TabPressed(bool next);
    void WheelTurned(QWheelEvent* event);
    // The user changed the text of the open cell; the grid stores it.
    void Edited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void load();
    void renewAccessible();
    void report(const QString& text);

    const CellStore& store_;
    QWidget* focusHome_;
    int col_ = 0;
    int row_ = 0;
    bool open_ = false;
    bool loading_ = false;
    bool reporting_ = false;
};
