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
    QString text; // as read when it was sent
    QAccessible::Id id;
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
        gHeard.push_back({event->type(), event->object(), text,
                          QAccessible::uniqueId(event->accessibleInterface())});
    }
    QAccessible::UpdateHandler previous_;
};

} // namespace

// The notification of Qt 6.4: no widget, named by its text, under its window.
TEST(FormAnnouncementTest, ANoticeIsANotificationOfItsWindowNamedByItsText) {
    QWidget window;
    FormAnnouncer* announcer = FormAnnouncer::Of(&window);
    EXPECT_EQ(FormAnnouncer::Of(&window), announcer) << "one announcer per window";
    announcer->Announce(QStringLiteral("Matrica 3 \u00d7 3"));
    EXPECT_EQ(announcer->Text(), QStringLiteral("Matrica 3 \u00d7 3"));

    auto* notice = new FormNotice(announcer, &window, QStringLiteral("Zalepljeno 2 \u00d7 2"));
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(notice);
    ASSERT_NE(note, nullptr);
    EXPECT_NE(dynamic_cast<FormAnnouncement*>(note), nullptr) << "the room's own interface";
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("Zalepljeno 2 \u00d7 2"));
    EXPECT_EQ(note->text(QAccessible::Description), QString());
    EXPECT_EQ(note->parent(), QAccessible::queryAccessibleInterface(&window));
    EXPECT_EQ(note->childCount(), 0);
    EXPECT_TRUE(note->isValid());
    const QAccessible::Id id = QAccessible::uniqueId(note);
    delete notice;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "gone with its object";
}

// Each text is heard once, as it is, through Qt's own announcement where the
// running Qt has one, else as a notice showing; two texts in one turn (a
// paste and the block it selects) each keep their own words for a reader
// who asks late, and only a few notices are kept.
TEST(FormAnnouncementTest, EachTextIsHeardOnceAsItIsEvenWhenAskedLate) {
    QWidget window;
    FormAnnouncer* announcer = FormAnnouncer::Of(&window);
    ListeningTool tool;
    if (!ListeningTool::Listening()) {
        GTEST_SKIP() << "Qt hands out no events on this platform";
    }
    QStringList texts;
    for (std::size_t i = 0; i < FormAnnouncer::kKeptNotices + 2; ++i) {
        texts.push_back(QStringLiteral("Zalepljeno %1 \u00d7 2").arg(i));
    }
    gHeard.clear();
    for (const QString& text : texts) {
        announcer->Announce(text);
    }
    ASSERT_EQ(gHeard.size(), std::size_t(texts.size()));
    for (std::size_t i = 0; i < gHeard.size(); ++i) {
        EXPECT_EQ(gHeard[i].text, texts[qsizetype(i)]) << i;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        EXPECT_EQ(gHeard[i].type, QAccessible::Announcement);
        EXPECT_EQ(gHeard[i].object, &window);
#else
        EXPECT_EQ(gHeard[i].type, QAccessible::ObjectShow);
#endif
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Asked now, after all were announced: the last one kept still says its own.
    const QAccessible::Id last = gHeard.back().id;
    EXPECT_EQ(QAccessible::accessibleInterface(last)->text(QAccessible::Name), texts.back());
    EXPECT_EQ(
        QAccessible::accessibleInterface(gHeard[gHeard.size() - 2].id)->text(QAccessible::Name),
        texts[texts.size() - 2]);
    EXPECT_EQ(announcer->findChildren<FormNotice*>().size(),
              qsizetype(FormAnnouncer::kKeptNotices));
#endif
}
