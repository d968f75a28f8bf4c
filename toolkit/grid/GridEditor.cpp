// SPDX-License-Identifier: MIT
#include "toolkit/grid/GridEditor.h"

#include <QAccessible>
#include <QAnyStringView>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "toolkit/base/TextCrossing.h"
#include "toolkit/grid/CellStore.h"

namespace {

// Row moves, and Enter and F2, act on the grid while the editor is open; the
// caret keys (Left, Right, Home, End) stay with the text.
bool belongsToGrid(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        return true;
    default:
        return false;
    }
}

} // namespace

GridEditor::GridEditor(const CellStore& store, QWidget* focusHome, QWidget* parent)
    : LineTextEdit(parent), store_(store), focusHome_(focusHome) {
    setObjectName(QStringLiteral("InplaceEditor"));
    setFrame(false);
    // The cell paints its text 2 px in from its corner. The box keeps 2 px at
    // the left of its own; centred it would sit 4 px lower, so it takes the
    // top, one pixel below the box's own top margin.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextMargins(0, 1, 0, 0);
    hide();
    connect(this, &LineTextEdit::Changed, this, &GridEditor::report);
}

void GridEditor::Open(int col, int row, const QRect& cell, Start start) {
    if (open_) {
        return;
    }
    col_ = col;
    row_ = row;
    open_ = true;
    Place(cell);
    load();
    // Tools keep what they learnt of an object: a fresh one for each opening
    // is under its own cell from its first event on, where it already lies.
    // The load's own events go out under the hidden old one, which tools
    // pass over, and not as news of the box that is about to take the focus.
    renewAccessible();
    show();
    setFocus(Qt::OtherFocusReason);
    if (start == Start::SelectAll) {
        SelectAll();
    } else {
        Select(Line().Length(), Line().Length());
    }
}

void GridEditor::renewAccessible() {
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(this)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

void GridEditor::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    // Before hiding: a hidden focus widget would pass the focus on down the chain.
    if (hasFocus()) {
        focusHome_->setFocus(Qt::OtherFocusReason);
    }
    hide();
}

void GridEditor::Reload() {
    if (open_ && !reporting_) {
        load();
    }
}

void GridEditor::Place(const QRect& cell) {
    if (open_) {
        setGeometry(cell);
    }
}

void GridEditor::load() {
    // Loading is no edit: nothing goes back to the store.
    const QScopedValueRollback<bool> loading(loading_, true);
    SetText(ToQString(store_.Get(col_, row_)));
}

void GridEditor::report(const QString& text) {
    if (loading_ || !open_) {
        return;
    }
    {
        const QScopedValueRollback<bool> reporting(reporting_, true);
        emit Edited(text);
    }
    // The grid could not store the edit (memory ran out; it has said so): the
    // cell keeps its text, and the editor shows it again, as it shows the
    // cell's text at every other time. Compared without a copy of either.
    if (open_ && !QAnyStringView::equal(QUtf8StringView(store_.Get(col_, row_)), text)) {
        load();
    }
}

void GridEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (belongsToGrid(key)) {
        event->accept();
        emit GridKey(event);
        return;
    }
    // One line is the whole document: Ctrl+Home and Ctrl+End go where Home and
    // End go, and select to there with Shift. QLineEdit leaves them unused.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && (key == Qt::Key_Home || key == Qt::Key_End)) {
        const bool mark = (mods & Qt::ShiftModifier) != 0;
        const qsizetype to = key == Qt::Key_Home ? 0 : Line().Length();
        Select(mark ? Line().Anchor() : to, to);
        event->accept();
        return;
    }
    LineTextEdit::keyPressEvent(event);
    // Keys the line edit leaves alone (Escape, F-keys) end here as well: the
    // grid's keys were taken above.
    event->accept();
}

void GridEditor::wheelEvent(QWheelEvent* event) {
    emit WheelTurned(event);
}

bool GridEditor::focusNextPrevChild(bool next) {
    emit TabPressed(next);
    return true;
}
