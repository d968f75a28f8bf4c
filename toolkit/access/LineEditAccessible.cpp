// SPDX-License-Identifier: MIT
#include "toolkit/access/LineEditAccessible.h"

#include <algorithm>

#include "toolkit/base/OneUndoLineEdit.h"

LineEditAccessible::LineEditAccessible(OneUndoLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText), edit_(edit) {}

bool LineEditAccessible::isValid() const {
    return QAccessibleWidget::isValid() && edit()->AccessibleEventsFromQt();
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value && !edit()->isReadOnly()) {
        edit()->Replace(0, edit()->text().size(), text);
    }
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    (edit()->isReadOnly() ? state.readOnly : state.editable) = true;
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
}

int LineEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        edit()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        edit()->Select(startOffset, endOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) {
        return {};
    }
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int LineEditAccessible::characterCount() const {
    return int(edit()->text().size());
}

// The caret's box stands for any character: enough to follow the typing.
QRect LineEditAccessible::characterRect(int) const {
    const QRect caret = edit()->CaretRect();
    return QRect(edit()->mapToGlobal(caret.topLeft()), caret.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    // QLineEdit counts in its window, which ends at the caret's side.
    const int inWindow = edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    return int(edit()->WindowStart() + inWindow);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int) {
    edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!edit()->isReadOnly()) {
        edit()->Replace(startOffset, endOffset, text);
    }
}
