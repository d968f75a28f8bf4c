// SPDX-License-Identifier: MIT
#pragma once
// A format richer than plain text that a paste takes where the clipboard's
// owner offers it (a table beside the text), made into the plain text a paste
// reads piece by piece as the owner's bytes arrive: never held whole.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class RicherText {
public:
    virtual ~RicherText() = default;
    // Another piece of the owner's bytes. False once the text it makes would
    // pass its bound: the read then gives this format up.
    virtual bool Take(std::string_view bytes) = 0;
    // Once every piece is in: true with the text (UTF-8), false when the bytes
    // hold nothing this format gives (a page without a table).
    virtual bool Finish(std::string& text) = 0;
};

struct RicherFormat {
    std::string target; // its X target, a MIME type ("text/html")
    // A reader for one transfer whose text may hold at most maxBytes.
    std::function<std::unique_ptr<RicherText>(std::size_t maxBytes)> start;
};
