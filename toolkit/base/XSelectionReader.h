// SPDX-License-Identifier: MIT
#pragma once
// Reads an X selection's text over a connection of its own, so that the caller
// (a worker thread) can wait for a slow or stopped owner without holding up
// the window's connection. The read is bounded: it gives up after a spell of
// silence, past a number of bytes, and on anything that is not text.

#include <QString>

#include <chrono>
#include <cstddef>
#include <string>

#include "toolkit/base/RicherText.h"

class XSelectionReader {
public:
    enum class Outcome {
        Text,       // text holds what the owner gave
        NoText,     // nobody holds the selection
        NoAnswer,   // the owner fell silent
        NoDisplay,  // no X server
        TooLarge,   // the owner sent more than maxBytes
        NotOffered, // the owner offers no text (an image only)
        NotText,    // it answered with another type than asked for, or not in bytes
        Refused,    // it refused the text, or named a property it never wrote
    };
    struct Result {
        Outcome outcome = Outcome::NoText;
        QString text;        // from the richer format, else UTF-8 text, else STRING (Latin-1)
        int chunks = 0;      // how many pieces it came in (more than one: incrementally)
        bool richer = false; // the text was made from the richer format
    };
    struct Request {
        std::chrono::milliseconds silence{1500};
        std::size_t maxBytes = std::size_t(256) << 20; // of the owner's bytes, per target
        const RicherFormat* richer = nullptr;          // taken where offered, in place of text
    };

    // displayName as for xcb_connect (empty: $DISPLAY). selection is the atom's
    // name ("CLIPBOARD", "PRIMARY").
    static Result Read(const std::string& displayName, const std::string& selection,
                       const Request& request);
};
