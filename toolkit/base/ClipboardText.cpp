// SPDX-License-Identifier: MIT
#include "toolkit/base/ClipboardText.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "toolkit/base/ErrorMessage.h"
#include "toolkit/base/EventGuard.h"
#include "toolkit/base/ServedText.h"
#include "toolkit/base/XSelectionReader.h"

namespace ClipboardText {
namespace {

// The owner may send nothing for this long before the read gives up; a paste
// then ends within 2 s of the key with time to spare for the transfer itself.
constexpr std::chrono::milliseconds kSilence{1500};

const char* const kTooLarge =
    "The text on the clipboard is larger than 256 MB, the most a paste takes: nothing was pasted";
const char* const kNotOffered = "The clipboard holds no text: nothing was pasted";
const char* const kNotText =
    "The program that holds the clipboard sent something other than text: nothing was pasted";
const char* const kRefused =
    "The program that holds the clipboard refused to give its text: nothing was pasted";

std::atomic<bool> pending[2];

std::atomic<bool>& PendingFlag(QClipboard::Mode mode) {
    return pending[mode == QClipboard::Selection ? 1 : 0];
}

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool WeOwn(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    switch (mode) {
    case QClipboard::Clipboard:
        return clipboard->ownsClipboard();
    case QClipboard::Selection:
        return clipboard->ownsSelection();
    case QClipboard::FindBuffer:
        break;
    }
    return true; // X has no find buffer: Qt answers for it alone
}

const char* AtomName(QClipboard::Mode mode) {
    return mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD";
}

// Where the worker hands its answer: the context, until it is destroyed. The
// lock keeps the context alive while the answer is posted to it.
struct Delivery {
    std::mutex mutex;
    QObject* context = nullptr;
    QMetaObject::Connection watch;
};

struct Outcome {
    std::optional<QString> text;
    bool outOfMemory = false;
    const char* refusal = nullptr; // why nothing was pasted, for the error box
};

Outcome ReadOnWorker(QClipboard::Mode mode, const std::optional<RicherFormat>& richer) {
    Outcome outcome;
    try {
        XSelectionReader::Request request;
        request.silence = kSilence;
        request.maxBytes = kMaxBytes;
        request.richer = richer ? &*richer : nullptr;
        XSelectionReader::Result read = XSelectionReader::Read({}, AtomName(mode), request);
        switch (read.outcome) {
        case XSelectionReader::Outcome::Text:
            outcome.text = std::move(read.text);
            break;
        case XSelectionReader::Outcome::NoText:
        case XSelectionReader::Outcome::NoDisplay:
            outcome.text = QString();
            break;
        case XSelectionReader::Outcome::NoAnswer:
            break;
        case XSelectionReader::Outcome::TooLarge:
            outcome.refusal = kTooLarge;
            break;
        case XSelectionReader::Outcome::NotOffered:
            outcome.refusal = kNotOffered;
            break;
        case XSelectionReader::Outcome::NotText:
            outcome.refusal = kNotText;
            break;
        case XSelectionReader::Outcome::Refused:
            outcome.refusal = kRefused;
            break;
        }
    } catch (const std::bad_alloc&) {
        outcome = Outcome{std::nullopt, true, nullptr};
    }
    return outcome;
}

void Deliver(const std::shared_ptr<Delivery>& delivery, Outcome outcome, Answer answer,
             std::function<void()> unanswered) {
    const std::lock_guard lock(delivery->mutex);
    if (delivery->context == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        delivery->context,
        [delivery, outcome = std::move(outcome), answer = std::move(answer),
         unanswered = std::move(unanswered)]() mutable {
            QObject::disconnect(delivery->watch);
            // Called from the event loop: nothing may unwind through Qt.
            EventGuard::Run([&] {
                if ((outcome.outOfMemory || outcome.refusal != nullptr) && unanswered) {
                    unanswered();
                }
                if (outcome.outOfMemory) {
                    throw std::bad_alloc();
                }
                if (outcome.refusal != nullptr) {
                    throw Exception(outcome.refusal);
                }
                answer(std::move(outcome.text));
            });
        },
        Qt::QueuedConnection);
}

// Our own or Qt's: the whole text is at hand. A richer format is taken here
// too where it is offered (off X11 the owner's data comes whole).
QString TextAtHand(QClipboard::Mode mode, const std::optional<RicherFormat>& richer) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr) {
        return {};
    }
    if (const auto* served = qobject_cast<const ServedText*>(data)) {
        return served->Text();
    }
    if (richer && data->hasFormat(QString::fromStdString(richer->target))) {
        const QByteArray bytes = data->data(QString::fromStdString(richer->target));
        if (qsizetype(kMaxBytes) < bytes.size()) {
            throw Exception(kTooLarge);
        }
        std::unique_ptr<RicherText> reader = richer->start(kMaxBytes);
        std::string text;
        if (!reader->Take(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
            throw Exception(kTooLarge);
        }
        if (reader->Finish(text)) {
            return QString::fromStdString(text);
        }
    }
    QString text = data->text();
    if (qsizetype(kMaxBytes) < text.size()) {
        throw Exception(kTooLarge);
    }
    return text;
}

} // namespace

bool Read(QClipboard::Mode mode, QObject* context, Answer answer,
          std::optional<RicherFormat> richer, std::function<void()> unanswered) {
    std::atomic<bool>& flag = PendingFlag(mode);
    if (flag.load()) {
        return false;
    }
    if (!OnX11() || WeOwn(mode)) {
        answer(TextAtHand(mode, richer));
        return true;
    }
    flag.store(true);
    auto delivery = std::make_shared<Delivery>();
    delivery->context = context;
    delivery->watch = QObject::connect(context, &QObject::destroyed, [delivery] {
        const std::lock_guard lock(delivery->mutex);
        delivery->context = nullptr;
    });
    try {
        std::thread([mode, delivery, answer = std::move(answer), richer = std::move(richer),
                     unanswered = std::move(unanswered), &flag]() mutable {
            Outcome outcome = ReadOnWorker(mode, richer);
            flag.store(false);
            Deliver(delivery, std::move(outcome), std::move(answer), std::move(unanswered));
        }).detach();
    } catch (...) {
        flag.store(false);
        QObject::disconnect(delivery->watch);
        throw;
    }
    return true;
}

Exception NoAnswer() {
    return Exception("The program that holds the clipboard did not answer in time.");
}

bool MayHoldText(QClipboard::Mode mode) {
    if (!OnX11() || WeOwn(mode)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        return data != nullptr && data->hasText();
    }
    // Asking the server who holds it never waits for the holder.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) {
        return true;
    }
    const char* name = AtomName(mode);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    if (atom == nullptr) {
        return true;
    }
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool held = owner == nullptr || owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return held;
}

} // namespace ClipboardText
