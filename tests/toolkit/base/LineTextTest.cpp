// SPDX-License-Identifier: MIT
// The text of a one-line edit box without its widget: changes and the limit,
// the one level of undo, the window a widget is handed of a long text and how
// it moves, selections across the window's edge, word moves through words
// longer than the window, a triple click, and changes that run out of memory.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>

#include "tests/support/FailingAllocation.h"
#include "toolkit/base/LineText.h"

namespace {

constexpr qsizetype kWindow = LineText::WindowLength;
// Where the window of a caret at 15000 starts.
constexpr qsizetype kSelectStart = 15000 - kWindow / 2;

// Short words ("w0 w1 w2 ..."), or words of wordLength digits each.
QString longText(qsizetype size, qsizetype wordLength = 0) {
    QString text;
    text.reserve(size + wordLength + 16);
    for (qsizetype i = 0; text.size() < size; ++i) {
        text += wordLength > 0 ? QString(wordLength, QLatin1Char('0' + i % 10)) + u' '
                               : QStringLiteral("w%1 ").arg(i);
    }
    text.truncate(size);
    return text;
}

LineText made(const QString& text, qsizetype anchor, qsizetype caret, qsizetype limit = 0) {
    LineText line;
    line.SetLimit(limit);
    line.SetText(text);
    line.Select(anchor, caret);
    return line;
}

// Everything a change may touch, to compare before and after.
struct State {
    QString text;
    qsizetype caret, anchor, limit, windowStart, windowEnd;
    bool hasUndo;
    qsizetype undoAt, undoLength;
    QString undoRemoved;

