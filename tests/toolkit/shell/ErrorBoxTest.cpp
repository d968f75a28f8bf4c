// SPDX-License-Identifier: MIT
// Real error boxes raised through the event guard while a form of the
// application is active, found as the active modal widget and closed by a
// click on OK.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "calc/Exception.h"
#include "tests/support/TestSupport.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/shell/ErrorDisplay.h"
#include "toolkit/shell/TApplication.h"

using namespace std::string_literals;

namespace {

// ---- real boxes ----

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool okButton = false;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
    bool labelShown = false;
    QString viewText; // empty when the label shows the text
    bool fitsScreen = false;
    bool mouseGrabbed = true;
};

QLabel* textLabel(QMessageBox& box) {
    return ErrorDisplay::TextLabel(box);
}

QLabel* iconLabel(QMessageBox& box) {
    return ErrorDisplay::IconLabel(box);
}

// What shows the text on screen: the box's label, ours, or the scrolling view.
QWidget* shownText(QMessageBox& box) {
    if (QLabel* label = textLabel(box); label && label->isVisible()) {
        return label;
    }
    if (auto* own = box.findChild<QLabel*>(QStringLiteral("ErrorLabel"))) {
        return own;
    }
    return box.findChild<QPlainTextEdit*>(QStringLiteral("ErrorText"));
}

SeenBox record(QMessageBox& box) {
    SeenBox seen;
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons = box.buttons();
    seen.okButton = box.button(QMessageBox::Ok) != nullptr;
    seen.modality = box.windowModality();
    seen.format = box.textFormat();
    seen.parent = box.parentWidget();
    auto* label = textLabel(box);
    auto* own = box.findChild<QLabel*>(QStringLiteral("ErrorLabel"));
    seen.labelShown = (label && label->isVisible()) || (own && own->isVisible());
    if (auto* view = box.findChild<QPlainTextEdit*>()) {
        seen.viewText = view->toPlainText();
    }
    const QSize screen = box.screen()->availableGeometry().size();
    seen.fitsScreen = screen.boundedTo(box.frameSize()) == box.frameSize();
    seen.mouseGrabbed = QWidget::mouseGrabber() != nullptr;
    return seen;
}

// Waits for the next error box from within its own loop, records it, runs
// whileOpen and closes it with a click on OK.
void closeNextBox(std::vector<SeenBox>& seen, std::function<void()> whileOpen = {}) {
    CloseNextModalBox([&seen, whileOpen](QMessageBox& box) {
        seen.push_back(record(box));
        if (whileOpen) {
            whileOpen();
        }
    });
}

int argc = 1;
char programName[] = "error_display_test";
char* argv[] = {programName, nullptr};

// A form with one button, the main form of an application whose executable
// path is given; shown and active, as when the user works in it.
class BoxFixture : public testing::Test {
protected:
    void start(const std::string& executablePath) {
        SystemServices services{[executablePath] { return executablePath; }, [] { return 10; }};
        app_ = std::make_unique<TApplication>(argc, argv, services);
        app_->CreateForm(form_);
        form_->setWindowTitle("Form1");
        button_ = new QPushButton("Button1", form_);
        QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    // Activation goes through the window system, so it takes a moment.
    bool formActiveAgain() const {
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == form_; });
    }

    // The application resets form_ when it shuts down, so it goes first.
    void TearDown() override { app_.reset(); }

    std::unique_ptr<TApplication> app_;
    QWidget* form_ = nullptr; // owned by the application
    QPushButton* button_ = nullptr;
    int clicks_ = 0;
};

struct BoxCase {
    const char* name;
    std::string executablePath;
    std::string message;
    QString caption;
    QString text;
};

void PrintTo(const BoxCase& row, std::ostream* os) {
    *os << row.name;
}

