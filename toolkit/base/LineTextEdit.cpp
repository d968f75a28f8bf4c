// SPDX-License-Identifier: MIT
#include "toolkit/base/LineTextEdit.h"

#include <algorithm>
#include <new>
#include <utility>

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScopedValueRollback>

#include "toolkit/base/ClipboardText.h"
#include "toolkit/base/ServedText.h"

namespace {

bool insertsText(const QKeyEvent& event) {
    const QString text = event.text();
    const Qt::KeyboardModifiers chords =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !text.isEmpty() && text.at(0).isPrint() && chords == Qt::NoModifier;
}

// QLineEdit types the text of a key held with Alt or Super (Meta); such a
// chord is a command that found no taker, never text.
bool isChordText(const QKeyEvent& event) {
    return (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !event.text().isEmpty() &&
           event.text().at(0).isPrint();
}

} // namespace

LineTextEdit::LineTextEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setMaxLength(int(LineText::NoLimit));
    connect(this, &QLineEdit::textChanged, this, &LineTextEdit::windowEdited);
    // QLineEdit's own functions called from outside an event of the box
    // (selectAll(), home() ...) move its caret too.
    connect(this, &QLineEdit::cursorPositionChanged, this, &LineTextEdit::windowMoved);
    connect(this, &QLineEdit::selectionChanged, this, &LineTextEdit::windowMoved);
}

LineTextEdit::~LineTextEdit() = default;

// Changes the model (all or nothing) and shows it; should showing fail, the
// model and its window are put back as they were. The copy shares the
// model's texts, so it costs nothing.
template <typename Change> void LineTextEdit::change(Change&& edit, bool fresh) {
    const LineText before = line_;
    edit(line_);
    try {
        showWindow(fresh);
    } catch (...) {
        line_ = before;
        showWindow(true);
        throw;
    }
}

void LineTextEdit::SetText(const QString& text) {
    const QString old = line_.Text();
    change([&](LineText& line) { line.SetText(text); }, true);
    if (old != line_.Text()) {
        if (QAccessible::isActive()) {
            tell(std::make_unique<QAccessibleTextUpdateEvent>(this, 0, LineText::Shown(old),
                                                              line_.ShownText(0, line_.Length())));
        }
        changed_ = true;
    }
    finish();
}

void LineTextEdit::SetLimit(qsizetype limit) {
    const QString old = line_.Text();
    // Fresh: QLineEdit's own limit in the window follows.
    change([&](LineText& line) { line.SetLimit(limit); }, true);
    if (old != line_.Text()) {
        if (QAccessible::isActive()) {
            tell(std::make_unique<QAccessibleTextUpdateEvent>(this, 0, LineText::Shown(old),
                                                              line_.ShownText(0, line_.Length())));
        }
        changed_ = true;
    }
    finish();
}

void LineTextEdit::Select(qsizetype anchor, qsizetype caret) {
    change([&](LineText& line) { line.Select(anchor, caret); }, false);
    finish();
}

void LineTextEdit::SelectAll() {
    Select(0, line_.Length());
}

void LineTextEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    change([&](LineText& line) { line.Replace(from, to, with); }, true);
    textReplaced(with);
    finish();
}

void LineTextEdit::ReplaceSelection(const QString& with) {
    Replace(line_.SelectionStart(), line_.SelectionEnd(), with);
}

void LineTextEdit::Undo() {
    if (!CanUndo()) {
        return;
    }
    const QString back = line_.UndoRemoved();
    change([](LineText& line) { line.Undo(); }, true);
    textReplaced(back);
    finish();
}

void LineTextEdit::PasteFrom(QClipboard::Mode mode) {
    // Another program's text may come later: the box answers meanwhile, and
    // the text goes where the selection is when it arrives.
    ClipboardText::Read(mode, this, [this](std::optional<QString> clip) {
        if (!clip) {
            throw ClipboardText::NoAnswer();
        }
        if (isReadOnly() || !isVisible()) {
            return; // closed or locked while the text was on its way
        }
        // One copied cell comes with its line break; a one-line box takes
        // the value, as one line pasted.
        if (clip->endsWith(u"\r\n")) {
            clip->chop(2);
        } else if (clip->endsWith(u'\n')) {
            clip->chop(1);
        }
        if (!clip->isEmpty() || line_.HasSelection()) {
            ReplaceSelection(*clip);
        }
    });
}

qsizetype LineTextEdit::PositionAt(const QPoint& point) {
    return line_.WindowStart() + cursorPositionAt(point);
}

