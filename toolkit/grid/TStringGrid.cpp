// SPDX-License-Identifier: MIT
#include "toolkit/grid/TStringGrid.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>

#include "toolkit/base/EventGuard.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/grid/GridEditor.h"
#include "toolkit/grid/GridKeyMove.h"

namespace {

// Far more than any cell can show in 62 pixels; spares converting a
// megabyte of text on every paint.
constexpr std::size_t kPaintedBytes = 1024;

int clampPixel(std::int64_t pixel) {
    return int(std::clamp<std::int64_t>(pixel, -(1 << 20), 1 << 20));
}

bool isTyping(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        return true;
    }
    // A chord is a command, never text: Alt (and Ctrl+Alt) and Super as
    // much as Ctrl. AltGr is a key of its own under X and Wayland.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

Qt::ScrollBarPolicy barPolicy(bool shown) {
    return shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

// The window system turns a notch with Alt held into a sideways one; the grid
// has only the one wheel direction, so it counts that notch as a plain one.
int verticalTurn(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    return delta.y() == 0 && (event.modifiers() & Qt::AltModifier) ? delta.x() : delta.y();
}

bool isEditorNavigation(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    // WinPanel keeps the classic 2-pixel sunken edge under every style.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { focusChanged(now); });
    applyThumbTracking();
    // The wheel moves the current cell wherever the pointer is on the grid,
    // its scroll bars included.
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    updateScrollBars();
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

TStringGrid::~TStringGrid() {
    // QWidget's destructor may still move the focus, and this part is gone by then.
    disconnect(focusWatch_);
}

void TStringGrid::applyThumbTracking() {
    // Without goThumbTracking the view follows a dragged thumb only on release.
    const bool tracking = (options_ & goThumbTracking) != 0;
    horizontalScrollBar()->setTracking(tracking);
    verticalScrollBar()->setTracking(tracking);
}

void TStringGrid::SetColCount(int value) {
    resizeAxis(cols_, value);
}
void TStringGrid::SetRowCount(int value) {
    resizeAxis(rows_, value);
}

void TStringGrid::resizeAxis(GridAxis& axis, int value) {
    value = std::max(value, 1);
    if (value == axis.Count()) {
        return;
    }
    const GridAxis colsBefore = cols_;
    const GridAxis rowsBefore = rows_;
    try {
        axis.SetCount(value);
        const bool moved =
            cols_.Current() != colsBefore.Current() || rows_.Current() != rowsBefore.Current();
        if (moved) {
            currentMoved();
        }
        updateScrollBars();
        viewChanged();
        tellSizeChanged();
        if (moved) {
            tellFocusedCell();
        }
    } catch (...) {
        // The grid keeps the counts it had; the caller hears of the failure.
        cols_ = colsBefore;
        rows_ = rowsBefore;
        try {
            updateScrollBars();
            viewChanged();
        } catch (...) {
        }
        throw;
    }
}

void TStringGrid::SetFixedCols(int value) {
    cols_.SetFixed(value);
    resetToFixed();
}

void TStringGrid::SetFixedRows(int value) {
    rows_.SetFixed(value);
    resetToFixed();
}

void TStringGrid::resetToFixed() {
    // Either setting puts view, current cell and anchor on the first
    // scrolled cell in both directions.
    cols_.SetFixed(cols_.Fixed());
    rows_.SetFixed(rows_.Fixed());
    currentMoved();
    updateScrollBars();
    viewChanged();
    tellFocusedCell();
}

void TStringGrid::SetOptions(TGridOptions value) {
    options_ = value;
    applyThumbTracking();
    if (!(options_ & goEditing)) {
        closeEditor();
    }
    if (!(options_ & goRangeSelect)) {
        cols_.SetCurrent(cols_.Current(), false);
        rows_.SetCurrent(rows_.Current(), false);
    }
    viewport()->update();
}

void TStringGrid::SetColor(TColor value) {
    color_ = value;
    viewport()->update();
}

void TStringGrid::SetCells(int col, int row, std::string_view text) {
    CellWrites writes;
    writes.Add(col, row, std::string(text));
    WriteCells(writes);
}

void TStringGrid::WriteCells(const CellWrites& writes) {
    if (writes.Empty()) {
        return;
    }
    writeStore(writes);
    cellsWritten(writes);
}

void TStringGrid::SwapCells(CellWrites& writes) {
    if (writes.Empty()) {
        return;
    }
    std::vector<CellWrite>& entries = writes.entries;
    // Which entries fill a cell: after their swap they hold what they replaced.
    std::vector<bool> fills(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        fills[i] = !entries[i].text.empty();
    }
    std::size_t done = 0;
    try {
        // Filling first: a failure there is undone by swapping back, which
        // empties or exchanges and so cannot fail again.
        for (; done < entries.size(); ++done) {
            if (fills[done]) {
                store_.Swap(entries[done].col, entries[done].row, entries[done].text);
            }
        }
    } catch (...) {
        while (done > 0) {
            --done;
            if (fills[done]) {
                store_.Swap(entries[done].col, entries[done].row, entries[done].text);
            }
        }
        throw;
    }
    emptyCells(entries, fills);
    cellsWritten(writes);
}

void TStringGrid::emptyCells(std::vector<CellWrite>& entries, const std::vector<bool>& fills) {
    // A block comes column by column, the store's order: its cells then
    // leave in one walk, whole ranges at once. Neither way can fail.
    bool inOrder = true;
    const CellWrite* last = nullptr;
    for (std::size_t i = 0; i < entries.size() && inOrder; ++i) {
        if (!fills[i]) {
            const CellWrite& at = entries[i];
            inOrder = last == nullptr || last->col < at.col ||
                      (last->col == at.col && last->row < at.row);
            last = &at;
        }
    }
    if (inOrder) {
        store_.TakeTexts(entries, [&](std::size_t i) { return !fills[i]; });
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!fills[i]) {
            store_.Swap(entries[i].col, entries[i].row, entries[i].text);
        }
    }
}

void TStringGrid::writeStore(const CellWrites& writes) {
    // What each write replaced, kept only where it was not empty: writing
    // into empty cells, as a paste mostly does, costs nothing extra.
    std::vector<std::pair<std::size_t, std::string>> replaced;
    std::size_t written = 0;
    try {
        for (const CellWrite& write : writes.entries) {
            if (const std::string& old = store_.Get(write.col, write.row); !old.empty()) {
                replaced.emplace_back(written, old);
            }
            store_.Set(write.col, write.row, write.text);
            ++written;
        }
    } catch (...) {
        // Backwards, so that a cell written twice gets its first text back.
        try {
            auto back = replaced.rbegin();
            while (written > 0) {
                --written;
                const CellWrite& write = writes.entries[written];
                const bool hadText = back != replaced.rend() && back->first == written;
                store_.Set(write.col, write.row, hadText ? std::string_view(back->second) : "");
                back += hadText ? 1 : 0;
            }
        } catch (...) {
            // Out of memory again while putting back: the first failure is the one to report.
        }
        throw;
    }
}

void TStringGrid::cellsWritten(const CellWrites& writes) {
    const bool current = Col() >= writes.left && Col() <= writes.right && Row() >= writes.top &&
                         Row() <= writes.bottom;
    if (current && EditorMode()) {
        editor_->Reload();
    }
    const QRect block =
        CellRect(writes.left, writes.top).united(CellRect(writes.right, writes.bottom));
    viewport()->update(block.intersected(viewport()->rect()));
    const bool oneCell = writes.left == writes.right && writes.top == writes.bottom;
    if (oneCell) {
        if (current) {
            tellCurrentCell(QAccessible::NameChanged);
        }
    } else if (QAccessible::isActive()) {
        // One event for the whole block: a tool reads again what it shows.
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(writes.top);
        event.setLastRow(writes.bottom);
        event.setFirstColumn(writes.left);
        event.setLastColumn(writes.right);
        QAccessible::updateAccessibility(&event);
    }
}

LineTextEdit* TStringGrid::InplaceEditor() const {
    return editor_;
}

QRect TStringGrid::CellRect(int col, int row) const {
    return QRect(clampPixel(cols_.Position(col)), clampPixel(rows_.Position(row)), cols_.CellSize(),
                 rows_.CellSize());
}

// --- view -------------------------------------------------------------------

void TStringGrid::updateScrollBars() {
    const QSize area = contentsRect().size();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    // Each bar takes room from the other direction; two rounds settle it.
    bool horizontal = false;
    bool vertical = false;
    for (int round = 0; round < 2; ++round) {
        horizontal = !cols_.AllFit(area.width() - (vertical ? barWidth : 0));
        vertical = !rows_.AllFit(area.height() - (horizontal ? barHeight : 0));
    }
    cols_.SetExtent(area.width() - (vertical ? barWidth : 0));
    rows_.SetExtent(area.height() - (horizontal ? barHeight : 0));
    wantHorizontalBar_ = horizontal;
    wantVerticalBar_ = vertical;
    const bool unchanged = horizontalScrollBarPolicy() == barPolicy(horizontal) &&
                           verticalScrollBarPolicy() == barPolicy(vertical);
    if (unchanged || policiesPending_) {
        // nothing to lay out, or already on its way
    } else if (!isVisible()) {
        applyScrollBarPolicies();
    } else {
        // Each policy change lays the scroll area out again; ColCount and
        // RowCount set one after the other then cost one layout, not two.
        policiesPending_ = true;
        QMetaObject::invokeMethod(this, &TStringGrid::applyScrollBarPolicies, Qt::QueuedConnection);
    }
    syncScrollBars();
}

void TStringGrid::applyScrollBarPolicies() {
    policiesPending_ = false;
    setHorizontalScrollBarPolicy(barPolicy(wantHorizontalBar_));
    setVerticalScrollBarPolicy(barPolicy(wantVerticalBar_));
}

void TStringGrid::syncScrollBars() {
    // The bars count cells, not pixels, so every order fits in their int.
    // Nobody needs to hear of our own setting: scrollContentsBy would only
    // read the values back, and each range signal would post Qt's queued
    // show-or-hide check, which fixed policies make moot.
    QScrollBar* hbar = horizontalScrollBar();
    QScrollBar* vbar = verticalScrollBar();
    const QSignalBlocker quietH(hbar);
    const QSignalBlocker quietV(vbar);
    hbar->setRange(cols_.Fixed(), cols_.MaxFirst());
    hbar->setPageStep(cols_.WholeInView());
    hbar->setValue(cols_.First());
    vbar->setRange(rows_.Fixed(), rows_.MaxFirst());
    vbar->setPageStep(rows_.WholeInView());
    vbar->setValue(rows_.First());
}

void TStringGrid::viewChanged() {
    syncScrollBars();
    placeEditor();
    viewport()->update();
}

void TStringGrid::scrollContentsBy(int, int) {
    cols_.SetFirst(horizontalScrollBar()->value());
    rows_.SetFirst(verticalScrollBar()->value());
    placeEditor();
    viewport()->update();
}

void TStringGrid::resizeEvent(QResizeEvent*) {
    updateScrollBars();
    placeEditor();
}

void TStringGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        updateScrollBars();
    }
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // To assistive tools the focus is on the current cell, not the grid. Qt
    // announces the grid itself only after its focus-in handling; the cell
    // must come after that, or tools would settle on the grid.
    if (QAccessible::isActive()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && !EditorMode()) {
                    tellCurrentCell(QAccessible::Focus);
                }
            },
            Qt::QueuedConnection);
    }
}