const BoxCase kBoxCases[] = {
    {"ConversionError", "/usr/bin/Dijagonale", "'x1' is not a valid integer value", "Dijagonale",
     "'x1' is not a valid integer value."},
    {"MarkupShownLiterally", "/usr/bin/Dijagonale", "'<b>1</b>&amp;' is not", "Dijagonale",
     "'<b>1</b>&amp;' is not."},
    {"FormatCharactersShownLiterally", "/usr/bin/Dijagonale", "'%s%n%x'", "Dijagonale", "'%s%n%x'"},
    {"EmptyTitleGivesEmptyCaption", "/opt/.hidden", "no title", "", "no title."},
    {"EmptyMessageGivesEmptyText", "/usr/bin/Dijagonale", "", "Dijagonale", ""},
    // The box's own text is what tools read of it: the NUL as its stand-in.
    {"NulInsideShownWhole", "/usr/bin/Dijagonale", "'a\0b' is not"s, "Dijagonale",
     QString::fromUtf8("'a\xE2\x90\x80"
                       "b' is not.")},
};

class BoxTable : public BoxFixture, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTable, ShowsPlainCriticalOkBoxOverActiveForm) {
    start(GetParam().executablePath);
    std::vector<SeenBox> seen;
    closeNextBox(seen);
    EventGuard::Report(Exception(GetParam().message));

    ASSERT_EQ(seen.size(), 1u);
    const SeenBox& box = seen.front();
    EXPECT_EQ(box.caption, GetParam().caption);
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons.size(), 1);
    EXPECT_TRUE(box.okButton);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.parent, form_);
    EXPECT_TRUE(box.labelShown);
    EXPECT_TRUE(formActiveAgain());
}

INSTANTIATE_TEST_SUITE_P(Errors, BoxTable, testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two failures give two boxes one after the other. While a box is open the
// form takes no clicks and no mouse grab survives; afterwards the form is
// active again, and the message loop goes on until the form is closed.
TEST_F(BoxFixture, TwoFailuresTwoBoxesAndTheRunGoesOn) {
    start("/usr/bin/Dijagonale");
    std::vector<SeenBox> seen;
    bool activeBetween = false;
    bool activeAfter = false;
    bool loopWentOn = false;
    // Through the window system, where modality applies, not straight to the button.
    const auto clickForm = [this] {
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                          button_->mapTo(form_, button_->rect().center()));
    };
    QTimer::singleShot(0, [&] {
        form_->grabMouse();
        closeNextBox(seen, clickForm);
        EventGuard::Report(Exception("first"));
        activeBetween = formActiveAgain();
        closeNextBox(seen, clickForm);
        EventGuard::Report(Exception("second"));
        activeAfter = formActiveAgain();
        QTimer::singleShot(20, [&] {
            loopWentOn = true;
            form_->close();
        });
    });
    app_->Run();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "first.");
    EXPECT_EQ(seen[1].text, "second.");
    EXPECT_FALSE(seen[0].mouseGrabbed);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(activeBetween);
    EXPECT_TRUE(activeAfter);
    EXPECT_TRUE(loopWentOn);
}

struct LongCase {
    const char* name;
    std::string message;
    bool inView;
};

void PrintTo(const LongCase& row, std::ostream* os) {
    *os << row.name;
}

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line\n";
    }
    return text + "end";
}

std::string words(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += "word ";
    }
    text.resize(length);
    return text;
}

const LongCase kLongCases[] = {
    {"ShortInLabel", "'12x' is not a valid integer value", false},
    // With its full stop the text is exactly as long as the label takes.
    {"LimitInLabel", words(ErrorDisplay::LabelMaxChars - 1), false},
    {"WideWordInView", "'" + std::string(100, 'W') + "' is not a valid integer value", true},
    {"FewLinesInLabel", lines(ErrorDisplay::LabelMaxLines - 1), false},
    {"OneMegabyteInView", "'" + std::string(1 << 20, '7') + "x' is not a valid integer value",
     true},
    {"ManyLinesInView", lines(ErrorDisplay::LabelMaxLines), true},
};

class LongTable : public BoxFixture, public testing::WithParamInterface<LongCase> {};

