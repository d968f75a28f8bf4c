// SPDX-License-Identifier: MIT
#pragma once
// Reading the clipboard's text without letting another program hold up the
// window: the owner may be stopped, and Qt's own read waits for it for seconds.

#include "calc/Exception.h"

#include <QClipboard>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ClipboardText {

using Answer = std::function<void(std::optional<QString> text)>;

// Reads the clipboard's text without making the window wait; answer is called
// later on context's thread (or at once when the text is at hand); std::nullopt
// means the owner did not answer in time. An empty text means there is none.
// Returns false, and never calls answer, while a read of this mode is pending.
// Called later, answer runs under the event guard: an error escaping it, or a
// read that ran out of memory (answer then is not called), reaches the error
// display. Called at once, its errors leave Read to the caller.
bool Read(QClipboard::Mode mode, QObject* context, Answer answer);

// The error a paste reports when the owner did not answer in time.
Exception NoAnswer();

// Whether a paste could find text, asked without waiting for the owner: false
// when nobody holds the clipboard or we hold it without text.
bool MayHoldText(QClipboard::Mode mode);

} // namespace ClipboardText
