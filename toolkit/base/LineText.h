// SPDX-License-Identifier: MIT
#pragma once
// The text of a one-line edit box, apart from any widget: the whole text, the
// caret and the anchor of the selection, the one level of undo of a classic
// edit box (undoing again redoes), the length limit, and the window of the text
// that a line edit widget is handed, since one laid out whole would be slow
// with texts of megabytes.
//
// Positions count UTF-16 units of the whole text. Every change is all or
// nothing: when memory runs out (std::bad_alloc) the text, caret, selection,
// window and undo record stay exactly as they were. The model holds the text
// once, and the undo record only what the last change removed (shared with the
// text it replaced when that was all of it).

#include <limits>

#include <QString>
#include <QStringView>

class LineText {
public:
    // The longest window; up to this the window is the whole text.
    static constexpr qsizetype WindowLength = 8192;
    // The window moves on when the caret comes this close to one of its edges.
    static constexpr qsizetype WindowMargin = 1024;
    static constexpr qsizetype NoLimit = std::numeric_limits<int>::max();

    const QString& Text() const { return text_; }
    qsizetype Length() const { return text_.size(); }

    // What a person or a tool is shown of a text: each control character as
    // a visible symbol of its own, one for one, so that positions stay (the
    // C0 controls and DEL as their control pictures, the line feed as a
    // return symbol: a one-line box has no second line to show). The same
    // text, shared, when it holds none.
    static QString Shown(const QString& text);
    // Whether the text holds a control character, which it is shown without.
    bool HoldsControls() const { return controls_ > 0; }
    // [from, to) of the text as shown.
    QString ShownText(qsizetype from, qsizetype to) const;

    // Sets the text as the program does: nothing to undo, caret at the end,
    // cut to the limit.
    void SetText(const QString& text);
    // The limit on the whole text; 0 or less: none. A longer text is cut as
    // SetText would cut it.
    void SetLimit(qsizetype limit);
    qsizetype Limit() const { return limit_; }
    // How many more characters the limit lets in.
    qsizetype Room() const { return limit_ - text_.size(); }

    // The selection runs from the anchor to the caret.
    qsizetype Caret() const { return caret_; }
    qsizetype Anchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    qsizetype SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    qsizetype SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    QString SelectedText() const;
    // Positions are clamped into the text; the window moves to the caret.
    void Select(qsizetype anchor, qsizetype caret);
    void SelectAll() { Select(0, text_.size()); }

    // Replaces [from, to) as one change the user made, as much of with as the
    // limit takes; the caret goes after what was put in. Undo takes it back.
    void Replace(qsizetype from, qsizetype to, const QString& with);
    void ReplaceSelection(const QString& with) { Replace(SelectionStart(), SelectionEnd(), with); }
    // The widget changed the text of its window itself (a typed key, an input
    // method, a drop) to now, its caret at windowCaret: what lies between the
    // common start and end of the shown window and the new one is the change,
    // made as Replace makes it. False when nothing changed (the widget took
    // the window it was handed).
    bool ViewEdited(QStringView now, qsizetype windowCaret);

    // The last change, as what undoing it puts back: at UndoAt(), the
    // UndoLength() characters there become UndoRemoved().
    bool HasUndo() const { return hasUndo_; }
    qsizetype UndoAt() const { return undoAt_; }
    qsizetype UndoLength() const { return undoLength_; }
    const QString& UndoRemoved() const { return undoRemoved_; }
    // What Undo would make of the text.
    QString UndoText() const;
    // Undoes the last change; it records its own undoing, so again redoes.
    void Undo();

    // The window: [WindowStart(), WindowEnd()) of the text, never splitting a
    // surrogate pair.
    qsizetype WindowStart() const { return windowStart_; }
    qsizetype WindowEnd() const { return windowEnd_; }
    QStringView WindowText() const;
    // The window as the widget shows it (see Shown).
    QString ShownWindow() const { return ShownText(windowStart_, windowEnd_); }
    bool Windowed() const { return text_.size() > WindowLength; }
    // The anchor as the window can hold it: at its nearer edge when it lies
    // outside, where the model keeps it.
    qsizetype WindowAnchor() const;
    qsizetype WindowCaret() const { return caret_ - windowStart_; }
    bool AnchorOutsideWindow() const { return anchor_ < windowStart_ || anchor_ > windowEnd_; }

    // The widget moved its caret or selection itself (a key, a click, a drag),
    // given in window positions. An anchor outside the window stays while
    // the widget still shows a selection.
    void ViewSelected(qsizetype windowAnchor, qsizetype windowCaret);
    // As ViewSelected, for a press of the mouse button: a press that selected
    // the whole window (a triple click selects the line) selects the whole text.
    void ViewPressed(qsizetype windowAnchor, qsizetype windowCaret);
    // After the widget's own caret moves: when the caret has come near an edge
    // of the window, beyond which more text lies, the window moves to centre
    // on it. True when the window moved.
    bool FollowCaret();
    // Centres the window on the caret; true when it moved.
    bool CentreWindow();
    // A word move of the widget's stopped at the window's edge, inside the
    // text and not at the start of a word: the move goes on in the next window.
    bool WordMoveGoesOn(bool forward) const;

private:
    void replace(qsizetype from, qsizetype to, const QString& with, qsizetype caret);
    bool isWord(qsizetype at) const;

    QString text_;
    qsizetype controls_ = 0; // control characters in text_
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    qsizetype limit_ = NoLimit;
    qsizetype windowStart_ = 0;
    qsizetype windowEnd_ = 0;
    bool hasUndo_ = false;
    qsizetype undoAt_ = 0;
    qsizetype undoLength_ = 0;
    QString undoRemoved_;
};