// However long the text, the box keeps to the screen and holds all of it.
TEST_P(LongTable, WholeTextInABoxThatFitsTheScreen) {
    start("/usr/bin/Dijagonale");
    std::vector<SeenBox> seen;
    closeNextBox(seen);
    EventGuard::Report(Exception(GetParam().message));

    ASSERT_EQ(seen.size(), 1u);
    const QString whole = QString::fromStdString(ErrorDisplay::BoxText(GetParam().message));
    EXPECT_EQ(seen[0].text, whole);
    EXPECT_TRUE(seen[0].fitsScreen);
    EXPECT_EQ(seen[0].labelShown, !GetParam().inView);
    if (GetParam().inView) {
        // The view's blocks isolate the quoted text: no character of it is lost.
        const QString viewed =
            QString(seen[0].viewText).remove(u'\n').remove(u'\u2068').remove(u'\u2069');
        EXPECT_EQ(viewed, QString(whole).remove(u'\n'));
    } else {
        EXPECT_TRUE(seen[0].viewText.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTable, testing::ValuesIn(kLongCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the keyboard and the clipboard ----

// The key goes where the keyboard sends it: to the widget with the focus,
// once the box has become the active window.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (QWidget* box = QApplication::activeModalWidget()) {
        EXPECT_TRUE(
            QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); }));
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), mods);
}

struct ScrollCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    int (*expected)(const QScrollBar&, int start); // the bar's value after the key
};

void PrintTo(const ScrollCase& row, std::ostream* os) {
    *os << row.name;
}

const ScrollCase kScrollCases[] = {
    {"DownOneLine", Qt::Key_Down, Qt::NoModifier,
     [](const QScrollBar& bar, int start) { return start + bar.singleStep(); }},
    {"UpOneLine", Qt::Key_Up, Qt::NoModifier,
     [](const QScrollBar& bar, int start) { return start - bar.singleStep(); }},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier,
     [](const QScrollBar& bar, int start) { return start + bar.pageStep(); }},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier,
     [](const QScrollBar& bar, int start) { return start - bar.pageStep(); }},
    {"CtrlEndToTheEnd", Qt::Key_End, Qt::ControlModifier,
     [](const QScrollBar& bar, int) { return bar.maximum(); }},
    {"CtrlHomeToTheStart", Qt::Key_Home, Qt::ControlModifier,
     [](const QScrollBar& bar, int) { return bar.minimum(); }},
};

class ScrollTable : public BoxFixture, public testing::WithParamInterface<ScrollCase> {};

// A long message's view scrolls by the keys while the focus stays on OK, from
// the middle of the text.
TEST_P(ScrollTable, KeysScrollTheLongMessage) {
    start("/usr/bin/Dijagonale");
    int start = -1, after = -1, expected = -2;
    bool okFocused = false, open = false;
    std::string focusName;
    CloseNextModalBox([&](QMessageBox& box) {
        auto* view = box.findChild<QPlainTextEdit*>(QStringLiteral("ErrorText"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&box] { return box.isAncestorOf(QApplication::focusWidget()); }));
        QScrollBar& bar = *view->verticalScrollBar();
        bar.setValue((bar.minimum() + bar.maximum()) / 2);
        start = bar.value();
        okFocused = QApplication::focusWidget() == box.button(QMessageBox::Ok);
        focusName = QApplication::focusWidget()
                        ? QApplication::focusWidget()->metaObject()->className()
                        : "none";
        press(GetParam().key, GetParam().mods);
        after = bar.value();
        expected = GetParam().expected(bar, start);
        open = box.isVisible();
    });
    EventGuard::Report(Exception(lines(400)));
    EXPECT_GT(start, 0);
    EXPECT_TRUE(okFocused) << focusName;
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(open);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrollTable, testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    int key;
    std::string message;
};

void PrintTo(const CloseCase& row, std::ostream* os) {
    *os << row.name;
}