// The last change, as its undo record tells it, to assistive tools. What was
// put in is shared with the text it came from (with) where it went in whole.
void LineTextEdit::textReplaced(const QString& with) {
    changed_ = true;
    if (!QAccessible::isActive()) {
        return;
    }
    const int at = int(line_.UndoAt());
    const qsizetype put = line_.UndoLength();
    try {
        // As the box shows them: a NUL would end the tool's string.
        if (!line_.UndoRemoved().isEmpty()) {
            tell(std::make_unique<QAccessibleTextRemoveEvent>(
                this, at, LineText::Shown(line_.UndoRemoved())));
        }
        if (put > 0) {
            tell(std::make_unique<QAccessibleTextInsertEvent>(
                this, at,
                put == with.size() ? LineText::Shown(with) : line_.ShownText(at, at + put)));
        }
    } catch (const std::bad_alloc&) {
        // The change is made and shown; only this word of it to assistive
        // tools is lost, and they read the text afresh at the next caret move.
    }
}

// QLineEdit changed its window itself (typing, Backspace, input methods, a
// drop, its own cut() or paste()); the window the box handed it is no change.
void LineTextEdit::windowEdited(const QString& window) {
    LineText next = line_;
    if (!next.ViewEdited(window, QLineEdit::cursorPosition())) {
        return;
    }
    change([&](LineText& line) { line = std::move(next); }, true);
    textReplaced({});
    finish();
}

void LineTextEdit::windowMoved() {
    if (busy_ == 0) {
        settle();
    }
}

void LineTextEdit::takeWindowSelection() {
    const qsizetype caret = QLineEdit::cursorPosition();
    qsizetype anchor = caret;
    if (QLineEdit::hasSelectedText()) {
        const qsizetype start = QLineEdit::selectionStart();
        anchor = caret == start ? start + QLineEdit::selectionLength() : start;
    }
    line_.ViewSelected(anchor, caret);
}

// Hands QLineEdit the model's window: its text when the window moved, or
// always when fresh (a new text: QLineEdit forgets its history too), then the
// selection.
void LineTextEdit::showWindow(bool fresh) {
    const QScopedValueRollback<int> busy(busy_, busy_ + 1);
    if (fresh || shownStart_ != line_.WindowStart() || shownEnd_ != line_.WindowEnd()) {
        shownStart_ = shownEnd_ = -1;
        constexpr qsizetype kNoLimit = LineText::NoLimit;
        // Within the window, typing may add what the limit leaves of the whole.
        const qsizetype length = line_.WindowEnd() - line_.WindowStart();
        const qsizetype allowed = std::min(kNoLimit, length + line_.Room());
        if (QLineEdit::maxLength() != kNoLimit) {
            QLineEdit::setMaxLength(int(kNoLimit));
        }
        QLineEdit::setText(line_.ShownWindow());
        if (allowed != kNoLimit) {
            QLineEdit::setMaxLength(int(allowed));
        }
        shownStart_ = line_.WindowStart();
        shownEnd_ = line_.WindowEnd();
    }
    showWindowSelection();
}

// The model's caret and selection, in the window's offsets.
void LineTextEdit::showWindowSelection() {
    const int anchor = int(line_.WindowAnchor());
    const int caret = int(line_.WindowCaret());
    if (anchor == caret) {
        QLineEdit::setCursorPosition(caret);
    } else {
        QLineEdit::setSelection(anchor, caret - anchor);
    }
}

// Shows the window the model moved to, the caret staying where it is on
// screen: QLineEdit scrolls its line only while painting, and only just enough
// to show the caret, so the text would otherwise jump under it.
void LineTextEdit::slideWindow() {
    const int shownAt = cursorRect().x();
    showWindow(false);
    if (!isVisible() || width() <= 0) {
        return;
    }
    const int shift = cursorRect().x() - shownAt;
    if (shift == 0) {
        return;
    }
    // The paint below is no user's event: what follows one must not run.
    const QScopedValueRollback<int> busy(busy_, busy_ + 1);
    // A paint with the caret just past one edge of the box scrolls the line by
    // as much as the caret lies past it.
    const QRect line = contentsRect();
    const int helperX = shift > 0 ? line.right() + shift : line.left() + shift;
    QLineEdit::setCursorPosition(cursorPositionAt(QPoint(helperX, line.center().y())));
    QPixmap scratch(size());
    render(&scratch);
    showWindowSelection();
}

