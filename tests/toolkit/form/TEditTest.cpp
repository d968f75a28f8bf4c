// SPDX-License-Identifier: MIT
// The edit box: height from its font, no length limit of its own, automatic
// selection on focus other than by a click, and its text unchanged.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"
#include "toolkit/form/TEdit.h"

namespace {

class TEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(11);
        window.setFont(font);
        window.resize(300, 100);
        before = new TEdit(&window);
        before->setGeometry(0, 0, 80, 21);
        edit = new TEdit(&window);
        edit->SetBounds(96, 32, 89, 40);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    TEdit* before = nullptr;
    TEdit* edit = nullptr;
};

TEST_F(TEditTest, HeightIsTheFontsLinePlusEight) {
    EXPECT_EQ(edit->geometry(), QRect(96, 32, 89, 21));
    QFont bigger = window.font();
    bigger.setPixelSize(14);
    window.setFont(bigger);
    EXPECT_EQ(edit->height(), QFontMetrics(bigger).height() + 8);
    EXPECT_EQ(edit->pos(), QPoint(96, 32));
}

TEST_F(TEditTest, TextComesBackWholeAndUnchanged) {
    const std::string texts[] = {
        "", " 12 ", "%s%n%x", "it's", "a\tb", "\xC4\x8D\xC5\xA1\xC5\xBE \xE2\x82\xAC", "  -0x1F  ",
    };
    for (const std::string& text : texts) {
        edit->SetText(text);
        EXPECT_EQ(edit->Text(), text);
    }
}

TEST_F(TEditTest, TypedTextReachesText) {
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(edit, QStringLiteral("-7 %s'"));
    EXPECT_EQ(edit->Text(), "-7 %s'");
}

TEST_F(TEditTest, NoLengthLimitOfItsOwn) {
    EXPECT_EQ(edit->MaxLength(), 0);
    const QString megabyte(1 << 20, QLatin1Char('9'));
    QApplication::clipboard()->setText(megabyte);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text().size(), std::size_t(1) << 20);
}

TEST_F(TEditTest, WholeTextSelectedOnFocusOtherThanByMouse) {
    struct Case {
        const char* name;
        Qt::FocusReason reason;
        bool selected;
    };
    const Case cases[] = {
        {"tab", Qt::TabFocusReason, true},
        {"back tab", Qt::BacktabFocusReason, true},
        {"other", Qt::OtherFocusReason, true},
        {"mouse", Qt::MouseFocusReason, false},
        // Paste or Delete from the box's own menu must not act on a fresh
        // selection of the whole text.
        {"its menu closed", Qt::PopupFocusReason, false},
        {"its window active again", Qt::ActiveWindowFocusReason, false},
    };
    for (const Case& c : cases) {
        edit->SetText("12345");
        edit->Select(2, 2);
        before->setFocus(Qt::OtherFocusReason);
        edit->setFocus(c.reason);
        EXPECT_EQ(edit->Line().SelectedText() == QStringLiteral("12345"), c.selected) << c.name;
    }
}

TEST_F(TEditTest, TabIntoTheBoxSelectsAll) {
    edit->SetText("42");
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->Line().SelectedText(), QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_7);
    EXPECT_EQ(edit->Text(), "7");
}

// What assistive tools are told of the box, while a test listens.
std::vector<std::pair<QObject*, QAccessible::Event>> gTold;

class ToldEvents {
public:
    ToldEvents()
        : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
              gTold.emplace_back(event->object(), event->type());
          })) {
        gTold.clear();
    }
    ~ToldEvents() { QAccessible::installUpdateHandler(previous_); }
    ToldEvents(const ToldEvents&) = delete;
    ToldEvents& operator=(const ToldEvents&) = delete;
    // Qt hands out events only while a platform bridge listens: run with
    // QT_QPA_PLATFORM=xcb and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 under a
    // D-Bus session to see it hear.
    static bool BridgeUp() {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
        }
        return QAccessible::isActive();
    }
    static long Count(QObject* of, QAccessible::Event type) {
        return std::count(gTold.begin(), gTold.end(), std::pair(of, type));
    }

private:
    QAccessible::UpdateHandler previous_;
};

// The selection the box takes with the focus is told with the focus, which
// tools read it from; told before it as a move of its own, a screen reader
// spoke it twice. Later moves are told as ever.
TEST_F(TEditTest, TheSelectionTakenWithTheFocusIsToldOnlyWithTheFocus) {
    if (!ToldEvents::BridgeUp()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    edit->SetText("3");
    before->setFocus(Qt::OtherFocusReason);
    const ToldEvents told;
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->Line().SelectedText(), QStringLiteral("3"));
    EXPECT_EQ(ToldEvents::Count(edit, QAccessible::Focus), 1);
    EXPECT_EQ(ToldEvents::Count(edit, QAccessible::TextSelectionChanged), 0);
    EXPECT_EQ(ToldEvents::Count(edit, QAccessible::TextCaretMoved), 0);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(ToldEvents::Count(edit, QAccessible::TextCaretMoved), 1);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(ToldEvents::Count(edit, QAccessible::TextSelectionChanged), 1);
}

