// SPDX-License-Identifier: MIT
#include "toolkit/base/OneUndoLineEdit.h"

#include <algorithm>
#include <new>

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

namespace {

bool insertsText(const QKeyEvent& event) {
    const QString text = event.text();
    const Qt::KeyboardModifiers chords =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return !text.isEmpty() && text.at(0).isPrint() && chords == Qt::NoModifier;
}

// A window edge never splits a surrogate pair.
qsizetype snapBack(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

constexpr qsizetype kNoLimit = std::numeric_limits<int>::max();

} // namespace

OneUndoLineEdit::OneUndoLineEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setMaxLength(int(kNoLimit));
    connect(this, &QLineEdit::textChanged, this, &OneUndoLineEdit::windowTextChanged);
}

void OneUndoLineEdit::setText(const QString& text) {
    const QString old = full_;
    full_ = text.left(limit_);
    hasUndo_ = false;
    undoText_.clear();
    wideAnchor_ = -1;
    const bool changed = old != full_;
    if (changed && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, full_);
        send(event);
    }
    showWindow(full_.size(), full_.size(), true);
    if (changed) {
        emit Changed(full_);
    }
}

void OneUndoLineEdit::SetTextLimit(int limit) {
    limit_ = limit <= 0 ? kNoLimit : limit;
    if (full_.size() > limit_) {
        setText(full_);
    } else {
        showWindow(Anchor(), caret(), true);
    }
}

qsizetype OneUndoLineEdit::Anchor() const {
    if (wideAnchor_ >= 0) {
        return wideAnchor_;
    }
    if (!QLineEdit::hasSelectedText()) {
        return caret();
    }
    const int start = QLineEdit::selectionStart();
    const int at =
        QLineEdit::cursorPosition() == start ? start + QLineEdit::selectionLength() : start;
    return offset_ + at;
}

QString OneUndoLineEdit::selectedText() const {
    const qsizetype from = std::min(Anchor(), caret());
    return full_.mid(from, std::max(Anchor(), caret()) - from);
}

int OneUndoLineEdit::selectionStart() const {
    return hasSelectedText() ? int(std::min(Anchor(), caret())) : -1;
}

int OneUndoLineEdit::selectionEnd() const {
    return hasSelectedText() ? int(std::max(Anchor(), caret())) : -1;
}

void OneUndoLineEdit::Select(qsizetype anchor, qsizetype caret) {
    showWindow(anchor, caret, false);
    if (busy_ == 0) {
        announceCaret();
    }
}

void OneUndoLineEdit::Replace(qsizetype from, qsizetype to, const QString& with) {
    from = std::clamp<qsizetype>(from, 0, full_.size());
    to = std::clamp<qsizetype>(to, from, full_.size());
    change(from, to, with, from + with.size());
}

void OneUndoLineEdit::ReplaceSelection(const QString& inserted) {
    const qsizetype from = std::min(Anchor(), caret());
    change(from, std::max(Anchor(), caret()), inserted, inserted, from + inserted.size());
}

void OneUndoLineEdit::PasteFrom(QClipboard::Mode mode) {
    // Another program's text may come later: the box answers meanwhile, and
    // the text goes where the selection is when it arrives.
    ClipboardText::Read(mode, this, [this](std::optional<QString> clip) {
        if (!clip) {
            throw ClipboardText::NoAnswer();
        }
        if (isReadOnly() || !isVisible()) {
            return; // closed or locked while the text was on its way
        }
        if (!clip->isEmpty() || hasSelectedText()) {
            ReplaceSelection(*clip);
        }
    });
}

QString OneUndoLineEdit::UndoText() const {
    QString undone = full_;
    if (hasUndo_) {
        undone.replace(undoAt_, undoLength_, undoText_);
    }
    return undone;
}

void OneUndoLineEdit::UndoOnce() {
    if (!CanUndo()) {
        return;
    }
    // The change records its own undoing: a second Undo redoes.
    const QString back = undoText_;
    change(undoAt_, undoAt_ + undoLength_, back, back, undoAt_ + back.size());
}

void OneUndoLineEdit::change(qsizetype from, qsizetype to, QStringView with, qsizetype caret) {
    change(from, to, with, QString(), caret);
}