// QLineEdit is done: the model takes its caret, the window follows the caret,
// and assistive tools and listeners hear of what changed.
void LineTextEdit::settle() {
    takeWindowSelection();
    if (line_.FollowCaret()) {
        slideWindow();
    }
    finish();
}

void LineTextEdit::finish() {
    if (busy_ > 0) {
        return;
    }
    std::vector<std::unique_ptr<QAccessibleEvent>> events;
    events.swap(untold_);
    for (const auto& event : events) {
        try {
            QAccessible::updateAccessibility(event.get());
        } catch (const std::bad_alloc&) {
            // As in textReplaced: only the telling is lost.
        }
    }
    announceCaret();
    if (std::exchange(changed_, false)) {
        emit Changed(line_.Text());
    }
}

void LineTextEdit::tell(std::unique_ptr<QAccessibleEvent> event) {
    untold_.push_back(std::move(event));
}

void LineTextEdit::announceCaret() {
    const qsizetype at = line_.Caret();
    const qsizetype anchor = line_.Anchor();
    if (at == toldCaret_ && anchor == toldAnchor_) {
        return;
    }
    toldCaret_ = at;
    toldAnchor_ = anchor;
    if (!QAccessible::isActive() || caretQuiet_) {
        return;
    }
    if (at != anchor) {
        QAccessibleTextSelectionEvent event(this, int(std::min(at, anchor)),
                                            int(std::max(at, anchor)));
        event.setCursorPosition(int(at));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextCursorEvent event(this, int(at));
        QAccessible::updateAccessibility(&event);
    }
}

bool LineTextEdit::event(QEvent* event) {
    if (event->type() == QEvent::DeferredDelete) {
        return QLineEdit::event(event); // the box is gone afterwards
    }
    const bool focusArrives = event->type() == QEvent::FocusIn;
    bool result = false;
    {
        const QScopedValueRollback<int> busy(busy_, busy_ + 1);
        result = QLineEdit::event(event);
    }
    if (busy_ == 0) {
        // The caret and selection the box takes with the focus are told
        // with the focus itself, which comes after: told before it as a move
        // of their own, a tool speaks them twice.
        const QScopedValueRollback<bool> quiet(caretQuiet_, caretQuiet_ || focusArrives);
        settle();
    }
    return result;
}

void LineTextEdit::copySelection() {
    if (line_.HasSelection() && echoMode() == QLineEdit::Normal) {
        QGuiApplication::clipboard()->setMimeData(ServedText::FromText(line_.SelectedText()));
    }
}

// The edits that act on the whole text (or may remove or insert more than a
// character) are done here; the keys are read as QLineEdit reads them.
bool LineTextEdit::editsWhole(QKeyEvent* event) {
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        Undo();
    } else if (event == QKeySequence::Paste) {
        PasteFrom(QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        if (line_.HasSelection()) {
            copySelection();
            ReplaceSelection({});
        }
    } else if (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord) {
        deleteWord(event == QKeySequence::DeleteEndOfWord);
    } else if (event == QKeySequence::DeleteEndOfLine) {
        Select(line_.Caret(), line_.Length());
        copySelection();
        ReplaceSelection({});
    } else if (event == QKeySequence::DeleteCompleteLine) {
        SelectAll();
        copySelection();
        ReplaceSelection({});
    } else if (line_.HasSelection() &&
               (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
               !(event->modifiers() & Qt::ControlModifier)) {
        ReplaceSelection({});
    } else if (line_.HasSelection() && insertsText(*event)) {
        ReplaceSelection(event->text());
    } else {
        return false;
    }
    return true;
}

// Ctrl+Backspace and Ctrl+Delete delete exactly the selection where there is
// one (QLineEdit's own answer to them differs between Qt versions), else the
// word before or after the caret: as far as a selecting word move reaches,
// past the window's edge too.
void LineTextEdit::deleteWord(bool forward) {
    if (!line_.HasSelection()) {
        forward ? cursorWordForward(true) : cursorWordBackward(true);
        takeWindowSelection();
        constexpr int kMostSteps = 64; // as a word move's: a word of megabytes stops on the way
        for (int step = 0; step < kMostSteps && line_.WordMoveGoesOn(forward); ++step) {
            line_.CentreWindow();
            slideWindow();
            forward ? cursorWordForward(true) : cursorWordBackward(true);
            takeWindowSelection();
        }
    }
    if (line_.HasSelection()) {
        ReplaceSelection({});
    }
}

// Home and End (with Shift: selecting) reach the ends of the whole text.
bool LineTextEdit::movesToAnEnd(QKeyEvent* event) {
    const qsizetype end = line_.Length();
    if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        Select(0, 0);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        Select(end, end);
    } else if (event == QKeySequence::SelectStartOfLine ||
               event == QKeySequence::SelectStartOfBlock) {
        Select(line_.Anchor(), 0);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        Select(line_.Anchor(), end);
    } else {
        return false;
    }
    return true;
}

