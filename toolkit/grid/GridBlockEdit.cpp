// SPDX-License-Identifier: MIT
#include "toolkit/grid/GridBlockEdit.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include "calc/Exception.h"
#include "toolkit/base/ClipboardText.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/base/ServedText.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/grid/HtmlTableText.h"
#include "toolkit/grid/MatrixText.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

enum class BlockKey { None, Paste, Copy, Cut, Delete, Undo, Menu };

BlockKey blockKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool plain = mods == Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_V:
        return ctrl ? BlockKey::Paste : BlockKey::None;
    case Qt::Key_C:
        return ctrl ? BlockKey::Copy : BlockKey::None;
    case Qt::Key_X:
        return ctrl ? BlockKey::Cut : BlockKey::None;
    case Qt::Key_Z:
        return ctrl ? BlockKey::Undo : BlockKey::None;
    case Qt::Key_Insert:
        return shift ? BlockKey::Paste : ctrl ? BlockKey::Copy : BlockKey::None;
    case Qt::Key_Delete:
        return shift ? BlockKey::Cut : plain ? BlockKey::Delete : BlockKey::None;
    case Qt::Key_Menu:
        return plain ? BlockKey::Menu : BlockKey::None;
    case Qt::Key_F10:
        return shift ? BlockKey::Menu : BlockKey::None;
    default:
        return BlockKey::None;
    }
}

// A big block's writes take tens of megabytes of fresh memory, which the
// system hands over a small page at a time, each at a cost; asked for in huge
// pages where it offers them, touching it costs a small part of that.
void preferHugePages(const void* data, std::size_t bytes) {
#ifdef __linux__
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (at + bytes) & ~(kHuge - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // only a hint
    }
#else
    (void)data;
    (void)bytes;
#endif
}

// The fields of a block, column by column, the store's own order, so that
// each text is appended. The lengths of the rows say where each column starts;
// the fields then arrive row by row, each put at its column's next place.
CellWrites columnByColumn(int col, int row, std::string_view text, const std::vector<int>& lengths,
                          int width) {
    std::vector<std::size_t> next(std::size_t(width) + 1, 0);
    for (const int length : lengths) {
        ++next[std::size_t(length)];
    }
    // next[c] counts rows of length c; the rows longer than c fill column c.
    std::size_t longer = lengths.size();
    std::size_t start = 0;
    for (std::size_t c = 0; c < std::size_t(width); ++c) {
        longer -= next[c];
        next[c] = start;
        start += longer;
    }
    CellWrites writes;
    writes.entries.reserve(start);
    preferHugePages(writes.entries.data(), start * sizeof(CellWrite));
    writes.entries.resize(start);
    MatrixText::ForEachField(text, [&](int r, int c, std::string&& field) {
        writes.entries[next[std::size_t(c)]++] = {col + c, row + r, std::move(field)};
    });
    // Every line has a first field: the block spans its widest line and all lines.
    writes.left = col;
    writes.top = row;
    writes.right = col + width - 1;
    writes.bottom = row + int(lengths.size()) - 1;
    return writes;
}

// Tells the grid's owner what a block operation did.
void tellOf(const TStringGrid& grid, TBlockAction action, std::int64_t cols, std::int64_t rows) {
    if (grid.OnBlockEdit) {
        const TBlockEditEvent told = grid.OnBlockEdit; // a copy: it may be reassigned
        told(action, int(cols), int(rows));
    }
}

std::string cellCount(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool reaches(int col, int row, std::int64_t width, std::int64_t height) {
    return col + width - 1 <= GridBlockEdit::kLastAddress &&
           row + height - 1 <= GridBlockEdit::kLastAddress;
}

void checkReach(int col, int row, std::int64_t width, std::int64_t height) {
    const int last = GridBlockEdit::kLastAddress;
    if (col + width - 1 > last) {
        throw Exception("A block of " + cellCount(width, height) + " cells from column " +
                        std::to_string(col) + " would reach past column " + std::to_string(last) +
                        ": nothing was pasted");
    }
    if (row + height - 1 > last) {
        throw Exception("A block of " + cellCount(width, height) + " cells from row " +
                        std::to_string(row) + " would reach past row " + std::to_string(last) +
                        ": nothing was pasted");
    }
}

std::int64_t widest(const std::vector<int>& lengths) {
    return *std::max_element(lengths.begin(), lengths.end());
}

} // namespace

