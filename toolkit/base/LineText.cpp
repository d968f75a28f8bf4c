// SPDX-License-Identifier: MIT
#include "toolkit/base/LineText.h"

#include <algorithm>
#include <utility>

namespace {

// A window edge never splits a surrogate pair.
qsizetype snapBack(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at - 1 : at;
}

// text with [from, to) replaced by the first put characters of with, built
// whole before anything is given up. A change of the whole text shares with.
QString spliced(const QString& text, qsizetype from, qsizetype to, const QString& with,
                qsizetype put) {
    if (from == 0 && to == text.size() && put == with.size()) {
        return with;
    }
    QString next;
    next.reserve(text.size() - (to - from) + put);
    next.append(QStringView(text).left(from));
    next.append(QStringView(with).left(put));
    next.append(QStringView(text).mid(to));
    return next;
}

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

qsizetype controlsIn(QStringView text) {
    return std::count_if(text.begin(), text.end(), isControl);
}

QChar standIn(QChar c) {
    if (c == u'\n') {
        return QChar(u'\u23CE');
    }
    return c.unicode() == 0x7f ? QChar(u'\u2421') : QChar(char16_t(0x2400 + c.unicode()));
}

} // namespace

QString LineText::Shown(const QString& text) {
    const auto first = std::find_if(text.begin(), text.end(), isControl);
    if (first == text.end()) {
        return text;
    }
    QString shown = text;
    for (QChar* c = shown.data() + (first - text.begin()); c != shown.data() + shown.size(); ++c) {
        if (isControl(*c)) {
            *c = standIn(*c);
        }
    }
    return shown;
}

QString LineText::ShownText(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    const QString part = from == 0 && to == text_.size() ? text_ : text_.mid(from, to - from);
    return controls_ > 0 ? Shown(part) : part;
}

void LineText::SetText(const QString& text) {
    QString next = text.left(limit_);
    // Nothing below allocates.
    controls_ = controlsIn(next);
    text_.swap(next);
    hasUndo_ = false;
    undoAt_ = undoLength_ = 0;
    undoRemoved_ = QString();
    anchor_ = caret_ = text_.size();
    CentreWindow();
}

void LineText::SetLimit(qsizetype limit) {
    const qsizetype before = limit_;
    limit_ = limit <= 0 ? NoLimit : limit;
    if (text_.size() > limit_) {
        try {
            SetText(text_);
        } catch (...) {
            limit_ = before;
            throw;
        }
    }
}

QString LineText::SelectedText() const {
    return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LineText::Select(qsizetype anchor, qsizetype caret) {
    anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
    caret_ = std::clamp<qsizetype>(caret, 0, text_.size());
    CentreWindow();
}

void LineText::Replace(qsizetype from, qsizetype to, const QString& with) {
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    replace(from, to, with, NoLimit);
}

bool LineText::ViewEdited(QStringView now, qsizetype windowCaret) {
    // The widget holds the window as shown; the symbols it shows stand one
    // for one for the characters of the window.
    const QString shown = controls_ > 0 ? ShownWindow() : QString();
    const QStringView before = controls_ > 0 ? QStringView(shown) : WindowText();
    const qsizetype most = std::min(before.size(), now.size());
    qsizetype head = 0;
    while (head < most && before.at(head) == now.at(head)) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < most - head &&
           before.at(before.size() - 1 - tail) == now.at(now.size() - 1 - tail)) {
        ++tail;
    }
    if (head == before.size() && head == now.size()) {
        return false;
    }
    const qsizetype at = windowStart_ + head;
    replace(at, windowStart_ + before.size() - tail,
            now.mid(head, now.size() - head - tail).toString(), windowStart_ + windowCaret);
    return true;
}

void LineText::replace(qsizetype from, qsizetype to, const QString& with, qsizetype caret) {
    const qsizetype room = std::max<qsizetype>(0, limit_ - (text_.size() - (to - from)));
    const qsizetype put = std::min(with.size(), room);
    // Built first, given up last: a failure here leaves the model as it was.
    QString removed = text_.mid(from, to - from);
    QString next = spliced(text_, from, to, with, put);
    // Nothing below allocates; the old text goes with next unless the undo
    // record shares it.
    controls_ += controlsIn(QStringView(with).left(put)) - controlsIn(removed);
    text_.swap(next);
    undoRemoved_.swap(removed);
    undoAt_ = from;
    undoLength_ = put;
    hasUndo_ = true;
    anchor_ = caret_ = std::min(caret, from + put);
    CentreWindow();
}

QString LineText::UndoText() const {
    if (!hasUndo_) {
        return text_;
    }
    return spliced(text_, undoAt_, undoAt_ + undoLength_, undoRemoved_, undoRemoved_.size());
}

void LineText::Undo() {
    if (!hasUndo_) {
        return;
    }
    // A copy that shares: Replace swaps the record while still reading it.
    const QString back = undoRemoved_;
    Replace(undoAt_, undoAt_ + undoLength_, back);
}

QStringView LineText::WindowText() const {
    return QStringView(text_).mid(windowStart_, windowEnd_ - windowStart_);
}

qsizetype LineText::WindowAnchor() const {
    return std::clamp(anchor_, windowStart_, windowEnd_) - windowStart_;
}

void LineText::ViewSelected(qsizetype windowAnchor, qsizetype windowCaret) {
    const qsizetype length = windowEnd_ - windowStart_;
    caret_ = windowStart_ + std::clamp<qsizetype>(windowCaret, 0, length);
    const bool keepsWideAnchor = AnchorOutsideWindow() && windowAnchor != windowCaret;
    if (!keepsWideAnchor) {
        anchor_ = windowStart_ + std::clamp<qsizetype>(windowAnchor, 0, length);
    }
}

void LineText::ViewPressed(qsizetype windowAnchor, qsizetype windowCaret) {
    ViewSelected(windowAnchor, windowCaret);
    const qsizetype length = windowEnd_ - windowStart_;
    if (Windowed() && std::min(windowAnchor, windowCaret) == 0 &&
        std::max(windowAnchor, windowCaret) == length) {
        SelectAll();
    }
}

bool LineText::FollowCaret() {
    if (!Windowed()) {
        return false;
    }
    const qsizetype at = WindowCaret();
    const bool nearStart = windowStart_ > 0 && at < WindowMargin;
    const bool nearEnd =
        windowEnd_ < text_.size() && at > (windowEnd_ - windowStart_) - WindowMargin;
    return (nearStart || nearEnd) && CentreWindow();
}

bool LineText::CentreWindow() {
    const qsizetype start = windowStart_;
    const qsizetype end = windowEnd_;
    if (!Windowed()) {
        windowStart_ = 0;
        windowEnd_ = text_.size();
    } else {
        windowStart_ = snapBack(text_, std::clamp<qsizetype>(caret_ - WindowLength / 2, 0,
                                                             text_.size() - WindowLength));
        windowEnd_ = snapBack(text_, std::min(windowStart_ + WindowLength, text_.size()));
    }
    return windowStart_ != start || windowEnd_ != end;
}

bool LineText::isWord(qsizetype at) const {
    const QChar c = text_.at(at);
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

bool LineText::WordMoveGoesOn(bool forward) const {
    if (!Windowed()) {
        return false;
    }
    const qsizetype edge = forward ? windowEnd_ : windowStart_;
    const bool textEnd = forward ? edge == text_.size() : edge == 0;
    // A word starts at a word character after a character of none.
    return caret_ == edge && !textEnd && !(isWord(edge) && !isWord(edge - 1));
}
