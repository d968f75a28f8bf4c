// SPDX-License-Identifier: MIT
// The application object: what it sets up from the system's answers, how it
// owns and creates forms, when the run ends, and the shutdown.

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/MainIcon.h"
#include "calc/Exception.h"
#include "tests/support/TestSupport.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/shell/TApplication.h"

namespace {

int argc = 1;
char programName[] = "tapplication_test";
char* argv[] = {programName, nullptr};

SystemServices servicesFor(const std::string& executablePath, int showState = 10) {
    return {[executablePath] { return executablePath; }, [showState] { return showState; },
            MainIcon()};
}

// A form that notes what it saw of its reference and of the application.
class ProbeForm : public QWidget {
public:
    static inline ProbeForm* Reference = nullptr;
    static inline bool ReferenceSetInConstructor = false;
    static inline bool ApplicationAliveInDestructor = false;

    ProbeForm() {
        ReferenceSetInConstructor = Reference == this;
        setWindowTitle("Form1");
    }
    ~ProbeForm() override { ApplicationAliveInDestructor = Application && Application->Handle(); }
};

class BrokenForm : public QWidget {
public:
    BrokenForm() { throw Exception("cannot build"); }
};

// Ends a run that the test failed to end, so that a fault shows as a failure.
void watchdog() {
    QTimer::singleShot(20000, [] {
        ADD_FAILURE() << "the run did not end";
        QCoreApplication::exit();
    });
}

class FailingForm;

class TApplicationTest : public testing::Test {
protected:
    void start(const std::string& executablePath, int showState = 10) {
        app_ = std::make_unique<TApplication>(argc, argv, servicesFor(executablePath, showState));
    }
    void TearDown() override {
        app_.reset();
        ProbeForm::Reference = nullptr;
    }