// All or nothing: what can fail for lack of memory (the new text, the undo
// record, the texts that assistive tools are told) is made before anything
// changes, and a display that cannot be set puts the old text back. A big
// paste costs the new text once more: `shared` is the pasted text itself,
// which the new text and the insertion event then share where they can.
void OneUndoLineEdit::change(qsizetype from, qsizetype to, QStringView with, const QString& shared,
                             qsizetype caret) {
    const qsizetype room = std::max<qsizetype>(0, limit_ - (full_.size() - (to - from)));
    const QStringView put = with.left(room);
    const bool whole = !shared.isNull() && put.size() == shared.size();
    QString removed = full_.mid(from, to - from);
    QString changed;
    if (whole && from == 0 && to == full_.size()) {
        changed = shared;
    } else {
        changed.reserve(full_.size() - (to - from) + put.size());
        changed.append(QStringView(full_).left(from))
            .append(put)
            .append(QStringView(full_).mid(to));
    }
    const bool tell = QAccessible::isActive();
    const QString inserted = tell ? (whole ? shared : put.toString()) : QString();

    // From here on only swaps, until the display.
    const qsizetype oldAt = undoAt_, oldLength = undoLength_;
    const bool hadUndo = hasUndo_;
    const qsizetype oldOffset = offset_, oldWideAnchor = wideAnchor_;
    const qsizetype oldAnchor = Anchor(), oldCaret = this->caret();
    undoText_.swap(removed); // removed now holds the old record, for a failure
    undoAt_ = from;
    undoLength_ = put.size();
    hasUndo_ = true;
    full_.swap(changed); // changed now holds the old text
    wideAnchor_ = -1;
    const qsizetype at = std::min(caret, from + put.size());
    try {
        // Always a fresh window: QLineEdit's own history stays empty.
        showWindow(at, at, true);
    } catch (...) {
        full_.swap(changed);
        undoText_.swap(removed);
        undoAt_ = oldAt;
        undoLength_ = oldLength;
        hasUndo_ = hadUndo;
        offset_ = oldOffset;
        showWindow(oldAnchor, oldCaret, true);
        wideAnchor_ = oldWideAnchor;
        throw;
    }
    if (tell) {
        if (!undoText_.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, int(from), undoText_);
            send(event);
        }
        if (!inserted.isEmpty()) {
            QAccessibleTextInsertEvent event(this, int(from), inserted);
            send(event);
        }
    }
    if (busy_ == 0) {
        announceCaret();
    }
    emit Changed(full_);
}

void OneUndoLineEdit::windowTextChanged(const QString& window) {
    if (settingWindow_) {
        return;
    }
    // QLineEdit changed the window itself (typing, Backspace, input methods, a
    // drop): only what lies between the common start and end is new.
    const qsizetype most = std::min(window_.size(), window.size());
    qsizetype head = 0;
    while (head < most && window_.at(head) == window.at(head)) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < most - head &&
           window_.at(window_.size() - 1 - tail) == window.at(window.size() - 1 - tail)) {
        ++tail;
    }
    const qsizetype caretNow = offset_ + QLineEdit::cursorPosition();
    change(offset_ + head, offset_ + window_.size() - tail,
           QStringView(window).mid(head, window.size() - head - tail), caretNow);
}

void OneUndoLineEdit::showWindow(qsizetype anchor, qsizetype caret, bool fresh) {
    anchor = std::clamp<qsizetype>(anchor, 0, full_.size());
    caret = std::clamp<qsizetype>(caret, 0, full_.size());
    if (full_.size() <= Window) {
        offset_ = 0;
        wideAnchor_ = -1;
        setWindowText(full_, anchor, caret, fresh);
        return;
    }
    const qsizetype start =
        snapBack(full_, std::clamp<qsizetype>(caret - Window / 2, 0, full_.size() - Window));
    const qsizetype end = snapBack(full_, std::min(start + Window, full_.size()));
    fresh = fresh || start != offset_ || end - start != window_.size();
    offset_ = start;
    wideAnchor_ = anchor < start || anchor > end ? anchor : -1;
    setWindowText(fresh ? full_.mid(start, end - start) : window_,
                  std::clamp<qsizetype>(anchor, start, end) - start, caret - start, fresh);
}

void OneUndoLineEdit::setWindowText(const QString& window, qsizetype anchor, qsizetype caret,
                                    bool fresh) {
    const QScopedValueRollback<bool> own(settingWindow_, true);
    // Qt sends the box events of its own meanwhile (input-method queries):
    // what follows a user's event must not run on a half-set window.
    const QScopedValueRollback<int> busy(busy_, busy_ + 1);
    if (fresh || window != window_) {
        window_ = window;
        // Within the window, typing may add what the limit leaves of the whole.
        const qsizetype allowed = std::min(kNoLimit, window.size() + (limit_ - full_.size()));
        if (QLineEdit::maxLength() != kNoLimit) {
            QLineEdit::setMaxLength(int(kNoLimit));
        }
        // A new text: QLineEdit forgets its undo history too.
        QLineEdit::setText(window);
        if (allowed != kNoLimit) {
            QLineEdit::setMaxLength(int(allowed));
        }
    }
    if (anchor == caret) {
        QLineEdit::setCursorPosition(int(caret));
    } else {
        QLineEdit::setSelection(int(anchor), int(caret - anchor));
    }
}

