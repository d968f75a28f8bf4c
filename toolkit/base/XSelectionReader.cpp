// SPDX-License-Identifier: MIT
#include "toolkit/base/XSelectionReader.h"

#include <QStringDecoder>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Connection {
    xcb_connection_t* c;
    explicit Connection(const std::string& name)
        : c(xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr)) {}
    ~Connection() { xcb_disconnect(c); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool Broken() const { return xcb_connection_has_error(c) != 0; }
};

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Waits for the next event that wanted() accepts; the owner's silence is
// counted from the call. Returns nullptr once it has lasted `silence`.
template <typename Wanted>
Reply<xcb_generic_event_t> NextEvent(xcb_connection_t* c, std::chrono::milliseconds silence,
                                     Wanted wanted) {
    const auto deadline = Clock::now() + silence;
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            Reply<xcb_generic_event_t> event(raw);
            if (wanted(event.get())) {
                return event;
            }
        }
        if (xcb_connection_has_error(c)) {
            return nullptr;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return nullptr;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()) + 1);
    }
}

uint8_t Type(const xcb_generic_event_t* event) {
    return event->response_type & 0x7f;
}

// The property's whole value, deleted from the window as it is read.
Reply<xcb_get_property_reply_t> TakeProperty(xcb_connection_t* c, xcb_window_t window,
                                             xcb_atom_t property) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
}

// Qt keeps the bytes of a character cut between two pieces, but says nothing
// of those left over at the end.
struct Decoder : QStringDecoder {
    using QStringDecoder::QStringDecoder;
    bool Pending() const { return state.remainingChars != 0; }
};

// Each piece is decoded as it comes, so that the owner's bytes and the text
// are never held whole at once; the decoder keeps a character cut between
// two pieces.
void Append(QString& text, Decoder& decoder, const xcb_get_property_reply_t* reply) {
    const int length = xcb_get_property_value_length(reply);
    text.append(
        decoder(QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply)), length)));
}

// An incremental transfer: each chunk the owner writes is taken (which asks
// for the next) until an empty one ends it.
XSelectionReader::Outcome ReadIncrementally(xcb_connection_t* c, xcb_window_t window,
                                            xcb_atom_t property, uint32_t sizeHint,
                                            std::chrono::milliseconds silence, QString& text,
                                            Decoder& decoder, int& chunks) {
    try {
        // Only the owner's word, in bytes: a hint. Latin-1 and ASCII take a
        // character a byte, so this is exact for the texts that are big.
        text.reserve(static_cast<qsizetype>(sizeHint));
    } catch (const std::bad_alloc&) {
    }
    for (;;) {
        auto event = NextEvent(c, silence, [&](const xcb_generic_event_t* e) {
            if (Type(e) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return p->window == window && p->atom == property && p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!event) {
            return XSelectionReader::Outcome::NoAnswer;
        }
        auto chunk = TakeProperty(c, window, property);
        if (!chunk) {
            return XSelectionReader::Outcome::NoAnswer;
        }
        if (xcb_get_property_value_length(chunk.get()) == 0) {
            if (decoder.Pending()) {
                text.append(QChar::ReplacementCharacter); // a character cut off at the end
            }
            text.squeeze();
            return XSelectionReader::Outcome::Text;
        }
        Append(text, decoder, chunk.get());
        ++chunks;
    }
}

} // namespace

XSelectionReader::Result XSelectionReader::Read(const std::string& displayName,
                                                const std::string& selection,
                                                std::chrono::milliseconds silence) {
    Result result;
    Connection connection(displayName);
    xcb_connection_t* c = connection.c;
    if (connection.Broken()) {
        result.outcome = Outcome::NoDisplay;
        return result;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t selectionAtom = Atom(c, selection);
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t incr = Atom(c, "INCR");
    const xcb_atom_t property = Atom(c, "DIJAGONALE_PASTE");

    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return result; // nobody holds it: no text
    }

    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);

    for (const xcb_atom_t target : {utf8, xcb_atom_t(XCB_ATOM_STRING)}) {
        xcb_convert_selection(c, window, selectionAtom, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        auto event = NextEvent(c, silence, [&](const xcb_generic_event_t* e) {
            return Type(e) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t*>(e)->requestor == window;
        });
        if (!event) {
            result.outcome = Outcome::NoAnswer;
            return result;
        }
        auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify->property == XCB_ATOM_NONE) {
            continue; // refused this target: try the next
        }
        auto reply = TakeProperty(c, window, property);
        if (!reply) {
            result.outcome = Outcome::NoAnswer;
            return result;
        }
        Decoder decoder(target == utf8 ? QStringDecoder::Utf8 : QStringDecoder::Latin1);
        if (reply->type == incr) {
            uint32_t hint = 0;
            if (xcb_get_property_value_length(reply.get()) >= 4) {
                hint = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            }
            reply.reset();
            result.outcome = ReadIncrementally(c, window, property, hint, silence, result.text,
                                               decoder, result.chunks);
            if (result.outcome != Outcome::Text) {
                result.text = QString();
            }
            return result;
        }
        Append(result.text, decoder, reply.get());
        result.chunks = 1;
        result.outcome = Outcome::Text;
        return result;
    }
    return result; // no text target
}
