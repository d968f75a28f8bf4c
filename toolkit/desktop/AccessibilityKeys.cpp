// SPDX-License-Identifier: MIT
#include "toolkit/desktop/AccessibilityKeys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeyEvent>
#include <QVariant>

#include "toolkit/desktop/KeysymName.h"

namespace {

const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");

// AT-SPI's modifier bits.
enum : int {
    kShift = 1 << 0,
    kShiftLock = 1 << 1,
    kControl = 1 << 2,
    kAlt = 1 << 3,
    kMeta = 1 << 4
};

// Builds the modifier field the registry expects from Qt's flags, leaving out the key's own
// modifier, so a lone Shift press reports no Shift bit; Ctrl+Shift+a gives kShift|kControl = 1|4 =
// 5.
int modifiersOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    int bits = 0;
    bits |= held.testFlag(Qt::ShiftModifier) && key.key() != Qt::Key_Shift ? kShift : 0;
    bits |= held.testFlag(Qt::ControlModifier) && key.key() != Qt::Key_Control ? kControl : 0;
    bits |= held.testFlag(Qt::AltModifier) && key.key() != Qt::Key_Alt ? kAlt : 0;
    bits |= held.testFlag(Qt::MetaModifier) && key.key() != Qt::Key_Meta ? kMeta : 0;
    // X's Lock bit in the native modifier state, which Qt's flags do not carry, reported as
    // kShiftLock.
    constexpr quint32 kXLockMask = 1 << 1;
    bits |= (key.nativeModifiers() & kXLockMask) != 0 ? kShiftLock : 0;
    return bits;
}

// What a reader speaks for the key: its X key name ("Tab", "KP_Left", "a"),
// or the text it types where it has no name.
QString nameOf(const QKeyEvent& key) {
    // On X the native virtual key is the keysym; a keysym with no X name falls back to the typed
    // text, which may itself be empty.
    const QString name = KeysymName(key.nativeVirtualKey());
    return name.isEmpty() ? key.text() : name;
}

// The filtered event cannot be kept past its dispatch, so every field, native ones included, is
// copied for a later repost.
std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
    return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                       key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                       key.isAutoRepeat(), key.count());
}

} // namespace

AccessibilityKeys::AccessibilityKeys(QDBusConnection bus,
                                     std::function<void(QObject*, bool)> windowActivated,
                                     QObject* parent)
    : QObject(parent), bus_(std::move(bus)), windowActivated_(std::move(windowActivated)) {}

AccessibilityKeys::~AccessibilityKeys() {
    // Stops filtering first, then posts every key still waiting, so none is lost when the relay
    // goes away.
    listen(false);
    releaseAll();
}

void AccessibilityKeys::Refresh() {
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(kRegistry, QStringLiteral("/org/a11y/atspi/registry"),
                                       kRegistry, QStringLiteral("GetRegisteredEvents"));
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        bool anyone = false;
        // An error reply or a reply without arguments leaves anyone false, which turns key telling
        // off.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const auto listeners = reply.arguments().at(0).value<QDBusArgument>();
            listeners.beginArray();
            anyone = !listeners.atEnd();
            listeners.endArray();
        }
        listen(anyone);
    });
}

// Installs or removes the filter only on a change, so repeated refreshes never install it twice.
void AccessibilityKeys::listen(bool anyone) {
    if (anyone != listening_ && QCoreApplication::instance() != nullptr) {
        if (anyone) {
            QCoreApplication::instance()->installEventFilter(this);
        } else {
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }
    listening_ = anyone;
}

bool AccessibilityKeys::eventFilter(QObject* target, QEvent* event) {
    // Keys reposted by release() are not spontaneous, so they pass untouched instead of being told
    // and held again without end.
    if (!event->spontaneous()) {
        return false; // ours, handed on after the registry answered, among them
    }
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (windowActivated_) {
            // Activation is passed to the callback but never consumed, so the window still gets
            // it.
            windowActivated_(target, event->type() == QEvent::WindowActivate);
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Returning true swallows the key until the registry answers.
        return tell(target, *static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool AccessibilityKeys::tell(QObject* target, const QKeyEvent& key) {
    QDBusArgument device;
    device.beginStructure();
    // The first field is 0 for a press and 1 for a release; the last says whether the text begins
    // with a printable character.
    device << uint(key.type() == QEvent::KeyPress ? 0 : 1)
           << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode())
           << modifiersOf(key) << static_cast<int>(key.timestamp()) << nameOf(key)
           << (!key.text().isEmpty() && key.text().at(0).isPrint());
    device.endStructure();
    QDBusMessage notify = QDBusMessage::createMethodCall(
        kRegistry, QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"),
        QStringLiteral("NotifyListenersSync"));
    notify << QVariant::fromValue(device);
    // A reader answers at once; one that does not must not hold the typing up.
    constexpr int kTimeoutMs = 100;
    // If the call cannot be sent, the key is not held and goes on to the window at once.
    if (!bus_.callWithCallback(notify, this, SLOT(answered(QDBusMessage)),
                               SLOT(failed(QDBusError, QDBusMessage)), kTimeoutMs)) {
        return false;
    }
    // Keys wait in the order they were told; answered() pairs each reply with the oldest waiting
    // key.
    held_.emplace_back(QPointer<QObject>(target), copyOf(key));
    return true;
}

void AccessibilityKeys::answered(const QDBusMessage& reply) {
    if (held_.empty()) {
        return;
    }
    auto held = std::move(held_.front());
    held_.pop_front();
    // A true first argument means a reader took the key: the copy is dropped here and never typed.
    const bool taken = !reply.arguments().isEmpty() && reply.arguments().at(0).toBool();
    if (!taken) {
        release(std::move(held));
    }
}

// Without an answer every key held is handed on, in order: typing is never lost.
void AccessibilityKeys::failed(const QDBusError&, const QDBusMessage&) {
    releaseAll();
}

void AccessibilityKeys::releaseAll() {
    while (!held_.empty()) {
        auto held = std::move(held_.front());
        held_.pop_front();
        release(std::move(held));
    }
}

void AccessibilityKeys::release(std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>> held) {
    // A target destroyed meanwhile leaves the pointer null, and the copy is freed with the pair;
    // otherwise postEvent takes it.
    if (held.first) {
        QCoreApplication::postEvent(held.first.data(), held.second.release());
    }
}
