// SPDX-License-Identifier: MIT
#pragma once
// The fixture of the grid's widget tests: TStringGrid driven by real input
// events in an offscreen window laid out like the program's, the grid at
// 249 x 145 between two line edits.

#include <climits>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// QTEST_QPA_MOUSE_HANDLING is defined for the whole test program: mouse input
// goes through the window, as the window system delivers it, to the widget
// under the pointer, with Qt's own double-click detection.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "calc/Exception.h"
#include "tests/support/TestSupport.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/grid/TStringGrid.h"

inline constexpr TGridOptions kFormOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goEditing;

inline constexpr auto kNone = Qt::NoModifier;
inline constexpr auto kCtrl = Qt::ControlModifier;
inline constexpr auto kShift = Qt::ShiftModifier;

struct Click {
    int col;
    int row;
    bool editor;
    bool operator==(const Click&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Click& c) {
    return out << "(" << c.col << "," << c.row << (c.editor ? ",editor)" : ")");
}

// The grid as the program's form has it: 249 x 145 at the top-left of host,
// between two line edits that the focus can move to, with the form's settings.
struct FormLikeLayout {
    QLineEdit* before;
    TStringGrid* grid;
    QLineEdit* after;
};

inline FormLikeLayout LayOutLikeTheForm(QWidget& host) {
    host.resize(320, 260);
    auto* before = new QLineEdit(&host);
    before->setGeometry(260, 0, 50, 21);
    auto* grid = new TStringGrid(&host);
    grid->setGeometry(0, 0, 249, 145);
    auto* after = new QLineEdit(&host);
    after->setGeometry(0, 200, 100, 21);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetOptions(kFormOptions);
    return {before, grid, after};
}

// Public, so that the rows of the case tables can act through it.
class GridTest : public ::testing::Test {
public:
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        const FormLikeLayout layout = LayOutLikeTheForm(*host_);
        before_ = layout.before;
        grid_ = layout.grid;
        after_ = layout.after;
        grid_->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, grid_);
            clicks_.push_back({grid_->Col(), grid_->Row(), grid_->EditorMode()});
        };
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
        grid_->setFocus();
        ASSERT_TRUE(grid_->hasFocus());
    }

    void TearDown() override {
        EventGuard::SetHandler(nullptr);
        host_.reset();
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), mods);
    }
    // Each key to whatever has the focus by then, as from a keyboard.
    void Type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            if (ch.unicode() < 128) {
                QTest::keyClick(focus, ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), {});
            }
        }
    }

    QPoint Center(int col, int row) const { return grid_->CellRect(col, row).center(); }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(grid_->viewport(), button, mods, at);
    }
    // Press, release, press, release in quick succession.
    void DoubleClick(QPoint at) { QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, at); }
    void Wheel(int delta, QWidget* target = nullptr) {
        QWidget* to = target ? target : grid_->viewport();
        SendWheel(to, QPoint(5, 5), QPoint(0, delta));
    }
    // Walks there with plain keys, the way a user would, then forgets the clicks.
    void MoveTo(int col, int row) {
        Key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < col; ++i) {
            Key(Qt::Key_Right);
        }
        for (int i = 0; i < row; ++i) {
            Key(Qt::Key_Down);
        }
        ASSERT_EQ(grid_->Col(), col);
        ASSERT_EQ(grid_->Row(), row);
        clicks_.clear();
    }
    void Order(int n) {
        grid_->SetColCount(n);
        grid_->SetRowCount(n);
    }
    QImage Picture() const { return grid_->viewport()->grab().toImage(); }
    QColor Base() const { return grid_->palette().color(QPalette::Active, QPalette::Base); }
    QColor Highlight() const {
        return grid_->palette().color(QPalette::Active, QPalette::Highlight);
    }

    std::unique_ptr<QWidget> host_;
    QLineEdit* before_ = nullptr;
    TStringGrid* grid_ = nullptr;
    QLineEdit* after_ = nullptr;
    std::vector<Click> clicks_;
};

// Steps for the rows of the case tables.
using G = GridTest;
inline auto PressCell(int col, int row, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](GridTest& t) { t.Press(t.Center(col, row), button, mods); };
}
inline auto OpenEditor = [](GridTest& t) { t.Key(Qt::Key_F2); };
inline auto Keys(int key) {
    return [key](GridTest& t) { t.Key(key); };
}
inline auto Typed(const char* text) {
    return [text](GridTest& t) { t.Type(QString::fromUtf8(text)); };
}