// --- current cell -----------------------------------------------------------

bool TStringGrid::moveCurrent(std::int64_t col, std::int64_t row, bool extend) {
    blockSelected_ = false;
    extend = extend && (options_ & goRangeSelect);
    const int oldCol = Col();
    const int oldRow = Row();
    const bool wasRange = cols_.Anchor() != oldCol || rows_.Anchor() != oldRow;
    cols_.SetCurrent(col, extend);
    rows_.SetCurrent(row, extend);
    const bool moved = Col() != oldCol || Row() != oldRow;
    if (moved) {
        currentMoved();
        showCurrent();
        // Told once the view shows the new cell, so tools find it in view.
        tellFocusedCell();
        // A range grown or shrunk, or one left behind, is another selection;
        // a move from one cell to another only moves the current cell.
        if (extend || wasRange) {
            emit SelectionChanged();
        }
    } else {
        viewChanged();
    }
    return moved;
}

void TStringGrid::showCurrent() {
    cols_.ShowCurrent();
    rows_.ShowCurrent();
    viewChanged();
}

void TStringGrid::currentMoved() {
    closeEditor();
}

void TStringGrid::raiseClick() {
    // A copy: the handler may assign OnClick while it runs.
    const TNotifyEvent handler = OnClick;
    EventGuard::Call(handler, this);
}