TEST_F(TEditTest, ClickPlacesTheCaretWithoutSelecting) {
    edit->SetText("12345");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(60, 10));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->Line().HasSelection());
}

TEST_F(TEditTest, SelectionIsHiddenWhenTheFocusLeaves) {
    edit->SetText("12345");
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->Line().HasSelection());
    before->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(edit->Line().HasSelection());
}

// One level of undo, as a classic edit box has: Ctrl+Z swaps the text with the
// one before the last change, and nothing older is kept.
struct UndoCase {
    const char* name;
    std::function<void(TEdit&)> change; // from "12" with the caret at the end
    QString changed;
};

void Paste(TEdit& edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

const QString kMegabyte(1 << 20, QLatin1Char('7'));
const QString kLong(1 << 16, QLatin1Char('8'));

const UndoCase kUndoCases[] = {
    {"typed character", [](TEdit& e) { QTest::keyClick(&e, Qt::Key_3); }, "123"},
    {"backspace", [](TEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, "1"},
    {"paste over the whole text",
     [](TEdit& e) {
         e.SelectAll();
         Paste(e, "x");
     },
     "x"},
    {"typed over the whole text",
     [](TEdit& e) {
         e.SelectAll();
         QTest::keyClick(&e, Qt::Key_9);
     },
     "9"},
    {"cut of the whole text",
     [](TEdit& e) {
         e.SelectAll();
         QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
     },
     ""},
    {"delete of the whole text",
     [](TEdit& e) {
         e.SelectAll();
         QTest::keyClick(&e, Qt::Key_Delete);
     },
     ""},
    {"word deleted backwards",
     [](TEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace, Qt::ControlModifier); }, ""},
    {"megabyte pasted at the caret", [](TEdit& e) { Paste(e, kMegabyte); }, "12" + kMegabyte},
};

TEST_F(TEditTest, CtrlZUndoesTheLastChangeAndAgainRedoesIt) {
    for (const UndoCase& c : kUndoCases) {
        edit->SetText("12");
        edit->setFocus(Qt::MouseFocusReason);
        edit->Select(edit->Line().Length(), edit->Line().Length());
        c.change(*edit);
        ASSERT_TRUE(edit->Line().Text() == c.changed) << c.name;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->Line().Text(), QStringLiteral("12")) << c.name;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(edit->Line().Text() == c.changed) << c.name;
    }
}

// Replacing the text again and again keeps only the last replaced text: the
// edit's memory follows what the user keeps. Qt's own record of replaced
// characters, which would hold every megabyte, stays empty.
TEST_F(TEditTest, ReplacingByPastesKeepsOnlyTheLastText) {
    edit->setFocus(Qt::MouseFocusReason);
    QString last;
    for (char digit = '0'; digit <= '9'; ++digit) {
        last = edit->Line().Text();
        edit->SelectAll();
        Paste(*edit, QString(1 << 16, QLatin1Char(digit)));
        EXPECT_FALSE(edit->isUndoAvailable()) << digit;
    }
    EXPECT_TRUE(edit->Line().UndoText() == last);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->Line().Text() == last);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->Line().Text() == QString(1 << 16, QLatin1Char('9')));
}

// Long typing leaves no growing record behind: Qt's record is dropped while
// the one level of undo still works.
TEST_F(TEditTest, LongTypingKeepsUndoToOneLevel) {
    edit->setFocus(Qt::MouseFocusReason);
    const QString typed(1200, QLatin1Char('5'));
    QTest::keyClicks(edit, typed);
    ASSERT_TRUE(edit->Line().Text() == typed);
    EXPECT_TRUE(edit->Line().UndoText() == typed.left(typed.size() - 1));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->Line().Text() == typed.left(typed.size() - 1));
}

TEST_F(TEditTest, SetTextLeavesNothingToUndo) {
    edit->SetText("1");
    edit->SetText("2");
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "2");
}

// The box's own menu offers Undo for the one level, and its Paste and Delete
// are single changes too.
TEST_F(TEditTest, MenuUndoPasteAndDeleteAreSingleChanges) {
    const auto useMenu = [this](const char* action) {
        QTimer::singleShot(0, [action] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                auto* item = menu->findChild<QAction*>(QLatin1String(action));
                if (item && item->isEnabled() && item->isVisible()) {
                    item->trigger();
                }
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        QTest::qWait(20);
    };
    edit->SetText("12");
    edit->setFocus(Qt::MouseFocusReason);
    edit->SelectAll();
    QApplication::clipboard()->setText(kLong);
    useMenu("edit-paste");
    ASSERT_TRUE(edit->Line().Text() == kLong);
    EXPECT_FALSE(edit->isUndoAvailable());
    useMenu("edit-undo");
    EXPECT_EQ(edit->Line().Text(), QStringLiteral("12"));
    edit->SelectAll();
    useMenu("edit-delete");
    EXPECT_EQ(edit->Line().Text(), QString());
    useMenu("edit-undo");
    EXPECT_EQ(edit->Line().Text(), QStringLiteral("12"));
}

} // namespace
