// SPDX-License-Identifier: MIT
#pragma once
// A one-line edit box: its height follows its font, it has no length limit of
// its own and it selects its whole text when the focus arrives other than by a click.

#include <string>
#include <string_view>

#include "toolkit/base/Colors.h"
#include "toolkit/base/LineTextEdit.h"

class TEdit : public LineTextEdit {
    Q_OBJECT
    Q_PROPERTY(std::string Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TEdit(QWidget* parent = nullptr);

    // The whole text as UTF-8, unchanged.
    std::string Text() const;
    void SetText(std::string_view text);
    // 0: no limit of the box's own.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // The box's background.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // With AutoSize the height is the font's and the given height is ignored.
    Q_INVOKABLE void SetBounds(int left, int top, int width, int height);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int autoHeight() const;
    void adjustHeight();
    void hideSelectionWhenInactive();
    void drawEdgeAsClientEdge();

    TColor color_ = clWindow;
    int maxLength_ = 0;
    bool autoSelect_ = true;
    bool autoSize_ = true;
};
