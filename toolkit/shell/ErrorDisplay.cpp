// SPDX-License-Identifier: MIT
#include "toolkit/shell/ErrorDisplay.h"
#include "toolkit/desktop/X11Names.h"
#include "toolkit/form/FormFont.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr unsigned char FullStop = '.';

// The box is laid out for 96 pixels per inch, as the forms are.
constexpr int DesignedPixelsPerInch = 96;
constexpr int DesignedIconSize = 32;

int scaled(int pixels, int pixelsPerInch) {
    return MulDiv(pixels, pixelsPerInch, DesignedPixelsPerInch);
}

int widestWord(QStringView text, const QFontMetrics& metrics) {
    int widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace()) {
            widest = qMax(widest, metrics.horizontalAdvance(text.mid(start, i - start).toString()));
            start = i + 1;
        }
    }
    return widest;
}

// The box's label clips a word wider than itself, lays a long text out
// several times and grows past the screen with many lines.
bool needsView(const QString& text, const QFontMetrics& metrics, int pixelsPerInch) {
    return text.size() > ErrorDisplay::LabelMaxChars ||
           text.count(u'\n') >= ErrorDisplay::LabelMaxLines ||
           widestWord(text, metrics) > scaled(ErrorDisplay::LabelMaxWordWidth, pixelsPerInch);
}

// Where a block of a too-long line ends: after its last space, or at the
// length limit without splitting a surrogate pair.
qsizetype blockEnd(QStringView line) {
    const qsizetype afterSpace = line.left(ErrorDisplay::ViewBlockChars).lastIndexOf(u' ') + 1;
    if (afterSpace > 0) {
        return afterSpace;
    }
    const qsizetype end = ErrorDisplay::ViewBlockChars;
    return line.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

struct Span {
    qsizetype start;
    qsizetype length;
};

// The text's own lines; when bounded, each cut into blocks of at most
// ViewBlockChars characters.
std::vector<Span> spansOf(QStringView text, bool bounded) {
    std::vector<Span> spans;
    qsizetype lineStart = 0;
    for (QStringView line : text.split(u'\n')) {
        qsizetype at = 0;
        while (bounded && line.size() - at > ErrorDisplay::ViewBlockChars) {
            const qsizetype end = blockEnd(line.mid(at));
            spans.push_back({lineStart + at, end});
            at += end;
        }
        spans.push_back({lineStart + at, line.size() - at});
        lineStart += line.size() + 1;
    }
    return spans;
}

constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

// Control Pictures: U+2400 to U+241F for the C0 controls, U+2421 for DEL.
QChar visible(QChar c) {
    if (c.unicode() < 0x20 && c != u'\n') {
        return QChar(char16_t(0x2400 + c.unicode()));
    }
    return c.unicode() == 0x7f ? QChar(u'\u2421') : c;
}

QString withVisibleControls(QStringView text) {
    QString shown(text.size(), Qt::Uninitialized);
    QChar* out = shown.data();
    for (const QChar c : text) {
        *out++ = visible(c);
    }
    return shown;
}

// The quoted part of one line or block as shown: a first-strong isolate, in
// which the text's own isolates are closed before ours and a pop of the
// text's own that has no opener is left out, since it would close ours.
void appendIsolated(QString& block, QStringView quoted) {
    block.append(QChar(FirstStrongIsolate));
    int open = 0;
    for (const QChar c : quoted) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirLRI || direction == QChar::DirRLI ||
            direction == QChar::DirFSI) {
            ++open;
        } else if (direction == QChar::DirPDI) {
            if (open == 0) {
                continue;
            }
            --open;
        }
        block.append(c);
    }
    block.append(QString(open + 1, QChar(PopDirectionalIsolate)));
}

// One shown line or block: the part of the quoted text [quoteStart, quoteEnd)
// that falls into it is isolated there, since a line break ends an isolate.
QString shownSpan(const QString& shown, Span span, qsizetype quoteStart, qsizetype quoteEnd) {
    const qsizetype from = qMax(span.start, quoteStart);
    const qsizetype to = qMin(span.start + span.length, quoteEnd);
    if (from >= to) {
        return shown.mid(span.start, span.length);
    }
    QString block;
    block.reserve(span.length + 2);
    block.append(QStringView(shown).mid(span.start, from - span.start));
    appendIsolated(block, QStringView(shown).mid(from, to - from));
    block.append(QStringView(shown).mid(to, span.start + span.length - to));
    return block;
}

QStringList shownPieces(const QString& text, bool bounded) {
    const QString shown = withVisibleControls(text);
    const qsizetype first = text.indexOf(u'\'');
    const qsizetype last = text.lastIndexOf(u'\'');
    const qsizetype quoteStart = first + 1;
    const qsizetype quoteEnd = last > first ? last : quoteStart;
    QStringList pieces;
    for (const Span span : spansOf(text, bounded)) {
        pieces.append(shownSpan(shown, span, quoteStart, quoteEnd));
    }
    return pieces;
}

