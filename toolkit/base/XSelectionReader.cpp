// SPDX-License-Identifier: MIT
#include "toolkit/base/XSelectionReader.h"

#include <QStringDecoder>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = XSelectionReader::Outcome;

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

// The atoms a read needs, asked for together: one round trip.
std::vector<xcb_atom_t> Atoms(xcb_connection_t* c, const std::vector<std::string>& names) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const std::string& name : names) {
        cookies.push_back(xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()));
    }
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return atoms;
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

std::string_view Bytes(const xcb_get_property_reply_t* reply) {
    return {static_cast<const char*>(xcb_get_property_value(reply)),
            std::size_t(xcb_get_property_value_length(reply))};
}

// Where one transfer happens: our window, the property the owner writes to
// and the bound on what it may write there.
struct Transfer {
    xcb_connection_t* c;
    xcb_window_t window;
    xcb_atom_t selection;
    xcb_atom_t incr;
    std::chrono::milliseconds silence;
    std::size_t maxBytes;

    // The property's value, deleted from the window as it is read, at most
    // `room` bytes of it and a word more, so that a longer one shows.
    Reply<xcb_get_property_reply_t> Take(xcb_atom_t property, std::size_t room) const {
        const auto words =
            static_cast<uint32_t>(std::min<std::size_t>(room / 4 + 1, UINT32_MAX / 4));
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
            nullptr));
    }

    // Asks the owner for target into property; its answer, or nullptr when it
    // fell silent (outcome then says so).
    Reply<xcb_get_property_reply_t> Ask(xcb_atom_t target, xcb_atom_t property, std::size_t room,
                                        Outcome& outcome) const {
        xcb_convert_selection(c, window, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        auto event = NextEvent(c, silence, [&](const xcb_generic_event_t* e) {
            return Type(e) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t*>(e)->requestor == window;
        });
        if (!event) {
            outcome = Outcome::NoAnswer;
            return nullptr;
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property ==
            XCB_ATOM_NONE) {
            outcome = Outcome::Refused;
            return nullptr;
        }
        auto reply = Take(property, room);
        if (!reply) {
            outcome = Outcome::NoAnswer;
            return nullptr;
        }
        if (reply->type == XCB_ATOM_NONE) {
            outcome = Outcome::Refused; // a notify naming a property never written
            return nullptr;
        }
        return reply;
    }

    // The owner's bytes of target, piece by piece to take(), which returns
    // false to stop (past its own bound). Text only: a piece of another type,
    // or not in bytes, ends the transfer.
    Outcome Read(xcb_atom_t target, xcb_atom_t property,
                 const std::function<bool(std::string_view)>& take, uint32_t& hint,
                 int& chunks) const {
        Outcome outcome = Outcome::Text;
        auto reply = Ask(target, property, maxBytes, outcome);
        if (!reply) {
            return outcome;
        }
        if (reply->type != incr) {
            if (reply->type != target || reply->format != 8) {
                return Outcome::NotText;
            }
            if (reply->bytes_after > 0 || Bytes(reply.get()).size() > maxBytes) {
                return Outcome::TooLarge;
            }
            chunks = 1;
            return take(Bytes(reply.get())) ? Outcome::Text : Outcome::TooLarge;
        }
        if (xcb_get_property_value_length(reply.get()) >= 4) {
            hint = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        }
        reply.reset(); // its deletion asks for the first piece
        return ReadIncrementally(target, property, take, chunks);
    }

    // Each piece the owner writes is taken (which asks for the next) until an
    // empty one ends the transfer.
    Outcome ReadIncrementally(xcb_atom_t target, xcb_atom_t property,
                              const std::function<bool(std::string_view)>& take,
                              int& chunks) const {
        std::size_t total = 0;
        for (;;) {
            auto event = NextEvent(c, silence, [&](const xcb_generic_event_t* e) {
                if (Type(e) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                return p->window == window && p->atom == property &&
                       p->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!event) {
                return Outcome::NoAnswer;
            }
            auto chunk = Take(property, maxBytes - total);
            if (!chunk) {
                return Outcome::NoAnswer;
            }
            const std::string_view bytes = Bytes(chunk.get());
            if (bytes.empty() && chunk->bytes_after == 0) {
                return Outcome::Text;
            }
            if (chunk->type != target || chunk->format != 8) {
                return Outcome::NotText;
            }
            total += bytes.size();
            if (chunk->bytes_after > 0 || total > maxBytes) {
                return Outcome::TooLarge;
            }
            if (!take(bytes)) {
                return Outcome::TooLarge;
            }
            ++chunks;
        }
    }
};

// Qt keeps the bytes of a character cut between two pieces, but says nothing
// of those left over at the end.
struct Decoder : QStringDecoder {
    using QStringDecoder::QStringDecoder;
    bool Pending() const { return state.remainingChars != 0; }
};

// The targets the owner offers, or nothing when it does not say.
std::optional<std::vector<xcb_atom_t>> OfferedTargets(const Transfer& transfer, xcb_atom_t targets,
                                                      xcb_atom_t property, Outcome& outcome) {
    constexpr std::size_t kRoom = 64 << 10; // more targets than any owner offers
    Outcome asked = Outcome::Text;
    auto reply = transfer.Ask(targets, property, kRoom, asked);
    if (!reply) {
        if (asked == Outcome::NoAnswer) {
            outcome = Outcome::NoAnswer;
        }
        return std::nullopt;
    }
    if (reply->format != 32 || reply->type == transfer.incr) {
        return std::nullopt;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

XSelectionReader::Result XSelectionReader::Read(const std::string& displayName,
                                                const std::string& selection,
                                                const Request& request) {
    Result result;
    Connection connection(displayName);
    xcb_connection_t* c = connection.c;
    if (connection.Broken()) {
        result.outcome = Outcome::NoDisplay;
        return result;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::vector<xcb_atom_t> atoms =
        Atoms(c, {selection, "UTF8_STRING", "text/plain;charset=utf-8", "INCR", "TARGETS",
                  "DIJAGONALE_PASTE", "DIJAGONALE_TARGETS", "DIJAGONALE_RICHER",
                  request.richer != nullptr ? request.richer->target : std::string("TARGETS")});
    const xcb_atom_t selectionAtom = atoms[0];
    const xcb_atom_t utf8 = atoms[1];
    const xcb_atom_t plainUtf8 = atoms[2];
    const xcb_atom_t richerAtom = request.richer != nullptr ? atoms[8] : xcb_atom_t(XCB_ATOM_NONE);

    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return result; // nobody holds it: no text
    }

    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const Transfer transfer{c, window, selectionAtom, atoms[3], request.silence, request.maxBytes};

    result.outcome = Outcome::Text;
    const auto offered = OfferedTargets(transfer, atoms[4], atoms[6], result.outcome);
    if (result.outcome == Outcome::NoAnswer) {
        return result;
    }
    const auto offers = [&](xcb_atom_t target) {
        return !offered || std::find(offered->begin(), offered->end(), target) != offered->end();
    };
    uint32_t hint = 0;

    if (richerAtom != XCB_ATOM_NONE && offered && offers(richerAtom)) {
        std::unique_ptr<RicherText> richer = request.richer->start(request.maxBytes);
        const Outcome read = transfer.Read(
            richerAtom, atoms[7], [&](std::string_view bytes) { return richer->Take(bytes); }, hint,
            result.chunks);
        if (read == Outcome::NoAnswer) {
            result.outcome = read;
            return result;
        }
        std::string text;
        if (read == Outcome::Text && richer->Finish(text)) {
            richer.reset();
            result.text = QString::fromUtf8(text);
            result.richer = true;
            return result;
        }
        // Anything else the owner may still give as plain text.
        result.chunks = 0;
        hint = 0;
    }

    // Where the owner names no targets, each text target is asked in turn.
    std::vector<xcb_atom_t> texts;
    for (const xcb_atom_t target : {utf8, plainUtf8, xcb_atom_t(XCB_ATOM_STRING)}) {
        if (offers(target) && (offered || target != plainUtf8)) {
            texts.push_back(target);
        }
    }
    if (texts.empty()) {
        result.outcome = Outcome::NotOffered;
        return result;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const xcb_atom_t target = texts[i];
        Decoder decoder(target == XCB_ATOM_STRING ? QStringDecoder::Latin1 : QStringDecoder::Utf8);
        bool reserved = false;
        result.outcome = transfer.Read(
            target, atoms[5],
            [&](std::string_view bytes) {
                if (!reserved) {
                    reserved = true;
                    try {
                        // Only the owner's word, in bytes: a hint, held to the
                        // bound. Latin-1 and ASCII take a character a byte.
                        result.text.reserve(qsizetype(std::min<std::size_t>(
                            std::max<std::size_t>(hint, bytes.size()), request.maxBytes)));
                    } catch (const std::bad_alloc&) {
                    }
                }
                result.text.append(decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
                return true;
            },
            hint, result.chunks);
        if (result.outcome == Outcome::Text) {
            if (decoder.Pending()) {
                result.text.append(QChar::ReplacementCharacter); // a character cut off at the end
            }
            result.text.squeeze();
            return result;
        }
        result.text = QString(); // what came before the failure goes back
        const bool another = !offered && result.outcome == Outcome::Refused && i + 1 < texts.size();
        if (!another) {
            break;
        }
    }
    return result;
}
