// SPDX-License-Identifier: MIT
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "calc/Exception.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/base/TextCrossing.h"

void SendWheel(QWidget* under, QPoint at, QPoint angle, Qt::KeyboardModifiers mods) {
    QWheelEvent event(QPointF(at), under->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
}

void CloseNextModalBox(std::function<void(QMessageBox&)> whileOpen) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, whileOpen = std::move(whileOpen)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (whileOpen) {
            whileOpen(*box);
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->close();
        }
    });
    poll->start();
}

ErrorRecorder::ErrorRecorder() {
    EventGuard::SetHandler(
        [this](const Exception& error) { messages_.push_back(error.Message()); });
}

ErrorRecorder::~ErrorRecorder() {
    EventGuard::SetHandler(nullptr);
}

ModalErrorBoxes::ModalErrorBoxes() {
    EventGuard::SetHandler([this](const Exception& error) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Dijagonale"),
                        ToQString(error.Message()), QMessageBox::Ok);
        QWidget* active = QApplication::activeWindow();
        CloseNextModalBox([this](QMessageBox& shown) {
            boxes_.push_back({ToStdString(shown.text()), ToStdString(shown.windowTitle())});
        });
        box.exec();
        // As the application's display does: the window active before is active again.
        if (active != nullptr) {
            active->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(active));
        }
    });
}

ModalErrorBoxes::~ModalErrorBoxes() {
    EventGuard::SetHandler(nullptr);
}
