// SPDX-License-Identifier: MIT
#include "toolkit/form/TForm.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include "toolkit/base/ClassicStyle.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/form/FormAnnouncer.h"

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), scrollArea_(new QScrollArea(this)), client_(new QWidget) {
    UseClassicLook(*this);
    UseClassicLook(*scrollArea_);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
    scrollArea_->viewport()->setAutoFillBackground(true);
    for (QScrollBar* bar : {HorzScrollBar(), VertScrollBar()}) {
        UseClassicLook(*bar);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->installEventFilter(this);
    // The window's own scroll bars leave the wheel to the focused control too.
    scrollArea_->horizontalScrollBar()->installEventFilter(this);
    scrollArea_->verticalScrollBar()->installEventFilter(this);
    scrollArea_->setWidget(client_);
    SetColor(color_);
}

TForm::~TForm() = default;

void TForm::Announce(std::string_view text) {
    emit Announced(ToQString(text));
    if (!QAccessible::isActive()) {
        return;
    }
    if (announcer_ == nullptr) {
        announcer_ = new FormAnnouncer(this);
    }
    announcer_->Announce(ToQString(text));
}

QScrollBar* TForm::HorzScrollBar() const {
    return scrollArea_->horizontalScrollBar();
}
QScrollBar* TForm::VertScrollBar() const {
    return scrollArea_->verticalScrollBar();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    frameFitted_ = false;
    move(left, top); // a window's position is that of its frame
    resize(width, height);
    fitFrame();
}

// Until the window system reports the frame, the whole outer size goes to the
// client; then the frame's extents come off it once.
void TForm::fitFrame() {
    if (frameFitted_ || !isVisible() || windowState() != Qt::WindowNoState) {
        return;
    }
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        return;
    }
    frameFitted_ = true;
    resize(std::max(0, width_ - frame.width()), std::max(0, height_ - frame.height()));
    // A resize places the window by its client area again (static gravity);
    // back to the outer corner.
    if (QWindow* window = windowHandle()) {
        window->setFramePosition(QPoint(left_, top_));
    }
}

std::string TForm::Caption() const {
    return ToStdString(windowTitle());
}

void TForm::SetCaption(std::string_view text) {
    setWindowTitle(ToQString(text));
}

// The colour fills the client area only. Put into the palette, it would reach
// every control inside: scroll bar tracks, corner squares and edit borders
// take the window role, which must stay the system's. Controls whose colour
// follows the form's get it from the builder.
void TForm::SetColor(TColor color) {
    color_ = color;
    client_->update();
}

void TForm::SetFormFont(const FormFont& font) {
    font_ = font;
    QPalette colors = palette();
    const QColor text = ToQColor(font.color, colors);
    colors.setColor(QPalette::WindowText, text);
    colors.setColor(QPalette::Text, text);
    setPalette(colors);
    // Controls that take the window's font follow through Qt's propagation.
    setFont(font.ToQFont());
}

void TForm::SetTabOrder(std::vector<QWidget*> controls) {
    tabOrder_ = std::move(controls);
    // Keep Qt's own focus chain the same, for anything that walks it directly.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    }
}

QWidget* TForm::controlOf(QWidget* widget) const {
    // The grid's in-place editor and the like count as their control.
    for (; widget != nullptr && widget != this; widget = widget->parentWidget()) {
        if (std::find(tabOrder_.begin(), tabOrder_.end(), widget) != tabOrder_.end()) {
            return widget;
        }
    }
    return nullptr;
}

bool TForm::canFocus(const QWidget& control) {
    return control.isVisible() && control.isEnabled() && (control.focusPolicy() & Qt::TabFocus);
}

bool TForm::SelectNext(QWidget* from, bool forward) {
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    if (count == 0) {
        return false;
    }
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), controlOf(from));
    std::ptrdiff_t index =
        found == tabOrder_.end() ? (forward ? -1 : count) : found - tabOrder_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        QWidget* candidate = tabOrder_[std::size_t(index)];
        if (canFocus(*candidate)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            scrollArea_->ensureWidgetVisible(candidate, 0, 0);
            return true;
        }
    }
    return false;
}

bool TForm::focusNextPrevChild(bool next) {
    if (SelectNext(QApplication::focusWidget(), next)) {
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TForm::focusFirstControl() {
    if (controlOf(focusWidget()) != nullptr) {
        return;
    }
    for (QWidget* control : tabOrder_) {
        if (canFocus(*control)) {
            // The form's active control moves here: for an edit box that selects
            // its text, unlike the focus merely coming back with the window.
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // Placed by its outer corner (north-west gravity), before the window
        // manager first maps it: window managers that honour static gravity
        // would otherwise put the frame a border's width off.
        if (QWindow* window = windowHandle()) {
            window->setFramePosition(QPoint(left_, top_));
        }
        focusFirstControl();
    }
    fitFrame();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scrollArea_->setGeometry(rect());
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        focusFirstControl();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WinIdChange:
        fitFrame();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    const bool ownScrollBar = watched == HorzScrollBar() || watched == VertScrollBar();
    if (ownScrollBar && event->type() == QEvent::Wheel) {
        redirectWheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == client_) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(client_);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), ToQColor(color_, palette()));
            return false;
        }
        // Keys and wheel turns that no control took end here, so that they
        // never scroll the window's contents: keys go to the focused control
        // only, and the wheel belongs to the focused control, wherever the
        // pointer is.
        if (event->type() == QEvent::KeyPress) {
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            redirectWheel(*static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->installEventFilter(this);
            }
        }
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            updateScrollRange();
        }
    } else if (watched->parent() == client_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateScrollRange();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The contents need the farthest right and bottom edges of the visible controls;
// the scroll area shows a bar wherever the client area is smaller than that.
void TForm::updateScrollRange() {
    QSize extent(0, 0);
    for (QObject* child : client_->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && !control->isHidden()) {
            extent = extent.expandedTo(
                QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
        }
    }
    if (extent == client_->minimumSize()) {
        return;
    }
    client_->setMinimumSize(extent);
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(scrollArea_, &relayout);
}

void TForm::redirectWheel(const QWheelEvent& event) {
    QWidget* control = controlOf(QApplication::focusWidget());
    if (control == nullptr || redirectingWheel_) {
        return; // a control that ignores the wheel sends it back here
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* target = area != nullptr ? area->viewport() : control;
    const QPointF global = event.globalPosition();
    QWheelEvent copy(target->mapFromGlobal(global), global, event.pixelDelta(), event.angleDelta(),
                     event.buttons(), event.modifiers(), event.phase(), event.inverted(),
                     event.source());
    redirectingWheel_ = true;
    QCoreApplication::sendEvent(target, &copy);
    redirectingWheel_ = false;
}
