// SPDX-License-Identifier: MIT
// A change of the line edit that runs out of memory leaves it exactly as it
// was: text, display, undo record and what assistive tools see. Every large
// allocation of the change is made to fail in turn, until the change succeeds.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <vector>

#include "toolkit/base/LineTextEdit.h"

// The failing allocations: this program's own malloc and realloc, in front of
// the C library's, fail the n-th request of at least kLarge bytes while armed.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {
constexpr std::size_t kLarge = 64 << 10;
std::atomic<long> failIn{-1}; // large requests to let through before one fails; -1: none

bool Fails(std::size_t size) {
    if (size < kLarge || failIn.load() < 0) {
        return false;
    }
    return failIn.fetch_sub(1) == 0;
}
} // namespace

extern "C" void* malloc(std::size_t size) {
    if (Fails(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    if (Fails(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, size);
}

namespace {

struct State {
    QString text, window, undoText;
    bool canUndo = false;
    qsizetype anchor = 0, caret = 0;
    bool accessible = false;
    int accessibleCount = -1;
    bool operator==(const State&) const = default;
};

State Of(LineTextEdit& edit) {
    State s{edit.Line().Text(),     static_cast<QLineEdit&>(edit).text(),
            edit.Line().UndoText(), edit.CanUndo(),
            edit.Line().Anchor(),   edit.Line().Caret()};
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
    s.accessible = iface != nullptr && iface->isValid();
    if (s.accessible && iface->textInterface() != nullptr) {
        s.accessibleCount = iface->textInterface()->characterCount();
    }
    return s;
}

std::vector<QAccessible::Event> told;

struct Case {
    const char* name;
    std::function<void(LineTextEdit&, const QString& big)> setUp;
    std::function<void(LineTextEdit&, const QString& big)> change;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LineEditOutOfMemory : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { told.push_back(event->type()); });
        QAccessible::setActive(true);
    }
};

TEST_P(LineEditOutOfMemory, AFailedChangeLeavesEverythingAsItWas) {
    const QString big(4 << 20, QLatin1Char('7'));
    LineTextEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "12345"); // typed: an undo record of its own
    GetParam().setUp(edit, big);
    int failures = 0;
    for (long k = 0;; ++k) {
        const State before = Of(edit);
        told.clear();
        bool failed = false;
        failIn = k;
        try {
            GetParam().change(edit, big);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        failIn = -1;
        if (!failed) {
            break;
        }
        ++failures;
        EXPECT_EQ(Of(edit), before) << "when large allocation " << k << " failed";
        EXPECT_TRUE(told.empty()) << "assistive tools were told of a change that did not happen";
        ASSERT_LT(k, 20);
    }
    EXPECT_GT(failures, 0) << "no large allocation to fail: the case tests nothing";
}

const Case kCases[] = {
    {"PasteIntoTheMiddle", [](LineTextEdit& e, const QString&) { e.Select(2, 3); },
     [](LineTextEdit& e, const QString& big) { e.ReplaceSelection(big); }},
    {"PasteAfterABigText",
     [](LineTextEdit& e, const QString& big) {
         e.SelectAll();
         e.ReplaceSelection(big);
         e.Select(e.Line().Length(), e.Line().Length());
     },
     [](LineTextEdit& e, const QString&) { e.ReplaceSelection("12345"); }},
    {"ACharacterIntoABigText",
     [](LineTextEdit& e, const QString& big) {
         e.SetText(big);
         e.Select(3, 3);
     },
     [](LineTextEdit& e, const QString&) { e.Replace(3, 3, "8"); }},
    {"UndoingACharacterInABigText",
     [](LineTextEdit& e, const QString& big) {
         e.SetText(big);
         e.Replace(3, 3, "8");
     },
     [](LineTextEdit& e, const QString&) { e.Undo(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, LineEditOutOfMemory, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditPasteMemory, APasteOverTheWholeTextSharesThePastedText) {
    LineTextEdit edit;
    QTest::keyClicks(&edit, "12345");
    edit.SelectAll();
    const QString big(4 << 20, QLatin1Char('7'));
    edit.ReplaceSelection(big);
    EXPECT_EQ(edit.Line().Text().constData(), big.constData());
    edit.Undo();
    EXPECT_EQ(edit.Line().Text(), "12345");
    edit.Undo(); // the redo gets the very same text back, no copy
    EXPECT_EQ(edit.Line().Text().constData(), big.constData());
}

} // namespace