// A paste's text split into the cells it writes, at the cell that was current
// when the text arrived.
struct GridBlockEdit::Prepared {
    int col = 0;
    int row = 0;
    std::vector<int> lengths;
    CellWrites writes;
    // What went wrong on the worker, raised again on the window's thread.
    std::exception_ptr failure;
};

// What a paste's worker reaches back through: nothing once the owner is gone.
struct GridBlockEdit::Job {
    std::mutex mutex;
    GridBlockEdit* owner = nullptr;
};

GridBlockEdit::GridBlockEdit(TStringGrid& grid)
    : QObject(&grid), grid_(grid), job_(std::make_shared<Job>()) {
    job_->owner = this;
    grid.installEventFilter(this);
    // A right press reaches the grid through its viewport.
    grid.viewport()->installEventFilter(this);
}

GridBlockEdit::~GridBlockEdit() {
    const std::lock_guard lock(job_->mutex);
    job_->owner = nullptr;
}

bool GridBlockEdit::eventFilter(QObject* watched, QEvent* event) {
    if (pasting_ && (watched == &grid_ || watched == grid_.viewport())) {
        // Until the block has landed nothing may move the current cell, open
        // the editor or write a cell: the block's place and its undo depend on it.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            break;
        }
    }
    if (watched == &grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyPress(key)) {
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::ContextMenu) {
        // A right press or the Menu key; the open editor has its own menu.
        auto* menu = static_cast<QContextMenuEvent*>(event);
        menu->accept();
        const QPoint at = menu->reason() == QContextMenuEvent::Mouse
                              ? menu->globalPos()
                              : grid_.viewport()->mapToGlobal(
                                    grid_.CellRect(grid_.Col(), grid_.Row()).bottomLeft());
        EventGuard::Run([&] { ShowMenu(at); });
        return true;
    }
    return false;
}

bool GridBlockEdit::KeyPress(QKeyEvent* event) {
    const BlockKey key = blockKey(*event);
    if (key == BlockKey::None) {
        return false;
    }
    EventGuard::Run([&] {
        switch (key) {
        case BlockKey::Menu:
            ShowMenu(grid_.viewport()->mapToGlobal(
                grid_.CellRect(grid_.Col(), grid_.Row()).bottomLeft()));
            break;
        case BlockKey::Paste:
            Paste();
            break;
        case BlockKey::Copy:
            Copy();
            break;
        case BlockKey::Cut:
            Cut();
            break;
        case BlockKey::Delete:
            Delete();
            break;
        case BlockKey::Undo:
            Undo();
            break;
        case BlockKey::None:
            break;
        }
    });
    return true;
}

QMenu* GridBlockEdit::Menu() {
    if (grid_.EditorMode()) {
        return nullptr;
    }
    // Worded and ordered like the edit boxes' own menu.
    auto* menu = new QMenu(&grid_);
    const auto add = [menu](const char* name, const QString& text, QKeySequence::StandardKey key,
                            bool enabled, std::function<void()> act) {
        QAction* action = menu->addAction(text, [act] { EventGuard::Run(act); });
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    const bool canWrite = writable();
    const bool canPaste = canWrite && ClipboardText::MayHoldText(QClipboard::Clipboard);
    add("edit-undo", QMenu::tr("&Undo"), QKeySequence::Undo, canWrite && CanUndo(),
        [this] { Undo(); });
    menu->addSeparator();
    add("edit-cut", QMenu::tr("Cu&t"), QKeySequence::Cut, canWrite, [this] { Cut(); });
    add("edit-copy", QMenu::tr("&Copy"), QKeySequence::Copy, true, [this] { Copy(); });
    add("edit-paste", QMenu::tr("&Paste"), QKeySequence::Paste, canPaste, [this] { Paste(); });
    add("edit-delete", QMenu::tr("Delete"), QKeySequence::Delete, canWrite, [this] { Delete(); });
    return menu;
}

void GridBlockEdit::ShowMenu(const QPoint& globalPos) {
    if (QMenu* menu = Menu()) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }
}