    explicit State(const LineText& l)
        : text(l.Text()), caret(l.Caret()), anchor(l.Anchor()), limit(l.Limit()),
          windowStart(l.WindowStart()), windowEnd(l.WindowEnd()), hasUndo(l.HasUndo()),
          undoAt(l.UndoAt()), undoLength(l.UndoLength()), undoRemoved(l.UndoRemoved()) {}
    bool operator==(const State&) const = default;
};

std::string describe(const State& s) {
    return "size " + std::to_string(s.text.size()) + " caret " + std::to_string(s.caret) +
           " anchor " + std::to_string(s.anchor) + " window " + std::to_string(s.windowStart) +
           ".." + std::to_string(s.windowEnd) + " undo " + std::to_string(s.hasUndo) + "@" +
           std::to_string(s.undoAt) + "+" + std::to_string(s.undoLength);
}

using Action = std::function<void(LineText&)>;

// ---- changes and the limit ----

struct ChangeCase {
    const char* name;
    QString text;
    qsizetype limit; // 0: none
    qsizetype anchor, caret;
    Action change;
    QString changed;
    qsizetype caretAfter;
    bool undoable;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

const ChangeCase kChanges[] = {
    {"TypedAtTheCaret", "12", 0, 2, 2, [](LineText& l) { l.ReplaceSelection("3"); }, "123", 3,
     true},
    {"TypedOverASelection", "12345", 0, 1, 3, [](LineText& l) { l.ReplaceSelection("x"); }, "1x45",
     2, true},
    {"TypedOverABackwardSelection", "12345", 0, 3, 1, [](LineText& l) { l.ReplaceSelection("x"); },
     "1x45", 2, true},
    {"SelectionDeleted", "12345", 0, 0, 5, [](LineText& l) { l.ReplaceSelection({}); }, "", 0,
     true},
    {"ReplacedAtPositionsOutsideTheText", "12", 0, 0, 0,
     [](LineText& l) { l.Replace(-5, 99, "z"); }, "z", 1, true},
    {"PasteCutToTheLimit", "123", 5, 3, 3, [](LineText& l) { l.ReplaceSelection("abcdef"); },
     "123ab", 5, true},
    {"FullBoxTakesNothing", "123", 3, 1, 1, [](LineText& l) { l.ReplaceSelection("x"); }, "123", 1,
     true},
    {"SelectionReplacedWithinTheLimit", "123", 3, 0, 3,
     [](LineText& l) { l.ReplaceSelection("abcd"); }, "abc", 3, true},
    {"SetTextLeavesNothingToUndo", "12", 0, 0, 1, [](LineText& l) { l.SetText("hello"); }, "hello",
     5, false},
    {"SetTextCutToTheLimit", "", 3, 0, 0, [](LineText& l) { l.SetText("hello"); }, "hel", 3, false},
    {"LoweredLimitCutsTheText", "12345", 0, 1, 1, [](LineText& l) { l.SetLimit(2); }, "12", 2,
     false},
    {"RaisedLimitKeepsTheText", "12345", 6, 1, 1, [](LineText& l) { l.SetLimit(0); }, "12345", 1,
     false},
};

class LineTextChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LineTextChanges, GiveTheTextAndCaret) {
    const ChangeCase& c = GetParam();
    LineText line = made(c.text, c.anchor, c.caret, c.limit);
    c.change(line);
    EXPECT_EQ(line.Text(), c.changed);
    EXPECT_EQ(line.Caret(), c.caretAfter);
    EXPECT_EQ(line.Anchor(), c.caretAfter);
    EXPECT_EQ(line.HasUndo(), c.undoable);
    EXPECT_LE(line.Length(), line.Limit());
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineText, NoLimitIsTheLargestInt) {
    LineText line;
    line.SetLimit(-3);
    EXPECT_EQ(line.Limit(), LineText::NoLimit);
    EXPECT_EQ(line.Room(), LineText::NoLimit);
}

// ---- one level of undo ----

struct UndoCase {
    const char* name;
    QString text;
    qsizetype limit;
    qsizetype anchor, caret;
    Action change;
};

void PrintTo(const UndoCase& c, std::ostream* out) {
    *out << c.name;
}

const UndoCase kUndos[] = {
    {"TypedCharacter", "12", 0, 2, 2, [](LineText& l) { l.ReplaceSelection("3"); }},
    {"Backspace", "12", 0, 2, 2, [](LineText& l) { l.Replace(1, 2, {}); }},
    {"PasteOverTheWholeText", "12", 0, 0, 2, [](LineText& l) { l.ReplaceSelection("x"); }},
    {"CutOfTheWholeText", "12", 0, 0, 2, [](LineText& l) { l.ReplaceSelection({}); }},
    {"PasteInTheMiddle", "1234", 0, 2, 2, [](LineText& l) { l.ReplaceSelection("abc"); }},
    {"PasteCutByTheLimit", "1234", 6, 1, 3, [](LineText& l) { l.ReplaceSelection("abcdef"); }},
    {"MegabytePastedIntoALongText", longText(20000), 0, 9000, 9000,
     [](LineText& l) { l.ReplaceSelection(QString(1 << 20, u'7')); }},
};

class LineTextUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(LineTextUndo, UndoesTheLastChangeAndAgainRedoesIt) {
    const UndoCase& c = GetParam();
    LineText line = made(c.text, c.anchor, c.caret, c.limit);
    c.change(line);
    const QString changed = line.Text();
    EXPECT_EQ(line.UndoText(), c.text);
    line.Undo();
    EXPECT_EQ(line.Text(), c.text);
    EXPECT_EQ(line.Caret(), line.UndoAt() + line.UndoLength());
    EXPECT_EQ(line.UndoText(), changed);
    line.Undo();
    EXPECT_EQ(line.Text(), changed);
    line.Undo();
    EXPECT_EQ(line.Text(), c.text) << "only one level, swapped back and forth";
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextUndo, ::testing::ValuesIn(kUndos),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineText, UndoWithNothingToUndoChangesNothing) {
    LineText line = made("12", 1, 1);
    const State before(line);
    EXPECT_EQ(line.UndoText(), "12");
    line.Undo();
    EXPECT_EQ(State(line), before);
}

// The model holds a big text once: a whole replacement takes the pasted text
// itself, and the undo record the replaced one, without copies.
TEST(LineText, WholeReplacementsShareTheirTexts) {
    const QString old = longText(1 << 20);
    const QString pasted(1 << 20, u'9');
    LineText line = made(old, 0, old.size());
    EXPECT_EQ(line.Text().constData(), old.constData());
    line.ReplaceSelection(pasted);
    EXPECT_EQ(line.Text().constData(), pasted.constData());
    EXPECT_EQ(line.UndoRemoved().constData(), old.constData());
    line.Undo();
    EXPECT_EQ(line.Text().constData(), old.constData());
    EXPECT_EQ(line.UndoRemoved().constData(), pasted.constData());
}

// ---- the window ----

struct WindowCase {
    const char* name;
    QString text;
    qsizetype caret;
    qsizetype start, end; // the window around the caret
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

// Surrogate pairs all along: an edge falling between the two halves of one
// goes back by one.
QString pairs(qsizetype count) {
    QString text;
    for (qsizetype i = 0; i < count; ++i) {
        text += QString::fromUcs4(U"\U0001F600", 1);
    }
    return text;
}

const WindowCase kWindows[] = {
    {"ShortTextIsItsOwnWindow", "12345", 3, 0, 5},
    {"WindowLongTextIsWhole", QString(kWindow, u'x'), 10, 0, kWindow},
    {"CentredOnTheCaret", longText(20000), 10000, 10000 - kWindow / 2, 10000 + kWindow / 2},
    {"AtTheStart", longText(20000), 100, 0, kWindow},
    {"AtTheEnd", longText(20000), 20000, 20000 - kWindow, 20000},
    {"EdgesNeverSplitASurrogatePair", pairs(10000), 10001, 10001 - kWindow / 2 - 1,
     10001 + kWindow / 2 - 1},
};

class LineTextWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LineTextWindow, LiesAroundTheCaret) {
    const WindowCase& c = GetParam();
    const LineText line = made(c.text, c.caret, c.caret);
    EXPECT_EQ(line.WindowStart(), c.start);
    EXPECT_EQ(line.WindowEnd(), c.end);
    EXPECT_EQ(line.WindowText(), QStringView(c.text).mid(c.start, c.end - c.start));
    EXPECT_EQ(line.WindowCaret(), c.caret - c.start);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The widget moves its caret within the window; the window follows only when
// the caret comes near an edge beyond which text lies, and then the caret
// keeps its place in the text and the character under it.
struct FollowCase {
    const char* name;
    qsizetype size;
    qsizetype caret;       // where the window is first centred
    qsizetype movedInView; // where the widget then puts the caret, in the window
    bool moves;
};

void PrintTo(const FollowCase& c, std::ostream* out) {
    *out << c.name;
}

const FollowCase kFollows[] = {
    {"FarFromTheEdgesStays", 30000, 15000, kWindow / 2 + 500, false},
    {"NearTheEndMovesOn", 30000, 15000, kWindow - LineText::WindowMargin + 1, true},
    {"NearTheStartMovesBack", 30000, 15000, LineText::WindowMargin - 1, true},
    {"NearTheTextsStartStays", 30000, 0, 3, false},
    {"NearTheTextsEndStays", 30000, 30000, kWindow - 3, false},
    {"ShortTextNeverMoves", 5000, 2500, 4999, false},
};

class LineTextFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(LineTextFollow, TheWindowMovesWithTheCaretAndTheTextStaysUnderIt) {
    const FollowCase& c = GetParam();
    LineText line = made(longText(c.size), c.caret, c.caret);
    line.ViewSelected(c.movedInView, c.movedInView);
    const qsizetype caret = line.Caret();
    ASSERT_EQ(caret, line.WindowStart() + c.movedInView);
    const QChar under = line.WindowText().at(line.WindowCaret() - 1);
    EXPECT_EQ(line.FollowCaret(), c.moves);
    EXPECT_EQ(line.Caret(), caret);
    EXPECT_EQ(line.Anchor(), caret);
    EXPECT_EQ(line.WindowText().at(line.WindowCaret() - 1), under);
    if (c.moves) {
        EXPECT_EQ(line.WindowStart(), caret - kWindow / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextFollow, ::testing::ValuesIn(kFollows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- edits the widget made in its window ----

// A long text, its window centred on 15000: [10904, 19096).
struct EditCase {
    const char* name;
    std::function<QString(QString)> edit; // the widget's window, after its edit
    qsizetype windowCaret;                // the widget's caret after it
    bool changed;
    qsizetype at;            // where the change lies in the whole text
    qsizetype removedLength; // how much it took out there
    QString added;           // and what it put in
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

const EditCase kEdits[] = {
    {"TypedCharacter", [](QString w) { return w.insert(100, u'x'); }, 101, true, kSelectStart + 100,
     0, "x"},
    {"Backspace", [](QString w) { return w.remove(99, 1); }, 99, true, kSelectStart + 99, 1, ""},
    {"InputMethodReplacedAWord", [](QString w) { return w.replace(10, 3, "ab"); }, 12, true,
     kSelectStart + 10, 3, "ab"},
    {"TheSameWindowIsNoChange", [](QString w) { return w; }, 4096, false, 0, 0, ""},
};

class LineTextViewEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineTextViewEdit, IsTakenIntoTheWholeText) {
    const EditCase& c = GetParam();
    const QString text = longText(30000);
    LineText line = made(text, 15000, 15000);
    ASSERT_EQ(line.WindowStart(), kSelectStart);
    const QString window = line.WindowText().toString();
    const QString edited = c.edit(window);
    const State before(line);
    EXPECT_EQ(line.ViewEdited(edited, c.windowCaret), c.changed);
    if (!c.changed) {
        EXPECT_TRUE(State(line) == before);
        return;
    }
    const QString expected = QString(text).replace(kSelectStart, window.size(), edited);
    EXPECT_EQ(line.Text(), expected);
    EXPECT_EQ(line.Caret(), kSelectStart + c.windowCaret);
    EXPECT_EQ(line.UndoAt(), c.at);
    EXPECT_EQ(line.UndoRemoved(), text.mid(c.at, c.removedLength));
    EXPECT_EQ(line.UndoLength(), c.added.size());
    line.Undo();
    EXPECT_EQ(line.Text(), text);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextViewEdit, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- selections across the window's edge ----

// The program selects from anchor to 15000 in a text of 30000: the window is
// [10904, 19096). Then the widget reports its own anchor and caret in the window.

struct SelectCase {
    const char* name;
    qsizetype anchor;                // selected by the program, the caret at 15000
    qsizetype viewAnchor, viewCaret; // then the widget's, in the window
    qsizetype anchorAfter, caretAfter;
};

void PrintTo(const SelectCase& c, std::ostream* out) {
    *out << c.name;
}

const SelectCase kSelects[] = {
    // The widget holds an outside anchor at its nearer edge.
    {"OutsideAnchorStaysWhileTheWidgetExtends", 100, 0, 4101, 100, 15005},
    {"OutsideAnchorStaysWhileTheWidgetShrinks", 100, 0, 3396, 100, 14300},
    {"OutsideAnchorBeyondTheEndStays", 29000, kWindow, 4000, 29000, kSelectStart + 4000},
    // A plain caret move of the widget's own ends the selection.
    {"CaretMoveEndsAnOutsideSelection", 100, 4097, 4097, 15001, 15001},
    {"InsideAnchorComesFromTheWidget", 14000, 2000, 2005, kSelectStart + 2000, kSelectStart + 2005},
};

class LineTextSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P(LineTextSelect, AcrossTheWindowsEdge) {
    const SelectCase& c = GetParam();
    const QString text = longText(30000);
    LineText line = made(text, c.anchor, 15000);
    ASSERT_EQ(line.WindowStart(), kSelectStart);
    const bool outside = c.anchor < line.WindowStart() || c.anchor > line.WindowEnd();
    EXPECT_EQ(line.AnchorOutsideWindow(), outside);
    if (outside) {
        EXPECT_EQ(line.WindowAnchor(), c.anchor < kSelectStart ? 0 : kWindow);
    }
    line.ViewSelected(c.viewAnchor, c.viewCaret);
    EXPECT_EQ(line.Anchor(), c.anchorAfter);
    EXPECT_EQ(line.Caret(), c.caretAfter);
    EXPECT_EQ(line.SelectedText(),
              text.mid(line.SelectionStart(), line.SelectionEnd() - line.SelectionStart()));
    // Moving the window keeps the whole selection.
    line.CentreWindow();
    EXPECT_EQ(line.Anchor(), c.anchorAfter);
    EXPECT_EQ(line.Caret(), c.caretAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextSelect, ::testing::ValuesIn(kSelects),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a triple click ----

struct PressCase {
    const char* name;
    qsizetype size;
    bool wholeWindow; // the press selected all the widget holds
    bool selectsAll;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.name;
}

const PressCase kPresses[] = {
    {"WholeWindowOfALongTextSelectsAll", 30000, true, true},
    {"PartOfTheWindowSelectsThatPart", 30000, false, false},
    {"ShortTextIsAllItsWindow", 300, true, true},
};

class LineTextPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(LineTextPress, ATripleClickSelectsTheWholeText) {
    const PressCase& c = GetParam();
    LineText line = made(longText(c.size), c.size / 2, c.size / 2);
    const qsizetype length = line.WindowEnd() - line.WindowStart();
    line.ViewPressed(0, c.wholeWindow ? length : 10);
    EXPECT_EQ(line.SelectionStart() == 0 && line.SelectionEnd() == c.size, c.selectsAll);
    if (!c.selectsAll) {
        EXPECT_EQ(line.SelectionStart(), line.WindowStart());
        EXPECT_EQ(line.SelectionEnd(), line.WindowStart() + 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextPress, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- word moves through words longer than the window ----

struct WordCase {
    const char* name;
    QString text;
    qsizetype caret; // where the window is centred
    bool forward;
    bool atEdge; // the widget's word move stopped at the window's edge
    bool goesOn;
};

void PrintTo(const WordCase& c, std::ostream* out) {
    *out << c.name;
}

// Words of 12000 digits: the window's edge splits them.
const QString kLongWords = longText(40000, 12000);
// A word of 8191 letters and a space: a window starting at 0 ends where the
// next word starts.
const QString kEdgeAtWordStart = QString(kWindow - 1, u'a') + u' ' + QString(20000, u'b');

const WordCase kWords[] = {
    {"ForwardInsideALongWordGoesOn", kLongWords, 6000, true, true, true},
    {"BackwardInsideALongWordGoesOn", kLongWords, 18000, false, true, true},
    {"ForwardAtAWordStartStops", kEdgeAtWordStart, 0, true, true, false},
    {"ForwardInsideTheWindowStops", kLongWords, 6000, true, false, false},
    {"ForwardAtTheTextsEndStops", kLongWords, 40000, true, true, false},
    {"BackwardAtTheTextsStartStops", kLongWords, 0, false, true, false},
    {"ShortTextStops", "abc def", 7, true, true, false},
};

class LineTextWordMove : public ::testing::TestWithParam<WordCase> {};

TEST_P(LineTextWordMove, GoesOnPastTheWindowsEdgeOnlyInsideAWord) {
    const WordCase& c = GetParam();
    LineText line = made(c.text, c.caret, c.caret);
    const qsizetype edge = c.forward ? line.WindowEnd() - line.WindowStart() : 0;
    const qsizetype stop = c.atEdge ? edge : edge + (c.forward ? -5 : 5);
    line.ViewSelected(stop, stop);
    EXPECT_EQ(line.WordMoveGoesOn(c.forward), c.goesOn);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextWordMove, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.name); });

// A widget's word move stands in here: to the next word start in its window,
// or to the window's end. Through the model's steps it crosses a word of
// several windows and stops where the next word starts.
TEST(LineText, AWordMoveCrossesAWordOfSeveralWindows) {
    const QString text = QStringLiteral("go ") + QString(5 * kWindow, u'9') + u' ' + u'z' +
                         QString(3 * kWindow, u'.');
    LineText line = made(text, 3, 3);
    const auto widgetWordForward = [&line] {
        const QStringView window = line.WindowText();
        qsizetype at = line.WindowCaret();
        while (at < window.size() && window.at(at) != u' ') {
            ++at;
        }
        while (at < window.size() && window.at(at) == u' ') {
            ++at;
        }
        line.ViewSelected(at, at);
    };
    widgetWordForward();
    int windows = 0;
    while (line.WordMoveGoesOn(true)) {
        ASSERT_LT(++windows, 64);
        line.CentreWindow();
        widgetWordForward();
    }
    EXPECT_EQ(line.Caret(), 3 + 5 * kWindow + 1);
    EXPECT_GE(windows, 5);
}

// ---- out of memory ----

struct FailCase {
    const char* name;
    QString text;
    qsizetype limit;
    qsizetype anchor, caret;
    Action prepare; // before memory runs out; may be empty
    Action change;
};

void PrintTo(const FailCase& c, std::ostream* out) {
    *out << c.name;
}

const QString kPaste(1 << 16, u'5');

const Action kNothing;
const Action kPasteFirst = [](LineText& l) { l.ReplaceSelection(kPaste); };

const FailCase kFails[] = {
    {"TypedCharacter", "12345", 0, 2, 2, kNothing, [](LineText& l) { l.ReplaceSelection("x"); }},
    {"PasteOverASelection", "12345", 0, 1, 4, kNothing, kPasteFirst},
    {"PasteIntoALongText", longText(100000), 0, 50000, 50000, kNothing, kPasteFirst},
    {"PasteOverPartOfALongText", longText(100000), 0, 100, 60000, kNothing, kPasteFirst},
    {"PasteCutByTheLimit", "12345", 9, 5, 5, kNothing, kPasteFirst},
    {"DeleteInALongText", longText(100000), 0, 10, 90000, kNothing,
     [](LineText& l) { l.ReplaceSelection({}); }},
    {"UndoOfAPaste", longText(100000), 0, 500, 500, kPasteFirst, [](LineText& l) { l.Undo(); }},
    {"RedoOfAPaste", longText(100000), 0, 500, 500,
     [](LineText& l) {
         l.ReplaceSelection(kPaste);
         l.Undo();
     },
     [](LineText& l) { l.Undo(); }},
    {"SetText", "12345", 3, 0, 0, kNothing,
     [](LineText& l) { l.SetText(QStringLiteral("abcdef")); }},
    {"EditInTheWindow", longText(100000), 0, 50000, 50000, kNothing,
     [](LineText& l) { l.ViewEdited(l.WindowText().toString().insert(7, u'x'), 8); }},
    {"LoweredLimit", longText(100000), 0, 10, 10, kNothing, [](LineText& l) { l.SetLimit(50000); }},
};

class LineTextOutOfMemory : public ::testing::TestWithParam<FailCase> {};

// Every allocation of the change fails in turn: each failure is reported as
// std::bad_alloc and leaves everything exactly as before.
TEST_P(LineTextOutOfMemory, AFailedChangeLeavesEverythingAsItWas) {
    if (!FailingAllocation::Works()) {
        GTEST_SKIP() << "no allocation can be made to fail under the sanitizers";
    }
    const FailCase& c = GetParam();
    int failures = 0;
    for (int n = 0;; ++n) {
        ASSERT_LT(n, 100) << "the change never got through";
        LineText line = made(c.text, c.anchor, c.caret, c.limit);
        if (c.prepare) {
            c.prepare(line);
        }
        const State before(line);
        bool threw = false;
        bool failed = false;
        {
            FailingAllocation fail(n);
            try {
                c.change(line);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            failed = fail.Failed();
        }
        if (!failed) {
            EXPECT_FALSE(threw);
            break;
        }
        ++failures;
        ASSERT_TRUE(threw) << "allocation " << n << " failed unnoticed";
        const State after(line);
        ASSERT_TRUE(after == before)
            << "allocation " << n << ": " << describe(after) << "\n before: " << describe(before);
    }
    EXPECT_GE(failures, 1) << "the change allocated nothing: the case shows little";
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextOutOfMemory, ::testing::ValuesIn(kFails),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