// Where the box's own label sits in its layout.
struct LabelPlace {
    QGridLayout* grid = nullptr;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
};

LabelPlace placeOf(QMessageBox& box, QLabel& label) {
    LabelPlace place;
    place.grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = place.grid ? place.grid->indexOf(&label) : -1;
    if (index < 0) {
        place.grid = nullptr;
        return place;
    }
    place.grid->getItemPosition(index, &place.row, &place.column, &place.rowSpan,
                                &place.columnSpan);
    return place;
}

// The shown text takes the label's place; the label stays, hidden, and holds
// the box's text unchanged. Shown texts never take the focus, so the keys stay
// with the OK button and Ctrl+C always reaches the box.
void showInstead(LabelPlace place, QLabel& label, QWidget& shown) {
    shown.setFocusPolicy(Qt::NoFocus);
    label.hide();
    place.grid->addWidget(&shown, place.row, place.column, place.rowSpan, place.columnSpan);
}

void showInLabel(QMessageBox& box, QLabel& label, const QString& text, int pixelsPerInch) {
    const LabelPlace place = placeOf(box, label);
    if (!place.grid) {
        return;
    }
    auto* shown = new QLabel(&box);
    shown->setObjectName(QStringLiteral("ErrorLabel"));
    shown->setTextFormat(Qt::PlainText);
    // The box sizes itself by its own label, which is hidden; wrapping lets
    // ours take the height its width needs.
    shown->setWordWrap(true);
    shown->setContextMenuPolicy(Qt::NoContextMenu);
    shown->setAlignment(label.alignment());
    shown->setContentsMargins(label.contentsMargins());
    shown->setIndent(label.indent());
    shown->setText(ErrorDisplay::ShownLines(text));
    // The box takes its size from its own label, which is hidden now: ours asks
    // for the width a label of that text would get.
    const int maxWidth = scaled(500, pixelsPerInch);
    shown->setMinimumWidth(qMin(maxWidth, shown->fontMetrics().horizontalAdvance(shown->text())));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Tools read the whole text; the view's text needs no such name.
    shown->setAccessibleName(ErrorDisplay::SpokenText(text));
    showInstead(place, label, *shown);
}

// A read-only view with bounded paragraphs lays out only what is in sight and
// wraps at its own width.
QPlainTextEdit* showInView(QMessageBox& box, QLabel& label, const QString& text) {
    const LabelPlace place = placeOf(box, label);
    if (!place.grid) {
        return nullptr;
    }
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("ErrorText"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // it wraps
    view->setPlainText(ErrorDisplay::ShownView(text));
    const QFontMetrics metrics(view->font());
    view->setMinimumSize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 20);
    showInstead(place, label, *view);
    return view;
}

// The text, the button's caption and the icon follow the screen's resolution
// as the forms' font does; the layout follows them. At 96 pixels per inch the
// box is as Qt lays it out with the forms' font.
void followResolution(QMessageBox& box, int pixelsPerInch) {
    FormFont font;
    font.height = MulDiv(font.height, pixelsPerInch, DesignedPixelsPerInch);
    box.setFont(font.ToQFont());
    QLabel* icon = ErrorDisplay::IconLabel(box);
    const int size = scaled(DesignedIconSize, pixelsPerInch);
    if (icon == nullptr || icon->pixmap().width() == size) {
        return;
    }
    // The classic icon comes in one size; a picture of the size asked for is
    // taken where the style has one, and the nearest one scaled otherwise.
    QPixmap picture = box.style()
                          ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                          .pixmap(QSize(size, size), 1.0);
    if (picture.isNull()) {
        picture = icon->pixmap();
    }
    if (picture.width() != size) {
        picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    icon->setPixmap(picture);
}

// The box's keys: the scrolling keys move the view, Ctrl+C copies the box;
// everything else (Enter, Space, Escape) is the box's and its button's own.
class BoxKeys final : public QObject {
public:
    BoxKeys(QMessageBox& box, QPlainTextEdit* view, QString text)
        : box_(box), view_(view), text_(std::move(text)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            if (event->type() == QEvent::KeyPress) {
                copy();
            }
            key->accept();
            return true;
        }
        const std::optional<QAbstractSlider::SliderAction> step = scrollStep(*key);
        if (!view_ || !step) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            view_->verticalScrollBar()->triggerAction(*step);
        }
        key->accept();
        return true;
    }

