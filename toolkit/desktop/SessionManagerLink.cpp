// SPDX-License-Identifier: MIT
#include "toolkit/desktop/SessionManagerLink.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QString>
#include <QStringList>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SM.h>

namespace {

// libICE calls this when the session manager's socket fails, and its default
// calls exit(). Returning marks the connection dead; Qt still watches the
// socket, which now reads as closed again and again, so a descriptor that is
// never readable takes its number. Qt closes that one when it closes the link.
void dropBrokenLink(IceConn connection) {
    const int socket = IceConnectionNumber(connection);
    const int silent = eventfd(0, EFD_CLOEXEC);
    if (socket < 0 || silent < 0) {
        return;
    }
    dup3(silent, socket, O_CLOEXEC);
    close(silent);
}

void giveExecutable(QSessionManager& manager, const QString& executablePath) {
    // Qt puts its program name first, which is the title, not the file.
    QStringList command = manager.restartCommand();
    if (command.isEmpty()) {
        command.append(executablePath);
    } else {
        command.first() = executablePath;
    }
    manager.setRestartCommand(command);
    manager.setManagerProperty(QStringLiteral(SmProgram), executablePath);
}

} // namespace

namespace SessionManagerLink {

void SurviveLoss() {
    IceSetIOErrorHandler(dropBrokenLink);
}

void RestartWith(const QString& executablePath) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || executablePath.isEmpty()) {
        return;
    }
    // Qt sets its own restart command just before it emits these, and hands
    // the manager the command only after them.
    const auto give = [executablePath](QSessionManager& manager) {
        giveExecutable(manager, executablePath);
    };
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, give, Qt::DirectConnection);
    QObject::connect(app, &QGuiApplication::saveStateRequest, app, give, Qt::DirectConnection);
}

} // namespace SessionManagerLink
