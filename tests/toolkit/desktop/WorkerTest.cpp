// SPDX-License-Identifier: MIT
// Work that may never return runs beside the window's thread: its result is
// had within a deadline or not at all, and is handed back to the thread of
// the object that asked, never to one that is gone.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include "toolkit/desktop/Worker.h"

namespace {

using namespace std::chrono_literals;

TEST(Worker, AResultWithinTheDeadlineIsHad) {
    EXPECT_EQ(Worker::WithDeadline<int>([] { return 42; }, 5s), 42);
}

TEST(Worker, WorkThatOutlastsTheDeadlineGivesNothing) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    const auto result = Worker::WithDeadline<int>(
        [release] {
            while (!*release) {
                std::this_thread::sleep_for(1ms);
            }
            return 1;
        },
        50ms);
    *release = true;
    EXPECT_FALSE(result.has_value());
}

// Runs the event loop until done or about five seconds have passed.
template <typename Done> void spinUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(Worker, TheResultIsHandedToTheAskersThreadInALaterTurn) {
    QObject asker;
    std::atomic<bool> handed{false};
    QThread* handedOn = nullptr;
    int got = 0;
    Worker::PostWhenDone<int>(
        &asker, [] { return 7; },
        [&](int result) {
            handedOn = QThread::currentThread();
            got = result;
            handed = true;
        });
    EXPECT_FALSE(handed) << "handed over before the loop turned";
    spinUntil([&] { return handed.load(); });
    EXPECT_TRUE(handed);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(handedOn, asker.thread());
}

TEST(Worker, NothingIsHandedToAnAskerThatIsGone) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    bool handed = false;
    {
        QObject asker;
        Worker::PostWhenDone<int>(
            &asker,
            [release, finished] {
                while (!*release) {
                    std::this_thread::sleep_for(1ms);
                }
                *finished = true;
                return 1;
            },
            [&](int) { handed = true; });
    }
    *release = true;
    spinUntil([&] { return finished->load(); });
    std::this_thread::sleep_for(20ms); // the worker posts, or does not, right after
    QCoreApplication::processEvents();
    EXPECT_TRUE(*finished);
    EXPECT_FALSE(handed);
}

} // namespace
