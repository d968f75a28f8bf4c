// SPDX-License-Identifier: MIT
#include "toolkit/base/ClipboardText.h"

#include <QGuiApplication>
#include <QMimeData>

namespace ClipboardText {

bool Read(QClipboard::Mode mode, QObject* context, Answer answer) {
    (void)context;
    answer(QGuiApplication::clipboard()->text(mode));
    return true;
}

Exception NoAnswer() {
    return Exception("The program that holds the clipboard did not answer in time.");
}

bool MayHoldText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data != nullptr && data->hasText();
}

} // namespace ClipboardText
