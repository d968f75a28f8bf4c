// SPDX-License-Identifier: MIT
#pragma once
// A one-line text in the pieces assistive tools read it by: characters,
// words, sentences and the line. An answer looks only at the piece it gives
// and the piece that holds the offset, never at the rest of the text, so that
// a text of megabytes answers as fast as a short one and no answer can loop.
//
// The pieces of a kind follow one another and cover the text:
// - a character: one code point with the combining marks after it;
// - a word: a run of word characters (letters, digits, marks, '_'), or a run
//   of anything else between two words (spaces, signs);
// - a sentence: up to a run of . ! or ? that white space follows, or up to
//   and including a line break;
// - the line: the whole text; a one-line box shows its line breaks as symbols.

#include <QStringView>

namespace TextPieces {

enum class Kind { Character, Word, Sentence, Line };

struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
    bool operator==(const Span&) const = default;
};

// The piece that holds offset. At the end of the text there is none (an empty
// span there), but for the line. An offset outside 0 to the length: -1, -1.
Span At(QStringView text, qsizetype offset, Kind kind);
// The piece before the one that holds offset (before the end: the last
// piece), or an empty span at the start.
Span Before(QStringView text, qsizetype offset, Kind kind);
// The piece after the one that holds offset, or an empty span at the end.
Span After(QStringView text, qsizetype offset, Kind kind);

} // namespace TextPieces