// --- keyboard ---------------------------------------------------------------

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    if (keyPressMove(event) || keyPressAction(event) || keyPressTextInput(event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TStringGrid::keyPressMove(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool extend = (mods & Qt::ShiftModifier) != 0 && (options_ & goRangeSelect);
    if (!GridKeyMove::For(event->key(), (mods & Qt::ControlModifier) != 0, cols_, rows_)) {
        return false;
    }
    // A selected block grows or shrinks from its far corner.
    const bool turned = extend && turnSelectedBlock();
    const std::optional<GridKeyMove> move =
        GridKeyMove::For(event->key(), (mods & Qt::ControlModifier) != 0, cols_, rows_);
    cols_.ScrollBy(move->scrollCols);
    rows_.ScrollBy(move->scrollRows);
    bool moved = moveCurrent(move->col, move->row, extend);
    if (turned && !moved) {
        // Already at the far corner: the turn itself moved the current cell.
        currentMoved();
        showCurrent();
        tellFocusedCell();
        moved = true;
    }
    if (moved) {
        raiseClick(); // last: the handler may resize the grid or open a modal box
    }
    return true;
}

bool TStringGrid::keyPressAction(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openEditor(true);
        return true;
    case Qt::Key_F2:
        openEditor(false);
        return true;
    default:
        return false;
    }
}

bool TStringGrid::keyPressTextInput(QKeyEvent* event) {
    if (!(options_ & goEditing) || EditorMode() || !isTyping(event)) {
        return false;
    }
    openEditor(true);
    // The key that opened the editor is its first edit.
    QCoreApplication::sendEvent(editor_, event);
    return true;
}

void TStringGrid::editorKey(QKeyEvent* event) {
    const int key = event->key();
    if (isEditorNavigation(key)) {
        keyPressMove(event);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        closeEditor();
    }
}

void TStringGrid::storeEdit(const QString& text) {
    // Called from a Qt signal: a failure to store (memory) goes to the error display.
    EventGuard::Run([&] {
        std::string typed = ToStdString(text);
        if (Cells(editor_->Col(), editor_->Row()) != typed) {
            CellWrites writes;
            writes.Add(editor_->Col(), editor_->Row(), std::move(typed));
            WriteCells(writes);
        }
    });
}

void TStringGrid::editorTab(bool next) {
    // From the grid, not the editor: the editor's own neighbours in the focus
    // chain are the grid and whatever follows it.
    closeEditor();
    QWidget::focusNextPrevChild(next);
}

// --- selection --------------------------------------------------------------

void TStringGrid::SelectTo(int col, int row) {
    if (options_ & goRangeSelect) {
        cols_.SetAnchor(col);
        rows_.SetAnchor(row);
        emit SelectionChanged();
    }
    viewport()->update();
}

void TStringGrid::SelectBlock(int col, int row, int lastCol, int lastRow) {
    moveCurrent(col, row, false);
    SelectTo(lastCol, lastRow);
    blockSelected_ = (options_ & goRangeSelect) != 0;
    block_[0] = Col();
    block_[1] = Row();
    block_[2] = cols_.Anchor();
    block_[3] = rows_.Anchor();
}

bool TStringGrid::turnSelectedBlock() {
    if (!blockSelected_) {
        return false;
    }
    blockSelected_ = false;
    const int farCol = cols_.Anchor();
    const int farRow = rows_.Anchor();
    const bool same =
        block_[0] == Col() && block_[1] == Row() && block_[2] == farCol && block_[3] == farRow;
    if (!same || (farCol == Col() && farRow == Row())) {
        return false;
    }
    cols_.SetAnchor(Col());
    rows_.SetAnchor(Row());
    cols_.SetCurrent(farCol, true);
    rows_.SetCurrent(farRow, true);
    return true;
}

// --- mouse ------------------------------------------------------------------

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressedAt_ = event->timestamp();
    closeEditor();
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int col = cols_.IndexAt(pos.x());
    const int row = rows_.IndexAt(pos.y());
    if (col < cols_.Fixed() || row < rows_.Fixed()) {
        return; // blank area or header cells
    }
    const bool onCurrent = col == Col() && row == Row();
    moveCurrent(col, row, false);
    if (onCurrent) {
        showCurrent(); // a pressed cell is shown whole, the current one too
        openEditor(true);
    }
    raiseClick();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no new press. Qt reports a
    // double-click, though, also when its first press never reached the grid:
    // one made on the window while a modal box blocked it (after the error
    // box, from Qt 6.8 on), or on another control. That one is the user's
    // first press here: a press. The grid's own press must lie within the
    // double-click interval before, as Qt's first press does, with the focus
    // kept in the grid since: a quick user's press on the blocked window can
    // fall within the interval.
    const std::optional<quint64> firstPress = std::exchange(pressedAt_, std::nullopt);
    const quint64 at = event->timestamp();
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool secondPress = firstPress && at >= *firstPress && at - *firstPress < interval;
    if (event->button() == Qt::LeftButton && !secondPress) {
        mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = at; // a third press in a row is again the second of a double-click
    }
    event->accept();
}