void OneUndoLineEdit::keepCaretInWindow() {
    if (full_.size() <= Window) {
        return;
    }
    const qsizetype at = QLineEdit::cursorPosition();
    const bool nearStart = offset_ > 0 && at < Margin;
    const bool nearEnd = offset_ + window_.size() < full_.size() && at > window_.size() - Margin;
    if (nearStart || nearEnd) {
        slideWindow();
    }
}

// Moves the window along with the caret, which stays where it is on screen:
// QLineEdit scrolls its line only while painting, and only just enough to
// show the caret, so the text would otherwise jump under it.
void OneUndoLineEdit::slideWindow() {
    const int shownAt = QLineEdit::cursorRect().x();
    showWindow(Anchor(), caret(), false);
    if (!isVisible() || width() <= 0) {
        return;
    }
    const int shift = QLineEdit::cursorRect().x() - shownAt;
    if (shift == 0) {
        return;
    }
    const QScopedValueRollback<bool> own(settingWindow_, true);
    // The paint below is no user's event: what follows one must not run.
    const QScopedValueRollback<int> busy(busy_, busy_ + 1);
    const int anchor =
        int(std::clamp<qsizetype>(Anchor(), offset_, offset_ + window_.size()) - offset_);
    const int at = QLineEdit::cursorPosition();
    // A paint with the caret just past one edge of the box scrolls the line by
    // as much as the caret lies past it.
    const QRect line = contentsRect();
    const int helperX = shift > 0 ? line.right() + shift : line.left() + shift;
    QLineEdit::setCursorPosition(cursorPositionAt(QPoint(helperX, line.center().y())));
    QPixmap scratch(size());
    render(&scratch);
    if (anchor == at) {
        QLineEdit::setCursorPosition(at);
    } else {
        QLineEdit::setSelection(anchor, at - anchor);
    }
}

void OneUndoLineEdit::announceCaret() {
    const qsizetype at = caret();
    const qsizetype anchor = Anchor();
    if (at == toldCaret_ && anchor == toldAnchor_) {
        return;
    }
    toldCaret_ = at;
    toldAnchor_ = anchor;
    if (!QAccessible::isActive()) {
        return;
    }
    if (at != anchor) {
        QAccessibleTextSelectionEvent event(this, int(std::min(at, anchor)),
                                            int(std::max(at, anchor)));
        event.setCursorPosition(int(at));
        send(event);
    } else {
        QAccessibleTextCursorEvent event(this, int(at));
        send(event);
    }
}

void OneUndoLineEdit::send(QAccessibleEvent& event) {
    const QScopedValueRollback<bool> sending(sending_, true);
    try {
        QAccessible::updateAccessibility(&event);
    } catch (const std::bad_alloc&) {
        // The change is made and shown; only this word of it to assistive
        // tools is lost, and they read the text afresh at the next caret move.
    }
}

bool OneUndoLineEdit::event(QEvent* event) {
    bool result = false;
    {
        // Also when the event fails: a count left up would hide the box from
        // assistive tools for good.
        const QScopedValueRollback<int> busy(busy_, busy_ + 1);
        result = QLineEdit::event(event);
    }
    if (busy_ == 0) {
        // A caret move of QLineEdit's own ends a selection that reached out of
        // the window, and may bring the caret near the window's edge.
        if (!QLineEdit::hasSelectedText()) {
            wideAnchor_ = -1;
        }
        keepCaretInWindow();
        announceCaret();
    }
    return result;
}

