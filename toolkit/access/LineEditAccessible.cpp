// SPDX-License-Identifier: MIT
#include "toolkit/access/LineEditAccessible.h"

#include <algorithm>

#include "toolkit/base/LineTextEdit.h"

LineEditAccessible::LineEditAccessible(LineTextEdit* edit)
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
    const LineText& line = edit()->Line();
    return t == QAccessible::Value ? line.ShownText(0, line.Length()) : QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value && !edit()->isReadOnly()) {
        edit()->Replace(0, edit()->Line().Length(), text);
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
    if (selectionIndex == 0 && edit()->Line().HasSelection()) {
        *startOffset = int(edit()->Line().SelectionStart());
        *endOffset = int(edit()->Line().SelectionEnd());
    }
}

int LineEditAccessible::selectionCount() const {
    return edit()->Line().HasSelection() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        edit()->Select(edit()->Line().Caret(), edit()->Line().Caret());
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        edit()->Select(startOffset, endOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return int(edit()->Line().Caret());
}

void LineEditAccessible::setCursorPosition(int position) {
    edit()->Select(position, position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset || endOffset < 0 || startOffset > characterCount()) {
        return {};
    }
    return edit()->Line().ShownText(startOffset, endOffset);
}

namespace {

TextPieces::Kind kindOf(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return TextPieces::Kind::Character;
    case QAccessible::WordBoundary:
        return TextPieces::Kind::Word;
    case QAccessible::SentenceBoundary:
        return TextPieces::Kind::Sentence;
    default:
        return TextPieces::Kind::Line; // a one-line box: its line is its paragraph
    }
}

} // namespace

QString LineEditAccessible::piece(Span span, int* startOffset, int* endOffset) const {
    *startOffset = int(span.start);
    *endOffset = int(span.end);
    return span.start < 0 ? QString() : edit()->Line().ShownText(span.start, span.end);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return piece(TextPieces::Before(edit()->Line().Text(), offset, kindOf(boundaryType)),
                 startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return piece(TextPieces::After(edit()->Line().Text(), offset, kindOf(boundaryType)),
                 startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return piece(TextPieces::At(edit()->Line().Text(), offset, kindOf(boundaryType)), startOffset,
                 endOffset);
}

int LineEditAccessible::characterCount() const {
    return int(edit()->Line().Length());
}

// The caret's box stands for any character: enough to follow the typing.
QRect LineEditAccessible::characterRect(int) const {
    const QRect caret = edit()->CaretRect();
    return QRect(edit()->mapToGlobal(caret.topLeft()), caret.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return int(edit()->PositionAt(edit()->mapFromGlobal(point)));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int) {
    edit()->Select(startIndex, startIndex);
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
