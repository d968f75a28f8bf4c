// SPDX-License-Identifier: MIT
#pragma once
// Tells the accessibility registry of each key the user presses, as a toolkit
// does, and holds the key back until the registry says whether a screen
// reader took it for itself (a reader's commands are not typed into the
// window). Used once the program has moved to a restarted accessibility bus:
// Qt's own relay stays tied to the bus that went away.

#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

class QDBusError;
class QDBusMessage;
class QKeyEvent;

class AccessibilityKeys final : public QObject {
    Q_OBJECT
public:
    // windowActivated is told of a window's activation and deactivation,
    // which the relay also watches for tools.
    AccessibilityKeys(QDBusConnection bus, std::function<void(QObject*, bool)> windowActivated,
                      QObject* parent);
    ~AccessibilityKeys() override;
    AccessibilityKeys(const AccessibilityKeys&) = delete;
    AccessibilityKeys& operator=(const AccessibilityKeys&) = delete;

    // Asks the registry whether any tool listens: keys are told only then.
    void Refresh();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private slots:
    void answered(const QDBusMessage& reply);
    void failed(const QDBusError& error, const QDBusMessage& call);

private:
    void listen(bool anyone);
    bool tell(QObject* target, const QKeyEvent& key);
    void releaseAll();
    void release(std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>> held);

    QDBusConnection bus_;
    std::function<void(QObject*, bool)> windowActivated_;
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held_;
    bool listening_ = false;
};
