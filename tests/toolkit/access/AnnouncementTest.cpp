// SPDX-License-Identifier: MIT
// What a window announces to assistive tools, whatever has the focus.

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "toolkit/access/FormAnnouncement.h"
#include "toolkit/form/FormAnnouncer.h"

namespace {

struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString text;
};
std::vector<Heard> gHeard;

// Keeps what a tool would be handed, and has Qt hand it out meanwhile, as it
// does only while a bridge listens.
class ListeningTool {
public:
    ListeningTool() : previous_(QAccessible::installUpdateHandler(record)) {
        gHeard.clear();
        QAccessible::setActive(true);
    }
    ~ListeningTool() {
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(false);
    }
    static bool Listening() { return QAccessible::isActive(); }

private:
    static void record(QAccessibleEvent* event) {
        QString text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
#endif
        if (event->type() == QAccessible::ObjectShow) {
            text = event->accessibleInterface()->text(QAccessible::Name);
        }
        gHeard.push_back({event->type(), event->object(), text});
    }
    QAccessible::UpdateHandler previous_;
};

} // namespace

// The notification of Qt 6.4: no widget, named by the text, under its window.
TEST(FormAnnouncementTest, IsANotificationOfItsWindowNamedByTheText) {
    QWidget window;
    FormAnnouncer* announcer = FormAnnouncer::Of(&window);
    EXPECT_EQ(FormAnnouncer::Of(&window), announcer) << "one announcer per window";
    announcer->Announce(QStringLiteral("Matrica 3 \u00d7 3"));
    EXPECT_EQ(announcer->Text(), QStringLiteral("Matrica 3 \u00d7 3"));

    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_NE(note, nullptr);
    EXPECT_NE(dynamic_cast<FormAnnouncement*>(note), nullptr) << "the room's own interface";
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("Matrica 3 \u00d7 3"));
    EXPECT_EQ(note->text(QAccessible::Description), QString());
    EXPECT_EQ(note->parent(), QAccessible::queryAccessibleInterface(&window));
    EXPECT_EQ(note->childCount(), 0);
    EXPECT_TRUE(note->isValid());
    const QAccessible::Id id = QAccessible::uniqueId(note);
    delete announcer;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "gone with its object";
}

// Each text is heard once, as it is, through Qt's own announcement where the
// running Qt has one, else as the notification showing.
TEST(FormAnnouncementTest, EachTextIsHeardOnceAsItIs) {
    QWidget window;
    FormAnnouncer* announcer = FormAnnouncer::Of(&window);
    ListeningTool tool;
    if (!ListeningTool::Listening()) {
        GTEST_SKIP() << "Qt hands out no events on this platform";
    }
    const QString texts[] = {
        QStringLiteral("Suma glavne dijagonale 16, Suma sporedne dijagonale 15"),
        QStringLiteral("Zalepljeno 2 \u00d7 2"), QStringLiteral("Zalepljeno 2 \u00d7 2")};
    for (const QString& text : texts) {
        gHeard.clear();
        announcer->Announce(text);
        ASSERT_EQ(gHeard.size(), 1u) << text.toStdString();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        EXPECT_EQ(gHeard[0].type, QAccessible::Announcement);
        EXPECT_EQ(gHeard[0].object, &window);
#else
        EXPECT_EQ(gHeard[0].type, QAccessible::ObjectShow);
        EXPECT_EQ(gHeard[0].object, announcer);
#endif
        EXPECT_EQ(gHeard[0].text, text);
    }
}
