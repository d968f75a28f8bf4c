// SPDX-License-Identifier: MIT
#pragma once
// A one-line edit box over a LineText, which holds the whole text, the caret
// and selection, the one level of undo and the window. QLineEdit lays out and
// shapes its whole line on every paint and keeps every replaced character in
// its own undo history, so it is handed only the window of a long text and
// does within it what it does well: layout, bidirectional text, the caret
// keys, input methods, drag and drop. This class keeps the two in step: what
// QLineEdit does in its window goes into the model, and every change of the
// model is shown as a fresh window, which also leaves Qt's history empty.
//
// QLineEdit's own functions (text(), cursorPosition(), selectAll() ...) act on
// the window, and the model follows them. The whole text is read from Line()
// and changed through the functions below.

#include <memory>
#include <vector>

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include "toolkit/base/LineText.h"

class QAccessibleEvent;
class QMenu;

class LineTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineTextEdit(QWidget* parent = nullptr);
    ~LineTextEdit() override;

    // The whole text, caret, selection and undo record, to read.
    const LineText& Line() const { return line_; }

    // LineText's changes of the same names, shown in the box and told to
    // assistive tools.
    void SetText(const QString& text);
    void SetLimit(qsizetype limit);
    void Select(qsizetype anchor, qsizetype caret);
    void SelectAll();
    void Replace(qsizetype from, qsizetype to, const QString& with);
    void ReplaceSelection(const QString& with);
    bool CanUndo() const { return line_.HasUndo() && !isReadOnly(); }
    void Undo();
    // The one way text is pasted: Ctrl+V, Shift+Insert, the menu's Paste
    // (the clipboard) and the middle button (the X selection).
    void PasteFrom(QClipboard::Mode mode);

    // For assistive tools: where the caret is drawn, and the position in the
    // whole text under a point of the box.
    QRect CaretRect() const { return cursorRect(); }
    qsizetype PositionAt(const QPoint& point);
    // While false, Qt's own accessibility events of this box are dropped: they
    // count in the window. The box sends its own, in whole-text positions,
    // once QLineEdit is done.
    bool AccessibleEventsFromQt() const { return busy_ == 0; }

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
    template <typename Change> void change(Change&& edit, bool fresh);
    void textReplaced(const QString& with);
    void windowEdited(const QString& window);
    void windowMoved();
    void takeWindowSelection();
    void showWindow(bool fresh);
    void slideWindow();
    void showWindowSelection();
    void settle();
    void finish();
    void tell(std::unique_ptr<QAccessibleEvent> event);
    void announceCaret();
    bool editsWhole(QKeyEvent* event);
    bool movesToAnEnd(QKeyEvent* event);
    void deleteWord(bool forward);
    void followWordPastWindow(QKeyEvent* event);
    void offerWideSelection();
    QMenu* editMenu();
    void copySelection();
    void offerSelection();

    LineText line_;
    // The window QLineEdit holds; -1: none yet, or a failed hand-over.
    qsizetype shownStart_ = -1;
    qsizetype shownEnd_ = -1;
    // The one guard against Qt re-entering the sync. Above 0 while QLineEdit
    // handles an event of the box, or the box hands QLineEdit its window: Qt
    // then sends the box events of its own (input-method queries, paints) and
    // QLineEdit is not done, so the model takes QLineEdit's caret, moves the
    // window and tells others only once the outermost of these has returned.
    // It cannot go: QLineEdit offers no way to set its text or caret that does
    // not send events and signals back into the box on the way.
    int busy_ = 0;
    // Told once QLineEdit is done (see busy_).
    std::vector<std::unique_ptr<QAccessibleEvent>> untold_;
    bool changed_ = false;
    qsizetype toldCaret_ = 0; // as assistive tools were last told
    qsizetype toldAnchor_ = 0;
    bool caretQuiet_ = false; // while the focus arrives
};
