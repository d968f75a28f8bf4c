// SPDX-License-Identifier: MIT
#include "toolkit/base/TextPieces.h"

#include <QChar>

namespace {

using TextPieces::Kind;
using TextPieces::Span;

bool isWordCharacter(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_';
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool endsASentence(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?';
}

// The code point that starts at at, and the one that ends there; a lone
// surrogate counts as a code point of its own.
char32_t codePointAt(QStringView text, qsizetype at) {
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    }
    return c.unicode();
}

char32_t codePointBefore(QStringView text, qsizetype at) {
    const QChar c = text.at(at - 1);
    if (c.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate()) {
        return QChar::surrogateToUcs4(text.at(at - 2), c);
    }
    return c.unicode();
}

// Whether a piece starts at at, strictly inside the text: decided by the code
// points on either side alone, so that finding a piece's edges walks no
// further than the piece.
bool opens(QStringView text, qsizetype at, Kind kind) {
    if (text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate()) {
        return false;
    }
    const char32_t before = codePointBefore(text, at);
    const char32_t here = codePointAt(text, at);
    switch (kind) {
    case Kind::Character:
        return !QChar::isMark(here);
    case Kind::Word:
        return isWordCharacter(before) != isWordCharacter(here);
    case Kind::Sentence:
        return (endsASentence(before) && QChar::isSpace(here) && !isLineBreak(here)) ||
               (isLineBreak(before) && !(before == U'\r' && here == U'\n'));
    case Kind::Line:
        return false;
    }
    return false;
}

// The start of the piece that holds at (at < size).
qsizetype startOf(QStringView text, qsizetype at, Kind kind) {
    while (at > 0 && !opens(text, at, kind)) {
        --at;
    }
    return at;
}

// The end of the piece that holds at (at < size).
qsizetype endOf(QStringView text, qsizetype at, Kind kind) {
    ++at;
    while (at < text.size() && !opens(text, at, kind)) {
        ++at;
    }
    return at;
}

bool outside(QStringView text, qsizetype offset) {
    return offset < 0 || offset > text.size();
}

} // namespace

namespace TextPieces {

Span At(QStringView text, qsizetype offset, Kind kind) {
    const qsizetype size = text.size();
    if (outside(text, offset)) {
        return {};
    }
    if (kind == Kind::Line) {
        return {0, size};
    }
    if (offset == size) {
        return {size, size};
    }
    return {startOf(text, offset, kind), endOf(text, offset, kind)};
}

Span Before(QStringView text, qsizetype offset, Kind kind) {
    if (outside(text, offset)) {
        return {};
    }
    if (kind == Kind::Line) {
        return {0, 0};
    }
    const qsizetype end = offset == text.size() ? offset : startOf(text, offset, kind);
    if (end == 0) {
        return {0, 0};
    }
    return {startOf(text, end - 1, kind), end};
}

Span After(QStringView text, qsizetype offset, Kind kind) {
    const qsizetype size = text.size();
    if (outside(text, offset)) {
        return {};
    }
    if (kind == Kind::Line || offset == size) {
        return {size, size};
    }
    const qsizetype start = endOf(text, offset, kind);
    if (start == size) {
        return {size, size};
    }
    return {start, endOf(text, start, kind)};
}

} // namespace TextPieces
