// SPDX-License-Identifier: MIT
#pragma once
// Reading the clipboard's text without letting another program hold up the
// window or fill its memory: the owner may be stopped (Qt's own read waits for
// it for seconds), may send without end, or may send something that is no text.

#include "calc/Exception.h"

#include <QClipboard>
#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

#include "toolkit/base/RicherText.h"

namespace ClipboardText {

using Answer = std::function<void(std::optional<QString> text)>;

// The most a paste takes from another program, in its bytes (as much as a copy
// gives): past it the read stops and nothing is pasted.
constexpr std::size_t kMaxBytes = std::size_t(256) << 20;

// Reads the clipboard's text without making the window wait; answer is called
// later on context's thread (or at once when the text is at hand); std::nullopt
// means the owner did not answer in time. An empty text means there is none.
// Returns false, and never calls answer, while a read of this mode is pending.
// Only text is taken: an owner that offers none, answers with something else,
// refuses, or sends more than kMaxBytes is named in an error box and answer is
// not called. Where richer is given and the owner offers it, the text is made
// from it instead (an HTML table as tab-separated text); where it holds
// nothing of use, the plain text is read.
// Called later, answer runs under the event guard: an error escaping it, a
// refused read or one that ran out of memory (answer then is not called)
// reaches the error display. Called at once, its errors leave Read to the caller.
// unanswered, where given, is called instead of answer, just before the box,
// when a read ends in one: the caller may be waiting for an answer.
bool Read(QClipboard::Mode mode, QObject* context, Answer answer,
          std::optional<RicherFormat> richer = std::nullopt, std::function<void()> unanswered = {});

// The error a paste reports when the owner did not answer in time.
Exception NoAnswer();

// Whether a paste could find text, asked without waiting for the owner: false
// when nobody holds the clipboard or we hold it without text.
bool MayHoldText(QClipboard::Mode mode);

} // namespace ClipboardText
