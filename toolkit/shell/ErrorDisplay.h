// SPDX-License-Identifier: MIT
#pragma once
// The error message box: the critical icon, one OK button, modal over the
// whole program, the text always plain and never shortened.

#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "toolkit/form/FormBuilder.h"

class QLabel;
class QMessageBox;
class QWidget;

namespace ErrorDisplay {

// The message with a full stop after it when its last byte, unsigned, comes
// after "." (code 46); an empty message stays empty.
std::string BoxText(std::string_view message);

// Texts longer than this, with more lines, or with a word wider than this
// (in pixels at 96 pixels per inch) are shown in a scrolling view inside the box, so that the box
// keeps to the screen, opens at once and never clips a word.
inline constexpr qsizetype LabelMaxChars = 2000;
inline constexpr qsizetype LabelMaxLines = 25;
inline constexpr int LabelMaxWordWidth = 400;

// The paragraphs the scrolling view lays out: the text's own lines, with any
// line longer than ViewBlockChars split after its last space within that
// length, or at that length when it has none. Wrapping one huge paragraph
// takes time that grows with the square of its longest word.
inline constexpr qsizetype ViewBlockChars = 4096;
QStringList ViewBlocks(const QString& text);

// What the box lays out on screen, line by line (the label) or block by block
// (the view): control characters (all but the line feed) as their visible
// symbols, and the quoted text (from the first apostrophe to the last) set
// apart as a first-strong isolate in every line it reaches, so that direction
// marks and overrides inside it never turn the fixed sentence around. The
// box's text itself stays the message unchanged.
QString ShownLines(const QString& text);
QStringList ShownBlocks(const QString& text);
// The view's whole text: the shown blocks, one to a line.
QString ShownView(const QString& text);

// What assistive tools read, the box's own text among them: the whole text,
// control characters (all but the line feed) as their visible symbols; a NUL
// would end a D-Bus string.
QString SpokenText(const QString& text);

// What Ctrl+C in the box puts on the clipboard: caption, text and buttons
// between rules, as classic message boxes copy themselves.
QString ClipboardText(const QString& caption, const QString& text, const QStringList& buttons);

// The box's own label for its text and the one for its icon, told apart by
// what they show (the text label shows the box's text and no picture);
// nullptr where there is none.
QLabel* TextLabel(QMessageBox& box);
QLabel* IconLabel(QMessageBox& box);

// Shows the box with the given caption and text over owner (none: a box of its
// own) and waits until it is closed; the window active before is active again.
// Its font and icon follow the screen's resolution as the forms' font does.
void Show(const QString& caption, QString text, QWidget* owner,
          int screenPixelsPerInch = FormBuilder::ScreenPixelsPerInch());

} // namespace ErrorDisplay
