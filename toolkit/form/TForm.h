// SPDX-License-Identifier: MIT
#pragma once
// A top-level window built from a form description: its controls sit on a
// client area that scrolls when the window is smaller than they need, and the
// focus moves through them in their tab order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "toolkit/base/Colors.h"
#include "toolkit/base/Events.h"
#include "toolkit/form/FormFont.h"

class FormAnnouncer;
class QScrollArea;
class QScrollBar;
class QWheelEvent;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The widget the controls are placed on; (0, 0) is the client area's top-left
    // while the contents are not scrolled.
    QWidget* ClientArea() const { return client_; }
    QScrollBar* HorzScrollBar() const;
    QScrollBar* VertScrollBar() const;

    // The outer frame, title bar included, as stored; the client size follows
    // once the window system tells the frame's extents.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    std::string Caption() const;
    void SetCaption(std::string_view text);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const FormFont& Font() const { return font_; }
    void SetFormFont(const FormFont& font);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }

    // The controls in tab order; Tab, Shift+Tab and the arrow keys of buttons
    // and check boxes walk it, wrapping around at both ends.
    void SetTabOrder(std::vector<QWidget*> controls);
    const std::vector<QWidget*>& TabOrder() const { return tabOrder_; }
    // Focuses the next (or previous) control after from that can take the focus.
    bool SelectNext(QWidget* from, bool forward);

    // Has screen readers speak text now, without moving the focus.
    void Announce(std::string_view text);

signals:
    // Each announcement, also while no tool listens (so it can be checked).
    void Announced(const QString& text);

public:
    // Used by the builder: the declared field of that name takes the control.
    void BindField(std::string_view name, QWidget* control);
    // Names of declared fields no control was bound to.
    std::vector<std::string> UnboundFields() const;
    // The declared handler of that name; throws std::invalid_argument if there is none.
    TNotifyEvent FindMethod(std::string_view name) const;

protected:
    // A derived form declares its control fields and handlers, then has the form
    // builder make its controls from its description.
    template <class T> void DeclareField(std::string name, T*& field) {
        fields_.push_back({std::move(name), [&field](QWidget* control) {
                               field = dynamic_cast<T*>(control);
                               return field != nullptr;
                           }});
    }
    template <class Form> void DeclareMethod(std::string name, void (Form::*method)(TObject*)) {
        methods_.push_back({std::move(name), [this, method](TObject* sender) {
                                (static_cast<Form*>(this)->*method)(sender);
                            }});
    }

    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        std::string name;
        std::function<bool(QWidget*)> bind;
        bool bound = false;
    };
    struct Method {
        std::string name;
        TNotifyEvent call;
    };

    QWidget* controlOf(QWidget* widget) const;
    static bool canFocus(const QWidget& control);
    void focusFirstControl();
    void fitFrame();
    void updateScrollRange();
    void redirectWheel(const QWheelEvent& event);

    QScrollArea* scrollArea_;
    QWidget* client_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool frameFitted_ = false;
    bool shownOnce_ = false;
    bool redirectingWheel_ = false;
    TColor color_ = clBtnFace;
    FormFont font_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    std::vector<QWidget*> tabOrder_;
    std::vector<Field> fields_;
    std::vector<Method> methods_;
    FormAnnouncer* announcer_ = nullptr; // made on the first announcement
};
