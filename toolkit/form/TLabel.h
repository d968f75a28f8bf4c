// SPDX-License-Identifier: MIT
#pragma once
// A static text that fills its rectangle with its colour and, with AutoSize,
// takes exactly the size of its text drawn as one line. Never takes the focus.

#include <string>
#include <string_view>

#include <QLabel>
#include <QPointer>

#include "toolkit/base/Colors.h"

class TLabel : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("ParentColor", "True")
    Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

public:
    explicit TLabel(QWidget* parent = nullptr);

    std::string Caption() const;
    // A text equal to the current one changes nothing, not even a repaint.
    void SetCaption(std::string_view text);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    Q_INVOKABLE void SetBounds(int left, int top, int width, int height);
    // The caption becomes control's accessible description, now and on every
    // change, so a screen reader speaks it with the control.
    void SetDescribes(QWidget* control);

    // While a description is applied the automatic size waits for Loaded().
    Q_INVOKABLE void BeginLoading() { loading_ = true; }
    Q_INVOKABLE void Loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int drawFlags() const;
    void adjustSize();

    QPointer<QWidget> describes_;
    TColor color_ = clBtnFace;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    bool loading_ = false;
};
