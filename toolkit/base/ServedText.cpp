// SPDX-License-Identifier: MIT
#include "toolkit/base/ServedText.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace {

const QLatin1String kPlain("text/plain");
const QLatin1String kPlainUtf8("text/plain;charset=utf-8");

// Sees each request of another program for our selections before Qt answers
// it: Qt converts our text on the way without a guard, and a failure there
// would end the run.
class RequestGuard final : public QAbstractNativeEventFilter {
public:
    explicit RequestGuard(xcb_connection_t* c) : c_(c) {
        const char* names[] = {
            "CLIPBOARD", "UTF8_STRING", "TEXT", "text/plain", "text/plain;charset=utf-8",
            "MULTIPLE"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) {
            cookies[i] = xcb_intern_atom(c, 0, uint16_t(qstrlen(names[i])), names[i]);
        }
        for (std::size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
            atoms_[i] = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) {
            return false;
        }
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        const ServedText* served = Served(request->selection);
        if (served == nullptr) {
            return false;
        }
        const xcb_atom_t target = request->target;
        const bool utf8 = target == atoms_[1] || target == atoms_[3] || target == atoms_[4];
        const bool latin1 = target == XCB_ATOM_STRING || target == atoms_[2] ||
                            target == atoms_[5]; // MULTIPLE may hold either: the dearer
        if ((!utf8 && !latin1) || served->Prepare(latin1)) {
            return false; // Qt answers
        }
        Refuse(*request);
        return true;
    }

private:
    const ServedText* Served(xcb_atom_t selection) const {
        QClipboard::Mode mode;
        if (selection == XCB_ATOM_PRIMARY) {
            mode = QClipboard::Selection;
        } else if (selection == atoms_[0]) {
            mode = QClipboard::Clipboard;
        } else {
            return nullptr;
        }
        return qobject_cast<const ServedText*>(QGuiApplication::clipboard()->mimeData(mode));
    }

    // The answer of an owner that cannot give the target: no property.
    void Refuse(const xcb_selection_request_event_t& request) const {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_ATOM_NONE;
        xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(c_);
    }

    xcb_connection_t* c_;
    xcb_atom_t atoms_[6] = {};
};

void GuardRequests() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto* x11 = qGuiApp != nullptr
                        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
        if (x11 != nullptr && x11->connection() != nullptr) {
            // Outlives the application; a filter takes itself out as it goes.
            static RequestGuard guard(x11->connection());
            QCoreApplication::instance()->installNativeEventFilter(&guard);
        }
    });
}

} // namespace

ServedText* ServedText::FromUtf8(const std::string& text) {
    GuardRequests();
    auto served = std::unique_ptr<ServedText>(new ServedText);
    served->utf8_ = QByteArray(text.data(), qsizetype(text.size()));
    served->inUtf8_ = true;
    return served.release();
}

ServedText* ServedText::FromText(const QString& text) {
    GuardRequests();
    auto* served = new ServedText;
    served->text_ = text; // shared, not copied
    return served;
}

QString ServedText::Text() const {
    return inUtf8_ ? QString::fromUtf8(utf8_) : text_;
}

QByteArray ServedText::Utf8() const {
    return inUtf8_ ? utf8_ : text_.toUtf8();
}

QStringList ServedText::formats() const {
    return {kPlain};
}

bool ServedText::hasFormat(const QString& mimeType) const {
    return mimeType == kPlain;
}

bool ServedText::Prepare(bool latin1) const {
    try {
        prepared_ = Utf8();
    } catch (const std::bad_alloc&) {
        prepared_ = QByteArray();
        return false;
    }
    if (!latin1) {
        return true;
    }
    // Qt makes the Latin-1 bytes by way of a QString: up to two bytes and one
    // byte for each UTF-8 byte, held at once. Asked for here, then given back
    // for Qt to take.
    void* room = std::malloc(std::size_t(prepared_.size()) * 3 + 64);
    // Not to be left out as unused: the asking is the point.
    __asm__ volatile("" : : "g"(room) : "memory");
    if (room == nullptr) {
        prepared_ = QByteArray();
        return false;
    }
    std::free(room);
    return true;
}

QVariant ServedText::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != kPlain && mimeType != kPlainUtf8) {
        return {};
    }
    try {
        if (type.id() == QMetaType::QString) {
            return Text();
        }
        // What the request's guard made, handed over once: Qt keeps it while
        // it sends it.
        QByteArray bytes = std::exchange(prepared_, QByteArray());
        return bytes.isNull() ? Utf8() : bytes;
    } catch (const std::bad_alloc&) {
        return {}; // Qt sends nothing rather than end the run
    }
}
