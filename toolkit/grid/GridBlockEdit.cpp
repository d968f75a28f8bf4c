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
#ifdef __GLIBC__
#include <malloc.h>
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

enum class BlockKey { None, Paste, Copy, Cut, Delete, Undo, Redo, SelectAll, Menu };

BlockKey blockKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool plain = mods == Qt::NoModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_V:
        return ctrl ? BlockKey::Paste : BlockKey::None;
    case Qt::Key_C:
        return ctrl ? BlockKey::Copy : BlockKey::None;
    case Qt::Key_X:
        return ctrl ? BlockKey::Cut : BlockKey::None;
    case Qt::Key_Z:
        return ctrl ? BlockKey::Undo : ctrlShift ? BlockKey::Redo : BlockKey::None;
    case Qt::Key_Y:
        return ctrl ? BlockKey::Redo : BlockKey::None;
    case Qt::Key_A:
        return ctrl ? BlockKey::SelectAll : BlockKey::None;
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
void tellOf(const TStringGrid& grid, TBlockAction action, std::int64_t cols, std::int64_t rows,
            std::int64_t outside = 0) {
    if (grid.OnBlockEdit) {
        const TBlockEditEvent told = grid.OnBlockEdit; // a copy: it may be reassigned
        told(TBlockEdit{action, int(cols), int(rows), outside, grid.Cells(grid.Col(), grid.Row())});
    }
}

// The cells of a block that lie beyond the grid's last column or row.
std::int64_t cellsOutside(const TStringGrid& grid, const BlockShape& shape) {
    const std::int64_t cols = grid.ColCount();
    std::int64_t outside = 0;
    for (int r = 0; r < shape.Height(); ++r) {
        const std::int64_t row = std::int64_t(shape.Row()) + r;
        const std::int64_t length = shape.RowLength(r);
        const std::int64_t inside =
            row < grid.RowCount() ? std::clamp<std::int64_t>(cols - shape.Col(), 0, length) : 0;
        outside += length - inside;
    }
    return outside;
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
                        std::to_string(std::int64_t(col) + 1) + " would reach past column " +
                        std::to_string(std::int64_t(last) + 1) + ": nothing was pasted");
    }
    if (row + height - 1 > last) {
        throw Exception("A block of " + cellCount(width, height) + " cells from row " +
                        std::to_string(std::int64_t(row) + 1) + " would reach past row " +
                        std::to_string(std::int64_t(last) + 1) + ": nothing was pasted");
    }
}

// After a big block's texts and chunks were freed: glibc keeps freed memory
// in its arenas for later use unless asked, so the program would stay as big
// as its largest block ever was. Small changes leave it be (it costs time).
void giveBackMemory(std::size_t cells) {
#ifdef __GLIBC__
    constexpr std::size_t kWorthIt = 65536;
    if (cells >= kWorthIt) {
        malloc_trim(0);
    }
#else
    (void)cells;
#endif
}

std::int64_t widest(const std::vector<int>& lengths) {
    return *std::max_element(lengths.begin(), lengths.end());
}

} // namespace

// Where a paste goes, fixed when it is asked for: the selection's top-left,
// in a grid of the size the user then saw.
struct GridBlockEdit::Target {
    Rect sel;
    int colCount = 0;
    int rowCount = 0;
};

// A paste's text split into the cells it writes.
struct GridBlockEdit::Prepared {
    Target at;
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
    connect(&grid, &TStringGrid::EditingClosed, this,
            [this](int col, int row, const std::string& before) {
                // Called from a Qt signal: a failure (memory) goes to the error display.
                EventGuard::Run([&] { typed(col, row, before); });
            });
}

GridBlockEdit::~GridBlockEdit() {
    const std::lock_guard lock(job_->mutex);
    job_->owner = nullptr;
}