bool GridBlockEdit::writable() const {
    return (grid_.Options() & goEditing) != 0;
}

GridBlockEdit::Rect GridBlockEdit::selection() const {
    const GridAxis& cols = grid_.ColAxis();
    const GridAxis& rows = grid_.RowAxis();
    return {std::min(cols.Current(), cols.Anchor()), std::min(rows.Current(), rows.Anchor()),
            std::max(cols.Current(), cols.Anchor()), std::max(rows.Current(), rows.Anchor())};
}

// --- paste ------------------------------------------------------------------

void GridBlockEdit::Paste() {
    if (!writable() || grid_.EditorMode() || pasting_) {
        return;
    }
    // A second paste while the first is still waiting for its text is dropped.
    ClipboardText::Read(
        QClipboard::Clipboard, this,
        [this](std::optional<QString> text) { EventGuard::Run([&] { PasteText(text); }); },
        HtmlTableText::Format()); // a spreadsheet's table, cell for cell, where it offers one
}

void GridBlockEdit::PasteText(const std::optional<QString>& text) {
    if (!text) {
        throw ClipboardText::NoAnswer();
    }
    if (pasting_ || text->isEmpty() || grid_.EditorMode()) {
        return;
    }
    if (text->size() > inTurnsChars_) {
        prepareInTurns(*text);
        return;
    }
    Prepared prepared{grid_.Col(), grid_.Row(), {}, {}, nullptr};
    const std::string utf8 = ToStdString(*text);
    prepared.lengths = MatrixText::RowLengths(utf8);
    if (prepared.lengths.empty()) {
        return;
    }
    const std::int64_t width = widest(prepared.lengths);
    checkReach(prepared.col, prepared.row, width, std::int64_t(prepared.lengths.size()));
    prepared.writes =
        columnByColumn(prepared.col, prepared.row, utf8, prepared.lengths, int(width));
    land(prepared);
}

void GridBlockEdit::prepareInTurns(const QString& text) {
    auto prepared = std::make_shared<Prepared>();
    prepared->col = grid_.Col();
    prepared->row = grid_.Row();
    pasting_ = true;
    try {
        std::thread([job = job_, prepared, text] {
            try {
                const std::string utf8 = ToStdString(text);
                prepared->lengths = MatrixText::RowLengths(utf8);
                if (!prepared->lengths.empty()) {
                    const std::int64_t width = widest(prepared->lengths);
                    if (reaches(prepared->col, prepared->row, width,
                                std::int64_t(prepared->lengths.size()))) {
                        prepared->writes = columnByColumn(prepared->col, prepared->row, utf8,
                                                          prepared->lengths, int(width));
                    }
                }
            } catch (...) {
                prepared->failure = std::current_exception();
            }
            // Held while posting, so the owner cannot go away in between; once
            // posted, its going away drops the call.
            const std::lock_guard lock(job->mutex);
            if (GridBlockEdit* owner = job->owner) {
                QMetaObject::invokeMethod(
                    owner,
                    [owner, prepared] {
                        owner->pasting_ = false;
                        // Called from the event loop: nothing may unwind through Qt.
                        EventGuard::Run([&] {
                            if (prepared->failure) {
                                std::rethrow_exception(prepared->failure);
                            }
                            owner->land(*prepared);
                        });
                    },
                    Qt::QueuedConnection);
            }
        }).detach();
    } catch (...) {
        pasting_ = false;
        throw;
    }
}

void GridBlockEdit::land(Prepared& prepared) {
    // Checked again here: the editor may have been opened by the program itself
    // while a big paste was being prepared.
    if (grid_.EditorMode() || prepared.lengths.empty()) {
        return;
    }
    checkReach(prepared.col, prepared.row, widest(prepared.lengths),
               std::int64_t(prepared.lengths.size()));
    const BlockShape shape =
        BlockShape::Ragged(prepared.col, prepared.row, std::move(prepared.lengths));
    // Taken right before the one write, so that it holds exactly what the write replaces.
    BlockUndo undo = BlockUndo::Before(grid_.Store(), shape);
    writeBlock(prepared.writes);
    undo_ = std::move(undo);
    select(shape);
    tellOf(grid_, TBlockAction::Paste, shape.Width(), shape.Height());
}

