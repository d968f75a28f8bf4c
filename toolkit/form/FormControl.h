// SPDX-License-Identifier: MIT
#pragma once
// The settings every control of a form has, whatever its class: its place and
// size, its colour and font or its parent's, its place in the tab order, and
// whether it is a tab stop, visible and enabled. The builder keeps one for
// each control while it builds the form; the control's own class has the rest
// (Caption, Text, Options, OnClick ...).

#include <vector>

#include <QObject>
#include <QRect>

#include "toolkit/base/Colors.h"
#include "toolkit/form/FormFont.h"

class QWidget;

class FormControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(FormFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    // A control with a place in tabOrder is added at its end; a label has none.
    FormControl(QWidget& widget, std::vector<QWidget*>& tabOrder, const FormFont& font);

    QWidget& Widget() const { return widget_; }

    int Left() const { return bounds_.left(); }
    void SetLeft(int value);
    int Top() const { return bounds_.top(); }
    void SetTop(int value);
    int Width() const { return bounds_.width(); }
    void SetWidth(int value);
    int Height() const { return bounds_.height(); }
    void SetHeight(int value);
    // Places the control by its class's SetBounds where it has one (a label or
    // an edit box sizes itself), else by its geometry.
    void SetBounds(const QRect& bounds);

    TColor Color() const { return color_; }
    // A colour of its own: the control no longer takes its parent's.
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value) { parentColor_ = value; }
    const FormFont& Font() const { return font_; }
    // A font of its own: the control no longer takes its parent's.
    void SetFont(const FormFont& value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value) { parentFont_ = value; }

    int TabOrder() const;
    void SetTabOrder(int position);
    bool TabStop() const;
    void SetTabStop(bool value);
    bool Visible() const;
    void SetVisible(bool value);
    bool Enabled() const;
    void SetEnabled(bool value);

    // Once the control's own settings are applied: the window's colour and font
    // where it keeps its parent's.
    void Inherit(TColor windowColor);
    // Building has begun, and has finished: a label waits with its automatic size.
    void BeginLoading();
    void Loaded();

private:
    void paint(TColor color);
    bool invoke(const char* method);

    QWidget& widget_;
    std::vector<QWidget*>& tabOrder_;
    QRect bounds_;
    TColor color_;
    bool parentColor_;
    FormFont font_;
    bool parentFont_ = true;
};
