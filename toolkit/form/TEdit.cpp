// SPDX-License-Identifier: MIT
#include "toolkit/form/TEdit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>

#include "toolkit/base/ClassicStyle.h"
#include "toolkit/base/TextCrossing.h"

namespace {
// The sunken border takes four pixels above and four below the line.
constexpr int kBorderHeight = 8;
} // namespace

TEdit::TEdit(QWidget* parent) : LineTextEdit(parent) {
    UseClassicLook(*this);
    SetMaxLength(0);
    hideSelectionWhenInactive();
    drawEdgeAsClientEdge();
    adjustHeight();
}

void TEdit::drawEdgeAsClientEdge() {
    // The classic style draws a sunken edit border's inner bottom and right
    // lines in the window role; a client edge, as the grid's, has 3-D light
    // there. The edit box fills itself with its base colour, so the window
    // role shows nowhere else.
    QPalette colors = palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Window, colors.color(group, QPalette::Midlight));
    }
    setPalette(colors);
}

std::string TEdit::Text() const {
    return ToStdString(Line().Text());
}

void TEdit::SetText(std::string_view text) {
    LineTextEdit::SetText(ToQString(text));
}

void TEdit::SetMaxLength(int value) {
    maxLength_ = value < 0 ? 0 : value;
    // Not QLineEdit's default of 32767: without a limit of ours only memory bounds the text.
    SetLimit(maxLength_);
}

void TEdit::SetColor(TColor value) {
    color_ = value;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(value, colors));
    setPalette(colors);
}

void TEdit::SetAutoSize(bool value) {
    autoSize_ = value;
    adjustHeight();
}

void TEdit::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, autoSize_ ? autoHeight() : height);
}

int TEdit::autoHeight() const {
    return QFontMetrics(font()).height() + kBorderHeight;
}

void TEdit::adjustHeight() {
    if (autoSize_) {
        resize(width(), autoHeight());
    }
}

void TEdit::hideSelectionWhenInactive() {
    // QLineEdit drops the selection when the focus moves to another control; this
    // hides it also while the whole window is inactive.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    colors.color(QPalette::Inactive, QPalette::Base));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Inactive, QPalette::Text));
    setPalette(colors);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    LineTextEdit::focusInEvent(event);
    // Only a move of the focus from another control selects: not a click, and
    // not the focus coming back from the box's own menu (its Paste or Delete
    // would then replace the whole text) or from another window.
    const Qt::FocusReason reason = event->reason();
    if (autoSelect_ && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason) {
        SelectAll();
    }
}

void TEdit::changeEvent(QEvent* event) {
    LineTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        adjustHeight();
    }
}
