// SPDX-License-Identifier: MIT
#pragma once
// The grid's block operations with its editor closed: paste a block from the
// clipboard at the current cell, copy, cut or delete the selection, take the
// last of them back (and put it back again), and the edit menu that offers them.
// Made for a grid, it lives as long as the grid and takes the grid's block keys
// and context menu before the grid sees them: the grid knows nothing of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QString>

#include "toolkit/base/ClipboardText.h"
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

    // A pasted text of more characters than this is split and converted away
    // from the window's thread and written in a later turn of its loop, so
    // the window keeps answering; a smaller one is pasted at once.
    static constexpr qsizetype kInTurnsChars = qsizetype(8) << 20;

    explicit GridBlockEdit(TStringGrid& grid);
    ~GridBlockEdit() override;

    // True when the key is one of the block keys and has been handled.
    bool KeyPress(QKeyEvent* event);
    // The edit menu at a global position; nullptr while the editor is open.
    QMenu* Menu();
    void ShowMenu(const QPoint& globalPos);

    void Paste();
    void Copy();
    void Cut();
    void Delete();
    // Takes the last change (a block operation, or a closed editing of a
    // cell) back; Redo puts the last change taken back again.
    void Undo();
    void Redo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    const BlockUndo& History() const { return undo_; }
    // Every cell but the fixed ones, the first of them current.
    void SelectAll();
    // True from the paste's key until its block has landed (the clipboard's
    // owner may answer late, a big text is split on a worker): the grid takes
    // no keys, no presses and no second paste meanwhile; Escape gives it up.
    bool Pasting() const { return pasting_; }
    // Texts of more characters than this are pasted in turns.
    void SetInTurnsChars(qsizetype chars) { inTurnsChars_ = chars; }

    // A clipboard's text pasted at the selection now: std::nullopt when its
    // owner did not answer.
    void PasteText(const std::optional<QString>& text);

    // How Paste asks for the clipboard's text: ClipboardText::Read of the
    // clipboard unless a test hands its own, which may answer at any later time.
    using Reader = std::function<bool(QObject* context, ClipboardText::Answer answer)>;
    void SetReader(Reader reader) { reader_ = std::move(reader); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Target;
    struct Prepared;
    struct Job;
    struct Rect {
        int col0, row0, col1, row1;
        std::int64_t Width() const { return std::int64_t(col1) - col0 + 1; }
        std::int64_t Height() const { return std::int64_t(row1) - row0 + 1; }
    };
    Target target() const;
    void setPasting(bool pasting);
    void givePasteUp();
    void pasteAt(const Target& at, const std::optional<QString>& text);
    // One value pasted into a selection of several cells fills it.
    static bool fillsSelection(const Target& at, const std::vector<int>& lengths);
    CellWrites filling(const Rect& sel, const std::string& text) const;
    Rect selection() const;
    bool writable() const;
    void copySelection();
    void emptySelection(bool cut);
    // A closed editing of a cell, one step of the history.
    void typed(int col, int row, const std::string& before);
    void select(const BlockShape& shape);
    void prepareInTurns(const Target& at, const QString& text);
    void land(Prepared& prepared);

    TStringGrid& grid_;
    Reader reader_;
    BlockUndo undo_;
    bool pasting_ = false;
    // Each paste's number; giving one up moves it on, so a late answer is dropped.
    std::uint64_t pasteNumber_ = 0;
    qsizetype inTurnsChars_ = kInTurnsChars;
    // Shared with a paste's worker, which must not call back once this is gone.
    std::shared_ptr<Job> job_;
};