void TStringGrid::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() && !(editor_ && editor_->hasFocus())) {
        event->ignore();
        return;
    }
    event->accept();
    wheelRest_ += verticalTurn(*event);
    const std::int64_t notches = wheelRest_ / 120;
    wheelRest_ %= 120;
    // Away from the user (positive) moves up.
    const int step = notches > 0 ? -1 : 1;
    QPointer<TStringGrid> alive(this);
    for (std::int64_t i = 0; i < std::llabs(notches); ++i) {
        if (!moveCurrent(Col(), std::int64_t(Row()) + step, false)) {
            break; // at the edge: the remaining notches cannot move either
        }
        raiseClick();
        if (!alive) {
            return;
        }
    }
}

// --- editor -----------------------------------------------------------------

bool TStringGrid::EditorMode() const {
    return editor_ != nullptr && editor_->IsOpen();
}

void TStringGrid::openEditor(bool selectAll) {
    if (!(options_ & goEditing) || EditorMode()) {
        return;
    }
    if (editor_ == nullptr) {
        editor_ = new GridEditor(store_, this, viewport());
        connect(editor_, &GridEditor::GridKey, this, &TStringGrid::editorKey);
        connect(editor_, &GridEditor::TabPressed, this, &TStringGrid::editorTab);
        connect(editor_, &GridEditor::WheelTurned, this, &TStringGrid::wheelEvent);
        connect(editor_, &GridEditor::Edited, this, &TStringGrid::storeEdit);
    }
    showCurrent(); // an editor out of sight would take keys unseen
    editBefore_ = Cells(Col(), Row());
    editor_->Open(Col(), Row(), CellRect(Col(), Row()),
                  selectAll ? GridEditor::Start::SelectAll : GridEditor::Start::CaretAtEnd);
}