const CloseCase kCloseCases[] = {
    {"EnterClosesShort", Qt::Key_Return, "'x' is not a valid integer value"},
    {"SpaceClosesShort", Qt::Key_Space, "'x' is not a valid integer value"},
    {"EscapeClosesShort", Qt::Key_Escape, "'x' is not a valid integer value"},
    {"EnterClosesLong", Qt::Key_Return, lines(400)},
    {"SpaceClosesLong", Qt::Key_Space, lines(400)},
    {"EscapeClosesLong", Qt::Key_Escape, lines(400)},
};

class CloseTable : public BoxFixture, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTable, TheClosingKeysStillClose) {
    start("/usr/bin/Dijagonale");
    bool open = true;
    CloseNextModalBox([&](QMessageBox& box) {
        press(GetParam().key);
        open = box.isVisible();
    });
    EventGuard::Report(Exception(GetParam().message));
    EXPECT_FALSE(open);
    EXPECT_TRUE(formActiveAgain());
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseTable, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C copies the whole box, short message or long, as classic boxes do:
// caption, text and button between rules; the text exactly as the message.
TEST_F(BoxFixture, CtrlCCopiesTheWholeBox) {
    start("/usr/bin/Dijagonale");
    const std::string messages[] = {"'\xE2\x80\xAE"
                                    "12x' is not a valid integer value",
                                    "'" + std::string(1 << 20, '7') + "x'", lines(400),
                                    "'a\0b' is not"s};
    for (const std::string& message : messages) {
        QApplication::clipboard()->clear();
        CloseNextModalBox([](QMessageBox&) { press(Qt::Key_C, Qt::ControlModifier); });
        EventGuard::Report(Exception(message));
        const QString rule = QStringLiteral("---------------------------\n");
        const QString text = QString::fromStdString(ErrorDisplay::BoxText(message));
        EXPECT_EQ(QApplication::clipboard()->text(),
                  rule + "Dijagonale\n" + rule + text + "\n" + rule + "OK   \n" + rule)
            << message.substr(0, 40);
    }
}

// The shown text can be selected with the mouse, never takes the focus, and
// gives assistive tools the whole text with visible control symbols; the
// quoted text is isolated on screen while the box's text stays the message.
TEST_F(BoxFixture, ShownTextIsSelectableIsolatedAndSpokenWhole) {
    start("/usr/bin/Dijagonale");
    const std::string message = "'a\0\xE2\x80\xAE"
                                "b' is not a valid integer value"s;
    QString shown, spoken, text;
    Qt::TextInteractionFlags flags;
    Qt::FocusPolicy focus = Qt::StrongFocus;
    CloseNextModalBox([&](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>(QStringLiteral("ErrorLabel"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        spoken = label->accessibleName();
        flags = label->textInteractionFlags();
        focus = label->focusPolicy();
        text = box.text();
    });
    EventGuard::Report(Exception(message));
    EXPECT_EQ(text, spoken); // what tools read of the box itself
    EXPECT_EQ(shown, QString::fromUtf8("'\xE2\x81\xA8"
                                       "a\xE2\x90\x80\xE2\x80\xAE"
                                       "b\xE2\x81\xA9"
                                       "' is not a valid integer value."));
    EXPECT_EQ(spoken, QString::fromUtf8("'a\xE2\x90\x80\xE2\x80\xAE"
                                        "b' is not a valid integer value."));
    EXPECT_TRUE(flags & Qt::TextSelectableByMouse);
    EXPECT_EQ(focus, Qt::NoFocus);
}

// Every text the box hands assistive tools, its own and its children's: the
// name, description and value, and the whole text of a text interface.
QStringList toldToTools(QAccessibleInterface* node) {
    QStringList told;
    if (node == nullptr) {
        return told;
    }
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        told.append(node->text(kind));
    }
    if (QAccessibleTextInterface* text = node->textInterface()) {
        told.append(text->text(0, text->characterCount()));
    }
    for (int i = 0; i < node->childCount(); ++i) {
        told.append(toldToTools(node->child(i)));
    }
    return told;
}

// A NUL ends a D-Bus string, so a tool would hear the text only up to it:
// whatever the box tells tools shows it as its visible stand-in, in the
// label and in the scrolling view alike, and the box's text keeps it.
TEST_F(BoxFixture, ANulIsToldToToolsAsItsVisibleStandIn) {
    start("/usr/bin/Dijagonale");
    for (const std::string& tail : {std::string(" is not a valid integer value"),
                                    std::string(3000, 'x') + " is not a valid integer value"}) {
        const std::string message = "'1\0 2'"s + tail;
        QStringList told;
        CloseNextModalBox([&](QMessageBox& box) {
            told = toldToTools(QAccessible::queryAccessibleInterface(&box));
        });
        EventGuard::Report(Exception(message));
        EXPECT_TRUE(told.join(u'|').contains(QString::fromUtf8("1\xE2\x90\x80 2"))) << tail.size();
        for (const QString& piece : told) {
            EXPECT_FALSE(piece.contains(QChar(u'\0')))
                << tail.size() << ": " << piece.left(60).toStdString();
        }
    }
}

// At another resolution the box's text, OK's caption and the icon grow as the
// forms' font does (-11 x P / 96 pixels, the icon 32 x P / 96), whichever way
// the text is shown; the layout follows.
struct ResolutionCase {
    const char* name;
    int pixelsPerInch;
    std::string message;
    int fontPixels;
    int iconPixels;
};

void PrintTo(const ResolutionCase& row, std::ostream* os) {
    *os << row.name;
}

const ResolutionCase kResolutionCases[] = {
    {"Plain96", 96, "'x' is not a valid integer value", 11, 32},
    {"Plain120", 120, "'x' is not a valid integer value", 14, 40},
    {"Plain144", 144, "'x' is not a valid integer value", 17, 48},
    {"Plain192", 192, "'x' is not a valid integer value", 22, 64},
    {"OwnLabel192", 192, "'a\x01b' is not a valid integer value", 22, 64},
    {"View192", 192, "'" + std::string(5000, '7') + "x'", 22, 64},
};

class ResolutionTable : public BoxFixture, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(ResolutionTable, FontAndIconFollowTheScreen) {
    start("/usr/bin/Dijagonale");
    const ResolutionCase& row = GetParam();
    int textPixels = 0, buttonPixels = 0;
    QSize icon, button, buttonNeeds;
    int textHeight = 0, lineHeight = 0;
    QMessageBox::Icon kind = QMessageBox::NoIcon;
    CloseNextModalBox([&](QMessageBox& box) {
        QWidget* text = shownText(box);
        ASSERT_NE(text, nullptr);
        textPixels = text->font().pixelSize();
        textHeight = text->height();
        lineHeight = QFontMetrics(text->font()).height();
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        buttonPixels = ok->font().pixelSize();
        button = ok->size();
        buttonNeeds = QSize(QFontMetrics(ok->font()).horizontalAdvance(ok->text()),
                            QFontMetrics(ok->font()).height());
        QLabel* picture = iconLabel(box);
        ASSERT_NE(picture, nullptr);
        icon = picture->pixmap().size();
        kind = box.icon();
    });
    ErrorDisplay::Show(QStringLiteral("Dijagonale"),
                       QString::fromStdString(ErrorDisplay::BoxText(row.message)), form_,
                       row.pixelsPerInch);
    EXPECT_EQ(textPixels, row.fontPixels);
    EXPECT_EQ(buttonPixels, row.fontPixels);
    EXPECT_EQ(icon, QSize(row.iconPixels, row.iconPixels));
    EXPECT_EQ(kind, QMessageBox::Critical);
    EXPECT_GE(textHeight, lineHeight);
    EXPECT_GT(button.width(), buttonNeeds.width());
    EXPECT_GT(button.height(), buttonNeeds.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionTable, testing::ValuesIn(kResolutionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
