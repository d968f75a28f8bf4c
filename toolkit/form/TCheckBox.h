// SPDX-License-Identifier: MIT
#pragma once
// A two-state check box, box on the left, on the window's colour. Arrow keys
// move the focus on like Tab and Shift+Tab.

#include <string>
#include <string_view>

#include <QCheckBox>

#include "toolkit/base/Colors.h"

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_CLASSINFO("ParentColor", "True")
    Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TCheckBox(QWidget* parent = nullptr);

    // True exactly while the box shows its tick.
    bool Checked() const { return checkState() == Qt::Checked; }
    void SetChecked(bool value) { setChecked(value); }
    std::string Caption() const;
    void SetCaption(std::string_view text);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    Q_INVOKABLE void SetBounds(int left, int top, int width, int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The whole control is clickable, not only the box and its text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    TColor color_ = clBtnFace;
};
