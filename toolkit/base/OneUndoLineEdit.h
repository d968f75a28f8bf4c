// SPDX-License-Identifier: MIT
#pragma once
// A line edit with one level of undo, as a classic single-line edit box has:
// Ctrl+Z (or the menu's Undo) undoes the last change, and again redoes it.
//
// It also stays quick and small with texts of megabytes. QLineEdit lays out
// and shapes its whole line on every paint (a cursor blink included) and keeps
// every replaced character in an undo history that never shrinks. So the box
// keeps the whole text itself and hands QLineEdit at most a window of it
// around the caret; the window moves with the caret and is set afresh after
// every change, which also leaves Qt's history empty. Up to Window characters
// the window is the whole text.
//
// The text, caret and selection functions below hide QLineEdit's own of the
// same names, which see only the window: call them through this class.
// Assistive tools get the whole text from the box's own interface.

#include <limits>

#include <QClipboard>
#include <QLineEdit>
#include <QString>

class QAccessibleEvent;
class QMenu;

class OneUndoLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit OneUndoLineEdit(QWidget* parent = nullptr);

    static constexpr qsizetype Window = 8192;
    // The window moves when the caret comes this close to one of its edges.
    static constexpr qsizetype Margin = 1024;

    // The whole text.
    const QString& text() const { return full_; }
    // Sets the text as the program does: nothing to undo, caret at the end.
    void setText(const QString& text);
    // The limit on the whole text; 0 or less: none.
    void SetTextLimit(int limit);

    // Positions in the whole text.
    int cursorPosition() const { return int(caret()); }
    void setCursorPosition(int position) { Select(position, position); }
    // The selection runs from anchor to caret.
    void Select(qsizetype anchor, qsizetype caret);
    void setSelection(int start, int length) { Select(start, qsizetype(start) + length); }
    qsizetype Anchor() const;
    // Where the caret is drawn, for assistive tools that follow the typing.
    QRect CaretRect() const { return cursorRect(); }
    // Where QLineEdit's window starts in the whole text.
    qsizetype WindowStart() const { return offset_; }
    bool hasSelectedText() const { return Anchor() != caret(); }
    QString selectedText() const;
    int selectionStart() const;
    int selectionEnd() const;
    void selectAll() { Select(0, full_.size()); }
    void deselect() { Select(caret(), caret()); }
    void home(bool mark) { Select(mark ? Anchor() : 0, 0); }
    void end(bool mark) { Select(mark ? Anchor() : full_.size(), full_.size()); }

    // Replaces [from, to) of the whole text as one change the user made.
    void Replace(qsizetype from, qsizetype to, const QString& with);
    // Replaces the selection (or inserts at the caret) as one change.
    void ReplaceSelection(const QString& inserted);
    void PasteFrom(QClipboard::Mode mode);
    // What Undo would make of the text.
    QString UndoText() const;
    bool CanUndo() const { return hasUndo_ && !isReadOnly(); }
    // Undoes the last change (again: redoes it).
    void UndoOnce();

    // While false, Qt's own accessibility events of this box are dropped: they
    // count in the window. The box sends its own in whole-text positions.
    bool AccessibleEventsFromQt() const { return sending_ || (busy_ == 0 && !settingWindow_); }

signals:
    // The whole text changed, by the user or by the program.
    void Changed(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool editsWhole(QKeyEvent* event);
    bool movesToAnEnd(QKeyEvent* event);
    void followWordPastWindow(QKeyEvent* event);
    QMenu* editMenu();
    void copySelection();
    void offerSelection();
    qsizetype caret() const { return offset_ + QLineEdit::cursorPosition(); }
    // Replaces [from, to) and records the change for undo; the caret goes to caret.
    void change(qsizetype from, qsizetype to, QStringView with, qsizetype caret);
    void change(qsizetype from, qsizetype to, QStringView with, const QString& shared,
                qsizetype caret);
    void windowTextChanged(const QString& window);
    // Shows the window around the caret; fresh: QLineEdit's text is set anew
    // even when the window stays where it is.
    void showWindow(qsizetype anchor, qsizetype caret, bool fresh);
    void setWindowText(const QString& window, qsizetype anchor, qsizetype caret, bool fresh);
    void keepCaretInWindow();
    void slideWindow();
    void announceCaret();
    void send(QAccessibleEvent& event);

    QString full_;
    qsizetype offset_ = 0;      // where the window starts in the whole text
    QString window_;            // what QLineEdit holds
    qsizetype wideAnchor_ = -1; // the anchor of a selection reaching out of the window
    qsizetype limit_ = std::numeric_limits<int>::max();
    // The last change, as what undoing it puts back: at undoAt_, the
    // undoLength_ characters there become undoText_.
    qsizetype undoAt_ = 0;
    qsizetype undoLength_ = 0;
    QString undoText_;
    bool hasUndo_ = false;
    bool settingWindow_ = false; // QLineEdit's text is set by the box itself
    int busy_ = 0;               // QLineEdit is handling an event
    bool sending_ = false;       // the box sends its own accessibility event
    qsizetype toldCaret_ = 0;    // as assistive tools were last told
    qsizetype toldAnchor_ = 0;
};
