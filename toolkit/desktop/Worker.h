// SPDX-License-Identifier: MIT
#pragma once
// Work that may wait on another program for good (a silent bus, a stopped X
// server) runs on a thread of its own, so that the window's thread never
// does. The thread is detached: a call that never returns costs only its
// thread, and nobody waits for it at the end of the run.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <QMetaObject>
#include <QObject>

namespace Worker {

// work's result, or none when it has not returned within wait.
template <typename Result>
std::optional<Result> WithDeadline(std::function<Result()> work, std::chrono::milliseconds wait) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        Result result = work();
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->done.wait_for(lock, wait, [&] { return shared->result.has_value(); });
    return shared->result;
}

namespace detail {

// Where a result is posted back to: cleared when its context goes, under
// the lock the worker posts under, so a late result finds nobody.
class Landing final : public QObject {
public:
    struct Link {
        std::mutex mutex;
        Landing* landing = nullptr;
    };
    Landing(QObject* context, std::shared_ptr<Link> link)
        : QObject(context), link_(std::move(link)) {
        link_->landing = this;
    }
    ~Landing() override {
        const std::lock_guard<std::mutex> lock(link_->mutex);
        link_->landing = nullptr;
    }
    Landing(const Landing&) = delete;
    Landing& operator=(const Landing&) = delete;

private:
    std::shared_ptr<Link> link_;
};

} // namespace detail

// Runs work on its own thread and hands its result to done on context's
// thread, in a later turn of its event loop; nothing when context is gone by
// then.
template <typename Result>
void PostWhenDone(QObject* context, std::function<Result()> work,
                  std::function<void(Result)> done) {
    auto link = std::make_shared<detail::Landing::Link>();
    new detail::Landing(context, link);
    std::thread([link, work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        const std::lock_guard<std::mutex> lock(link->mutex);
        if (detail::Landing* landing = link->landing) {
            QMetaObject::invokeMethod(
                landing,
                [landing, done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result));
                    landing->deleteLater();
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace Worker