void TStringGrid::closeEditor() {
    if (!EditorMode()) {
        return;
    }
    editor_->Close();
    viewport()->update();
    const int col = editor_->Col();
    const int row = editor_->Row();
    if (Cells(col, row) != editBefore_) {
        const std::string before = std::move(editBefore_);
        editBefore_.clear();
        emit EditingClosed(col, row, before);
    }
}

void TStringGrid::placeEditor() {
    if (EditorMode()) {
        editor_->Place(CellRect(Col(), Row()));
    }
}

void TStringGrid::focusChanged(QWidget* now) {
    const bool toOtherControl =
        now != nullptr && now != this && now != editor_ && now->window() == window();
    if (EditorMode() && toOtherControl) {
        closeEditor();
    } else if (EditorMode() && now == this) {
        // Qt gives the grid the focus on a right press or a click on a scroll
        // bar; while the editor is open the keys belong to it.
        editor_->setFocus(Qt::OtherFocusReason);
    }
    if (now == nullptr || (now != this && now != editor_)) {
        // Another control or window (a modal box) takes the presses now; the
        // grid's next double-click cannot begin with its last press.
        pressedAt_.reset();
    }
    const bool active = isActiveControl();
    if (active != wasActive_) {
        wasActive_ = active;
        viewport()->update();
    }
}

