// SPDX-License-Identifier: MIT
#pragma once
// The table of an HTML page on the clipboard (spreadsheets and browsers put one
// beside their plain text) as the tab-separated text our own copy writes, so
// that a paste reads it cell for cell. The page is parsed as a stream, never
// held whole, and its text is bounded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/base/RicherText.h"

namespace HtmlTableText {

// The first table's rows and cells. A cell that states its numeric value (a
// spreadsheet's sdval) gives the value: its integer text where it is an
// integer, else the value as written; any other cell gives the text it shows,
// its white space collapsed, its line breaks kept. A cell spanning several
// columns or rows leaves the others it covers empty.
RicherFormat Format();

// The same for a page at hand: std::nullopt where it holds no table, or its
// text would pass maxBytes.
std::optional<std::string> FromHtml(std::string_view html, std::size_t maxBytes);

} // namespace HtmlTableText
