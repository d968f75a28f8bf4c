// SPDX-License-Identifier: MIT
#include "toolkit/form/FormControl.h"

#include <algorithm>

#include <QMetaProperty>
#include <QWidget>

namespace {

// A class states its default of ParentColor as class info; without it, false.
bool parentColorByDefault(const QMetaObject& meta) {
    const int info = meta.indexOfClassInfo("ParentColor");
    return info >= 0 && qstrcmp(meta.classInfo(info).value(), "True") == 0;
}

} // namespace

FormControl::FormControl(QWidget& widget, std::vector<QWidget*>& tabOrder, const FormFont& font)
    : widget_(widget), tabOrder_(tabOrder), bounds_(widget.geometry()), color_(clBtnFace),
      parentColor_(parentColorByDefault(*widget.metaObject())), font_(font) {
    const QVariant own = widget.property("Color");
    if (own.isValid()) {
        color_ = own.toInt();
    }
    // What takes no focus at all (a label) has no place in the tab order.
    if (widget.focusPolicy() != Qt::NoFocus) {
        tabOrder_.push_back(&widget);
    }
}

void FormControl::SetLeft(int value) {
    SetBounds(QRect(value, bounds_.top(), bounds_.width(), bounds_.height()));
}
void FormControl::SetTop(int value) {
    SetBounds(QRect(bounds_.left(), value, bounds_.width(), bounds_.height()));
}
void FormControl::SetWidth(int value) {
    SetBounds(QRect(bounds_.left(), bounds_.top(), value, bounds_.height()));
}
void FormControl::SetHeight(int value) {
    SetBounds(QRect(bounds_.left(), bounds_.top(), bounds_.width(), value));
}

void FormControl::SetBounds(const QRect& bounds) {
    bounds_ = bounds;
    if (widget_.metaObject()->indexOfMethod("SetBounds(int,int,int,int)") < 0) {
        widget_.setGeometry(bounds);
        return;
    }
    QMetaObject::invokeMethod(&widget_, "SetBounds", Qt::DirectConnection,
                              Q_ARG(int, bounds.left()), Q_ARG(int, bounds.top()),
                              Q_ARG(int, bounds.width()), Q_ARG(int, bounds.height()));
}

void FormControl::SetColor(TColor value) {
    color_ = value;
    parentColor_ = false;
    paint(value);
}

// A class without a Color property (a button) is drawn in the system's colours.
void FormControl::paint(TColor color) {
    const QMetaObject& meta = *widget_.metaObject();
    const int index = meta.indexOfProperty("Color");
    if (index >= 0) {
        meta.property(index).write(&widget_, color);
    }
}

void FormControl::SetFont(const FormFont& value) {
    font_ = value;
    parentFont_ = false;
    widget_.setFont(value.ToQFont());
}

int FormControl::TabOrder() const {
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), &widget_);
    return found == tabOrder_.end() ? -1 : int(found - tabOrder_.begin());
}

// As in the stored form: the control moves to that place and the others close up.
void FormControl::SetTabOrder(int position) {
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), &widget_);
    if (found == tabOrder_.end()) {
        return; // a label has no tab order
    }
    tabOrder_.erase(found);
    const auto index = std::clamp<std::ptrdiff_t>(position, 0, std::ptrdiff_t(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + index, &widget_);
}

bool FormControl::TabStop() const {
    return (widget_.focusPolicy() & Qt::TabFocus) != 0;
}
void FormControl::SetTabStop(bool value) {
    widget_.setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}
bool FormControl::Visible() const {
    return !widget_.isHidden();
}
void FormControl::SetVisible(bool value) {
    widget_.setVisible(value);
}
bool FormControl::Enabled() const {
    return widget_.isEnabled();
}
void FormControl::SetEnabled(bool value) {
    widget_.setEnabled(value);
}

void FormControl::Inherit(TColor windowColor) {
    if (parentColor_) {
        paint(windowColor);
    }
    if (parentFont_) {
        widget_.setFont(QFont()); // nothing of its own: Qt hands down the window's font
    }
}

void FormControl::BeginLoading() {
    invoke("BeginLoading()");
}
void FormControl::Loaded() {
    invoke("Loaded()");
}

bool FormControl::invoke(const char* method) {
    const int index = widget_.metaObject()->indexOfMethod(method);
    return index >= 0 && widget_.metaObject()->method(index).invoke(&widget_, Qt::DirectConnection);
}