// --- copy, cut, delete --------------------------------------------------------

void GridBlockEdit::Copy() {
    copySelection();
}

void GridBlockEdit::copySelection() {
    const Rect sel = selection();
    const std::string size = cellCount(sel.Width(), sel.Height());
    if (sel.Width() * sel.Height() > kCopyCellLimit) {
        throw Exception("The selection of " + size + " cells is too large to copy: at most " +
                        std::to_string(kCopyCellLimit) + " cells can be copied at once");
    }
    // The texts gathered column by column, the store's order, then written
    // row by row: a lookup per cell across columns would cost far more.
    static const std::string kEmpty;
    const std::size_t width = std::size_t(sel.Width());
    const std::size_t count = width * std::size_t(sel.Height());
    std::vector<const std::string*> cells;
    cells.reserve(count);
    preferHugePages(cells.data(), count * sizeof(const std::string*));
    cells.assign(count, &kEmpty);
    grid_.Store().ForEachIn(
        sel.col0, sel.row0, sel.col1, sel.row1, [&](int col, int row, const std::string& text) {
            cells[std::size_t(row - sel.row0) * width + std::size_t(col - sel.col0)] = &text;
        });
    std::string text;
    const bool fits = MatrixText::Format(
        sel.col0, sel.row0, int(width), int(sel.Height()),
        [&](int col, int row) -> const std::string& {
            return *cells[std::size_t(row - sel.row0) * width + std::size_t(col - sel.col0)];
        },
        kCopyByteLimit, text);
    if (!fits) {
        throw Exception("The selection of " + size + " cells is too large to copy: its text " +
                        "would pass " + std::to_string(kCopyByteLimit >> 20) + " MB");
    }
    QGuiApplication::clipboard()->setMimeData(ServedText::FromUtf8(text));
}

void GridBlockEdit::Cut() {
    if (!writable()) {
        return;
    }
    copySelection(); // a refused copy empties nothing
    emptySelection(true);
}

void GridBlockEdit::Delete() {
    if (writable()) {
        emptySelection(false);
    }
}

void GridBlockEdit::emptySelection(bool cut) {
    const Rect sel = selection();
    const BlockShape shape =
        BlockShape::Rectangle(sel.col0, sel.row0, int(sel.Width()), int(sel.Height()));
    BlockUndo undo = BlockUndo::Before(grid_.Store(), shape);
    // The cells that hold a text are the ones the record keeps.
    CellWrites writes = undo.Writes(grid_.Store());
    for (CellWrite& cell : writes.entries) {
        cell.text.clear();
    }
    writeBlock(writes);
    undo_ = std::move(undo);
    tellOf(grid_, cut ? TBlockAction::Cut : TBlockAction::Delete, shape.Width(), shape.Height());
}

// --- undo -------------------------------------------------------------------

void GridBlockEdit::Undo() {
    if (!writable() || !undo_.CanUndo()) {
        return;
    }
    const CellWrites writes = undo_.Writes(grid_.Store());
    BlockUndo redo = undo_.Reverse(grid_.Store());
    writeBlock(writes);
    undo_ = std::move(redo);
    select(undo_.Shape());
    tellOf(grid_, TBlockAction::Undo, undo_.Shape().Width(), undo_.Shape().Height());
}

// --- writing ------------------------------------------------------------------

void GridBlockEdit::writeBlock(const CellWrites& writes) {
    grid_.WriteCells(writes);
}

void GridBlockEdit::select(const BlockShape& shape) {
    // The current cell stays where it is, so only a block that starts there
    // can become the selection: its far corner is the anchor.
    if (grid_.Col() == shape.Col() && grid_.Row() == shape.Row()) {
        grid_.SelectTo(shape.LastCol(), shape.LastRow());
    }
}
