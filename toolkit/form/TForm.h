// SPDX-License-Identifier: MIT
#pragma once
// A top-level window built from a form description: its controls sit on a
// client area that scrolls when the window is smaller than they need, and the
// focus moves through them in their tab order.

#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

#include "toolkit/base/Colors.h"
#include "toolkit/form/FormFont.h"

class FormAnnouncer;
class QScrollArea;
class QScrollBar;
class QWheelEvent;

// A derived form declares its controls as properties (fields, named as the
// controls are) and its handlers as slots taking the sender; the builder binds
// both by name.
class TForm : public QWidget {
    Q_OBJECT
    // The window's stored settings.
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(FormFont Font READ Font WRITE SetFormFont)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)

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
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }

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

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    FormAnnouncer* announcer_ = nullptr; // made on the first announcement
};