void LineTextEdit::keyPressEvent(QKeyEvent* event) {
    if (isChordText(*event)) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event == QKeySequence::Copy) {
        copySelection();
    } else if ((isReadOnly() || !editsWhole(event)) && !movesToAnEnd(event)) {
        QLineEdit::keyPressEvent(event);
        followWordPastWindow(event);
        offerWideSelection();
        return;
    }
    offerSelection();
    event->accept();
}

// QLineEdit ends a word at the window's edge. Where the edge splits a word, the
// window moves on and the move goes on from there, as far as a plain line
// edit would take it (within reason: a word of megabytes stops on the way).
void LineTextEdit::followWordPastWindow(QKeyEvent* event) {
    const bool forward =
        event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord;
    if (!forward && event != QKeySequence::MoveToPreviousWord &&
        event != QKeySequence::SelectPreviousWord) {
        return;
    }
    constexpr int kMostSteps = 64;
    for (int step = 0; step < kMostSteps; ++step) {
        takeWindowSelection();
        if (!line_.WordMoveGoesOn(forward)) {
            return;
        }
        line_.CentreWindow();
        slideWindow();
        QLineEdit::keyPressEvent(event);
    }
}

// QLineEdit offered only the window's share of a wider selection as the X
// primary selection.
void LineTextEdit::offerWideSelection() {
    takeWindowSelection();
    if (line_.AnchorOutsideWindow()) {
        offerSelection();
    }
}

// Under X the selected text is offered to other programs as the primary
// selection after every key or drag that selects, as QLineEdit does.
void LineTextEdit::offerSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (line_.HasSelection() && echoMode() == QLineEdit::Normal && clipboard->supportsSelection()) {
        clipboard->setMimeData(ServedText::FromText(line_.SelectedText()), QClipboard::Selection);
    }
}

void LineTextEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A triple click selects the whole line; QLineEdit selected its window.
    const qsizetype caret = QLineEdit::cursorPosition();
    qsizetype anchor = caret;
    if (QLineEdit::hasSelectedText()) {
        const qsizetype start = QLineEdit::selectionStart();
        anchor = caret == start ? start + QLineEdit::selectionLength() : start;
    }
    line_.ViewPressed(anchor, caret);
    if (line_.WindowAnchor() != anchor || line_.WindowCaret() != caret ||
        line_.WindowStart() != shownStart_) {
        showWindow(false);
    }
}

void LineTextEdit::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    // A drag past the window's edge moves it along.
    takeWindowSelection();
    if (line_.FollowCaret()) {
        slideWindow();
    }
}

void LineTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection; through QLineEdit it would be
    // laid out whole and recorded character by character.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        takeWindowSelection();
        Select(line_.Caret(), line_.Caret());
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    offerWideSelection();
    if (line_.HoldsControls()) {
        offerSelection(); // QLineEdit offered the symbols it shows
    }
}

// The menu of a classic edit box, built here because Qt's would act on the
// window and through its own record: Undo, Cut, Copy, Paste, Delete, Select All.
QMenu* LineTextEdit::editMenu() {
    auto* menu = new QMenu(this);
    const bool writable = !isReadOnly();
    const bool selected = line_.HasSelection();
    const auto add = [menu](const char* name, const QString& text, QKeySequence::StandardKey key,
                            bool enabled, auto act) {
        QAction* action = menu->addAction(text, act);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, CanUndo(), [this] { Undo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, writable && selected, [this] {
        copySelection();
        ReplaceSelection({});
    });
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, selected, [this] { copySelection(); });
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        writable && ClipboardText::MayHoldText(QClipboard::Clipboard),
        [this] { PasteFrom(QClipboard::Clipboard); });
    add("edit-delete", tr("Delete"), QKeySequence::UnknownKey, writable && selected,
        [this] { ReplaceSelection({}); });
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !line_.Text().isEmpty(),
        [this] { SelectAll(); });
    return menu;
}

void LineTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = editMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
