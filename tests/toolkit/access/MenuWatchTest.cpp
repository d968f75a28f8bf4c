// SPDX-License-Identifier: MIT
// Our edit menus are heard as they open, and Enter on a greyed item says so.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "toolkit/base/LineTextEdit.h"
#include "toolkit/form/FormAnnouncer.h"
#include "toolkit/grid/GridBlockEdit.h"
#include "toolkit/grid/TStringGrid.h"

namespace {

// The fixture puts an edit box and a grid in one window. SetUp waits for that window to become
// active before any test opens a menu from it.
class MenuWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        edit_ = new LineTextEdit(&window_);
        grid_ = new TStringGrid(&window_);
        layout->addWidget(edit_);
        layout->addWidget(grid_);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    // A menu left open would still be the active popup when the next test starts, so TearDown
    // closes it.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    // Opens a widget's menu as the Menu key does and returns it.
    QMenu* OpenMenuOf(QWidget* owner) {
        owner->setFocus();
        // The Keyboard reason is the one the Menu key sends, at a point inside the owner. The menu
        // may open later, so the helper waits up to 2000 ms and returns null if no QMenu is the
        // active popup.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                owner->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(owner, &event);
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // This reads the last text given to the window's announcer; the tests clear it with
    // Announce({}) before acting.
    QString Heard() { return FormAnnouncer::Of(&window_)->Text(); }

    QWidget window_;
    LineTextEdit* edit_ = nullptr;
    TStringGrid* grid_ = nullptr;
};

} // namespace

TEST_F(MenuWatchTest, TheEditBoxsMenuIsHeardAsItOpensGreyedItemsMarked) {
    edit_->SetText(QStringLiteral("12"));
    FormAnnouncer::Of(&window_)->Announce({});
    QMenu* menu = OpenMenuOf(edit_);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeAction(), nullptr) << "no item current yet, as a plain menu opens";
    // Greyed items carry "unavailable", while Select All is live because the box holds text.
    EXPECT_EQ(Heard(), QStringLiteral("menu, Undo unavailable, Cut unavailable, Copy unavailable, "
                                      "Paste unavailable, Delete unavailable, Select All"))
        << "an empty clipboard offers no paste";
}

// Enter on a greyed item keeps the menu open and says why nothing happened;
// Enter on a live item acts as before.
TEST_F(MenuWatchTest, EnterOnAGreyedItemSaysItIsUnavailableAndClosesNothing) {
    edit_->SetText(QStringLiteral("12"));
    QMenu* menu = OpenMenuOf(edit_);
    ASSERT_NE(menu, nullptr);
    // Items are found by object name, so the test does not depend on their shown text.
    QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_FALSE(undo->isEnabled());
    menu->setActiveAction(undo);
    // Both Return and Enter are tried, and the announcer is cleared before each, so each check
    // sees only that key's announcement.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        FormAnnouncer::Of(&window_)->Announce({});
        QTest::keyClick(menu, Qt::Key(key));
        EXPECT_TRUE(menu->isVisible()) << key;
        EXPECT_EQ(Heard(), QStringLiteral("Undo unavailable")) << key;
    }
    QAction* selectAll = menu->findChild<QAction*>(QStringLiteral("select-all"));
    ASSERT_NE(selectAll, nullptr);
    menu->setActiveAction(selectAll);
    QTest::keyClick(menu, Qt::Key_Return);
    // A live item closes the menu; Select All then selects all of the box's text.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    EXPECT_EQ(edit_->Line().SelectedText(), QStringLiteral("12")) << "a live item acts";
}

TEST_F(MenuWatchTest, TheGridsMenuIsHeardAsItOpens) {
    // The block-edit helper is built on the grid before its menu opens, and the menu heard below
    // is expected to include its items.
    auto* blocks = new GridBlockEdit(*grid_);
    (void)blocks;
    FormAnnouncer::Of(&window_)->Announce({});
    QMenu* menu = OpenMenuOf(grid_);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Heard().startsWith(QStringLiteral("menu, Undo unavailable, Redo unavailable, Cut")))
        << Heard().toStdString();
    EXPECT_TRUE(Heard().contains(QStringLiteral("Copy, "))) << "copy is always offered";
}

// Menus that are not ours are left as Qt makes them.
TEST_F(MenuWatchTest, OtherMenusAreLeftAlone) {
    FormAnnouncer::Of(&window_)->Announce({});
    // This is a plain QMenu, not one the edit box or the grid builds, with one greyed item. An
    // empty announcement shows that it was not watched.
    QMenu other(&window_);
    other.addAction(QStringLiteral("Greyed"))->setEnabled(false);
    other.popup(window_.mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isVisible(); }, 2000));
    EXPECT_EQ(Heard(), QString());
    other.close();
}