void OneUndoLineEdit::copySelection() {
    if (hasSelectedText() && echoMode() == QLineEdit::Normal) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

// The edits that act on the whole text (or may remove or insert more than a
// character) are done here; the keys are read as QLineEdit reads them.
bool OneUndoLineEdit::editsWhole(QKeyEvent* event) {
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        UndoOnce();
    } else if (event == QKeySequence::Paste) {
        PasteFrom(QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        if (hasSelectedText()) {
            copySelection();
            ReplaceSelection({});
        }
    } else if (wideAnchor_ >= 0 && (event == QKeySequence::DeleteStartOfWord ||
                                    event == QKeySequence::DeleteEndOfWord)) {
        // As QLineEdit does, the selection first grows by a word; QLineEdit
        // itself would then delete only the window's share of it.
        event == QKeySequence::DeleteStartOfWord ? cursorWordBackward(true)
                                                 : cursorWordForward(true);
        if (hasSelectedText()) {
            ReplaceSelection({});
        }
    } else if (event == QKeySequence::DeleteEndOfLine) {
        Select(caret(), full_.size());
        copySelection();
        ReplaceSelection({});
    } else if (event == QKeySequence::DeleteCompleteLine) {
        selectAll();
        copySelection();
        ReplaceSelection({});
    } else if (hasSelectedText() &&
               (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
               !(event->modifiers() & Qt::ControlModifier)) {
        ReplaceSelection({});
    } else if (hasSelectedText() && insertsText(*event)) {
        ReplaceSelection(event->text());
    } else {
        return false;
    }
    return true;
}

// Home and End (with Shift: selecting) reach the ends of the whole text.
bool OneUndoLineEdit::movesToAnEnd(QKeyEvent* event) {
    if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        home(false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        end(false);
    } else if (event == QKeySequence::SelectStartOfLine ||
               event == QKeySequence::SelectStartOfBlock) {
        home(true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        end(true);
    } else {
        return false;
    }
    return true;
}

void OneUndoLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copySelection();
    } else if ((isReadOnly() || !editsWhole(event)) && !movesToAnEnd(event)) {
        QLineEdit::keyPressEvent(event);
        followWordPastWindow(event);
        // QLineEdit offered only the window's share of a wider selection.
        if (wideAnchor_ >= 0) {
            offerSelection();
        }
        return;
    }
    offerSelection();
    event->accept();
}

// QLineEdit ends a word at the window's edge. Where the edge splits a word, the
// window moves on and the move goes on from there, as far as a plain line
// edit would take it (within reason: a word of megabytes stops on the way).
void OneUndoLineEdit::followWordPastWindow(QKeyEvent* event) {
    const bool forward =
        event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord;
    if (!forward && event != QKeySequence::MoveToPreviousWord &&
        event != QKeySequence::SelectPreviousWord) {
        return;
    }
    const auto isWord = [this](qsizetype at) {
        const QChar c = full_.at(at);
        return c.isLetterOrNumber() || c.isMark() || c == u'_';
    };
    constexpr int kMostSteps = 64;
    for (int step = 0; step < kMostSteps && full_.size() > Window; ++step) {
        const qsizetype at = QLineEdit::cursorPosition();
        const qsizetype edge = forward ? window_.size() : 0;
        const bool textEnd = forward ? offset_ + edge == full_.size() : offset_ == 0;
        // A word start is a word character after a character of none.
        const qsizetype stop = offset_ + edge;
        if (at != edge || textEnd || (isWord(stop) && !isWord(stop - 1))) {
            return;
        }
        slideWindow();
        QLineEdit::keyPressEvent(event);
    }
}

// Under X the selected text is offered to other programs as the primary
// selection after every key or drag that selects, as QLineEdit does.
void OneUndoLineEdit::offerSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && echoMode() == QLineEdit::Normal && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void OneUndoLineEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // A triple click selects the whole line; QLineEdit selected its window.
    if (full_.size() > Window && event->button() == Qt::LeftButton &&
        QLineEdit::selectionStart() == 0 && QLineEdit::selectionLength() == window_.size()) {
        selectAll();
    }
}

void OneUndoLineEdit::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    keepCaretInWindow(); // a drag past the window's edge moves it along
}

void OneUndoLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection; through QLineEdit it would be
    // laid out whole and recorded character by character.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (wideAnchor_ >= 0) {
        offerSelection();
    }
}

// The menu of a classic edit box, built here because Qt's would act on the
// window and through its own record: Undo, Cut, Copy, Paste, Delete, Select All.
QMenu* OneUndoLineEdit::editMenu() {
    auto* menu = new QMenu(this);
    const bool writable = !isReadOnly();
    const bool selected = hasSelectedText();
    const auto add = [menu](const char* name, const QString& text, QKeySequence::StandardKey key,
                            bool enabled, auto act) {
        QAction* action = menu->addAction(text, act);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, CanUndo(), [this] { UndoOnce(); });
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
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !full_.isEmpty(),
        [this] { selectAll(); });
    return menu;
}

void OneUndoLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = editMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
