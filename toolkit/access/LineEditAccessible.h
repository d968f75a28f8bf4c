// SPDX-License-Identifier: MIT
#pragma once
// A one-line edit box to assistive tools: an editable text over the box's
// whole text, which QLineEdit's own interface would not see (it holds only a
// window of a long text). Positions are those of the whole text; what is read
// is what the box shows, control characters as their symbols.

#include <QAccessibleWidget>

#include "toolkit/base/TextPieces.h"

class LineTextEdit;

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
    using Span = TextPieces::Span;

public:
    explicit LineEditAccessible(LineTextEdit* edit);

    // Qt drops the events of an interface that is not valid: so go the
    // box's own events from QLineEdit, which count in the window.
    bool isValid() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // Qt's own answers walk the whole text, and never return at its end.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    LineTextEdit* edit() const { return edit_; }

private:
    QString piece(Span span, int* startOffset, int* endOffset) const;

    LineTextEdit* edit_;
};
