// SPDX-License-Identifier: MIT
#pragma once
// Reads an X selection's text over a connection of its own, so that the caller
// (a worker thread) can wait for a slow or stopped owner without holding up
// the window's connection, and gives up after a spell of silence.

#include <QString>

#include <chrono>
#include <string>

class XSelectionReader {
public:
    enum class Outcome { Text, NoText, NoAnswer, NoDisplay };
    struct Result {
        Outcome outcome = Outcome::NoText;
        QString text;   // from UTF8_STRING, else from STRING (Latin-1)
        int chunks = 0; // how many pieces it came in (more than one: incrementally)
    };

    // displayName as for xcb_connect (empty: $DISPLAY). selection is the atom's
    // name ("CLIPBOARD", "PRIMARY").
    static Result Read(const std::string& displayName, const std::string& selection,
                       std::chrono::milliseconds silence);
};
