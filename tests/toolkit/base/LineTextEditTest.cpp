// SPDX-License-Identifier: MIT
// The line edit over a long text: QLineEdit holds only a window of it, yet keys,
// the clipboard and assistive tools act on the whole text as they would on a
// plain QLineEdit holding all of it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <iostream>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "toolkit/base/LineTextEdit.h"

namespace {

struct Chord {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    char typed = 0;
};

// Every key a user edits a line with, undo aside (Qt keeps many levels).
const Chord kChords[] = {
    {"Left", Qt::Key_Left, {}},
    {"Right", Qt::Key_Right, {}},
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
    {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
    {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
    {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
    {"Ctrl+Shift+Left", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
    {"Home", Qt::Key_Home, {}},
    {"End", Qt::Key_End, {}},
    {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
    {"Shift+End", Qt::Key_End, Qt::ShiftModifier},
    {"Backspace", Qt::Key_Backspace, {}},
    {"Delete", Qt::Key_Delete, {}},
    {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
    {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
    {"a", Qt::Key_A, {}, 'a'},
    {"7", Qt::Key_7, {}, '7'},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
};

// Words of a few letters, or words longer than the window (a pasted number),
// which word moves must cross the window's edge to get through.
QString longText(qsizetype size, qsizetype wordLength = 0) {
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; text.size() < size; ++i) {
        text += wordLength > 0 ? QString(wordLength, QLatin1Char('0' + i % 10)) + u' '
                               : QStringLiteral("w%1 ").arg(i);
    }
    text.truncate(size);
    return text;
}

void press(QWidget& widget, const Chord& chord) {
    if (chord.typed != 0) {
        QTest::keyClick(&widget, chord.typed, chord.mods);
    } else {
        QTest::keyClick(&widget, chord.key, chord.mods);
    }
}

// A plain QLineEdit holding the whole text, the reference of the walks. Its
// word deletions are the box's stated ones, since QLineEdit's own differ
// between Qt versions: with a selection, exactly the selection; without one,
// the word before or after the caret.
class PlainLineEdit : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool back = event == QKeySequence::DeleteStartOfWord;
        if (isReadOnly() || (!back && event != QKeySequence::DeleteEndOfWord)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (!hasSelectedText()) {
            back ? cursorWordBackward(true) : cursorWordForward(true);
        }
        if (hasSelectedText()) {
            del();
        }
        event->accept();
    }
};

struct Walk {
    const char* name;
    qsizetype size;       // of the starting text
    qsizetype wordLength; // 0: short words
    int limit;            // 0: none
    quint32 seed;
};

class LongTextTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&plain);
        layout->addWidget(&edit);
        window.show();
        // Exposed and focused, as a box the user types in: Qt then sends it
        // events of its own (input-method queries) while its text changes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit.setFocus();
    }

    QWidget window;
    PlainLineEdit plain; // what the user would see with the whole text in QLineEdit
    LineTextEdit edit;
};

// A seeded walk of keys, each pressed once or many times in a row (so the caret
// crosses the window's edges), with the clipboard compared after each.
TEST_P(LongTextTest, KeysActAsOnAPlainLineEditHoldingTheWholeText) {
    const Walk walk = GetParam();
    const QString start = longText(walk.size, walk.wordLength);
    plain.setMaxLength(walk.limit > 0 ? walk.limit : std::numeric_limits<int>::max());
    plain.setText(start);
    edit.SetLimit(walk.limit);
    edit.SetText(start);
    QRandomGenerator random(walk.seed);
    // Long runs of plain caret moves carry the caret across the window's
    // edges; edits and selecting moves cost the plain edit much more a key.
    const int moves[] = {1, 1, 1, 40, 700, 3000};
    const int others[] = {1, 1, 4};
    std::string done;
    std::set<qsizetype> starts;
    for (int step = 0; step < 200; ++step) {
        const Chord& chord = kChords[random.bounded(int(std::size(kChords)))];
        const bool moving = chord.typed == 0 && chord.key != Qt::Key_Backspace &&
                            chord.key != Qt::Key_Delete && !(chord.mods & Qt::ShiftModifier);
        const int times = chord.mods == Qt::ControlModifier ? 1
                          : moving ? moves[random.bounded(int(std::size(moves)))]
                                   : others[random.bounded(int(std::size(others)))];
        done = done.substr(done.size() > 400 ? done.size() - 400 : 0) + chord.name + "x" +
               std::to_string(times) + " ";
        const QString clip = random.bounded(2) ? QStringLiteral("pasted") : longText(9000);
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(clip);
        for (int i = 0; i < times; ++i) {
            press(plain, chord);
        }
        const QString plainClip = clipboard->text();
        clipboard->setText(clip);
        for (int i = 0; i < times; ++i) {
            press(edit, chord);
        }
        ASSERT_TRUE(edit.Line().Text() == plain.text())
            << done << "\n sizes " << edit.Line().Text().size() << " " << plain.text().size()
            << " carets " << edit.Line().Caret() << " " << plain.cursorPosition()
            << " ours: " << edit.Line().Text().left(80).toStdString()
            << "\n plain: " << plain.text().left(80).toStdString();
        ASSERT_EQ(edit.Line().Caret(), plain.cursorPosition()) << done;
        ASSERT_TRUE(edit.Line().SelectedText() == plain.selectedText()) << done;
        ASSERT_TRUE(clipboard->text() == plainClip) << done;
        const QString window = static_cast<QLineEdit&>(edit).text();
        ASSERT_LE(window.size(), LineText::WindowLength) << done;
        ASSERT_TRUE(window == edit.Line().Text().mid(edit.Line().WindowStart(), window.size()))
            << done;
        starts.insert(edit.Line().WindowStart());
    }
    if (walk.size > LineText::WindowLength) {
        EXPECT_GE(starts.size(), 3u) << "the window hardly moved: the walk shows little";
    }
    // Assistive tools read the whole text, in whole-text positions.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(access, nullptr);
    QAccessibleTextInterface* text = access->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), plain.text().size());
    EXPECT_EQ(text->cursorPosition(), plain.cursorPosition());
    EXPECT_TRUE(access->text(QAccessible::Value) == plain.text());
    EXPECT_TRUE(text->text(0, text->characterCount()) == plain.text());
    // Tools build the spoken line from the attribute runs: one over the whole text.
    for (const int offset : {0, int(plain.text().size()) / 2, int(plain.text().size())}) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, int(plain.text().size()))) << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, LongTextTest,
                         ::testing::Values(Walk{"Windowed", 20000, 0, 0, 1},
                                           Walk{"WindowedAgain", 30000, 0, 0, 7},
                                           Walk{"WindowedNearItsLimit", 20000, 0, 20500, 3},
                                           Walk{"GrowingIntoAWindow", 3000, 0, 0, 5},
                                           Walk{"WordsLongerThanTheWindow", 40000, 12000, 0, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WordDeletion {
    const char* name;
    QString text;
    qsizetype anchor;
    qsizetype caret;
    Qt::Key key; // with Ctrl
    QString left;
    qsizetype caretAfter;
};

const QString kWords = QStringLiteral("w1 w2 w3 w4 w5");
const QString kLongWord = QStringLiteral("a ") + QString(20000, u'7') + QStringLiteral(" b");

class WordDeletions : public ::testing::TestWithParam<WordDeletion> {};

// Ctrl+Backspace and Ctrl+Delete delete the selection and nothing else, the
// same on every Qt; without one, the word before or after the caret, also
// where the word reaches past the window QLineEdit holds.
TEST_P(WordDeletions, DeleteTheSelectionOrElseAWord) {
    const WordDeletion& c = GetParam();
    QWidget window;
    LineTextEdit edit(&window);
    window.show();
    edit.setFocus();
    edit.SetText(c.text);
    edit.Select(c.anchor, c.caret);
    QTest::keyClick(&edit, c.key, Qt::ControlModifier);
    EXPECT_TRUE(edit.Line().Text() == c.left)
        << edit.Line().Text().size()
        << " characters left: " << edit.Line().Text().left(40).toStdString();
    EXPECT_EQ(edit.Line().Caret(), c.caretAfter);
    EXPECT_FALSE(edit.Line().HasSelection());
    EXPECT_TRUE(static_cast<QLineEdit&>(edit).text() == edit.Line().WindowText());
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordDeletions,
    ::testing::Values(
        WordDeletion{"all_selected_backspace", kWords, 0, 14, Qt::Key_Backspace, "", 0},
        WordDeletion{"all_selected_caret_at_start_delete", kWords, 14, 0, Qt::Key_Delete, "", 0},
        WordDeletion{"part_of_two_words", kWords, 4, 7, Qt::Key_Backspace, "w1 w3 w4 w5", 4},
        WordDeletion{"part_of_two_words_delete", kWords, 7, 4, Qt::Key_Delete, "w1 w3 w4 w5", 4},
        WordDeletion{"word_before_the_caret", kWords, 14, 14, Qt::Key_Backspace, "w1 w2 w3 w4 ",
                     12},
        WordDeletion{"word_after_the_caret", kWords, 0, 0, Qt::Key_Delete, "w2 w3 w4 w5", 0},
        WordDeletion{"nothing_before_the_start", kWords, 0, 0, Qt::Key_Backspace, kWords, 0},
        WordDeletion{"nothing_after_the_end", kWords, 14, 14, Qt::Key_Delete, kWords, 14},
        WordDeletion{"selection_from_outside_the_window", longText(20000), 100, 15000,
                     Qt::Key_Backspace, longText(20000).remove(100, 14900), 100},
        WordDeletion{"selection_to_outside_the_window", longText(20000), 15000, 100, Qt::Key_Delete,
                     longText(20000).remove(100, 14900), 100},
        WordDeletion{"word_longer_than_the_window_before", kLongWord, 20002, 20002,
                     Qt::Key_Backspace, "a  b", 2},
        WordDeletion{"word_longer_than_the_window_after", kLongWord, 2, 2, Qt::Key_Delete, "a b",
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

// Select all and Copy, Cut, typing and Undo act on all of a long text, though
// QLineEdit holds a window of it; Undo brings the whole text back.
TEST(LineTextEdit, WholeTextOperationsOnALongText) {
    QWidget window;
    LineTextEdit edit(&window);
    window.show();
    const QString whole = longText(200000);
    edit.SetText(whole);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text() == whole);
    QTest::keyClick(&edit, '5');
    EXPECT_EQ(edit.Line().Text(), QStringLiteral("5"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit.Line().Text() == whole);
    edit.Select(100000, 100000);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text() == whole.mid(100000));
    EXPECT_TRUE(edit.Line().Text() == whole.left(100000));
    EXPECT_EQ(edit.Line().Caret(), 100000);
}

// QLineEdit's own functions, called through a plain QLineEdit, act on the
// window of a long text; the whole text and caret follow them.
TEST(LineTextEdit, QLineEditsOwnFunctionsActOnTheWindowAndTheWholeTextFollows) {
    QWidget window;
    LineTextEdit edit(&window);
    const QString whole = longText(50000);
    edit.SetText(whole);
    edit.Select(25000, 25000);
    const qsizetype start = edit.Line().WindowStart();
    QLineEdit& own = edit;
    own.setCursorPosition(100);
    EXPECT_EQ(edit.Line().Caret(), start + 100);
    own.backspace();
    EXPECT_TRUE(edit.Line().Text() == QString(whole).remove(start + 99, 1));
    EXPECT_EQ(edit.Line().Caret(), start + 99);
    EXPECT_TRUE(own.text() == edit.Line().WindowText());
    EXPECT_TRUE(edit.Line().UndoText() == whole);
}

// A window of its own, to read where QLineEdit draws the caret.
class CaretProbe : public LineTextEdit {
public:
    using QLineEdit::cursorRect;
};

// The window moves along as the caret travels, and the text does not jump
// under the caret when it does: the caret moves by a character a key. (The
// box is painted now and then, as it would be after each key.)
TEST(LineTextEdit, TheTextDoesNotJumpWhenTheWindowMoves) {
    QWidget window;
    CaretProbe edit;
    edit.setParent(&window);
    edit.setGeometry(0, 0, 200, 21);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit.SetText(longText(60000));
    edit.Select(30000, 30000);
    const int step = 2 * edit.fontMetrics().maxWidth();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        std::set<qsizetype> starts{edit.Line().WindowStart()};
        edit.repaint();
        int x = edit.cursorRect().x();
        for (int i = 1; i <= 6000; ++i) {
            QTest::keyClick(&edit, key);
            const int now = edit.cursorRect().x();
            ASSERT_LE(std::abs(now - x), step)
                << "key " << i << " in window " << edit.Line().WindowStart();
            x = now;
            starts.insert(edit.Line().WindowStart());
            if (i % 64 == 0) {
                edit.repaint();
                x = edit.cursorRect().x();
            }
        }
        EXPECT_GE(starts.size(), 2u) << "the window never moved";
    }
}

} // namespace

namespace {

struct PasteCase {
    const char* name;
    QString clip;
    QString box; // what the box holds after Ctrl+V into "ab" with b selected
};

class LineTextEditPaste : public ::testing::TestWithParam<PasteCase> {};

} // namespace

// One copied cell comes as its value and a line break: a one-line box takes
// a single final line break away, and nothing else.
TEST_P(LineTextEditPaste, DropsOneFinalLineBreak) {
    const PasteCase& c = GetParam();
    LineTextEdit edit;
    edit.show(); // a hidden box takes no paste
    edit.SetText(QStringLiteral("ab"));
    edit.Select(1, 2);
    QApplication::clipboard()->setText(c.clip);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(edit.Line().Text() == c.box) << edit.Line().Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, LineTextEditPaste,
                         ::testing::Values(PasteCase{"OneCell", "5\n", "a5"},
                                           PasteCase{"OneCellFromWindows", "5\r\n", "a5"},
                                           PasteCase{"OnlyTheLastBreak", "5\n\n", "a5\n"},
                                           PasteCase{"ABreakAlone", "\n", "a"},
                                           PasteCase{"BreaksInsideStay", "1\n2", "a1\n2"},
                                           PasteCase{"TwoCellsInARow", "1\t2\n", "a1\t2"},
                                           PasteCase{"ACarriageReturnAloneStays", "5\r", "a5\r"},
                                           PasteCase{"NoBreak", "5", "a5"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ChordCase {
    const char* name;
    Qt::KeyboardModifiers mods;
    QString box; // after the key 7 into an empty box
};

class LineTextEditChord : public ::testing::TestWithParam<ChordCase> {};

} // namespace

// A key held with Alt or Super is a command, never text.
TEST_P(LineTextEditChord, TypesOnlyPlainKeys) {
    const ChordCase& c = GetParam();
    LineTextEdit edit;
    QTest::keyClick(&edit, '7', c.mods);
    QTest::keyClick(&edit, Qt::Key_A, c.mods);
    EXPECT_TRUE(edit.Line().Text() == c.box) << edit.Line().Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineTextEditChord,
    ::testing::Values(ChordCase{"Plain", {}, "7a"}, ChordCase{"Shift", Qt::ShiftModifier, "7a"},
                      ChordCase{"Alt", Qt::AltModifier, ""},
                      ChordCase{"Super", Qt::MetaModifier, ""},
                      ChordCase{"CtrlAlt", Qt::ControlModifier | Qt::AltModifier, ""},
                      ChordCase{"ShiftAlt", Qt::ShiftModifier | Qt::AltModifier, ""}),
    [](const auto& info) { return std::string(info.param.name); });
