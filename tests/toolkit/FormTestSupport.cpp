#include "FormTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "EventGuard.h"
#include "Exception.h"

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: Qt must not be torn down by static destructors.
    static QApplication* application = [] {
        auto* created = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        return created;
    }();
    return *application;
}

UsesTestApplication::UsesTestApplication() {
    TestApplication();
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
                        QString::fromStdString(error.Message()), QMessageBox::Ok);
        QWidget* active = QApplication::activeWindow();
        QTimer::singleShot(0, [this] { CloseWhenShown(); });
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

void ModalErrorBoxes::CloseWhenShown() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        QTimer::singleShot(1, [this] { CloseWhenShown(); });
        return;
    }
    boxes_.push_back({box->text().toStdString(), box->windowTitle().toStdString()});
    box->done(QMessageBox::Ok);
}
