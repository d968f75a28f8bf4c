// SPDX-License-Identifier: MIT
#pragma once
// The grid's block operations with its editor closed: paste a block from the
// clipboard at the current cell, copy, cut or delete the selection, take the
// last of them back (and put it back again), and the edit menu that offers them.
// Made for a grid, it lives as long as the grid and takes the grid's block keys
// and context menu before the grid sees them: the grid knows nothing of it.

#include <cstddef>
#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QString>

#include "toolkit/grid/BlockUndo.h"

class QKeyEvent;
class QMenu;
class TStringGrid;

class GridBlockEdit : public QObject {
public:
    // Copying more cells than this at once is refused.
    static constexpr std::int64_t kCopyCellLimit = 4'194'304;
    // Nor may the copied text grow past this many bytes.
    static constexpr std::size_t kCopyByteLimit = std::size_t(256) << 20;
    // The last column and row a pasted block may reach.
    static constexpr int kLastAddress = 2147483646;

    explicit GridBlockEdit(TStringGrid& grid);

    // True when the key is one of the block keys and has been handled.
    bool KeyPress(QKeyEvent* event);
    // The edit menu at a global position; nullptr while the editor is open.
    QMenu* Menu();
    void ShowMenu(const QPoint& globalPos);

    void Paste();
    void Copy();
    void Cut();
    void Delete();
    void Undo();
    bool CanUndo() const { return undo_.CanUndo(); }

    // The clipboard's answer to Paste: std::nullopt when its owner did not answer.
    void PasteText(const std::optional<QString>& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rect {
        int col0, row0, col1, row1;
        std::int64_t Width() const { return std::int64_t(col1) - col0 + 1; }
        std::int64_t Height() const { return std::int64_t(row1) - row0 + 1; }
    };
    Rect selection() const;
    bool writable() const;
    void copySelection();
    void empty(bool cut);
    // Every cell write of these operations goes through here.
    void write(const CellWrites& writes);
    void select(const BlockShape& shape);

    TStringGrid& grid_;
    BlockUndo undo_;
};
