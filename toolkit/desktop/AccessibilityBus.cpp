// SPDX-License-Identifier: MIT
#include "toolkit/desktop/AccessibilityBus.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QPointer>
#include <QString>

#include "toolkit/desktop/AccessibilityKeys.h"

namespace {

// The names Qt's accessibility bridge uses on the buses.
const QString kLauncher = QStringLiteral("org.a11y.Bus");
const QString kConnectionName = QStringLiteral("a11y");
const QString kControllerPath = QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kCachePath = QStringLiteral("/org/a11y/atspi/cache");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");

// The Qt versions whose bridge objects this file knows, by major and minor
// version: their class names, their slots and what they register where.
constexpr const char* kKnownQt[] = {"6.4", "6.8", "6.11"};

// Qt's relay of keys to the registry: a child of the bridge's adaptor that
// filters the application's events, bound to the bus it was made on.
QObject* keyRelayOf(QObject* adaptor) {
    for (QObject* child : adaptor->children()) {
        if (qstrcmp(child->metaObject()->className(), "QSpiApplicationAdaptor") == 0) {
            return child;
        }
    }
    return nullptr;
}

// Qt's link to the accessibility bus: the object that asks the launcher for
// the bus and holds the connection every part of the bridge sends through.
bool isLink(const QObject* object) {
    const char* name = object->metaObject()->className();
    return qstrcmp(name, "DBusConnection") == 0 || qstrcmp(name, "QAtSpiDBusConnection") == 0;
}

// Qt's objects on the bus it joined at start-up, found by what it registered
// there.
struct BridgeObjects {
    QPointer<QObject> bridge;
    QPointer<QObject> adaptor;
    QPointer<QObject> cache;

    static BridgeObjects On(const QDBusConnection& bus) {
        BridgeObjects found;
        found.bridge = bus.objectRegisteredAt(kControllerPath);
        found.adaptor = bus.objectRegisteredAt(kAccessiblePath);
        found.cache = bus.objectRegisteredAt(kCachePath);
        return found;
    }
    bool Complete() const {
        return bridge && adaptor && cache &&
               qobject_cast<QDBusVirtualObject*>(adaptor.data()) != nullptr;
    }
};

class Follower final : public QObject {
    Q_OBJECT
public:
    explicit Follower(QDBusConnection session)
        : QObject(QCoreApplication::instance()), session_(std::move(session)),
          watcher_(kLauncher, session_, QDBusServiceWatcher::WatchForOwnerChange, this) {
        connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& owner) {
                    if (!owner.isEmpty()) {
                        launcherStarted();
                    }
                });
        // The link is no child of anything; it shows itself when a reply or a
        // watcher's signal reaches it or its children, which happens at
        // start-up and again when a launcher registers.
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent*) override {
        QObject* parent = watched->parent();
        QObject* link = isLink(watched) ? watched : parent && isLink(parent) ? parent : nullptr;
        if (link != nullptr) {
            link_ = link;
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }

private:
    // Qt finds the first launcher itself; a later one is a restart.
    void launcherStarted() {
        const BridgeObjects objects = BridgeObjects::On(QDBusConnection(kConnectionName));
        if (!objects.Complete()) {
            objects_ = BridgeObjects{};
            return; // Qt has not joined a bus yet, or is not what we know
        }
        if (!AccessibilityBus::KnowsQt(qVersion())) {
            std::fprintf(stderr,
                         "%s: the accessibility bus restarted; not followed on Qt %s, whose "
                         "accessibility bridge this program does not know\n",
                         qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                         qVersion());
            return;
        }
        objects_ = objects;
        const QDBusMessage ask = QDBusMessage::createMethodCall(
            kLauncher, QStringLiteral("/org/a11y/bus"), kLauncher, QStringLiteral("GetAddress"));
        auto* reply = new QDBusPendingCallWatcher(session_.asyncCall(ask), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QString> address = *call;
                    if (!address.isError() && !address.value().isEmpty()) {
                        moveTo(address.value());
                    }
                });
    }

    void moveTo(const QString& address) {
        // A bus Qt is still on is the one the launcher serves (Qt may have
        // found it through the X root window before the launcher's name came).
        if (!objects_.Complete() || !link_ || QDBusConnection(kConnectionName).isConnected()) {
            return;
        }
        // The old connection's name is free again, so Qt's link makes a new one.
        QDBusConnection::disconnectFromBus(kConnectionName);
        QMetaObject::invokeMethod(link_, "connectA11yBus", Qt::DirectConnection,
                                  Q_ARG(QString, address));
        QDBusConnection bus(kConnectionName);
        if (!bus.isConnected()) {
            return;
        }
        bus.registerObject(kControllerPath, objects_.bridge, QDBusConnection::ExportAdaptors);
        bus.registerVirtualObject(kAccessiblePath,
                                  qobject_cast<QDBusVirtualObject*>(objects_.adaptor.data()),
                                  QDBusConnection::SubPath);
        bus.registerObject(kCachePath, objects_.cache, QDBusConnection::ExportAdaptors);
        // The bridge sends the events that some listener wants: it learns
        // the new registry's listeners now and whenever they change.
        for (const char* change : {"EventListenerRegistered", "EventListenerDeregistered"}) {
            bus.connect(kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry,
                        QString::fromLatin1(change), this,
                        SLOT(listenersChanged(QString, QString)));
        }
        // Qt's key relay stays on the old bus, where every key would fail:
        // ours tells the new registry instead.
        delete keys_;
        QPointer<QObject> relay = keyRelayOf(objects_.adaptor);
        keys_ = new AccessibilityKeys(
            bus,
            [relay](QObject* window, bool active) {
                if (relay) {
                    QMetaObject::invokeMethod(relay, "windowActivated", Qt::DirectConnection,
                                              Q_ARG(QObject*, window), Q_ARG(bool, active));
                }
            },
            this);
        keyRelay_ = relay;
        listenersChanged(QString(), QString());
        announce(bus);
    }

