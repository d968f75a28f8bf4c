// SPDX-License-Identifier: MIT
// Reading the clipboard on a real X server, from another program (xclip) that
// answers, answers in pieces, is stopped, or is not there at all.

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

#include "toolkit/base/ClipboardText.h"
#include "toolkit/base/XSelectionReader.h"

using namespace std::chrono_literals;

namespace {

// Another program holding a selection with a text until it is closed.
class Owner {
public:
    Owner(const QByteArray& text, const char* selection = "clipboard") {
        process_.start("xclip", {"-selection", selection, "-quiet", "-i"});
        EXPECT_TRUE(process_.waitForStarted());
        process_.write(text);
        process_.closeWriteChannel();
        const QClipboard::Mode mode =
            qstrcmp(selection, "primary") == 0 ? QClipboard::Selection : QClipboard::Clipboard;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ClipboardText::MayHoldText(mode); }, 10000));
    }
    ~Owner() {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
            process_.waitForFinished();
        }
    }
    void Stop() { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }

private:
    QProcess process_;
};

struct Answered {
    bool called = false;
    std::optional<QString> text;
};

// Starts a read and counts the ticks of a 20 ms timer until it is answered.
struct TimedRead {
    QObject context;
    std::shared_ptr<Answered> answered = std::make_shared<Answered>();
    QElapsedTimer clock;
    qint64 answeredAfterMs = -1;
    int ticks = 0;

    bool Start(QClipboard::Mode mode) {
        clock.start();
        return ClipboardText::Read(mode, &context, [this](std::optional<QString> text) {
            answered->called = true;
            answered->text = std::move(text);
            answeredAfterMs = clock.elapsed();
        });
    }
    void Wait(int timeoutMs = 10000) {
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [this] { ++ticks; });
        tick.start(20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered->called; }, timeoutMs));
    }
};

QByteArray BigText() {
    QByteArray text;
    for (int i = 0; text.size() < (2 << 20); ++i) {
        text += QByteArray::number(i) + (i % 17 == 0 ? "\n" : "\tčćžšđ ");
    }
    return text;
}

} // namespace

TEST(ClipboardTextX11, NoOwnerGivesTheEmptyText) {
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    read.Wait();
    ASSERT_TRUE(read.answered->text.has_value());
    EXPECT_TRUE(read.answered->text->isEmpty());
    EXPECT_FALSE(ClipboardText::MayHoldText(QClipboard::Clipboard));
}

TEST(ClipboardTextX11, AnotherProgramsTextArrives) {
    const QByteArray text = "12345 čćž\r\n1\t2";
    Owner owner(text);
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    read.Wait();
    EXPECT_EQ(read.answered->text, QString::fromUtf8(text));
}

TEST(ClipboardTextX11, ThePrimarySelectionToo) {
    Owner owner("primary text", "primary");
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Selection));
    read.Wait();
    EXPECT_EQ(read.answered->text, QString("primary text"));
}

TEST(ClipboardTextX11, ABigTextArrivesWholeInPieces) {
    const QByteArray text = BigText();
    Owner owner(text);
    // The reader itself, to see that the owner sent it incrementally.
    const XSelectionReader::Result raw = XSelectionReader::Read({}, "CLIPBOARD", 1500ms);
    EXPECT_EQ(raw.outcome, XSelectionReader::Outcome::Text);
    EXPECT_GT(raw.chunks, 1);
    EXPECT_TRUE(raw.text == QString::fromUtf8(text));

    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    read.Wait();
    ASSERT_TRUE(read.answered->text.has_value());
    EXPECT_EQ(read.answered->text->size(), QString::fromUtf8(text).size());
    EXPECT_TRUE(*read.answered->text == QString::fromUtf8(text));
}

TEST(ClipboardTextX11, AStoppedOwnerIsGivenUpWhileTheLoopGoesOn) {
    Owner owner("never sent");
    owner.Stop();
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    // One read at a time: a second paste meanwhile does nothing.
    bool secondCalled = false;
    EXPECT_FALSE(ClipboardText::Read(QClipboard::Clipboard, &read.context,
                                     [&](std::optional<QString>) { secondCalled = true; }));
    read.Wait(5000);
    EXPECT_FALSE(read.answered->text.has_value());
    EXPECT_FALSE(secondCalled);
    EXPECT_LT(read.answeredAfterMs, 2000);
    EXPECT_GE(read.ticks, 40); // 20 ms ticks over about 1.5 s: the window kept answering
    // Once given up, the next paste may try again.
    TimedRead again;
    EXPECT_TRUE(again.Start(QClipboard::Clipboard));
    again.Wait(5000);
}

TEST(ClipboardTextX11, NoAnswerReachesAContextThatIsGone) {
    Owner owner("never sent");
    owner.Stop();
    auto read = std::make_unique<TimedRead>();
    std::shared_ptr<Answered> answered = read->answered;
    ASSERT_TRUE(read->Start(QClipboard::Clipboard));
    read.reset();
    QTest::qWait(2000);
    EXPECT_FALSE(answered->called);
}

TEST(ClipboardTextX11, OurOwnTextAtOnce) {
    QGuiApplication::clipboard()->setText("our own");
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    EXPECT_TRUE(read.answered->called); // before Read returned
    EXPECT_EQ(read.answered->text, QString("our own"));
    EXPECT_TRUE(ClipboardText::MayHoldText(QClipboard::Clipboard));
    QGuiApplication::clipboard()->clear();
}

TEST(ClipboardTextX11, TheMessageWhenNoAnswerCame) {
    EXPECT_EQ(ClipboardText::NoAnswer().Message(),
              "The program that holds the clipboard did not answer in time.");
}
