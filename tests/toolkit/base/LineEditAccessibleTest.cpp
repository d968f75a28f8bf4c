// SPDX-License-Identifier: MIT
// The one-line box as assistive tools read it: every piece (character, word,
// sentence, line, paragraph) at, before and after every offset of short texts,
// and a few offsets of texts of megabytes, against a plain reference; control
// characters read as the symbols the box shows for them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/base/LineTextEdit.h"

using namespace std::literals;

namespace {

using Boundary = QAccessible::TextBoundaryType;

// The reference: the text cut into its pieces by a plain walk from its start,
// one code point at a time, each piece closed or not by what came before.
bool isWordChar(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_';
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The code point at i and its size; a lone surrogate is one of its own.
std::pair<char32_t, qsizetype> codePoint(const QString& text, qsizetype i) {
    if (i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
        return {QChar::surrogateToUcs4(text.at(i), text.at(i + 1)), 2};
    }
    return {text.at(i).unicode(), 1};
}

// Where the pieces start, and the text's end.
std::vector<qsizetype> referenceBounds(const QString& text, Boundary unit) {
    std::vector<qsizetype> bounds{0};
    if (unit == QAccessible::LineBoundary || unit == QAccessible::ParagraphBoundary ||
        unit == QAccessible::NoBoundary) {
        if (!text.isEmpty()) {
            bounds.push_back(text.size());
        }
        return bounds;
    }
    if (text.isEmpty()) {
        return bounds;
    }
    auto [before, step] = codePoint(text, 0);
    for (qsizetype at = step; at < text.size(); at += step) {
        const auto [here, size] = codePoint(text, at);
        step = size;
        bool opens = false;
        if (unit == QAccessible::CharBoundary) {
            opens = !QChar::isMark(here);
        } else if (unit == QAccessible::WordBoundary) {
            opens = isWordChar(before) != isWordChar(here);
        } else {
            const bool terminated = (before == U'.' || before == U'!' || before == U'?') &&
                                    QChar::isSpace(here) && !isLineBreak(here);
            const bool broken = isLineBreak(before) && !(before == U'\r' && here == U'\n');
            opens = terminated || broken;
        }
        if (opens) {
            bounds.push_back(at);
        }
        before = here;
    }
    bounds.push_back(text.size());
    return bounds;
}

struct Piece {
    qsizetype start;
    qsizetype end;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << "[" << piece.start << ", " << piece.end << ")";
}

enum class Where { Before, At, After };

// What the reference says the piece at, before or after offset is. At the
// end of the text there is no piece, but for the line, which is all of it;
// nothing before the first piece or after the last is an empty piece at
// that end.
Piece referencePiece(const std::vector<qsizetype>& bounds, qsizetype size, qsizetype offset,
                     Boundary unit, Where where) {
    if (offset < 0 || offset > size) {
        return {-1, -1};
    }
    const bool whole = unit == QAccessible::LineBoundary ||
                       unit == QAccessible::ParagraphBoundary || unit == QAccessible::NoBoundary;
    // The piece holding offset is [bounds[k], bounds[k + 1]).
    const size_t k =
        size_t(std::upper_bound(bounds.begin(), bounds.end(), offset) - bounds.begin()) - 1;
    const bool atEnd = offset == size;
    switch (where) {
    case Where::At:
        if (whole) {
            return {0, size};
        }
        return atEnd ? Piece{size, size} : Piece{bounds[k], bounds[k + 1]};
    case Where::Before:
        if (whole || k == 0) {
            return {0, 0};
        }
        return {bounds[k - 1], bounds[k]};
    case Where::After:
        if (whole || atEnd || k + 2 >= bounds.size()) {
            return {size, size};
        }
        return {bounds[k + 1], bounds[k + 2]};
    }
    return {-1, -1};
}

// The symbols the box shows for control characters: the C0 controls and DEL
// as their control pictures, the line feed as a return symbol.
QString shown(QString text) {
    for (QChar& c : text) {
        if (c == u'\n') {
            c = QChar(u'\u23CE');
        } else if (c.unicode() < 0x20) {
            c = QChar(char16_t(0x2400 + c.unicode()));
        } else if (c.unicode() == 0x7f) {
            c = QChar(u'\u2421');
        }
    }
    return text;
}

const Boundary kUnits[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                           QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                           QAccessible::ParagraphBoundary};

const char* unitName(Boundary unit) {
    switch (unit) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    default:
        return "none";
    }
}

class BoxAsRead : public ::testing::Test {
protected:
    QAccessibleTextInterface& textOf(const QString& text) {
        edit.SetText(text);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&edit);
        EXPECT_NE(access, nullptr);
        EXPECT_NE(access->textInterface(), nullptr);
        return *access->textInterface();
    }

