// SPDX-License-Identifier: MIT
#include "toolkit/base/LineEditAccessible.h"

#include <algorithm>

#include "toolkit/base/OneUndoLineEdit.h"

namespace {

// Asked by exact class name: a subclass with an interface of its own (the
// grid's editor) is asked under its own name first.
QAccessibleInterface* createForEdit(const QString& className, QObject* object) {
    if (className == QLatin1String("OneUndoLineEdit")) {
        if (auto* edit = qobject_cast<OneUndoLineEdit*>(object)) {
            return new LineEditAccessible(edit);
        }
    }
    return nullptr;
}

} // namespace

LineEditAccessible::LineEditAccessible(OneUndoLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

void LineEditAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(createForEdit);
        return true;
    }();
    (void)installed;
}

OneUndoLineEdit* LineEditAccessible::edit() const {
    return static_cast<OneUndoLineEdit*>(widget());
}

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

// A plain text is one run of the same attributes. Tools build a line from
// the runs, so an empty run at each offset would lose its last character.
QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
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
