// SPDX-License-Identifier: MIT
// Reading the clipboard on a real X server, from another program (xclip) that
// answers, answers in pieces, is stopped, or is not there at all, and from
// owners that misbehave (clipboard_owner.py, python3-xlib).

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "calc/Exception.h"
#include "toolkit/base/ClipboardText.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/base/ServedText.h"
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

// Another program that holds the clipboard the way its mode says (see
// tests/e2e/clipboard_owner.py) until it is closed.
class ScriptedOwner {
public:
    explicit ScriptedOwner(const QStringList& args) {
        process_.start(DIAG_PYTHON, QStringList{DIAG_OWNER_SCRIPT} + args);
        EXPECT_TRUE(process_.waitForStarted());
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        EXPECT_EQ(process_.readLine().trimmed(), QByteArray("ready"));
    }
    ~ScriptedOwner() {
        process_.kill();
        process_.waitForFinished();
    }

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
    const XSelectionReader::Result raw = XSelectionReader::Read({}, "CLIPBOARD", {});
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

// --- owners that misbehave ----------------------------------------------------

namespace {

XSelectionReader::Request SmallBound() {
    XSelectionReader::Request request;
    request.maxBytes = 4 << 20;
    return request;
}

struct Hostile {
    const char* name;
    QStringList owner;
    XSelectionReader::Outcome outcome;
};

void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileOwner : public testing::TestWithParam<Hostile> {};

} // namespace

TEST_P(HostileOwner, IsRefusedAndNothingIsKept) {
    ScriptedOwner owner(GetParam().owner);
    const XSelectionReader::Result read = XSelectionReader::Read({}, "CLIPBOARD", SmallBound());
    EXPECT_EQ(read.outcome, GetParam().outcome);
    EXPECT_TRUE(read.text.isNull());
    EXPECT_EQ(read.text.capacity(), 0);
}

using Outcome = XSelectionReader::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Owners, HostileOwner,
    testing::Values(Hostile{"EndlessIncrOfAHugeSize", {"endless", "0xFFFFFFF0"}, Outcome::TooLarge},
                    Hostile{"EndlessIncrOfALyingSize", {"endless", "100"}, Outcome::TooLarge},
                    Hostile{"TwoGigabytesOffered", {"endless", "0x80000000"}, Outcome::TooLarge},
                    Hostile{"IntegersForText", {"reply", "INTEGER", "32"}, Outcome::NotText},
                    Hostile{
                        "TextInSixteenBitUnits", {"reply", "UTF8_STRING", "16"}, Outcome::NotText},
                    Hostile{"AtomsForText", {"reply", "ATOM", "32"}, Outcome::NotText},
                    Hostile{"AnotherTypeInBytes", {"reply", "text/html", "8"}, Outcome::NotText},
                    Hostile{"ARefusal", {"refuse"}, Outcome::Refused},
                    Hostile{"APropertyNeverWritten", {"unwritten"}, Outcome::Refused},
                    Hostile{"AnImageOnly", {"image"}, Outcome::NotOffered}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST(ClipboardTextX11, ABoundedReadTakesATextUpToTheBound) {
    // Just below the bound arrives whole, in pieces; the bound is on the bytes.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray text(4 << 20, '7');
    file.write(text);
    file.close();
    ScriptedOwner owner({"text", file.fileName()});
    const XSelectionReader::Result read = XSelectionReader::Read({}, "CLIPBOARD", SmallBound());
    EXPECT_EQ(read.outcome, Outcome::Text);
    EXPECT_GT(read.chunks, 1);
    EXPECT_EQ(read.text.size(), text.size());
}

TEST(ClipboardTextX11, ARefusedPasteIsNamedInABoxAndNotAnswered) {
    QString shown;
    EventGuard::SetHandler(
        [&](const Exception& error) { shown = QString::fromStdString(error.Message()); });
    struct Case {
        QStringList owner;
        const char* message;
    };
    const Case cases[] = {
        {{"reply", "INTEGER", "32"},
         "The program that holds the clipboard sent something other than text: nothing was pasted"},
        {{"refuse"},
         "The program that holds the clipboard refused to give its text: nothing was pasted"},
        {{"image"}, "The clipboard holds no text: nothing was pasted"},
    };
    for (const Case& c : cases) {
        shown.clear();
        ScriptedOwner owner(c.owner);
        TimedRead read;
        ASSERT_TRUE(read.Start(QClipboard::Clipboard));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
        EXPECT_EQ(shown, QString(c.message));
        EXPECT_FALSE(read.answered->called);
    }
    EventGuard::SetHandler({});
}

namespace {

// A richer format that counts what it was given and makes a fixed text, or
// none (so that the plain text is read).
struct CountingRicher : RicherText {
    std::size_t* bytes;
    bool gives;
    CountingRicher(std::size_t* b, bool g) : bytes(b), gives(g) {}
    bool Take(std::string_view piece) override {
        *bytes += piece.size();
        return true;
    }
    bool Finish(std::string& text) override {
        text = "from the table";
        return gives;
    }
};

} // namespace

TEST(ClipboardTextX11, TheRicherFormatWhereOfferedElseThePlainText) {
    QTemporaryFile html;
    QTemporaryFile plain;
    ASSERT_TRUE(html.open() && plain.open());
    const QByteArray page = "<table><tr><td>1</td></tr></table>" + QByteArray(1 << 20, ' ');
    html.write(page);
    plain.write("plain 1");
    html.close();
    plain.close();
    for (const bool gives : {true, false}) {
        std::size_t bytes = 0;
        const RicherFormat format{"text/html", [&](std::size_t) {
                                      return std::make_unique<CountingRicher>(&bytes, gives);
                                  }};
        XSelectionReader::Request request;
        request.richer = &format;
        ScriptedOwner owner({"html", html.fileName(), plain.fileName()});
        const XSelectionReader::Result read = XSelectionReader::Read({}, "CLIPBOARD", request);
        EXPECT_EQ(read.outcome, Outcome::Text);
        EXPECT_EQ(bytes, std::size_t(page.size())); // every piece, none twice
        EXPECT_EQ(read.richer, gives);
        EXPECT_EQ(read.text, gives ? QString("from the table") : QString("plain 1"));
    }
    // Without a richer format asked for, the plain text.
    ScriptedOwner owner({"html", html.fileName(), plain.fileName()});
    EXPECT_EQ(XSelectionReader::Read({}, "CLIPBOARD", {}).text, QString("plain 1"));
}

// --- what we serve ------------------------------------------------------------

namespace {

// Another program's read of the clipboard as target into out; the loop goes
// on meanwhile, so that we can answer. False when it got nothing. What it
// read goes to a file: a pipe's buffer would take memory in this process.
bool ReadByAnotherProgram(const char* target, QTemporaryFile& out) {
    EXPECT_TRUE(out.open());
    QProcess xclip;
    xclip.setStandardOutputFile(out.fileName());
    xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", target});
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 20000));
    return xclip.exitCode() == 0;
}

QByteArray ReadByAnotherProgram(const char* target) {
    QTemporaryFile out;
    return ReadByAnotherProgram(target, out) ? out.readAll() : QByteArray();
}

// The address space held to what the process has now and a little more, so
// that a conversion of a big text cannot be had, until it is destroyed.
class TightMemory {
public:
    explicit TightMemory(rlim_t spare) {
        getrlimit(RLIMIT_AS, &old_);
        QFile statm("/proc/self/statm");
        EXPECT_TRUE(statm.open(QIODevice::ReadOnly));
        const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
        const rlimit tight{pages * rlim_t(sysconf(_SC_PAGESIZE)) + spare, old_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    }
    ~TightMemory() { setrlimit(RLIMIT_AS, &old_); }

private:
    rlimit old_{};
};

// Puts data on the clipboard as a key press would: Qt claims it with the time
// of the last event it saw, which the server ignores once another program has
// claimed it later (a key press brings a fresh time; here a property change does).
void OwnClipboard(QMimeData* data) {
    QWindow window;
    window.create();
    window.setTitle("fresh time");
    QTest::qWait(50);
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
}

bool UnderSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

} // namespace

TEST(ServedText, ARequestThatCannotBeConvertedIsRefusedAndTheClipboardStaysOurs) {
    if (UnderSanitizers()) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    }
    // 40 MB of text held as the line edit holds it, in UTF-16: each request
    // converts it, into more than the C library ever takes from its free store.
    const QString text(40 << 20, QChar('7'));
    OwnClipboard(ServedText::FromText(text));
    for (const char* target : {"UTF8_STRING", "STRING"}) {
        {
            const TightMemory tight(4 << 20);
            QTemporaryFile out;
            EXPECT_FALSE(ReadByAnotherProgram(target, out)) << target;
            // The program goes on: our own paste is answered.
            EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
        }
        EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
        // With memory back, the same request is answered.
        EXPECT_EQ(ReadByAnotherProgram(target).size(), text.size()) << target;
    }
    QGuiApplication::clipboard()->clear();
}

TEST(ServedText, AGridCopyIsServedAsItIsHeld) {
    // The grid's copy is UTF-8 already: served under the same tight memory.
    const std::string text = std::string(40 << 20, '5') + "\tčć\n";
    OwnClipboard(ServedText::FromUtf8(text));
    if (!UnderSanitizers()) {
        QTemporaryFile out;
        {
            const TightMemory tight(4 << 20);
            EXPECT_TRUE(ReadByAnotherProgram("UTF8_STRING", out));
        }
        EXPECT_EQ(out.readAll().toStdString(), text);
    }
    // Our own paste takes it at once.
    TimedRead read;
    ASSERT_TRUE(read.Start(QClipboard::Clipboard));
    EXPECT_EQ(read.answered->text, QString::fromStdString(text));
    QGuiApplication::clipboard()->clear();
}
