// SPDX-License-Identifier: MIT
#pragma once
// A push button that is never a default button: Enter or Space clicks it only
// while it has the focus. Arrow keys move the focus on like Tab and Shift+Tab.

#include <string>
#include <string_view>

#include <QPushButton>

#include "toolkit/base/Events.h"

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TNotifyEvent OnClick READ GetOnClick WRITE SetOnClick)

public:
    explicit TButton(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view text);
    Q_INVOKABLE void SetBounds(int left, int top, int width, int height);

    // Raised through EventGuard for a click by mouse, Enter or Space.
    TNotifyEvent OnClick;
    TNotifyEvent GetOnClick() const { return OnClick; }
    void SetOnClick(TNotifyEvent value) { OnClick = std::move(value); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