private:
    static std::optional<QAbstractSlider::SliderAction> scrollStep(const QKeyEvent& key) {
        const bool ctrl = key.modifiers() == Qt::ControlModifier;
        const bool plain = key.modifiers() == Qt::NoModifier;
        switch (key.key()) {
        case Qt::Key_Up:
            return plain ? std::optional(QAbstractSlider::SliderSingleStepSub) : std::nullopt;
        case Qt::Key_Down:
            return plain ? std::optional(QAbstractSlider::SliderSingleStepAdd) : std::nullopt;
        case Qt::Key_PageUp:
            return plain ? std::optional(QAbstractSlider::SliderPageStepSub) : std::nullopt;
        case Qt::Key_PageDown:
            return plain ? std::optional(QAbstractSlider::SliderPageStepAdd) : std::nullopt;
        case Qt::Key_Home:
            return ctrl ? std::optional(QAbstractSlider::SliderToMinimum) : std::nullopt;
        case Qt::Key_End:
            return ctrl ? std::optional(QAbstractSlider::SliderToMaximum) : std::nullopt;
        default:
            return std::nullopt;
        }
    }

    void copy() const {
        QStringList buttons;
        for (QAbstractButton* button : box_.buttons()) {
            buttons.append(button->text());
        }
        QGuiApplication::clipboard()->setText(
            ErrorDisplay::ClipboardText(box_.windowTitle(), text_, buttons));
    }

    QMessageBox& box_;
    QPlainTextEdit* view_;
    QString text_;
};

} // namespace

namespace ErrorDisplay {

std::string BoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > FullStop) {
        text += '.';
    }
    return text;
}

QStringList ViewBlocks(const QString& text) {
    QStringList blocks;
    for (const Span span : spansOf(text, true)) {
        blocks.append(text.mid(span.start, span.length));
    }
    return blocks;
}

QString ShownLines(const QString& text) {
    return shownPieces(text, false).join(u'\n');
}

QStringList ShownBlocks(const QString& text) {
    return shownPieces(text, true);
}

QString ShownView(const QString& text) {
    // One string reserved at once: a thousand block strings freed afterwards
    // would stay in the heap while the box is open.
    QStringList blocks = ShownBlocks(text);
    qsizetype size = blocks.size();
    for (const QString& block : blocks) {
        size += block.size();
    }
    QString view;
    view.reserve(size);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0) {
            view.append(u'\n');
        }
        view.append(blocks[i]);
        blocks[i] = QString();
    }
    return view;
}

QString SpokenText(const QString& text) {
    const bool plain =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return visible(c) == c; });
    return plain ? text : withVisibleControls(text); // a plain text is shared, not copied
}

QString ClipboardText(const QString& caption, const QString& text, const QStringList& buttons) {
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttonLine;
    for (const QString& button : buttons) {
        buttonLine += QString(button).remove(u'&') + QStringLiteral("   ");
    }
    return rule + caption + u'\n' + rule + text + u'\n' + rule + buttonLine + u'\n' + rule;
}

void Show(const QString& caption, QString text, QWidget* owner, int screenPixelsPerInch) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    {
        // Plain text is set before the text itself, so markup in a message
        // is never interpreted.
        QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.setTextFormat(Qt::PlainText);
        const QString whole = std::move(text);
        // Tools read the box's own text (and its hidden label's): a NUL would
        // end it there, so they get the visible stand-ins too. What the box
        // shows and copies is worked out from the message itself.
        box.setText(ErrorDisplay::SpokenText(whole));
        followResolution(box, screenPixelsPerInch);
        QPlainTextEdit* view = nullptr;
        if (auto* label = ErrorDisplay::TextLabel(box)) {
            if (needsView(whole, label->fontMetrics(), screenPixelsPerInch)) {
                view = showInView(box, *label, whole);
            } else if (ErrorDisplay::ShownLines(whole) != whole) {
                showInLabel(box, *label, whole, screenPixelsPerInch);
            } else {
                // Selectable, but the keys stay with OK and Ctrl+C with the box.
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                label->setFocusPolicy(Qt::NoFocus);
                label->setContextMenuPolicy(Qt::NoContextMenu);
            }
        }
        BoxKeys keys(box, view, whole);
        box.installEventFilter(&keys);
        for (QWidget* child : box.findChildren<QWidget*>()) {
            child->installEventFilter(&keys);
        }
        // The box's title bar and class say the caption and the title even
        // where they are empty, never the executable's name.
        X11Names::Name(box, caption.toUtf8(), caption.toUtf8());
        box.exec();
    }
    if (previous) {
        previous->activateWindow();
    }
}

} // namespace ErrorDisplay

QLabel* ErrorDisplay::TextLabel(QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->pixmap().isNull() && label->text() == box.text()) {
            return label;
        }
    }
    return nullptr;
}

QLabel* ErrorDisplay::IconLabel(QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull()) {
            return label;
        }
    }
    return nullptr;
}