// --- assistive tools --------------------------------------------------------

int TStringGrid::ShownCellCount() const {
    const int inView = rows_.InViewCount() * cols_.InViewCount();
    const bool currentShows = rows_.SlotInView(Row()) >= 0 && cols_.SlotInView(Col()) >= 0;
    return inView + (currentShows ? 0 : 1);
}

int TStringGrid::ShownCellIndex(int col, int row) const {
    const int rowSlot = rows_.SlotInView(row);
    const int colSlot = cols_.SlotInView(col);
    if (rowSlot >= 0 && colSlot >= 0) {
        return rowSlot * cols_.InViewCount() + colSlot;
    }
    return col == Col() && row == Row() ? ShownCellCount() - 1 : -1;
}

std::optional<std::pair<int, int>> TStringGrid::ShownCellAt(int index) const {
    const int columns = cols_.InViewCount();
    const int inView = rows_.InViewCount() * columns;
    if (index >= 0 && index < inView) {
        return std::pair{cols_.InViewAt(index % columns), rows_.InViewAt(index / columns)};
    }
    if (index == inView && index == ShownCellCount() - 1) {
        return std::pair{Col(), Row()};
    }
    return std::nullopt;
}

// Building events costs little, but only a listening tool needs them.
void TStringGrid::tellCurrentCell(QAccessible::Event type) {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, type);
        event.setChild(ShownCellIndex(Col(), Row()));
        QAccessible::updateAccessibility(&event);
    }
}

void TStringGrid::tellFocusedCell() {
    if (hasFocus()) {
        tellCurrentCell(QAccessible::Focus);
    }
}

void TStringGrid::tellSizeChanged() {
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
}

// --- painting ---------------------------------------------------------------

bool TStringGrid::isActiveControl() const {
    const QWidget* focus = window()->focusWidget();
    return focus != nullptr && (focus == this || focus == editor_);
}

void TStringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ToQColor(color_, palette()));
    const bool active = isActiveControl();
    rows_.ForEachInView([&](int row, int y) {
        cols_.ForEachInView([&](int col, int x) {
            paintCell(painter, col, row, QRect(x, y, cols_.Step(), rows_.Step()), active);
        });
    });
}

void TStringGrid::paintCell(QPainter& painter, int col, int row, const QRect& cell, bool active) {
    const QPalette& pal = palette();
    const bool fixed = col < cols_.Fixed() || row < rows_.Fixed();
    const bool current = col == Col() && row == Row();
    const bool selected = !fixed && cols_.IsSelected(col) && rows_.IsSelected(row);
    const bool highlighted = selected && !(current && active);
    const QRect inner(cell.x(), cell.y(), cols_.CellSize(), rows_.CellSize());

    const TColor fill = fixed ? clBtnFace : highlighted ? clHighlight : color_;
    painter.fillRect(inner, ToQColor(fill, pal));

    const std::string& text = Cells(col, row);
    if (!text.empty()) {
        const std::size_t bytes = std::min(text.size(), kPaintedBytes);
        painter.setPen(ToQColor(highlighted ? clHighlightText : clWindowText, pal));
        painter.drawText(inner.adjusted(2, 2, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         ToQString(std::string_view(text).substr(0, bytes)));
    }

    const QColor line = ToQColor(color_ == clSilver ? clGray : clSilver, pal);
    if (options_ & (fixed ? goFixedVertLine : goVertLine)) {
        painter.fillRect(QRect(inner.right() + 1, cell.y(), 1, cell.height()), line);
    }
    if (options_ & (fixed ? goFixedHorzLine : goHorzLine)) {
        painter.fillRect(QRect(cell.x(), inner.bottom() + 1, cell.width(), 1), line);
    }

    if (current && active && !EditorMode()) {
        QPen dotted(ToQColor(clWindowText, pal));
        dotted.setDashPattern({1.0, 1.0});
        painter.setPen(dotted);
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}