bool GridBlockEdit::eventFilter(QObject* watched, QEvent* event) {
    if (pasting_ && (watched == &grid_ || watched == grid_.viewport())) {
        // Until the block has landed nothing may move the current cell, open
        // the editor or write a cell: the block lands over what the user saw
        // when asking for it. Escape gives the paste up.
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                givePasteUp();
            }
            event->accept();
            return true;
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
        case BlockKey::Redo:
            Redo();
            break;
        case BlockKey::SelectAll:
            SelectAll();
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
    add("edit-redo", QMenu::tr("&Redo"), QKeySequence::Redo, canWrite && CanRedo(),
        [this] { Redo(); });
    menu->addSeparator();
    add("edit-cut", QMenu::tr("Cu&t"), QKeySequence::Cut, canWrite, [this] { Cut(); });
    add("edit-copy", QMenu::tr("&Copy"), QKeySequence::Copy, true, [this] { Copy(); });
    add("edit-paste", QMenu::tr("&Paste"), QKeySequence::Paste, canPaste, [this] { Paste(); });
    add("edit-delete", QMenu::tr("Delete"), QKeySequence::Delete, canWrite, [this] { Delete(); });
    menu->addSeparator();
    add("select-all", QMenu::tr("Select All"), QKeySequence::SelectAll, true,
        [this] { SelectAll(); });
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

void GridBlockEdit::setPasting(bool pasting) {
    pasting_ = pasting;
    if (pasting) {
        grid_.viewport()->setCursor(Qt::BusyCursor);
    } else {
        grid_.viewport()->unsetCursor();
    }
}

void GridBlockEdit::givePasteUp() {
    // The answer or the worker's result may still come: its number is stale then.
    ++pasteNumber_;
    setPasting(false);
}

GridBlockEdit::Target GridBlockEdit::target() const {
    return {selection(), grid_.ColCount(), grid_.RowCount()};
}

void GridBlockEdit::Paste() {
    if (!writable() || grid_.EditorMode() || pasting_) {
        return;
    }
    const Target at = target();
    const std::uint64_t number = ++pasteNumber_;
    setPasting(true);
    const auto answer = [this, at, number](std::optional<QString> text) {
        if (number != pasteNumber_) {
            return; // given up meanwhile
        }
        setPasting(false);
        EventGuard::Run([&] { pasteAt(at, text); });
    };
    // A read that ends in an error box brings no answer: the grid takes edits again.
    const auto unanswered = [this, number] {
        if (number == pasteNumber_) {
            setPasting(false);
        }
    };
    bool asked = false;
    try {
        // A spreadsheet's table, cell for cell, where the owner offers one.
        asked = reader_ ? reader_(this, answer)
                        : ClipboardText::Read(QClipboard::Clipboard, this, answer,
                                              HtmlTableText::Format(), unanswered);
    } catch (...) {
        if (number == pasteNumber_) {
            setPasting(false);
        }
        throw;
    }
    if (!asked && number == pasteNumber_) {
        // Another box's read of the clipboard is still on its way.
        setPasting(false);
    }
}

void GridBlockEdit::PasteText(const std::optional<QString>& text) {
    pasteAt(target(), text);
}

void GridBlockEdit::pasteAt(const Target& at, const std::optional<QString>& text) {
    if (!text) {
        throw ClipboardText::NoAnswer();
    }
    if (pasting_ || grid_.EditorMode()) {
        return;
    }
    if (text->isEmpty()) {
        tellOf(grid_, TBlockAction::NothingToPaste, 0, 0);
        return;
    }
    if (text->size() > inTurnsChars_) {
        prepareInTurns(at, *text);
        return;
    }
    Prepared prepared{at, {}, {}, nullptr};
    const std::string utf8 = ToStdString(*text);
    prepared.lengths = MatrixText::RowLengths(utf8);
    if (prepared.lengths.empty()) {
        return;
    }
    if (fillsSelection(at, prepared.lengths)) {
        prepared.writes = filling(at.sel, utf8);
        land(prepared);
        return;
    }
    const std::int64_t width = widest(prepared.lengths);
    checkReach(at.sel.col0, at.sel.row0, width, std::int64_t(prepared.lengths.size()));
    prepared.writes = columnByColumn(at.sel.col0, at.sel.row0, utf8, prepared.lengths, int(width));
    land(prepared);
}

bool GridBlockEdit::fillsSelection(const Target& at, const std::vector<int>& lengths) {
    return lengths.size() == 1 && lengths[0] == 1 && at.sel.Width() * at.sel.Height() > 1;
}

CellWrites GridBlockEdit::filling(const Rect& sel, const std::string& text) const {
    // One value filling a selection: bounded as a copy of it would be.
    std::string value;
    MatrixText::ForEachField(text,
                             [&](int, int, std::string&& field) { value = std::move(field); });
    const std::int64_t cells = sel.Width() * sel.Height();
    const std::string size = cellCount(sel.Width(), sel.Height());
    if (cells > kCopyCellLimit) {
        throw Exception("The selection of " + size + " cells is too large to fill: at most " +
                        std::to_string(kCopyCellLimit) + " cells can be filled at once");
    }
    if (std::uint64_t(cells) * value.size() > kCopyByteLimit) {
        throw Exception("The selection of " + size + " cells is too large to fill: its text " +
                        "would pass " + std::to_string(kCopyByteLimit >> 20) + " MB");
    }
    CellWrites writes;
    writes.entries.reserve(std::size_t(cells));
    // Column by column, the store's own order.
    for (int col = sel.col0; col <= sel.col1; ++col) {
        for (int row = sel.row0; row <= sel.row1; ++row) {
            writes.entries.push_back(CellWrite{col, row, value});
        }
    }
    writes.left = sel.col0;
    writes.top = sel.row0;
    writes.right = sel.col1;
    writes.bottom = sel.row1;
    return writes;
}

void GridBlockEdit::prepareInTurns(const Target& at, const QString& text) {
    auto prepared = std::make_shared<Prepared>();
    prepared->at = at;
    const std::uint64_t number = ++pasteNumber_;
    setPasting(true);
    try {
        std::thread([job = job_, prepared, text, number] {
            try {
                const std::string utf8 = ToStdString(text);
                prepared->lengths = MatrixText::RowLengths(utf8);
                const Rect& sel = prepared->at.sel;
                if (!prepared->lengths.empty()) {
                    const std::int64_t width = widest(prepared->lengths);
                    if (reaches(sel.col0, sel.row0, width,
                                std::int64_t(prepared->lengths.size()))) {
                        prepared->writes =
                            columnByColumn(sel.col0, sel.row0, utf8, prepared->lengths, int(width));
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
                    [owner, prepared, number] {
                        if (number != owner->pasteNumber_) {
                            return; // given up meanwhile
                        }
                        owner->setPasting(false);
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
        setPasting(false);
        throw;
    }
}

void GridBlockEdit::land(Prepared& prepared) {
    // Checked again here: the editor may have been opened by the program
    // itself while the paste was on its way, or the grid formed anew, so that
    // the user no longer sees what the paste was asked over.
    const Target& at = prepared.at;
    if (grid_.EditorMode() || prepared.lengths.empty() || at.colCount != grid_.ColCount() ||
        at.rowCount != grid_.RowCount()) {
        return;
    }
    const bool fill = fillsSelection(at, prepared.lengths);
    if (!fill) {
        checkReach(at.sel.col0, at.sel.row0, widest(prepared.lengths),
                   std::int64_t(prepared.lengths.size()));
    }
    BlockShape shape =
        fill ? BlockShape::Rectangle(at.sel.col0, at.sel.row0, int(at.sel.Width()),
                                     int(at.sel.Height()))
             : BlockShape::Ragged(at.sel.col0, at.sel.row0, std::move(prepared.lengths));
    const BlockShape corners =
        BlockShape::Rectangle(shape.Col(), shape.Row(), shape.Width(), shape.Height());
    const std::int64_t outside = cellsOutside(grid_, shape);
    undo_.Reserve();
    // Swapped in, the writes come out holding exactly what they replaced;
    // recorded at once, where nothing can fail any more.
    grid_.SwapCells(prepared.writes);
    undo_.Add(TBlockAction::Paste, std::move(shape), std::move(prepared.writes));
    select(corners);
    tellOf(grid_, TBlockAction::Paste, corners.Width(), corners.Height(), outside);
}

// --- copy, cut, delete --------------------------------------------------------

void GridBlockEdit::Copy() {
    copySelection();
    const Rect sel = selection();
    tellOf(grid_, TBlockAction::Copy, sel.Width(), sel.Height());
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
    BlockShape shape =
        BlockShape::Rectangle(sel.col0, sel.row0, int(sel.Width()), int(sel.Height()));
    const std::int64_t width = sel.Width();
    const std::int64_t height = sel.Height();
    // Only the cells that hold a text are written; each takes its text over
    // from the store, which is what the undo brings back.
    std::size_t count = 0;
    grid_.Store().ForEachIn(sel.col0, sel.row0, sel.col1, sel.row1,
                            [&](int, int, const std::string&) { ++count; });
    CellWrites writes;
    writes.entries.reserve(count);
    grid_.Store().ForEachIn(
        sel.col0, sel.row0, sel.col1, sel.row1,
        [&](int col, int row, const std::string&) { writes.Add(col, row, {}); });
    undo_.Reserve();
    grid_.SwapCells(writes);
    const std::size_t emptied = writes.Size();
    undo_.Add(cut ? TBlockAction::Cut : TBlockAction::Delete, std::move(shape), std::move(writes));
    giveBackMemory(emptied);
    tellOf(grid_, cut ? TBlockAction::Cut : TBlockAction::Delete, width, height);
}

void GridBlockEdit::SelectAll() {
    grid_.SelectBlock(grid_.FixedCols(), grid_.FixedRows(), grid_.ColCount() - 1,
                      grid_.RowCount() - 1);
}

void GridBlockEdit::typed(int col, int row, const std::string& before) {
    CellWrites writes;
    writes.Add(col, row, before);
    undo_.Reserve();
    undo_.Add(TBlockAction::Typing, BlockShape::Rectangle(col, row, 1, 1), std::move(writes));
}

// --- undo -------------------------------------------------------------------

void GridBlockEdit::Undo() {
    if (!writable() || grid_.EditorMode() || !undo_.CanUndo()) {
        return;
    }
    BlockUndo::Step& step = undo_.ToUndo();
    grid_.SwapCells(step.writes); // a failure leaves the step and the store as they were
    undo_.Undone();
    giveBackMemory(step.writes.Size());
    select(step.shape);
    tellOf(grid_, TBlockAction::Undo, step.shape.Width(), step.shape.Height());
}

void GridBlockEdit::Redo() {
    if (!writable() || grid_.EditorMode() || !undo_.CanRedo()) {
        return;
    }
    BlockUndo::Step& step = undo_.ToRedo();
    grid_.SwapCells(step.writes);
    undo_.Redone();
    giveBackMemory(step.writes.Size());
    select(step.shape);
    tellOf(grid_, TBlockAction::Redo, step.shape.Width(), step.shape.Height());
}

// --- writing ------------------------------------------------------------------

void GridBlockEdit::select(const BlockShape& shape) {
    grid_.SelectBlock(shape.Col(), shape.Row(), shape.LastCol(), shape.LastRow());
}