private slots:
    // Qt's adaptor asks the registry which events to send, and turns its key
    // relay back on when anyone listens: that relay is turned off again.
    void listenersChanged(const QString& bus, const QString& path) {
        if (objects_.adaptor) {
            QMetaObject::invokeMethod(objects_.adaptor, "eventListenerRegistered",
                                      Qt::DirectConnection, Q_ARG(QString, bus),
                                      Q_ARG(QString, path));
        }
        if (keyRelay_) {
            QCoreApplication::instance()->removeEventFilter(keyRelay_);
        }
        if (keys_) {
            keys_->Refresh();
        }
    }

private:
    // The registry lists the program once it is embedded, as Qt does at start-up.
    static void announce(const QDBusConnection& bus) {
        QDBusMessage embed = QDBusMessage::createMethodCall(
            kRegistry, kRootPath, QStringLiteral("org.a11y.atspi.Socket"), QStringLiteral("Embed"));
        QDBusArgument root;
        root.beginStructure();
        root << bus.baseService() << QDBusObjectPath(kRootPath);
        root.endStructure();
        embed << QVariant::fromValue(root);
        bus.asyncCall(embed);
    }

    QDBusConnection session_;
    QDBusServiceWatcher watcher_;
    BridgeObjects objects_;
    QPointer<QObject> link_;
    QPointer<QObject> keyRelay_;
    QPointer<AccessibilityKeys> keys_;
};

} // namespace

namespace AccessibilityBus {

bool KnowsQt(const char* version) {
    const QString running = QString::fromLatin1(version);
    for (const char* known : kKnownQt) {
        const QString release = QString::fromLatin1(known);
        if (running == release || running.startsWith(release + QLatin1Char('.'))) {
            return true;
        }
    }
    return false;
}

void FollowRestarts() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // On the window's thread: the start-up check has already dropped a bus
    // that does not answer, and Qt's own bridge joins this bus here as well.
    // A worker joining it could still be inside Qt's bus code as the program
    // ends, which crashes the exit.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        new Follower(std::move(session));
    }
}

} // namespace AccessibilityBus

#include "AccessibilityBus.moc"