    // References handed to CreateForm: the application resets them when it
    // shuts down, after the test body, so they live in the fixture, declared
    // before the application and so outliving it.
    QWidget* secondForm_ = nullptr;
    FailingForm* failingForm_ = nullptr;
    std::unique_ptr<TApplication> app_;
};

TEST_F(TApplicationTest, TitleNamesTaskBarEntryWhileCaptionStays) {
    start("/work/main/build/app/DIJAGONALE");
    app_->CreateForm(ProbeForm::Reference);

    EXPECT_EQ(Application, app_.get());
    EXPECT_EQ(app_->Title(), "Dijagonale");
    EXPECT_EQ(app_->Handle()->windowTitle(), "Dijagonale");
    EXPECT_TRUE(app_->Handle()->isWindow());
    EXPECT_TRUE(app_->Handle()->isHidden());
    EXPECT_EQ(QCoreApplication::applicationName(), "Dijagonale");
    EXPECT_EQ(app_->MainForm(), ProbeForm::Reference);
    EXPECT_EQ(ProbeForm::Reference->windowIconText(), "Dijagonale");
    EXPECT_EQ(ProbeForm::Reference->windowTitle(), "Form1");
    EXPECT_TRUE(ProbeForm::Reference->isWindow()); // not a child of the application window
    EXPECT_TRUE(ProbeForm::Reference->isHidden());
}

TEST_F(TApplicationTest, ClassicStyleAndProgramIcon) {
    start("/usr/bin/Dijagonale");
    EXPECT_EQ(QApplication::style()->name(), "windows");
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            colours.insert(icon.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16);
}

// Later readers get what the application window holds at that moment, cut to
// 255 characters.
TEST_F(TApplicationTest, TitleReadBackFromApplicationWindow) {
    start("/usr/bin/Dijagonale");
    app_->Handle()->setWindowTitle(QString(300, u'T'));
    EXPECT_EQ(app_->Title(), QString(255, u'T'));
}

TEST_F(TApplicationTest, ReferenceSetBeforeConstructorRuns) {
    start("/usr/bin/Dijagonale");
    ProbeForm::ReferenceSetInConstructor = false;
    app_->CreateForm(ProbeForm::Reference);
    EXPECT_TRUE(ProbeForm::ReferenceSetInConstructor);
}

TEST_F(TApplicationTest, FailedConstructionResetsReferenceAndLeavesNoMainForm) {
    start("/usr/bin/Dijagonale");
    BrokenForm* broken = nullptr;
    EXPECT_THROW(app_->CreateForm(broken), Exception);
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(app_->MainForm(), nullptr);

    app_->CreateForm(ProbeForm::Reference);
    EXPECT_EQ(app_->MainForm(), ProbeForm::Reference);
}

TEST_F(TApplicationTest, ShutdownDestroysFormsBeforeTheApplication) {
    start("/usr/bin/Dijagonale");
    app_->CreateForm(ProbeForm::Reference);
    const QPointer<QWidget> form = ProbeForm::Reference;
    ProbeForm::ApplicationAliveInDestructor = false;

    app_.reset();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(ProbeForm::Reference, nullptr);
    EXPECT_TRUE(ProbeForm::ApplicationAliveInDestructor);
    EXPECT_EQ(Application, nullptr);
}

// Only the main form ends the run: another form closing leaves it going.
TEST_F(TApplicationTest, RunEndsWhenMainFormCloses) {
    start("/usr/bin/Dijagonale");
    app_->CreateForm(ProbeForm::Reference);
    QWidget*& second = secondForm_;
    app_->CreateForm(second);
    bool runWentOn = false;
    bool mainShown = false;
    watchdog();
    QTimer::singleShot(0, [&] {
        mainShown = ProbeForm::Reference->isVisible();
        second->show();
        second->close();
        QTimer::singleShot(20, [&] {
            runWentOn = true;
            ProbeForm::Reference->close();
        });
    });
    app_->Run();
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(runWentOn);
    EXPECT_EQ(app_->MainForm(), ProbeForm::Reference); // kept until shutdown
}

// Started minimised, the form waits as its task-bar entry; restored, it is
// normal, and the run still ends when it closes.
TEST_F(TApplicationTest, RunUsesLaunchShowState) {
    start("/usr/bin/Dijagonale", 7);
    app_->CreateForm(ProbeForm::Reference);
    Qt::WindowStates started, restored;
    watchdog();
    QTimer::singleShot(0, [&] {
        QWidget& form = *ProbeForm::Reference;
        started = form.windowState();
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        restored = form.windowState();
        form.close();
    });
    app_->Run();
    EXPECT_EQ(started, Qt::WindowMinimized);
    EXPECT_EQ(restored, Qt::WindowNoState);
}

// A form that fails (out of memory) once in a paint and once on a key press.
class FailingForm : public QWidget {
public:
    FailingForm() { setWindowTitle("Form1"); }
    bool failPaint = false;
    bool failKey = false;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (std::exchange(failPaint, false)) {
            throw std::bad_alloc();
        }
    }
    void keyPressEvent(QKeyEvent*) override {
        if (std::exchange(failKey, false)) {
            throw Exception("key failed");
        }
    }
};

// Failures outside any handler's own guard reach the error box all the same,
// one box each, and the run goes on: the form paints again and closes normally.
TEST_F(TApplicationTest, FailuresInPaintingAndKeysAreShownAndTheRunGoesOn) {
    start("/usr/bin/Dijagonale");
    FailingForm*& form = failingForm_;
    app_->CreateForm(form);
    std::vector<std::string> boxes;
    const auto recordBox = [&boxes](QMessageBox& box) { boxes.push_back(ToStdString(box.text())); };
    watchdog();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        CloseNextModalBox(recordBox);
        form->failPaint = true;
        form->repaint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }));
        CloseNextModalBox(recordBox);
        form->failKey = true;
        QTest::keyClick(form, Qt::Key_A);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }));
        const int paintsBefore = form->paints;
        form->repaint();
        EXPECT_GT(form->paints, paintsBefore);
        form->close();
    });
    app_->Run();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Out of memory.", "key failed."}));
}

TEST_F(TApplicationTest, RunWithoutMainFormReturnsAtOnce) {
    start("/usr/bin/Dijagonale");
    app_->Run();
    SUCCEED();
}

} // namespace
