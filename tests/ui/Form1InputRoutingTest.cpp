// SPDX-License-Identifier: MIT
// Where keys and wheel turns go: to the focused control only, never scrolling
// the window's contents; and the whole area of a check box takes a click.

#include <QScrollBar>
#include <QWheelEvent>

#include "tests/ui/Form1Fixture.h"

namespace {

// Qt lets only a wheel turn from the window system travel up from a control
// that ignores it; a test's event stops at its receiver. So a turn over a
// control that ignores the wheel is sent where it would have arrived: the
// window's client area.
QWidget* ClientArea(QWidget& form) {
    return form.findChild<QWidget*>(QStringLiteral("ClientArea"));
}

void TurnWheel(QWidget* under, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // With Alt held the window system delivers the turn sideways.
    SendWheel(under, at, mods & Qt::AltModifier ? QPoint(delta, 0) : QPoint(0, delta), mods);
}

TEST_F(Form1Test, KeysAControlDoesNotUseDoNotScrollTheWindow) {
    W().resize(300, 200);
    QApplication::processEvents();
    ASSERT_TRUE(W().VertScrollBar()->isVisible());
    struct Case {
        QWidget* control;
        Qt::Key key;
    };
    const Case cases[] = {
        {W().Edit1, Qt::Key_Down},       {W().Edit1, Qt::Key_PageDown},
        {W().Button1, Qt::Key_PageDown}, {W().CheckBox1, Qt::Key_PageDown},
        {W().Edit1, Qt::Key_End},
    };
    for (const Case& c : cases) {
        c.control->setFocus(Qt::OtherFocusReason);
        W().VertScrollBar()->setValue(0);
        W().HorzScrollBar()->setValue(0);
        QTest::keyClick(c.control, c.key);
        EXPECT_EQ(W().VertScrollBar()->value(), 0) << c.control->objectName().toStdString();
        EXPECT_EQ(W().HorzScrollBar()->value(), 0) << c.control->objectName().toStdString();
    }
}

TEST_F(Form1Test, TheWheelBelongsToTheFocusedGridWhereverThePointerIs) {
    Formiraj("5");
    W().StringGrid1->setFocus(Qt::OtherFocusReason);
    errors.Clear();
    TurnWheel(ClientArea(W()), W().Button1->geometry().center(), -120);
    EXPECT_EQ(W().StringGrid1->Row(), 1);
    EXPECT_TRUE(errors.Messages().empty()) << "Edit1 holds 5: the grid's click forms again";
    TurnWheel(ClientArea(W()), QPoint(600, 400), -240);
    EXPECT_EQ(W().StringGrid1->Row(), 3);
}

TEST_F(Form1Test, TheWheelOverTheWindowsScrollBarsMovesTheFocusedGridNotTheWindow) {
    Formiraj("5");
    W().resize(300, 200);
    QApplication::processEvents();
    ASSERT_TRUE(W().VertScrollBar()->isVisible());
    ASSERT_TRUE(W().HorzScrollBar()->isVisible());
    W().StringGrid1->setFocus(Qt::OtherFocusReason);
    errors.Clear();
    TurnWheel(W().VertScrollBar(), QPoint(5, 5), -120);
    TurnWheel(W().HorzScrollBar(), QPoint(5, 5), -120);
    EXPECT_EQ(W().StringGrid1->Row(), 2);
    EXPECT_EQ(W().VertScrollBar()->value(), 0);
    EXPECT_EQ(W().HorzScrollBar()->value(), 0);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(Form1Test, AnAltNotchMovesTheGridAsAPlainNotchDoes) {
    Formiraj("5");
    W().StringGrid1->setFocus(Qt::OtherFocusReason);
    TurnWheel(W().StringGrid1->viewport(), QPoint(30, 30), -120, Qt::AltModifier);
    EXPECT_EQ(W().StringGrid1->Row(), 1);
    TurnWheel(ClientArea(W()), QPoint(600, 400), 120, Qt::AltModifier);
    EXPECT_EQ(W().StringGrid1->Row(), 0);
}

TEST_F(Form1Test, TheWheelOverTheGridLeavesItAloneWhileAnotherControlHasTheFocus) {
    W().resize(300, 200);
    QApplication::processEvents();
    W().Edit1->setFocus(Qt::OtherFocusReason);
    TurnWheel(W().StringGrid1->viewport(), QPoint(30, 30), -120);
    TurnWheel(ClientArea(W()), QPoint(70, 120), -120);
    EXPECT_EQ(W().StringGrid1->Row(), 0);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(W().VertScrollBar()->value(), 0);
}

TEST_F(Form1Test, AClickAnywhereOnACheckBoxToggles) {
    const QPoint corners[] = {{2, 2}, {150, 30}, {60, 3}};
    bool expected = false;
    for (QPoint at : corners) {
        QTest::mouseClick(W().CheckBox2, Qt::LeftButton, {}, at);
        expected = !expected;
        EXPECT_EQ(W().CheckBox2->Checked(), expected) << at.x() << "," << at.y();
    }
}

} // namespace
