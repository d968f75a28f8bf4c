// SPDX-License-Identifier: MIT
#include "toolkit/shell/TApplication.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>

#include "calc/Exception.h"
#include "toolkit/access/AccessibleFactory.h"
#include "toolkit/base/ClassicStyle.h"
#include "toolkit/base/ErrorMessage.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/base/TextCrossing.h"
#include "toolkit/desktop/FrameExtents.h"
#include "toolkit/desktop/SessionManagerLink.h"
#include "toolkit/desktop/X11Names.h"
#include "toolkit/form/FormFont.h"
#include "toolkit/shell/ApplicationTitle.h"
#include "toolkit/shell/ErrorDisplay.h"
#include "toolkit/shell/LaunchShowState.h"
#include "toolkit/shell/ProgramIcon.h"
#include "toolkit/shell/QuietFontWarnings.h"
#include "toolkit/shell/WindowSystem.h"

TApplication* Application = nullptr;

namespace {

// Ends the run once the main form has really closed: the close event comes
// before the form answers it, so the answer is read when control comes back.
// Also names the form's native window for the task bar as soon as it exists.
class MainFormCloseWatcher final : public QObject {
public:
    MainFormCloseWatcher(std::function<void()> closed, std::function<QString()> title)
        : closed_(std::move(closed)), title_(std::move(title)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            if (auto* form = qobject_cast<QWidget*>(watched); form && form->internalWinId()) {
                X11Names::Name(*form, std::nullopt, title_().toUtf8());
            }
        }
        if (event->type() == QEvent::Close) {
            const QPointer<QWidget> form = qobject_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, form] {
                    if (form && form->isHidden()) {
                        closed_();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> closed_;
    std::function<QString()> title_;
};

std::unique_ptr<QApplication> startQt(int argc, char** argv, const QString& title,
                                      const char* const* icon) {
    // The controls have the classic look from the start.
    if (QStyle* style = ClassicStyle()) {
        QApplication::setStyle(style);
    }
    std::unique_ptr<QApplication> qt =
        WindowSystem::Start(argc > 0 ? argv[0] : nullptr, title.toUtf8());
    // Only the main form ends the run; an error box closing never does.
    QApplication::setQuitOnLastWindowClosed(false);
    if (icon != nullptr) {
        QApplication::setWindowIcon(ProgramIcon::Icon(icon));
    }
    // The forms' own face and size for everything else too (error boxes): a
    // message box of the classic look uses a small sans face like the forms,
    // and with one face in use only one font file is loaded at start-up.
    QApplication::setFont(FormFont{}.ToQFont());
    return qt;
}

// The last resort: no window owns the box, and without Qt there is only stderr.
void showApplicationError(const std::exception_ptr& failure) {
    AsException(failure, [](const Exception& error) {
        const std::string text = ErrorDisplay::BoxText(error.Message());
        if (qApp) {
            ErrorDisplay::Show(QStringLiteral("Application Error"), ToQString(text), nullptr);
        } else {
            std::fprintf(stderr, "Application Error: %s\n", text.c_str());
        }
    });
}

} // namespace

TApplication::TApplication(int& argc, char** argv, SystemServices services)
    : services_(std::move(services)),
      title_(ApplicationTitle::FromExecutablePath(services_.ExecutablePath())),
      qt_(startQt(argc, argv, title_, services_.MainIcon)),
      window_(std::make_unique<QWidget>(nullptr, Qt::Window)),
      closeWatcher_(std::make_unique<MainFormCloseWatcher>([this] { endRun(); },
                                                           [this] { return Title(); })) {
    const QString& title = title_;
    window_->setWindowTitle(title);
    // On X11 the window class names the task-bar entry; Qt takes it from the
    // application name. The display name stays unset: it would change captions.
    QCoreApplication::setApplicationName(title);
    // Qt names a window by the executable where that name is empty: ours are
    // named exactly by the title.
    X11Names::SetProgramClass(title.toUtf8());
    TForm::SetFrameExtentsProbe(&FrameExtents::Probe);
    // A session restore starts this file; the title is no command.
    SessionManagerLink::RestartWith(QString::fromStdString(services_.ExecutablePath()));
    // Before any form is made: our widgets have their own interfaces from the start.
    AccessibleFactory::Install();
    EventGuard::SetHandler([this](const Exception& error) { HandleException(error); });
    QuietFontWarnings::Install();
    Application = this;
}

TApplication::~TApplication() {
    EventGuard::SetHandler(nullptr);
    TForm::SetFrameExtentsProbe(nullptr);
    QuietFontWarnings::Remove();
    for (auto owned = forms_.rbegin(); owned != forms_.rend(); ++owned) {
        delete owned->form.data();
        owned->forgetReference();
    }
    forms_.clear();
    window_.reset();
    closeWatcher_.reset();
    Application = nullptr;
    qt_.reset();
}

void TApplication::adopt(QWidget* form, std::function<void()> forgetReference) {
    forms_.push_back(OwnedForm{form, std::move(forgetReference)});
    if (!mainForm_) {
        becomeMainForm(*form);
    }
}

// The main form is the task-bar entry, so it carries the title as its icon
// text; its own caption stays in the title bar. Its native window is left to
// the first show: created earlier, X11 would map it normal although it is
// to start minimised.
void TApplication::becomeMainForm(QWidget& form) {
    mainForm_ = &form;
    form.setWindowIconText(Title());
    form.installEventFilter(closeWatcher_.get());
}

void TApplication::Run() {
    if (!mainForm_ || terminated_) {
        return;
    }
    LaunchShowState::Apply(*mainForm_, services_.LaunchShowState());
    QApplication::exec();
}

void TApplication::endRun() {
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::HandleException(const Exception& error) {
    // A drag or selection in progress ends before the box takes the input.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    // The box is modal for the whole program and placed over the window the
    // user works in; the hidden application window has no place on screen.
    QWidget* owner = QApplication::activeWindow();
    // Converted before the box opens: no second UTF-8 copy of a long message
    // stays alive while the box is up.
    QString text = ToQString(ErrorDisplay::BoxText(error.Message()));
    ErrorDisplay::Show(Title(), std::move(text), owner ? owner : mainForm_.data());
}

QString TApplication::Title() const {
    constexpr qsizetype MaxTitleChars = 255;
    return window_->windowTitle().left(MaxTitleChars);
}

int RunProgram(int& argc, char** argv, const std::function<void()>& mainBlock,
               SystemServices services) {
    int exitCode = 0;
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv, std::move(services));
        mainBlock();
    } catch (...) {
        showApplicationError(std::current_exception());
        exitCode = 1;
    }
    application.reset();
    return exitCode;
}