    // Asks the box for the piece and compares it, and its text, with the reference.
    static void expectPiece(QAccessibleTextInterface& read, const QString& text,
                            const std::vector<qsizetype>& bounds, int offset, Boundary unit,
                            Where where) {
        int start = -2;
        int end = -2;
        QString got;
        switch (where) {
        case Where::Before:
            got = read.textBeforeOffset(offset, unit, &start, &end);
            break;
        case Where::At:
            got = read.textAtOffset(offset, unit, &start, &end);
            break;
        case Where::After:
            got = read.textAfterOffset(offset, unit, &start, &end);
            break;
        }
        const Piece want = referencePiece(bounds, text.size(), offset, unit, where);
        const char* names[] = {"before", "at", "after"};
        const std::string what = std::string(unitName(unit)) + " " + names[int(where)] + " " +
                                 std::to_string(offset) + " of a text of " +
                                 std::to_string(text.size());
        ASSERT_EQ((Piece{start, end}), want) << what;
        const QString wantText =
            want.start < 0 ? QString() : shown(text.mid(want.start, want.end - want.start));
        ASSERT_TRUE(got == wantText) << what;
    }

    LineTextEdit edit;
};

const std::u16string_view kShortTexts[] = {
    u""sv,
    u" "sv,
    u"   "sv,
    u"3"sv,
    u"42"sv,
    u"-5"sv,
    u"-5 "sv,
    u"+-+-"sv,
    u"  -17  "sv,
    u"12 34"sv,
    u"12\n34"sv,
    u"12\r\n34\r"sv,
    u"$FF"sv,
    u"x_y z"sv,
    u"1.5"sv,
    u"One. Two!  Three?\tFour."sv,
    u"e\u0301 \u0301a"sv,
    u"\U0001F600x \U0001F600"sv,
    u"1\0 2\x7f"sv,
    u"\u2028a\u2029"sv,
};

TEST_F(BoxAsRead, EveryPieceAtEveryOffsetOfShortTexts) {
    for (const std::u16string_view chars : kShortTexts) {
        const QString whole = QString::fromUtf16(chars.data(), qsizetype(chars.size()));
        QAccessibleTextInterface& read = textOf(whole);
        ASSERT_EQ(read.characterCount(), whole.size());
        for (const Boundary unit : kUnits) {
            const std::vector<qsizetype> bounds = referenceBounds(whole, unit);
            for (int offset = -2; offset <= whole.size() + 1; ++offset) {
                for (const Where where : {Where::Before, Where::At, Where::After}) {
                    ASSERT_NO_FATAL_FAILURE(expectPiece(read, whole, bounds, offset, unit, where));
                }
            }
        }
    }
}

// Megabyte texts of one kind of character: the piece is all of the text, and
// every answer comes (a walk over the whole text for each would take minutes).
TEST_F(BoxAsRead, PiecesOfTextsOfMegabytes) {
    constexpr qsizetype kSize = 5 * 1024 * 1024;
    const QString texts[] = {QString(kSize, u'7'), QString(kSize, u' '), QString(kSize, u'-'),
                             QString(kSize - 1, u'7') + u' '};
    for (const QString& text : texts) {
        QAccessibleTextInterface& read = textOf(text);
        for (const Boundary unit : kUnits) {
            const std::vector<qsizetype> bounds = referenceBounds(text, unit);
            for (const int offset : {0, int(kSize / 2), int(kSize)}) {
                for (const Where where : {Where::Before, Where::At, Where::After}) {
                    ASSERT_NO_FATAL_FAILURE(expectPiece(read, text, bounds, offset, unit, where));
                }
            }
        }
    }
}

// Many short answers from a long text of short words: each looks only near
// its offset (a loop that takes the whole text each time would not finish).
TEST_F(BoxAsRead, ManyWordsOfALongTextAreReadOneByOne) {
    QString text;
    for (int i = 0; text.size() < 2 * 1024 * 1024; ++i) {
        text += QString::number(i % 1000) + u' ';
    }
    QAccessibleTextInterface& read = textOf(text);
    int start = 0;
    int end = 0;
    int words = 0;
    for (int offset = 0; offset < text.size() && words < 20000; offset = end, ++words) {
        const QString word = read.textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
        ASSERT_EQ(start, offset);
        ASSERT_GT(end, start);
        ASSERT_TRUE(word == text.mid(start, end - start));
    }
    EXPECT_EQ(words, 20000);
}

// What is shown to a person and to a tool is the same: control characters as
// their symbols, whatever part of the text is read; the box keeps the text.
TEST_F(BoxAsRead, ControlCharactersAreReadAsTheSymbolsShown) {
    const QString text = QStringLiteral("1") + QChar(0) + QStringLiteral("2\n3\t\r");
    QAccessibleTextInterface& read = textOf(text);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&edit);
    const QString symbols = QStringLiteral("1\u24002\u23CE3\u2409\u240D");
    EXPECT_TRUE(access->text(QAccessible::Value) == symbols);
    EXPECT_TRUE(read.text(0, read.characterCount()) == symbols);
    EXPECT_TRUE(static_cast<QLineEdit&>(edit).text() == symbols);
    EXPECT_TRUE(edit.Line().Text() == text);
}

} // namespace
